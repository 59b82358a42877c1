#include "configurator/vk_KeyForm_win.h"

#include "support/RVLabel.h"

namespace vk {

namespace {
constexpr SIZE kRozmiar{320, 340};
constexpr RECT kNaglowek{16, 16, 304, 38};
constexpr RECT kLista{16, 40, 304, 246};
constexpr RECT kInfo{16, 252, 216, 284};
constexpr RECT kWyczysc{224, 256, 304, 280};
constexpr int kWysWiersza = 16;
}  // namespace

TKeyFormWin::TKeyFormWin(TKeyForm& f) : TFormaDialogu(u"KeyForm", TytulKeyForm, kRozmiar), f_(f) {}

TKeyFormWin::~TKeyFormWin() { f_.PoZmianie = nullptr; }

BOOL TKeyFormWin::PrzyInicjacji() {
  naglowek_ = std::make_unique<TRVLabel>();
  const RECT n = SkalujProstokat(kNaglowek, dpi_);
  naglowek_->Utworz(h_, n.left, n.top, n.right - n.left, n.bottom - n.top);
  naglowek_->UstawDpi(dpi_);
  naglowek_->UstawCaption(std::u16string(TekstKeyFormNaglowek));
  naglowek_->UstawTypGradientuTla(tgPionowy);
  naglowek_->UstawKolorTla1(0xC0C0C0);
  naglowek_->UstawKolorTla2(0xFFFFFF);
  naglowek_->UstawLayout(tlCenter);
  naglowek_->UstawPrzesTekstuX(4);
  TRVFont font = naglowek_->Font();
  font.Kolor = 0x800000;  // navy
  naglowek_->UstawFont(font);

  lista_ = Kontrolka(L"LISTBOX", L"",
                     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                     kLista, IdKeyFormLista);
  ::SendMessageW(lista_, LB_SETITEMHEIGHT, 0, S(kWysWiersza));
  Kontrolka(L"STATIC", WStr(f_.Info()).c_str(), StylEtykiety, kInfo, IdKeyFormInfo);
  Kontrolka(L"BUTTON", WStr(TekstWyczysc).c_str(), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kWyczysc,
            IdKeyFormWyczysc);
  UtworzRamkeIPrzyciski();
  f_.PoZmianie = [this] { Synchronizuj(); };
  Synchronizuj();
  return TRUE;
}

void TKeyFormWin::Synchronizuj() {
  if (h_ == nullptr) return;
  UstawTekst(Element(IdKeyFormInfo), f_.Info());
  const int n = f_.LiczbaWierszy();
  int jest = static_cast<int>(::SendMessageW(lista_, LB_GETCOUNT, 0, 0));
  if (jest > n) {
    ::SendMessageW(lista_, LB_RESETCONTENT, 0, 0);
    jest = 0;
  }
  // Rows carry no data of their own: each paints the event of its index.
  for (; jest < n; ++jest) ::SendMessageW(lista_, LB_ADDSTRING, 0, 0);
  ::SendMessageW(lista_, LB_SETCURSEL, static_cast<WPARAM>(f_.Zaznaczony()), 0);
  ::EnableWindow(ok_, f_.OkWlaczony());
  ::InvalidateRect(lista_, nullptr, TRUE);
}

void TKeyFormWin::RysujWiersz(const DRAWITEMSTRUCT& d) {
  if (d.itemID == static_cast<UINT>(-1)) return;
  const bool zaznaczony = (d.itemState & ODS_SELECTED) != 0;
  ::FillRect(d.hDC, &d.rcItem, ::GetSysColorBrush(zaznaczony ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  ::SetBkMode(d.hDC, TRANSPARENT);
  ::SetTextColor(d.hDC, ::GetSysColor(zaznaczony ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ stara = ::SelectObject(d.hDC, Czcionka());
  RECT r = d.rcItem;
  r.left += S(2);
  const std::wstring t = WStr(f_.TekstWiersza(static_cast<int>(d.itemID)));
  ::DrawTextW(d.hDC, t.c_str(), static_cast<int>(t.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  ::SelectObject(d.hDC, stara);
  if (d.itemState & ODS_FOCUS) ::DrawFocusRect(d.hDC, &d.rcItem);
}

INT_PTR TKeyFormWin::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      if (m->CtlID != IdKeyFormLista) break;
      m->itemHeight = static_cast<UINT>(S(kWysWiersza));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      if (d->CtlID != IdKeyFormLista) break;
      RysujWiersz(*d);
      return TRUE;
    }
    default:
      break;
  }
  return TFormaDialogu::Obsluz(msg, w, l);
}

bool TKeyFormWin::Komenda(int id, int kod, HWND) {
  if (id == IdKeyFormWyczysc && kod == BN_CLICKED) {
    f_.Wyczysc();
    return true;
  }
  if (id == IdKeyFormLista) {
    if (kod == LBN_SELCHANGE || kod == LBN_SELCANCEL) {
      f_.Zaznacz(static_cast<int>(::SendMessageW(lista_, LB_GETCURSEL, 0, 0)));
      return true;
    }
    if (kod == LBN_DBLCLK) {
      f_.Zaznacz(static_cast<int>(::SendMessageW(lista_, LB_GETCURSEL, 0, 0)));
      ::SendMessageW(h_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok_));
      return true;
    }
  }
  return false;
}

void TKeyFormWin::PoZmianieDpi() {
  if (naglowek_) {
    const RECT n = SkalujProstokat(kNaglowek, dpi_);
    naglowek_->UstawDpi(dpi_);
    naglowek_->UstawRozmiar(n.left, n.top, n.right - n.left, n.bottom - n.top);
  }
  if (lista_ != nullptr) ::SendMessageW(lista_, LB_SETITEMHEIGHT, 0, S(kWysWiersza));
}

bool PokazKeyFormWin(HWND wlasciciel, TKeyForm& f) {
  TKeyFormWin d(f);
  return d.PokazModalnie(wlasciciel);
}

}  // namespace vk

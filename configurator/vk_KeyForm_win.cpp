#include "configurator/vk_KeyForm_win.h"

#include <commctrl.h>

#include "support/RVLabel.h"

namespace vk {

namespace {
// Macro mode: the captured events only. Single-key mode adds the named keys
// in a second column.
constexpr SIZE kRozmiarMakra{320, 356};
constexpr SIZE kRozmiarKlawisza{520, 372};
constexpr RECT kNaglowek{16, 16, 304, 38};
constexpr RECT kLista{16, 40, 304, 246};
constexpr RECT kInfoMakra{16, 252, 216, 300};  // room for three lines
constexpr RECT kInfoKlawisza{16, 250, 216, 298};  // room for three lines
constexpr RECT kWyczysc{224, 256, 304, 280};
constexpr RECT kEtykietaNazwanych{320, 19, 504, 35};
constexpr RECT kNazwane{320, 40, 504, 246};
constexpr RECT kEtykietaFiltra{320, 260, 366, 276};
constexpr RECT kFiltr{368, 256, 504, 278};
constexpr RECT kSkrot{16, 304, 304, 328};
constexpr UINT_PTR kIdZegaraSilnika = 1;
constexpr UINT kCoIleSilnik = 500;  // ms
constexpr int kWysWiersza = 16;
constexpr DWORD kStylListy =
    WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

class TKodySkanuWin final : public IKodySkanu {
 public:
  std::uint32_t KodSkanu(std::uint8_t vk) const override {
    // The layout gives Print Screen the code of Alt+Print Screen (SysRq, 0x54);
    // the hook reports the key's own 0x37 (with the extended flag).
    if (vk == VK_SNAPSHOT) return 0x37;
    return ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  }
};

// The arrows and page keys in the search box walk the named list, so a key is
// chosen without leaving the text: "f1", Down, Enter gives F10.
constexpr UINT_PTR kIdPodklasyFiltra = 1;
LRESULT CALLBACK PodklasaFiltra(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR lista) {
  if (msg == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN || w == VK_PRIOR || w == VK_NEXT)) {
    return ::SendMessageW(reinterpret_cast<HWND>(lista), msg, w, l);
  }
  if (msg == WM_NCDESTROY) ::RemoveWindowSubclass(h, &PodklasaFiltra, kIdPodklasyFiltra);
  return ::DefSubclassProc(h, msg, w, l);
}
}  // namespace

const IKodySkanu& KodySkanuSystemu() {
  static const TKodySkanuWin kody;
  return kody;
}

// The mode is set before the picker opens, and it fixes the size.
TKeyFormWin::TKeyFormWin(TKeyForm& f, std::uint32_t watekSilnika)
    : TFormaDialogu(u"KeyForm", TytulKeyForm, f.Klawisz() ? kRozmiarKlawisza : kRozmiarMakra), f_(f) {
  f_.UstawKodySkanu(&KodySkanuSystemu());
  if (watekSilnika != 0) watek_ = ::OpenThread(SYNCHRONIZE, FALSE, watekSilnika);
}

TKeyFormWin::~TKeyFormWin() {
  f_.PoZmianie = nullptr;
  if (watek_ != nullptr) ::CloseHandle(watek_);
}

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

  const bool klawisz = f_.Klawisz();
  lista_ = Kontrolka(L"LISTBOX", L"", kStylListy, kLista, IdKeyFormLista);
  ::SendMessageW(lista_, LB_SETITEMHEIGHT, 0, S(kWysWiersza));
  Kontrolka(L"STATIC", WStr(f_.Info()).c_str(), StylEtykiety, klawisz ? kInfoKlawisza : kInfoMakra, IdKeyFormInfo);
  Kontrolka(L"BUTTON", WStr(TekstWyczysc).c_str(), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kWyczysc,
            IdKeyFormWyczysc);
  HWND filtr = nullptr;
  if (klawisz) {
    // Each label goes before its control, so its mnemonic focuses that control.
    Kontrolka(L"STATIC", WStr(TekstKeyFormNazwane).c_str(), WS_VISIBLE | SS_LEFT, kEtykietaNazwanych);
    nazwane_ = Kontrolka(L"LISTBOX", L"", kStylListy | LBS_HASSTRINGS, kNazwane, IdKeyFormNazwane);
    ::SendMessageW(nazwane_, LB_SETITEMHEIGHT, 0, S(kWysWiersza));
    Kontrolka(L"STATIC", WStr(TekstKeyFormFiltr).c_str(), WS_VISIBLE | SS_LEFT, kEtykietaFiltra);
    filtr = Kontrolka(L"EDIT", WStr(f_.Filtr()).c_str(), StylEdycji, kFiltr, IdKeyFormFiltr, WS_EX_CLIENTEDGE);
    ::SetWindowSubclass(filtr, &PodklasaFiltra, kIdPodklasyFiltra, reinterpret_cast<DWORD_PTR>(nazwane_));
    PrzeladujNazwane();
    Kontrolka(L"BUTTON", L"", WS_TABSTOP | BS_PUSHBUTTON, kSkrot, IdKeyFormSkrot);
  }
  UtworzRamkeIPrzyciski();
  if (watek_ != nullptr) ::SetTimer(h_, kIdZegaraSilnika, kCoIleSilnik, nullptr);
  f_.PoZmianie = [this] { Synchronizuj(); };
  Synchronizuj();
  if (klawisz && !f_.SilnikZnaleziony()) {
    // No press can arrive: the keyboard goes straight to the search.
    ::SetFocus(filtr);
    return FALSE;
  }
  return TRUE;
}

void TKeyFormWin::PrzeladujNazwane() {
  filtrListy_ = f_.Filtr();
  ::SendMessageW(nazwane_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(nazwane_, LB_RESETCONTENT, 0, 0);
  // The text serves the list's own type-ahead; the rows paint the same text.
  for (int i = 0; i < f_.LiczbaNazwanych(); ++i) {
    ::SendMessageW(nazwane_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WStr(f_.TekstNazwanego(i)).c_str()));
  }
  ::SendMessageW(nazwane_, WM_SETREDRAW, TRUE, 0);
}

void TKeyFormWin::Synchronizuj() {
  if (h_ == nullptr) return;
  if (f_.DoZamkniecia()) {
    if (!zamykam_) Zakoncz(IDCANCEL);
    zamykam_ = true;
    return;
  }
  if (const int p = f_.WezPrzejscie(); p != 0) ::PostMessageW(h_, WM_NEXTDLGCTL, p < 0 ? 1 : 0, FALSE);
  UstawTekst(Element(IdKeyFormInfo), f_.Info());
  if (HWND skrot = Element(IdKeyFormSkrot); skrot != nullptr) {
    const std::u16string t = f_.TekstSkrotu();
    if (TekstOkna(skrot) != t) UstawTekst(skrot, t);
    if ((::IsWindowVisible(skrot) != FALSE) != !t.empty()) ::ShowWindow(skrot, t.empty() ? SW_HIDE : SW_SHOW);
  }
  const int n = f_.LiczbaWierszy();
  int jest = static_cast<int>(::SendMessageW(lista_, LB_GETCOUNT, 0, 0));
  if (jest > n) {
    ::SendMessageW(lista_, LB_RESETCONTENT, 0, 0);
    jest = 0;
  }
  // Rows carry no data of their own: each paints the event of its index.
  for (; jest < n; ++jest) ::SendMessageW(lista_, LB_ADDSTRING, 0, 0);
  ::SendMessageW(lista_, LB_SETCURSEL, static_cast<WPARAM>(f_.Zaznaczony()), 0);
  if (nazwane_ != nullptr) {
    if (filtrListy_ != f_.Filtr()) PrzeladujNazwane();
    const int i = f_.ZaznaczonyNazwany();
    ::SendMessageW(nazwane_, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    ::InvalidateRect(nazwane_, nullptr, TRUE);
  }
  // Without the engine the captured list waits for nothing, unless presses
  // arrive after all (an engine started meanwhile).
  const bool przechwyt = f_.SilnikZnaleziony() || n > 0;
  ::EnableWindow(lista_, przechwyt);
  ::EnableWindow(Element(IdKeyFormWyczysc), przechwyt);
  ::EnableWindow(ok_, f_.OkWlaczony());
  ::InvalidateRect(lista_, nullptr, TRUE);
}

void TKeyFormWin::RysujWiersz(const DRAWITEMSTRUCT& d, const std::u16string& tekst) {
  if (d.itemID == static_cast<UINT>(-1)) return;
  const bool zaznaczony = (d.itemState & ODS_SELECTED) != 0;
  ::FillRect(d.hDC, &d.rcItem, ::GetSysColorBrush(zaznaczony ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  ::SetBkMode(d.hDC, TRANSPARENT);
  ::SetTextColor(d.hDC, ::GetSysColor(zaznaczony ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ stara = ::SelectObject(d.hDC, Czcionka());
  RECT r = d.rcItem;
  r.left += S(2);
  const std::wstring t = WStr(tekst);
  ::DrawTextW(d.hDC, t.c_str(), static_cast<int>(t.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  ::SelectObject(d.hDC, stara);
  if (d.itemState & ODS_FOCUS) ::DrawFocusRect(d.hDC, &d.rcItem);
}

INT_PTR TKeyFormWin::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_TIMER:
      if (w != kIdZegaraSilnika) break;
      // The engine ended: no press will come any more, and the picker says so.
      if (watek_ != nullptr && ::WaitForSingleObject(watek_, 0) == WAIT_OBJECT_0) {
        ::KillTimer(h_, kIdZegaraSilnika);
        f_.UstawSilnikZnaleziony(false);
      }
      return TRUE;
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      if (m->CtlID != IdKeyFormLista && m->CtlID != IdKeyFormNazwane) break;
      m->itemHeight = static_cast<UINT>(S(kWysWiersza));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      if (d->CtlID == IdKeyFormLista) {
        RysujWiersz(*d, f_.TekstWiersza(static_cast<int>(d->itemID)));
        return TRUE;
      }
      if (d->CtlID == IdKeyFormNazwane) {
        RysujWiersz(*d, f_.TekstNazwanego(static_cast<int>(d->itemID)));
        return TRUE;
      }
      break;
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
  if (id == IdKeyFormFiltr && kod == EN_CHANGE) {
    f_.UstawFiltr(TekstOkna(Element(IdKeyFormFiltr)));
    return true;
  }
  // Typing goes into the search field, not to the engine.
  if (id == IdKeyFormFiltr && (kod == EN_SETFOCUS || kod == EN_KILLFOCUS)) {
    f_.UstawPrzechwytywanie(kod == EN_KILLFOCUS);
    return true;
  }
  if (id == IdKeyFormSkrot && kod == BN_CLICKED) {
    f_.WybierzSkrot();
    if (f_.SkrotWybrany()) Zakoncz(IDOK);
    return true;
  }
  const bool przechwycone = id == IdKeyFormLista;
  if (!przechwycone && id != IdKeyFormNazwane) return false;
  HWND lista = przechwycone ? lista_ : nazwane_;
  const int wybrany = static_cast<int>(::SendMessageW(lista, LB_GETCURSEL, 0, 0));
  if (kod == LBN_SELCHANGE || kod == LBN_SELCANCEL || kod == LBN_DBLCLK) {
    if (przechwycone) f_.Zaznacz(wybrany);
    else f_.ZaznaczNazwany(wybrany);
    // A double click acts as "OK".
    if (kod == LBN_DBLCLK) {
      ::SendMessageW(h_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok_));
    }
    return true;
  }
  return false;
}

void TKeyFormWin::PoZmianieDpi() {
  if (naglowek_) {
    const RECT n = SkalujProstokat(kNaglowek, dpi_);
    naglowek_->UstawDpi(dpi_);
    naglowek_->UstawRozmiar(n.left, n.top, n.right - n.left, n.bottom - n.top);
  }
  for (HWND l : {lista_, nazwane_}) {
    if (l != nullptr) ::SendMessageW(l, LB_SETITEMHEIGHT, 0, S(kWysWiersza));
  }
}

bool PokazKeyFormWin(HWND wlasciciel, TKeyForm& f, std::uint32_t watekSilnika) {
  TKeyFormWin d(f, watekSilnika);
  return d.PokazModalnie(wlasciciel);
}

}  // namespace vk

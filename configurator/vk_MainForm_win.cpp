#include "configurator/vk_MainForm_win.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "common/v_WM.h"
#include "common/v_proc.h"
#include "configurator/vk_Historia_win.h"
#include "configurator/vk_Obrazki_win.h"
#include "configurator/vk_OknaSystemu_win.h"
#include "configurator/vk_Schowek_win.h"
#include "support/RVLabel.h"
#include "support/RVStorage_win.h"
#include "xml/rvXML.h"

namespace vk {

namespace {

constexpr const wchar_t* kKlasaGlowna = KlasaOknaGlownego;
constexpr wchar_t kKlasaPanelu[] = L"TVornKonfPanel";
enum : int {
  IdZakladek = 10,
  IdDrzewa = 11,
  IdPaska = 12,
  IdInfo = 13,
  IdOstrzezen = 14,
  IdPolaSzukania = 15,
  IdSkoku = 16,
  IdBrakuWynikow = 17,
};

bool Widoczne(HWND h) { return h != nullptr && (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

// Toolbar order; -1 is a separator, IdMakra the macro button.
constexpr int kPasek[] = {
    static_cast<int>(TAkcja::aDodajPol),  static_cast<int>(TAkcja::aUsunPol),    static_cast<int>(TAkcja::aPolWGore),
    static_cast<int>(TAkcja::aPolWDol),   static_cast<int>(TAkcja::aPolZmTyp),   IdMakra,
    -1,                                   static_cast<int>(TAkcja::aDodajWar),   static_cast<int>(TAkcja::aUsunWar),
    static_cast<int>(TAkcja::aUsunAllWar), static_cast<int>(TAkcja::aWarZmTyp),  -1,
    static_cast<int>(TAkcja::aDodajRozk), static_cast<int>(TAkcja::aUsunRozk),   static_cast<int>(TAkcja::aUsunAllRozk),
    static_cast<int>(TAkcja::aRozkWGore), static_cast<int>(TAkcja::aRozkWDol),   static_cast<int>(TAkcja::aRozkZmTyp),
    -1,                                   static_cast<int>(TAkcja::aZapisz),     -1,
    IdCofnij,                             IdPonow,
};

// Pictures of the two buttons beside the edit actions.
constexpr int ObrazekCofnij = 17;
constexpr int ObrazekPonow = 18;

// Popup menu order after the title and its separator; -1 separator, -2 the "Makra" submenu.
constexpr int kMenu[] = {
    static_cast<int>(TAkcja::aDodajPol),  static_cast<int>(TAkcja::aUsunPol),    static_cast<int>(TAkcja::aPolWGore),
    static_cast<int>(TAkcja::aPolWDol),   static_cast<int>(TAkcja::aPolZmTyp),   -2,
    -1,                                   static_cast<int>(TAkcja::aDodajWar),   static_cast<int>(TAkcja::aUsunWar),
    static_cast<int>(TAkcja::aUsunAllWar), static_cast<int>(TAkcja::aWarZmTyp),  -1,
    static_cast<int>(TAkcja::aDodajRozk), static_cast<int>(TAkcja::aUsunRozk),   static_cast<int>(TAkcja::aUsunAllRozk),
    static_cast<int>(TAkcja::aRozkWGore), static_cast<int>(TAkcja::aRozkWDol),   static_cast<int>(TAkcja::aRozkZmTyp),
};

std::wstring Tekst(std::u16string_view s) { return WStr(s); }

// The key that does an action now, for its menu item: the tree's keys act on
// the current item's level, so the same key stands beside another item then.
std::u16string_view KlawiszAkcji(TAkcja a, const TBiezNode& b) {
  const bool jest = b.node != BrakElementu;
  const bool pol = jest && b.typ == tnPol, war = jest && b.typ == tnWar, rozk = jest && b.typ == tnRozk;
  switch (a) {
    case TAkcja::aDodajPol: return jest ? u"Ctrl+N" : u"Ctrl+N, Ins";
    case TAkcja::aUsunPol: return pol ? u"Del" : u"";
    case TAkcja::aPolWGore: return pol ? u"Ctrl+\u2191" : u"";
    case TAkcja::aPolWDol: return pol ? u"Ctrl+\u2193" : u"";
    case TAkcja::aPolZmTyp: return pol ? u"Enter" : u"";
    case TAkcja::aDodajWar: return war ? u"Ins" : u"";
    case TAkcja::aUsunWar: return war ? u"Del" : u"";
    case TAkcja::aWarZmTyp: return war ? u"Enter" : u"";
    case TAkcja::aDodajRozk: return pol || rozk ? u"Ins" : u"";
    case TAkcja::aUsunRozk: return rozk ? u"Del" : u"";
    case TAkcja::aRozkWGore: return rozk ? u"Ctrl+\u2191" : u"";
    case TAkcja::aRozkWDol: return rozk ? u"Ctrl+\u2193" : u"";
    case TAkcja::aRozkZmTyp: return rozk ? u"Enter" : u"";
    case TAkcja::aZapisz: return u"Ctrl+S";
    default: return u"";
  }
}

// Menu bitmaps live as long as the process: one set per pixel size.
HBITMAP BitmapaMenu(int obrazek, int px) {
  constexpr int N = 32;  // more than there are pictures; the others stay null
  static std::vector<std::pair<int, std::array<HBITMAP, N>>> pamiec;
  if (obrazek < 0 || obrazek >= N) return nullptr;
  for (auto& [r, t] : pamiec) {
    if (r == px) return t[obrazek];
  }
  std::array<HBITMAP, N> t{};
  for (int i = 0; i < N; ++i) t[i] = BitmapaAkcji(i, px);
  pamiec.emplace_back(px, t);
  return t[obrazek];
}

}  // namespace

// ---------------------------------------------------------------- the "Polecenia" panel

class TOknoGlowne::TPanel final : public TOkno {
 public:
  explicit TPanel(TOknoGlowne& glowne) : glowne_(glowne) {}
  bool Utworz(HWND rodzic) {
    RejestrujKlase(kKlasaPanelu);
    return TOkno::Utworz(kKlasaPanelu, L"", WS_CHILD | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 0, 0, 10, 10,
                         rodzic) != nullptr;
  }

 protected:
  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l) override {
    switch (msg) {
      case WM_COMMAND:
        if (reinterpret_cast<HWND>(l) == glowne_.toolbar_) {
          glowne_.Komenda(LOWORD(w));
          return 0;
        }
        if (reinterpret_cast<HWND>(l) == glowne_.szukaj_ && HIWORD(w) == EN_CHANGE) {
          glowne_.drzewo_->Szukaj(TekstOkna(glowne_.szukaj_));
          glowne_.PokazBrakWynikow();
          return 0;
        }
        if (reinterpret_cast<HWND>(l) == glowne_.skok_ && HIWORD(w) == BN_CLICKED) {
          glowne_.model_->PrzejdzDoWczesniejszego();
          ::SetFocus(glowne_.drzewo_->Uchwyt());
          return 0;
        }
        break;
      case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(l);
        if (hdr->code == TTN_GETDISPINFOW) {
          auto* di = reinterpret_cast<NMTTDISPINFOW*>(l);
          const int id = static_cast<int>(hdr->idFrom);
          static std::wstring podpowiedz;
          if (id == IdMakra) {
            podpowiedz = Tekst(TekstMakra);
          } else if (id == IdCofnij) {
            podpowiedz = Tekst(TekstCofnij) + L" (Ctrl+Z)";
          } else if (id == IdPonow) {
            podpowiedz = Tekst(TekstPonow) + L" (Ctrl+Y)";
          } else if (id >= IdAkcji && id < IdAkcji + static_cast<int>(LiczbaAkcji)) {
            podpowiedz = Tekst(OpisAkcji(static_cast<TAkcja>(id - IdAkcji)).tekst);
          } else {
            break;
          }
          di->lpszText = podpowiedz.data();
          return 0;
        }
        break;
      }
      case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(l) == glowne_.info_) {
          HDC dc = reinterpret_cast<HDC>(w);
          ::SetBkColor(dc, ::GetSysColor(COLOR_INFOBK));
          ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
          return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_INFOBK));
        }
        if (reinterpret_cast<HWND>(l) == glowne_.ostrz_ || reinterpret_cast<HWND>(l) == glowne_.brakWynikow_) {
          // Dark red on the information colour: the line reads as a warning
          // without a colour of its own that a theme could not match.
          HDC dc = reinterpret_cast<HDC>(w);
          ::SetBkColor(dc, ::GetSysColor(COLOR_INFOBK));
          ::SetTextColor(dc, RGB(0xA0, 0x10, 0x10));
          return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_INFOBK));
        }
        break;
      default:
        break;
    }
    return TOkno::Obsluz(msg, w, l);
  }
  void Rozmiar(int, int) override { glowne_.UlozPanel(); }

 private:
  TOknoGlowne& glowne_;
};

// ---------------------------------------------------------------- the main window

TOknoGlowne::TOknoGlowne(TSilnik silnik, TOpcjeOkna opcje) : silnik_(std::move(silnik)), opcje_(opcje) {
  TPorty p;
  p.widok = this;
  p.komunikaty = this;
  p.dialogi = &dialogi_;
  p.silnik = this;
  p.zapis = &zapis_;
  p.dyski = &dyski_;
  model_ = std::make_unique<TMainForm>(p);
  drzewo_ = std::make_unique<TDrzewoWin>(*model_);
  strony_ = std::make_unique<TStronyWin>(*static_cast<IGospodarzStron*>(this), &dyski_);
  ustawienia_ = std::make_unique<TUstawieniaWin>(*static_cast<IGospodarzUstawien*>(this));
  panel_ = std::make_unique<TPanel>(*this);
  drzewo_->NaMenu = [this](POINT p) { PokazMenu(p); };
  // Typing into a field again after leaving it is an edit of its own.
  strony_->NaKoniecPola = [this] { model_->KoniecPola(); };
  // Without an engine no key press reaches the picker: it says so.
  dialogi_.UstawSilnikZnaleziony(silnik_.IdWatku != 0);
  dialogi_.UstawWatekSilnika(silnik_.IdWatku);
}

TOknoGlowne::~TOknoGlowne() {
  stor_.reset();
  if (h_ != nullptr && ::IsWindow(h_)) ::DestroyWindow(h_);
  if (obrazkiPaska_ != nullptr) ::ImageList_Destroy(obrazkiPaska_);
  if (akceleratory_ != nullptr) ::DestroyAcceleratorTable(akceleratory_);
}

HWND TOknoGlowne::Tytul() const { return tytul_ ? static_cast<HWND>(tytul_->Uchwyt()) : nullptr; }

bool TOknoGlowne::Utworz() {
  static HICON ikona = IkonaProgramu(1, ::GetSystemMetrics(SM_CXICON));
  static HICON ikonaMala = IkonaProgramu(1, ::GetSystemMetrics(SM_CXSMICON));
  RejestrujKlase(kKlasaGlowna, CS_HREDRAW | CS_VREDRAW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), ikona,
                 ikonaMala);
  const UINT dpi = DpiSystemu();
  const DWORD styl = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  const SIZE s = RozmiarOknaDlaKlienta(Skaluj(960, dpi), Skaluj(640, dpi), styl, WS_EX_CONTROLPARENT, false, dpi);
  // A new window opens on the primary monitor: never larger than its work area.
  const RECT praca = ObszarRoboczy(nullptr);
  return TOkno::Utworz(kKlasaGlowna, Tekst(TytulProgramu).c_str(), styl, WS_EX_CONTROLPARENT, CW_USEDEFAULT,
                       CW_USEDEFAULT, std::min<int>(s.cx, praca.right - praca.left),
                       std::min<int>(s.cy, praca.bottom - praca.top), nullptr) != nullptr;
}

bool TOknoGlowne::PoUtworzeniu() {
  UstawOknoGlowne(h_);
  model_->UstawUchwytOkna(reinterpret_cast<std::uintptr_t>(h_));

  // Tabs first, so the panels placed over them come later in the Z order.
  tab_ = ::CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 10,
                           10, h_, reinterpret_cast<HMENU>(static_cast<intptr_t>(IdZakladek)),
                           ::GetModuleHandleW(nullptr), nullptr);
  if (tab_ == nullptr) return false;
  const wchar_t* nazwy[3] = {L"Konfiguracja", L"Polecenia", L"O programie"};
  for (int i = 0; i < 3; ++i) {
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<wchar_t*>(nazwy[i]);
    ::SendMessageW(tab_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  }
  ::SendMessageW(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);

  if (!ustawienia_->Utworz(h_)) return false;
  if (!panel_->Utworz(h_)) return false;
  if (!oProgramie_.Utworz(h_, silnik_.Sciezka)) return false;

  // The "Polecenia" panel: toolbar, tree, title, pages, information text.
  HWND p = panel_->Uchwyt();
  UtworzPasek();
  // Before the tree: Tab goes from the box to the tree.
  szukaj_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                              0, 0, 10, 10, p, reinterpret_cast<HMENU>(static_cast<intptr_t>(IdPolaSzukania)),
                              ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(szukaj_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);
  ::SendMessageW(szukaj_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Tekst(TekstSzukaj).c_str()));
  if (!drzewo_->Utworz(p, IdDrzewa, dpi_)) return false;
  tytul_ = std::make_unique<TRVLabel>();
  tytul_->Utworz(p, 0, 0, 10, 10);
  tytul_->UstawTypGradientuTla(tgPoziomy);
  tytul_->UstawKolorTla1(0xFFFFFF);
  tytul_->UstawKolorTla2(clBtnFace);
  tytul_->UstawLayout(tlCenter);
  tytul_->UstawPrzesTekstuX(6);
  TRVFont f;
  f.Rozmiar = 11;
  f.Pogrubiona = true;
  f.Kolor = 0x000000;
  tytul_->UstawFont(f);
  if (!strony_->Utworz(p)) return false;
  info_ = ::CreateWindowExW(WS_EX_STATICEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0,
                            10, 10, p, reinterpret_cast<HMENU>(static_cast<intptr_t>(IdInfo)),
                            ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(info_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);
  ostrz_ = ::CreateWindowExW(WS_EX_STATICEDGE, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 10, 10, p,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(IdOstrzezen)),
                             ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(ostrz_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);
  skok_ = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 10, 10, p,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(IdSkoku)), ::GetModuleHandleW(nullptr),
                            nullptr);
  ::SendMessageW(skok_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);
  brakWynikow_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 10,
                                   10, p, reinterpret_cast<HMENU>(static_cast<intptr_t>(IdBrakuWynikow)),
                                   ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(brakWynikow_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);

  ACCEL a[] = {
      {FVIRTKEY | FCONTROL, 'F', IdSzukaj},
      {FVIRTKEY | FCONTROL, 'H', IdHistoria},
      {FVIRTKEY | FCONTROL, VK_TAB, IdNastepnaZakladka},
      {FVIRTKEY | FCONTROL | FSHIFT, VK_TAB, IdPoprzedniaZakladka},
      {FVIRTKEY | FCONTROL, VK_NEXT, IdNastepnaZakladka},
      {FVIRTKEY | FCONTROL, VK_PRIOR, IdPoprzedniaZakladka},
      {FVIRTKEY | FCONTROL, 'S', IdZapisz},
      {FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(IdAkcji + static_cast<int>(TAkcja::aDodajPol))},
  };
  akceleratory_ = ::CreateAcceleratorTableW(a, static_cast<int>(std::size(a)));

  // Creation of the form: the empty page, the data, the tree, the settings tab.
  model_->Utworz(silnik_.Sciezka);
  ustawienia_->Logika().Wyswietl();
  ustawienia_->Logika().ZmodZmieniony();

  if (opcje_.stanFormy) {
    stor_ = std::make_unique<TRVStorageOkno>(h_, u"MainForm");
    stor_->WspolnyXML = true;
    stor_->MainDataStorage = true;
    stor_->PrzesunOknoJesliZaEkranem = true;
    stor_->Komponenty.DodajTekst(
        u"od.InitialDir", [this] { return katalogProgramow_; }, [this](std::u16string s) { katalogProgramow_ = s; });
    stor_->Komponenty.DodajTekst(
        u"odPict.InitialDir", [this] { return katalogObrazkow_; },
        [this](std::u16string s) { katalogObrazkow_ = s; });
    stor_->Wlasciwosci = {u"od.InitialDir", u"odPict.InitialDir"};
    stor_->OnCzytajZmienne = [this](TRVStorage&, TrvXML&, TrvXMLNode& dane) {
      const TrvXMLNode& d = dane;
      const TrvXMLNode* n = d.NodeByName(u"pcMain_ActivePageIndex");
      if (n != nullptr) zakladka_ = static_cast<int>(n->GetValueIntDf(1));
      n = d.NodeByName(u"FormPos_Dpi");
      dpiZapisane_ = n != nullptr ? static_cast<int>(n->GetValueIntDf(0)) : 0;
    };
    stor_->OnZapiszZmienne = [this](TRVStorage&, TrvXML&, TrvXMLNode& dane) {
      dane.NodeByName(u"pcMain_ActivePageIndex", true)->SetValueInt(zakladka_);
      // The size kept in pixels means this many per inch: another DPI scales it.
      dane.NodeByName(u"FormPos_Dpi", true)->SetValueInt(static_cast<int>(dpi_));
    };
    stor_->AfterZmianaSkali = [this](TRVStorage&) {
      UstawSkaleFormy(stor_->SkalaOkna());
      OdswiezUklad();
    };
  }
  RECT r{};
  ::GetClientRect(h_, &r);
  Rozmiar(r.right, r.bottom);
  PokazZakladke(zakladka_);
  return true;
}

void TOknoGlowne::Pokaz(int nCmdShow) {
  int komenda = nCmdShow;
  if (stor_) {
    stor_->PrzyPokazaniu();
    komenda = stor_->KomendaPokazania(nCmdShow);
    if (zakladka_ < 0 || zakladka_ > 2) zakladka_ = 1;
    PrzywrocRozmiar(dpiZapisane_);
    PokazZakladke(zakladka_);
  }
  ::ShowWindow(h_, komenda);
  ::UpdateWindow(h_);
}

void TOknoGlowne::PrzywrocRozmiar(int dpiZapisane) {
  RECT o{};
  ::GetWindowRect(h_, &o);
  int cx = o.right - o.left, cy = o.bottom - o.top;
  // A size kept at another DPI keeps its size in inches.
  if (dpiZapisane >= 48 && dpiZapisane <= 960 && static_cast<UINT>(dpiZapisane) != dpi_) {
    cx = ::MulDiv(cx, static_cast<int>(dpi_), dpiZapisane);
    cy = ::MulDiv(cy, static_cast<int>(dpi_), dpiZapisane);
  }
  // Never larger than the work area of its monitor, and wholly on it.
  const RECT praca = ObszarRoboczy(h_);
  cx = std::min<int>(cx, praca.right - praca.left);
  cy = std::min<int>(cy, praca.bottom - praca.top);
  const SIZE min = RozmiarMinimalny();
  cx = std::max<int>(cx, min.cx);
  cy = std::max<int>(cy, min.cy);
  const int x = std::clamp<int>(o.left, praca.left, std::max<int>(praca.left, praca.right - cx));
  const int y = std::clamp<int>(o.top, praca.top, std::max<int>(praca.top, praca.bottom - cy));
  ::SetWindowPos(h_, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TOknoGlowne::SzerokoscStron() {
  // A long page scrolls down: its bar must not push the widest page sideways.
  return S(strony_->SzerokoscStron()) + MetrykaSystemu(SM_CXVSCROLL, dpi_);
}

SIZE TOknoGlowne::RozmiarMinimalny() {
  if (tab_ == nullptr || toolbar_ == nullptr) return SIZE{S(640), S(420)};
  // The "Polecenia" panel: the toolbar's row, or the tree beside the widest page.
  SIZE pasek{};
  ::SendMessageW(toolbar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&pasek));
  const int m = S(4);
  const int panelW = std::max<int>(pasek.cx + 2 * m, 2 * m + S(MinDrzewo) + S(6) + SzerokoscStron());
  const int pasekH = std::max<int>(pasek.cy, S(24));
  // Beside the tree: the title, a few rows of the page (the rest scrolls), the
  // warnings and the description.
  const int panelH =
      std::max<int>(S(MinZakladka.cy), m + pasekH + S(2) + S(26) + S(4) + S(100) + S(40) + S(60) + m);
  // The tab control's frame and row of tabs around the panel.
  RECT r{0, 0, 1000, 1000};
  ::SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  const int ramkaX = 1000 - (r.right - r.left), ramkaY = 1000 - (r.bottom - r.top);
  const DWORD styl = static_cast<DWORD>(::GetWindowLongPtrW(h_, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(::GetWindowLongPtrW(h_, GWL_EXSTYLE));
  const SIZE o = RozmiarOknaDlaKlienta(std::max<int>(panelW, S(MinZakladka.cx)) + ramkaX + 2 * m,
                                       panelH + ramkaY + 2 * m, styl, ex, false, dpi_);
  // On a small screen at a high DPI the pages scroll instead.
  const RECT praca = ObszarRoboczy(h_);
  return SIZE{std::min<int>(o.cx, praca.right - praca.left), std::min<int>(o.cy, praca.bottom - praca.top)};
}

bool TOknoGlowne::PrzetworzKomunikat(MSG& m) {
  if (h_ == nullptr) return false;
  if (m.hwnd != h_ && !::IsChild(h_, m.hwnd)) return false;
  const bool klawisz = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_SYSCHAR;
  // Alt+F4 closes from whichever control has the focus (the tree's own key
  // handling would keep it).
  if (m.message == WM_SYSKEYDOWN && m.wParam == VK_F4 && (HIWORD(m.lParam) & KF_ALTDOWN) != 0) {
    ::SendMessageW(h_, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  bool zrobione = KlawiszSkrotu(m) || (akceleratory_ != nullptr && ::TranslateAcceleratorW(h_, akceleratory_, &m));
  if (!zrobione) zrobione = ::IsDialogMessageW(h_, &m) != FALSE;
  // Tab and the mnemonics may have moved the focus below the panel's edge.
  if (klawisz && zakladka_ == 1) strony_->PokazFokus();
  return zrobione;
}

namespace {

bool DostepneDlaFokusu(HWND h) { return h != nullptr && ::IsWindowVisible(h) && ::IsWindowEnabled(h); }

// The first control Tab reaches inside a tab's window.
HWND PierwszyPrzystanek(HWND rodzic) {
  for (HWND k = ::GetWindow(rodzic, GW_CHILD); k != nullptr; k = ::GetWindow(k, GW_HWNDNEXT)) {
    if (!DostepneDlaFokusu(k)) continue;
    const LONG_PTR styl = ::GetWindowLongPtrW(k, GWL_STYLE);
    if (styl & WS_TABSTOP) return k;
    if (::GetWindowLongPtrW(k, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      if (HWND w = PierwszyPrzystanek(k)) return w;
    }
  }
  return nullptr;
}

}  // namespace

HWND TOknoGlowne::FokusZakladki() const {
  HWND f = nullptr;
  switch (zakladka_) {
    case 0:
      f = PierwszyPrzystanek(ustawienia_->Okno());
      break;
    case 1:
      f = drzewo_->Uchwyt();
      break;
    default:
      f = PierwszyPrzystanek(oProgramie_.Uchwyt());
      break;
  }
  return DostepneDlaFokusu(f) ? f : tab_;
}

void TOknoGlowne::PrzywrocFokus() {
  HWND f = fokus_;
  if (f == nullptr || !::IsWindow(f) || !::IsChild(h_, f) || !DostepneDlaFokusu(f)) f = FokusZakladki();
  fokus_ = nullptr;
  if (f != nullptr) ::SetFocus(f);
}

void TOknoGlowne::PokazZakladke(int i) {
  if (i < 0 || i > 2) i = 1;
  zakladka_ = i;
  if (static_cast<int>(::SendMessageW(tab_, TCM_GETCURSEL, 0, 0)) != i) ::SendMessageW(tab_, TCM_SETCURSEL, i, 0);
  ustawienia_->Pokaz(i == 0);
  ::ShowWindow(panel_->Uchwyt(), i == 1 ? SW_SHOW : SW_HIDE);
  ::ShowWindow(oProgramie_.Uchwyt(), i == 2 ? SW_SHOW : SW_HIDE);
  // Keys act only on what can be seen: the focus leaves a hidden tab (the tree
  // must not take Delete while "O programie" shows).
  HWND f = ::GetFocus();
  const bool tutaj = f != nullptr && (f == h_ || ::IsChild(h_, f));
  const bool zla = !tutaj || f == h_ || !DostepneDlaFokusu(f);
  const HWND cel = i == 1 ? drzewo_->Uchwyt() : FokusZakladki();
  // An inactive window gives the focus back when it is activated (WM_ACTIVATE).
  if (::GetActiveWindow() == h_ && (i == 1 || zla)) ::SetFocus(cel);
}

// ---------------------------------------------------------------- layout

void TOknoGlowne::Rozmiar(int cx, int cy) {
  if (tab_ == nullptr) return;
  const int m = S(4);
  ::SetWindowPos(tab_, nullptr, m, m, std::max(0, cx - 2 * m), std::max(0, cy - 2 * m), SWP_NOZORDER);
  RECT r{m, m, cx - m, cy - m};
  ::SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  ustawienia_->UstawObszar(r);
  ::SetWindowPos(panel_->Uchwyt(), HWND_TOP, r.left, r.top, std::max(0L, r.right - r.left),
                 std::max(0L, r.bottom - r.top), 0);
  ::SetWindowPos(oProgramie_.Uchwyt(), HWND_TOP, r.left, r.top, std::max(0L, r.right - r.left),
                 std::max(0L, r.bottom - r.top), 0);
}

void TOknoGlowne::UlozPanel() {
  if (toolbar_ == nullptr || panel_->Uchwyt() == nullptr) return;
  RECT k{};
  ::GetClientRect(panel_->Uchwyt(), &k);
  const int W = k.right, H = k.bottom;
  const int m = S(4);
  // The tree gives up width down to its minimum before the page must scroll.
  const int stronaMin = SzerokoscStron();
  const int drzewoW =
      std::max(S(MinDrzewo), std::min(std::clamp(W * 2 / 5, S(260), S(420)), W - 2 * m - S(6) - stronaMin));
  const SIZE pasek = [&] {
    SIZE s{};
    ::SendMessageW(toolbar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&s));
    return s;
  }();
  const int pasekH = std::max<int>(pasek.cy, S(24));
  // Across the panel, above the tree and the page.
  ::SetWindowPos(toolbar_, nullptr, m, m, std::max<int>(0, W - 2 * m), pasekH, SWP_NOZORDER);
  const int szukajY = m + pasekH + S(2);
  const int szukajH = S(22);
  ::SetWindowPos(szukaj_, nullptr, m, szukajY, drzewoW, szukajH, SWP_NOZORDER);
  int drzewoY = szukajY + szukajH + S(3);
  if (Widoczne(brakWynikow_)) {
    ::SetWindowPos(brakWynikow_, nullptr, m, drzewoY, drzewoW, S(18), SWP_NOZORDER);
    drzewoY += S(20);
  }
  ::SetWindowPos(drzewo_->Uchwyt(), nullptr, m, drzewoY, drzewoW, std::max(0, H - drzewoY - m), SWP_NOZORDER);
  const int x0 = m + drzewoW + S(6);
  const int prawaW = std::max(0, W - x0 - m);
  const int y0 = szukajY;
  const int tytulH = S(26);
  tytul_->UstawRozmiar(x0, y0, prawaW, tytulH);
  const int infoH = S(56);
  const int stronaY = y0 + tytulH + S(4);
  const int infoY = std::max(stronaY, H - m - infoH);
  // Two lines of warnings fit; more are rare and the panel cuts them.
  const bool ostrzezenia = (::GetWindowLongW(ostrz_, GWL_STYLE) & WS_VISIBLE) != 0;
  // A warning that names another command reads longer: three lines beside its button.
  const int ostrzH = !ostrzezenia ? 0 : Widoczne(skok_) ? S(52) : S(36);
  const int ostrzY = std::max(stronaY, infoY - (ostrzezenia ? ostrzH + S(4) : 0));
  strony_->UstawObszar(RECT{x0, stronaY, x0 + prawaW, std::max(stronaY, ostrzY - S(4))});
  // The jump to the command a warning names sits at the line's right end.
  const int skokW = Widoczne(skok_) ? std::min(prawaW / 3, S(110)) : 0;
  ::SetWindowPos(ostrz_, nullptr, x0, ostrzY, prawaW - skokW, ostrzH, SWP_NOZORDER);
  if (skokW > 0) ::SetWindowPos(skok_, nullptr, x0 + prawaW - skokW, ostrzY, skokW, ostrzH, SWP_NOZORDER);
  ::SetWindowPos(info_, nullptr, x0, infoY, prawaW, infoH, SWP_NOZORDER);
}

void TOknoGlowne::UtworzPasek() {
  toolbar_ = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                   CCS_NORESIZE | CCS_NOPARENTALIGN,
                               0, 0, 10, 10, panel_->Uchwyt(), reinterpret_cast<HMENU>(static_cast<intptr_t>(IdPaska)),
                               ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  UstawObrazkiPaska();
  std::vector<TBBUTTON> b;
  for (int k : kPasek) {
    TBBUTTON t{};
    if (k == -1) {
      t.fsStyle = BTNS_SEP;
      t.iBitmap = S(6);
    } else if (k == IdMakra || k == IdCofnij || k == IdPonow) {
      t.idCommand = k;
      t.iBitmap = k == IdMakra ? ObrazekMakra : k == IdCofnij ? ObrazekCofnij : ObrazekPonow;
      t.fsState = k == IdMakra ? TBSTATE_ENABLED : 0;
      t.fsStyle = BTNS_BUTTON;
    } else {
      t.idCommand = IdAkcji + k;
      t.iBitmap = OpisAkcji(static_cast<TAkcja>(k)).obrazek;
      t.fsState = TBSTATE_ENABLED;
      t.fsStyle = BTNS_BUTTON;
    }
    b.push_back(t);
  }
  ::SendMessageW(toolbar_, TB_ADDBUTTONSW, b.size(), reinterpret_cast<LPARAM>(b.data()));
}

void TOknoGlowne::UstawObrazkiPaska() {
  HIMAGELIST stara = obrazkiPaska_;
  const int px = RozmiarObrazka(S(16));
  obrazkiPaska_ = UtworzListeAkcji(px);
  ::SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(obrazkiPaska_));
  ::SendMessageW(toolbar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(px, px));
  ::SendMessageW(toolbar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(px + S(8), px + S(8)));
  ::SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  if (stara != nullptr) ::ImageList_Destroy(stara);
}

void TOknoGlowne::PoZmianieDpi() {
  ::SendMessageW(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), TRUE);
  ::SendMessageW(info_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), TRUE);
  ::SendMessageW(ostrz_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), TRUE);
  ::SendMessageW(skok_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), TRUE);
  ::SendMessageW(brakWynikow_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), TRUE);
  ::SendMessageW(szukaj_, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), TRUE);
  UstawObrazkiPaska();
  drzewo_->ZmienDpi(dpi_);
  strony_->ZmienDpi(dpi_);
  ustawienia_->ZmienDpi(dpi_);
  RECT r{};
  ::GetClientRect(h_, &r);
  Rozmiar(r.right, r.bottom);
  UlozPanel();
}

// ---------------------------------------------------------------- messages

LRESULT TOknoGlowne::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(l);
      if (hdr->hwndFrom == tab_ && hdr->code == TCN_SELCHANGE) {
        PokazZakladke(static_cast<int>(::SendMessageW(tab_, TCM_GETCURSEL, 0, 0)));
        return 0;
      }
      break;
    }
    case WM_COMMAND:
      if (l == 0) {
        Komenda(LOWORD(w));
        return 0;
      }
      break;
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
      if (cds != nullptr) model_->OdbierzCopyData(cds->lpData, cds->cbData);
      return 0;
    }
    case WM_CLOSE:
      if (!model_->MoznaZamknac()) return 0;
      if (stor_) stor_->PrzyZamykaniu();
      ::DestroyWindow(h_);
      return 0;
    case WM_DESTROY:
      model_->PrzyZniszczeniu();
      if (OknoGlowne() == h_) UstawOknoGlowne(nullptr);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* mm = reinterpret_cast<MINMAXINFO*>(l);
      const SIZE min = RozmiarMinimalny();
      mm->ptMinTrackSize = {min.cx, min.cy};
      return 0;
    }
    case WM_ACTIVATE:
      // The focus leaves with the window (a dialog, another program) and comes
      // back to the same control, not to the bare window.
      if (LOWORD(w) == WA_INACTIVE) {
        HWND f = ::GetFocus();
        if (f != nullptr && ::IsChild(h_, f)) fokus_ = f;
      } else if (!::IsIconic(h_)) {
        PrzywrocFokus();
        return 0;
      }
      break;
    default:
      break;
  }
  return TOkno::Obsluz(msg, w, l);
}

std::u16string TekstSkoku(int numer) { return u"Przejd\u017A do nr " + FormatujLiczbe(numer); }

void TOknoGlowne::PoZniszczeniu() {
  if (opcje_.konczyPetle) ::PostQuitMessage(0);
}

void TOknoGlowne::Komenda(int id) {
  if (id >= IdAkcji && id < IdAkcji + static_cast<int>(LiczbaAkcji)) {
    const auto a = static_cast<TAkcja>(id - IdAkcji);
    // Toolbar, menu and accelerators only offer what is enabled; an edit of
    // the tree is made where the tree can be seen.
    if (!model_->Akcje()[a]) return;
    if (a != TAkcja::aZapisz && zakladka_ != 1) PokazZakladke(1);
    model_->Wykonaj(a);
    return;
  }
  switch (id) {
    case IdMakra:
      MenuMakr();
      break;
    case IdNastepnaZakladka:
      PokazZakladke((zakladka_ + 1) % 3);
      break;
    case IdPoprzedniaZakladka:
      PokazZakladke((zakladka_ + 2) % 3);
      break;
    case IdZapisz:
      if (model_->Akcje()[TAkcja::aZapisz]) model_->Wykonaj(TAkcja::aZapisz);
      break;
    case IdCofnij:
      model_->Cofnij();
      break;
    case IdPonow:
      model_->Ponow();
      break;
    case IdKopiuj:
      Kopiuj();
      break;
    case IdWklej:
      Wklej();
      break;
    case IdEksportuj:
      Eksportuj();
      break;
    case IdImportuj:
      Importuj();
      break;
    case IdHistoria:
      PokazHistorie();
      break;
    case IdSzukaj:
      PokazZakladke(1);
      ::SetFocus(szukaj_);
      ::SendMessageW(szukaj_, EM_SETSEL, 0, -1);
      break;
    default:
      break;
  }
}

HMENU TOknoGlowne::ZbudujMenu() {
  HMENU m = ::CreatePopupMenu();
  const TBiezNode& b = model_->BiezNode();
  std::wstring tytul;
  if (b.node != BrakElementu && static_cast<std::size_t>(b.node) < model_->Elementy().size()) {
    tytul = Tekst(model_->Elementy()[b.node].tekst);
  }
  ::AppendMenuW(m, MF_STRING | MF_GRAYED, IdTytulMenu, tytul.c_str());
  ::AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  const int px = RozmiarObrazka(::GetSystemMetrics(SM_CYMENUCHECK) > 0 ? S(16) : 16);
  auto dodaj = [&](HMENU menu, TAkcja a) {
    const TOpisAkcji& o = OpisAkcji(a);
    std::wstring t = Tekst(o.tekst);
    const std::u16string_view klawisz = KlawiszAkcji(a, b);
    if (!klawisz.empty()) t += L"\t" + Tekst(klawisz);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_BITMAP;
    mi.wID = static_cast<UINT>(IdAkcji + static_cast<int>(a));
    mi.dwTypeData = t.data();
    mi.fState = model_->Akcje()[a] ? MFS_ENABLED : MFS_DISABLED;
    mi.hbmpItem = BitmapaMenu(o.obrazek, px);
    ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &mi);
  };
  for (int k : kMenu) {
    if (k == -1) {
      ::AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    } else if (k == -2) {
      HMENU makra = ::CreatePopupMenu();
      dodaj(makra, TAkcja::aMakroKey);
      std::wstring t = Tekst(TekstMakra);
      MENUITEMINFOW mi{};
      mi.cbSize = sizeof mi;
      mi.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP;
      mi.hSubMenu = makra;
      mi.dwTypeData = t.data();
      mi.hbmpItem = BitmapaMenu(ObrazekMakra, px);
      ::InsertMenuItemW(m, ::GetMenuItemCount(m), TRUE, &mi);
    } else {
      dodaj(m, static_cast<TAkcja>(k));
    }
  }
  const bool jest = model_->JestBiezacePolecenie();
  auto pozycja = [&](int id, std::u16string_view tekst, bool wlaczona, int obrazek = -1) {
    std::wstring t = Tekst(tekst);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_BITMAP;
    mi.wID = static_cast<UINT>(id);
    mi.dwTypeData = t.data();
    mi.fState = wlaczona ? MFS_ENABLED : MFS_DISABLED;
    mi.hbmpItem = obrazek < 0 ? nullptr : BitmapaMenu(obrazek, px);
    ::InsertMenuItemW(m, ::GetMenuItemCount(m), TRUE, &mi);
  };
  ::AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  pozycja(IdCofnij, std::u16string(TekstCofnij) + u"\tCtrl+Z", model_->MoznaCofnac(), ObrazekCofnij);
  pozycja(IdPonow, std::u16string(TekstPonow) + u"\tCtrl+Y", model_->MoznaPonowic(), ObrazekPonow);
  ::AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  pozycja(IdKopiuj, std::u16string(TekstKopiuj) + u"\tCtrl+C", jest);
  pozycja(IdWklej, std::u16string(TekstWklej) + u"\tCtrl+V", true);
  pozycja(IdEksportuj, TekstEksportuj, jest);
  pozycja(IdImportuj, TekstImportuj, true);
  ::AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  pozycja(IdHistoria, std::u16string(TekstHistoria) + u"\tCtrl+H", true);
  // The toolbar's last button, so that every one of them is in the menu.
  dodaj(m, TAkcja::aZapisz);
  return m;
}

// Ctrl+Z, Ctrl+Y (Ctrl+Shift+Z), Ctrl+C and Ctrl+V belong to the tree and the
// pages' lists and boxes; in a text box they keep their meaning for the text.
bool TOknoGlowne::KlawiszSkrotu(const MSG& m) {
  if (m.message != WM_KEYDOWN || zakladka_ != 1) return false;
  if (m.hwnd == szukaj_ && ::GetKeyState(VK_CONTROL) >= 0) {
    switch (m.wParam) {
      case VK_ESCAPE:  // clears the search; the tree shows everything again
        ::SetWindowTextW(szukaj_, L"");
        return true;
      case VK_RETURN:
      case VK_DOWN:  // on to the commands found
        ::SetFocus(drzewo_->Uchwyt());
        return true;
      default:
        return false;
    }
  }
  if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0) return false;
  wchar_t klasa[16] = {};
  ::GetClassNameW(m.hwnd, klasa, 16);
  const bool tekst = ::lstrcmpiW(klasa, L"Edit") == 0;
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  int id = 0;
  switch (m.wParam) {
    case 'Z': id = shift ? IdPonow : IdCofnij; break;
    case 'Y': id = IdPonow; break;
    case 'C': id = IdKopiuj; break;
    case 'V': id = IdWklej; break;
    default: return false;
  }
  if (tekst) return false;
  // Copy and paste move whole commands only from the tree.
  if ((id == IdKopiuj || id == IdWklej) && m.hwnd != drzewo_->Uchwyt()) return false;
  Komenda(id);
  return true;
}

void TOknoGlowne::Kopiuj() {
  const std::u16string tekst = model_->KopiujBiezacePolecenie();
  if (!tekst.empty()) ZapiszSchowek(h_, tekst);
}

void TOknoGlowne::Wklej() { model_->Wklej(CzytajSchowek(h_).value_or(std::u16string())); }

void TOknoGlowne::Eksportuj() {
  if (!model_->JestBiezacePolecenie()) return;
  const auto plik = WyborPlikuDanych ? WyborPlikuDanych(true) : WybierzPlikDanych(h_, true, katalogDanych_);
  if (plik) model_->Eksportuj(*plik);
}

void TOknoGlowne::Importuj() {
  const auto plik = WyborPlikuDanych ? WyborPlikuDanych(false) : WybierzPlikDanych(h_, false, katalogDanych_);
  if (plik) model_->Importuj(*plik);
}

void TOknoGlowne::PokazHistorie() {
  PokazHistorieZdarzen(h_, silnik_, [this](std::int32_t pol) {
    const TElement e = model_->ElementPolecenia(pol);
    if (e == BrakElementu) return;
    PokazZakladke(1);
    model_->WybierzNode(e);
    ::SetForegroundWindow(h_);
    ::SetFocus(drzewo_->Uchwyt());
  }, [this]() -> const TPolecenia& { return model_->Dane().Pol; });
}

void TOknoGlowne::PokazMenu(POINT p) {
  HMENU m = ZbudujMenu();
  int id = odpowiedzMenu_;
  if (id == 0) {
    ::SetForegroundWindow(h_);
    id = static_cast<int>(::TrackPopupMenu(m, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, p.x,
                                           p.y, 0, h_, nullptr));
  } else {
    odpowiedzMenu_ = 0;
  }
  ::DestroyMenu(m);
  if (id != 0) Komenda(id);
}

void TOknoGlowne::MenuMakr() {
  HMENU m = ::CreatePopupMenu();
  const TOpisAkcji& o = OpisAkcji(TAkcja::aMakroKey);
  ::AppendMenuW(m, MF_STRING | (model_->Akcje()[TAkcja::aMakroKey] ? MF_ENABLED : MF_GRAYED),
                static_cast<UINT_PTR>(IdAkcji + static_cast<int>(TAkcja::aMakroKey)), Tekst(o.tekst).c_str());
  POINT p{};
  ::GetCursorPos(&p);
  int id = odpowiedzMenu_;
  if (id == 0) {
    ::SetForegroundWindow(h_);
    id = static_cast<int>(::TrackPopupMenu(m, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, p.x, p.y, 0, h_, nullptr));
  } else {
    odpowiedzMenu_ = 0;
  }
  ::DestroyMenu(m);
  if (id != 0) Komenda(id);
}

// ---------------------------------------------------------------- IWidok

void TOknoGlowne::Odbuduj(const TElementyDrzewa& elementy) { drzewo_->Odbuduj(elementy); }
void TOknoGlowne::Zaznacz(TElement e) { drzewo_->Zaznacz(e); }
void TOknoGlowne::Odswiez() { drzewo_->Odswiez(); }

void TOknoGlowne::PokazStrone(const TBiezNode&, const TOpisBiezacego& opis) {
  if (strony_->OknoStrony(0) != nullptr) strony_->PokazStrone(StronaRekordu(RekordBiezacy(*model_)));
  if (tytul_) {
    if (opis.kolorTytulu) {
      TRVFont f = tytul_->Font();
      f.Kolor = *opis.kolorTytulu;
      tytul_->UstawFont(f);
    }
    tytul_->UstawCaption(opis.tytul);
  }
  if (info_ != nullptr) UstawTekst(info_, opis.info);
  PokazOstrzezenia(opis.ostrzezenie);
}

void TOknoGlowne::PokazOstrzezenia(std::u16string_view tekst) {
  drzewo_->Odswiez();
  if (ostrz_ == nullptr) return;
  const bool bylo = (::GetWindowLongW(ostrz_, GWL_STYLE) & WS_VISIBLE) != 0;
  UstawTekst(ostrz_, tekst);
  const std::int32_t wczesniejsze = tekst.empty() ? -1 : model_->WczesniejszeBiezacego();
  const bool skok = wczesniejsze >= 0;
  const bool byl = Widoczne(skok_);
  if (skok) UstawTekst(skok_, TekstSkoku(wczesniejsze + 1));
  if (skok != byl) ::ShowWindow(skok_, skok ? SW_SHOW : SW_HIDE);
  if (bylo != !tekst.empty()) ::ShowWindow(ostrz_, tekst.empty() ? SW_HIDE : SW_SHOW);
  // The search is filtered again after every edit.
  if (!PokazBrakWynikow() && (bylo != !tekst.empty() || skok != byl)) UlozPanel();
}

bool TOknoGlowne::PokazBrakWynikow() {
  if (brakWynikow_ == nullptr) return false;
  const std::u16string t = drzewo_->Szukanie().TekstBrakuWynikow();
  const bool byl = Widoczne(brakWynikow_);
  UstawTekst(brakWynikow_, t);
  if (byl == !t.empty()) return false;
  ::ShowWindow(brakWynikow_, t.empty() ? SW_HIDE : SW_SHOW);
  UlozPanel();
  return true;
}

void TOknoGlowne::PoZmianieDanych() {
  if (ustawienia_->Okno() != nullptr) ustawienia_->Logika().Wyswietl();
}

void TOknoGlowne::WypelnijStrone(const TBiezNode&) {
  if (strony_->OknoStrony(0) == nullptr) return;
  const bool bylo = wypelniam_;
  wypelniam_ = true;
  strony_->Logika().Wyswietl(RekordBiezacy(*model_), model_->Dane().Pol);
  wypelniam_ = bylo;
}

void TOknoGlowne::PokazAkcje(const TStanAkcji& stan) {
  stan_ = stan;
  if (toolbar_ != nullptr) {
    for (std::size_t i = 0; i < LiczbaAkcji; ++i) {
      ::SendMessageW(toolbar_, TB_ENABLEBUTTON, static_cast<WPARAM>(IdAkcji + static_cast<int>(i)),
                     MAKELPARAM(stan.wlaczona[i] ? TRUE : FALSE, 0));
    }
    ::SendMessageW(toolbar_, TB_ENABLEBUTTON, IdMakra, MAKELPARAM(stan[TAkcja::aMakroKey] ? TRUE : FALSE, 0));
    ::SendMessageW(toolbar_, TB_ENABLEBUTTON, IdCofnij, MAKELPARAM(stan.cofnij ? TRUE : FALSE, 0));
    ::SendMessageW(toolbar_, TB_ENABLEBUTTON, IdPonow, MAKELPARAM(stan.ponow ? TRUE : FALSE, 0));
  }
  if (ustawienia_->Okno() != nullptr) ustawienia_->Logika().ZmodZmieniony();
}

// ---------------------------------------------------------------- IKomunikaty

void TOknoGlowne::PokazBlad(std::u16string_view tekst) { vk::PokazBlad(tekst, h_); }
bool TOknoGlowne::PytajTakNie(std::u16string_view tekst) { return vk::PytajTakNie(tekst, h_); }

TOdpowiedz TOknoGlowne::PytajZapiszZmiany(std::u16string_view tekst) {
  switch (Komunikat(h_, tekst, TytulProgramu, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return TOdpowiedz::Tak;
    case IDNO:
      return TOdpowiedz::Nie;
    default:
      return TOdpowiedz::Anuluj;
  }
}

void TOknoGlowne::PokazStart(std::u16string_view tekst) {
  Komunikat(nullptr, tekst, TytulProgramu, MB_OK | MB_ICONERROR);
}

void TOknoGlowne::PokazInfo(std::u16string_view tekst) {
  Komunikat(h_, tekst, TytulProgramu, MB_OK | MB_ICONINFORMATION);
}

void TOknoGlowne::PokazKomunikatWczytania() {
  const std::u16string& t = model_->KomunikatWczytania();
  if (!t.empty()) PokazBlad(t);
}

void TOknoGlowne::Wyslij(std::uint32_t msg, std::uintptr_t wParam) {
  ::PostThreadMessageW(silnik_.IdWatku, msg, static_cast<WPARAM>(wParam), 0);
}

// ---------------------------------------------------------------- IGospodarzStron

TRekordStrony TOknoGlowne::Biezacy() { return RekordBiezacy(*model_); }
bool TOknoGlowne::TylkoDoOdczytu() { return wypelniam_ || model_->BiezNode().ReadOnly; }

void TOknoGlowne::ZapamietajNastawy(std::u16string_view pole) {
  if (model_->BiezNode().node == BrakElementu || TylkoDoOdczytu()) return;
  TRekordStrony r = RekordBiezacy(*model_);
  if (r.Pusty()) return;
  strony_->Logika().Zapamietaj(r);
  // After the copy, so the undo step holds the new value.
  model_->PoZmianiePola(pole);
  drzewo_->Odswiez();
}

void TOknoGlowne::WyswietlNastawy() {
  const bool bylo = wypelniam_;
  wypelniam_ = true;
  strony_->Logika().Wyswietl(RekordBiezacy(*model_), model_->Dane().Pol);
  wypelniam_ = bylo;
}

bool TOknoGlowne::WybierzKlawisz(TKey& klawisz) { return model_->WybierzKlawisz(klawisz); }
bool TOknoGlowne::WybierzKlawiszPolecenia(TKey& klawisz) { return model_->WybierzKlawiszPolecenia(klawisz); }

bool TOknoGlowne::EdytujUstOkienka(TUstOkienka& ust, bool przezroczystosc) {
  return model_->EdytujUstOkienka(ust, przezroczystosc);
}

std::optional<std::u16string> TOknoGlowne::WybierzPlik(TPrzycisk rodzaj, std::u16string_view nazwa) {
  std::u16string& katalog = rodzaj == TPrzycisk::PlikObrazka ? katalogObrazkow_ : katalogProgramow_;
  return WybierzPlikWin(h_, rodzaj, nazwa, katalog);
}

// ---------------------------------------------------------------- IGospodarzUstawien

TKonfiguracja& TOknoGlowne::Konfiguracja() { return model_->Dane().konf; }
void TOknoGlowne::UstawZmod() { model_->PoZmianiePola({}); }
bool TOknoGlowne::Zmod() { return model_->Zmod(); }
void TOknoGlowne::Zapisz() { model_->Wykonaj(TAkcja::aZapisz); }
bool TOknoGlowne::PodajHaslo(std::u16string& haslo) { return model_->PodajHaslo(haslo); }

}  // namespace vk

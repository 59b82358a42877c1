/*
 * Builds the editor's main window with its three tabs and joins the model's ports to real
 * controls, dialogs and files. User input arrives as window messages, becomes a command in Komenda
 * and goes to the model. The model answers through the IWidok methods, which refill the tree, the
 * page, the toolbar and the warnings. What is visible is kept in the controls' own style bits, so
 * a change of visibility has to be followed by UlozPanel. Creation has a fixed order: windows
 * first, then the kept state and the layout, and the data last, because filling the views needs
 * all of them.
 */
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
// Child ids, handed to CreateWindowExW in the menu argument. The handlers here tell the controls
// apart by window handle, so the numbers only have to differ from one another.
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

// Reads the control's own style bit instead of asking IsWindowVisible, which also needs every
// parent to be visible. While another tab is shown the panel is hidden, and a warning line inside
// it would then count as absent and get no room in the layout.
bool Widoczne(HWND h) { return h != nullptr && (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

std::wstring Tekst(std::u16string_view s) { return WStr(s); }

// Menu bitmaps live as long as the process: one set per pixel size.
HBITMAP BitmapaMenu(int obrazek, int px) {
  constexpr int N = 32;  // more than there are pictures; the others stay null
  static std::vector<std::pair<int, std::array<HBITMAP, N>>> pamiec;
  if (obrazek < 0 || obrazek >= N) return nullptr;
  for (auto& [r, t] : pamiec) {
    if (r == px) return t[obrazek];
  }
  // The first request for a size makes the whole set, and later ones find it in the loop above. A
  // window that moves between two monitors of different DPI therefore ends with two sets and loads
  // nothing more.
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
  // Created without WS_VISIBLE, because PokazZakladke decides which tab shows. WS_EX_CONTROLPARENT
  // lets IsDialogMessageW carry Tab into the panel's children. The size of 10 by 10 only lasts
  // until Rozmiar places the panel.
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
          // Clearing the box with SetWindowTextW also raises EN_CHANGE, so the command that
          // empties the search ends here too. The filter must run before PokazBrakWynikow, which
          // shows the text that this search left.
          glowne_.drzewo_->Szukaj(TekstOkna(glowne_.szukaj_));
          glowne_.PokazBrakWynikow();
          return 0;
        }
        if (reinterpret_cast<HWND>(l) == glowne_.skok_ && HIWORD(w) == BN_CLICKED) {
          // The jump selects another command, whose warnings may hide this very button. The focus
          // is moved to the tree so that the keyboard does not stay with a hidden control.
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
          // Static because the tooltip reads lpszText after this handler has returned; a local
          // string would be gone by then. The next tooltip overwrites it.
          static std::wstring podpowiedz;
          // For a toolbar tooltip idFrom is the button's command id. The range is checked before
          // the cast: IdAkcji + 3 becomes command 3, and an id outside the commands goes to the
          // default handling.
          if (id < IdAkcji || id >= IdAkcji + static_cast<int>(LiczbaKomend)) break;
          podpowiedz = Tekst(Podpowiedz(static_cast<TKomenda>(id - IdAkcji)));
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
          // The brush fills the control and SetBkColor fills the cells behind the letters, so both
          // must have the same colour. A system colour brush belongs to Windows and is not to be
          // deleted.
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
  // The size passed in is not used: UlozPanel reads the client area itself, since it is also
  // called when no size has changed, for example when a warning appears.
  void Rozmiar(int, int) override { glowne_.UlozPanel(); }

 private:
  TOknoGlowne& glowne_;
};

// ---------------------------------------------------------------- the main window

TOknoGlowne::TOknoGlowne(TSilnik silnik, TOpcjeOkna opcje) : silnik_(std::move(silnik)), opcje_(opcje) {
  // The window is itself the view, the message boxes and the engine link. The ports pliki and
  // system stay null, so the model asks the real file system. The model must exist before the tree
  // and the page host, which are built on a reference to it.
  TPorty p;
  p.widok = this;
  p.komunikaty = this;
  p.dialogi = &dialogi_;
  p.silnik = this;
  p.zapis = &zapis_;
  p.dyski = &dyski_;
  model_ = std::make_unique<TMainForm>(p);
  drzewo_ = std::make_unique<TDrzewoWin>(*model_);
  gospodarzStron_ = std::make_unique<TStronyModelu>(*model_);
  // Pictures and programs each have their own starting folder, so choosing an icon does not move
  // the place where programs are looked for. Both strings are also what the kept form state
  // stores.
  gospodarzStron_->NaWyborPliku = [this](TPrzycisk rodzaj, std::u16string_view nazwa) {
    std::u16string& katalog = rodzaj == TPrzycisk::PlikObrazka ? katalogObrazkow_ : katalogProgramow_;
    return WybierzPlikWin(h_, rodzaj, nazwa, katalog);
  };
  strony_ = std::make_unique<TStronyWin>(*gospodarzStron_, &dyski_);
  // The host and the pages need each other: the pages are built on the host, so the host can get
  // their logic only in this second step. It must be done before WypelnijStrone is called.
  gospodarzStron_->Podlacz(strony_->Logika());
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
  // The storage goes first, as it was built on the window handle and its callbacks use this
  // object. The window is destroyed here in the body, not left to the members, because WM_DESTROY
  // calls the model, which must still exist.
  stor_.reset();
  if (h_ != nullptr && ::IsWindow(h_)) ::DestroyWindow(h_);
  // The toolbar does not own the list set with TB_SETIMAGELIST, so it is freed here, after the
  // window that drew with it is gone.
  if (obrazkiPaska_ != nullptr) ::ImageList_Destroy(obrazkiPaska_);
}

HWND TOknoGlowne::Tytul() const { return tytul_ ? static_cast<HWND>(tytul_->Uchwyt()) : nullptr; }

bool TOknoGlowne::Utworz() {
  // The file is read while the windows are made; the model waits for it when
  // it fills them.
  model_->ZacznijWczytywanie(silnik_.Sciezka);
  // Static, so the icons are loaded once and outlive each window: the registered window class goes
  // on using the handles.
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

// Makes every control, then restores the kept state, lays out and loads the data. False means that
// a needed window could not be made, and the model is then not filled. The order of creation
// inside the panel is also its Tab order.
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
  // Size and weight are set once here. PokazStrone later copies this font and changes only its
  // colour, so the title keeps them for every level.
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
  // This line, the jump button and the note about an empty search start without WS_VISIBLE.
  // UlozPanel gives them no room until PokazOstrzezenia or PokazBrakWynikow shows them.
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

  // The form's kept state and the layout first: neither needs the data, so
  // they cost nothing while a large file is still being read, and the tree is
  // laid out while it is still empty.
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
    // These names repeat the ones given to DodajTekst above; a renamed entry has to be changed in
    // both places.
    stor_->Wlasciwosci = {u"od.InitialDir", u"odPict.InitialDir"};
    // Only fields are filled here; Pokaz checks and applies them later. With no tab entry
    // zakladka_ keeps its value, and with no DPI entry dpiZapisane_ becomes 0, which
    // PrzywrocRozmiar takes as unknown and does not scale. The const reference makes the lookups
    // plain reads.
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
      const double bylo = SkalaFormy();
      UstawSkaleFormy(stor_->SkalaOkna());
      // Laying out anew sets every font and image list again, which a filled
      // tree pays for item by item: only a scale that changed needs it.
      if (SkalaFormy() != bylo) OdswiezUklad();
    };
  }
  // Rozmiar ignores any size that arrives while the tab control does not exist yet, so the layout
  // is asked for once more now that all the controls are there.
  RECT r{};
  ::GetClientRect(h_, &r);
  Rozmiar(r.right, r.bottom);
  // Then the data, the tree and the settings tab.
  model_->Utworz(silnik_.Sciezka);
  // The settings tab shows the configuration held by the model, so this has to follow the load
  // above; earlier it would show the defaults.
  ustawienia_->Logika().Wyswietl();
  ustawienia_->Logika().ZmodZmieniony();
  PokazZakladke(zakladka_);
  return true;
}

// Everything kept from the last run is applied before ShowWindow, so the window appears once, with
// its final size and tab. UpdateWindow paints it at once, and only then does PoPokazaniu start the
// work that can wait.
void TOknoGlowne::Pokaz(int nCmdShow) {
  int komenda = nCmdShow;
  if (stor_) {
    stor_->PrzyPokazaniu();
    komenda = stor_->KomendaPokazania(nCmdShow);
    // The number comes from stored data and may be anything; one outside 0 to 2 opens the
    // "Polecenia" tab.
    if (zakladka_ < 0 || zakladka_ > 2) zakladka_ = 1;
    PrzywrocRozmiar(dpiZapisane_);
    PokazZakladke(zakladka_);
  }
  ::ShowWindow(h_, komenda);
  ::UpdateWindow(h_);
  model_->PoPokazaniu();
}

void TOknoGlowne::PrzywrocRozmiar(int dpiZapisane) {
  RECT o{};
  ::GetWindowRect(h_, &o);
  int cx = o.right - o.left, cy = o.bottom - o.top;
  // A size kept at another DPI keeps its size in inches.
  if (dpiZapisane >= 48 && dpiZapisane <= 960 && static_cast<UINT>(dpiZapisane) != dpi_) {
    // A width of 960 kept at 96 DPI becomes 960 * 144 / 96 = 1440 on a 144 DPI screen. The limits
    // 48 and 960 in the condition leave out 0, which stands for no stored value, and numbers that
    // cannot be a real DPI.
    cx = ::MulDiv(cx, static_cast<int>(dpi_), dpiZapisane);
    cy = ::MulDiv(cy, static_cast<int>(dpi_), dpiZapisane);
  }
  // Never larger than the work area of its monitor, and wholly on it.
  const RECT praca = ObszarRoboczy(h_);
  cx = std::min<int>(cx, praca.right - praca.left);
  cy = std::min<int>(cy, praca.bottom - praca.top);
  // The minimum is applied after the cap. RozmiarMinimalny is held to the same work area once the
  // controls exist, so it cannot push the window past the screen again.
  const SIZE min = RozmiarMinimalny();
  cx = std::max<int>(cx, min.cx);
  cy = std::max<int>(cy, min.cy);
  // With a work area from 0 to 1920 and a width of 1440 the left edge may be at most 480, so a
  // window kept at 700 moves to 480. The inner max keeps the upper limit from falling below the
  // lower one, for which std::clamp is undefined.
  const int x = std::clamp<int>(o.left, praca.left, std::max<int>(praca.left, praca.right - cx));
  const int y = std::clamp<int>(o.top, praca.top, std::max<int>(praca.top, praca.bottom - cy));
  ::SetWindowPos(h_, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Both RozmiarMinimalny and UlozPanel take the width from here, so the smallest window allowed and
// the layout inside it agree.
int TOknoGlowne::SzerokoscStron() {
  // A long page scrolls down: its bar must not push the widest page sideways.
  return S(strony_->SzerokoscStron()) + MetrykaSystemu(SM_CXVSCROLL, dpi_);
}

SIZE TOknoGlowne::RozmiarMinimalny() {
  // Windows asks for the minimum size while the window is still being created, before there are
  // controls to measure. Fixed numbers answer until then.
  if (tab_ == nullptr || toolbar_ == nullptr) return SIZE{S(640), S(420)};
  // The "Polecenia" panel: the toolbar's row, or the tree beside the widest page.
  SIZE pasek{};
  ::SendMessageW(toolbar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&pasek));
  const int m = S(4);
  // The sum repeats the layout of UlozPanel: a margin on each side, the narrowest tree, the gap
  // and the page. A change to one of these there has to be made here as well.
  const int panelW = std::max<int>(pasek.cx + 2 * m, 2 * m + S(MinDrzewo) + S(6) + SzerokoscStron());
  const int pasekH = std::max<int>(pasek.cy, S(24));
  // Beside the tree: the title, a few rows of the page (the rest scrolls), the
  // warnings and the description.
  const int panelH =
      std::max<int>(S(MinZakladka.cy), m + pasekH + S(2) + S(26) + S(4) + S(100) + S(40) + S(60) + m);
  // The tab control's frame and row of tabs around the panel.
  RECT r{0, 0, 1000, 1000};
  ::SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  // The frame is measured on a sample of 1000 by 1000: if the tab control leaves 992 by 968 for
  // the page, the frame takes 8 and 32. The same amounts are then added to the size the panel
  // needs.
  const int ramkaX = 1000 - (r.right - r.left), ramkaY = 1000 - (r.bottom - r.top);
  const DWORD styl = static_cast<DWORD>(::GetWindowLongPtrW(h_, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(::GetWindowLongPtrW(h_, GWL_EXSTYLE));
  const SIZE o = RozmiarOknaDlaKlienta(std::max<int>(panelW, S(MinZakladka.cx)) + ramkaX + 2 * m,
                                       panelH + ramkaY + 2 * m, styl, ex, false, dpi_);
  // On a small screen at a high DPI the pages scroll instead.
  const RECT praca = ObszarRoboczy(h_);
  return SIZE{std::min<int>(o.cx, praca.right - praca.left), std::min<int>(o.cy, praca.bottom - praca.top)};
}

// Called by the message loop before a message is dispatched; true means it has been dealt with and
// must not be dispatched again. Shortcuts are tried first, because IsDialogMessageW would
// otherwise take keys such as Tab, Enter and Esc for itself.
bool TOknoGlowne::PrzetworzKomunikat(MSG& m) {
  if (h_ == nullptr) return false;
  if (m.hwnd != h_ && !::IsChild(h_, m.hwnd)) return false;
  // WM_SYSCHAR is listed because Alt with a letter moves the focus through a mnemonic. It is not
  // tried as a shortcut, since its WM_SYSKEYDOWN has already been.
  const bool klawisz = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_SYSCHAR;
  bool zrobione = false;
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
    // The tree's own keys reach it as messages: it handles them itself.
    const std::optional<TTrasa> t =
        Trasa(SkrotTeraz(static_cast<std::uint16_t>(m.wParam)), KontekstKlawisza(m.hwnd), model_->BiezNode());
    if (t && !t->drzewo) {
      // The key counts as used even when the command is disabled and Komenda does nothing; it does
      // not go on to the focused control as ordinary input.
      Komenda(t->komenda);
      zrobione = true;
    }
  }
  if (!zrobione) zrobione = ::IsDialogMessageW(h_, &m) != FALSE;
  // Tab and the mnemonics may have moved the focus below the panel's edge.
  if (klawisz && zakladka_ == 1) strony_->PokazFokus();
  return zrobione;
}

namespace {

bool DostepneDlaFokusu(HWND h) { return h != nullptr && ::IsWindowVisible(h) && ::IsWindowEnabled(h); }

// The first control Tab reaches inside a tab's window.
HWND PierwszyPrzystanek(HWND rodzic) {
  // Goes through the children in Z order, the order Tab follows, and enters containers marked
  // WS_EX_CONTROLPARENT. A hidden or disabled container is skipped with all it holds. Null when
  // nothing can take the focus.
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

// When the tab offers nothing that can take the focus, the tab control itself gets it, so the
// keyboard can still change tabs.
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

// The control remembered on deactivation may have been destroyed, hidden or disabled meanwhile,
// for example when a dialog led to another page. Each case is checked before it is used, and the
// memory is good for one return only.
void TOknoGlowne::PrzywrocFokus() {
  HWND f = fokus_;
  if (f == nullptr || !::IsWindow(f) || !::IsChild(h_, f) || !DostepneDlaFokusu(f)) f = FokusZakladki();
  fokus_ = nullptr;
  if (f != nullptr) ::SetFocus(f);
}

// The one place that changes the visible tab, for clicks, commands and the start. A bad index,
// such as the -1 of a tab control with no selection, becomes 1. TCM_SETCURSEL raises no
// TCN_SELCHANGE, so this method does not call itself back.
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
  // The focus needs a new place when it is outside this window, on the bare window or on a control
  // that has just been hidden. On the outer tabs a usable focus stays, so the arrow keys can go on
  // through the tab row; "Polecenia" takes it to the tree each time.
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
  // TCM_ADJUSTRECT turns the control's outer rectangle into the area inside its frame. The panels
  // are siblings of the tab control, not its children, so they use these coordinates as they are
  // and need HWND_TOP to lie above it.
  RECT r{m, m, cx - m, cy - m};
  ::SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  ustawienia_->UstawObszar(r);
  ::SetWindowPos(panel_->Uchwyt(), HWND_TOP, r.left, r.top, std::max(0L, r.right - r.left),
                 std::max(0L, r.bottom - r.top), 0);
  ::SetWindowPos(oProgramie_.Uchwyt(), HWND_TOP, r.left, r.top, std::max(0L, r.right - r.left),
                 std::max(0L, r.bottom - r.top), 0);
}

void TOknoGlowne::UlozPanel() {
  // Sizes that arrive before the toolbar exists are ignored. The other controls are used below
  // without a check, so the panel must not be resized between UtworzPasek and the creation of the
  // last of them in PoUtworzeniu.
  if (toolbar_ == nullptr || panel_->Uchwyt() == nullptr) return;
  RECT k{};
  ::GetClientRect(panel_->Uchwyt(), &k);
  const int W = k.right, H = k.bottom;
  const int m = S(4);
  // The tree gives up width down to its minimum before the page must scroll.
  const int stronaMin = SzerokoscStron();
  // Two fifths of the panel within 260 to 420, less if the page needs the room. Taking S(n) = n, a
  // panel of 900 gives 360; with a page of 600 only 900 - 8 - 6 - 600 = 286 is left, and the tree
  // gets that unless MinDrzewo is larger.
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
  // The right side is filled from both ends: title and page from the top, description and warnings
  // from the bottom. With S(n) = n, a height of 500 and a toolbar of 24, the page starts at 60,
  // the description at 440 and a two-line warning at 400, so the page ends at 396. The max calls
  // keep a low window from giving negative heights.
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
  // The button takes its width from the warning line, at most a third of it: with 300 to share the
  // button gets 100 and the text 200.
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
  // The images go in after TB_BUTTONSTRUCTSIZE, which the toolbar needs to know before any button
  // is added, and before the buttons that refer to them by index.
  UstawObrazkiPaska();
  std::vector<TBBUTTON> b;
  // The data is not loaded yet, so these states are those of an empty model. PokazAkcje sets them
  // again whenever the model reports a change.
  const TStanOkna stan = StanOkna(*model_);
  for (const std::optional<TKomenda>& k : PrzyciskiPaska()) {
    TBBUTTON t{};
    t.fsStyle = BTNS_BUTTON;
    if (!k) {
      t.fsStyle = BTNS_SEP;
      // For a separator iBitmap is not a picture but its width in pixels.
      t.iBitmap = S(6);
    } else {
      t.idCommand = IdKomendy(*k);
      t.iBitmap = ObrazekKomendy(*k);
      t.fsState = Wlaczona(*k, stan) ? TBSTATE_ENABLED : 0;
    }
    b.push_back(t);
  }
  ::SendMessageW(toolbar_, TB_ADDBUTTONSW, b.size(), reinterpret_cast<LPARAM>(b.data()));
}

// The new list is set before the old one is destroyed, so the toolbar does not hold a freed handle
// in between. On the first call there is no old list.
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
  // Rozmiar reaches UlozPanel only when the panel's size really changes. With new fonts and images
  // in a panel of the same size the layout has to be asked for directly.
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
      // A zero lParam means a menu or an accelerator, not a control; messages from controls go to
      // the default handling.
      if (l == 0) {
        Komenda(LOWORD(w));
        return 0;
      }
      break;
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
      // The block belongs to the sender and is valid only until this handler returns, so nothing
      // may keep a pointer into it.
      if (cds != nullptr) model_->OdbierzCopyData(cds->lpData, cds->cbData);
      return 0;
    }
    case WM_CLOSE:
      // Returning without DestroyWindow keeps the window open. The form state is saved after the
      // user agreed and before the window goes, while its place and size can still be read.
      if (!model_->MoznaZamknac()) return 0;
      if (stor_) stor_->PrzyZamykaniu();
      ::DestroyWindow(h_);
      return 0;
    case WM_DESTROY:
      model_->PrzyZniszczeniu();
      // Cleared only if it still names this window, so that a newer main window keeps its
      // registration.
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
        // Kept only if the focus is on a child; otherwise the earlier control stays remembered.
        if (f != nullptr && ::IsChild(h_, f)) fokus_ = f;
      } else if (!::IsIconic(h_)) {
        // Returning here keeps the default handling from putting the focus on the window itself. A
        // minimised window skips this step and keeps fokus_ for the activation that restores it.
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

// Only a window that owns the message loop ends it; one made without konczyPetle can be destroyed
// while its caller's loop runs on.
void TOknoGlowne::PoZniszczeniu() {
  if (opcje_.konczyPetle) ::PostQuitMessage(0);
}

void TOknoGlowne::Komenda(int id) {
  if (id >= IdAkcji && id < IdAkcji + static_cast<int>(LiczbaKomend)) Komenda(static_cast<TKomenda>(id - IdAkcji));
}

// Commands that have an edit action go to the model, the rest are carried out here. The enabled
// state is asked anew, because Wykonaj runs an action whatever its state. The check comes before
// the change of tab, so a disabled command does not switch the view. A negative tab number means
// the command works on any tab.
void TOknoGlowne::Komenda(TKomenda k) {
  if (const std::optional<TAkcja> a = AkcjaKomendy(k)) {
    // Toolbar, menu and accelerators only offer what is enabled.
    if (!Wlaczona(k, StanOkna(*model_))) return;
    if (const int z = ZakladkaKomendy(k); z >= 0 && zakladka_ != z) PokazZakladke(z);
    model_->Wykonaj(*a);
    return;
  }
  if (const int z = ZakladkaKomendy(k); z >= 0 && zakladka_ != z) PokazZakladke(z);
  switch (k) {
    case TKomenda::Makra: {
      POINT p{};
      ::GetCursorPos(&p);
      OtworzMenu(UtworzMenu(MenuMakr(StanOkna(*model_))), p, TPM_LEFTALIGN | TPM_TOPALIGN);
      break;
    }
    case TKomenda::NastepnaZakladka:
      PokazZakladke((zakladka_ + 1) % 3);
      break;
    case TKomenda::PoprzedniaZakladka:
      // Adding 2 is one step back modulo 3 without a negative number: from tab 0 it gives 2.
      PokazZakladke((zakladka_ + 2) % 3);
      break;
    case TKomenda::Cofnij:
      model_->Cofnij();
      break;
    case TKomenda::Ponow:
      model_->Ponow();
      break;
    case TKomenda::Kopiuj:
      Kopiuj();
      break;
    case TKomenda::Wklej:
      Wklej();
      break;
    case TKomenda::Eksportuj:
      Eksportuj();
      break;
    case TKomenda::Importuj:
      Importuj();
      break;
    case TKomenda::Historia:
      PokazHistorie();
      break;
    // The whole text is selected, so typing replaces the last search.
    case TKomenda::Szukaj:
      ::SetFocus(szukaj_);
      ::SendMessageW(szukaj_, EM_SETSEL, 0, -1);
      break;
    case TKomenda::WyczyscSzukanie:
      ::SetWindowTextW(szukaj_, L"");
      break;
    case TKomenda::DoDrzewa:
      ::SetFocus(drzewo_->Uchwyt());
      break;
    // A position of -1 is the sign Windows uses for a context menu opened from the keyboard, where
    // there is no pointer position to go by.
    case TKomenda::Menu:
      ::SendMessageW(drzewo_->Uchwyt(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(drzewo_->Uchwyt()), -1);
      break;
    // Goes the way of the system menu and so reaches WM_CLOSE with its question about unsaved
    // changes.
    case TKomenda::Zamknij:
      ::SendMessageW(h_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    default:
      break;
  }
}

TKontekst TOknoGlowne::KontekstKlawisza(HWND h) const {
  TKontekst c{zakladka_, TMiejsceFokusu::Inne};
  wchar_t klasa[16] = {};
  ::GetClassNameW(h, klasa, 16);
  // The search box is compared by handle first, because its class is also Edit and the last test
  // would take it for an ordinary text field. A window that matches none of the tests stays Inne.
  if (h == szukaj_) {
    c.miejsce = TMiejsceFokusu::PoleSzukania;
  } else if (h == drzewo_->Uchwyt()) {
    c.miejsce = TMiejsceFokusu::Drzewo;
  } else if (::lstrcmpiW(klasa, L"Edit") == 0) {
    c.miejsce = TMiejsceFokusu::PoleTekstowe;
  }
  return c;
}

HMENU TOknoGlowne::ZbudujMenu() { return UtworzMenu(MenuPodreczne(*model_)); }

// Calls itself for submenus. The caller owns the menu returned; DestroyMenu on it frees the
// submenus as well, but not the item bitmaps, which is why those are kept in BitmapaMenu.
HMENU TOknoGlowne::UtworzMenu(const std::vector<TPozycjaMenu>& pozycje) {
  HMENU m = ::CreatePopupMenu();
  const int px = RozmiarObrazka(::GetSystemMetrics(SM_CYMENUCHECK) > 0 ? S(16) : 16);
  for (const TPozycjaMenu& p : pozycje) {
    if (p.rodzaj == TPozycjaMenu::TRodzaj::Separator) {
      ::AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // Must live until InsertMenuItemW has copied the text, since dwTypeData points into it. The
    // tab character puts the shortcut in the right-hand column.
    std::wstring t = Tekst(p.tekst);
    if (!p.skrot.empty()) t += L"\t" + Tekst(p.skrot);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STRING | MIIM_STATE | MIIM_BITMAP;
    mi.dwTypeData = t.data();
    mi.fState = p.wlaczona ? MFS_ENABLED : MFS_DISABLED;
    mi.hbmpItem = BitmapaMenu(p.obrazek, px);
    switch (p.rodzaj) {
      case TPozycjaMenu::TRodzaj::Podmenu:
        mi.fMask |= MIIM_SUBMENU;
        mi.hSubMenu = UtworzMenu(p.podmenu);
        break;
      case TPozycjaMenu::TRodzaj::Tytul:
        mi.fMask |= MIIM_ID;
        mi.wID = IdTytulMenu;
        break;
      default:
        mi.fMask |= MIIM_ID;
        mi.wID = static_cast<UINT>(IdKomendy(p.komenda));
        break;
    }
    ::InsertMenuItemW(m, ::GetMenuItemCount(m), TRUE, &mi);
  }
  return m;
}

void TOknoGlowne::Kopiuj() {
  const std::u16string tekst = model_->KopiujBiezacePolecenie();
  // With nothing current the text is empty, and the clipboard keeps what it had.
  if (!tekst.empty()) ZapiszSchowek(h_, tekst);
}

// A clipboard without text is passed on as an empty string, so it is the model that refuses it and
// tells the user.
void TOknoGlowne::Wklej() { model_->Wklej(CzytajSchowek(h_).value_or(std::u16string())); }

void TOknoGlowne::Eksportuj() {
  if (!model_->JestBiezacePolecenie()) return;
  // WyborPlikuDanych, when set, gives the path in place of the dialog; true asks for a file to
  // write, false in Importuj for one to read. No path means the user cancelled, and nothing
  // happens.
  const auto plik = WyborPlikuDanych ? WyborPlikuDanych(true) : WybierzPlikDanych(h_, true, katalogDanych_);
  if (plik) model_->Eksportuj(*plik);
}

void TOknoGlowne::Importuj() {
  const auto plik = WyborPlikuDanych ? WyborPlikuDanych(false) : WybierzPlikDanych(h_, false, katalogDanych_);
  if (plik) model_->Importuj(*plik);
}

void TOknoGlowne::PokazHistorie() {
  PokazHistorieZdarzen(h_, silnik_, [this](std::int32_t pol) {
    // The item is looked up when the user picks an entry, since commands may have been removed
    // since the list was shown; an index with no item is ignored. The tab is switched before the
    // selection, as a hidden tree cannot take the focus. The second callback hands out the model's
    // commands anew at each call.
    const TElement e = model_->ElementPolecenia(pol);
    if (e == BrakElementu) return;
    PokazZakladke(1);
    model_->WybierzNode(e);
    ::SetForegroundWindow(h_);
    ::SetFocus(drzewo_->Uchwyt());
  }, [this]() -> const TPolecenia& { return model_->Dane().Pol; });
}

void TOknoGlowne::PokazMenu(POINT p) {
  OtworzMenu(ZbudujMenu(), p, TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN);
}

// Takes over the menu and destroys it. A non-zero odpowiedzMenu_ is used once as the choice, and
// no menu is shown. The window must be in the foreground, or the menu would not close on a click
// elsewhere. TPM_RETURNCMD returns the id instead of sending WM_COMMAND, 0 when dismissed, and the
// menu is freed before the command runs, which may open another one.
void TOknoGlowne::OtworzMenu(HMENU m, POINT p, UINT flagi) {
  int id = odpowiedzMenu_;
  if (id == 0) {
    ::SetForegroundWindow(h_);
    id = static_cast<int>(::TrackPopupMenu(m, TPM_RETURNCMD | flagi, p.x, p.y, 0, h_, nullptr));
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
  // The model may report a change before the windows are made, so each part is checked on its own.
  // The warnings come last, because showing them may lay the panel out again.
  if (strony_->OknoStrony(0) != nullptr) strony_->PokazStrone(opis.strona);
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
  // The old visibility is noted first, because only a line or button that appears or goes needs a
  // new layout; a changed text does not. Laying out after every edit would move all the controls
  // for nothing.
  const bool bylo = (::GetWindowLongW(ostrz_, GWL_STYLE) & WS_VISIBLE) != 0;
  UstawTekst(ostrz_, tekst);
  const std::int32_t wczesniejsze = tekst.empty() ? -1 : model_->WczesniejszeBiezacego();
  const bool skok = wczesniejsze >= 0;
  const bool byl = Widoczne(skok_);
  // The index counts from 0 and the user's numbers from 1: command index 4 is shown as number 5.
  if (skok) UstawTekst(skok_, TekstSkoku(wczesniejsze + 1));
  if (skok != byl) ::ShowWindow(skok_, skok ? SW_SHOW : SW_HIDE);
  if (bylo != !tekst.empty()) ::ShowWindow(ostrz_, tekst.empty() ? SW_HIDE : SW_SHOW);
  // The search is filtered again after every edit.
  if (!PokazBrakWynikow() && (bylo != !tekst.empty() || skok != byl)) UlozPanel();
}

// True only when the note appeared or went, and the panel has then already been laid out.
// PokazOstrzezenia relies on this to avoid a second layout.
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
  if (strony_->OknoStrony(0) != nullptr) gospodarzStron_->Wypelnij();
}

void TOknoGlowne::PokazAkcje(const TStanAkcji&) {
  if (toolbar_ != nullptr) {
    // The state is worked out from the model instead of the argument, in the same way as in
    // UtworzPasek and Komenda, so a button and its command agree on what is enabled.
    const TStanOkna stan = StanOkna(*model_);
    for (const std::optional<TKomenda>& k : PrzyciskiPaska()) {
      if (!k) continue;
      ::SendMessageW(toolbar_, TB_ENABLEBUTTON, static_cast<WPARAM>(IdKomendy(*k)),
                     MAKELPARAM(Wlaczona(*k, stan) ? TRUE : FALSE, 0));
    }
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
    // Esc, Cancel and a box that could not be shown all count as Cancel, so a doubtful answer
    // keeps the window and the data.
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

// The message exists only once the model has loaded the file, so this belongs after the creation
// of the window.
void TOknoGlowne::PokazKomunikatWczytania() {
  const std::u16string& t = model_->KomunikatWczytania();
  if (!t.empty()) PokazBlad(t);
}

// Without an engine the thread id is 0, the post fails and the result is ignored.
void TOknoGlowne::Wyslij(std::uint32_t msg, std::uintptr_t wParam) {
  ::PostThreadMessageW(silnik_.IdWatku, msg, static_cast<WPARAM>(wParam), 0);
}

// ---------------------------------------------------------------- IGospodarzUstawien

TKonfiguracja& TOknoGlowne::Konfiguracja() { return model_->Konfiguracja(); }
bool TOknoGlowne::EdytujUstOkienka(TUstOkienka& ust, bool przezroczystosc) {
  return model_->EdytujUstOkienka(ust, przezroczystosc);
}
// The empty name makes each changed setting an undo step of its own, instead of joining it to the
// change before.
void TOknoGlowne::UstawZmod() { model_->PoZmianiePola({}); }
bool TOknoGlowne::Zmod() { return model_->Zmod(); }
// Saving from the settings tab takes the same path as the toolbar's save action.
void TOknoGlowne::Zapisz() { model_->Wykonaj(TAkcja::aZapisz); }
bool TOknoGlowne::PodajHaslo(std::u16string& haslo) { return model_->PodajHaslo(haslo); }

}  // namespace vk

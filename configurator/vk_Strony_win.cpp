/*
 * Builds and runs the Win32 windows of the settings pages, one child window per page under a
 * common panel, with one page showing at a time. Utworz comes first, and PokazStrone then makes a
 * page's controls from the page table, lays them out and shows the window. User input arrives as
 * WM_COMMAND, is matched to a table index and goes to FLogika, which works on the fields through
 * the methods taking a page number and a control index. FUstawiam is shared by the pages and mutes
 * notifications while the program itself sets values. Table sizes and layout rectangles are in
 * DIP, while scrolling and window sizes are in pixels.
 */
#include "configurator/vk_Strony_win.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>

#include "common/v_proc.h"
#include "configurator/vk_OknaSystemu_win.h"
#include "configurator/vk_Okno_win.h"

// ---------------------------------------------------------------- drives, files, colours

bool TTypyDyskowWin::JestCD(char16_t litera) {
  // Only capital letters make a drive root; anything else answers false before the path is built.
  // GetDriveTypeW wants the root with its backslash, so u'D' is asked as "D:\".
  if (litera < u'A' || litera > u'Z') return false;
  const wchar_t korzen[] = {static_cast<wchar_t>(litera), L':', L'\\', 0};
  return ::GetDriveTypeW(korzen) == DRIVE_CDROM;
}

std::optional<std::u16string> WybierzPlikWin(HWND wlasciciel, TPrzycisk rodzaj, std::u16string_view nazwa,
                                             std::u16string& katalog) {
  // Only the PlikObrazka button gets the picture filter; every other kind of button falls to the
  // program filter.
  const std::u16string_view filtr = rodzaj == TPrzycisk::PlikObrazka ? FiltrObrazkow : FiltrProgramow;
  return vk::WybierzPlikSystemu(wlasciciel, false, filtr, nazwa, katalog, nullptr, 0);
}

namespace {

// Marks a system colour index with 0xFF in the top byte: COLOR_BTNFACE, index 15, becomes
// 0xFF00000F. Plain colours keep a zero top byte, so the two kinds never compare equal, and
// KolorRGB is applied before a value is used for drawing.
constexpr TColor Sys(int indeks) { return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(indeks)); }

// The order matters: colour boxes add the entries in this order without sorting, so a table index
// is also the item index, and the custom entry lands just after them at item 50. Plain values are
// 0x00BBGGRR, which makes 0x0000FF red. The array size must follow the number of rows, or the
// spare rows would have null names.
const std::array<TNazwanyKolor, 50> Kolory = {{
    {0x000000, L"Czarny"},
    {0x000080, L"Bordowy"},
    {0x008000, L"Zielony"},
    {0x008080, L"Oliwkowy"},
    {0x800000, L"Granatowy"},
    {0x800080, L"Purpurowy"},
    {0x808000, L"Morski"},
    {0x808080, L"Szary"},
    {0xC0C0C0, L"Srebrny"},
    {0x0000FF, L"Czerwony"},
    {0x00FF00, L"Limonkowy"},
    {0x00FFFF, L"Żółty"},
    {0xFF0000, L"Niebieski"},
    {0xFF00FF, L"Fuksja"},
    {0xFFFF00, L"Turkusowy"},
    {0xFFFFFF, L"Biały"},
    {0xC0DCC0, L"Zieleń pieniędzy"},
    {0xF0CAA6, L"Błękit nieba"},
    {0xF0FBFF, L"Kremowy"},
    {0xA4A0A0, L"Szary średni"},
    {Sys(COLOR_SCROLLBAR), L"Pasek przewijania"},
    {Sys(COLOR_BACKGROUND), L"Pulpit"},
    {Sys(COLOR_ACTIVECAPTION), L"Aktywny pasek tytułu"},
    {Sys(COLOR_INACTIVECAPTION), L"Nieaktywny pasek tytułu"},
    {Sys(COLOR_MENU), L"Tło menu"},
    {Sys(COLOR_WINDOW), L"Tło okna"},
    {Sys(COLOR_WINDOWFRAME), L"Ramka okna"},
    {Sys(COLOR_MENUTEXT), L"Tekst menu"},
    {Sys(COLOR_WINDOWTEXT), L"Tekst okna"},
    {Sys(COLOR_CAPTIONTEXT), L"Tekst paska tytułu"},
    {Sys(COLOR_ACTIVEBORDER), L"Aktywna ramka"},
    {Sys(COLOR_INACTIVEBORDER), L"Nieaktywna ramka"},
    {Sys(COLOR_APPWORKSPACE), L"Obszar roboczy aplikacji"},
    {Sys(COLOR_HIGHLIGHT), L"Zaznaczenie"},
    {Sys(COLOR_HIGHLIGHTTEXT), L"Tekst zaznaczenia"},
    {Sys(COLOR_BTNFACE), L"Powierzchnia przycisku"},
    {Sys(COLOR_BTNSHADOW), L"Cień przycisku"},
    {Sys(COLOR_GRAYTEXT), L"Tekst wyłączony"},
    {Sys(COLOR_BTNTEXT), L"Tekst przycisku"},
    {Sys(COLOR_INACTIVECAPTIONTEXT), L"Tekst nieaktywnego tytułu"},
    {Sys(COLOR_BTNHIGHLIGHT), L"Podświetlenie przycisku"},
    {Sys(COLOR_3DDKSHADOW), L"Ciemny cień 3D"},
    {Sys(COLOR_3DLIGHT), L"Jasny 3D"},
    {Sys(COLOR_INFOTEXT), L"Tekst podpowiedzi"},
    {Sys(COLOR_INFOBK), L"Tło podpowiedzi"},
    {Sys(COLOR_HOTLIGHT), L"Hiperłącze"},
    {Sys(COLOR_GRADIENTACTIVECAPTION), L"Gradient aktywnego tytułu"},
    {Sys(COLOR_GRADIENTINACTIVECAPTION), L"Gradient nieaktywnego tytułu"},
    {Sys(COLOR_MENUHILIGHT), L"Podświetlenie menu"},
    {Sys(COLOR_MENUBAR), L"Pasek menu"},
}};

// Added after the table, so it is the last item, which is how PozycjaWlasna finds it.
constexpr const wchar_t* TekstWlasny = L"Własny...";

}  // namespace

// The custom entry is not part of this span.
std::span<const TNazwanyKolor> KoloryPola() { return Kolory; }


// ---------------------------------------------------------------- one page window

namespace {

using R = TRodzajKontrolki;

constexpr wchar_t KlasaStrony[] = L"VornStrona";
constexpr int Margines = 8;      // DIP
constexpr int WysEdycji = 23;    // edits, lists, spin edits
constexpr int WysPrzycisku = 25;
constexpr int WysWyboru = 19;    // check boxes
constexpr int WysRadia = 46;     // radio group
constexpr int MinSzerokosc = 260;
// Control i of a page gets id 100 + 4 * i, which leaves three free ids for its helper windows.
constexpr int IdPierwszej = 100;

// Mnemonics: the first letter of a caption that no earlier caption of the page
// uses; captions that offer none stay without one.
std::wstring ZMnemonikiem(std::u16string_view tekst, std::set<wchar_t>& uzyte) {
  std::wstring w(tekst.begin(), tekst.end());
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!::IsCharAlphaNumericW(w[i])) continue;
    // Compared in upper case because Alt+letter ignores case: with K taken, "Koniec" becomes
    // "K&oniec" and O is taken from then on.
    wchar_t duza = w[i];
    ::CharUpperBuffW(&duza, 1);
    if (uzyte.insert(duza).second) {
      w.insert(i, 1, L'&');
      return w;
    }
  }
  return w;
}

}  // namespace

namespace {

// Raises the flag for the life of a scope and then puts back the value it found, not false. That
// lets guards nest: UstawLiczbe holds one while it calls UstawTekst, and the end of the inner
// guard leaves the flag up for the outer one.
struct TUstawiam {
  bool& f;
  bool bylo;
  explicit TUstawiam(bool& flaga) : f(flaga), bylo(flaga) { f = true; }
  ~TUstawiam() { f = bylo; }
};

}  // namespace

// One page's window. It reads its contents from the page table by number and reports user changes
// through its owner, which must outlive it because it is held by reference.
struct TStronyWin::TStronaWin final : vk::TOkno {
  struct TElement {
    HWND h = nullptr;                 // the control (group box for a radio group)
    std::array<HWND, 2> radio{};      // the two buttons of a radio group
    HWND spin = nullptr;              // up-down of a spin edit
    TColor wlasny = 0;                // colour boxes: colour of the custom entry
    int poprzedni = -1;               // colour boxes: item before the custom entry was chosen
  };

  TStronyWin& wlasciciel;
  int nr;
  // Runs parallel to Opis().kontrolki, index for index. It is empty until UtworzKontrolki sizes
  // it, once, so references to its elements stay valid afterwards, even while the modal colour
  // dialog is open.
  std::vector<TElement> el;
  HFONT stala = nullptr;
  // The DPI that stala was made for; a difference from the page's DPI makes CzcionkaStala build
  // the font anew.
  UINT dpiStalej = 0;
  // Controls are made when the page is first needed and laid out only while
  // it shows: the editor starts with 32 pages but shows one at a time.
  bool utworzone = false;
  // False also after a size or DPI change that met a hidden page; PokazStrone then lays the page
  // out before showing it.
  bool ulozone = false;
  bool ukladam = false;  // the scroll bars coming or going resize the page meanwhile
  // Takes the DIP rectangles from Umiesc; Przewin applies them again with another offset, without
  // going through the rows.
  vk::TUklad uklad;
  SIZE tresc{};      // the laid-out content in pixels
  POINT przes{};     // the view's place in the content (scroll positions)

  TStronaWin(TStronyWin& w, int n) : wlasciciel(w), nr(n) {}
  // WM_SETFONT does not hand a font over to the control, so the page has to delete the one it
  // made.
  ~TStronaWin() override {
    if (stala != nullptr) ::DeleteObject(stala);
  }

  const TStrona& Opis() const { return Strona(nr); }

  bool Utworz(HWND panel) {
    RejestrujKlase(KlasaStrony, 0, ::GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring nazwa(Opis().nazwa.begin(), Opis().nazwa.end());
    // The window starts hidden and 10 by 10; UstawObszar sizes it and PokazStrone shows it.
    // WS_EX_CONTROLPARENT lets Tab go into the page's controls. No scroll bar style is needed
    // here, since SetScrollInfo brings the bars in when the content exceeds the view.
    return vk::TOkno::Utworz(KlasaStrony, nazwa.c_str(), WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, 0, 0, 10,
                             10, panel) != nullptr;
  }

  void Zapewnij() {
    if (utworzone || h_ == nullptr) return;
    // Set before the work, so a call that comes back through Kontrolka while the lists are being
    // filled returns at once instead of making the controls a second time.
    utworzone = true;
    UtworzKontrolki();
    TUstawiam u(wlasciciel.FUstawiam);
    wlasciciel.FLogika->WypelnijListy(nr);
  }

  // Takes the page font's LOGFONT and changes only pitch and face, so the height follows the
  // page's DPI. The handle changes with the DPI, which is why PoUlozeniu sends it to the controls
  // again after a layout.
  HFONT CzcionkaStala() {
    if (stala == nullptr || dpiStalej != dpi_) {
      if (stala != nullptr) ::DeleteObject(stala);
      LOGFONTW lf{};
      ::GetObjectW(Czcionka(), sizeof lf, &lf);
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      lstrcpynW(lf.lfFaceName, L"Courier New", LF_FACESIZE);
      stala = ::CreateFontIndirectW(&lf);
      dpiStalej = dpi_;
    }
    return stala;
  }

  // Makes a visible child of the page at a placeholder size; the layout places it later. For a
  // child window the menu parameter carries the control id.
  HWND Nowa(const wchar_t* klasa, const std::wstring& tekst, DWORD styl, int id, DWORD exStyl = 0) {
    HWND k = ::CreateWindowExW(exStyl, klasa, tekst.c_str(), styl | WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, h_,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (k != nullptr) ::SendMessageW(k, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);
    return k;
  }

  // Controls are made in table order, and that order is also their Z-order, which decides where
  // Tab goes next and which field a caption's mnemonic reaches. WS_GROUP on the fields ends the
  // group before them, so the arrow keys stay within a pair of radio buttons.
  void UtworzKontrolki() {
    const auto& kk = Opis().kontrolki;
    el.resize(kk.size());
    std::set<wchar_t> uzyte;
    for (std::size_t i = 0; i < kk.size(); ++i) {
      const TKontrolka& k = kk[i];
      TElement& e = el[i];
      // The step of 4 keeps ids unique: control 3 has 112, its up-down 113, or its radio buttons
      // 113 and 114.
      const int id = IdPierwszej + static_cast<int>(i) * 4;
      switch (k.rodzaj) {
        case R::Etykieta: {
          // A mnemonic only where it has a control to go to.
          const bool cel = std::any_of(kk.begin() + static_cast<std::ptrdiff_t>(i) + 1, kk.end(), [](const TKontrolka& n) {
            return n.rodzaj != R::Etykieta && n.rodzaj != R::Notka && n.rodzaj != R::Opis;
          });
          // With SS_NOPREFIX an ampersand in the text is shown as it is; without it the ampersand
          // underlines the next letter.
          e.h = cel ? Nowa(L"STATIC", ZMnemonikiem(k.tekst, uzyte), SS_LEFT, id)
                    : Nowa(L"STATIC", std::wstring(k.tekst.begin(), k.tekst.end()), SS_LEFT | SS_NOPREFIX, id);
          break;
        }
        case R::Notka:
          e.h = Nowa(L"STATIC", std::wstring(k.tekst.begin(), k.tekst.end()), SS_LEFT | SS_NOPREFIX, id);
          break;
        case R::Opis:
          // Starts empty; the text comes later through UstawTekst, which lays the page out again
          // because the height depends on it.
          e.h = Nowa(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, id);
          break;
        case R::Edycja:
          e.h = Nowa(WC_EDITW, L"", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, id, WS_EX_CLIENTEDGE);
          break;
        case R::Spin:
          e.h = Nowa(WC_EDITW, L"", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, id, WS_EX_CLIENTEDGE);
          // UDS_SETBUDDYINT makes the arrows write the number into the edit, so a click on them
          // arrives as that edit's EN_CHANGE. Equal min and max in the table mean "no limit": with
          // 0 and 0 the range is the whole int range. UstawLiczbe follows the same rule.
          e.spin = ::CreateWindowExW(0, UPDOWN_CLASSW, L"",
                                     WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS |
                                         UDS_SETBUDDYINT,
                                     0, 0, 10, 10, h_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id + 1)),
                                     ::GetModuleHandleW(nullptr), nullptr);
          ::SendMessageW(e.spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(e.h), 0);
          ::SendMessageW(e.spin, UDM_SETRANGE32, static_cast<WPARAM>(k.min == k.max ? std::numeric_limits<int>::min() : k.min),
                         static_cast<LPARAM>(k.min == k.max ? std::numeric_limits<int>::max() : k.max));
          break;
        case R::Lista:
          e.h = Nowa(WC_COMBOBOXW, L"", WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST, id);
          break;
        case R::ListaEdytowalna:
          e.h = Nowa(WC_COMBOBOXW, L"", WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, id);
          break;
        case R::Wybor:
          e.h = Nowa(WC_BUTTONW, ZMnemonikiem(k.tekst, uzyte), WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, id);
          break;
        case R::Radio: {
          // The element's main handle is the group box; the user clicks the buttons kept in radio.
          // They are children of the page, not of the box, so they are placed and enabled
          // separately. Two captions at most are used, since radio has two places.
          e.h = Nowa(WC_BUTTONW, ZMnemonikiem(k.tekst, uzyte), BS_GROUPBOX | WS_GROUP, id);
          for (std::size_t j = 0; j < e.radio.size() && j < k.pozycje.size(); ++j) {
            e.radio[j] = Nowa(WC_BUTTONW, ZMnemonikiem(k.pozycje[j], uzyte),
                              BS_AUTORADIOBUTTON | (j == 0 ? WS_GROUP | WS_TABSTOP : 0), id + 1 + static_cast<int>(j));
          }
          break;
        }
        case R::Kolor: {
          // CBS_HASSTRINGS makes the owner-drawn box keep its texts, which Rysuj reads back with
          // CB_GETLBTEXT. The colour itself travels as item data. Adding CBS_SORT would break the
          // match between item index and table index.
          e.h = Nowa(WC_COMBOBOXW, L"",
                     WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, id);
          for (const TNazwanyKolor& c : Kolory) {
            const LRESULT n = ::SendMessageW(e.h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.nazwa));
            ::SendMessageW(e.h, CB_SETITEMDATA, static_cast<WPARAM>(n), static_cast<LPARAM>(c.kolor));
          }
          // Its item data is 0, black, until UstawKolor or the colour dialog gives it a colour.
          const LRESULT n = ::SendMessageW(e.h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TekstWlasny));
          ::SendMessageW(e.h, CB_SETITEMDATA, static_cast<WPARAM>(n), 0);
          break;
        }
        case R::Przycisk:
          e.h = Nowa(WC_BUTTONW, ZMnemonikiem(k.tekst, uzyte), WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, id);
          break;
      }
    }
  }

  // Height in DIP of word-wrapped text at a DIP width.
  int WysokoscTekstu(HWND h, int szerDip) {
    // The text is read from the window, not from the table, because descriptions get theirs at run
    // time.
    const std::u16string t = vk::TekstOkna(h);
    // An empty text still takes one line, so an empty description keeps its place.
    if (t.empty()) return 16;
    HDC dc = ::GetDC(h_);
    HGDIOBJ stary = ::SelectObject(dc, Czcionka());
    RECT r{0, 0, S(szerDip), 0};
    const std::wstring w(t.begin(), t.end());
    ::DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, stary);
    ::ReleaseDC(h_, dc);
    // The extra unit makes up for what may be lost in converting pixels back to DIP, which could
    // cut off the last line.
    return std::max(16, vk::Odskaluj(r.bottom, dpi_) + 1);
  }

  // Rows from the table: a control and the ones marked "obok" after it; the
  // first one of a row takes what the others leave. szerokosc: the page's
  // width in DIP, margins included; returns the height the rows take.
  int UlozWiersze(int szerokosc) {
    // Everything here is in DIP and is only handed on to Umiesc. Uloz may call this several times
    // with different widths before it applies the result.
    const int szer = szerokosc - 2 * Margines;
    const auto& kk = Opis().kontrolki;
    int y = Margines;
    std::size_t i = 0;
    while (i < kk.size()) {
      std::size_t koniec = i + 1;
      while (koniec < kk.size() && kk[koniec].obok) ++koniec;
      int prawa = Margines + szer;
      // Neighbours are placed from the right edge leftwards, last one first, with a gap of 6. At a
      // page width of 400 the right edge is 392; one neighbour 80 wide takes 312 to 392, and the
      // first control gets 8 to 306, that is 298.
      for (std::size_t j = koniec; j-- > i + 1;) {
        const int w = kk[j].szerokosc > 0 ? kk[j].szerokosc : 80;
        Umiesc(j, RECT{prawa - w, y, prawa, y + WysPrzycisku});
        prawa -= w + 6;
      }
      const TKontrolka& k = kk[i];
      int w = prawa - Margines;
      // A table width limits the first control only when it stands alone; with neighbours it fills
      // what they leave.
      if (k.szerokosc > 0 && koniec == i + 1) w = std::min<int>(w, k.szerokosc);
      int h = 16;
      switch (k.rodzaj) {
        case R::Etykieta:
        case R::Notka:
        case R::Opis:
          // The height depends on the width here, since the text wraps. That is why Uloz must
          // repeat the rows when a scroll bar narrows the view.
          h = WysokoscTekstu(el[i].h, w);
          if (koniec > i + 1) h = std::max(h, WysPrzycisku);
          break;
        case R::Edycja:
        case R::Spin:
        case R::Lista:
        case R::ListaEdytowalna:
        case R::Kolor:
          h = WysEdycji;
          break;
        case R::Wybor:
          h = WysWyboru;
          break;
        case R::Radio:
          h = WysRadia;
          break;
        case R::Przycisk:
          h = WysPrzycisku;
          break;
      }
      if (koniec > i + 1) h = std::max(h, WysPrzycisku);
      // Centres a one-line description against its neighbours: (25 - 16) / 2 moves it down by 4,
      // while the bottom of the row stays where it was.
      const int dy = k.rodzaj == R::Opis && koniec > i + 1 ? (WysPrzycisku - 16) / 2 : 0;
      Umiesc(i, RECT{Margines, y + dy, Margines + w, y + h});
      // A caption stands closer to the field it names, 3 instead of 8, unless another caption or a
      // note comes next in the table.
      const bool podpis = k.rodzaj == R::Etykieta && i + 1 < kk.size() && kk[i + 1].rodzaj != R::Etykieta &&
                          kk[i + 1].rodzaj != R::Notka;
      y += h + (podpis ? 3 : 8);
      i = koniec;
    }
    return y;
  }

  // The page is laid out at the panel's width, but never narrower than its
  // controls need; what does not fit the panel is reached with the scroll bars.
  void Uloz(bool teraz = false) {
    // ukladam stops the nested WM_SIZE that UstawPasek causes when a bar appears or goes; without
    // it the layout would start again inside itself.
    if (h_ == nullptr || !utworzone || ukladam) return;
    // A hidden page is only marked as out of date, so resizing the panel costs one layout and not
    // one per page. PokazStrone passes teraz because it lays the page out before the window is
    // visible.
    if (!teraz && !::IsWindowVisible(h_)) {
      ulozone = false;
      return;
    }
    ulozone = true;
    ukladam = true;
    RECT o{};
    ::GetWindowRect(h_, &o);
    // The outer size is used because the client area already lacks the bars that happen to show
    // now. The page has no border, so this is the room without bars.
    const int cx = o.right - o.left, cy = o.bottom - o.top;
    const int pasV = vk::MetrykaSystemu(SM_CXVSCROLL, dpi_), pasH = vk::MetrykaSystemu(SM_CYHSCROLL, dpi_);
    const int potrzeba = S(wlasciciel.SzerokoscStrony(nr));
    bool pion = false, poz = false;
    int widokX = cx, widokY = cy, wys = 0;
    // A bar takes room from the other direction: at most three rounds settle it.
    for (int runda = 0; runda < 3; ++runda) {
      widokX = std::max(0, cx - (pion ? pasV : 0));
      widokY = std::max(0, cy - (poz ? pasH : 0));
      wys = S(UlozWiersze(vk::Odskaluj(std::max(potrzeba, widokX), dpi_)));
      // A bar once switched on stays on, so the rounds cannot swing back and forth. With a panel
      // of 300 by 200, bars of 17, a need of 290 and a height of 250: round one adds the vertical
      // bar, round two has 283 left and adds the horizontal one, round three changes nothing and
      // ends.
      const bool np = pion || wys > widokY, nz = poz || potrzeba > widokX;
      if (np == pion && nz == poz) break;
      pion = np;
      poz = nz;
    }
    tresc = SIZE{std::max(potrzeba, widokX), wys};
    // If the panel grew or the content shrank, the old position may lie past the end; it is pulled
    // back so that no empty strip shows.
    przes.x = std::clamp<int>(przes.x, 0, std::max<int>(0, tresc.cx - widokX));
    przes.y = std::clamp<int>(przes.y, 0, std::max<int>(0, tresc.cy - widokY));
    UstawPasek(SB_HORZ, tresc.cx, widokX, przes.x);
    UstawPasek(SB_VERT, tresc.cy, widokY, przes.y);
    // Cleared only after both bars are set, because setting them is what resizes the page.
    ukladam = false;
    uklad.Zastosuj(dpi_, Czcionka(), przes);
    PoUlozeniu();
  }

  void UstawPasek(int pasek, int calosc, int widok, int pozycja) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range includes its last value, hence the minus one. Content of 250 in a view of 183
    // gives 0 to 249 with a page of 183, so the furthest position is 67, the same limit Przewin
    // clamps to.
    si.nMax = std::max(0, calosc - 1);
    si.nPage = static_cast<UINT>(std::max(1, widok));
    si.nPos = pozycja;
    ::SetScrollInfo(h_, pasek, &si, TRUE);
  }

  // The view moved to (x, y) pixels of the page's content.
  void Przewin(int x, int y) {
    RECT kl{};
    ::GetClientRect(h_, &kl);
    // Callers may ask for any position, even past the end; this clamp is the one place that keeps
    // it within the content.
    x = std::clamp<int>(x, 0, std::max<int>(0, tresc.cx - kl.right));
    y = std::clamp<int>(y, 0, std::max<int>(0, tresc.cy - kl.bottom));
    if (x == przes.x && y == przes.y) return;
    przes = POINT{x, y};
    ::SetScrollPos(h_, SB_HORZ, x, TRUE);
    ::SetScrollPos(h_, SB_VERT, y, TRUE);
    // Only the offset changed, so no font is passed. The up-downs have to follow their edits,
    // which PrzypnijSpiny does after the move.
    uklad.Zastosuj(dpi_, nullptr, przes);
    PrzypnijSpiny();
    ::RedrawWindow(h_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }

  void Przewijaj(int pasek, WORD kod) {
    RECT kl{};
    ::GetClientRect(h_, &kl);
    const bool pion = pasek == SB_VERT;
    const int widok = pion ? kl.bottom : kl.right;
    const int teraz = pion ? przes.y : przes.x;
    int nowa = teraz;
    switch (kod) {
      case SB_LINEUP: nowa -= S(16); break;
      case SB_LINEDOWN: nowa += S(16); break;
      // A page step leaves one line of 16 DIP from the old view in sight, but moves by at least
      // one line when the view is very low.
      case SB_PAGEUP: nowa -= std::max(S(16), widok - S(16)); break;
      case SB_PAGEDOWN: nowa += std::max(S(16), widok - S(16)); break;
      case SB_TOP: nowa = 0; break;
      case SB_BOTTOM: nowa = pion ? tresc.cy : tresc.cx; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        // The message itself carries only 16 bits of the thumb position; SIF_TRACKPOS gives the
        // full value while the thumb is being dragged.
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(h_, pasek, &si);
        nowa = si.nTrackPos;
        break;
      }
      default: return;
    }
    if (pion) {
      Przewin(przes.x, nowa);
    } else {
      Przewin(nowa, przes.y);
    }
  }

  // Brings a control of the page (and the caption above it) into the view.
  void PokazKontrolke(HWND k) {
    // Focus may be in a window inside a control, such as the edit of a combo box, so the search
    // climbs to the page's direct child, the one the table index knows.
    if (k == nullptr || !::IsChild(h_, k)) return;
    while (::GetParent(k) != h_) k = ::GetParent(k);
    RECT r{};
    ::GetWindowRect(k, &r);
    ::MapWindowPoints(nullptr, h_, reinterpret_cast<POINT*>(&r), 2);
    const int i = Indeks(k);
    const auto& kk = Opis().kontrolki;
    // The caption joins the rectangle only when it is the entry just before and the control starts
    // its own row. An index of 0 or -1 has no entry before it.
    if (i > 0 && kk[static_cast<std::size_t>(i)].rodzaj != R::Etykieta && !kk[static_cast<std::size_t>(i)].obok &&
        kk[static_cast<std::size_t>(i) - 1].rodzaj == R::Etykieta) {
      RECT p{};
      ::GetWindowRect(el[static_cast<std::size_t>(i) - 1].h, &p);
      ::MapWindowPoints(nullptr, h_, reinterpret_cast<POINT*>(&p), 2);
      r.top = std::min(r.top, p.top);
    }
    ::OffsetRect(&r, przes.x, przes.y);
    RECT kl{};
    ::GetClientRect(h_, &kl);
    const int m = S(4);
    // Returns the smallest move that shows a to b with the margin m, all in content coordinates.
    // With poz 0, widok 200, m 4 and a control at 230 to 253 the result is 57. When the control is
    // larger than the view, its start wins over its end.
    auto dopasuj = [m](int poz, int widok, int a, int b) {
      if (a - m < poz) return a - m;
      if (b + m > poz + widok) return std::min(a - m, b + m - widok);
      return poz;
    };
    Przewin(dopasuj(przes.x, kl.right, r.left, r.right), dopasuj(przes.y, kl.bottom, r.top, r.bottom));
  }

  void Umiesc(std::size_t i, RECT r) {
    const TKontrolka& k = Opis().kontrolki[i];
    TElement& e = el[i];
    switch (k.rodzaj) {
      case R::Lista:
      case R::ListaEdytowalna:
      case R::Kolor:
        // A combo box's window includes its dropped-down list.
        uklad.Przesun(e.h, RECT{r.left, r.top, r.right, r.top + 240});
        break;
      case R::Radio: {
        uklad.Przesun(e.h, r);
        // Each button gets half of the box inside margins of 8: a box 216 wide gives halves of
        // 100, so the buttons start at 8 and 108 and are 96 wide. The 18 above them leaves room
        // for the box's caption.
        const int pol = (r.right - r.left - 16) / 2;
        for (std::size_t j = 0; j < e.radio.size(); ++j) {
          if (e.radio[j] == nullptr) continue;
          const int x = r.left + 8 + static_cast<int>(j) * pol;
          uklad.Przesun(e.radio[j], RECT{x, r.top + 18, x + pol - 4, r.top + 18 + WysWyboru});
        }
        break;
      }
      default:
        uklad.Przesun(e.h, r);
    }
  }

  // An up-down sits beside its edit wherever the edit went.
  void PrzypnijSpiny() {
    // Setting the buddy again makes the up-down align itself and narrow the edit to make room. It
    // must follow uklad.Zastosuj, which has just given the edit its full width back.
    for (TElement& e : el) {
      if (e.spin != nullptr) ::SendMessageW(e.spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(e.h), 0);
    }
  }

  void PoUlozeniu() {
    // Runs after uklad.Zastosuj, which was given the ordinary font; the fixed-pitch font would be
    // lost if it were sent earlier.
    PrzypnijSpiny();
    const auto& kk = Opis().kontrolki;
    for (std::size_t i = 0; i < kk.size(); ++i) {
      TElement& e = el[i];
      if (kk[i].stalaCzcionka) ::SendMessageW(e.h, WM_SETFONT, reinterpret_cast<WPARAM>(CzcionkaStala()), TRUE);
      if (kk[i].rodzaj == R::Kolor) {
        // Index -1 sets the closed field's height and index 0 that of the list rows. Both are set
        // at each layout so that they follow the DPI.
        const int wys = S(16);
        ::SendMessageW(e.h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wys + 2);
        ::SendMessageW(e.h, CB_SETITEMHEIGHT, 0, wys);
      }
    }
  }

  void Rozmiar(int, int) override { Uloz(); }
  void PoZmianieDpi() override { Uloz(); }

  int Indeks(HWND h) const {
    // Needs a real handle: unused radio places are null and would match a null one. An up-down is
    // not looked up here, so it gives -1.
    for (std::size_t i = 0; i < el.size(); ++i) {
      if (el[i].h == h || el[i].radio[0] == h || el[i].radio[1] == h) return static_cast<int>(i);
    }
    return -1;
  }

  // ---- colour boxes
  int PozycjaWlasna(HWND h) const { return static_cast<int>(::SendMessageW(h, CB_GETCOUNT, 0, 0)) - 1; }

  void Rysuj(const DRAWITEMSTRUCT& d) {
    // No item is selected, so there is no colour or text to fetch.
    if (d.itemID == static_cast<UINT>(-1)) return;
    const bool zazn = (d.itemState & ODS_SELECTED) != 0;
    const bool wyl = (d.itemState & ODS_DISABLED) != 0;
    ::FillRect(d.hDC, &d.rcItem, ::GetSysColorBrush(zazn ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int wys = d.rcItem.bottom - d.rcItem.top;
    // The sample is inset by 2 and one and a half times as wide as the row is high: a row of 16
    // gives a sample 24 by 12, with the text 4 further right.
    RECT p{d.rcItem.left + 2, d.rcItem.top + 2, d.rcItem.left + 2 + wys * 3 / 2, d.rcItem.bottom - 2};
    // Read from the item and not from the table, so the custom entry shows its chosen colour
    // without a case of its own.
    const TColor c = static_cast<TColor>(::SendMessageW(d.hwndItem, CB_GETITEMDATA, d.itemID, 0));
    HBRUSH b = ::CreateSolidBrush(KolorRGB(c));
    ::FillRect(d.hDC, &p, b);
    ::DeleteObject(b);
    ::FrameRect(d.hDC, &p, ::GetSysColorBrush(COLOR_WINDOWTEXT));
    wchar_t tekst[128]{};
    ::SendMessageW(d.hwndItem, CB_GETLBTEXT, d.itemID, reinterpret_cast<LPARAM>(tekst));
    ::SetBkMode(d.hDC, TRANSPARENT);
    ::SetTextColor(d.hDC, ::GetSysColor(wyl ? COLOR_GRAYTEXT : zazn ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT t = d.rcItem;
    t.left = p.right + 4;
    ::DrawTextW(d.hDC, tekst, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((d.itemState & ODS_FOCUS) != 0 && (d.itemState & ODS_NOFOCUSRECT) == 0) ::DrawFocusRect(d.hDC, &d.rcItem);
  }

  // The custom entry was chosen: the colour dialog, started on the current colour.
  bool WybierzWlasny(TElement& e) {
    // The dialog's sixteen custom colours are shared by the colour boxes of all pages and last
    // until the program ends.
    static COLORREF wlasne[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    // The top-level window is the owner, so the whole editor is disabled while the dialog is open,
    // not just the page.
    cc.hwndOwner = ::GetAncestor(h_, GA_ROOT);
    // The box has already moved to the custom entry, so the starting colour comes from the item
    // chosen before it; KolorRGB is needed because that one may be a system colour.
    cc.rgbResult = KolorRGB(e.poprzedni >= 0 ? static_cast<TColor>(::SendMessageW(e.h, CB_GETITEMDATA,
                                                                                   static_cast<WPARAM>(e.poprzedni), 0))
                                             : e.wlasny);
    cc.lpCustColors = wlasne;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorW(&cc)) return false;
    // Keeping the low 24 bits leaves the top byte zero, so a custom colour can never be taken for
    // a marked system colour.
    e.wlasny = static_cast<TColor>(cc.rgbResult & 0x00FFFFFFu);
    ::SendMessageW(e.h, CB_SETITEMDATA, static_cast<WPARAM>(PozycjaWlasna(e.h)), static_cast<LPARAM>(e.wlasny));
    ::InvalidateRect(e.h, nullptr, TRUE);
    return true;
  }

  // ---- messages
  void Powiadom(int i) { wlasciciel.FLogika->Zmiana(nr, i, wlasciciel.FHost); }

  void Komenda(HWND k, UINT kod) {
    // The value was set by the program, not the user; reporting it would send it back to the logic
    // as an edit.
    if (wlasciciel.FUstawiam) return;
    const int i = Indeks(k);
    if (i < 0) return;
    const TKontrolka& opis = Opis().kontrolki[static_cast<std::size_t>(i)];
    TElement& e = el[static_cast<std::size_t>(i)];
    switch (opis.rodzaj) {
      case R::Edycja:
      case R::Spin:
        // The logic hears of each change while the user types and, separately, of the end of
        // editing when the focus leaves.
        if (kod == EN_CHANGE) Powiadom(i);
        if (kod == EN_KILLFOCUS) wlasciciel.FLogika->KoniecEdycji(nr, i, wlasciciel.FHost);
        break;
      case R::Lista:
        if (kod == CBN_SELCHANGE) Powiadom(i);
        break;
      case R::ListaEdytowalna:
        if (kod == CBN_EDITCHANGE) Powiadom(i);
        if (kod == CBN_SELCHANGE) {
          // The edit still holds the old text while the selection changes.
          const LRESULT n = ::SendMessageW(e.h, CB_GETCURSEL, 0, 0);
          if (n < 0) break;
          // One more place than the text length, because CB_GETLBTEXT also writes the closing
          // zero.
          std::wstring t(static_cast<std::size_t>(::SendMessageW(e.h, CB_GETLBTEXTLEN, static_cast<WPARAM>(n), 0)) + 1,
                         L'\0');
          ::SendMessageW(e.h, CB_GETLBTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(t.data()));
          // The chosen text is put into the edit by hand with notifications muted, so the logic is
          // told once, by Powiadom, and by then reads the new text. Plain false is right
          // afterwards, since Komenda returns at the top when the flag is up.
          wlasciciel.FUstawiam = true;
          ::SetWindowTextW(e.h, t.c_str());
          wlasciciel.FUstawiam = false;
          Powiadom(i);
        }
        break;
      case R::Kolor:
        if (kod == CBN_SELCHANGE) {
          const LRESULT n = ::SendMessageW(e.h, CB_GETCURSEL, 0, 0);
          // A cancelled dialog puts the earlier item back and reports nothing; CB_SETCURSEL sends
          // no CBN_SELCHANGE of its own. An earlier item of -1 leaves the box without a selection.
          if (n == PozycjaWlasna(e.h) && !WybierzWlasny(e)) {
            ::SendMessageW(e.h, CB_SETCURSEL, static_cast<WPARAM>(e.poprzedni), 0);
            break;
          }
          // Updated only for an accepted choice, so it remains the item to go back to on cancel.
          e.poprzedni = static_cast<int>(n);
          Powiadom(i);
        }
        break;
      case R::Wybor:
        if (kod == BN_CLICKED) Powiadom(i);
        break;
      case R::Radio:
        if (kod == BN_CLICKED) Powiadom(i);
        break;
      case R::Przycisk:
        if (kod == BN_CLICKED) wlasciciel.FLogika->Klik(nr, i, wlasciciel.FHost);
        break;
      default:
        break;
    }
    // After the field took back its last valid value (a refused number).
    if ((kod == EN_KILLFOCUS && (opis.rodzaj == R::Edycja || opis.rodzaj == R::Spin)) ||
        (kod == CBN_KILLFOCUS && (opis.rodzaj == R::ListaEdytowalna || opis.rodzaj == R::Lista ||
                                  opis.rodzaj == R::Kolor))) {
      if (wlasciciel.NaKoniecPola) wlasciciel.NaKoniecPola();
    }
  }

  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l) override {
    switch (msg) {
      case WM_COMMAND:
        // A zero l means a menu or an accelerator and not a control.
        if (l != 0) Komenda(reinterpret_cast<HWND>(l), HIWORD(w));
        return 0;
      case WM_VSCROLL:
      case WM_HSCROLL:
        // The page's own bars; an up-down reports through here as well.
        if (l != 0) break;
        Przewijaj(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(w));
        return 0;
      case WM_MOUSEWHEEL: {
        RECT kl{};
        ::GetClientRect(h_, &kl);
        // With nothing to scroll the page leaves the wheel to the base class.
        if (tresc.cy <= kl.bottom) break;
        // One notch is 120, and turning towards the user is negative: -240 gives -2 steps, which
        // moves the view 96 DIP down.
        const int kroki = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
        Przewin(przes.x, przes.y - kroki * S(48));
        return 0;
      }
      case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        // Sent while the combo box is still being created, before its handle is in el, so the
        // answer cannot depend on which control asks. PoUlozeniu sets the heights again later.
        m->itemHeight = static_cast<UINT>(S(16));
        return TRUE;
      }
      case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        if (d->CtlType == ODT_COMBOBOX && Indeks(d->hwndItem) >= 0) {
          Rysuj(*d);
          return TRUE;
        }
        break;
      }
      case WM_CTLCOLORSTATIC: {
        // Check boxes, radio buttons, group boxes and read-only or disabled edits ask through this
        // message too, not just static texts. The colour behind the text and the returned brush
        // must both match the page's background, or the texts would stand on patches.
        const int i = Indeks(reinterpret_cast<HWND>(l));
        HDC dc = reinterpret_cast<HDC>(w);
        if (i >= 0) {
          const TKontrolka& k = Opis().kontrolki[static_cast<std::size_t>(i)];
          if (k.kolor == TKolorTekstu::Czerwony) ::SetTextColor(dc, RGB(0xFF, 0, 0));
          if (k.kolor == TKolorTekstu::Niebieski) ::SetTextColor(dc, RGB(0, 0, 0xFF));
          // Edits and lists (read-only or disabled) keep their own background.
          if (k.rodzaj == R::Edycja || k.rodzaj == R::Spin) break;
        }
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
      }
      default:
        break;
    }
    return vk::TOkno::Obsluz(msg, w, l);
  }
};

// ---------------------------------------------------------------- the pages

TStronyWin::TStronyWin(IGospodarzStron& host, ITypyDyskow* dyski)
    : FHost(host), FLogika(std::make_unique<TStrony>(*this, dyski)) {}

// Defined here because destroying the page list needs the full TStronaWin type.
TStronyWin::~TStronyWin() = default;

bool TStronyWin::Utworz(HWND panel) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  ::InitCommonControlsEx(&icc);
  // Each window is stored at the index equal to its page number, which the other methods rely on.
  // If one cannot be made, those already created are dropped and the list is left empty.
  // ICC_UPDOWN_CLASS registers the class the spin edits use.
  FPanel = panel;
  FStrony.clear();
  for (int s = 0; s < LiczbaStron; ++s) {
    auto p = std::make_unique<TStronaWin>(*this, s);
    if (!p->Utworz(panel)) {
      FStrony.clear();
      return false;
    }
    FStrony.push_back(std::move(p));
  }
  PokazStrone(StronaPusta);
  return true;
}

void TStronyWin::UstawObszar(const RECT& obszar) {
  // All pages are moved, hidden ones too, so that a page has its right size when it is shown; for
  // a hidden one the size change only marks the layout as out of date.
  FObszar = obszar;
  for (auto& p : FStrony) {
    ::SetWindowPos(p->Uchwyt(), nullptr, obszar.left, obszar.top, obszar.right - obszar.left,
                   obszar.bottom - obszar.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// WM_DPICHANGED goes to the top-level window, so the pages have to be told from outside.
void TStronyWin::ZmienDpi(UINT dpi) {
  for (auto& p : FStrony) {
    if (p->Dpi() != dpi) p->ZastosujDpi(dpi);
  }
}

void TStronyWin::PokazStrone(int strona) {
  // An unknown number shows the empty page instead of failing.
  if (strona < 0 || strona >= static_cast<int>(FStrony.size())) strona = StronaPusta;
  if (strona == FAktywna) return;
  FPodpowiedz.Ukryj();
  // A hidden page must not keep the focus.
  if (FAktywna >= 0) {
    HWND stara = FStrony[static_cast<std::size_t>(FAktywna)]->Uchwyt();
    HWND f = ::GetFocus();
    // Done before hiding and while FAktywna is still the old page, so a field that loses the focus
    // finishes its edit while its page is still the current one.
    if (f != nullptr && ::IsChild(stara, f)) ::SetFocus(FPanel);
    ::ShowWindow(stara, SW_HIDE);
  }
  FAktywna = strona;
  TStronaWin& p = *FStrony[static_cast<std::size_t>(strona)];
  // Controls, then layout, then showing: the page appears with everything in place. SW_SHOWNA
  // leaves the activation as it was.
  p.Zapewnij();
  if (!p.ulozone) p.Uloz(true);
  ::ShowWindow(p.Uchwyt(), SW_SHOWNA);
}

namespace {

// The DIP width of a text in the font selected into dc.
int SzerokoscTekstu(HDC dc, std::u16string_view t, UINT dpi) {
  SIZE s{};
  std::wstring w(t.begin(), t.end());
  // An ampersand in a caption marks a mnemonic and takes no room on the screen.
  w.erase(std::remove(w.begin(), w.end(), L'&'), w.end());
  ::GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &s);
  return vk::Odskaluj(s.cx, dpi) + 1;
}

// Word-wrapped captions need their longest word.
int NajdluzszeSlowo(HDC dc, std::u16string_view t, UINT dpi) {
  // Breaks at spaces only, so "Nazwa pliku" is measured as its two words and the wider one counts.
  int n = 0;
  std::size_t p = 0;
  while (p < t.size()) {
    std::size_t k = t.find(u' ', p);
    if (k == std::u16string_view::npos) k = t.size();
    n = std::max(n, SzerokoscTekstu(dc, t.substr(p, k - p), dpi));
    p = k + 1;
  }
  return n;
}

// What the first control of a row needs beside the ones after it.
int SzerokoscKontrolki(HDC dc, const TKontrolka& k, UINT dpi) {
  constexpr int Pole = 24;  // a check box's or radio button's box with its gap
  switch (k.rodzaj) {
    case R::Etykieta:
    case R::Notka:
      return NajdluzszeSlowo(dc, k.tekst, dpi);
    case R::Opis:
      // A description has no fixed text to measure and wraps to any width, so it asks for a set
      // minimum.
      return 120;
    case R::Edycja:
    case R::Spin:
      return 90;
    case R::Lista:
    case R::Kolor:
    case R::ListaEdytowalna: {
      int n = 100;
      // The 30 is room for the drop-down arrow and the borders. The cap below keeps one long entry
      // from widening the page: a text of 250 gives 280, which is cut to 220 when the table sets
      // no width.
      for (std::u16string_view p : k.pozycje) n = std::max(n, SzerokoscTekstu(dc, p, dpi) + 30);
      return std::min<int>(n, k.szerokosc > 0 ? k.szerokosc : 220);
    }
    case R::Wybor:
      return SzerokoscTekstu(dc, k.tekst, dpi) + Pole;
    case R::Radio: {
      int n = SzerokoscTekstu(dc, k.tekst, dpi) + 8;
      for (std::u16string_view p : k.pozycje) n = std::max(n, SzerokoscTekstu(dc, p, dpi) + Pole);
      // The reverse of the sum in Umiesc: for buttons 96 wide it gives 16 + 2 * 100 = 216, which
      // Umiesc splits back into halves of 100 less 4.
      return 16 + 2 * (n + 4);
    }
    case R::Przycisk:
      return SzerokoscTekstu(dc, k.tekst, dpi) + 20;
  }
  return 0;
}

}  // namespace

int TStronyWin::SzerokoscStrony(int strona) {
  if (strona < 0 || strona >= LiczbaStron) return MinSzerokosc;
  const UINT dpi = FStrony.empty() ? vk::DpiSystemu() : FStrony.front()->Dpi();
  // Measuring is slow, so the widths of all pages are kept and measured together, again only when
  // the DPI or the form scale differs from those they were taken at. Before the pages exist the
  // system DPI stands in for theirs.
  if (FSzerokosci.empty() || FDpiSzerokosci != dpi || FSkalaSzerokosci != vk::SkalaFormy()) {
    FSzerokosci.assign(LiczbaStron, MinSzerokosc);
    FDpiSzerokosci = dpi;
    FSkalaSzerokosci = vk::SkalaFormy();
    HDC dc = ::CreateCompatibleDC(nullptr);
    HFONT f = vk::UtworzCzcionkeDialogu(dpi);
    HGDIOBJ stara = ::SelectObject(dc, f);
    for (int s = 0; s < LiczbaStron; ++s) {
      const auto& kk = Strona(s).kontrolki;
      int potrzeba = 0;
      std::size_t i = 0;
      while (i < kk.size()) {
        int wiersz = SzerokoscKontrolki(dc, kk[i], dpi);
        std::size_t j = i + 1;
        // The default of 80 and the gap of 6 must stay equal to those in UlozWiersze, or the
        // measured width would not fit the rows. An edit with one such neighbour needs 90 + 86 =
        // 176, with margins 192, and so the page gets the minimum of 260.
        for (; j < kk.size() && kk[j].obok; ++j) wiersz += (kk[j].szerokosc > 0 ? kk[j].szerokosc : 80) + 6;
        potrzeba = std::max(potrzeba, wiersz);
        i = j;
      }
      FSzerokosci[static_cast<std::size_t>(s)] = std::max(MinSzerokosc, potrzeba + 2 * Margines);
    }
    ::SelectObject(dc, stara);
    ::DeleteObject(f);
    ::DeleteDC(dc);
  }
  return FSzerokosci[static_cast<std::size_t>(strona)];
}

int TStronyWin::SzerokoscStron() {
  int n = 0;
  for (int s = 0; s < LiczbaStron; ++s) n = std::max(n, SzerokoscStrony(s));
  return n;
}

void TStronyWin::PokazKontrolke(int strona, HWND k) {
  if (strona < 0 || strona >= static_cast<int>(FStrony.size())) return;
  FStrony[static_cast<std::size_t>(strona)]->PokazKontrolke(k);
}

// Does nothing when the focus is outside the page on show, so the view does not jump.
void TStronyWin::PokazFokus() {
  if (FAktywna < 0) return;
  HWND f = ::GetFocus();
  if (f != nullptr && ::IsChild(FStrony[static_cast<std::size_t>(FAktywna)]->Uchwyt(), f)) PokazKontrolke(FAktywna, f);
}

HWND TStronyWin::OknoStrony(int strona) const {
  return strona >= 0 && strona < static_cast<int>(FStrony.size()) ? FStrony[static_cast<std::size_t>(strona)]->Uchwyt()
                                                                   : nullptr;
}

// Makes the page's controls if they are not there yet, so values can be set on a page never shown.
// A returned handle also proves that both indexes are in range; the methods below index FStrony
// and el without checking again because of it.
HWND TStronyWin::Kontrolka(int strona, int k) const {
  if (strona < 0 || strona >= static_cast<int>(FStrony.size())) return nullptr;
  FStrony[static_cast<std::size_t>(strona)]->Zapewnij();
  const auto& el = FStrony[static_cast<std::size_t>(strona)]->el;
  return k >= 0 && k < static_cast<int>(el.size()) ? el[static_cast<std::size_t>(k)].h : nullptr;
}

HWND TStronyWin::Kontrolka(int strona, std::u16string_view nazwa) const {
  return Kontrolka(strona, ZnajdzKontrolke(strona, nazwa));
}

// ---------------------------------------------------------------- IKontrolkiStron


std::u16string TStronyWin::Tekst(int strona, int k) const {
  HWND h = Kontrolka(strona, k);
  return h != nullptr ? vk::TekstOkna(h) : std::u16string();
}

void TStronyWin::UstawTekst(int strona, int k, std::u16string_view tekst) {
  HWND h = Kontrolka(strona, k);
  if (h == nullptr) return;
  if (h == FPodpowiedz.Pole()) FPodpowiedz.Ukryj();  // the field shows a value again
  // The same text again would move the caret of an edit the user types in.
  if (vk::TekstOkna(h) == tekst) return;
  // Raised for the new text only; the hint above is hidden even when the text turns out to be the
  // same.
  TUstawiam u(FUstawiam);
  vk::UstawTekst(h, tekst);
  if (Strona(strona).kontrolki[static_cast<std::size_t>(k)].rodzaj == R::Opis) {
    // A description may need more or fewer lines than the one it replaces.
    FStrony[static_cast<std::size_t>(strona)]->Uloz();
    ::InvalidateRect(h, nullptr, TRUE);
  }
}

// The meaning follows the kind: 1 or 0 for a check box, the position of the marked button for a
// radio group, the item index for a list. -1 stands for no control or nothing chosen.
int TStronyWin::Wybor(int strona, int k) const {
  HWND h = Kontrolka(strona, k);
  if (h == nullptr) return -1;
  const auto& e = FStrony[static_cast<std::size_t>(strona)]->el[static_cast<std::size_t>(k)];
  switch (Strona(strona).kontrolki[static_cast<std::size_t>(k)].rodzaj) {
    case R::Wybor:
      return ::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    case R::Radio:
      for (std::size_t j = 0; j < e.radio.size(); ++j) {
        if (e.radio[j] != nullptr && ::SendMessageW(e.radio[j], BM_GETCHECK, 0, 0) == BST_CHECKED)
          return static_cast<int>(j);
      }
      return -1;
    default:
      return static_cast<int>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
  }
}

void TStronyWin::UstawWybor(int strona, int k, int indeks) {
  HWND h = Kontrolka(strona, k);
  if (h == nullptr) return;
  TUstawiam u(FUstawiam);
  const auto& e = FStrony[static_cast<std::size_t>(strona)]->el[static_cast<std::size_t>(k)];
  switch (Strona(strona).kontrolki[static_cast<std::size_t>(k)].rodzaj) {
    case R::Wybor:
      ::SendMessageW(h, BM_SETCHECK, indeks == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case R::Radio:
      // BM_SETCHECK does not clear the other button as a click does, so each one is set. An index
      // of -1 clears both.
      for (std::size_t j = 0; j < e.radio.size(); ++j) {
        if (e.radio[j] != nullptr)
          ::SendMessageW(e.radio[j], BM_SETCHECK, static_cast<int>(j) == indeks ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    default:
      ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(indeks), 0);
  }
}

void TStronyWin::UstawLiczbe(int strona, int k, std::int32_t wartosc) {
  HWND h = Kontrolka(strona, k);
  if (h == nullptr) return;
  const TKontrolka& opis = Strona(strona).kontrolki[static_cast<std::size_t>(k)];
  // With limits of 1 and 100 a value of 250 is shown as 100; equal limits mean none.
  if (opis.min != opis.max) wartosc = std::clamp(wartosc, opis.min, opis.max);
  auto& e = FStrony[static_cast<std::size_t>(strona)]->el[static_cast<std::size_t>(k)];
  TUstawiam u(FUstawiam);
  // The up-down keeps its own position, so without this the next arrow click could count from an
  // old one. The text is then written in the form FormatujLiczbe gives.
  if (e.spin != nullptr) ::SendMessageW(e.spin, UDM_SETPOS32, 0, wartosc);
  UstawTekst(strona, k, FormatujLiczbe(wartosc));
}

TColor TStronyWin::Kolor(int strona, int k) const {
  HWND h = Kontrolka(strona, k);
  if (h == nullptr) return 0;
  const LRESULT n = ::SendMessageW(h, CB_GETCURSEL, 0, 0);
  // No selection gives 0, the same value as black.
  if (n < 0) return 0;
  return static_cast<TColor>(::SendMessageW(h, CB_GETITEMDATA, static_cast<WPARAM>(n), 0));
}

void TStronyWin::UstawKolor(int strona, int k, TColor kolor) {
  HWND h = Kontrolka(strona, k);
  if (h == nullptr) return;
  auto& e = FStrony[static_cast<std::size_t>(strona)]->el[static_cast<std::size_t>(k)];
  TUstawiam u(FUstawiam);
  // The table index serves as the item index: 0x0000FF is item 9, while 0x123456 is not in the
  // table and goes to the custom entry, item 50.
  int n = -1;
  for (std::size_t i = 0; i < Kolory.size(); ++i) {
    if (Kolory[i].kolor == kolor) n = static_cast<int>(i);
  }
  if (n < 0) {
    // Any other colour is the custom entry's.
    n = static_cast<int>(Kolory.size());
    e.wlasny = kolor;
    ::SendMessageW(h, CB_SETITEMDATA, static_cast<WPARAM>(n), static_cast<LPARAM>(kolor));
  }
  // Remembered so that cancelling the colour dialog returns to the colour set here.
  e.poprzedni = n;
  ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(n), 0);
  ::InvalidateRect(h, nullptr, TRUE);
}

void TStronyWin::UstawPozycje(int strona, int k, const std::vector<std::u16string>& pozycje) {
  HWND h = Kontrolka(strona, k);
  if (h == nullptr) return;
  const TKontrolka& opis = Strona(strona).kontrolki[static_cast<std::size_t>(k)];
  if (opis.rodzaj == R::Radio) return;  // its buttons are made with their captions
  TUstawiam u(FUstawiam);
  // Text and selection are read first because CB_RESETCONTENT clears both.
  const std::u16string tekst = vk::TekstOkna(h);
  const int wybor = static_cast<int>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
  ::SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(h, CB_RESETCONTENT, 0, 0);
  for (const auto& p : pozycje) ::SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(vk::W(p)));
  // An editable box gets its text back even if the new list lacks it. Other lists get back the
  // position, not the text: with item 3 chosen and a new list of three, nothing stays selected.
  if (opis.rodzaj == R::ListaEdytowalna) {
    vk::UstawTekst(h, tekst);
  } else if (wybor >= 0 && wybor < static_cast<int>(pozycje.size())) {
    ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(wybor), 0);
  }
  ::SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(h, nullptr, TRUE);
}

void TStronyWin::PokazPodpowiedz(int strona, int k, std::u16string_view tekst) {
  HWND h = Kontrolka(strona, k);
  if (h != nullptr) FPodpowiedz.Pokaz(h, tekst);
}

void TStronyWin::Wlacz(int strona, int k, bool wlaczona) {
  HWND h = Kontrolka(strona, k);
  if (h == nullptr) return;
  const auto& e = FStrony[static_cast<std::size_t>(strona)]->el[static_cast<std::size_t>(k)];
  ::EnableWindow(h, wlaczona ? TRUE : FALSE);
  // The up-down and the radio buttons are windows of their own beside the main one, so disabling
  // that one would leave them working.
  if (e.spin != nullptr) ::EnableWindow(e.spin, wlaczona ? TRUE : FALSE);
  for (HWND r : e.radio) {
    if (r != nullptr) ::EnableWindow(r, wlaczona ? TRUE : FALSE);
  }
}

/*
 * Builds the settings tab as a child window with three framed panels and links it to the
 * TUstawienia logic. Clicks reach TOknoUst::Obsluz, which calls the logic; the logic answers
 * through the IKontrolkiUstawien setters, which send messages to the same controls. Utworz has to
 * succeed before the setters have controls to act on. Uloz computes the places in DIP and runs
 * again after each change of size or DPI.
 */
#include "configurator/vk_Ustawienia_win.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "configurator/vk_Okno_win.h"

namespace {

constexpr wchar_t KlasaUstawien[] = L"VornUstawienia";

enum TId : int {
  IdRamkaOkna = 200,
  IdTytulOkna,
  IdNotkaOkna,
  IdPokazuj,
  IdUstOpis,
  IdUst,
  IdEdytuj,
  IdRamkaZapisu,
  IdZapisz,
  IdRamkaHasla,
  IdTytulHasla,
  IdHaslo,
};

struct TNazwa {
  std::u16string_view nazwa;
  int id;
};
// Lets Kontrolka find a control by its component name; frames, titles and the note have no entry.
constexpr std::array<TNazwa, 6> Nazwy = {{
    {u"cb_konfOk_Pok", IdPokazuj},
    {u"l_KonfOk_Poz_Opis", IdUstOpis},
    {u"l_KonfOk_Poz", IdUst},
    {u"bb_KonfOk_Zmien", IdEdytuj},
    {u"bbKonf_Zapisz", IdZapisz},
    {u"bbKonf_Haslo", IdHaslo},
}};

std::wstring Wt(std::u16string_view t) { return vk::WStr(t); }

}  // namespace

// Panels in DIP; the width follows the tab up to a comfortable line length.
struct TUstawieniaWin::TOknoUst final : vk::TOkno {
  TUstawienia& logika;
  vk::TCzcionka pogrubiona{true};
  explicit TOknoUst(TUstawienia& l) : logika(l) {}

  HWND E(int id) const { return ::GetDlgItem(h_, id); }

  bool Utworz(HWND rodzic) {
    RejestrujKlase(KlasaUstawien, 0, ::GetSysColorBrush(COLOR_BTNFACE));
    // WS_EX_CONTROLPARENT lets the Tab key reach the controls inside this child window. The 10 by
    // 10 size is temporary, until UstawObszar sets the real one.
    if (vk::TOkno::Utworz(KlasaUstawien, L"Konfiguracja", WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, 0, 0, 10,
                          10, rodzic) == nullptr)
      return false;
    using namespace TekstyUstawien;
    // A dummy place shared by all the controls; Uloz at the end gives them their own.
    const RECT z{0, 0, 10, 10};
    // Frames first, so every control lies above its frame.
    Kontrolka(L"STATIC", L"", WS_VISIBLE | SS_ETCHEDFRAME, z, IdRamkaOkna);
    Kontrolka(L"STATIC", L"", WS_VISIBLE | SS_ETCHEDFRAME, z, IdRamkaZapisu);
    Kontrolka(L"STATIC", L"", WS_VISIBLE | SS_ETCHEDFRAME, z, IdRamkaHasla);
    Kontrolka(L"STATIC", Wt(TytulOkna).c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, z, IdTytulOkna);
    Kontrolka(L"STATIC", Wt(NotkaOkna).c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, z, IdNotkaOkna);
    Kontrolka(WC_BUTTONW, L"&Wyświetlaj okno", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, z, IdPokazuj);
    Kontrolka(L"STATIC", L"&Ustawienia:", WS_VISIBLE | SS_LEFT, z, IdUstOpis);
    Kontrolka(L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, z, IdUst);
    Kontrolka(WC_BUTTONW, L"&Edytuj", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, z, IdEdytuj);
    Kontrolka(WC_BUTTONW, L"&Zapisz i zastosuj zmiany", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, z,
              IdZapisz);
    Kontrolka(L"STATIC", Wt(TytulHasla).c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, z, IdTytulHasla);
    Kontrolka(WC_BUTTONW, L"Ustaw &hasło", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, z, IdHaslo);
    Uloz();
    return true;
  }

  void Uloz() {
    if (h_ == nullptr) return;
    RECT kl{};
    ::GetClientRect(h_, &kl);
    // The client width in DIP less 16 for the side margins, held within 300 to 460. A width of 400
    // gives 384 and 800 gives 460; 200 gives 300, so the panels then run past the right edge.
    const int w = std::clamp(vk::Odskaluj(kl.right, dpi_) - 16, 300, 460);
    // p and pr are the left and right edges of a panel's content: with w = 384 they are 18 and 8 +
    // 384 - 10 = 382.
    const int x = 8, p = x + 10, pr = x + w - 10;
    uklad_.Przesun(E(IdRamkaOkna), RECT{x, 8, x + w, 136});
    uklad_.Przesun(E(IdTytulOkna), RECT{p, 16, pr, 32});
    uklad_.Przesun(E(IdNotkaOkna), RECT{p, 34, pr, 50});
    uklad_.Przesun(E(IdPokazuj), RECT{p, 56, pr, 75});
    uklad_.Przesun(E(IdUstOpis), RECT{p, 102, p + 70, 118});
    // Takes the room between its label and the button: with p = 18 and pr = 382 it spans 90 to 298
    // and the button starts at 304. A longer text ends in an ellipsis.
    uklad_.Przesun(E(IdUst), RECT{p + 72, 102, pr - 84, 118});
    uklad_.Przesun(E(IdEdytuj), RECT{pr - 78, 97, pr, 122});
    uklad_.Przesun(E(IdRamkaZapisu), RECT{x, 144, x + w, 186});
    uklad_.Przesun(E(IdZapisz), RECT{p, 152, p + 190, 177});
    uklad_.Przesun(E(IdRamkaHasla), RECT{x, 194, x + w, 266});
    uklad_.Przesun(E(IdTytulHasla), RECT{p, 202, pr, 218});
    uklad_.Przesun(E(IdHaslo), RECT{p, 226, p + 120, 251});
    uklad_.Zastosuj(dpi_, Czcionka());
    // The bold font goes to the two titles after Zastosuj, which would otherwise replace it with
    // the normal one.
    HFONT b = pogrubiona.Dla(dpi_);
    ::SendMessageW(E(IdTytulOkna), WM_SETFONT, reinterpret_cast<WPARAM>(b), TRUE);
    ::SendMessageW(E(IdTytulHasla), WM_SETFONT, reinterpret_cast<WPARAM>(b), TRUE);
    // Comes last because a control goes on using the font handle it was sent: the titles must have
    // the new font before old ones may be released.
    pogrubiona.ZwolnijStare();
  }

  void Rozmiar(int, int) override { Uloz(); }
  void PoZmianieDpi() override { Uloz(); }

  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l) override {
    switch (msg) {
      case WM_COMMAND:
        if (HIWORD(w) == BN_CLICKED) {
          switch (LOWORD(w)) {
            case IdPokazuj:
              // An automatic check box has already switched when BN_CLICKED arrives, so this reads
              // the new state.
              logika.KlikPokazuj(::SendMessageW(E(IdPokazuj), BM_GETCHECK, 0, 0) == BST_CHECKED);
              return 0;
            case IdEdytuj:
              logika.KlikEdytuj();
              return 0;
            case IdZapisz:
              logika.KlikZapisz();
              return 0;
            case IdHaslo:
              logika.KlikHaslo();
              return 0;
            default:
              break;
          }
        }
        return 0;
      // Static controls and the check box ask their parent for colours with this message. The text
      // background and the brush get the same colour, so no patches show behind the text.
      case WM_CTLCOLORSTATIC:
        ::SetBkColor(reinterpret_cast<HDC>(w), ::GetSysColor(COLOR_BTNFACE));
        // The system owns this brush; it must not be deleted.
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
      default:
        return vk::TOkno::Obsluz(msg, w, l);
    }
  }
};

// FLogika has to stay declared before FOkno: members are initialised in declaration order, and the
// window takes a reference to the logic. Destruction runs in reverse, so the window goes first.
// The logic merely stores *this here and calls no setter during construction.
TUstawieniaWin::TUstawieniaWin(IGospodarzUstawien& host)
    : FLogika(std::make_unique<TUstawienia>(*this, host)), FOkno(std::make_unique<TOknoUst>(*FLogika)) {}

// Defined here, where TOknoUst is complete; unique_ptr cannot delete the type that the header just
// declares.
TUstawieniaWin::~TUstawieniaWin() = default;

bool TUstawieniaWin::Utworz(HWND rodzic) { return FOkno->Utworz(rodzic); }

void TUstawieniaWin::UstawObszar(const RECT& r) {
  // Above the tab control, as the other pages: below it the tab's paint covers the page.
  ::SetWindowPos(FOkno->Uchwyt(), HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

void TUstawieniaWin::ZmienDpi(UINT dpi) {
  // Does nothing before the window exists or when it already has this DPI, which spares a needless
  // new layout.
  if (FOkno->Uchwyt() != nullptr && FOkno->Dpi() != dpi) FOkno->ZastosujDpi(dpi);
}

// SW_SHOWNA shows the page without activating it.
void TUstawieniaWin::Pokaz(bool widoczny) { ::ShowWindow(FOkno->Uchwyt(), widoczny ? SW_SHOWNA : SW_HIDE); }

HWND TUstawieniaWin::Okno() const { return FOkno->Uchwyt(); }

// Names must match exactly, including case; an unknown name gives null.
HWND TUstawieniaWin::Kontrolka(std::u16string_view nazwa) const {
  for (const auto& n : Nazwy) {
    if (n.nazwa == nazwa) return FOkno->E(n.id);
  }
  return nullptr;
}

// BM_SETCHECK sends no BN_CLICKED, so setting the box from code does not come back as a click.
void TUstawieniaWin::UstawPokazuj(bool z) {
  ::SendMessageW(FOkno->E(IdPokazuj), BM_SETCHECK, z ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TUstawieniaWin::UstawOpisUst(std::u16string_view t) { vk::UstawTekst(FOkno->E(IdUst), t); }

void TUstawieniaWin::WlaczUst(bool w) {
  for (int id : {IdUstOpis, IdUst, IdEdytuj}) ::EnableWindow(FOkno->E(id), w ? TRUE : FALSE);
}

void TUstawieniaWin::WlaczZapisz(bool w) { ::EnableWindow(FOkno->E(IdZapisz), w ? TRUE : FALSE); }

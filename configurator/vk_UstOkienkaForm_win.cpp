/*
 * Puts the settings form on screen as a modal dialog and keeps it in step with a TUstOkienkaForm.
 * PrzyInicjacji creates the controls and fills them from the form; after that Komenda copies each
 * change into the form at once, and the form decides which margins are enabled and which texts are
 * refused. PrzyOk asks it for the first refused field before the dialog may close.
 */
#include "configurator/vk_UstOkienkaForm_win.h"

namespace vk {

namespace {
constexpr SIZE kRozmiar{372, 320};

// Any id other than the two margin edits counts as the time field, so pass the id of an edit.
TPoleUst PoleUst(int id) { return id == IdUstEX ? TPoleUst::X : id == IdUstEY ? TPoleUst::Y : TPoleUst::Czas; }
}  // namespace

TUstOkienkaFormWin::TUstOkienkaFormWin(TUstOkienkaForm& f)
    : TFormaDialogu(u"UstOkienkaForm", TytulUstOkienkaForm, kRozmiar), f_(f) {}

BOOL TUstOkienkaFormWin::PrzyInicjacji() {
  Kontrolka(L"BUTTON", L"Pozycja na ekranie", WS_VISIBLE | BS_GROUPBOX, {16, 12, 176, 124});
  // rb_N stands for column N div 3 and row N mod 3; created in N order so the
  // arrow keys walk the grid column by column.
  for (int n = 0; n < 9; ++n) {
    // For n = 5 the column is 1 and the row 2, so x = 40 + 46 = 86 and y = 34 + 56 = 90.
    const int x = 40 + (n / 3) * 46;
    const int y = 34 + (n % 3) * 28;
    // WS_GROUP on the first button alone makes the nine one radio group, where checking one clears
    // the others. The WS_GROUP of the margin box below ends it.
    Kontrolka(L"BUTTON", L"", WS_VISIBLE | BS_AUTORADIOBUTTON | (n == 0 ? WS_GROUP | WS_TABSTOP : 0),
              {x, y, x + 20, y + 20}, IdRb0 + n);
  }
  Kontrolka(L"BUTTON", L"Margines od krawędzi", WS_VISIBLE | BS_GROUPBOX | WS_GROUP, {188, 12, 356, 124});
  // A label has to be created right before its edit: its mnemonic moves the focus to the next
  // control that can take it.
  Kontrolka(L"STATIC", L"&X:", WS_VISIBLE | SS_LEFT, {204, 43, 224, 59}, IdUstLX);
  Kontrolka(L"EDIT", L"", StylEdycji, {228, 40, 320, 62}, IdUstEX, WS_EX_CLIENTEDGE);
  Kontrolka(L"STATIC", L"&Y:", WS_VISIBLE | SS_LEFT, {204, 79, 224, 95}, IdUstLY);
  Kontrolka(L"EDIT", L"", StylEdycji, {228, 76, 320, 98}, IdUstEY, WS_EX_CLIENTEDGE);
  Kontrolka(L"BUTTON", L"&Przeźroczystość włączona", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
            {16, 132, 356, 150}, IdUstTransparent);
  Kontrolka(L"STATIC", L"(kolor \"przeźroczysty\" jest brany z dolnego-lewego piksela obrazka)", StylEtykiety,
            {32, 152, 356, 182});
  Kontrolka(L"STATIC", L"&Czas wyświetlania: [s]", WS_VISIBLE | SS_LEFT, {16, 193, 156, 209});
  Kontrolka(L"EDIT", L"", StylEdycji, {160, 190, 252, 212}, IdUstCzas, WS_EX_CLIENTEDGE);
  Kontrolka(L"STATIC",
            L"(czas w sekundach; podanie \"0\" oznacza że okno będzie wyświetlane bez limitu czasu)",
            StylEtykiety, {16, 216, 356, 248});
  UtworzRamkeIPrzyciski();

  // Fill from the logic without echoing the changes back.
  const std::u16string x = f_.eX, y = f_.eY, czas = f_.eCzasWysw;
  UstawTekst(Element(IdUstEX), x);
  UstawTekst(Element(IdUstEY), y);
  UstawTekst(Element(IdUstCzas), czas);
  // Filling an edit raises EN_CHANGE, on which Komenda overwrites the form's text with the edit's;
  // the saved copies put the original strings back.
  f_.eX = x;
  f_.eY = y;
  f_.eCzasWysw = czas;
  // With Rb() at -1 all nine buttons stay unchecked until the user picks one.
  if (f_.Rb() >= 0) ::CheckDlgButton(h_, IdRb0 + f_.Rb(), BST_CHECKED);
  ::CheckDlgButton(h_, IdUstTransparent, f_.cbTransparent ? BST_CHECKED : BST_UNCHECKED);
  ::EnableWindow(Element(IdUstTransparent), f_.cbTransparentWlaczony);
  UstawWlaczenie();
  return TRUE;
}

void TUstOkienkaFormWin::UstawWlaczenie() {
  // A disabled edit paints with the button face, an enabled one with the window colour.
  ::EnableWindow(Element(IdUstEX), f_.XWlaczone());
  ::EnableWindow(Element(IdUstLX), f_.XWlaczone());
  ::EnableWindow(Element(IdUstEY), f_.YWlaczone());
  ::EnableWindow(Element(IdUstLY), f_.YWlaczone());
  // A margin that has just been disabled is no longer tested on OK, so a hint still pointing at it
  // must go.
  if (podpowiedz_.Pole() != nullptr && !::IsWindowEnabled(podpowiedz_.Pole())) podpowiedz_.Ukryj();
}

bool TUstOkienkaFormWin::Komenda(int id, int kod, HWND kontrolka) {
  if (id >= IdRb0 && id < IdRb0 + 9) {
    if (kod == BN_CLICKED && ::IsDlgButtonChecked(h_, id) == BST_CHECKED) {
      f_.KliknijRb(id - IdRb0);
      UstawWlaczenie();
    }
    return true;
  }
  switch (id) {
    case IdUstTransparent:
      if (kod == BN_CLICKED) f_.cbTransparent = ::IsDlgButtonChecked(h_, id) == BST_CHECKED;
      return true;
    case IdUstEX:
    case IdUstEY:
    case IdUstCzas:
      if (kod == EN_CHANGE) {
        // The text is stored even when it is refused; otherwise PierwszeBledne would judge an
        // older text on OK.
        std::u16string& t = id == IdUstEX ? f_.eX : id == IdUstEY ? f_.eY : f_.eCzasWysw;
        t = TekstOkna(kontrolka);
        podpowiedz_.Pokaz(kontrolka, f_.Podpowiedz(PoleUst(id)));
      }
      return true;
    default:
      return false;
  }
}

bool TUstOkienkaFormWin::PrzyOk() {
  const std::optional<TPoleUst> zle = f_.PierwszeBledne();
  if (!zle) return true;
  // Turns the refused field back into its edit, whose whole text is then selected so that typing
  // replaces it.
  const int id = *zle == TPoleUst::X ? IdUstEX : *zle == TPoleUst::Y ? IdUstEY : IdUstCzas;
  HWND pole = Element(id);
  ::SetFocus(pole);
  ::SendMessageW(pole, EM_SETSEL, 0, -1);
  podpowiedz_.Pokaz(pole, f_.Podpowiedz(*zle));
  return false;
}

// f changes while the user edits, not on OK, so after false it still holds the abandoned input.
bool PokazUstOkienkaFormWin(HWND wlasciciel, TUstOkienkaForm& f) {
  TUstOkienkaFormWin d(f);
  return d.PokazModalnie(wlasciciel);
}

}  // namespace vk

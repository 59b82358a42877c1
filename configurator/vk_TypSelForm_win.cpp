/*
 * Runs a modal dialog where the user picks one entry from a drop-down list and reads a text about
 * it. PrzyInicjacji fills the list from the TTypSelForm passed in; Komenda writes each new
 * selection back to it at once and then shows the text it gives. The form object must outlive the
 * dialog, which holds it by reference.
 */
#include "configurator/vk_TypSelForm_win.h"

#include <commctrl.h>

namespace vk {

namespace {
constexpr SIZE kRozmiar{340, 168};
}  // namespace

TTypSelFormWin::TTypSelFormWin(TTypSelForm& f) : TFormaDialogu(u"TypSelForm", TytulTypSelForm, kRozmiar), f_(f) {}

BOOL TTypSelFormWin::PrzyInicjacji() {
  Kontrolka(L"STATIC", L"&Wybierz:", WS_VISIBLE | SS_LEFT, {16, 19, 72, 35});
  // The drop-down part reaches below the dialog when it opens.
  lista_ = Kontrolka(L"COMBOBOX", L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, {76, 16, 324, 320},
                     IdTypSelLista);
  // The style has no CBS_SORT, so the entries keep the order of Pozycje() and a list index is also
  // the index that Podaj() and Wybierz() work with.
  for (const std::u16string& p : f_.Pozycje()) {
    ::SendMessageW(lista_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WStr(p).c_str()));
  }
  ::SendMessageW(lista_, CB_SETMINVISIBLE, 20, 0);
  ::SendMessageW(lista_, CB_SETCURSEL, static_cast<WPARAM>(f_.Podaj()), 0);
  Kontrolka(L"STATIC", L"Info:", StylEtykiety, {16, 46, 72, 62});
  Kontrolka(L"STATIC", WStr(f_.Info()).c_str(), StylEtykiety, {76, 46, 324, 118}, IdTypSelInfo);
  UtworzRamkeIPrzyciski();
  ::SetFocus(lista_);
  return FALSE;  // the list has the focus
}

bool TTypSelFormWin::Komenda(int id, int kod, HWND) {
  if (id != IdTypSelLista || kod != CBN_SELCHANGE) return false;
  f_.Wybierz(static_cast<int>(::SendMessageW(lista_, CB_GETCURSEL, 0, 0)));
  UstawTekst(Element(IdTypSelInfo), f_.Info());
  return true;
}

bool PokazTypSelFormWin(HWND wlasciciel, TTypSelForm& f) {
  TTypSelFormWin d(f);
  return d.PokazModalnie(wlasciciel);
}

}  // namespace vk

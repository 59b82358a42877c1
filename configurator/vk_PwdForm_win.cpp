/*
 * Builds the password dialog and keeps f_ in step with its two edits. Each EN_CHANGE copies the
 * edit's text into f_ and asks the rule again whether "OK" may be enabled, so the button follows
 * the typing. The colours of the notes are given when Windows asks for them, in Obsluz.
 */
#include "configurator/vk_PwdForm_win.h"

namespace vk {

namespace {
constexpr SIZE kRozmiar{380, 270};
}  // namespace

TPwdFormWin::TPwdFormWin(TPwdForm& f) : TFormaDialogu(u"PwdForm", TytulPwdForm, kRozmiar), f_(f) {}

BOOL TPwdFormWin::PrzyInicjacji() {
  Kontrolka(L"STATIC", L"&Hasło:", WS_VISIBLE | SS_LEFT, {16, 19, 116, 35});
  HWND e1 = Kontrolka(L"EDIT", L"", StylEdycji | ES_PASSWORD, {120, 16, 364, 38}, IdPwd1, WS_EX_CLIENTEDGE);
  Kontrolka(L"STATIC", L"&Powtórz hasło:", WS_VISIBLE | SS_LEFT, {16, 49, 116, 65});
  HWND e2 = Kontrolka(L"EDIT", L"", StylEdycji | ES_PASSWORD, {120, 46, 364, 68}, IdPwd2, WS_EX_CLIENTEDGE);
  ::SendMessageW(e1, EM_SETPASSWORDCHAR, L'*', 0);
  ::SendMessageW(e2, EM_SETPASSWORDCHAR, L'*', 0);
  Kontrolka(L"STATIC",
            L"UWAGA! Wielkość liter nie ma znaczenia. Przy wpisywaniu hasła po blokadzie komputera nie należy "
            L"uzywać żadnych klawiszy specjalnych (jak Shift, Ctrl czy Alt) - więc hasło nie może zawierać znaków "
            L"narodowych!",
            StylEtykiety, {16, 78, 364, 138}, IdPwdUwaga);
  Kontrolka(L"STATIC",
            L"UWAGA! Nie ma hasła serwisowego. Po zablokowaniu komputera trzeba wpisać hasło albo wcisnąć reset.",
            StylEtykiety, {16, 142, 364, 174}, IdPwdSerwis);
  Kontrolka(L"STATIC", L"Wpisanie w górnych polach pustego hasła uniemożliwi włączenie blokady komputera.",
            StylEtykiety, {16, 178, 364, 210}, IdPwdPuste);
  UtworzRamkeIPrzyciski();
  // Texts from an earlier use of f_ are dropped to match the two empty edits. Two empty texts pass
  // the rule, so "OK" starts enabled.
  f_.ePwd.clear();
  f_.ePwd2.clear();
  ::EnableWindow(ok_, f_.OkWlaczone());
  ::SetFocus(e1);
  return FALSE;
}

INT_PTR TPwdFormWin::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  // Only the three notes are coloured here, and IdPwdPuste keeps the black set at the start; other
  // static controls go to the base class.
  if (msg == WM_CTLCOLORSTATIC) {
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(l));
    COLORREF kolor = 0;
    if (id == IdPwdUwaga) kolor = RGB(255, 0, 0);
    else if (id == IdPwdSerwis) kolor = RGB(0, 0, 128);
    else if (id != IdPwdPuste) return TFormaDialogu::Obsluz(msg, w, l);
    HDC dc = reinterpret_cast<HDC>(w);
    ::SetTextColor(dc, kolor);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    // This brush paints the control's background. It belongs to the system and must not be
    // deleted.
    return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
  }
  return TFormaDialogu::Obsluz(msg, w, l);
}

bool TPwdFormWin::Komenda(int id, int kod, HWND kontrolka) {
  if ((id != IdPwd1 && id != IdPwd2) || kod != EN_CHANGE) return false;
  (id == IdPwd1 ? f_.ePwd : f_.ePwd2) = TekstOkna(kontrolka);
  ::EnableWindow(ok_, f_.OkWlaczone());
  return true;
}

bool PokazPwdFormWin(HWND wlasciciel, TPwdForm& f) {
  TPwdFormWin d(f);
  return d.PokazModalnie(wlasciciel);
}

}  // namespace vk

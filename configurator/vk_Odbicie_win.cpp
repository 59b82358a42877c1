/*
 * Sends a control's notification back from its parent to the object bound to the control. The
 * binding is a window property holding a bare pointer, so the object must be unbound before it
 * dies if the control lives on.
 */
#include "configurator/vk_Odbicie_win.h"

namespace vk {

namespace {
constexpr wchar_t kWlasnoscOdbiorcy[] = L"VornOdbiorca";

TOdbiorca* OdbiorcaKontrolki(HWND k) {
  return k == nullptr ? nullptr : reinterpret_cast<TOdbiorca*>(::GetPropW(k, kWlasnoscOdbiorcy));
}
}  // namespace

void PowiazOdbiorce(HWND k, TOdbiorca* o) {
  if (o == nullptr) {
    ::RemovePropW(k, kWlasnoscOdbiorcy);
  } else {
    ::SetPropW(k, kWlasnoscOdbiorcy, reinterpret_cast<HANDLE>(o));
  }
}

bool OdbijPowiadomienie(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik) {
  HWND k = nullptr;
  switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
      // A WM_COMMAND from a menu or an accelerator carries 0 here, finds no receiver and stays
      // with the parent.
      k = reinterpret_cast<HWND>(l);
      break;
    case WM_NOTIFY:
      if (l != 0) k = reinterpret_cast<const NMHDR*>(l)->hwndFrom;
      break;
    case WM_DRAWITEM:
      // A zero w means a menu item, where hwndItem holds a menu handle and not a window.
      if (w != 0 && l != 0) k = reinterpret_cast<const DRAWITEMSTRUCT*>(l)->hwndItem;
      break;
    default:
      return false;
  }
  TOdbiorca* o = OdbiorcaKontrolki(k);
  return o != nullptr && o->Odbicie(msg, w, l, wynik);
}

}  // namespace vk

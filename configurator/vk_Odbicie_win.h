// Reflection: WM_COMMAND / WM_NOTIFY / WM_DRAWITEM / WM_CTLCOLOR* that a control
// sends to its parent go first to the C++ object bound to the control, so a
// control's behaviour lives with the control and not in each parent.
#pragma once

#include <windows.h>

namespace vk {

class TOdbiorca {
 public:
  virtual ~TOdbiorca() = default;
  // Return true when handled; wynik is then the parent's answer.
  virtual bool Odbicie(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik) = 0;
};
void PowiazOdbiorce(HWND kontrolka, TOdbiorca* odbiorca);  // nullptr unbinds
// What a parent calls with each message; true when a bound control took it.
bool OdbijPowiadomienie(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik);

}  // namespace vk

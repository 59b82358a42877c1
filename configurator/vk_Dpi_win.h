// DPI of the editor's windows. Layouts are written in DPI-independent units (96
// per inch); every position goes through Skaluj, which also applies the form
// scale of the storage.
#pragma once

#include <windows.h>

namespace vk {

// The DPI a window is shown at: GetDpiForWindow where the system has it (looked up
// at run time), the screen's logical DPI otherwise; a test override wins over both.
UINT DpiOkna(HWND h);
UINT DpiSystemu();
// 0 switches the override off.
void UstawDpiTestowe(UINT dpi);
// With the override the system's own answers (fonts) are still at its DPI.
UINT DpiTestowe();
// The storage's form scale (1.0 = as designed); multiplies every DIP length.
void UstawSkaleFormy(double skala);
double SkalaFormy();
// DIP -> pixels at dpi, with the form scale; rounds half away from zero.
int Skaluj(int dip, UINT dpi);
RECT SkalujProstokat(const RECT& dip, UINT dpi);  // left/top/right/bottom in DIP
// Pixels -> DIP (inverse of Skaluj, for storing sizes the user made).
int Odskaluj(int px, UINT dpi);
// Per-monitor awareness for the process where the manifest could not give it.
void WlaczDpiProcesu();
// Dialogs whose layout this code redoes itself: stop the system from rescaling
// them as well (the function is missing from older systems and from Wine).
void WylaczSkalowanieDialogu(HWND dlg);
// Window rectangle for a client area of the given size at dpi.
SIZE RozmiarOknaDlaKlienta(int cxKlienta, int cyKlienta, DWORD styl, DWORD exStyl, bool menu, UINT dpi);
int MetrykaSystemu(int indeks, UINT dpi);
// The work area of the monitor the window lies on (the primary one for null).
RECT ObszarRoboczy(HWND h);

// A function of user32 the running system may lack, looked up once by name.
template <typename F>
F FunkcjaUser32(const char* nazwa) {
  HMODULE m = ::GetModuleHandleW(L"user32.dll");
  if (m == nullptr) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(m, nazwa)));
}

}  // namespace vk

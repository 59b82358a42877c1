/*
 * Finds the DPI of a window or of the system and converts lengths between DIP and pixels. Two
 * unlocked globals, the test DPI and the form scale, feed these answers; changing either affects
 * later calls only, so sizes already computed must be computed again. Newer user32 functions are
 * called through pointers, with an older call or no action where one is null.
 */
#include "configurator/vk_Dpi_win.h"

#include <cmath>
#include <cstdint>

namespace vk {

namespace {

UINT g_dpiTestowe = 0;
double g_skala = 1.0;

using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TGetDpiForSystem = UINT(WINAPI*)();
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
using TSetDialogDpiChangeBehavior = BOOL(WINAPI*)(HWND, int, int);
using TSetProcessDpiAwarenessContext = BOOL(WINAPI*)(HANDLE);

// Filled during static initialisation: code that runs before it in another file still sees null
// and takes the fallback.
const TGetDpiForWindow pGetDpiForWindow = FunkcjaUser32<TGetDpiForWindow>("GetDpiForWindow");
const TGetDpiForSystem pGetDpiForSystem = FunkcjaUser32<TGetDpiForSystem>("GetDpiForSystem");
const TAdjustWindowRectExForDpi pAdjustForDpi = FunkcjaUser32<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
const TGetSystemMetricsForDpi pMetricsForDpi = FunkcjaUser32<TGetSystemMetricsForDpi>("GetSystemMetricsForDpi");

}  // namespace

UINT DpiSystemu() {
  if (g_dpiTestowe != 0) return g_dpiTestowe;
  if (pGetDpiForSystem != nullptr) return pGetDpiForSystem();
  HDC dc = ::GetDC(nullptr);
  const int d = ::GetDeviceCaps(dc, LOGPIXELSY);
  ::ReleaseDC(nullptr, dc);
  return d > 0 ? static_cast<UINT>(d) : 96;
}

UINT DpiOkna(HWND h) {
  if (g_dpiTestowe != 0) return g_dpiTestowe;
  if (h != nullptr && pGetDpiForWindow != nullptr) {
    const UINT d = pGetDpiForWindow(h);
    // 0 means the handle was not valid, so the system DPI answers instead.
    if (d != 0) return d;
  }
  return DpiSystemu();
}

void UstawDpiTestowe(UINT dpi) { g_dpiTestowe = dpi; }
UINT DpiTestowe() { return g_dpiTestowe; }
// Both limits are excluded and NaN fails the test too, so the scale stays above zero, which the
// division in Odskaluj needs.
void UstawSkaleFormy(double skala) { g_skala = (skala > 0.1 && skala < 10.0) ? skala : 1.0; }
double SkalaFormy() { return g_skala; }

// 16 DIP at 144 DPI and scale 1.25 give 16 * 1.25 * 144 / 96 = 30 pixels.
int Skaluj(int dip, UINT dpi) { return static_cast<int>(std::lround(dip * g_skala * dpi / 96.0)); }

int Odskaluj(int px, UINT dpi) {
  const double m = g_skala * (dpi == 0 ? 96u : dpi) / 96.0;
  return static_cast<int>(std::lround(px / m));
}

RECT SkalujProstokat(const RECT& r, UINT dpi) {
  return RECT{Skaluj(r.left, dpi), Skaluj(r.top, dpi), Skaluj(r.right, dpi), Skaluj(r.bottom, dpi)};
}

void WlaczDpiProcesu() {
  auto f = FunkcjaUser32<TSetProcessDpiAwarenessContext>("SetProcessDpiAwarenessContext");
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; fails harmlessly when the manifest set it.
  if (f != nullptr) f(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)));
}

void WylaczSkalowanieDialogu(HWND dlg) {
  static const auto f = FunkcjaUser32<TSetDialogDpiChangeBehavior>("SetDialogDpiChangeBehavior");
  // DDC_DISABLE_ALL (1) | DDC_DISABLE_RESIZE (2) | DDC_DISABLE_CONTROL_RELAYOUT (4)
  if (f != nullptr) f(dlg, 7, 7);
}

int MetrykaSystemu(int indeks, UINT dpi) {
  if (pMetricsForDpi != nullptr) return pMetricsForDpi(indeks, dpi);
  // A 17-pixel metric on a 96 DPI system becomes 26 at 144, as MulDiv rounds 25.5 up.
  return ::MulDiv(::GetSystemMetrics(indeks), static_cast<int>(dpi), static_cast<int>(DpiSystemu()));
}

RECT ObszarRoboczy(HWND h) {
  const POINT zero{0, 0};
  HMONITOR m = h != nullptr ? ::MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST)
                            : ::MonitorFromPoint(zero, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (m != nullptr && ::GetMonitorInfoW(m, &mi)) return mi.rcWork;
  RECT r{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

SIZE RozmiarOknaDlaKlienta(int cx, int cy, DWORD styl, DWORD exStyl, bool menu, UINT dpi) {
  // The client area starts at 0,0, so a frame pushes left and top below zero; the size is the
  // distance between the edges.
  RECT r{0, 0, cx, cy};
  if (pAdjustForDpi != nullptr) {
    pAdjustForDpi(&r, styl, menu, exStyl, dpi);
  } else {
    ::AdjustWindowRectEx(&r, styl, menu, exStyl);
  }
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace vk

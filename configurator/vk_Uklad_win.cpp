/*
 * Remembers windows with their places in DIP and later moves them together, scaled to a given DPI.
 * Dodaj and Przesun just record a place; no window moves until Zastosuj runs, which can be
 * repeated for another DPI, font or scroll offset.
 */
#include "configurator/vk_Uklad_win.h"

#include "configurator/vk_Dpi_win.h"

namespace vk {

void TUklad::Dodaj(HWND h, const RECT& dip, bool czcionka) { pozycje_.push_back({h, dip, czcionka}); }

void TUklad::Przesun(HWND h, const RECT& dip) {
  for (auto& p : pozycje_) {
    if (p.h == h) {
      p.dip = dip;
      return;
    }
  }
  Dodaj(h, dip);
}

void TUklad::Zastosuj(UINT dpi, HFONT czcionka, POINT przesuniecie) const {
  if (pozycje_.empty()) return;
  HDWP dw = ::BeginDeferWindowPos(static_cast<int>(pozycje_.size()));
  for (const auto& p : pozycje_) {
    // A window destroyed since it was added stays in the list and is skipped here.
    if (!::IsWindow(p.h)) continue;
    if (p.czcionka && czcionka != nullptr) ::SendMessageW(p.h, WM_SETFONT, reinterpret_cast<WPARAM>(czcionka), FALSE);
    RECT r = SkalujProstokat(p.dip, dpi);
    ::OffsetRect(&r, -przesuniecie.x, -przesuniecie.y);
    // Without a batch handle each window is moved on its own.
    if (dw != nullptr) {
      dw = ::DeferWindowPos(dw, p.h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      ::SetWindowPos(p.h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (dw != nullptr) ::EndDeferWindowPos(dw);
}

}  // namespace vk

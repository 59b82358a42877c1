/*
 * Presents a top-level window as the form that a storage reads and writes. Plain geometry goes
 * straight to and from the window's outer frame, while the normal-state rectangle goes through the
 * window placement and is shifted between workspace and screen coordinates. A state set while the
 * window is hidden is only remembered; the owner collects it through KomendaPokazania for its
 * first ShowWindow. Scaling resizes the window and accumulates the factor in FSkala.
 */
#include "support/RVStorage_win.h"

#include <algorithm>
#include <cmath>

namespace {

RECT Rect(HWND h) {
  // Zeroed first, so a failed call yields an empty rectangle and the getters return 0.
  RECT r{};
  ::GetWindowRect(h, &r);
  return r;
}

// The placement's normal rectangle is in workspace coordinates (relative to the
// work area of its monitor) for windows that are not tool windows; the storage
// speaks screen coordinates.
bool WspolrzedneRoboczePlacementu(HWND h) {
  return (::GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
}

// The distance from the monitor's corner to its work area: a 40 pixel taskbar along the top gives
// {0, 40}, one along the bottom {0, 0}.
POINT PrzesuniecieObszaruRoboczego(const RECT& r) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  HMONITOR m = ::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST);
  if (!m || !::GetMonitorInfoW(m, &mi)) return {0, 0};
  return {mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top};
}

BOOL CALLBACK DodajMonitor(HMONITOR, HDC, LPRECT r, LPARAM p) {
  RECT& suma = *reinterpret_cast<RECT*>(p);
  if (::IsRectEmpty(&suma))
    suma = *r;
  else
    ::UnionRect(&suma, &suma, r);
  return TRUE;
}

}  // namespace

int TRVFormaOkna::Left() const { return Rect(FOkno).left; }
int TRVFormaOkna::Top() const { return Rect(FOkno).top; }
int TRVFormaOkna::Width() const {
  const RECT r = Rect(FOkno);
  return r.right - r.left;
}
int TRVFormaOkna::Height() const {
  const RECT r = Rect(FOkno);
  return r.bottom - r.top;
}

// SetWindowPos takes both coordinates at once, so the current top is passed back unchanged.
void TRVFormaOkna::SetLeft(int v) {
  ::SetWindowPos(FOkno, nullptr, v, Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void TRVFormaOkna::SetTop(int v) {
  ::SetWindowPos(FOkno, nullptr, Left(), v, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void TRVFormaOkna::SetWidth(int v) {
  ::SetWindowPos(FOkno, nullptr, 0, 0, std::max(v, 0), Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void TRVFormaOkna::SetHeight(int v) {
  ::SetWindowPos(FOkno, nullptr, 0, 0, Width(), std::max(v, 0), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TRVFormaOkna::StanOkna() const {
  if (::IsIconic(FOkno)) return wsMinimized;
  if (::IsZoomed(FOkno)) return wsMaximized;
  // A pending state counts only while the window is hidden; once it is visible, the real state
  // wins. -1 means nothing is pending.
  if (!::IsWindowVisible(FOkno) && FStanOczekujacy >= 0) return FStanOczekujacy;
  return wsNormal;
}

void TRVFormaOkna::UstawStanOkna(int stan) {
  if (!::IsWindowVisible(FOkno)) {
    // Showing it now would come before the owner's own ShowWindow: keep the state
    // for that call (KomendaPokazania).
    FStanOczekujacy = stan;
    return;
  }
  ::ShowWindow(FOkno, stan == wsMaximized ? SW_MAXIMIZE : stan == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

TRVProstokat TRVFormaOkna::ProstokatNormalny() const {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!::GetWindowPlacement(FOkno, &wp)) {
    // Without a placement the current frame has to do, even if the window is maximised.
    const RECT r = Rect(FOkno);
    return {r.left, r.top, r.right, r.bottom};
  }
  RECT r = wp.rcNormalPosition;
  if (WspolrzedneRoboczePlacementu(FOkno)) {
    const POINT p = PrzesuniecieObszaruRoboczego(r);
    ::OffsetRect(&r, p.x, p.y);
  }
  return {r.left, r.top, r.right, r.bottom};
}

void TRVFormaOkna::UstawProstokatNormalny(const TRVProstokat& n) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  // Reading the placement first keeps its minimised and maximised positions as they were.
  if (!::GetWindowPlacement(FOkno, &wp)) return;
  RECT r{n.Left, n.Top, n.Right, n.Bottom};
  if (WspolrzedneRoboczePlacementu(FOkno)) {
    // The reverse of ProstokatNormalny: with a work area starting 40 pixels down, screen top 140
    // is stored as 100.
    const POINT p = PrzesuniecieObszaruRoboczego(r);
    ::OffsetRect(&r, -p.x, -p.y);
  }
  wp.rcNormalPosition = r;
  wp.flags = 0;
  // SetWindowPlacement also applies showCmd, so the present state is sent again; otherwise a
  // hidden window could appear or a maximised one be restored.
  if (!::IsWindowVisible(FOkno))
    wp.showCmd = SW_HIDE;
  else if (::IsZoomed(FOkno))
    wp.showCmd = SW_SHOWMAXIMIZED;
  else if (::IsIconic(FOkno))
    wp.showCmd = SW_SHOWMINNOACTIVE;
  else
    wp.showCmd = SW_SHOWNOACTIVATE;
  ::SetWindowPlacement(FOkno, &wp);
}

bool TRVFormaOkna::RamkaSkalowalna() const {
  return (::GetWindowLongPtrW(FOkno, GWL_STYLE) & WS_THICKFRAME) != 0;
}

TRVProstokat TRVFormaOkna::Pulpit() const {
  RECT suma{};
  ::EnumDisplayMonitors(nullptr, nullptr, DodajMonitor, reinterpret_cast<LPARAM>(&suma));
  // Fallback when the enumeration gave nothing. The origin can be negative, so right and bottom
  // are computed from it.
  if (::IsRectEmpty(&suma)) {
    suma.left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    suma.top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    suma.right = suma.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    suma.bottom = suma.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  }
  return {suma.left, suma.top, suma.right, suma.bottom};
}

void TRVFormaOkna::Skaluj(int mnoznik, int dzielnik) {
  if (mnoznik <= 0 || dzielnik <= 0 || mnoznik == dzielnik) return;
  FSkala = FSkala * mnoznik / dzielnik;
  // Rounds to the nearest pixel: 101 at 150/100 is 151.5 and becomes 152.
  auto skaluj = [&](LONG v) { return static_cast<LONG>(std::lround(static_cast<double>(v) * mnoznik / dzielnik)); };
  if (::IsZoomed(FOkno) || ::IsIconic(FOkno)) {
    // Only where it returns to changes.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!::GetWindowPlacement(FOkno, &wp)) return;
    RECT& r = wp.rcNormalPosition;
    r.right = r.left + skaluj(r.right - r.left);
    r.bottom = r.top + skaluj(r.bottom - r.top);
    wp.flags = 0;
    wp.showCmd = ::IsZoomed(FOkno) ? SW_SHOWMAXIMIZED : SW_SHOWMINNOACTIVE;
    ::SetWindowPlacement(FOkno, &wp);
    return;
  }
  // The client area grows by the factor; the frame stays as thick as it is.
  RECT k{};
  ::GetClientRect(FOkno, &k);
  // A 416 wide frame around a 400 wide client at 150/100 becomes 416 + 600 - 400 = 616.
  const int w = Width() + skaluj(k.right) - k.right;
  const int h = Height() + skaluj(k.bottom) - k.bottom;
  ::SetWindowPos(FOkno, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The base holding FFormaOkna is constructed first, so TRVStorageXml receives the address of a
// finished object.
TRVStorageOkno::TRVStorageOkno(HWND okno, std::u16string nazwa)
    : rvstorage_detail::TFormaOknaPierwsza{TRVFormaOkna(okno, std::move(nazwa))}, TRVStorageXml(&FFormaOkna) {}

int TRVStorageOkno::KomendaPokazania(int nCmdShow) const {
  switch (FFormaOkna.StanOczekujacy()) {
    case wsMaximized:
      return SW_SHOWMAXIMIZED;
    case wsMinimized:
      return SW_SHOWMINIMIZED;
    default:
      return nCmdShow;
  }
}

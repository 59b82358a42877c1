#include "engine/vo_porty.h"

#include <windows.h>

#include <shellapi.h>

#include "common/v_WM.h"

namespace {

HWND Okno(TUchwyt h) { return reinterpret_cast<HWND>(h); }
TUchwyt Uchwyt(HWND h) { return reinterpret_cast<TUchwyt>(h); }
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

// ---------------------------------------------------------------- input

void TInputWin::SendKey(std::uint8_t vk, bool extended, bool up, std::uintptr_t tag) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = 0;
  in.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  in.ki.dwExtraInfo = static_cast<ULONG_PTR>(tag);
  ::SendInput(1, &in, sizeof(INPUT));
}

void TInputWin::SendMouse(std::uint32_t flags, std::int32_t x, std::int32_t y, std::int32_t data,
                          std::uintptr_t tag) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = x;
  in.mi.dy = y;
  in.mi.mouseData = static_cast<DWORD>(data);
  in.mi.dwFlags = flags;
  in.mi.dwExtraInfo = static_cast<ULONG_PTR>(tag);
  ::SendInput(1, &in, sizeof(INPUT));
}

TPoint TInputWin::CursorPos() {
  POINT p{};
  if (!::GetCursorPos(&p)) return {};
  return TPoint{p.x, p.y};
}

void TInputWin::SetCursorPos(TPoint pt) { ::SetCursorPos(pt.X, pt.Y); }

std::int16_t TInputWin::KeyState(std::uint32_t vk) { return ::GetKeyState(static_cast<int>(vk)); }

// ---------------------------------------------------------------- shell

void TShellWin::Open(const std::u16string& path, bool ownerDesktop) {
  HWND wlasciciel = ownerDesktop ? ::GetDesktopWindow() : ::GetActiveWindow();
  ::ShellExecuteW(wlasciciel, nullptr, W(path), nullptr, nullptr, SW_SHOWNORMAL);
}

// ---------------------------------------------------------------- windows

TUchwyt TWindowsWin::FindTopWindow(const std::u16string& className) {
  return Uchwyt(::FindWindowW(W(className), nullptr));
}

std::vector<TUchwyt> TWindowsWin::TopWindowsOfClass(const std::u16string& className) {
  std::vector<TUchwyt> okna;
  HWND h = nullptr;
  // A cap against a list that changes under the walk and never ends.
  for (int i = 0; i < 100000; ++i) {
    h = ::FindWindowExW(nullptr, h, W(className), nullptr);
    if (h == nullptr) break;
    okna.push_back(Uchwyt(h));
  }
  return okna;
}

std::intptr_t TWindowsWin::Send(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) {
  return ::SendMessageW(Okno(h), msg, w, l);
}

bool TWindowsWin::Post(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) {
  return ::PostMessageW(Okno(h), msg, w, l) != 0;
}

bool TWindowsWin::IsWindow(TUchwyt h) { return h != 0 && ::IsWindow(Okno(h)); }

void TWindowsWin::SendCopyData(TUchwyt h, const TKeyCopyData& record) {
  // The buffer lives only during the call; the receiver copies what it needs.
  TKeyCopyDataBajty bufor = SpakujKeyCopyData(record);
  COPYDATASTRUCT cds{};
  cds.dwData = 0;
  cds.cbData = static_cast<DWORD>(bufor.size());
  cds.lpData = bufor.data();
  // Called from inside the keyboard hook: a configurator that hangs must not hold
  // the whole desktop's input for longer than the system grants the hook.
  DWORD_PTR wynik = 0;
  ::SendMessageTimeoutW(Okno(h), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        250, &wynik);
}

TUchwyt TWindowsWin::Foreground() { return Uchwyt(::GetForegroundWindow()); }

bool TWindowsWin::GetPlacement(TUchwyt h, TUmiejscowienie& out) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!::GetWindowPlacement(Okno(h), &wp)) return false;
  out.showCmd = wp.showCmd;
  out.normal = TProstokat{wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
                          wp.rcNormalPosition.bottom};
  return true;
}

bool TWindowsWin::SetPlacement(TUchwyt h, const TUmiejscowienie& p) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!::GetWindowPlacement(Okno(h), &wp)) return false;
  wp.showCmd = p.showCmd;
  wp.rcNormalPosition = RECT{p.normal.Left, p.normal.Top, p.normal.Right, p.normal.Bottom};
  return ::SetWindowPlacement(Okno(h), &wp) != 0;
}

std::vector<TProstokat> TWindowsWin::MonitorWorkAreas() {
  std::vector<TProstokat> obszary;
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR m, HDC, LPRECT, LPARAM dane) -> BOOL {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (::GetMonitorInfoW(m, &mi)) {
          reinterpret_cast<std::vector<TProstokat>*>(dane)->push_back(
              TProstokat{mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&obszary));
  return obszary;
}

// ---------------------------------------------------------------- clock

std::uint32_t TClockWin::TickCount() { return ::GetTickCount(); }

std::uint32_t TClockWin::LastInputTick() {
  LASTINPUTINFO li{};
  li.cbSize = sizeof li;
  if (!::GetLastInputInfo(&li)) return ::GetTickCount();
  return li.dwTime;
}

void TClockWin::Wait(std::uint32_t ms) {
  // An event nobody signals: the wait always runs its full time.
  HANDLE e = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (e == nullptr) {
    ::Sleep(ms);
    return;
  }
  ::WaitForSingleObject(e, ms);
  ::CloseHandle(e);
}

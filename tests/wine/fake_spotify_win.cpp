// A stand-in for the Spotify client in the engine's tests, copied as
// Spotify.exe: one top-level window of the player's class. Its title lists the
// application commands it received, "Spotify: 46 11"; a command whose wParam
// was not the window itself or whose device bits were set is marked with "!".
// With a window handle (decimal) on the command line the window is a dialog
// owned by that window.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

LRESULT CALLBACK Procedura(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_APPCOMMAND) {
    wchar_t tytul[512] = {};
    ::GetWindowTextW(h, tytul, 512);
    const unsigned slowo = HIWORD(static_cast<DWORD>(l));
    std::wstring s = std::wstring(tytul) + L" " + std::to_wstring(slowo);
    if (reinterpret_cast<HWND>(w) != h || LOWORD(static_cast<DWORD>(l)) != 0) s += L"!";
    ::SetWindowTextW(h, s.c_str());
    return TRUE;
  }
  if (msg == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(h, msg, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instancja, HINSTANCE, LPWSTR linia, int) {
  HWND wlasciciel = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(linia, nullptr, 10)));
  WNDCLASSW wc{};
  wc.lpfnWndProc = Procedura;
  wc.hInstance = instancja;
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"Chrome_WidgetWin_0";
  ::RegisterClassW(&wc);
  const DWORD styl = wlasciciel != nullptr ? WS_POPUP | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPEDWINDOW;
  HWND h = ::CreateWindowExW(0, wc.lpszClassName, L"Spotify:", styl | WS_VISIBLE, 700, 20, 300, 150, wlasciciel, nullptr,
                             instancja, nullptr);
  if (h == nullptr) return 1;
  MSG m;
  while (::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
  return 0;
}

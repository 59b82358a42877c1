// Stands in for the configurator in the engine's capture tests.
//
//   fake_konfig <record file> <message number>
//
// Creates a window, asks the engine named by the identity file to capture keys
// for it (1025 with the window) and posts 1027 <message number>, whose command
// the test uses to tell when the engine has handled the request. Every
// WM_COPYDATA is appended at once to the record file as one line
// "size vkCode scanCode flags down". A thread message WM_APP ends the capture
// (1025 with 0, then the same 1027 again) and the program; the exit code is the
// number of records received, 100 when no engine runs, 101 on any other failure.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/v_WM.h"
#include "common/v_id.h"

namespace {

std::wstring g_plik;
int g_rekordy = 0;

LRESULT CALLBACK Procedura(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
    TKeyCopyData r;
    const bool ok = RozpakujKeyCopyData(static_cast<const std::uint8_t*>(cds->lpData), cds->cbData, r);
    if (FILE* f = _wfopen(g_plik.c_str(), L"a")) {
      std::fprintf(f, "%lu %lu %lu %lu %d\n", static_cast<unsigned long>(cds->cbData),
                   ok ? static_cast<unsigned long>(r.Key.vkCode) : 0UL,
                   ok ? static_cast<unsigned long>(r.Key.ScanCode) : 0UL, ok ? static_cast<unsigned long>(r.flags) : 0UL,
                   ok && r.down ? 1 : 0);
      std::fclose(f);
    }
    ++g_rekordy;
    return TRUE;
  }
  return ::DefWindowProcW(h, msg, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instancja, HINSTANCE, LPWSTR, int) {
  if (__argc < 3) return 101;
  g_plik = __wargv[1];
  const WPARAM numer = static_cast<WPARAM>(static_cast<std::uint32_t>(std::wcstol(__wargv[2], nullptr, 10)));
  TVornID id;
  if (!CzytajID(id)) return 100;

  WNDCLASSW wc{};
  wc.lpfnWndProc = Procedura;
  wc.hInstance = instancja;
  wc.lpszClassName = L"VornTestKonfig";
  if (!::RegisterClassW(&wc)) return 101;
  HWND okno = ::CreateWindowExW(0, wc.lpszClassName, L"VornTestKonfig", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, instancja, nullptr);
  if (okno == nullptr) return 101;

  ::PostThreadMessageW(id.IdWatku, WmVornPrzechwyt, reinterpret_cast<WPARAM>(okno), 0);
  ::PostThreadMessageW(id.IdWatku, WmVornKomunikat, numer, 0);
  // A test that dies must not leave this program waiting for ever.
  ::SetTimer(okno, 1, 60000, nullptr);

  MSG m{};
  while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_APP || (m.message == WM_TIMER && m.hwnd == okno)) break;
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  ::PostThreadMessageW(id.IdWatku, WmVornPrzechwyt, 0, 0);
  ::PostThreadMessageW(id.IdWatku, WmVornKomunikat, numer, 0);
  ::DestroyWindow(okno);
  return g_rekordy;
}

// VornZamknij: ends the running engine the way the engine expects to be ended
// (WM_CLOSE to the thread its identity file names), without the question a
// second copy of the engine would ask and without killing it, then waits until
// its process is gone so that its files can be replaced. The installer and the
// uninstaller run it before they touch the program folder.
//
// Exit codes: 0 no engine was running, 3 an engine was running and has ended,
// 1 an engine still runs after the wait (or could not be asked to end).
#include <windows.h>

#include "common/v_dll.h"
#include "common/v_id.h"

namespace {

constexpr DWORD kCzekajMs = 15000;
constexpr int kNieDzialal = 0;
constexpr int kNadalDziala = 1;
constexpr int kZamkniety = 3;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  OgraniczKatalogiDll();
  TVornID id;
  if (!CzytajID(id)) return kNieDzialal;
  // Opened before the post, so the wait cannot miss an engine that ends at once
  // and a recycled process id cannot be waited for by mistake.
  HANDLE proces = ::OpenProcess(SYNCHRONIZE, FALSE, id.IdProcesu);
  if (!::PostThreadMessageW(id.IdWatku, WM_CLOSE, 0, 0)) {
    if (proces != nullptr) ::CloseHandle(proces);
    // The thread is gone although the file was held a moment ago: ask again.
    return CzytajID(id) ? kNadalDziala : kZamkniety;
  }
  int wynik = kNadalDziala;
  if (proces != nullptr) {
    if (::WaitForSingleObject(proces, kCzekajMs) == WAIT_OBJECT_0) wynik = kZamkniety;
    ::CloseHandle(proces);
  } else {
    // Without a process handle the identity file tells when the engine is gone.
    for (DWORD t = 0; t < kCzekajMs; t += 100) {
      if (!CzytajID(id)) { wynik = kZamkniety; break; }
      ::Sleep(100);
    }
  }
  return wynik;
}

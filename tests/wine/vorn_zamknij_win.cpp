// Closes the running engine as a second copy does after Yes: WM_CLOSE to the
// thread named by the identity file. Exit code 0 when a message was posted,
// 1 when no engine runs.
#include <windows.h>

#include "common/v_id.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  TVornID id;
  if (!CzytajID(id)) return 1;
  return ::PostThreadMessageW(id.IdWatku, WM_CLOSE, 0, 0) ? 0 : 1;
}

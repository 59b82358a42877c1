#include "common/v_dll.h"

#include <windows.h>

void OgraniczKatalogiDll() {
  // Looked up by name: systems without the update that added it (and older Wine)
  // lack the export, and a static import would keep the program from starting.
  using TFunkcja = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return;
  const auto ustaw =
      reinterpret_cast<TFunkcja>(reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (ustaw != nullptr) {
    ustaw(LOAD_LIBRARY_SEARCH_SYSTEM32);
  } else {
    // The older guard: at least keep the current folder out of the search.
    ::SetDllDirectoryW(L"");
  }
}

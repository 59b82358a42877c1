#include "common/v_sciezka.h"

#include <windows.h>

std::u16string SciezkaProgramu() {
  // MAX_PATH is not a limit for long-path aware programs: grow until the name fits.
  std::wstring bufor(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, bufor.data(), static_cast<DWORD>(bufor.size()));
    if (n == 0) return {};
    if (n < bufor.size()) {
      bufor.resize(n);
      break;
    }
    if (bufor.size() >= 32768) return {};
    bufor.resize(bufor.size() * 2);
  }
  return std::u16string(bufor.begin(), bufor.end());
}

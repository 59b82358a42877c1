// VornMsg N: makes the running engine fire every command whose trigger is
// message N. A GUI-subsystem program that never creates a window, so shortcuts
// and scheduled tasks can start it without anything flashing on the screen; it
// reports nothing and always ends with exit code 0.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cwctype>

#include "common/v_dll.h"
#include "common/v_id.h"
#include "common/v_WM.h"

namespace {

// A signed 32-bit decimal number; anything else (including a number out of
// range or trailing characters) gives 0. Leading blanks are skipped.
std::int32_t CzytajNumer(const wchar_t* tekst) {
  if (tekst == nullptr) return 0;
  while (*tekst == L' ' || *tekst == L'\t') ++tekst;
  bool ujemna = false;
  if (*tekst == L'+' || *tekst == L'-') ujemna = *tekst++ == L'-';
  if (*tekst == L'\0') return 0;
  std::int64_t v = 0;
  for (; *tekst != L'\0'; ++tekst) {
    if (*tekst < L'0' || *tekst > L'9') return 0;
    v = v * 10 + (*tekst - L'0');
    if (v > 2147483648LL) return 0;
  }
  if (ujemna) v = -v;
  if (v > INT32_MAX) return 0;
  return static_cast<std::int32_t>(v);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  OgraniczKatalogiDll();
  // The reader protocol deletes a file no engine holds any more, then reads the
  // record; no record, no engine.
  TVornID id;
  if (!CzytajID(id)) return 0;
  const std::int32_t n = __argc > 1 ? CzytajNumer(__wargv[1]) : 0;
  // wParam carries the 32-bit two's-complement value; the engine reads it back as signed.
  ::PostThreadMessageW(id.IdWatku, WmVornKomunikat, static_cast<WPARAM>(static_cast<std::uint32_t>(n)), 0);
  return 0;
}

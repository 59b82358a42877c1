/*
 * Reads and sets window text, converting between the portable and the system strings.
 */
#include "configurator/vk_Tekst_win.h"

namespace vk {

std::u16string TekstOkna(HWND h) {
  const int n = ::GetWindowTextLengthW(h);
  // One extra place for the terminating null; the resize drops it.
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  const int m = ::GetWindowTextW(h, w.data(), n + 1);
  w.resize(static_cast<size_t>(m < 0 ? 0 : m));
  return U16(w);
}

void UstawTekst(HWND h, std::u16string_view tekst) { ::SetWindowTextW(h, WStr(tekst).c_str()); }

}  // namespace vk

// Text services on Windows: the ANSI code page and the decimal separator come from
// the system, and code pages without a built-in table go to its converters.
#include <windows.h>

#include <climits>

#include "xml/rvXML_text.h"

namespace rvxml::detail {

unsigned PlatformAnsiCodePage() {
  static const unsigned acp = GetACP();
  return acp;
}

char16_t PlatformDecimalSeparator() {
  // Read once, as the user's settings are read at program start.
  static const char16_t separator = [] {
    wchar_t buf[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 0 && buf[0] != 0)
      return static_cast<char16_t>(buf[0]);
    return u'.';
  }();
  return separator;
}

bool PlatformDecode(std::string_view bytes, unsigned codePage, std::u16string& out) {
  out.clear();
  if (bytes.empty()) return IsValidCodePage(codePage) != FALSE;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int inLen = static_cast<int>(bytes.size());
  // One byte never makes more than one UTF-16 unit in an 8-bit code page, and a
  // multi-byte one needs fewer; ask only when the guess is too small.
  out.resize(bytes.size());
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), inLen, reinterpret_cast<wchar_t*>(out.data()), inLen);
  if (n == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    n = MultiByteToWideChar(codePage, 0, bytes.data(), inLen, nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    n = MultiByteToWideChar(codePage, 0, bytes.data(), inLen, reinterpret_cast<wchar_t*>(out.data()), n);
  }
  if (n <= 0) {
    out.clear();
    return false;
  }
  out.resize(static_cast<std::size_t>(n));
  return true;
}

bool PlatformEncode(std::u16string_view text, unsigned codePage, std::string& out) {
  out.clear();
  if (text.empty()) return IsValidCodePage(codePage) != FALSE;
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const auto* src = reinterpret_cast<const wchar_t*>(text.data());
  const int inLen = static_cast<int>(text.size());
  // Unmappable characters become the code page's default character rather than a
  // look-alike, as with the built-in tables. Some code pages refuse the flag.
  DWORD flags = WC_NO_BEST_FIT_CHARS;
  int n = WideCharToMultiByte(codePage, flags, src, inLen, nullptr, 0, nullptr, nullptr);
  if (n == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    n = WideCharToMultiByte(codePage, flags, src, inLen, nullptr, 0, nullptr, nullptr);
  }
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  n = WideCharToMultiByte(codePage, flags, src, inLen, out.data(), n, nullptr, nullptr);
  if (n <= 0) {
    out.clear();
    return false;
  }
  out.resize(static_cast<std::size_t>(n));
  return true;
}

}  // namespace rvxml::detail

// Text at the Win32 boundary: the portable code speaks UTF-16 in std::u16string,
// the system wchar_t; on Windows both are the same code units.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vk {

inline const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::wstring WStr(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
inline std::u16string U16(std::wstring_view s) { return std::u16string(s.begin(), s.end()); }
std::u16string TekstOkna(HWND h);
void UstawTekst(HWND h, std::u16string_view tekst);

}  // namespace vk

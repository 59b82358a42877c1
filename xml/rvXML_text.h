// Text services of the document library: code pages, case mapping, the locale's
// decimal separator. Portable; the Windows build asks the system for the ANSI code
// page and the separator and converts code pages that the built-in tables lack.
#pragma once

#include <string>
#include <string_view>

namespace rvxml {

constexpr unsigned kCodePageUtf8 = 65001;

// The system ANSI code page: GetACP() on Windows, 1250 elsewhere, unless a test
// pinned another with SetSystemAnsiCodePage (0 restores the system's).
unsigned SystemAnsiCodePage();
void SetSystemAnsiCodePage(unsigned codePage);

// 8-bit text <-> UTF-16. Built-in tables for 1250, 1251, 1252 and a UTF-8 codec;
// other code pages go to the system's converter on Windows and to 1252 elsewhere.
// Characters a code page lacks become '?'; invalid UTF-8 becomes U+FFFD. Code page 0
// means the system ANSI code page.
std::u16string DecodeCodePage(std::string_view bytes, unsigned codePage);
std::string EncodeCodePage(std::u16string_view text, unsigned codePage);
inline std::u16string DecodeAnsi(std::string_view bytes) { return DecodeCodePage(bytes, SystemAnsiCodePage()); }
inline std::string EncodeAnsi(std::u16string_view text) { return EncodeCodePage(text, SystemAnsiCodePage()); }
std::string ToUtf8(std::u16string_view text);
// The 256 characters of a built-in single-byte code page (0 = the system's) whose
// bytes below 0x80 are ASCII and whose others are all characters from 0x80 up, so
// that markup can be read from the bytes themselves; nullptr for any other.
const char16_t* SingleByteTable(unsigned codePage);
std::u16string FromUtf8(std::string_view bytes);

// Full Unicode upper-casing (one character may become several: "ß" -> "SS").
std::u16string UpperCaseFull(std::u16string_view text);
// Equal after full upper-casing of both sides; allocates nothing.
bool SameTextFull(std::u16string_view a, std::u16string_view b);
// Upper-cases the ASCII letters a..z only.
std::u16string UpperCaseAscii(std::u16string_view text);
// One-to-one upper-casing per character, as the locale's rules do it for typed text.
std::u16string UpperCaseSimple(std::u16string_view text);

// The user's decimal separator ('.' outside Windows unless set; 0 restores the system's).
char16_t DecimalSeparator();
void SetDecimalSeparator(char16_t separator);

namespace detail {
// What the platform file (rvXML_text_win.cpp or rvXML_text_posix.cpp) supplies.
unsigned PlatformAnsiCodePage();
char16_t PlatformDecimalSeparator();
// Conversion by the system for code pages without a built-in table; false when the
// system cannot convert with that code page (the caller then uses 1252).
bool PlatformDecode(std::string_view bytes, unsigned codePage, std::u16string& out);
bool PlatformEncode(std::u16string_view text, unsigned codePage, std::string& out);
}  // namespace detail

}  // namespace rvxml

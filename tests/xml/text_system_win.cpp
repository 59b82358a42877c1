// The text services against the system's own answers (Windows only).
#ifdef _WIN32
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "xml/rvXML_text.h"

namespace {

using namespace rvxml;

// Flags of 0 let the system map undefined bytes its own way instead of failing. One output unit
// per byte is enough for the single-byte code pages compared here, and a result of 0 gives an
// empty string. wchar_t has 16 bits on Windows, so the copy to char16_t loses nothing.
std::u16string SystemDecode(const std::string& bytes, unsigned codePage) {
  std::wstring out(bytes.size(), L'\0');
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                    static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return std::u16string(out.begin(), out.end());
}

TEST(SystemText, BuiltInTablesMatchTheSystem) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (unsigned cp : {1250u, 1251u, 1252u}) EXPECT_EQ(DecodeCodePage(all, cp), SystemDecode(all, cp)) << cp;
}

TEST(SystemText, OtherCodePagesGoToTheSystem) {
  EXPECT_EQ(DecodeCodePage("\x82", 437), u"é");
  EXPECT_EQ(EncodeCodePage(u"é", 437), "\x82");
  // The bytes 82 A0 form one character in this code page, so three bytes decode to two characters.
  EXPECT_EQ(DecodeCodePage("a\x82\xA0", 932), u"aあ");
  EXPECT_EQ(EncodeCodePage(u"aあ", 932), "a\x82\xA0");
  // No look-alike letters: what the code page lacks is its default character.
  EXPECT_EQ(EncodeCodePage(u"ł", 437), "?");
}

TEST(SystemText, UnpinnedSettingsComeFromTheSystem) {
  // Zero removes a pinned value, so the next query has to ask the system.
  SetSystemAnsiCodePage(0);
  EXPECT_EQ(SystemAnsiCodePage(), GetACP());
  SetDecimalSeparator(0);
  wchar_t buf[8] = {};
  ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8), 0);
  EXPECT_EQ(DecimalSeparator(), static_cast<char16_t>(buf[0]));
}

}  // namespace
#endif

// Code pages, the UTF-8 codec and the pinned system settings.
#include <gtest/gtest.h>

#include <string>

#include "xml/rvXML_text.h"

namespace {

using namespace rvxml;

// Restores the system's values after a test that pins them.
class PinnedSettings : public ::testing::Test {
 protected:
  // GoogleTest calls this even when a check in the test body has failed, so a pinned value can't
  // leak into later tests of the same process.
  void TearDown() override {
    SetSystemAnsiCodePage(0);
    SetDecimalSeparator(0);
  }
};

struct CodePageCase {
  unsigned codePage;
  // A std::string built with an explicit length can hold a zero byte, as in the "a\0b" row; built
  // from the bare literal it would end before the zero.
  std::string bytes;
  std::u16string text;
};

TEST(CodePage, BuiltInTablesConvertBothWays) {
  const CodePageCase cases[] = {
      {1250, "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", u"ąćęłńóśźż"},
      {1250, "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF", u"ĄĆĘŁŃÓŚŹŻ"},
      {1250, "Zapisz \x80 <a b=\"1\"/>\r\n", u"Zapisz € <a b=\"1\"/>\r\n"},
      {1251, "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 \xA8\xB8 \x88", u"Привет, мир Ёё €"},
      {1252, "\x80\x82\x83\x8A\x8C\x8E\x9F \xE9\xDF\xFF", u"€‚ƒŠŒŽŸ éßÿ"},
      // Bytes the code page leaves undefined stand for the control character of
      // the same value, as on Windows.
      {1250, "\x81\x83\x88\x90\x98", u"\u0081\u0083\u0088\u0090\u0098"},
      {1251, "\x98", u"\u0098"},
      {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {1252, std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {1250, "", u""},
  };
  // Each row is checked in both directions, so only reversible pairs belong in this table. Text
  // that loses characters when encoded goes into MissingCharactersBecomeQuestionMarks.
  for (const CodePageCase& c : cases) {
    EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.text) << "decoding with " << c.codePage;
    EXPECT_EQ(EncodeCodePage(c.text, c.codePage), c.bytes) << "encoding with " << c.codePage;
  }
}

// Getting all 256 bytes back also proves that no two bytes of a code page decode to the same
// character.
TEST(CodePage, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (unsigned cp : {1250u, 1251u, 1252u}) {
    const std::u16string text = DecodeCodePage(all, cp);
    // Stops the test on a wrong length, because the loop below indexes text up to 0x7F.
    ASSERT_EQ(text.size(), 256u) << cp;
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(text[b], static_cast<char16_t>(b)) << cp << " byte " << b;
    EXPECT_EQ(EncodeCodePage(text, cp), all) << cp;
  }
}

// Encoding only, since "?" decodes to a question mark and not to the lost character. x, U+1F600, y
// is four UTF-16 units but gives three bytes, the surrogate pair counting once.
TEST(CodePage, MissingCharactersBecomeQuestionMarks) {
  const CodePageCase cases[] = {
      {1250, "?a?", u"ЖaЯ"},
      {1251, "?", u"ą"},
      {1252, "?\xE9?", u"łéŻ"},
      {1252, "?", u"\u0100"},
      // A character outside the BMP is one character, so one mark.
      {1250, "x?y", u"x\U0001F600y"},
      {1252, "??", u"\xD800\xDC00\xDC00"},  // a pair, then a lone low surrogate
  };
  for (const CodePageCase& c : cases)
    EXPECT_EQ(EncodeCodePage(c.text, c.codePage), c.bytes) << "encoding with " << c.codePage;
}

#ifndef _WIN32
// Both pages really differ from 1252: in 437 the byte 0x80 is Ç, and 28592 (ISO 8859-2) has a byte
// for ł, which here becomes "?".
TEST(CodePage, OtherCodePagesActAs1252OutsideWindows) {
  EXPECT_EQ(DecodeCodePage("\x80\xE9\x81", 437), u"€é\u0081");
  EXPECT_EQ(EncodeCodePage(u"€éł", 28592), "\x80\xE9?");
}
#endif

TEST_F(PinnedSettings, AnsiFollowsThePinnedCodePage) {
  SetSystemAnsiCodePage(1251);
  EXPECT_EQ(SystemAnsiCodePage(), 1251u);
  EXPECT_EQ(DecodeAnsi("\xC0"), u"А");
  EXPECT_EQ(EncodeAnsi(u"Ж"), "\xC6");
  EXPECT_EQ(DecodeCodePage("\xC0", 0), u"А");  // 0 names the system code page
  // UTF-8 can be pinned as the system code page too, and one character then encodes to two bytes.
  SetSystemAnsiCodePage(kCodePageUtf8);
  EXPECT_EQ(EncodeAnsi(u"ł"), "\xC5\x82");
  SetSystemAnsiCodePage(1250);
  EXPECT_EQ(DecodeAnsi("\xB3"), u"ł");
  // Zero removes the pin. The value that returns is fixed only outside Windows, so elsewhere the
  // test can just require that it isn't zero.
  SetSystemAnsiCodePage(0);
#ifndef _WIN32
  EXPECT_EQ(SystemAnsiCodePage(), 1250u);
#endif
  EXPECT_NE(SystemAnsiCodePage(), 0u);
}

TEST_F(PinnedSettings, DecimalSeparatorCanBePinned) {
  SetDecimalSeparator(u',');
  EXPECT_EQ(DecimalSeparator(), u',');
  SetDecimalSeparator(0);
#ifndef _WIN32
  EXPECT_EQ(DecimalSeparator(), u'.');
#endif
  EXPECT_NE(DecimalSeparator(), 0);
}

struct Utf8Case {
  // Names the row in failure messages, where raw invalid bytes would be hard to recognise.
  const char* what;
  std::string bytes;
  std::u16string text;
};

TEST(Utf8, ValidTextRoundTrips) {
  const Utf8Case cases[] = {
      {"empty", "", u""},
      {"ASCII with a zero", std::string("a\0z", 3), std::u16string(u"a\0z", 3)},
      {"two bytes", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", u"zażółć"},
      {"three bytes", "\xE2\x82\xAC\xEF\xBF\xBF", u"€\uFFFF"},
      {"last before surrogates, first after", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
      {"four bytes", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"first and last supplementary", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.what;
    EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.what;
    // The code page functions must give the same result as the direct codec when handed
    // kCodePageUtf8.
    EXPECT_EQ(DecodeCodePage(c.bytes, kCodePageUtf8), c.text) << c.what;
    EXPECT_EQ(EncodeCodePage(c.text, kCodePageUtf8), c.bytes) << c.what;
  }
}

// F0 9F 98 is a valid start cut short, so it gives one mark. ED A0 80 gives three: after ED only
// 80 to 9F may follow, so ED stands alone, and A0 and 80 can't start a sequence.
TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  // One U+FFFD for each longest start of a valid sequence, and one for each byte
  // that cannot start one.
  const Utf8Case cases[] = {
      {"stray continuations", "\x80\xBF" "a", u"\uFFFD\uFFFDa"},
      {"overlong two bytes", "\xC0\xAF\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"never valid", "\xF5\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"},
      {"truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
      {"truncated before ASCII", "\xE2\x82" "b\xC5", u"\uFFFDb\uFFFD"},
      {"truncated before a new lead", "\xE2\xC5\x82", u"\uFFFDł"},
  };
  // Decoding only, because U+FFFD encodes as EF BF BD and the original bytes are gone.
  for (const Utf8Case& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.what;
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacementCharacter) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\xBD" "b"
  // written as one would read \xBDb.
  const Utf8Case cases[] = {
      {"high at the end", "a\xEF\xBF\xBD", u"a\xD800"},
      {"low alone", "\xEF\xBF\xBD" "b", u"\xDC00" u"b"},
      {"high before a letter", "\xEF\xBF\xBD" "c", u"\xDBFF" u"c"},
      {"pair in the wrong order", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDC00\xD800"},
      {"high before a valid pair", "\xEF\xBF\xBD\xF0\x9F\x98\x80", u"\xD800\xD83D\xDE00"},
  };
  // A lone high surrogate uses up just its own unit. In D800 D83D DE00 the first becomes EF BF BD,
  // and D83D is still there to pair with DE00 as F0 9F 98 80.
  for (const Utf8Case& c : cases) EXPECT_EQ(ToUtf8(c.text), c.bytes) << c.what;
}

}  // namespace

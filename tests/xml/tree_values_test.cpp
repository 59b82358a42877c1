// Escaping, decoding and the typed views of values.
#include <cstdint>
#include <limits>
#include <optional>

#include "tests/xml/tree_test_util.h"

namespace {

using rvxml_test::PinnedLocaleTest;
using rvxml_test::Show;

// Checks how text, booleans, integers and floats turn into the raw form kept in ValueRAW and how
// they are read back. Most tests run a table of inputs and expected results: reading is probed by
// writing ValueRAW directly, writing by calling a setter and looking at ValueRAW. The tests that
// depend on the decimal separator run on the PinnedLocaleTest fixture, since the separator is set
// through a free function and not per attribute. The last tests go through nodes and attribute
// lists, where the type of the argument picks the setter or getter.
struct TextCase {
  std::u16string_view in;
  std::u16string_view out;
};

TEST(rvXMLEscape, ReplacesMarkupAndControlCharacters) {
  // Escaping is not idempotent: text that already reads &amp; gets its ampersand escaped again.
  // The last row passes its length, 3, because a view made from the literal alone would end at the
  // zero inside it; that zero goes through unchanged.
  const TextCase cases[] = {
      {u"plain text", u"plain text"},
      {u"a<b&c\"d'e>f", u"a&lt;b&amp;c&quot;d&apos;e&gt;f"},
      {u"\t\n\r", u"&#9;&#10;&#13;"},
      {u"\x01\x1f", u"&#1;&#31;"},
      {u"&amp;", u"&amp;amp;"},
      {u"zażółć ÿ €", u"zażółć ÿ €"},
      {std::u16string_view(u"a\0b", 3), std::u16string_view(u"a\0b", 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Show(rvXMLEscape(c.in)), Show(c.out)) << "input: " << Show(c.in);
}

TEST(rvXMLDecode, SinglePassWithKnownEntitiesOnly) {
  // A character produced by an entity is not scanned again, so &amp;lt; stops at &lt;. Numbers are
  // decoded from 1 to 31 in plain decimal only, which leaves &#65;, &#0;, &#x9; and &#09; as they
  // are. In && followed by lt; the first ampersand is copied and the second still starts an
  // entity.
  const TextCase cases[] = {
      {u"&AMP;", u"&"},
      {u"&Quot;&gT;&lt;&aPos;&amp;", u"\"><'&"},
      {u"&amp;apos;", u"&apos;"},
      {u"&amp;lt;", u"&lt;"},
      {u"&#9;&#10;&#1;&#31;", u"\t\n\x01\x1f"},
      {u"&#65;", u"&#65;"},
      {u"&#32;&#0;&#x9;&#09;&#-1;&#;", u"&#32;&#0;&#x9;&#09;&#-1;&#;"},
      {u"&amp &nbsp; & &&lt;", u"&amp &nbsp; & &<"},
      {u"tail &", u"tail &"},
      {u"&#9", u"&#9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Show(rvXMLDecode(c.in)), Show(c.out)) << "input: " << Show(c.in);
}

TEST(rvXMLValue, EveryCharacterSurvivesSetAndGet) {
  std::u16string all;
  for (char16_t c = 1; c < 0x180; ++c) all += c;
  // Text that already looks escaped has to come back as typed, not as an ampersand and a tab.
  all += u"&amp;&#9;";
  TrvXMLAttr a;
  a.SetValue(all);
  // The round trip below says nothing about what was stored, so the raw text is checked for
  // characters that could end a tag or a quoted value.
  EXPECT_EQ(a.ValueRAW.find_first_of(u"<>\"'\t\n"), std::u16string::npos);
  EXPECT_EQ(Show(a.Value()), Show(all));
}

TEST(rvXMLValue, BoolReadsKnownWordsAndFallsBack) {
  struct Case {
    std::u16string_view raw;
    std::optional<bool> value;  // nullopt: the default
  };
  // Nothing is trimmed, so a leading space is enough for the default. TRUEX has five letters, as
  // many as FALSE, and so is turned down by the word comparison and not by the length check.
  const Case cases[] = {
      {u"T", true},      {u"t", true},     {u"TRUE", true},   {u"true", true},   {u"1", true},
      {u"F", false},     {u"f", false},    {u"False", false}, {u"0", false},     {u"yes", std::nullopt},
      {u"", std::nullopt}, {u" T", std::nullopt}, {u"2", std::nullopt}, {u"TRUEX", std::nullopt},
  };
  for (const auto& c : cases) {
    TrvXMLAttr a;
    a.ValueRAW = c.raw;
    // Both defaults are tried so that a fallback cannot pass for a parsed value: for yes the
    // result must follow df, for T it must not.
    for (bool df : {false, true})
      EXPECT_EQ(a.GetValueBoolDf(df), c.value.value_or(df)) << "raw: " << Show(c.raw) << " default " << df;
  }
  TrvXMLAttr a;
  a.SetValueBool(true);
  EXPECT_EQ(Show(a.ValueRAW), "T");
  a.SetValueBool(false);
  EXPECT_EQ(Show(a.ValueRAW), "F");
}

TEST(rvXMLValue, IntReadsSigned32BitDecimalOnly) {
  struct Case {
    std::u16string_view raw;
    std::optional<std::int64_t> value;
  };
  // 1099511627776 is 2 to the power of 40, whose low 32 bits are all zero: a reader that cut the
  // number down instead of checking its range would return 0 here, not the default.
  const Case cases[] = {
      {u"-5", -5},
      {u"0", 0},
      {u"+7", 7},
      {u"007", 7},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483648LL},
      {u"2147483648", std::nullopt},
      {u"-2147483649", std::nullopt},
      {u"1099511627776", std::nullopt},
      {u"99999999999999999999999", std::nullopt},
      {u"12abc", std::nullopt},
      {u"", std::nullopt},
      {u"-", std::nullopt},
      {u" 5", std::nullopt},
      {u"5 ", std::nullopt},
      {u"0x10", std::nullopt},
      {u"$10", std::nullopt},
      {u"1.0", std::nullopt},
  };
  for (const auto& c : cases) {
    TrvXMLAttr a;
    a.ValueRAW = c.raw;
    // No row parses to 42, so a 42 can come only from the default.
    EXPECT_EQ(a.GetValueIntDf(42), c.value.value_or(42)) << "raw: " << Show(c.raw);
  }
}

TEST(rvXMLValue, IntDefaultIsTakenAsSigned32Bit) {
  TrvXMLAttr a;
  a.ValueRAW = u"bad";
  // The low 32 bits of the default are kept and read as signed: 0x100000005 leaves 5, 0xFFFFFFFF
  // is -1, and the smallest 64-bit value has no low bits set and gives 0.
  const struct {
    std::int64_t df;
    std::int64_t expected;
  } cases[] = {
      {-1, -1},
      {0x100000005LL, 5},
      {0xFFFFFFFFLL, -1},
      {2147483648LL, -2147483648LL},
      {std::numeric_limits<std::int64_t>::min(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(a.GetValueIntDf(c.df), c.expected) << "default " << c.df;
  EXPECT_EQ(a.ValueDf(0x100000005LL), 5);
  EXPECT_EQ(a.ValueInt(), 0);
}

TEST(rvXMLValue, IntWritesFull64BitText) {
  TrvXMLAttr a;
  a.SetValueInt(std::int64_t{1} << 40);
  EXPECT_EQ(Show(a.ValueRAW), "1099511627776");
  // The stored text is beyond 32 bits, so reading it back yields the default although writing kept
  // every digit.
  EXPECT_EQ(a.GetValueIntDf(-3), -3);
  a.SetValueInt(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Show(a.ValueRAW), "-9223372036854775808");
  a.SetValueInt(-12);
  EXPECT_EQ(a.ValueInt(), -12);
}

using rvXMLFloat = PinnedLocaleTest;

TEST_F(rvXMLFloat, WritesGeneralFormatWith15Digits) {
  // Fixed notation covers decimal exponents from -5 to 14: 123456789012345 stays plain while 1e15
  // turns into 1E15. Two thirds ends in 7 because the fifteenth digit is rounded.
  const struct {
    long double v;
    std::u16string_view dot;
  } cases[] = {
      {0.0L, u"0"},
      {-0.0L, u"0"},
      {1.5L, u"1.5"},
      {-2.25L, u"-2.25"},
      {100.0L, u"100"},
      {0.1L, u"0.1"},
      {1.0L / 3, u"0.333333333333333"},
      {2.0L / 3, u"0.666666666666667"},
      {123456789012345.0L, u"123456789012345"},
      {1e15L, u"1E15"},
      {1234567890123456789.0L, u"1.23456789012346E18"},
      {1e-5L, u"0.00001"},
      {1.25e-5L, u"0.0000125"},
      {1e-6L, u"1E-6"},
      {-1.5e-7L, u"-1.5E-7"},
      {1e100L, u"1E100"},
      {std::numeric_limits<long double>::infinity(), u"INF"},
  };
  for (const auto& c : cases) {
    TrvXMLAttr a;
    rvxml::SetDecimalSeparator(u'.');
    a.SetValueExt(c.v);
    EXPECT_EQ(Show(a.ValueRAW), Show(c.dot)) << "value " << static_cast<double>(c.v);
    // The locale's separator is the one written.
    std::u16string comma(c.dot);
    for (auto& ch : comma)
      if (ch == u'.') ch = u',';
    rvxml::SetDecimalSeparator(u',');
    a.SetValueExt(c.v);
    EXPECT_EQ(Show(a.ValueRAW), Show(comma)) << "value " << static_cast<double>(c.v);
  }
}

TEST_F(rvXMLFloat, ReadsBothSeparatorsAndFallsBack) {
  // 1,2.3 fails under either separator, because both marks count as the same one and a number may
  // hold one of them. 1e99999 is well formed but overflows.
  const struct {
    std::u16string_view raw;
    std::optional<long double> value;
  } cases[] = {
      {u"1.5", 1.5L},      {u"1,5", 1.5L},       {u"-2.25e2", -225.0L}, {u"1E-6", 1e-6L},
      {u".5", 0.5L},       {u"5.", 5.0L},        {u"+3", 3.0L},         {u"0.1", 0.1L},
      {u"abc", std::nullopt}, {u"", std::nullopt}, {u".", std::nullopt}, {u"1.2.3", std::nullopt},
      {u"1,2.3", std::nullopt}, {u"1e", std::nullopt}, {u"1 ", std::nullopt}, {u"0x10", std::nullopt},
      {u"1e99999", std::nullopt},
  };
  for (char16_t sep : {u'.', u','}) {
    rvxml::SetDecimalSeparator(sep);
    for (const auto& c : cases) {
      TrvXMLAttr a;
      a.ValueRAW = c.raw;
      EXPECT_EQ(a.GetValueExtDf(-7.0L), c.value.value_or(-7.0L))
          << "raw: " << Show(c.raw) << " separator " << static_cast<char>(sep);
    }
  }
}

TEST_F(rvXMLFloat, OtherSeparatorIsTakenLiterally) {
  rvxml::SetDecimalSeparator(u'\'');
  TrvXMLAttr a;
  a.SetValueExt(2.5L);
  EXPECT_EQ(Show(a.ValueRAW), "2'5");
  EXPECT_EQ(a.ValueExt(), 2.5L);
  // Point and comma stand in for each other only when one of them is the current separator; here
  // the point is a stray character.
  a.ValueRAW = u"2.5";
  EXPECT_EQ(a.GetValueExtDf(9.0L), 9.0L);
}

TEST_F(rvXMLFloat, SetThenGetKeepsFifteenDigits) {
  for (long double v : {0.1L, -1234.5678L, 3.14159265358979L, 6.02214076e23L, 1e-300L}) {
    TrvXMLAttr a;
    a.SetValueExt(v);
    const long double back = a.ValueExt();
    // The ratio is compared, not the difference, so 1e-300 and 6.02214076e23 meet the same
    // tolerance. Rounding to 15 digits costs at most 5e-15 of the value.
    EXPECT_NEAR(static_cast<double>(back / v), 1.0, 1e-14) << Show(a.ValueRAW);
  }
  TrvXMLAttr a;
  a.SetValueExt(0.1L);
  EXPECT_EQ(a.ValueExt(), 0.1L) << "the text must be read at full precision";
}

TEST_F(rvXMLFloat, DefaultOverloadsPickTheTypedGetter) {
  TrvXMLNode n(u"n");
  n.SetValue(u"1");
  EXPECT_TRUE(n.ValueDf(false));
  EXPECT_EQ(n.ValueDf(5), 1);
  EXPECT_EQ(n.ValueDf(2.0), 1.0L);
  // Only the float getter accepts 0.5, so the boolean and integer calls give back their defaults.
  n.ValueRAW = u"0.5";
  EXPECT_FALSE(n.ValueDf(false));
  EXPECT_EQ(n.ValueDf(std::uint8_t{5}), 5);
  EXPECT_EQ(n.ValueDf(2.0f), 0.5L);
}

TEST_F(rvXMLFloat, AppendOverloadsStoreTypedText) {
  TrvXMLNode n(u"n");
  EXPECT_EQ(Show(n.Append(u"s", u"a<b")->ValueRAW), "a&lt;b");
  EXPECT_EQ(Show(n.Append(u"b", true)->ValueRAW), "T");
  EXPECT_EQ(Show(n.Append(u"i", -3)->ValueRAW), "-3");
  EXPECT_EQ(Show(n.Append(u"u", 4000000000u)->ValueRAW), "4000000000");
  EXPECT_EQ(Show(n.Append(u"f", 0.25)->ValueRAW), "0.25");
  EXPECT_EQ(n.Append(u"t", nSpec)->NodeType, nSpec);
  EXPECT_EQ(Show(n.Attr.Append(u"s", u"&")->ValueRAW), "&amp;");
  EXPECT_EQ(Show(n.Attr.Append(u"b", false)->ValueRAW), "F");
  EXPECT_EQ(Show(n.Attr.Append(u"i", std::int64_t{-9})->ValueRAW), "-9");
  EXPECT_EQ(Show(n.Attr.Append(u"f", 1.5L)->ValueRAW), "1.5");
  EXPECT_EQ(Show(TrvXMLAttr(u"x", u"\"q\"").ValueRAW), "&quot;q&quot;");
}

TEST_F(rvXMLFloat, NamedValueDefaultsApplyOnlyWhenMissing) {
  TrvXMLNode n(u"n");
  n.Append(u"empty");
  n.Append(u"num", u"12");
  n.Append(u"pi", u"x&y", nSpec);
  n.Attr.Append(u"empty");
  n.Attr.Append(u"num", u"12");

  EXPECT_EQ(Show(n.NodeValueDf(u"missing", u"df")), "df");
  // The lookup ignores case, and a child that exists without a value yields its empty text, not
  // df.
  EXPECT_EQ(Show(n.NodeValueDf(u"EMPTY", u"df")), "");
  EXPECT_EQ(Show(n.NodeValueDf(u"pi", u"df")), "x&y") << "value decoded, any kind";
  EXPECT_EQ(n.NodeValueDf(u"num", 0), 12);
  // The child exists, so its integer getter handles the default and narrows it to 5; for the
  // missing name in the next check the default comes back untouched.
  EXPECT_EQ(n.NodeValueDf(u"empty", 0x100000005LL), 5);
  EXPECT_EQ(n.NodeValueDf(u"missing", 0x100000005LL), 0x100000005LL);
  EXPECT_TRUE(n.NodeValueDf(u"missing", true));
  EXPECT_EQ(n.NodeValueDf(u"num", 0.5), 12.0L);

  EXPECT_EQ(Show(n.Attr.AttrValueDf(u"missing", u"df")), "df");
  EXPECT_EQ(Show(n.Attr.AttrValueDf(u"Empty", u"df")), "");
  EXPECT_EQ(n.Attr.AttrValueDf(u"num", 0), 12);
  EXPECT_EQ(n.Attr.AttrValueDf(u"empty", 7), 7);
  EXPECT_FALSE(n.Attr.AttrValueDf(u"missing", false));
  EXPECT_EQ(n.Attr.AttrValueDf(u"missing", 2.5f), 2.5L);
}

}  // namespace

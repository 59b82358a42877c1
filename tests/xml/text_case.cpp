// Upper-casing and comparison of names without regard to case.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "xml/rvXML_text.h"

// Counts allocations so that a test can show that comparing names allocates nothing.
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Kept out of line: inlined, GCC sees free() meet a pointer from operator new
// and takes the pair for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace rvxml;

struct UpperCase {
  std::u16string text;
  std::u16string full;
  std::u16string simple;
  std::u16string ascii;
};

TEST(UpperCase, FullSimpleAndAscii) {
  const UpperCase cases[] = {
      {u"", u"", u"", u""},
      {u"abc XYZ 09_@[`{", u"ABC XYZ 09_@[`{", u"ABC XYZ 09_@[`{", u"ABC XYZ 09_@[`{"},
      {u"zażółć gęślą jaźń", u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", u"ZAżółć GęśLą JAźń"},
      {u"ĄĆĘŁŃÓŚŹŻ", u"ĄĆĘŁŃÓŚŹŻ", u"ĄĆĘŁŃÓŚŹŻ", u"ĄĆĘŁŃÓŚŹŻ"},
      {u"αβγ ως ΐ", u"ΑΒΓ ΩΣ \u0399\u0308\u0301", u"ΑΒΓ ΩΣ ΐ", u"αβγ ως ΐ"},
      {u"straße", u"STRASSE", u"STRAßE", u"STRAßE"},
      {u"ﬁ ﬃ ŉ", u"FI FFI ʼN", u"ﬁ ﬃ ŉ", u"ﬁ ﬃ ŉ"},
      {u"µÿǅıſ", u"ΜŸǄIS", u"ΜŸǄIS", u"µÿǅıſ"},
      // Mappings whose distance wraps around the 16-bit range.
      {u"ꭰⓐａ", u"ᎠⒶＡ", u"ᎠⒶＡ", u"ꭰⓐａ"},
      {u"\U00010428\U0001E922x", u"\U00010400\U0001E900X", u"\U00010400\U0001E900X", u"\U00010428\U0001E922X"},
      // Lone surrogates pass unchanged.
      {u"\xD801x\xDC28", u"\xD801X\xDC28", u"\xD801X\xDC28", u"\xD801X\xDC28"},
  };
  for (const UpperCase& c : cases) {
    EXPECT_EQ(UpperCaseFull(c.text), c.full);
    EXPECT_EQ(UpperCaseSimple(c.text), c.simple);
    EXPECT_EQ(UpperCaseAscii(c.text), c.ascii);
  }
}

struct SameCase {
  std::u16string a;
  std::u16string b;
  bool same;
};

TEST(SameTextFull, ComparesFullUpperCase) {
  const SameCase cases[] = {
      {u"", u"", true},
      {u"", u"a", false},
      {u"Rozkazy", u"rOZKAZY", true},
      {u"Rozkazy", u"Rozkaz", false},
      {u"abc", u"abd", false},
      {u"a@", u"a`", false},
      {u"ZAŻÓŁĆ", u"zażółć", true},
      {u"ł", u"l", false},
      {u"a", u"à", false},
      // One character against several, on either side and after an ASCII start.
      {u"straße", u"STRASSE", true},
      {u"STRASSE", u"straße", true},
      {u"Aß", u"ass", true},
      {u"straße", u"STRASS", false},
      {u"STRASS", u"straße", false},
      {u"straßex", u"strasse", false},
      {u"ßa", u"SSB", false},
      // Expansions on both sides that meet mid-way.
      {u"ﬃ", u"ﬀi", true},
      {u"ﬀi", u"fﬁ", true},
      {u"ßß", u"sSﬆ", false},
      {u"ßß", u"sSSs", true},
      {u"ﬁ", u"F", false},
      {u"ΐ", u"\u0399\u0308\u0301", true},
      {u"ǅ", u"ǆ", true},
      {u"ı", u"I", true},
      {u"i", u"İ", false},
      {u"\U00010428\U00010429", u"\U00010400\U00010401", true},
      {u"\U00010428", u"\U00010401", false},
  };
  for (const SameCase& c : cases) {
    EXPECT_EQ(SameTextFull(c.a, c.b), c.same) << "\"" << ToUtf8(c.a) << "\" vs \"" << ToUtf8(c.b) << "\"";
    EXPECT_EQ(SameTextFull(c.a, c.b), UpperCaseFull(c.a) == UpperCaseFull(c.b)) << ToUtf8(c.a);
  }
}

TEST(SameTextFull, AllocatesNothing) {
  const std::u16string a(200, u'ß');
  const std::u16string b(400, u's');
  const std::u16string c = u"Polecenia żółć ﬃ \U00010428";
  const std::u16string d = u"POLECENIA ŻÓŁĆ FFI \U00010400";
  const long before = gAllocations.load();
  const bool ab = SameTextFull(a, b);
  const bool cd = SameTextFull(c, d);
  const long after = gAllocations.load();
  EXPECT_TRUE(ab);
  EXPECT_TRUE(cd);
  EXPECT_EQ(after - before, 0);
  // The counter does see allocations, so the zero above means something.
  const std::u16string copy = UpperCaseFull(c);
  EXPECT_GT(gAllocations.load(), after);
}

}  // namespace

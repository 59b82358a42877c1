/*
 * Checks two stored forms of a password: a salted PBKDF2 hash behind a marker, and an older form
 * of masked bytes in hexadecimal that can be decoded again. Values come from KodujHaslo or
 * KodujHasloStare, or are put together by hand, then go through DlugoscHasla for the length and
 * SprawdzHaslo for the match. Both forms compare against the upper-cased password while the typed
 * text is taken as it stands. The Haslo fixture fixes the code page around each test that uses it;
 * HexNaBajt is tested without it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/v_crypto.h"
#include "common/v_daneXml.h"
#include "xml/rvXML_text.h"

namespace {

std::string Utf8(std::u16string_view t) { return rvxml::ToUtf8(t); }

// Two digits per byte, high half first: 0xB3 gives 11 and 3, so "B3". The digits are upper-case
// because the old-form test compares this text exactly with what KodujHasloStare writes.
std::u16string Hex(std::span<const std::uint8_t> d) {
  static const char16_t cyfry[] = u"0123456789ABCDEF";
  std::u16string s;
  for (std::uint8_t b : d) {
    s += cyfry[b >> 4];
    s += cyfry[b & 15];
  }
  return s;
}

// The old form depends on the ANSI code page; pin it so the bytes are known.
class Haslo : public ::testing::Test {
 protected:
  // TearDown runs even when an ASSERT ends the test body, so code page 1250 is not left set for
  // later tests.
  void SetUp() override { rvxml::SetSystemAnsiCodePage(1250); }
  void TearDown() override { rvxml::SetSystemAnsiCodePage(0); }
};

TEST_F(Haslo, EncodedFormHidesThePasswordAndMatchesOnlyIt) {
  const std::u16string zapisane = KodujHaslo(u"Tajne12");
  EXPECT_TRUE(zapisane.starts_with(ZnacznikHasla)) << Utf8(zapisane);
  for (std::u16string_view jawne : {u"Tajne12", u"TAJNE12", u"tajne12"}) {
    EXPECT_EQ(zapisane.find(jawne), std::u16string::npos) << Utf8(zapisane);
  }
  EXPECT_EQ(zapisane.find(KodujHasloStare(u"TAJNE12")), std::u16string::npos);
  EXPECT_EQ(zapisane.find(KodujHasloStare(u"Tajne12")), std::u16string::npos);

  // The length can be read without knowing the password, since it is a field of its own in the
  // stored text.
  EXPECT_EQ(DlugoscHasla(zapisane), 7);
  struct {
    std::u16string_view wpisane;
    bool oczekiwane;
  } const przypadki[] = {
      {u"TAJNE12", true},
      {u"TAJNE13", false},   // last character differs
      {u"UAJNE12", false},   // first character differs
      {u"TAJNE1", false},    // prefix
      {u"TAJNE123", false},  // longer
      {u"tajne12", false},   // typed codes are not upper-cased: a numeric-pad key has a lower-case code
      {u"", false},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(SprawdzHaslo(zapisane, p.wpisane), p.oczekiwane) << Utf8(p.wpisane);
  }
}

TEST_F(Haslo, SaltMakesEveryEncodingDifferent) {
  const std::u16string a = KodujHaslo(u"ABC");
  const std::u16string b = KodujHaslo(u"ABC");
  // Equal passwords must not give equal text, yet both values have to verify, so the salt has to
  // be read back from the stored value.
  EXPECT_NE(a, b);
  EXPECT_TRUE(SprawdzHaslo(a, u"ABC"));
  EXPECT_TRUE(SprawdzHaslo(b, u"ABC"));
}

TEST_F(Haslo, LetterCaseOfThePasswordDoesNotMatter) {
  for (std::u16string_view haslo : {u"abc9", u"ABC9", u"aBc9"}) {
    EXPECT_TRUE(SprawdzHaslo(KodujHaslo(haslo), u"ABC9")) << Utf8(haslo);
  }
  // The locale's rules, not ASCII only.
  EXPECT_TRUE(SprawdzHaslo(KodujHaslo(u"\u017C\u00F3\u0142w"), u"\u017B\u00D3\u0141W"));
}

TEST_F(Haslo, EmptyPasswordMeansNone) {
  EXPECT_EQ(KodujHaslo(u""), u"");
  EXPECT_EQ(DlugoscHasla(u""), 0);
  // An empty stored value matches nothing, not even empty input; callers cannot use SprawdzHaslo
  // to find out that no password is set.
  EXPECT_FALSE(SprawdzHaslo(u"", u""));
  EXPECT_FALSE(SprawdzHaslo(u"", u"A"));
}

TEST_F(Haslo, StoredIterationCountIsHonoured) {
  // A value written by a later version with another count still verifies.
  const std::array<std::uint8_t, 4> sol = {1, 2, 3, 4};
  const std::u16string haslo = u"AB";
  // The hash covers the upper-cased password as UTF-16 with the low byte first, so "AB" is four
  // bytes. Another byte order or encoding would make existing stored values fail.
  const std::vector<std::uint8_t> bajty = {'A', 0, 'B', 0};
  std::array<std::uint8_t, 32> skrot;
  vcrypto::Pbkdf2HmacSha256(bajty, sol, 3, skrot);
  // Layout after the marker: iterations, password length, salt and hash, separated by "$".
  const std::u16string zapisane = std::u16string(ZnacznikHasla) + u"3$2$" + Hex(sol) + u"$" + Hex(skrot);
  EXPECT_EQ(DlugoscHasla(zapisane), 2);
  EXPECT_TRUE(SprawdzHaslo(zapisane, haslo));
  // Lower-case hexadecimal is read as well.
  std::u16string male = zapisane;
  for (auto& c : male) c = (c >= u'A' && c <= u'F') ? static_cast<char16_t>(c + 32) : c;
  EXPECT_TRUE(SprawdzHaslo(male, haslo));
}

TEST_F(Haslo, DamagedHashMatchesNothingAndReportsNoPassword) {
  const std::u16string dobre = KodujHaslo(u"AB");
  // Without a good starting value the EXPECT_FALSE checks below would pass for the wrong reason.
  ASSERT_TRUE(SprawdzHaslo(dobre, u"AB"));
  const std::size_t ostatni = dobre.rfind(u'$');
  const std::u16string skrot = dobre.substr(ostatni + 1);
  // The salt lies between the last two "$". In "3$2$0102$FF" they are at 3 and 8, so the salt
  // starts at 4 and has 8 - 3 - 1 = 4 digits.
  const std::u16string sol = dobre.substr(dobre.rfind(u'$', ostatni - 1) + 1, ostatni - dobre.rfind(u'$', ostatni - 1) - 1);
  const std::u16string z = std::u16string(ZnacznikHasla);
  // A well-formed value reports its length field whatever its hash, so a length of 0 shows that
  // the form itself was refused, not just that the hash differs. The count 4000000000 fits 32
  // unsigned bits but not signed ones, and must be refused before any hashing starts. The "XY" row
  // keeps the salt's length, so only its digits are wrong.
  struct {
    const char* opis;
    std::u16string zapisane;
  } const przypadki[] = {
      {"marker only", z},
      {"field missing", z + u"10000$2$" + sol},
      {"field too many", z + u"10000$2$" + sol + u"$" + skrot + u"$"},
      {"no iterations", z + u"0$2$" + sol + u"$" + skrot},
      {"too many iterations", z + u"4000000000$2$" + sol + u"$" + skrot},
      {"iterations not a number", z + u"1e4$2$" + sol + u"$" + skrot},
      {"length zero", z + u"10000$0$" + sol + u"$" + skrot},
      {"negative length", z + u"10000$-2$" + sol + u"$" + skrot},
      {"empty salt", z + u"10000$2$$" + skrot},
      {"salt not hexadecimal", z + u"10000$2$" + sol.substr(2) + u"XY$" + skrot},
      {"hash too short", z + u"10000$2$" + sol + u"$" + skrot.substr(2)},
      {"hash odd length", z + u"10000$2$" + sol + u"$" + skrot + u"0"},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(DlugoscHasla(p.zapisane), 0) << p.opis;
    EXPECT_FALSE(SprawdzHaslo(p.zapisane, u"AB")) << p.opis;
  }
}

TEST_F(Haslo, OldReversibleFormStillWorks) {
  const std::u16string stare = KodujHasloStare(u"Abc12");
  // Five characters, one byte each in code page 1250, two digits per byte.
  EXPECT_EQ(stare.size(), 10u);
  EXPECT_EQ(stare.find_first_not_of(u"0123456789ABCDEF"), std::u16string::npos) << Utf8(stare);
  EXPECT_EQ(DekodujHaslo(stare), u"Abc12");
  EXPECT_EQ(DlugoscHasla(stare), 5);
  // Decoding keeps the letter case; the upper-casing happens in the comparison.
  EXPECT_TRUE(SprawdzHaslo(stare, u"ABC12"));
  EXPECT_FALSE(SprawdzHaslo(stare, u"Abc12"));  // typed codes are compared as they come
  EXPECT_FALSE(SprawdzHaslo(stare, u"ABC13"));
  EXPECT_FALSE(SprawdzHaslo(stare, u"ABC1"));

  // Bytes are the ANSI code page's; each is masked before it is written.
  const std::uint8_t l = 0xB3 ^ MaskaHasla;  // "ł" in code page 1250
  const std::uint8_t a = 'A' ^ MaskaHasla;
  const std::uint8_t dwa[] = {l, a};
  EXPECT_EQ(KodujHasloStare(u"\u0142A"), Hex(dwa));
  EXPECT_EQ(DekodujHaslo(Hex(dwa)), u"\u0142A");
  EXPECT_TRUE(SprawdzHaslo(Hex(dwa), u"\u0141A"));
  EXPECT_EQ(KodujHasloStare(u""), u"");
}

TEST_F(Haslo, OldFormDecodingRules) {
  const std::uint8_t a = 'A' ^ MaskaHasla;
  const std::uint8_t b = 'B' ^ MaskaHasla;
  const std::uint8_t ab[] = {a, b};
  const std::u16string hexAB = Hex(ab);
  std::u16string maleAB = hexAB;
  for (auto& c : maleAB) c = (c >= u'A' && c <= u'F') ? static_cast<char16_t>(c + 32) : c;
  // An unreadable pair counts as byte 0, and 0 ^ MaskaHasla is the mask itself. The cast is right
  // as long as code page 1250 maps that byte to the same number, as it does for ASCII.
  const std::u16string znakMaski(1, static_cast<char16_t>(MaskaHasla));
  struct {
    const char* opis;
    std::u16string hex;
    std::u16string oczekiwane;
  } const przypadki[] = {
      {"pairs", hexAB, u"AB"},
      {"lower-case digits", maleAB, u"AB"},
      {"last odd digit ignored", hexAB + u"7", u"AB"},
      {"single digit", u"7", u""},
      {"empty", u"", u""},
      {"pair that is not hexadecimal gives the mask's character", hexAB.substr(0, 2) + u"G1", u"A" + znakMaski},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(Utf8(DekodujHaslo(p.hex)), Utf8(p.oczekiwane)) << p.opis;
  }
}

// One bad digit spoils the whole byte: "1G" is 0, not 0x10, so a result of 0 does not tell "00"
// from bad input. A space counts as a bad digit and is not skipped.
TEST(HexNaBajt, Rules) {
  struct {
    std::u16string_view tekst;
    int oczekiwany;
  } const przypadki[] = {
      {u"1B", 0x1B}, {u"1b", 0x1B}, {u"ff", 0xFF}, {u"00", 0},
      {u"F", 0x0F},             // "0" put in front
      {u"", 0},                 // "00"
      {u"abc", 0xBC},           // only the last two count
      {u"zz1B", 0x1B},          // whatever stands before them
      {u"1G", 0}, {u"G1", 0},   // either digit bad: 0
      {u"g", 0}, {u" 1", 0},
      {u"\uFF21\uFF21", 0},     // full-width letters are not digits
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(HexNaBajt(p.tekst), p.oczekiwany) << Utf8(p.tekst);
  }
}

}  // namespace

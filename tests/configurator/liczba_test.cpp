// The one reader of typed whole numbers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "configurator/vk_Liczba.h"
#include "xml/rvXML_text.h"

// Runs a table of typed texts through CzytajLiczbe and checks both halves of each result, the
// value and the hint. A second test pins the exact hint wording for empty, non-numeric and
// out-of-range input.
TEST(CzytajLiczbe, AcceptsOnlyAWholeNumberWithinTheRange) {
  // The default range must span all of int32: both limits are accepted below and one step past
  // either is refused.
  constexpr TZakresLiczby pelny{};
  constexpr TZakresLiczby sekundy{0, 4294967};
  // U+2212, the typographic minus, counts as a sign like the ASCII hyphen. "-0" passes a range
  // starting at 0 because its value, not its sign, decides.
  const struct {
    std::u16string_view tekst;
    TZakresLiczby zakres;
    std::optional<std::int32_t> wartosc;
  } przypadki[] = {
      {u"0", pelny, 0},
      {u" 12\t", pelny, 12},
      {u"+5", pelny, 5},
      {u"\u22125", pelny, -5},
      {u"007", pelny, 7},
      {u"-2147483648", pelny, INT32_MIN},
      {u"2147483647", pelny, INT32_MAX},
      {u"2147483648", pelny, std::nullopt},
      {u"-2147483649", pelny, std::nullopt},
      {u"99999999999999999999999999", pelny, std::nullopt},
      {u"", pelny, std::nullopt},
      {u"-", pelny, std::nullopt},
      {u"--1", pelny, std::nullopt},
      {u"1a", pelny, std::nullopt},
      {u"1 2", pelny, std::nullopt},
      {u"1e3", pelny, std::nullopt},
      {u"4294967", sekundy, 4294967},
      {u"4294968", sekundy, std::nullopt},
      {u"-5", sekundy, std::nullopt},
      {u"-0", sekundy, 0},
  };
  for (const auto& p : przypadki) {
    const TOdczytLiczby o = CzytajLiczbe(p.tekst, p.zakres);
    EXPECT_EQ(o.wartosc, p.wartosc) << rvxml::ToUtf8(p.tekst);
    // Exactly one of value and hint is present: a hint appears only on refusal.
    EXPECT_EQ(o.podpowiedz.empty(), p.wartosc.has_value()) << rvxml::ToUtf8(p.tekst);
  }
}

TEST(CzytajLiczbe, TheHintSaysWhyAndWhatIsAllowed) {
  const TZakresLiczby z{-100, 100};
  EXPECT_EQ(rvxml::ToUtf8(CzytajLiczbe(u"", z).podpowiedz), "Wpisz liczbę całkowitą od -100 do 100.");
  EXPECT_EQ(rvxml::ToUtf8(CzytajLiczbe(u"abc", z).podpowiedz),
            "To nie jest liczba całkowita. Wpisz liczbę od -100 do 100.");
  EXPECT_EQ(rvxml::ToUtf8(CzytajLiczbe(u"101", z).podpowiedz),
            "Liczba poza zakresem. Dozwolone są liczby od -100 do 100.");
}

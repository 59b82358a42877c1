// Key names and the number format of the key texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/v_proc.h"
#include "xml/rvXML_text.h"

namespace {

// Pins the texts that describe keys: the name found for a code, the ordered list of codes that
// have one, signed number formatting, and the captions that join name and number. The lookup is
// checked at chosen codes and then over the whole byte range, and the caption tests build on the
// same names and number format. Both sides are compared as UTF-8, so a mismatch prints as ordinary
// text.
std::string Utf8(std::u16string_view t) { return rvxml::ToUtf8(t); }

TEST(ProcNazwyKlawiszy, NamesAtTheBordersOfEveryRun) {
  // Many pairs sit on the two sides of a border: 6 still has a name and 7 has none. The trailing
  // space in "SHIFT " and "SPACE " belongs to the expected name.
  const std::pair<int, std::u16string_view> przypadki[] = {
      {0, u""},           {1, u"LBUTTON"},     {6, u"XBUTTON2"},   {7, u""},
      {8, u"BACK"},       {9, u"TAB"},         {10, u""},          {12, u"CLEAR"},
      {13, u"RETURN"},    {14, u""},           {16, u"SHIFT "},    {17, u"CONTROL"},
      {21, u"KANA"},      {22, u""},           {23, u"JUNJA"},     {25, u"HANJA"},
      {26, u""},          {27, u"ESCAPE"},     {32, u"SPACE "},    {33, u"PRIOR"},
      {47, u"HELP"},      {48, u"0"},          {57, u"9"},         {58, u""},
      {64, u""},          {65, u"A"},          {90, u"Z"},         {91, u"LWIN"},
      {93, u"APPS"},      {94, u""},           {95, u"SLEEP"},     {96, u"NUMPAD0"},
      {105, u"NUMPAD9"},  {106, u"MULTIPLY"},  {111, u"DIVIDE"},   {112, u"F1"},
      {135, u"F24"},      {136, u""},          {143, u""},         {144, u"NUMLOCK"},
      {145, u"SCROLL"},   {146, u""},          {159, u""},         {160, u"LSHIFT"},
      {164, u"LMENU"},    {175, u"VOLUME_UP"}, {183, u"LAUNCH_APP2"}, {184, u""},
      {186, u"OEM_1"},    {187, u"OEM_PLUS"},  {192, u"OEM_3"},    {193, u""},
      {219, u"OEM_4"},    {223, u"OEM_8"},     {224, u""},         {226, u"OEM_102"},
      {229, u"PROCESSKEY"}, {230, u""},        {231, u"PACKET"},   {245, u""},
      {246, u"ATTN"},     {250, u"PLAY"},      {254, u"OEM_CLEAR"}, {255, u""},
  };
  for (const auto& [kod, nazwa] : przypadki) {
    EXPECT_EQ(Utf8(NazwaKlawisza(static_cast<std::uint8_t>(kod))), Utf8(nazwa)) << "code " << kod;
  }
}

// Which codes have a name at all, written down independently of the table: a
// run shifted by one or a lost entry shows up here even where no name is checked.
TEST(ProcNazwyKlawiszy, ExactlyTheListedCodesAreNamedAndListedInOrder) {
  // Both ends are included, and the runs must stay in ascending order because the vectors below
  // are compared element by element. They add up to 170 codes; 27 to 47 and 48 to 57 touch, so
  // joining them would change nothing.
  const std::pair<int, int> serie[] = {
      {1, 6},     {8, 9},     {12, 13},   {16, 21},   {23, 25},   {27, 47},   {48, 57},
      {65, 90},   {91, 93},   {95, 95},   {96, 111},  {112, 135}, {144, 145}, {160, 183},
      {186, 192}, {219, 223}, {226, 226}, {229, 229}, {231, 231}, {246, 254},
  };
  std::vector<std::uint8_t> oczekiwane;
  for (const auto& [od, doKodu] : serie) {
    for (int k = od; k <= doKodu; ++k) oczekiwane.push_back(static_cast<std::uint8_t>(k));
  }
  std::vector<std::uint8_t> nazwane;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int k = 0; k < 256; ++k) {
    if (!NazwaKlawisza(static_cast<std::uint8_t>(k)).empty()) nazwane.push_back(static_cast<std::uint8_t>(k));
  }
  EXPECT_EQ(nazwane, oczekiwane);
  const auto lista = NazwaneKody();
  EXPECT_EQ(std::vector<std::uint8_t>(lista.begin(), lista.end()), oczekiwane);
}

TEST(ProcNazwyKlawiszy, NumbersPrintAsSigned32Bit) {
  // The minimum is the hard case: its magnitude, 2147483648, does not fit in a signed 32-bit
  // integer, so plain negation would overflow.
  const std::pair<std::int32_t, const char*> przypadki[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {1000000, "1000000"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const auto& [v, tekst] : przypadki) EXPECT_EQ(Utf8(FormatujLiczbe(v)), tekst);
}

TEST(ProcNazwyKlawiszy, CodeAndKeyTexts) {
  EXPECT_EQ(Utf8(OpisKodu(65)), "A (65)");
  // A code without a name keeps the space before the bracket.
  EXPECT_EQ(Utf8(OpisKodu(7)), " (7)");
  EXPECT_EQ(Utf8(OpisKodu(16)), "SHIFT  (16)");
  EXPECT_EQ(Utf8(OpisKodu(255)), " (255)");

  struct Przypadek {
    TKey k;
    const char* krotki;
    const char* dlugi;
  };
  // 0x141 is 321 and its low byte 0x41 is 65, hence "A (321)". 0x80000041 minus 2^32 is
  // -2147483583, while its low byte still gives A.
  const Przypadek przypadki[] = {
      {{65, 30}, "A (65)", "A (65, 30)"},
      {{0, 0}, " (0)", " (0, 0)"},
      // Named after the low byte, numbered in full.
      {{0x141, 0}, "A (321)", "A (321, 0)"},
      {{0x110, 42}, "SHIFT  (272)", "SHIFT  (272, 42)"},
      // Unsigned 32-bit fields above the signed range print as signed values.
      {{4294967295u, 4294967295u}, " (-1)", " (-1, -1)"},
      {{0x80000041u, 2147483647u}, "A (-2147483583)", "A (-2147483583, 2147483647)"},
  };
  for (const Przypadek& p : przypadki) {
    EXPECT_EQ(Utf8(OpisKlawisza(p.k, false)), p.krotki) << p.k.vkCode;
    EXPECT_EQ(Utf8(OpisKlawisza(p.k, true)), p.dlugi) << p.k.vkCode;
  }
}

}  // namespace

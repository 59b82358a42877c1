// The one reader of the whole numbers the user types into the editor: the
// property pages' edits and spin edits and the window settings dialog. A text
// it refuses never reaches a record; the hint says why, in the user's words.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

struct TZakresLiczby {
  std::int32_t min = std::numeric_limits<std::int32_t>::min();
  std::int32_t max = std::numeric_limits<std::int32_t>::max();
  bool operator==(const TZakresLiczby&) const = default;
};

struct TOdczytLiczby {
  std::optional<std::int32_t> wartosc;  // nothing: refused
  std::u16string podpowiedz;            // why it was refused; empty when read
};

// The whole text as a decimal integer within zakres: blanks around it and one
// leading sign ('+', '-' or the typographic minus U+2212) allowed, nothing else.
// A number of any length outside the range is refused as out of range, never
// cut down to it.
TOdczytLiczby CzytajLiczbe(std::u16string_view tekst, TZakresLiczby zakres = {});

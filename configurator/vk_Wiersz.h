// What one row of the command tree shows, decided from the model's data: the
// window only paints it. A row is a kind box (the kind's name in the level's
// colour, bold for commands), an optional warning mark and the item's caption
// in brackets; a comment is one bar with its text instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/v_def.h"
#include "configurator/vk_def.h"

class TMainForm;

// The three faces rows are written in: 8 pt bold, 8 pt, 7 pt.
enum class TCzcionkaWiersza : std::uint8_t { Gruba, Zwykla, Mala };

// What lies under the text: the tree's own background, the comment's grey
// gradient (grey at the top, white at the bottom), or the highlight of the
// current item.
enum class TTloWiersza : std::uint8_t { Okno, Gradient, Wyroznienie };

struct TSegmentWiersza {
  std::u16string tekst;
  TColor kolor = 0;
  TCzcionkaWiersza czcionka = TCzcionkaWiersza::Zwykla;
  bool operator==(const TSegmentWiersza&) const = default;
};

struct TWiersz {
  // A comment: the bar fills the row from the item's left edge and shows
  // only tekst; otherwise the kind box, the mark and the caption.
  bool komentarz = false;
  TTloWiersza tlo = TTloWiersza::Okno;  // the bar's, or the kind box's
  TSegmentWiersza rodzaj;               // the kind's name (a comment's text)
  bool ostrzezenie = false;             // the mark after the kind box
  TSegmentWiersza opis;                 // "[caption]"; empty for a comment
  bool operator==(const TWiersz&) const = default;
};

inline constexpr TColor kKolorWyroznienia = 0x800000;  // navy
inline constexpr TColor kKolorOpisu = 0x808080;        // grey
inline constexpr TColor kKolorBialy = 0xFFFFFF;
inline constexpr TColor kKolorCzarny = 0x000000;

// The row of tree item e of m.Elementy(); zaznaczony: the tree shows it
// selected (it is highlighted, as is the model's current item). nullopt when
// e does not name an item of the data.
std::optional<TWiersz> WierszDrzewa(const TMainForm& m, TElement e, bool zaznaczony);

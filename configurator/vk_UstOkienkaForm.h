// The window settings dialog without its window: the nine position buttons
// rb_0..rb_8 (rb_N: pozH = N div 3, pozV = N mod 3), the texts of the edits, the
// transparency box and the enabling rule of the margins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/v_def.h"
#include "configurator/vk_Liczba.h"

inline constexpr std::u16string_view TytulUstOkienkaForm = u"Ustawienia okna";

// The engine counts the display time in milliseconds of 32 bits, and 0 means
// "until hidden": a longer time would come back as a different one.
inline constexpr TZakresLiczby ZakresCzasuWysw{0, 4294967};
inline constexpr TZakresLiczby ZakresMarginesu{};

// The three edits of the dialog.
enum class TPoleUst : std::uint8_t { X, Y, Czas };

class TUstOkienkaForm {
 public:
  // Takes ust and fills the controls: the button rb_(pozH*3+pozV) (none when that
  // is not 0..8, as for a value from a damaged file), the edits and the box.
  void Ustaw(const TUstOkienka& ust);
  // A click on rb_n.
  void KliknijRb(int n);
  // The checked button; -1 = none.
  int Rb() const { return FRb; }

  // Enabling rule: X unless the position is centred horizontally, Y unless
  // centred vertically (judged from the checked button, else from the settings).
  bool XWlaczone() const;
  bool YWlaczone() const;

  // The position from the checked button, the margins and the time from their
  // edits (a text the number reader refuses keeps the field), Transparent from
  // the box even when the box is disabled.
  TUstOkienka Podaj() const;

  // Why the field's text is refused; empty when it is a number in its range.
  std::u16string Podpowiedz(TPoleUst p) const;
  // The first enabled field whose text is refused: "OK" waits until it is
  // put right. A disabled margin keeps its last valid value instead.
  std::optional<TPoleUst> PierwszeBledne() const;

  // Texts of the edits and the box as the user leaves them.
  std::u16string eX;
  std::u16string eY;
  std::u16string eCzasWysw;
  bool cbTransparent = false;
  // The box is disabled for the engine's icon window, enabled for the actions.
  bool cbTransparentWlaczony = true;

 private:
  TUstOkienka FUst;
  int FRb = -1;
};

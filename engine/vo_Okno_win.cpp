#include "engine/vo_Okno.h"

// The popup window comes with its own piece of work; until then the actions that
// show something end without effect, as a failed popup would.
void TPopupWin::PokazObrazek(const std::u16string&, const TUstOkienka&, bool) {}
void TPopupWin::PokazNapis(const std::u16string&, TColor, TColor, const TUstOkienka&, bool) {}
void TPopupWin::PokazIkone(const std::u16string&) {}
void TPopupWin::UkryjOkienko() {}

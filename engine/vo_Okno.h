// The engine's popup window on Windows (vo_Okno_win.cpp).
#pragma once

#include <string>

#include "engine/vo_def.h"

class TPopupWin final : public IPopup {
 public:
  void PokazObrazek(const std::u16string& plik, const TUstOkienka& ust, bool uzytkownika) override;
  void PokazNapis(const std::u16string& tekst, TColor kolorTla, TColor kolorLiter, const TUstOkienka& ust,
                  bool uzytkownika) override;
  void PokazIkone(const std::u16string& nazwaPliku) override;
  void UkryjOkienko() override;
};

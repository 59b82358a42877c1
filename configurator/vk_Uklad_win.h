// Controls placed in DIP, moved and given their font again after a DPI change
// (or when the form scale changes).
#pragma once

#include <windows.h>

#include <vector>

namespace vk {

class TUklad {
 public:
  void Dodaj(HWND h, const RECT& dip, bool czcionka = true);
  void Przesun(HWND h, const RECT& dip);  // new DIP place of a known control (or adds it)
  // przesuniecie: pixels subtracted from every place (a scrolled view); a null
  // font leaves the controls' fonts as they are.
  void Zastosuj(UINT dpi, HFONT czcionka, POINT przesuniecie = {0, 0}) const;

 private:
  struct TPozycja {
    HWND h;
    RECT dip;
    bool czcionka;
  };
  std::vector<TPozycja> pozycje_;
};

}  // namespace vk

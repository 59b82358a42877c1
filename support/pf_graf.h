#pragma once
// Drawing helpers of the caption label, portable part: a small 24-bit bitmap,
// the two gradients, rotation by quarter turns, key-colour blitting and the
// placement arithmetic of captions. Colours here are RGB values in the
// 0x00BBGGRR layout of TColor (system colours are resolved by the caller).
// The GDI side (text, HDC targets) is in pf_graf_win.h.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/v_def.h"

enum TPF_TypGradientu : std::uint8_t { tgBrak, tgPoziomy, tgPionowy };
enum TPF_BMPObrot : std::uint8_t { ob0, ob90, ob180, ob270 };

// Alignment and Layout of a label (the horizontal and vertical placement).
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

struct TProstokat {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t Szerokosc() const { return right - left; }
  std::int32_t Wysokosc() const { return bottom - top; }
  bool operator==(const TProstokat&) const = default;
};

// Top-down 24-bit picture; each pixel is stored blue, green, red (the order of
// a Windows DIB), rows without padding.
class TBitmapa24 {
 public:
  TBitmapa24() = default;
  TBitmapa24(std::int32_t szer, std::int32_t wys, std::uint32_t kolor = 0);

  std::int32_t Szer() const { return FSzer; }
  std::int32_t Wys() const { return FWys; }
  void UstawRozmiar(std::int32_t szer, std::int32_t wys, std::uint32_t kolor = 0);
  void Wypelnij(std::uint32_t kolor);

  // 0x00BBGGRR; the coordinates must lie inside the picture.
  std::uint32_t Piksel(std::int32_t x, std::int32_t y) const;
  void UstawPiksel(std::int32_t x, std::int32_t y, std::uint32_t kolor);

  std::uint8_t* Dane() { return FDane.data(); }
  const std::uint8_t* Dane() const { return FDane.data(); }

  bool operator==(const TBitmapa24&) const = default;

 private:
  std::int32_t FSzer = 0;
  std::int32_t FWys = 0;
  std::vector<std::uint8_t> FDane;
};

// Red, green and blue of c1 + i * (c2 - c1) / n, each rounded to the nearest
// integer with ties to even; i runs 0..n-1, so the last step stops short of c2.
std::uint32_t KolorGradientu(std::uint32_t c1, std::uint32_t c2, std::int32_t i, std::int32_t n);

// Fill the whole bitmap: top to bottom (Pionowy) or left to right (Poziomy).
// Equal colours give a plain fill.
void GradientPionowy(TBitmapa24& bmp, std::uint32_t c1, std::uint32_t c2);
void GradientPoziomy(TBitmapa24& bmp, std::uint32_t c1, std::uint32_t c2);

// Target gets the source turned: ob90 a quarter turn clockwise, ob180 half a
// turn, ob270 a quarter turn anticlockwise (a caption then reads upwards).
void ObrocBitmape(const TBitmapa24& zrodlo, TBitmapa24& cel, TPF_BMPObrot obrot);

// Copies zrodlo onto cel with its top-left corner at (x, y), clipped to cel;
// with a key colour, source pixels of that colour leave cel as it was.
void NalozBitmape(TBitmapa24& cel, std::int32_t x, std::int32_t y, const TBitmapa24& zrodlo,
                  std::optional<std::uint32_t> klucz);

TProstokat PrzesunProstokat(const TProstokat& r, const TPoint& p);

// Where RysujTekstWProstokacie puts a text of the given size: placement 0
// left/top (R's edge plus the offset), 1 centre (offset unused, truncated
// toward zero), 2 right/bottom (R's far edge minus the size and the offset),
// any other value 0.
TPoint PozycjaTekstuWProstokacie(const TProstokat& r, std::int32_t szerTekstu, std::int32_t wysTekstu,
                                 std::int32_t przesY, std::int32_t przesX, std::int32_t pion,
                                 std::int32_t poziom);

// Where RysujTekstGradient puts its text inside its own background bitmap:
// (-1, -1) centres it in R (truncated toward zero; negative for a text larger
// than R), any other position is taken relative to R's top-left corner.
TPoint PozycjaTekstuGradient(const TProstokat& r, std::int32_t szerTekstu, std::int32_t wysTekstu,
                             std::int32_t x, std::int32_t y);

// Where a caption label puts its text in a work bitmap of szer x wys.
TPoint PozycjaTekstuEtykiety(TAlignment wyrownanie, TTextLayout uklad, std::int32_t szer, std::int32_t wys,
                             std::int32_t szerTekstu, std::int32_t wysTekstu, std::int32_t przesX,
                             std::int32_t przesY);

// The key colour of RysujTekstGradient's background when it is transparent:
// the first background colour after a plain fill (a solid background or a
// gradient between equal colours), white after a real gradient.
std::uint32_t KluczTlaGradientu(TPF_TypGradientu tlo, std::uint32_t tlo1, std::uint32_t tlo2);

/*
 * Does the arithmetic behind captions on plain memory: packing colours into pixels, blending
 * gradients, turning and overlaying pictures, and working out where text goes. The picture
 * functions work through Piksel, UstawPiksel and Wypelnij. The first two do not check coordinates,
 * so each loop here has to keep them inside the picture. The placement functions only turn sizes
 * and offsets into a point and touch no picture.
 */
#include "support/pf_graf.h"

#include <algorithm>

namespace {

std::uint32_t Kanal(std::uint32_t kolor, int przes) { return (kolor >> przes) & 0xFFu; }

// (a * n + d) / n rounded to the nearest integer, ties to even (n > 0): the
// whole value is rounded, not only the step, as the channel's result counts.
std::int32_t KrokZaokraglony(std::int32_t a, std::int32_t d, std::int32_t n) {
  // Blending 10 towards 15 at step 3 of 6 gives d = 15 and licznik = 75, so q = 12 and r = 3: an
  // exact tie, and q stays 12 because it is even.
  const std::int64_t licznik = static_cast<std::int64_t>(a) * n + d;
  std::int64_t q = licznik / n;
  std::int64_t r = licznik % n;
  if (r < 0) {  // floor division, so the remainder is 0..n-1
    --q;
    r += n;
  }
  if (2 * r > n || (2 * r == n && (q & 1) != 0)) ++q;
  return static_cast<std::int32_t>(q);
}

}  // namespace

TBitmapa24::TBitmapa24(std::int32_t szer, std::int32_t wys, std::uint32_t kolor) { UstawRozmiar(szer, wys, kolor); }

// Nothing of the old picture survives: the buffer is refilled at the new size. Negative sizes
// become 0 and give an empty picture.
void TBitmapa24::UstawRozmiar(std::int32_t szer, std::int32_t wys, std::uint32_t kolor) {
  FSzer = std::max(szer, 0);
  FWys = std::max(wys, 0);
  // Multiplied as size_t, since the product of two 32-bit sizes could overflow.
  FDane.assign(static_cast<std::size_t>(FSzer) * static_cast<std::size_t>(FWys) * 3u, 0);
  Wypelnij(kolor);
}

void TBitmapa24::Wypelnij(std::uint32_t kolor) {
  // Written as i + 2 < size so that an empty buffer ends the loop at once; size() - 2 would wrap
  // around.
  for (std::size_t i = 0; i + 2 < FDane.size(); i += 3) {
    // Blue sits in bits 16 to 23 of the colour and comes first in memory: 0x00112233 is stored as
    // the bytes 11, 22, 33 (hex).
    FDane[i] = static_cast<std::uint8_t>(Kanal(kolor, 16));
    FDane[i + 1] = static_cast<std::uint8_t>(Kanal(kolor, 8));
    FDane[i + 2] = static_cast<std::uint8_t>(Kanal(kolor, 0));
  }
}

std::uint32_t TBitmapa24::Piksel(std::int32_t x, std::int32_t y) const {
  // In a picture 5 pixels wide, pixel (2, 1) starts at byte (1 * 5 + 2) * 3 = 21.
  const std::uint8_t* p = &FDane[(static_cast<std::size_t>(y) * static_cast<std::size_t>(FSzer) + x) * 3u];
  return static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[0]) << 16;
}

void TBitmapa24::UstawPiksel(std::int32_t x, std::int32_t y, std::uint32_t kolor) {
  std::uint8_t* p = &FDane[(static_cast<std::size_t>(y) * static_cast<std::size_t>(FSzer) + x) * 3u];
  p[0] = static_cast<std::uint8_t>(Kanal(kolor, 16));
  p[1] = static_cast<std::uint8_t>(Kanal(kolor, 8));
  p[2] = static_cast<std::uint8_t>(Kanal(kolor, 0));
}

std::uint32_t KolorGradientu(std::uint32_t c1, std::uint32_t c2, std::int32_t i, std::int32_t n) {
  // Guards the division by n below.
  if (n <= 0) return c1 & 0xFFFFFFu;
  std::uint32_t wynik = 0;
  for (int przes : {0, 8, 16}) {
    const auto a = static_cast<std::int32_t>(Kanal(c1, przes));
    const auto b = static_cast<std::int32_t>(Kanal(c2, przes));
    // From 0 to 255 in 4 steps the channel runs 0, 64, 128, 191; the third value is 127.5, a tie
    // that goes to the even 128. The clamp matters only for i outside 0..n.
    const std::int32_t v = std::clamp(KrokZaokraglony(a, i * (b - a), n), 0, 255);
    wynik |= static_cast<std::uint32_t>(v) << przes;
  }
  return wynik;
}

void GradientPionowy(TBitmapa24& bmp, std::uint32_t c1, std::uint32_t c2) {
  // Masked first, so that colours differing only in the top byte count as equal.
  c1 &= 0xFFFFFFu;
  c2 &= 0xFFFFFFu;
  if (c1 == c2) {
    bmp.Wypelnij(c1);
    return;
  }
  for (std::int32_t y = 0; y < bmp.Wys(); ++y) {
    const std::uint32_t k = KolorGradientu(c1, c2, y, bmp.Wys());
    for (std::int32_t x = 0; x < bmp.Szer(); ++x) bmp.UstawPiksel(x, y, k);
  }
}

void GradientPoziomy(TBitmapa24& bmp, std::uint32_t c1, std::uint32_t c2) {
  c1 &= 0xFFFFFFu;
  c2 &= 0xFFFFFFu;
  if (c1 == c2) {
    bmp.Wypelnij(c1);
    return;
  }
  for (std::int32_t x = 0; x < bmp.Szer(); ++x) {
    const std::uint32_t k = KolorGradientu(c1, c2, x, bmp.Szer());
    for (std::int32_t y = 0; y < bmp.Wys(); ++y) bmp.UstawPiksel(x, y, k);
  }
}

void ObrocBitmape(const TBitmapa24& zrodlo, TBitmapa24& cel, TPF_BMPObrot obrot) {
  const std::int32_t w = zrodlo.Szer();
  const std::int32_t h = zrodlo.Wys();
  if (&zrodlo == &cel) {  // turning a picture into itself works on a copy
    // Without the copy, UstawRozmiar would wipe the source before it was read.
    const TBitmapa24 kopia = zrodlo;
    ObrocBitmape(kopia, cel, obrot);
    return;
  }
  switch (obrot) {
    case ob90:
      cel.UstawRozmiar(h, w);
      // In a source 3 wide and 2 high, (0, 0) goes to (1, 0) and (2, 1) to (0, 2), in a target 2
      // wide and 3 high.
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) cel.UstawPiksel(h - 1 - y, x, zrodlo.Piksel(x, y));
      break;
    case ob180:
      cel.UstawRozmiar(w, h);
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) cel.UstawPiksel(w - 1 - x, h - 1 - y, zrodlo.Piksel(x, y));
      break;
    case ob270:
      cel.UstawRozmiar(h, w);
      // With the same 3 by 2 source, (0, 0) goes to (0, 2) and (2, 1) to (1, 0).
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) cel.UstawPiksel(y, w - 1 - x, zrodlo.Piksel(x, y));
      break;
    default:
      cel = zrodlo;
      break;
  }
}

void NalozBitmape(TBitmapa24& cel, std::int32_t x, std::int32_t y, const TBitmapa24& zrodlo,
                  std::optional<std::uint32_t> klucz) {
  // The limits are in source coordinates. A source 10 wide at x = -3 on a target 5 wide gives x0 =
  // 3 and x1 = 8, so columns 3 to 7 land on 0 to 4. Without overlap x1 <= x0 and nothing is
  // copied.
  const std::int32_t x0 = std::max(0, -x);
  const std::int32_t y0 = std::max(0, -y);
  const std::int32_t x1 = std::min(zrodlo.Szer(), cel.Szer() - x);
  const std::int32_t y1 = std::min(zrodlo.Wys(), cel.Wys() - y);
  const bool zKluczem = klucz.has_value();
  // The 0 stands in for a missing key and is not compared then, so black remains usable as a real
  // key.
  const std::uint32_t k = klucz.value_or(0) & 0xFFFFFFu;
  for (std::int32_t sy = y0; sy < y1; ++sy)
    for (std::int32_t sx = x0; sx < x1; ++sx) {
      const std::uint32_t p = zrodlo.Piksel(sx, sy);
      if (!zKluczem || p != k) cel.UstawPiksel(x + sx, y + sy, p);
    }
}

TProstokat PrzesunProstokat(const TProstokat& r, const TPoint& p) {
  return {r.left + p.X, r.top + p.Y, r.right + p.X, r.bottom + p.Y};
}

namespace {

std::int32_t Umiesc(std::int32_t poczatek, std::int32_t koniec, std::int32_t rozmiar, std::int32_t przes,
                    std::int32_t sposob) {
  switch (sposob) {
    case 0: return poczatek + przes;
    // For a span 10 to 20 and size 13 this is 10 + (-3) / 2 = 9: a text too large sticks out on
    // both sides.
    case 1: return poczatek + (koniec - poczatek - rozmiar) / 2;
    case 2: return koniec - rozmiar - przes;
    default: return 0;
  }
}

}  // namespace

// The Y offset and pion come before their X partners; all are plain integers, so a swapped call
// still compiles.
TPoint PozycjaTekstuWProstokacie(const TProstokat& r, std::int32_t szerTekstu, std::int32_t wysTekstu,
                                 std::int32_t przesY, std::int32_t przesX, std::int32_t pion,
                                 std::int32_t poziom) {
  return {Umiesc(r.left, r.right, szerTekstu, przesX, poziom), Umiesc(r.top, r.bottom, wysTekstu, przesY, pion)};
}

TPoint PozycjaTekstuGradient(const TProstokat& r, std::int32_t szerTekstu, std::int32_t wysTekstu,
                             std::int32_t x, std::int32_t y) {
  // Both must be -1 to centre; (-1, 5) is an ordinary position.
  if (x == -1 && y == -1) return {(r.Szerokosc() - szerTekstu) / 2, (r.Wysokosc() - wysTekstu) / 2};
  return {x - r.left, y - r.top};
}

TPoint PozycjaTekstuEtykiety(TAlignment wyrownanie, TTextLayout uklad, std::int32_t szer, std::int32_t wys,
                             std::int32_t szerTekstu, std::int32_t wysTekstu, std::int32_t przesX,
                             std::int32_t przesY) {
  // With szer 100, a text 30 wide and offset 5, x is 65 at the right, 35 centred and 5 at the
  // left; centring ignores the offset.
  const std::int32_t x = wyrownanie == taRightJustify ? szer - szerTekstu - przesX
                         : wyrownanie == taCenter     ? (szer - szerTekstu) / 2
                                                      : przesX;
  const std::int32_t y = uklad == tlBottom   ? wys - wysTekstu - przesY
                         : uklad == tlCenter ? (wys - wysTekstu) / 2
                                             : przesY;
  return {x, y};
}

std::uint32_t KluczTlaGradientu(TPF_TypGradientu tlo, std::uint32_t tlo1, std::uint32_t tlo2) {
  // Must agree with the gradient functions, which also compare masked colours and fall back to a
  // plain fill when they match.
  const bool gradient = (tlo == tgPoziomy || tlo == tgPionowy) && (tlo1 & 0xFFFFFFu) != (tlo2 & 0xFFFFFFu);
  return gradient ? 0xFFFFFFu : (tlo1 & 0xFFFFFFu);
}

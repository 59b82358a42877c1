#include <gtest/gtest.h>

#include "support/pf_graf.h"

namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

TEST(Gradient, RowsAndColumnsStepFromFirstColourAndStopShortOfSecond) {
  TBitmapa24 pion(3, 10);
  GradientPionowy(pion, Rgb(0, 0, 0), Rgb(255, 255, 255));
  // i * 255 / 10 with ties to even: 25.5 -> 26, 76.5 -> 76, 127.5 -> 128, 229.5 -> 230.
  const std::uint32_t oczekiwane[10] = {0, 26, 51, 76, 102, 128, 153, 178, 204, 230};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(pion.Piksel(x, y), Rgb(oczekiwane[y], oczekiwane[y], oczekiwane[y])) << "row " << y;

  TBitmapa24 poziom(4, 2);
  GradientPoziomy(poziom, Rgb(255, 0, 0), Rgb(0, 0, 255));
  const std::uint32_t kolumny[4] = {Rgb(255, 0, 0), Rgb(191, 0, 64), Rgb(128, 0, 128), Rgb(64, 0, 191)};
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(poziom.Piksel(x, y), kolumny[x]) << "column " << x;
}

TEST(Gradient, ChannelsKeepTheirPlacesAndRoundTiesToEven) {
  struct Przypadek {
    std::uint32_t c1, c2;
    std::int32_t i, n;
    std::uint32_t wynik;
  } const przypadki[] = {
      // each channel moves on its own: red up, green down, blue still
      {Rgb(10, 200, 7), Rgb(20, 100, 7), 1, 4, Rgb(12, 175, 7)},
      {Rgb(10, 200, 7), Rgb(20, 100, 7), 3, 4, Rgb(18, 125, 7)},
      // exact halves of the whole value: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, both directions
      {Rgb(0, 0, 0), Rgb(1, 3, 5), 1, 2, Rgb(0, 2, 2)},
      {Rgb(1, 3, 5), Rgb(0, 0, 0), 1, 2, Rgb(0, 2, 2)},
      // 255 - 127.5 = 127.5 -> 128 (rounding only the step would give 127)
      {Rgb(255, 0, 0), Rgb(0, 0, 255), 2, 4, Rgb(128, 0, 128)},
      // one-pixel gradient: only the first colour
      {Rgb(1, 2, 3), Rgb(200, 200, 200), 0, 1, Rgb(1, 2, 3)},
  };
  for (const auto& p : przypadki)
    EXPECT_EQ(KolorGradientu(p.c1, p.c2, p.i, p.n), p.wynik) << std::hex << p.c1 << "->" << p.c2 << " " << std::dec
                                                              << p.i << "/" << p.n;

  TBitmapa24 rowne(2, 5);
  GradientPionowy(rowne, Rgb(9, 8, 7), Rgb(9, 8, 7));
  EXPECT_EQ(rowne, TBitmapa24(2, 5, Rgb(9, 8, 7)));
}

// Source 3 x 2 with distinct pixels; each rotation checked against its pixel map.
TEST(ObrocBitmape, QuarterAndHalfTurnsFollowTheirPixelMaps) {
  TBitmapa24 zr(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) zr.UstawPiksel(x, y, Rgb(x, y, 100 + x + 10 * y));

  TBitmapa24 cel;
  ObrocBitmape(zr, cel, ob90);
  ASSERT_EQ(cel.Szer(), 2);
  ASSERT_EQ(cel.Wys(), 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cel.Piksel(2 - 1 - y, x), zr.Piksel(x, y));
  // clockwise: the source's bottom-left pixel comes to the top-left corner
  EXPECT_EQ(cel.Piksel(0, 0), zr.Piksel(0, 1));

  ObrocBitmape(zr, cel, ob180);
  ASSERT_EQ(cel.Szer(), 3);
  ASSERT_EQ(cel.Wys(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cel.Piksel(3 - 1 - x, 2 - 1 - y), zr.Piksel(x, y));

  ObrocBitmape(zr, cel, ob270);
  ASSERT_EQ(cel.Szer(), 2);
  ASSERT_EQ(cel.Wys(), 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cel.Piksel(y, 3 - 1 - x), zr.Piksel(x, y));
  // anticlockwise: the source's top-right pixel comes to the top-left corner
  EXPECT_EQ(cel.Piksel(0, 0), zr.Piksel(2, 0));

  // four quarter turns give the picture back, also when turning in place
  TBitmapa24 obracany = zr;
  for (int i = 0; i < 4; ++i) ObrocBitmape(obracany, obracany, ob90);
  EXPECT_EQ(obracany, zr);
  ObrocBitmape(zr, cel, ob0);
  EXPECT_EQ(cel, zr);
}

TEST(NalozBitmape, KeyColourLeavesTargetAndEdgesClip) {
  TBitmapa24 cel(4, 3, Rgb(1, 1, 1));
  TBitmapa24 zr(3, 2, Rgb(0, 128, 0));
  zr.UstawPiksel(1, 0, Rgb(9, 9, 9));
  zr.UstawPiksel(2, 1, Rgb(7, 7, 7));
  zr.UstawPiksel(0, 1, Rgb(5, 5, 5));
  NalozBitmape(cel, 2, -1, zr, Rgb(0, 128, 0));
  // only source row 1 lands (row 0 is above the target), source column 2 is outside
  EXPECT_EQ(cel.Piksel(2, 0), Rgb(5, 5, 5));
  EXPECT_EQ(cel.Piksel(3, 0), Rgb(1, 1, 1));  // key colour: target kept
  for (int y = 1; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(cel.Piksel(x, y), Rgb(1, 1, 1));

  NalozBitmape(cel, -1, 1, zr, std::nullopt);
  EXPECT_EQ(cel.Piksel(0, 1), Rgb(9, 9, 9));
  EXPECT_EQ(cel.Piksel(1, 1), Rgb(0, 128, 0));
  EXPECT_EQ(cel.Piksel(1, 2), Rgb(7, 7, 7));
  EXPECT_EQ(cel.Piksel(2, 1), Rgb(1, 1, 1));
  EXPECT_EQ(cel.Piksel(2, 0), Rgb(5, 5, 5));
}

TEST(Placement, TextInRectangle) {
  const TProstokat r{10, 20, 110, 60};  // 100 x 40
  struct Przypadek {
    std::int32_t szer, wys, przesY, przesX, pion, poziom;
    TPoint wynik;
  } const przypadki[] = {
      {30, 10, 3, 4, 0, 0, {14, 23}},   // top left: edge plus offset
      {31, 11, 3, 4, 1, 1, {44, 34}},   // centre: (100-31)/2 = 34, (40-11)/2 = 14; offsets unused
      {30, 10, 3, 4, 2, 2, {76, 47}},   // bottom right: far edge minus size and offset
      {30, 10, 3, 4, 7, -1, {0, 0}},    // unknown placements give 0
      {131, 45, 0, 0, 1, 1, {-5, 18}},  // wider than R: (100-131)/2 = -15 (toward zero), (40-45)/2 = -2
  };
  for (const auto& p : przypadki)
    EXPECT_EQ(PozycjaTekstuWProstokacie(r, p.szer, p.wys, p.przesY, p.przesX, p.pion, p.poziom), p.wynik)
        << p.szer << "x" << p.wys << " pion " << p.pion << " poziom " << p.poziom;

  EXPECT_EQ(PrzesunProstokat(r, TPoint{-10, 5}), (TProstokat{0, 25, 100, 65}));
}

TEST(Placement, GradientTextAndLabel) {
  const TProstokat r{5, 7, 65, 26};  // 60 x 19
  EXPECT_EQ(PozycjaTekstuGradient(r, 21, 13, -1, -1), (TPoint{19, 3}));
  EXPECT_EQ(PozycjaTekstuGradient(r, 75, 13, -1, -1), (TPoint{-7, 3}));  // -7.5 truncated toward zero
  EXPECT_EQ(PozycjaTekstuGradient(r, 75, 13, 9, 12), (TPoint{4, 5}));    // relative to R's corner
  EXPECT_EQ(PozycjaTekstuGradient(r, 75, 13, -1, 12), (TPoint{-6, 5}));  // only both -1 centre

  struct Przypadek {
    TAlignment a;
    TTextLayout l;
    TPoint wynik;
  } const przypadki[] = {
      {taLeftJustify, tlTop, {2, 3}},
      {taRightJustify, tlBottom, {65 - 40 - 2, 19 - 13 - 3}},
      {taCenter, tlCenter, {12, 3}},
  };
  for (const auto& p : przypadki)
    EXPECT_EQ(PozycjaTekstuEtykiety(p.a, p.l, 65, 19, 40, 13, 2, 3), p.wynik) << int(p.a) << " " << int(p.l);
  EXPECT_EQ(PozycjaTekstuEtykiety(taCenter, tlCenter, 25, 9, 40, 14, 1, 1), (TPoint{-7, -2}));
}

TEST(Placement, BackgroundKeyColour) {
  EXPECT_EQ(KluczTlaGradientu(tgBrak, Rgb(1, 2, 3), Rgb(4, 5, 6)), Rgb(1, 2, 3));
  EXPECT_EQ(KluczTlaGradientu(tgPionowy, Rgb(1, 2, 3), Rgb(1, 2, 3)), Rgb(1, 2, 3));
  EXPECT_EQ(KluczTlaGradientu(tgPoziomy, Rgb(1, 2, 3), Rgb(4, 5, 6)), Rgb(255, 255, 255));
}

}  // namespace

/*
 * Checks how TRVLabel paints, using real child windows on a parent that shows a checkerboard. The
 * fixture creates the parent, Nowa adds labels to it, and Obraz has a label paint itself into a
 * bitmap whose pixels the tests compare with the expected gradient, the font colour or the
 * parent's pattern. Ramka reduces such a picture to the box around its letters, which needs a
 * background of one colour. Labels are changed through their setters after their window exists, so
 * the tests also cover updates of a live window.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/RVLabel.h"
#include "support/pf_graf_win.h"
#include "tests/wspolne/ekran_win.h"

namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }
constexpr std::uint32_t kBialy = Rgb(255, 255, 255);
constexpr std::uint32_t kGranat = Rgb(0, 0, 128);

using vorn::test::Szachownica;

class Etykiety : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent shows a checkerboard, so a see-through label must show
    // exactly the parent's pixels under it.
    rodzic_ = vorn::test::OknoSzachownicy(420, 260);
    ASSERT_NE(rodzic_, nullptr);
  }
  void TearDown() override {
    // Labels go before the parent, because destroying a parent window destroys its children and
    // the labels would be left with dead handles.
    etykiety_.clear();
    if (rodzic_) ::DestroyWindow(rodzic_);
  }

  // The label joins the list even when its window could not be created; the failure is recorded
  // and the test goes on. The returned reference survives later calls, since the vector moves the
  // pointers and not the labels.
  TRVLabel& Nowa(int x, int y, int szer, int wys, const std::u16string& tekst) {
    auto e = std::make_unique<TRVLabel>();
    e->UstawCaption(tekst);
    EXPECT_TRUE(e->Utworz(rodzic_, x, y, szer, wys));
    etykiety_.push_back(std::move(e));
    return *etykiety_.back();
  }

  // What the label's window paints, read through WM_PRINTCLIENT.
  static TBitmapa24 Obraz(const TRVLabel& e) {
    RECT r;
    ::GetClientRect(static_cast<HWND>(e.Uchwyt()), &r);
    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    TBitmapa24 wynik(r.right, r.bottom);
    const BITMAPINFO bi = vorn::test::Dib32(r.right, r.bottom);
    std::uint32_t* p = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&p), nullptr, 0);
    const HGDIOBJ stara = ::SelectObject(dc, bmp);
    ::SendMessageW(static_cast<HWND>(e.Uchwyt()), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        const std::uint32_t v = p[y * r.right + x];
        // DIB pixels have blue in the low byte; the swap gives the COLORREF order used by Rgb and
        // KolorGradientu.
        wynik.UstawPiksel(x, y, ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
      }
    ::SelectObject(dc, stara);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return wynik;
  }

  // Bounding box of the pixels that differ from the background colour tlo.
  static RECT Ramka(const TBitmapa24& b, std::uint32_t tlo) {
    // Starts inside out, so a picture without letters keeps right and bottom at -1, below left and
    // top. A 25 x 105 picture gives {25, 105, -1, -1}.
    RECT r{b.Szer(), b.Wys(), -1, -1};
    for (int y = 0; y < b.Wys(); ++y)
      for (int x = 0; x < b.Szer(); ++x)
        if (b.Piksel(x, y) != tlo) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          // One past the last pixel, so right - left is the width in pixels.
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }

  HWND rodzic_ = nullptr;
  std::vector<std::unique_ptr<TRVLabel>> etykiety_;
};

TEST_F(Etykiety, DefaultsOfAFreshLabel) {
  const TRVLabel e;
  EXPECT_EQ(e.KolorLiter1(), 0x000000);
  EXPECT_EQ(e.KolorLiter2(), 0xFFFFFF);
  EXPECT_EQ(e.KolorTla1(), 0x808080);
  // Kept as a system colour index, 0x0F or COLOR_BTNFACE, under a marker byte, and not as a colour
  // value. It must be resolved when painting, which the default gradient test checks.
  EXPECT_EQ(e.KolorTla2(), static_cast<TColor>(0xFF00000F));  // button face
  // Colours have red in the low byte, so 0x000080 is a dark red and 0x800000 below is a dark blue.
  EXPECT_EQ(e.KolorTransparentL(), 0x000080);                 // maroon
  EXPECT_EQ(e.KolorTransparentT(), 0x008000);                 // green
  EXPECT_EQ(e.TypGradientuTla(), tgPionowy);
  EXPECT_EQ(e.TypGradientuLiter(), tgBrak);
  EXPECT_EQ(e.PrzesTekstuX(), 1);
  EXPECT_EQ(e.PrzesTekstuY(), 1);
  EXPECT_EQ(e.Obrot(), ob0);
  EXPECT_TRUE(e.Font().Pogrubiona);
  EXPECT_EQ(e.Font().Kolor, 0x800000);  // navy
  EXPECT_EQ(e.Szerokosc(), 65);
  EXPECT_EQ(e.Wysokosc(), 19);
  EXPECT_FALSE(e.Transparent());
}

TEST_F(Etykiety, SolidAndDefaultGradientBackgrounds) {
  TRVLabel& pelne = Nowa(10, 10, 80, 20, u"Ab");
  pelne.UstawTypGradientuTla(tgBrak);
  pelne.UstawKolorTla1(Rgb(200, 220, 240));
  const TBitmapa24 a = Obraz(pelne);
  const RECT r = Ramka(a, Rgb(200, 220, 240));
  // letters start at the offsets (1, 1) and nothing else differs from the background
  EXPECT_GE(r.left, 1);
  EXPECT_GE(r.top, 1);
  EXPECT_GT(r.right, r.left + 4) << "no letters drawn";
  // "Ab" must end in the left half of the 80 pixels: by default the text is neither centred nor
  // stretched.
  EXPECT_LT(r.right, 40);
  // Without a letter gradient the colour comes from the font, not from KolorLiter1, which is black
  // by default.
  bool granat = false;
  for (int y = 0; y < a.Wys(); ++y)
    for (int x = 0; x < a.Szer(); ++x) granat |= a.Piksel(x, y) == kGranat;
  EXPECT_TRUE(granat) << "the font colour (navy) is the letter colour";

  // The default background: grey to the button face, top to bottom, the system colour resolved.
  TRVLabel& gradient = Nowa(10, 40, 80, 20, u"Ab");
  const TBitmapa24 b = Obraz(gradient);
  const COLORREF twarz = ::GetSysColor(COLOR_BTNFACE);
  // Column 0 lies left of the text offset of 1, so it shows the bare background.
  for (int y = 0; y < b.Wys(); ++y)
    EXPECT_EQ(b.Piksel(0, y), KolorGradientu(0x808080, twarz, y, 20)) << "row " << y;
  // The last column of the top row has the same start colour, so the gradient does not run
  // sideways.
  EXPECT_EQ(b.Piksel(79, 0), 0x808080u);
}

TEST_F(Etykiety, GradientLettersCarryTheGradientAndNoKeyColours) {
  TRVLabel& e = Nowa(10, 70, 160, 40, u"MWMW");
  // This is a copy: changing it does nothing to the label until UstawFont hands it back.
  TRVFont f = e.Font();
  f.Rozmiar = 20;
  e.UstawFont(f);
  e.UstawTypGradientuTla(tgBrak);
  e.UstawKolorTla1(kBialy);
  e.UstawTypGradientuLiter(tgPoziomy);
  e.UstawKolorLiter1(Rgb(255, 0, 0));
  e.UstawKolorLiter2(Rgb(0, 0, 255));
  const TBitmapa24 a = Obraz(e);
  int litery = 0;
  for (int y = 0; y < a.Wys(); ++y)
    for (int x = 0; x < a.Szer(); ++x) {
      const std::uint32_t p = a.Piksel(x, y);
      if (p == kBialy) continue;
      ++litery;
      // The gradient is measured over the label's whole width of 160, not over the letters' box.
      // Smoothed edges or leftovers of the key colours KolorTransparentL and KolorTransparentT
      // would fail here too.
      ASSERT_EQ(p, KolorGradientu(Rgb(255, 0, 0), Rgb(0, 0, 255), x, 160)) << "pixel " << x << "," << y;
    }
  EXPECT_GT(litery, 100);
  const RECT r = Ramka(a, kBialy);
  EXPECT_GT(r.right - r.left, 60);  // the letters span enough columns to show the change of colour
}

TEST_F(Etykiety, TransparentLabelShowsItsParent) {
  // solid background: every background pixel is the parent's, the letters stay
  TRVLabel& e = Nowa(31, 17, 70, 20, u"Ab");
  e.UstawTypGradientuTla(tgBrak);
  // This colour must not appear in the picture at all, since the parent replaces it.
  e.UstawKolorTla1(Rgb(10, 20, 30));
  e.UstawTransparent(true);
  const TBitmapa24 a = Obraz(e);
  int litery = 0;
  for (int y = 0; y < a.Wys(); ++y)
    for (int x = 0; x < a.Szer(); ++x) {
      const std::uint32_t p = a.Piksel(x, y);
      if (p == kGranat) {
        ++litery;
        continue;
      }
      // The pattern is in the parent's coordinates, so the label's pixel (0, 0) must match the
      // parent's (31, 17).
      ASSERT_EQ(p, Szachownica(31 + x, 17 + y)) << "pixel " << x << "," << y;
    }
  EXPECT_GT(litery, 10);

  // gradient background white -> black: only the white row (the first) is see-through
  TRVLabel& g = Nowa(120, 17, 70, 20, u"");
  g.UstawKolorTla1(kBialy);
  g.UstawKolorTla2(Rgb(0, 0, 0));
  g.UstawTransparent(true);
  const TBitmapa24 b = Obraz(g);
  for (int x = 0; x < b.Szer(); ++x) {
    EXPECT_EQ(b.Piksel(x, 0), Szachownica(120 + x, 17)) << "column " << x;
    // Row 1 is already one twentieth of the way to black, so it no longer equals KolorTla1 and
    // stays opaque.
    for (int y = 1; y < b.Wys(); ++y)
      ASSERT_EQ(b.Piksel(x, y), KolorGradientu(kBialy, 0, y, 20)) << "pixel " << x << "," << y;
  }
}

TEST_F(Etykiety, TurnedByThreeQuartersReadsUpwardsCentredOnTheLongEdge) {
  auto ustaw = [](TRVLabel& e) {
    e.UstawTypGradientuTla(tgBrak);
    e.UstawKolorTla1(kBialy);
    e.UstawAlignment(taCenter);
    e.UstawLayout(tlCenter);
  };
  TRVLabel& pionowa = Nowa(200, 60, 25, 105, u"Wersja");
  ustaw(pionowa);
  pionowa.UstawObrot(ob270);
  TRVLabel& pozioma = Nowa(240, 60, 105, 25, u"Wersja");
  ustaw(pozioma);

  const TBitmapa24 a = Obraz(pionowa);
  const TBitmapa24 b = Obraz(pozioma);
  ASSERT_EQ(a.Szer(), 25);
  ASSERT_EQ(a.Wys(), 105);
  // the horizontal caption turned a quarter anticlockwise: its left end goes to the bottom
  TBitmapa24 obrocona(25, 105);
  // Pixel (0, 0) goes to (0, 104) and (104, 0) goes to (0, 0), so the text reads upwards.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 105; ++x) obrocona.UstawPiksel(y, 104 - x, b.Piksel(x, y));
  EXPECT_TRUE(a == obrocona) << "the turned label differs from the caption turned by hand";

  const RECT r = Ramka(a, kBialy);
  // An empty Ramka has top 105 and bottom -1, so it is caught here before the centring is
  // measured.
  ASSERT_LT(r.top, r.bottom) << "no letters";
  // Compares the gaps above and below the letters: with top 30 and bottom 78 they are 30 and 27, a
  // difference of 3.
  EXPECT_LE(std::abs(static_cast<int>(r.top - (105 - r.bottom))), 8) << "not centred along the long edge";
}

TEST_F(Etykiety, SettersRepaintAtOnceAndTurningOnlyInvalidates) {
  TRVLabel& e = Nowa(10, 130, 65, 19, u"Tekst");
  const HWND h = static_cast<HWND>(e.Uchwyt());
  ::UpdateWindow(h);
  // The paint due after creation must be finished first, or the checks below would see its update
  // region instead of the setter's.
  ASSERT_FALSE(::GetUpdateRect(h, nullptr, FALSE));
  e.UstawKolorTla1(Rgb(1, 2, 3));
  EXPECT_FALSE(::GetUpdateRect(h, nullptr, FALSE)) << "a colour setter must paint before it returns";
  e.UstawObrot(ob180);
  EXPECT_TRUE(::GetUpdateRect(h, nullptr, FALSE)) << "turning waits for the next paint";
  ::UpdateWindow(h);

  // The font's points follow the DPI the label is given.
  e.UstawTypGradientuTla(tgBrak);
  e.UstawKolorTla1(kBialy);
  e.UstawObrot(ob0);
  // Leaves room for the text at twice the size; clipped letters would spoil the ratio.
  e.UstawRozmiar(10, 130, 120, 60);
  // The comma operator sets the DPI before the picture is taken.
  const RECT przy96 = (e.UstawDpi(96), Ramka(Obraz(e), kBialy));
  const RECT przy192 = (e.UstawDpi(192), Ramka(Obraz(e), kBialy));
  const int w96 = przy96.right - przy96.left, w192 = przy192.right - przy192.left;
  // Glyph widths are rounded to whole pixels, so doubling the DPI doubles the width only roughly.
  EXPECT_NEAR(w192, 2 * w96, 4) << "text width at 96 dpi " << w96 << ", at 192 dpi " << w192;
}

}  // namespace

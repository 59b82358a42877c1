/*
 * Draws gradients and text through GDI into an in-memory bitmap and checks the result pixel by
 * pixel. A case fills a canvas with kTlo, passes its DC to the routine under test, then reads
 * colours back in the same 0x00BBGGRR order that the routines take. Pixels still equal to kTlo
 * count as untouched, so one canvas shows both what was painted and whether anything spilled
 * outside the rectangle.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "support/pf_graf_win.h"
#include "tests/wspolne/ekran_win.h"

namespace {

// Packs the channels as a COLORREF with red in the low byte: Rgb(12, 34, 56) is 0x38220C.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// A memory DC over a 32-bit DIB filled with one colour, read back as 0x00BBGGRR.
class Plotno {
 public:
  Plotno(int szer, int wys, std::uint32_t kolor) : szer_(szer), wys_(wys) {
    BITMAPINFO bi = vorn::test::Dib32(szer, wys);
    dc_ = ::CreateCompatibleDC(nullptr);
    bmp_ = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&p_), nullptr, 0);
    stara_ = ::SelectObject(dc_, bmp_);
    // A 32-bit DIB keeps blue in the low byte, so red and blue are swapped here and swapped back
    // in Piksel.
    for (int i = 0; i < szer * wys; ++i) p_[i] = ((kolor & 0xFF) << 16) | (kolor & 0xFF00) | ((kolor >> 16) & 0xFF);
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    // Without smoothing, letter pixels have exactly the text colour, which the exact comparisons
    // in the tests rely on.
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lstrcpyW(lf.lfFaceName, L"Tahoma");
    font_ = ::CreateFontIndirectW(&lf);
    staraCz_ = ::SelectObject(dc_, font_);
  }
  // GDI does not delete an object that is still selected into a DC, so the old font and bitmap go
  // back in first.
  ~Plotno() {
    ::SelectObject(dc_, staraCz_);
    ::DeleteObject(font_);
    ::SelectObject(dc_, stara_);
    ::DeleteObject(bmp_);
    ::DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  // GDI may batch its calls, so they are flushed before the memory is read directly. The index
  // takes row 0 as the top one.
  std::uint32_t Piksel(int x, int y) const {
    ::GdiFlush();
    const std::uint32_t v = p_[y * szer_ + x];
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
  }
  // Whether any pixel outside r differs from kolor.
  bool ZmienionePoza(const RECT& r, std::uint32_t kolor) const {
    for (int y = 0; y < wys_; ++y)
      for (int x = 0; x < szer_; ++x)
        if ((x < r.left || x >= r.right || y < r.top || y >= r.bottom) && Piksel(x, y) != kolor) return true;
    return false;
  }
  int Zmienione(std::uint32_t kolor) const {
    int n = 0;
    for (int y = 0; y < wys_; ++y)
      for (int x = 0; x < szer_; ++x) n += Piksel(x, y) != kolor;
    return n;
  }

 private:
  int szer_, wys_;
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ stara_, staraCz_;
  HFONT font_;
  std::uint32_t* p_ = nullptr;
};

// No test draws with this colour, so it marks the untouched canvas.
constexpr std::uint32_t kTlo = Rgb(12, 34, 56);

TEST(GrafHdc, GradientFillsOnlyItsRectangle) {
  Plotno p(30, 30, kTlo);
  const RECT r{5, 7, 25, 17};  // 20 x 10, as a row of the editor's tree
  GradientPionowy(p.Dc(), r, Rgb(128, 128, 128), Rgb(255, 255, 255));
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 25; ++x)
      ASSERT_EQ(p.Piksel(x, 7 + y), KolorGradientu(Rgb(128, 128, 128), Rgb(255, 255, 255), y, 10)) << x << "," << y;
  EXPECT_FALSE(p.ZmienionePoza(r, kTlo));

  GradientPoziomy(p.Dc(), RECT{0, 0, 4, 2}, Rgb(255, 0, 0), Rgb(0, 0, 255));
  EXPECT_EQ(p.Piksel(0, 1), Rgb(255, 0, 0));
  // Column 3 of 4 is three quarters of the way, red 255 - 191 = 64 and blue 191, so the last
  // column stops short of the end colour.
  EXPECT_EQ(p.Piksel(3, 0), Rgb(64, 0, 191));
}

TEST(GrafHdc, TransparentTextKeepsTheCanvasAroundTheLetters) {
  struct Przypadek {
    const char* co;
    TPF_TypGradientu tlo;
    TColor tlo1, tlo2;
    bool tloWidoczne;  // whether background pixels cover the canvas
  } const przypadki[] = {
      {"solid", tgBrak, Rgb(200, 0, 0), Rgb(0, 0, 0), false},
      {"gradient between equal colours", tgPoziomy, Rgb(0, 200, 0), Rgb(0, 200, 0), false},
      {"real gradient", tgPoziomy, Rgb(0, 0, 100), Rgb(0, 0, 200), true},
  };
  for (const auto& c : przypadki) {
    SCOPED_TRACE(c.co);
    Plotno p(60, 30, kTlo);
    const RECT r{10, 5, 50, 25};
    RysujTekstGradient(p.Dc(), u"Ab", r, false, true, tgBrak, c.tlo, Rgb(0, 128, 0), Rgb(128, 0, 0), c.tlo2, c.tlo1,
                       0, Rgb(255, 255, 0), -1, -1);
    EXPECT_FALSE(p.ZmienionePoza(r, kTlo));
    int litery = 0, tlo = 0;
    for (int y = 5; y < 25; ++y)
      for (int x = 10; x < 50; ++x) {
        const std::uint32_t k = p.Piksel(x, y);
        litery += k == Rgb(255, 255, 0);
        // Counts whatever is neither canvas nor letter, so a leftover key colour would also show
        // up here.
        tlo += k != kTlo && k != Rgb(255, 255, 0);
      }
    EXPECT_GT(litery, 10);
    EXPECT_EQ(tlo > 0, c.tloWidoczne) << tlo << " background pixels";
  }
}

TEST(GrafHdc, TextInRectangleClipsOnlyWhenAsked) {
  for (bool clip : {true, false}) {
    Plotno p(80, 30, kTlo);
    ::SetBkMode(p.Dc(), TRANSPARENT);
    ::SetTextColor(p.Dc(), RGB(255, 255, 255));
    const RECT r{20, 5, 40, 25};
    RysujTekstWProstokacie(p.Dc(), r, u"WWWWW", clip, 0, 0, 1, 1);  // centred, wider than R
    EXPECT_GT(p.Zmienione(kTlo), 10);
    // Checked both ways: without clipping the text must spill over, which proves that it really is
    // wider than the rectangle.
    EXPECT_EQ(p.ZmienionePoza(r, kTlo), !clip) << "clip " << clip;
  }
}

}  // namespace

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/RVLabel.h"
#include "support/pf_graf_win.h"

namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }
constexpr std::uint32_t kCyjan = Rgb(0, 255, 255);
constexpr std::uint32_t kZolty = Rgb(255, 255, 0);
constexpr std::uint32_t kBialy = Rgb(255, 255, 255);
constexpr std::uint32_t kGranat = Rgb(0, 0, 128);

// The parent paints a 3 x 3 checkerboard, so a see-through label must show
// exactly the parent's pixels under it.
std::uint32_t Wzor(int x, int y) { return ((x / 3 + y / 3) & 1) ? kCyjan : kZolty; }

void RysujWzor(HDC dc) {
  TBitmapa24 b(420, 260);
  for (int y = 0; y < b.Wys(); ++y)
    for (int x = 0; x < b.Szer(); ++x) b.UstawPiksel(x, y, Wzor(x, y));
  RysujBitmape(dc, 0, 0, b, nullptr);
}

LRESULT CALLBACK ProceduraRodzica(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
      RysujWzor(reinterpret_cast<HDC>(w));
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      RysujWzor(::BeginPaint(h, &ps));
      ::EndPaint(h, &ps);
      return 0;
    }
    default:
      return ::DefWindowProcW(h, msg, w, l);
  }
}

class Etykiety : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ProceduraRodzica;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VornTestRodzicEtykiet";
    ::RegisterClassExW(&wc);
    rodzic_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 420, 260, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ASSERT_NE(rodzic_, nullptr);
    ::ShowWindow(rodzic_, SW_SHOWNOACTIVATE);
    ::UpdateWindow(rodzic_);
  }
  void TearDown() override {
    etykiety_.clear();
    if (rodzic_) ::DestroyWindow(rodzic_);
  }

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
    TBitmapa24 wynik(r.right, r.bottom);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = r.right;
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::uint32_t* p = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&p), nullptr, 0);
    const HGDIOBJ stara = ::SelectObject(dc, bmp);
    ::SendMessageW(static_cast<HWND>(e.Uchwyt()), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        const std::uint32_t v = p[y * r.right + x];
        wynik.UstawPiksel(x, y, ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
      }
    ::SelectObject(dc, stara);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return wynik;
  }

  // Bounding box of the pixels that differ from the background colour tlo.
  static RECT Ramka(const TBitmapa24& b, std::uint32_t tlo) {
    RECT r{b.Szer(), b.Wys(), -1, -1};
    for (int y = 0; y < b.Wys(); ++y)
      for (int x = 0; x < b.Szer(); ++x)
        if (b.Piksel(x, y) != tlo) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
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
  EXPECT_EQ(e.KolorTla2(), static_cast<TColor>(0xFF00000F));  // button face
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
  EXPECT_LT(r.right, 40);
  bool granat = false;
  for (int y = 0; y < a.Wys(); ++y)
    for (int x = 0; x < a.Szer(); ++x) granat |= a.Piksel(x, y) == kGranat;
  EXPECT_TRUE(granat) << "the font colour (navy) is the letter colour";

  // The default background: grey to the button face, top to bottom, the system colour resolved.
  TRVLabel& gradient = Nowa(10, 40, 80, 20, u"Ab");
  const TBitmapa24 b = Obraz(gradient);
  const COLORREF twarz = ::GetSysColor(COLOR_BTNFACE);
  for (int y = 0; y < b.Wys(); ++y)
    EXPECT_EQ(b.Piksel(0, y), KolorGradientu(0x808080, twarz, y, 20)) << "row " << y;
  EXPECT_EQ(b.Piksel(79, 0), 0x808080u);
}

TEST_F(Etykiety, GradientLettersCarryTheGradientAndNoKeyColours) {
  TRVLabel& e = Nowa(10, 70, 160, 40, u"MWMW");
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
      ASSERT_EQ(p, Wzor(31 + x, 17 + y)) << "pixel " << x << "," << y;
    }
  EXPECT_GT(litery, 10);

  // gradient background white -> black: only the white row (the first) is see-through
  TRVLabel& g = Nowa(120, 17, 70, 20, u"");
  g.UstawKolorTla1(kBialy);
  g.UstawKolorTla2(Rgb(0, 0, 0));
  g.UstawTransparent(true);
  const TBitmapa24 b = Obraz(g);
  for (int x = 0; x < b.Szer(); ++x) {
    EXPECT_EQ(b.Piksel(x, 0), Wzor(120 + x, 17)) << "column " << x;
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
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 105; ++x) obrocona.UstawPiksel(y, 104 - x, b.Piksel(x, y));
  EXPECT_TRUE(a == obrocona) << "the turned label differs from the caption turned by hand";

  const RECT r = Ramka(a, kBialy);
  ASSERT_LT(r.top, r.bottom) << "no letters";
  EXPECT_LE(std::abs(static_cast<int>(r.top - (105 - r.bottom))), 8) << "not centred along the long edge";
}

TEST_F(Etykiety, SettersRepaintAtOnceAndTurningOnlyInvalidates) {
  TRVLabel& e = Nowa(10, 130, 65, 19, u"Tekst");
  const HWND h = static_cast<HWND>(e.Uchwyt());
  ::UpdateWindow(h);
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
  e.UstawRozmiar(10, 130, 120, 60);
  const RECT przy96 = (e.UstawDpi(96), Ramka(Obraz(e), kBialy));
  const RECT przy192 = (e.UstawDpi(192), Ramka(Obraz(e), kBialy));
  const int w96 = przy96.right - przy96.left, w192 = przy192.right - przy192.left;
  EXPECT_NEAR(w192, 2 * w96, 4) << "text width at 96 dpi " << w96 << ", at 192 dpi " << w192;
}

// Writes what the parent and its labels show into a BMP file when
// VORN_ZRZUT_ETYKIET names one (to look at the rendering by eye).
TEST_F(Etykiety, Zrzut) {
  const char* plik = std::getenv("VORN_ZRZUT_ETYKIET");
  if (!plik) GTEST_SKIP() << "VORN_ZRZUT_ETYKIET not set";
  struct Opis {
    int x, y, w, h;
    const char16_t* tekst;
    void (*ustaw)(TRVLabel&);
  } const opisy[] = {
      {10, 10, 200, 22, u"Polecenie: klawisz", [](TRVLabel&) {}},
      {10, 40, 200, 22, u"Warunek (zielony)",
       [](TRVLabel& e) {
         e.UstawKolorTla1(Rgb(0, 128, 0));
         e.UstawKolorTla2(Rgb(220, 255, 220));
         e.UstawTypGradientuTla(tgPoziomy);
       }},
      {10, 70, 200, 30, u"Litery gradientem",
       [](TRVLabel& e) {
         TRVFont f = e.Font();
         f.Rozmiar = 14;
         e.UstawFont(f);
         e.UstawTypGradientuTla(tgBrak);
         e.UstawKolorTla1(kBialy);
         e.UstawTypGradientuLiter(tgPionowy);
         e.UstawKolorLiter1(Rgb(255, 0, 0));
         e.UstawKolorLiter2(Rgb(0, 0, 255));
       }},
      {10, 110, 200, 22, u"Przezroczysta",
       [](TRVLabel& e) {
         e.UstawTypGradientuTla(tgBrak);
         e.UstawTransparent(true);
         e.UstawAlignment(taCenter);
       }},
      {230, 10, 25, 105, u"O programie",
       [](TRVLabel& e) {
         e.UstawObrot(ob270);
         e.UstawAlignment(taCenter);
         e.UstawLayout(tlCenter);
       }},
  };
  for (const Opis& o : opisy) o.ustaw(Nowa(o.x, o.y, o.w, o.h, o.tekst));

  TBitmapa24 ekran(280, 150);
  for (int y = 0; y < ekran.Wys(); ++y)
    for (int x = 0; x < ekran.Szer(); ++x) ekran.UstawPiksel(x, y, Wzor(x, y));
  for (std::size_t i = 0; i < std::size(opisy); ++i) NalozBitmape(ekran, opisy[i].x, opisy[i].y, Obraz(*etykiety_[i]), {});

  FILE* f = std::fopen(plik, "wb");
  ASSERT_NE(f, nullptr);
  const int wiersz = (ekran.Szer() * 3 + 3) & ~3;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + wiersz * ekran.Wys();
  ih.biSize = sizeof ih;
  ih.biWidth = ekran.Szer();
  ih.biHeight = -ekran.Wys();
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  std::fwrite(&fh, sizeof fh, 1, f);
  std::fwrite(&ih, sizeof ih, 1, f);
  std::vector<std::uint8_t> bufor(wiersz, 0);
  for (int y = 0; y < ekran.Wys(); ++y) {
    std::copy_n(ekran.Dane() + y * ekran.Szer() * 3, ekran.Szer() * 3, bufor.begin());
    std::fwrite(bufor.data(), 1, bufor.size(), f);
  }
  std::fclose(f);
}

}  // namespace

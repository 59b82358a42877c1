/*
 * Draws captions and gradients with GDI, keeping the pixel work in TBitmapa24. Text reaches a
 * picture by a round trip: TDib takes the pixels into a DIB section, GDI writes on it, and the
 * result is copied back. Both RysujTekstGradient overloads let ZbudujTlo prepare the background,
 * the text and the key colour, and differ in the target: RysujBitmape puts the result on a device
 * context, NalozBitmape on another picture. RysujTekstWProstokacie skips the pictures and writes
 * straight to the canvas.
 */
#include "support/pf_graf_win.h"

#include <optional>

namespace {

// Works because wchar_t has 16 bits on Windows; the pointer is good only while s lives unchanged.
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// A 32-bit top-down DIB section selected into its own memory DC.
class TDib {
 public:
  TDib(int szer, int wys) : FSzer(szer), FWys(wys) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    // GDI makes no DIB section of zero size, so at least one pixel is asked for, while FSzer and
    // FWys keep the given size for the copy loops.
    bi.bmiHeader.biWidth = szer > 0 ? szer : 1;
    // A negative height means top-down rows, the order TBitmapa24 uses.
    bi.bmiHeader.biHeight = -(wys > 0 ? wys : 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    FDc = ::CreateCompatibleDC(nullptr);
    FBmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&FPiksele), nullptr, 0);
    if (FDc && FBmp) FStara = ::SelectObject(FDc, FBmp);
  }
  ~TDib() {
    // The old bitmap goes back first, because a bitmap should not be deleted while it is selected
    // into a DC.
    if (FStara) ::SelectObject(FDc, FStara);
    if (FBmp) ::DeleteObject(FBmp);
    if (FDc) ::DeleteDC(FDc);
  }
  TDib(const TDib&) = delete;
  TDib& operator=(const TDib&) = delete;

  // FStara is set only when the DC and the bitmap both exist, so it vouches for both.
  bool Ok() const { return FStara != nullptr && FPiksele != nullptr; }
  HDC Dc() const { return FDc; }

  void Wczytaj(const TBitmapa24& b) {
    ::GdiFlush();
    const std::uint8_t* z = b.Dane();
    // Rows of 32-bit pixels need no padding, so one index runs through both buffers; b must have
    // exactly the size given to the constructor.
    for (int i = 0, n = FSzer * FWys; i < n; ++i, z += 3)
      FPiksele[i] = static_cast<std::uint32_t>(z[0]) | static_cast<std::uint32_t>(z[1]) << 8 |
                    static_cast<std::uint32_t>(z[2]) << 16;
  }
  void Zapisz(TBitmapa24& b) const {
    ::GdiFlush();
    // GDI may hold drawing calls back in a batch; without the flush above, text just drawn could
    // be missing from the memory read here.
    std::uint8_t* c = b.Dane();
    for (int i = 0, n = FSzer * FWys; i < n; ++i, c += 3) {
      c[0] = static_cast<std::uint8_t>(FPiksele[i]);
      c[1] = static_cast<std::uint8_t>(FPiksele[i] >> 8);
      c[2] = static_cast<std::uint8_t>(FPiksele[i] >> 16);
    }
  }

 private:
  int FSzer;
  int FWys;
  HDC FDc = nullptr;
  HBITMAP FBmp = nullptr;
  HGDIOBJ FStara = nullptr;
  std::uint32_t* FPiksele = nullptr;
};

// The font with smoothing off: text drawn over a key colour must leave only
// the text colour and the key, or the blended edge pixels would show as a
// fringe of the key colour once the key is made see-through.
HFONT CzcionkaBezWygladzania(HFONT font) {
  LOGFONTW lf{};
  // A null font, or a handle GDI cannot describe, falls back to the default GUI font. The font
  // returned is new, and the caller deletes it.
  if (!font || ::GetObjectW(font, sizeof lf, &lf) == 0) {
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  }
  lf.lfQuality = NONANTIALIASED_QUALITY;
  return ::CreateFontIndirectW(&lf);
}

// Draws text onto a 24-bit picture with GDI.
void TekstNaBitmapie(TBitmapa24& bmp, HFONT font, const std::u16string& tekst, RECT r, UINT flagi, COLORREF kolor,
                     bool bezWygladzania) {
  if (bmp.Szer() <= 0 || bmp.Wys() <= 0 || tekst.empty()) return;
  TDib dib(bmp.Szer(), bmp.Wys());
  if (!dib.Ok()) return;
  dib.Wczytaj(bmp);
  HFONT wlasna = bezWygladzania ? CzcionkaBezWygladzania(font) : nullptr;
  // If the unsmoothed font could not be made, the text is still drawn with the original one.
  const HGDIOBJ staraCz = ::SelectObject(dib.Dc(), wlasna ? wlasna : font);
  ::SetBkMode(dib.Dc(), TRANSPARENT);
  ::SetTextColor(dib.Dc(), kolor);
  std::u16string kopia = tekst;  // DrawTextW wants a writable buffer for some flags
  ::DrawTextW(dib.Dc(), reinterpret_cast<wchar_t*>(kopia.data()), static_cast<int>(kopia.size()), &r, flagi);
  ::SelectObject(dib.Dc(), staraCz);
  // Deleted only now that the DC has its old font back.
  if (wlasna) ::DeleteObject(wlasna);
  dib.Zapisz(bmp);
}

// Measures on a temporary memory DC, so no target is needed. The size is that of the text on a
// single line.
SIZE RozmiarTekstuCzcionki(HFONT font, const std::u16string& tekst) {
  SIZE s{0, 0};
  HDC dc = ::CreateCompatibleDC(nullptr);
  const HGDIOBJ stara = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  s = RozmiarTekstu(dc, tekst);
  ::SelectObject(dc, stara);
  ::DeleteDC(dc);
  return s;
}

// Any type but tgPoziomy paints vertically, so callers rule out tgBrak first.
void Gradient(TBitmapa24& b, TPF_TypGradientu typ, COLORREF c1, COLORREF c2) {
  if (typ == tgPoziomy)
    GradientPoziomy(b, c1, c2);
  else
    GradientPionowy(b, c1, c2);
}

// An empty klucz means the picture is opaque and covers its whole rectangle.
struct TTlo {
  TBitmapa24 bmp;
  std::optional<std::uint32_t> klucz;
};

// The background of R's size with the text on it, and its key colour when
// transparent.
TTlo ZbudujTlo(HFONT font, const std::u16string& tekst, const RECT& R, bool wordWrap, bool transparent,
               TPF_TypGradientu litery, TPF_TypGradientu tlo, TColor kluczT, TColor kluczL, TColor tlo2, TColor tlo1,
               TColor litery2, TColor litery1, int y, int x) {
  const TProstokat r{R.left, R.top, R.right, R.bottom};
  const int szer = r.Szerokosc() > 0 ? r.Szerokosc() : 0;
  const int wys = r.Wysokosc() > 0 ? r.Wysokosc() : 0;
  const SIZE s = RozmiarTekstuCzcionki(font, tekst);
  const TPoint p = PozycjaTekstuGradient(r, s.cx, s.cy, x, y);
  const COLORREF t1 = KolorRGB(tlo1), t2 = KolorRGB(tlo2);
  const COLORREF kT = KolorRGB(kluczT), kL = KolorRGB(kluczL);

  TTlo wynik;
  // This fill stays as the background when tlo asks for no gradient.
  wynik.bmp.UstawRozmiar(szer, wys, t1);
  if (tlo == tgPoziomy || tlo == tgPionowy) Gradient(wynik.bmp, tlo, t1, t2);

  // The left and top edges are the text's position, the right and bottom those of the bitmap, so
  // wrapped lines break at the bitmap's edge.
  const RECT obszar{p.X, p.Y, szer, wys};
  const UINT flagi = DT_EXPANDTABS | DT_NOPREFIX | (wordWrap ? DT_WORDBREAK : 0u);
  if (litery == tgPoziomy || litery == tgPionowy) {
    TBitmapa24 g(szer, wys);
    Gradient(g, litery, KolorRGB(litery1), KolorRGB(litery2));
    // The mask is kT with the letters in kL. The two must differ, or the letters could not be told
    // from what surrounds them.
    TBitmapa24 maska(szer, wys, kT);
    // Smoothing is off even for an opaque result, because blended edge pixels would match neither
    // key.
    TekstNaBitmapie(maska, font, tekst, obszar, flagi, kL, true);
    NalozBitmape(g, 0, 0, maska, kL);          // gradient inside the letters, kT around them
    // Only pixels other than kT are copied, which leaves the letters; a gradient pixel equal to kT
    // would let the background through.
    NalozBitmape(wynik.bmp, 0, 0, g, kT);
  } else {
    TekstNaBitmapie(wynik.bmp, font, tekst, obszar, flagi, KolorRGB(litery1), transparent);
  }
  if (transparent) wynik.klucz = KluczTlaGradientu(tlo, t1, t2);
  return wynik;
}

}  // namespace

COLORREF KolorRGB(TColor c) {
  // A negative TColor names a system colour by its low byte: 0x8000000F asks for index 15.
  if (c < 0) return ::GetSysColor(static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu));
  return static_cast<COLORREF>(c) & 0x00FFFFFFu;
}

SIZE RozmiarTekstu(HDC dc, const std::u16string& tekst) {
  SIZE s{0, 0};
  if (!tekst.empty()) {
    ::GetTextExtentPoint32W(dc, W(tekst), static_cast<int>(tekst.size()), &s);
  } else {
    // Empty text has no width but still gets the font's line height, so vertical placement works
    // as for other text.
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    s.cy = tm.tmHeight;
  }
  return s;
}

void RysujBitmape(HDC dc, int x, int y, const TBitmapa24& bmp, const COLORREF* klucz) {
  if (bmp.Szer() <= 0 || bmp.Wys() <= 0) return;
  TDib dib(bmp.Szer(), bmp.Wys());
  if (!dib.Ok()) return;
  dib.Wczytaj(bmp);
  // A null klucz copies the whole picture; otherwise pixels of exactly that colour leave the
  // target as it was.
  if (klucz)
    ::TransparentBlt(dc, x, y, bmp.Szer(), bmp.Wys(), dib.Dc(), 0, 0, bmp.Szer(), bmp.Wys(), *klucz);
  else
    ::BitBlt(dc, x, y, bmp.Szer(), bmp.Wys(), dib.Dc(), 0, 0, SRCCOPY);
}

void GradientPionowy(HDC dc, const RECT& r, TColor c1, TColor c2) {
  // An inverted rectangle gives a negative size, which the bitmap turns into 0, and RysujBitmape
  // then draws nothing.
  TBitmapa24 b(r.right - r.left, r.bottom - r.top);
  GradientPionowy(b, KolorRGB(c1), KolorRGB(c2));
  RysujBitmape(dc, r.left, r.top, b, nullptr);
}

void GradientPoziomy(HDC dc, const RECT& r, TColor c1, TColor c2) {
  TBitmapa24 b(r.right - r.left, r.bottom - r.top);
  GradientPoziomy(b, KolorRGB(c1), KolorRGB(c2));
  RysujBitmape(dc, r.left, r.top, b, nullptr);
}

void RysujTekstGradient(HDC canvas, const std::u16string& tekst, const RECT& R, bool wordWrap, bool transparent,
                        TPF_TypGradientu litery, TPF_TypGradientu tlo, TColor kluczT, TColor kluczL, TColor tlo2,
                        TColor tlo1, TColor litery2, TColor litery1, int y, int x) {
  // The font is whatever the caller has selected into canvas; it is borrowed and must not be
  // deleted here.
  const auto font = static_cast<HFONT>(::GetCurrentObject(canvas, OBJ_FONT));
  const TTlo b = ZbudujTlo(font, tekst, R, wordWrap, transparent, litery, tlo, kluczT, kluczL, tlo2, tlo1, litery2,
                           litery1, y, x);
  // The 0 is never used as a key: without one, a null pointer is passed below.
  const COLORREF klucz = b.klucz.value_or(0);
  RysujBitmape(canvas, R.left, R.top, b.bmp, b.klucz ? &klucz : nullptr);
}

void RysujTekstGradient(TBitmapa24& cel, HFONT font, const std::u16string& tekst, const RECT& R, bool wordWrap,
                        bool transparent, TPF_TypGradientu litery, TPF_TypGradientu tlo, TColor kluczT,
                        TColor kluczL, TColor tlo2, TColor tlo1, TColor litery2, TColor litery1, int y, int x) {
  const TTlo b = ZbudujTlo(font, tekst, R, wordWrap, transparent, litery, tlo, kluczT, kluczL, tlo2, tlo1, litery2,
                           litery1, y, x);
  // R may reach beyond cel, as NalozBitmape clips.
  NalozBitmape(cel, R.left, R.top, b.bmp, b.klucz);
}

void RysujTekstWProstokacie(HDC canvas, const RECT& R, const std::u16string& tekst, bool clip, int przesY,
                            int przesX, int pion, int poziom) {
  const SIZE s = RozmiarTekstu(canvas, tekst);
  // The point is in canvas coordinates, R's corner included, unlike the one in ZbudujTlo, which is
  // relative to its bitmap. It is the text's top-left corner only while the canvas keeps the
  // default text alignment.
  const TPoint p = PozycjaTekstuWProstokacie({R.left, R.top, R.right, R.bottom}, s.cx, s.cy, przesY, przesX, pion,
                                             poziom);
  ::ExtTextOutW(canvas, p.X, p.Y, clip ? ETO_CLIPPED : 0u, &R, W(tekst), static_cast<UINT>(tekst.size()), nullptr);
}

/*
 * Turns pixel tables with straight alpha into image lists, menu bitmaps and icons. A request for
 * px pixels first becomes an index of a drawn size; that index picks both the edge n and the table
 * for that size, in which image i starts at i * n * n. Nothing is cached, so each call builds new
 * objects.
 */
#include "configurator/vk_Obrazki_win.h"

#include <cstdint>
#include <vector>

#include "vk_obrazki_dane.h"

namespace vk {

namespace {

// Relies on Rozmiary being in ascending order, because the first size not below px wins. If the
// sizes were 16, 20 and 24, px 17 would give index 1 and px 40 the last index, 2.
int IndeksRozmiaru(int px) {
  for (int i = 0; i < vk_obrazki::LiczbaRozmiarow; ++i) {
    if (vk_obrazki::Rozmiary[i] >= px) return i;
  }
  return vk_obrazki::LiczbaRozmiarow - 1;
}

// A top-down 32-bit DIB with premultiplied alpha (what image lists of ILC_COLOR32
// and menu bitmaps expect).
HBITMAP Bitmapa(const std::uint32_t* piksele, int n) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = n;
  bi.bmiHeader.biHeight = -n;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bity = nullptr;
  HBITMAP b = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bity, nullptr, 0);
  if (b == nullptr) return nullptr;
  auto* d = static_cast<std::uint32_t*>(bity);
  for (int i = 0; i < n * n; ++i) {
    const std::uint32_t p = piksele[i];
    const std::uint32_t a = p >> 24;
    // Premultiplying scales each colour by alpha: 0x80FF0000 has a = 128, so red becomes 255 * 128
    // / 255 = 128 and the result is 0x80800000.
    const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255;
    const std::uint32_t g = ((p >> 8) & 0xFF) * a / 255;
    const std::uint32_t bl = (p & 0xFF) * a / 255;
    d[i] = (a << 24) | (r << 16) | (g << 8) | bl;
  }
  return b;
}

HIMAGELIST Lista(const std::uint32_t* const* tablice, int liczba, int px) {
  const int r = IndeksRozmiaru(px);
  const int n = vk_obrazki::Rozmiary[r];
  HIMAGELIST il = ::ImageList_Create(n, n, ILC_COLOR32, liczba, 0);
  if (il == nullptr) return nullptr;
  const std::uint32_t* baza = tablice[r];
  for (int i = 0; i < liczba; ++i) {
    // The image list copies the pixels, so the temporary bitmap is deleted in the same round.
    HBITMAP b = Bitmapa(baza + static_cast<std::size_t>(i) * n * n, n);
    ::ImageList_Add(il, b, nullptr);
    ::DeleteObject(b);
  }
  return il;
}

}  // namespace

int RozmiarObrazka(int px) { return vk_obrazki::Rozmiary[IndeksRozmiaru(px)]; }

HIMAGELIST UtworzListeAkcji(int px) {
  return Lista(vk_obrazki::AkcjeRozmiary, vk_obrazki::LiczbaAkcje, px);
}

HIMAGELIST UtworzListeDrzewa(int px) {
  return Lista(vk_obrazki::DrzewoRozmiary, vk_obrazki::LiczbaDrzewo, px);
}

HBITMAP BitmapaAkcji(int i, int px) {
  if (i < 0 || i >= vk_obrazki::LiczbaAkcje) return nullptr;
  const int r = IndeksRozmiaru(px);
  const int n = vk_obrazki::Rozmiary[r];
  return Bitmapa(vk_obrazki::AkcjeRozmiary[r] + static_cast<std::size_t>(i) * n * n, n);
}

HICON IkonaProgramu(int i, int px) {
  if (i < 0 || i >= vk_obrazki::LiczbaIkony) return nullptr;
  const int r = IndeksRozmiaru(px);
  const int n = vk_obrazki::Rozmiary[r];
  HBITMAP kolor = Bitmapa(vk_obrazki::IkonyRozmiary[r] + static_cast<std::size_t>(i) * n * n, n);
  // Rows of a 1-bit bitmap are padded to 16 bits: n = 20 gives 35 / 16 * 2 = 4 bytes a row, 80 in
  // all. The mask stays zero because the colour bitmap's alpha decides what shows.
  std::vector<std::uint8_t> zera(static_cast<std::size_t>((n + 15) / 16 * 2 * n), 0);
  HBITMAP maska = ::CreateBitmap(n, n, 1, 1, zera.data());
  ICONINFO ii{};
  ii.fIcon = TRUE;
  ii.hbmColor = kolor;
  ii.hbmMask = maska;
  // The icon gets its own copies of both bitmaps, so they can be deleted here.
  HICON h = ::CreateIconIndirect(&ii);
  ::DeleteObject(kolor);
  ::DeleteObject(maska);
  return h;
}

}  // namespace vk

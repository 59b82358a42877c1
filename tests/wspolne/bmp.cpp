/*
 * Builds a 24-bit BMP whole in memory, headers first and then the pixel rows, and writes it to
 * disk in one call. Header numbers go through one helper that appends them low byte first, so the
 * layout depends on neither struct packing nor the host's byte order.
 */
#include "tests/wspolne/bmp.h"

#include <fstream>
#include <string>

namespace vorn::test {

namespace {

void Dopisz(std::string& s, std::uint32_t v, int bajty) {
  for (int i = 0; i < bajty; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool ZapiszBmp(const std::filesystem::path& plik, int szer, int wys,
               const std::function<std::uint32_t(int x, int y)>& kolor) {
  if (szer <= 0 || wys <= 0) return false;
  // Rows are stored bottom-up, each padded to four bytes.
  const std::uint32_t wiersz = (static_cast<std::uint32_t>(szer) * 3 + 3) & ~3u;
  // A width of 5 needs 15 bytes a row and is padded to 16; with 2 rows that makes 32 bytes of
  // pixels.
  const std::uint32_t piksele = wiersz * static_cast<std::uint32_t>(wys);
  constexpr std::uint32_t naglowki = 14 + 40;
  std::string b;
  b.reserve(naglowki + piksele);
  b += "BM";
  Dopisz(b, naglowki + piksele, 4);
  Dopisz(b, 0, 4);
  Dopisz(b, naglowki, 4);
  Dopisz(b, 40, 4);
  Dopisz(b, static_cast<std::uint32_t>(szer), 4);
  Dopisz(b, static_cast<std::uint32_t>(wys), 4);
  Dopisz(b, 1, 2);   // planes
  Dopisz(b, 24, 2);  // bits per pixel
  Dopisz(b, 0, 4);   // no compression
  Dopisz(b, piksele, 4);
  Dopisz(b, 2835, 4);  // 72 dpi
  Dopisz(b, 2835, 4);
  Dopisz(b, 0, 4);
  Dopisz(b, 0, 4);
  for (int y = wys - 1; y >= 0; --y) {
    const std::size_t poczatek = b.size();
    for (int x = 0; x < szer; ++x) {
      const std::uint32_t c = kolor(x, y);
      // BMP stores blue, green, red, and blue is the high byte of 0x00BBGGRR, so it goes first.
      b.push_back(static_cast<char>((c >> 16) & 0xFF));
      b.push_back(static_cast<char>((c >> 8) & 0xFF));
      b.push_back(static_cast<char>(c & 0xFF));
    }
    b.append(poczatek + wiersz - b.size(), '\0');
  }
  std::ofstream f(plik, std::ios::binary);
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(f);
}

}  // namespace vorn::test

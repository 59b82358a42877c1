// Pixels of the screen and of BMP files, by rows from the top, and a patterned
// parent window, for tests and the screenshot program under the cross build.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::test {

// The header of a 32-bit top-down bitmap of szer x wys: pixel (x, y) is the
// word 0x00RRGGBB at y * szer + x.
BITMAPINFO Dib32(int szer, int wys);

// The pixels of a BMP file; empty when it cannot be read.
std::vector<std::vector<COLORREF>> CzytajBmp(const std::wstring& plik);
// The screen's pixels in r.
std::vector<std::vector<COLORREF>> Zrzut(RECT r);

// A 3 x 3 checkerboard of cyan and yellow: under a see-through control exactly
// these pixels of its parent must show.
std::uint32_t Szachownica(int x, int y);
// A shown popup window at the screen's origin painted with the checkerboard
// (also when asked to print its client area); the caller destroys it.
HWND OknoSzachownicy(int szer, int wys);

}  // namespace vorn::test

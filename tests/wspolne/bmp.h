// Pictures written by the tests and the screenshot program: 24-bit BMP files
// that any viewer and the system's own loader open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace vorn::test {

// colour(x, y) gives 0x00BBGGRR for the pixel x, y counted from the top left.
bool ZapiszBmp(const std::filesystem::path& plik, int szer, int wys,
               const std::function<std::uint32_t(int x, int y)>& kolor);

}  // namespace vorn::test

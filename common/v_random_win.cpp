/*
 * Fills a buffer from the system's preferred random generator, piece by piece, and throws when a
 * call fails.
 */
#include "common/v_random.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <system_error>

void LosoweBajty(std::span<std::uint8_t> bufor) {
  std::uint8_t* p = bufor.data();
  std::size_t n = bufor.size();
  while (n > 0) {
    // The call takes a 32-bit length, so longer buffers go in pieces.
    const ULONG kawalek = static_cast<ULONG>(std::min<std::size_t>(n, 0x10000000));
    const NTSTATUS st = ::BCryptGenRandom(nullptr, p, kawalek, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (st < 0) {
      throw std::system_error(static_cast<int>(st), std::system_category(), "BCryptGenRandom");
    }
    p += kawalek;
    n -= kawalek;
  }
}

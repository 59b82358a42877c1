// Bytes from the operating system's cryptographic random source (salts).
#pragma once

#include <cstdint>
#include <span>

// Fills the whole buffer or throws std::system_error; never falls back to a
// weaker generator, because a predictable salt defeats its purpose.
void LosoweBajty(std::span<std::uint8_t> bufor);

// The private messages the three programs exchange, and the record the engine
// sends to the configurator while it captures keys.
//
// The message numbers live with the engine's other definitions (vo_def.h); this
// header is what the configurator and the sender include, so every program uses
// the same numbers from one place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/v_def.h"
#include "engine/vo_def.h"

// TKeyCopyData travels as 13 packed little-endian bytes: vkCode, ScanCode and
// flags as 32-bit words, then down as one byte (1 = key-down).
inline constexpr std::size_t RozmiarKeyCopyData = 13;
using TKeyCopyDataBajty = std::array<std::uint8_t, RozmiarKeyCopyData>;

constexpr TKeyCopyDataBajty SpakujKeyCopyData(const TKeyCopyData& r) {
  TKeyCopyDataBajty b{};
  const std::uint32_t slowa[3] = {r.Key.vkCode, r.Key.ScanCode, r.flags};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 4; ++j) b[i * 4 + j] = static_cast<std::uint8_t>(slowa[i] >> (8 * j));
  }
  b[12] = r.down ? 1 : 0;
  return b;
}

// False when n is not exactly the record's size; any non-zero down byte is a key-down.
constexpr bool RozpakujKeyCopyData(const std::uint8_t* dane, std::size_t n, TKeyCopyData& out) {
  if (dane == nullptr || n != RozmiarKeyCopyData) return false;
  std::uint32_t slowa[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 4; ++j) slowa[i] |= static_cast<std::uint32_t>(dane[i * 4 + j]) << (8 * j);
  }
  out.Key.vkCode = slowa[0];
  out.Key.ScanCode = slowa[1];
  out.flags = slowa[2];
  out.down = dane[12] != 0;
  return true;
}

// The private messages the three programs exchange, and the record the engine
// sends to the configurator while it captures keys.
//
// Everything the three programs share about talking to each other lives here, so
// the configurator and the sender never include an engine header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/v_def.h"

// Thread messages, posted to the engine's main thread (the thread id of the
// identity record).
inline constexpr std::uint32_t WmVornPrzechwyt = 1025;    // wParam: capture window or 0
inline constexpr std::uint32_t WmVornPrzeladuj = 1026;    // reload vorn.dat and arm again
inline constexpr std::uint32_t WmVornKomunikat = 1027;    // wParam: message number N (signed 32-bit)
inline constexpr std::uint32_t WmVornBezczynnosc = 1028;  // wParam: index into Pol of a tkUserIdle command
inline constexpr std::uint32_t WmVornWygaszacz = 1029;    // wParam: 0 = saver started, other = stopped
inline constexpr std::uint32_t WmVornInterwal = 1030;     // wParam: index into Pol of a tkInterval command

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

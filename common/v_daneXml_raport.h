// A read of vorn.dat's bytes that says whether the file was whole. The editor
// must not let a save throw away the part of a damaged file it could not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/v_def.h"

enum class TUszkodzenie : std::uint8_t {
  Brak,
  Blad,              // reading stopped at a fault (a stray tag, a raw "<" in a text)
  Koniec,            // the file ended before its commands did
  BrakKonfiguracji,  // nothing of a configuration in it (empty, or another kind of file)
};

struct TRaportOdczytu {
  TUszkodzenie uszkodzenie = TUszkodzenie::Brak;
  // Commands read (of a damaged file: those before the fault, the last one
  // perhaps in part).
  std::size_t polecen = 0;
  // Where reading stopped: the line (from 1) of the fault, or the last line
  // when the file ended too early; 0 otherwise.
  std::size_t linia = 0;
  bool Uszkodzony() const { return uszkodzenie != TUszkodzenie::Brak; }
};

// dane as CzytajPlikDanych gives it for a file of these bytes, and whether that
// file was whole: it parsed to its end and its commands element was closed
// (a configuration without commands has no such element and ends with its
// settings instead).
TRaportOdczytu CzytajDaneZBajtow(std::string_view bajty, TWszystkieDane& dane);

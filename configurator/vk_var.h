// What the editor knows about the running engine, found once at start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/v_id.h"

class IKomunikaty;

struct TSilnik {
  std::uint32_t IdWatku = 0;  // 0: not found; thread messages then go nowhere
  std::u16string Sciezka;     // the engine's executable; empty: not found
  bool operator==(const TSilnik&) const = default;
};

// Reads the engine record with czytaj (the identity-file reader, CzytajID on
// Windows); sciezka turns the record into the engine's executable
// (SciezkaSilnika on Windows; unset: the record's ANSI text decoded). When no
// engine runs the start box is shown once and the result stays empty: vorn.dat
// is then the one beside the editor.
TSilnik ZnajdzSilnik(const std::function<bool(TVornID&)>& czytaj, IKomunikaty& komunikaty,
                     const std::function<std::u16string(const TVornID&)>& sciezka = {});

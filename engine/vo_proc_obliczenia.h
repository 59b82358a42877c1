// The arithmetic of the system services (vo_proc_win.cpp), kept apart from the
// system calls: the address bytes of the IP-mask condition, the brightness as a
// gamma ramp and back, and the memory of the CD trays the engine has opened.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/v_def.h"

// ---------------------------------------------------------------- addresses

// Four bytes in text order: "192.168.1.1" gives 192 as byte 0.
using TAdresIP = std::array<std::uint8_t, 4>;

// Splits at every "." (an empty part counts) and keeps the low 8 bits of each
// of the first four parts read as integers; a part that is no integer gives 0,
// missing parts give 0, parts after the fourth are ignored.
TAdresIP AdresNaBajty(std::u16string_view s);

// (address AND mask) equals the value in all four bytes; neg inverts the answer.
bool MaskaIPPasuje(std::u16string_view adres, std::u16string_view maska, std::u16string_view wartosc, bool neg);

// ---------------------------------------------------------------- brightness

// The screen gamma ramp: red, green, blue, 256 levels each.
using TRampaGamma = std::array<std::array<std::uint16_t, 256>, 3>;

// To the nearest integer; a value exactly halfway goes to the even neighbour.
double ZaokraglijDoParzystej(double x);

// The brightness 0..100 that a ramp stands for, read from red[1].
int JasnoscRampy(const TRampaGamma& rampa);

// The ramp for brightness v (0..100): every channel i × (v × 1.28 + 128).
// 100 is the identity (i × 256), 0 halves every level.
void RampaJasnosci(int v, TRampaGamma& rampa);

// ---------------------------------------------------------------- CD trays

// The drive letters whose trays the engine has opened and not closed since.
// The real state of a tray is never asked: a toggle decides by this memory
// alone, so a tray closed by hand still counts as open until the engine closes it.
class TOtwarteNapedy {
 public:
  // One SterujCD: updates the memory and returns the command to send (cdcOpen or
  // cdcClose) with the upper-cased drive text in dysk. False, with nothing
  // changed, when the drive text is not exactly two characters long.
  bool Przelicz(std::u16string_view naped, TCDCommand cmd, std::u16string& dysk, TCDCommand& wynik);

  const std::u16string& Litery() const { return litery_; }

 private:
  std::u16string litery_;
};

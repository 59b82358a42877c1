/*
 * Pure calculations on addresses, gamma ramps and drive letters. Malformed numbers become 0
 * instead of failing, and the ramp code writes and reads brightness by one formula. Only the tray
 * memory keeps state between calls.
 */
#include "engine/vo_proc_obliczenia.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/vo_rozk.h"

namespace {

// A decimal integer with an optional sign that fits 32 bits; anything else is 0.
std::int32_t CalkowitaLubZero(std::u16string_view s) {
  std::size_t i = 0;
  bool minus = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) minus = s[i++] == u'-';
  if (i == s.size()) return 0;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return 0;
    v = v * 10 + (s[i] - u'0');
    // Lets 2147483648 through so that -2147483648 can be read; the check after the sign rejects
    // the positive one. Stopping here also keeps v from overflowing on long input.
    if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (minus) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(v);
}

}  // namespace

TAdresIP AdresNaBajty(std::u16string_view s) {
  TAdresIP b{};
  if (s.empty()) return b;
  std::size_t poczatek = 0;
  for (std::size_t n = 0; n < b.size(); ++n) {
    const std::size_t kropka = s.find(u'.', poczatek);
    const std::u16string_view czesc = s.substr(poczatek, kropka == std::u16string_view::npos ? s.npos : kropka - poczatek);
    // The low byte stays: 300 gives 44 and -1 gives 255.
    b[n] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(CalkowitaLubZero(czesc)) & 0xFFu);
    if (kropka == std::u16string_view::npos) break;
    poczatek = kropka + 1;
  }
  return b;
}

bool MaskaIPPasuje(std::u16string_view adres, std::u16string_view maska, std::u16string_view wartosc, bool neg) {
  const TAdresIP a = AdresNaBajty(adres);
  const TAdresIP m = AdresNaBajty(maska);
  const TAdresIP w = AdresNaBajty(wartosc);
  bool pasuje = true;
  for (std::size_t i = 0; i < a.size(); ++i) pasuje = pasuje && (a[i] & m[i]) == w[i];
  return pasuje != neg;
}

double ZaokraglijDoParzystej(double x) {
  double d = std::floor(x);
  const double reszta = x - d;
  // So 2.5 gives 2 and 3.5 gives 4.
  if (reszta > 0.5 || (reszta == 0.5 && std::fmod(d, 2.0) != 0.0)) d += 1.0;
  return d;
}

int JasnoscRampy(const TRampaGamma& rampa) {
  // Level 1 equals the ramp's slope: 256 reads as 100, 192 as 50 and 128 as 0.
  const double j = ZaokraglijDoParzystej((static_cast<double>(rampa[0][1]) - 128.0) * 100.0 / 128.0);
  return static_cast<int>(std::clamp(j, 0.0, 100.0));
}

void RampaJasnosci(int v, TRampaGamma& rampa) {
  // For v = 50 the slope is 192, which JasnoscRampy reads back as 50.
  const double f = static_cast<double>(v * 128) / 100.0 + 128.0;
  for (std::size_t i = 0; i < 256; ++i) {
    const double e = std::min(ZaokraglijDoParzystej(f * static_cast<double>(i)), 65535.0);
    const auto poziom = static_cast<std::uint16_t>(std::max(e, 0.0));
    rampa[0][i] = rampa[1][i] = rampa[2][i] = poziom;
  }
}

bool TOtwarteNapedy::Przelicz(std::u16string_view naped, TCDCommand cmd, std::u16string& dysk, TCDCommand& wynik) {
  if (naped.size() != 2 || !WZakresie(cmd)) return false;
  dysk = DuzeAscii(naped);
  const std::size_t gdzie = litery_.find(dysk[0]);
  const bool otwarty = gdzie != std::u16string::npos;
  // The toggle is settled first, so the lines below see a plain open or close: toggling "d:" twice
  // opens D, then closes it.
  if (cmd == cdcToggle) cmd = otwarty ? cdcClose : cdcOpen;
  // A letter is stored once, so one erase forgets it.
  if (cmd == cdcOpen && !otwarty) litery_ += dysk[0];
  if (cmd == cdcClose && otwarty) litery_.erase(gdzie, 1);
  wynik = cmd;
  return true;
}

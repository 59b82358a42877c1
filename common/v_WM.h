// The private messages the three programs exchange, and the record the engine
// sends to the configurator while it captures keys.
//
// Everything the three programs share about talking to each other lives here, so
// the configurator and the sender never include an engine header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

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

// ---------------------------------------------------------------- history
//
// The engine keeps its last decisions about the triggers of its commands. The
// configurator posts WmVornHistoria with its window's handle; the engine checks
// that window as it checks a capture window and answers with one WM_COPYDATA
// whose dwData is ZnacznikHistorii (capture records carry 0) and whose data is:
//   header   20 bytes: record size, record count, the engine's tick now (u32
//            each), the generation of the engine's configuration now (u64)
//   records  count x record size, newest first
// A record (RozmiarRekorduHistorii bytes, all little-endian):
//    0 u64 sequence number (from 1)      8 u64 generation of the configuration
//                                          whose commands the candidates name
//   16 u32 tick of the decision         20 u8  source (TZrodloHistorii)
//   21 u8  bit 0 key-down / button down 22 u8  nesting depth (0 = outside)
//   23 u8  verdict (TWerdyktHistorii)
//   24 u32 value: vkCode, TKeyMouse, message number, TTypEventu, or the file
//          index of the idle / interval command
//   28 u32 scan code                    32 u8  reason (TPowodHistorii)
//   33 u8  candidates stored (<= 4)     34 u8  1 = more candidates than stored
//   36 four candidates of 8 bytes: i32 command's index in the file, u16
//          condition's index in the command, u8 TTypWarunku, u8 TWynikKandydata
// A reader takes records longer than it knows by their known beginning.
// Generations count the configurations one engine took (start-up is 1, each
// reload adds one): a record of an older one names commands by where they were
// in a file that has been saved over since.
inline constexpr std::uint32_t WmVornHistoria = 1031;  // wParam: window to receive the history
inline constexpr std::uintptr_t ZnacznikHistorii = 0x56484953;  // "VHIS"

// Uruchomienie: a program or document start the engine dropped (value 0).
enum class TZrodloHistorii : std::uint8_t { Klawisz = 1, Mysz, Komunikat, Zdarzenie, Bezczynnosc, Interwal, Uruchomienie };
enum class TWerdyktHistorii : std::uint8_t { Brak, Przepuszczony, Zablokowany };
enum class TPowodHistorii : std::uint8_t {
  Uruchomione,     // the candidates marked Uruchomiony ran
  BrakWyzwalacza,  // no command has this trigger
  Warunki,         // each candidate failed its condition
  Blokada,         // the computer lock kept the commands from running
  Przechwytywanie, // the configurator was capturing keys
  JakWcisniecie,   // a key-up that follows its key-down, which ran nothing
  KolejkaPelna,    // too many starts were waiting: this one was dropped
};
enum class TWynikKandydata : std::uint8_t { Uruchomiony, Warunek, Blokada };

struct TKandydatHistorii {
  std::int32_t polecenie = -1;  // index in the file's command list
  std::uint16_t warunek = 0;    // the first condition that failed (TWynikKandydata::Warunek)
  std::uint8_t typWarunku = 0;
  TWynikKandydata wynik = TWynikKandydata::Uruchomiony;
};

inline constexpr std::size_t MaksKandydatowHistorii = 4;

struct TRekordHistorii {
  std::uint64_t numer = 0;
  std::uint64_t pokolenie = 0;
  std::uint32_t czas = 0;
  TZrodloHistorii zrodlo = TZrodloHistorii::Klawisz;
  bool down = false;
  std::uint8_t glebokosc = 0;
  TWerdyktHistorii werdykt = TWerdyktHistorii::Brak;
  std::uint32_t wartosc = 0;
  std::uint32_t scan = 0;
  TPowodHistorii powod = TPowodHistorii::BrakWyzwalacza;
  std::uint8_t liczba = 0;
  bool wiecej = false;
  std::array<TKandydatHistorii, MaksKandydatowHistorii> kandydaci{};
};

inline constexpr std::size_t RozmiarNaglowkaHistorii = 20;
inline constexpr std::size_t RozmiarRekorduHistorii = 68;

namespace v_wm_detail {
inline void Pisz32(std::uint8_t* b, std::uint32_t v) {
  for (std::size_t j = 0; j < 4; ++j) b[j] = static_cast<std::uint8_t>(v >> (8 * j));
}
inline std::uint32_t Czytaj32(const std::uint8_t* b) {
  std::uint32_t v = 0;
  for (std::size_t j = 0; j < 4; ++j) v |= static_cast<std::uint32_t>(b[j]) << (8 * j);
  return v;
}
inline void Pisz64(std::uint8_t* b, std::uint64_t v) {
  Pisz32(b, static_cast<std::uint32_t>(v));
  Pisz32(b + 4, static_cast<std::uint32_t>(v >> 32));
}
inline std::uint64_t Czytaj64(const std::uint8_t* b) {
  return Czytaj32(b) | (static_cast<std::uint64_t>(Czytaj32(b + 4)) << 32);
}
}  // namespace v_wm_detail

// Header and records as they travel, in the order given.
inline std::vector<std::uint8_t> SpakujHistorie(std::span<const TRekordHistorii> rekordy, std::uint32_t czasTeraz,
                                                std::uint64_t pokolenieTeraz) {
  using namespace v_wm_detail;
  std::vector<std::uint8_t> b(RozmiarNaglowkaHistorii + rekordy.size() * RozmiarRekorduHistorii, 0);
  Pisz32(&b[0], RozmiarRekorduHistorii);
  Pisz32(&b[4], static_cast<std::uint32_t>(rekordy.size()));
  Pisz32(&b[8], czasTeraz);
  Pisz64(&b[12], pokolenieTeraz);
  std::uint8_t* p = b.data() + RozmiarNaglowkaHistorii;
  for (const TRekordHistorii& r : rekordy) {
    Pisz64(p + 0, r.numer);
    Pisz64(p + 8, r.pokolenie);
    Pisz32(p + 16, r.czas);
    p[20] = static_cast<std::uint8_t>(r.zrodlo);
    p[21] = r.down ? 1 : 0;
    p[22] = r.glebokosc;
    p[23] = static_cast<std::uint8_t>(r.werdykt);
    Pisz32(p + 24, r.wartosc);
    Pisz32(p + 28, r.scan);
    p[32] = static_cast<std::uint8_t>(r.powod);
    p[33] = r.liczba;
    p[34] = r.wiecej ? 1 : 0;
    for (std::size_t k = 0; k < MaksKandydatowHistorii; ++k) {
      const TKandydatHistorii& c = r.kandydaci[k];
      std::uint8_t* q = p + 36 + 8 * k;
      Pisz32(q, static_cast<std::uint32_t>(c.polecenie));
      q[4] = static_cast<std::uint8_t>(c.warunek);
      q[5] = static_cast<std::uint8_t>(c.warunek >> 8);
      q[6] = c.typWarunku;
      q[7] = static_cast<std::uint8_t>(c.wynik);
    }
    p += RozmiarRekorduHistorii;
  }
  return b;
}

// What the header says besides the records.
struct TNaglowekHistorii {
  std::uint32_t czasTeraz = 0;
  std::uint64_t pokolenieTeraz = 0;
};

// False, with out untouched, when the data is not a whole header and records
// of at least the known size.
inline bool RozpakujHistorie(const std::uint8_t* dane, std::size_t n, std::vector<TRekordHistorii>& out,
                             TNaglowekHistorii& naglowek) {
  using namespace v_wm_detail;
  if (dane == nullptr || n < RozmiarNaglowkaHistorii) return false;
  const std::size_t rozmiar = Czytaj32(dane);
  const std::size_t liczba = Czytaj32(dane + 4);
  if (rozmiar < RozmiarRekorduHistorii) return false;
  if ((n - RozmiarNaglowkaHistorii) % rozmiar != 0 || (n - RozmiarNaglowkaHistorii) / rozmiar != liczba) return false;
  std::vector<TRekordHistorii> wynik(liczba);
  const std::uint8_t* p = dane + RozmiarNaglowkaHistorii;
  for (TRekordHistorii& r : wynik) {
    r.numer = Czytaj64(p);
    r.pokolenie = Czytaj64(p + 8);
    r.czas = Czytaj32(p + 16);
    r.zrodlo = static_cast<TZrodloHistorii>(p[20]);
    r.down = (p[21] & 1) != 0;
    r.glebokosc = p[22];
    r.werdykt = static_cast<TWerdyktHistorii>(p[23]);
    r.wartosc = Czytaj32(p + 24);
    r.scan = Czytaj32(p + 28);
    r.powod = static_cast<TPowodHistorii>(p[32]);
    r.liczba = p[33] > MaksKandydatowHistorii ? static_cast<std::uint8_t>(MaksKandydatowHistorii) : p[33];
    r.wiecej = p[34] != 0;
    for (std::size_t k = 0; k < MaksKandydatowHistorii; ++k) {
      const std::uint8_t* q = p + 36 + 8 * k;
      TKandydatHistorii& c = r.kandydaci[k];
      c.polecenie = static_cast<std::int32_t>(Czytaj32(q));
      c.warunek = static_cast<std::uint16_t>(q[4] | (q[5] << 8));
      c.typWarunku = q[6];
      c.wynik = static_cast<TWynikKandydata>(q[7]);
    }
    p += rozmiar;
  }
  out = std::move(wynik);
  naglowek.czasTeraz = Czytaj32(dane + 8);
  naglowek.pokolenieTeraz = Czytaj64(dane + 12);
  return true;
}

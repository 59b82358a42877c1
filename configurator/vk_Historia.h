// The engine's recent decisions as the history window shows them: one row of
// texts per record, newest first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/v_WM.h"

namespace vk {

struct TWierszHistorii {
  std::u16string czas;       // "HH:MM:SS.mmm"
  std::u16string zdarzenie;  // "A (65, 30) wciśnięty"
  std::u16string wynik;      // "zablokowany" / "przepuszczony" / empty for non-input triggers
  std::u16string powod;
  std::int32_t polecenie = -1;  // index in the file of the command the reason names first; -1 = none
  std::uint32_t numer = 0;      // the record's sequence number
};

// "HH:MM:SS.mmm" of a time of day in milliseconds (taken modulo a day).
std::u16string TekstCzasu(std::uint32_t msDnia);
// The local time of day of a record: the engine's tick runs beside the clock,
// so the record is as far before now as its tick is before the engine's now.
std::uint32_t CzasDniaRekordu(std::uint32_t msDniaTeraz, std::uint32_t tickTeraz, std::uint32_t tickRekordu);

std::u16string TekstZdarzenia(const TRekordHistorii& r);
std::u16string TekstWyniku(const TRekordHistorii& r);
std::u16string TekstPowodu(const TRekordHistorii& r);

// Rows in the order of the sequence numbers, newest first.
std::vector<TWierszHistorii> WierszeHistorii(std::vector<TRekordHistorii> rekordy, std::uint32_t msDniaTeraz,
                                             std::uint32_t tickTeraz);

inline constexpr char16_t TekstSilnikNieDziala[] = u"Vorn nie dzia\u0142a \u2013 historia jest niedost\u0119pna.";
inline constexpr char16_t TekstSilnikNieOdpowiada[] = u"Vorn nie odpowiada \u2013 historia jest niedost\u0119pna.";

}  // namespace vk

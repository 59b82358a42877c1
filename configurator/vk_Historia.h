// The engine's recent decisions as the history window shows them: one row of
// texts per record, newest first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "common/v_def.h"

namespace vk {

struct TWierszHistorii {
  std::u16string czas;       // "HH:MM:SS.mmm"
  std::u16string zdarzenie;  // "A (65, 30) wciśnięty"
  std::u16string wynik;      // "zablokowany" / "przepuszczony" / empty for non-input triggers
  std::u16string powod;
  std::int32_t polecenie = -1;  // index in the file of the command the reason names first; -1 = none
  std::uint64_t numer = 0;      // the record's sequence number
  // The trigger the record was about: what a command must still have at that
  // index to be the one the row names.
  TZrodloHistorii zrodlo = TZrodloHistorii::Klawisz;
  std::uint32_t wartosc = 0;
  std::uint32_t scan = 0;
  bool wczesniejsza = false;  // the engine has taken another configuration since
};

// What a double-click on a row leads to among the editor's commands.
enum class TCelWiersza {
  Brak,       // the row names no command
  Polecenie,  // the command at the row's index still has the row's trigger
  Zmienione,  // it is gone or another command stands there now
};
TCelWiersza CelWiersza(const TWierszHistorii& w, const TPolecenia& pol);
// The status line's text after a double-click that found TCelWiersza::Zmienione.
std::u16string TekstPolecenieZmienione(const TWierszHistorii& w);

// "HH:MM:SS.mmm" of a time of day in milliseconds (taken modulo a day).
std::u16string TekstCzasu(std::uint32_t msDnia);
// The local time of day of a record: the engine's tick runs beside the clock,
// so the record is as far before now as its tick is before the engine's now.
std::uint32_t CzasDniaRekordu(std::uint32_t msDniaTeraz, std::uint32_t tickTeraz, std::uint32_t tickRekordu);

std::u16string TekstZdarzenia(const TRekordHistorii& r);
std::u16string TekstWyniku(const TRekordHistorii& r);
std::u16string TekstPowodu(const TRekordHistorii& r);

// Rows in the order of the sequence numbers, newest first. Records of another
// configuration than pokolenieTeraz say so in their reason.
std::vector<TWierszHistorii> WierszeHistorii(std::vector<TRekordHistorii> rekordy, std::uint32_t msDniaTeraz,
                                             std::uint32_t tickTeraz, std::uint64_t pokolenieTeraz = 0);

inline constexpr char16_t TekstSilnikNieDziala[] = u"Vorn nie dzia\u0142a \u2013 historia jest niedost\u0119pna.";
inline constexpr char16_t TekstSilnikNieOdpowiada[] = u"Vorn nie odpowiada \u2013 historia jest niedost\u0119pna.";

}  // namespace vk

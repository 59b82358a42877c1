// Words for the command model: key names, the names and descriptions of every
// trigger, condition and action kind, the texts of every enumeration (in ordinal
// order, as the editor's drop-down lists show them) and the one-line captions
// built from a record's fields.
//
// Rules every function here follows:
// - A value outside its table is shown as "?" followed by its decimal number
//   ("?17"), in a caption as well as by TekstWyliczenia / TekstZTabeli /
//   NazwaTypu, so a record from a newer file stays visible and recognisable.
//   No table is ever read past its end.
// - Numbers print as signed 32-bit decimals. A 32-bit unsigned field (vkCode,
//   ScanCode) above 2147483647 prints as its signed value: 4294967295 is "-1".
// - Every call builds a new string from the record's current fields; nothing is
//   cached, so a caption painted again shows the values of that moment.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/v_def.h"

// Name of a virtual-key code byte: "A", "F5", "SHIFT " (with its blank), or an
// empty text for a code without a name. Callers name a 32-bit code after its low
// byte.
std::u16string NazwaKlawisza(std::uint8_t kod);
// "<name> (<code>)", e.g. "A (65)"; " (7)" for a code without a name.
std::u16string OpisKodu(std::uint8_t kod);
// Named after the low byte of vkCode; the numbers are printed in full.
// dlugi: "A (65, 30)" (vkCode, ScanCode), else "A (65)".
std::u16string OpisKlawisza(const TKey& k, bool dlugi);
// "5s; x:Prawo, y:Dół (10,10)".
std::u16string OpisUstOkienka(const TUstOkienka& u);

// Detail captions (shown in brackets in the tree row).
std::u16string OpisPolecenia(const TKlawisz& kl);
std::u16string OpisWarunku(const TWarunek& w);
std::u16string OpisRozkazu(const TRozkaz& r);

// Kind names and descriptions (tree label, page title, type selection dialog,
// info panel). An unknown kind has the marker as its name and an empty
// description.
std::u16string_view NazwaTypu(TTypKlawisza t);
std::u16string_view OpisTypu(TTypKlawisza t);
std::u16string_view NazwaTypu(TTypWarunku t);
std::u16string_view OpisTypu(TTypWarunku t);
std::u16string_view NazwaTypu(TTypRozkazu t);
std::u16string_view OpisTypu(TTypRozkazu t);

// Every text of an enumeration in ordinal order (the drop-down lists of the
// pages). Defined for TCDCommand, TOperMapKey, TTypKeySpec, TTypKeyDown,
// TKeyMouse, TMouseRozk, TRozk_Winamp2, TUstOkienkaH, TUstOkienkaV,
// TTypPorownania, TTypEventu (names), TWindowToMonitor, TSpotifySter and the
// three kind enumerations (names); any other type does not link.
template <class E>
std::span<const std::u16string_view> TekstyWyliczenia();

template <> std::span<const std::u16string_view> TekstyWyliczenia<TCDCommand>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TOperMapKey>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypKeySpec>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypKeyDown>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TKeyMouse>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TMouseRozk>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TRozk_Winamp2>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TUstOkienkaH>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TUstOkienkaV>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypPorownania>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypEventu>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TWindowToMonitor>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TSpotifySter>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypKlawisza>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypWarunku>();
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypRozkazu>();

std::span<const std::u16string_view> OpisyZdarzen();         // TTypEventu descriptions
std::span<const std::u16string_view> TekstyStanuKlawisza();  // "puszczony", "wciśnięty"
std::span<const std::u16string_view> TekstyGdyKompZabl();    // DzialajGdyKompBl, false then true
std::span<const std::u16string_view> TekstyIcbBlocked();     // icb_Blocked, false then true
std::span<const std::u16string_view> TekstyJasnosci();       // sbr_ValueAbs, false then true

// Text at index i of a table, or the marker "?<i>" when i is outside it.
std::u16string TekstZTabeli(std::span<const std::u16string_view> t, int i);

template <class E>
std::u16string TekstWyliczenia(E v) {
  return TekstZTabeli(TekstyWyliczenia<E>(), static_cast<int>(v));
}

// Level of an item in the command tree and its colour (0x00BBGGRR): black for
// commands, navy for conditions, maroon for actions.
enum class TPoziom : std::uint8_t { Polecenie, Warunek, Rozkaz };
TColor KolorPoziomu(TPoziom p);

// Every code with a non-empty name, ascending (a list of keys to pick from).
std::span<const std::uint8_t> NazwaneKody();

// "%d" of a signed 32-bit number.
std::u16string FormatujLiczbe(std::int32_t v);

// Every trigger, condition and action kind described once: its fields in the
// order vorn.dat holds them, each with its element name, its type and stored
// width (both taken from the record member, so they cannot disagree with it),
// the reader's default and the member itself. The file's writer and reader,
// the fuzzers' record generator and the round-trip test walk these tables, so
// a new field is one row here (v_opis.cpp) and nothing else in those places.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/v_def.h"

// How a field is held in its record and written to the file.
enum class TTypPola : std::uint8_t {
  Logiczny,    // Boolean: "T" / "F"
  Liczba,      // signed integer (Integer, ShortInt, TColor): signed decimal
  Naturalna,   // unsigned integer (Cardinal, Word): unsigned decimal
  Wyliczenie,  // one-byte ordinal: decimal
  Tekst,       // string: left out when empty
  Znak,        // Char: a one-character text, left out for code 0
  Ust,         // TUstOkienka: an element holding the window settings block
};

// An element of older files that, when present, is read instead of the field:
// a Boolean whose true gives the ordinal prawda and anything else falsz.
struct TStarszaPostac {
  std::u16string_view nazwa;
  std::uint8_t prawda = 0;
  std::uint8_t falsz = 0;
};

template <class R>
struct TPole {
  std::u16string_view nazwa;  // element name, as written; read in any case
  TTypPola typ = TTypPola::Liczba;
  std::uint8_t szerokosc = 0;  // bytes the member holds (a Cardinal is read unsigned)
  // What the reader gives for a missing, empty or unreadable element: the
  // number, ordinal, Boolean (0/1) or character code. Texts read as empty.
  std::int32_t domyslna = 0;
  int liczbaWartosci = 0;  // Wyliczenie: the declared values of its enumeration
  TStarszaPostac starsza;  // empty name: none
  // The record member: its address, and for number-like types its value as
  // a number (Booleans 0/1, ordinals, characters, integers of every width with
  // their sign) and the store of a number into its width (the low bits, as the
  // reader does).
  void* (*adres)(R&) = nullptr;
  std::int64_t (*liczba)(const R&) = nullptr;
  void (*ustawLiczbe)(R&, std::int64_t) = nullptr;

  std::int64_t Liczba(const R& r) const { return liczba(r); }
  void UstawLiczbe(R& r, std::int64_t v) const { ustawLiczbe(r, v); }
  TTekst& Tekst(R& r) const { return *static_cast<TTekst*>(adres(r)); }
  const TTekst& Tekst(const R& r) const { return Tekst(const_cast<R&>(r)); }
  TUstOkienka& Ust(R& r) const { return *static_cast<TUstOkienka*>(adres(r)); }
  const TUstOkienka& Ust(const R& r) const { return Ust(const_cast<R&>(r)); }
};

// One kind: the note written before its fields and the fields in file order.
template <class R>
struct TRodzaj {
  std::u16string_view komentarz;
  std::span<const TPole<R>> pola;
};

// A record type: the fields every kind has (after the note, before the kind's
// own) and its kinds by ordinal.
template <class R>
struct TOpisRekordu {
  std::span<const TPole<R>> wspolne;
  std::span<const TRodzaj<R>> rodzaje;
  // The kind of ordinal typ; nullptr for a value outside the enumeration (kept
  // by its number, no fields).
  const TRodzaj<R>* Rodzaj(std::uint8_t typ) const { return typ < rodzaje.size() ? &rodzaje[typ] : nullptr; }
};

template <class R>
const TOpisRekordu<R>& Opis();
template <>
const TOpisRekordu<TKlawisz>& Opis<TKlawisz>();
template <>
const TOpisRekordu<TWarunek>& Opis<TWarunek>();
template <>
const TOpisRekordu<TRozkaz>& Opis<TRozkaz>();

// The window settings block, children of "ok_Ust", "sw_Ust" and "wos_Ust".
std::span<const TPole<TUstOkienka>> PolaUstOkienka();

// Calls f(pole) for the common fields and those of r's kind, in file order.
template <class R, class F>
void DlaPolRodzaju(const R& r, F&& f) {
  const TOpisRekordu<R>& opis = Opis<R>();
  for (const TPole<R>& p : opis.wspolne) f(p);
  if (const TRodzaj<R>* rodzaj = opis.Rodzaj(r.typ))
    for (const TPole<R>& p : rodzaj->pola) f(p);
}

// ---------------------------------------------------------------- building rows

namespace opis_detail {

template <auto P>
struct KlasaPola;
template <class R, class T, T R::*P>
struct KlasaPola<P> {
  using Typ = R;
};

template <class R, auto... P>
auto& Czlon(R& r) {
  return (r .* ... .* P);
}

template <class R, auto... P>
void* Adres(R& r) {
  return &Czlon<R, P...>(r);
}

template <class R, auto... P>
std::int64_t Liczba(const R& r) {
  const auto v = Czlon<R, P...>(const_cast<R&>(r));
  if constexpr (std::is_enum_v<decltype(v)>) return static_cast<std::underlying_type_t<decltype(v)>>(v);
  else return static_cast<std::int64_t>(v);
}

template <class R, auto... P>
void UstawLiczbe(R& r, std::int64_t v) {
  auto& c = Czlon<R, P...>(r);
  using T = std::remove_reference_t<decltype(c)>;
  if constexpr (std::is_same_v<T, bool>) c = v != 0;
  else if constexpr (std::is_enum_v<T>) c = static_cast<T>(static_cast<std::underlying_type_t<T>>(v));
  else c = static_cast<T>(v);
}

template <class T>
constexpr TTypPola TypPola() {
  if constexpr (std::is_same_v<T, bool>) return TTypPola::Logiczny;
  else if constexpr (std::is_enum_v<T>) return TTypPola::Wyliczenie;
  else if constexpr (std::is_same_v<T, char16_t>) return TTypPola::Znak;
  else if constexpr (std::is_same_v<T, TTekst>) return TTypPola::Tekst;
  else if constexpr (std::is_same_v<T, TUstOkienka>) return TTypPola::Ust;
  else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return TTypPola::Liczba;
  else {
    static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>, "a field type the file cannot hold");
    return TTypPola::Naturalna;
  }
}

}  // namespace opis_detail

// A row for the member reached by the path P... (&TRozkaz::m_pt, &TPoint::X).
template <auto P0, auto... P>
constexpr auto Pole(std::u16string_view nazwa, std::int32_t domyslna = 0, TStarszaPostac starsza = {}) {
  using R = typename opis_detail::KlasaPola<P0>::Typ;
  using T = std::remove_cvref_t<decltype(opis_detail::Czlon<R, P0, P...>(std::declval<R&>()))>;
  TPole<R> p;
  p.nazwa = nazwa;
  p.typ = opis_detail::TypPola<T>();
  p.szerokosc = static_cast<std::uint8_t>(sizeof(T));
  p.domyslna = domyslna;
  if constexpr (std::is_enum_v<T>) p.liczbaWartosci = LiczbaWartosci<T>;
  p.starsza = starsza;
  p.adres = &opis_detail::Adres<R, P0, P...>;
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    p.liczba = &opis_detail::Liczba<R, P0, P...>;
    p.ustawLiczbe = &opis_detail::UstawLiczbe<R, P0, P...>;
  }
  return p;
}

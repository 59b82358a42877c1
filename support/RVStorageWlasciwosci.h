// The properties a form lets its storage keep.
//
// C++ knows nothing of a component's properties at run time, so a form registers
// each property it offers under "component.property" with its kind, a getter and
// a setter. The storage's list `Wlasciwosci` then names which of them are kept.
// Both names are looked up ignoring case.
//
// Text form of each kind (what "Comp/<component>/<property>" holds):
//   integer, 64-bit integer  decimal; malformed text keeps the current value
//   character                the character; read: the first character, none = 0
//   enumeration              the value's name; read: the name equal ignoring case,
//                            no match keeps the current value
//   set                      "[a,b]"; read: names between blanks, commas or
//                            brackets, unknown names ignored (members 0..31)
//   floating point           general format with the kind's significant digits
//                            (7, 15, 18 or 19) and "." always; malformed text
//                            keeps the current value
//   string, variant          the text itself
// An empty text is written only for the string and character kinds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TRVRodzajWlasciwosci : std::uint8_t {
  Integer,
  Int64,
  Char,
  Enumeracja,
  Zbior,
  Zmiennoprzecinkowa,
  Tekst,
  Wariant,
};

// Significant digits of the floating-point kinds.
enum TRVCyfryFloat : int { cfSingle = 7, cfDouble = 15, cfExtended = 18, cfComp = 18, cfCurrency = 19 };

// A property's value as the conversions see it: Liczba holds integers, 64-bit
// integers, the character code, the enumeration ordinal and the set's bits
// (bit i = member i); Zmienna the floating-point value; Tekst strings and variants.
struct TRVWartosc {
  std::int64_t Liczba = 0;
  long double Zmienna = 0;
  std::u16string Tekst;
};

struct TRVWlasciwosc {
  std::u16string Komponent;
  std::u16string Nazwa;
  TRVRodzajWlasciwosci Rodzaj = TRVRodzajWlasciwosci::Integer;
  std::vector<std::u16string> Nazwy;  // enumeration values / set members, by ordinal
  int Cyfry = cfDouble;               // floating point only
  std::function<TRVWartosc()> Pobierz;
  std::function<void(const TRVWartosc&)> Ustaw;
};

// The text to store for the property's current value; nullopt when nothing is
// written (an empty text of a numeric, enumeration or set kind).
std::optional<std::u16string> RVWlasciwoscNaTekst(const TRVWlasciwosc& w);
// Sets the property from stored text by the rules above.
void RVWlasciwoscZTekstu(const TRVWlasciwosc& w, std::u16string_view tekst);

// The registered properties of one form's components.
class TRVWlasciwosciKomponentow {
 public:
  // nazwa is "component.property"; a name without a dot or with an empty part is
  // not registered. A second registration of the same name replaces the first.
  void DodajInteger(std::u16string_view nazwa, std::function<std::int32_t()> get,
                    std::function<void(std::int32_t)> set);
  void DodajInt64(std::u16string_view nazwa, std::function<std::int64_t()> get,
                  std::function<void(std::int64_t)> set);
  void DodajChar(std::u16string_view nazwa, std::function<char16_t()> get, std::function<void(char16_t)> set);
  void DodajEnumeracje(std::u16string_view nazwa, std::vector<std::u16string> nazwyWartosci,
                       std::function<int()> get, std::function<void(int)> set);
  void DodajZbior(std::u16string_view nazwa, std::vector<std::u16string> nazwyElementow,
                  std::function<std::uint32_t()> get, std::function<void(std::uint32_t)> set);
  void DodajFloat(std::u16string_view nazwa, int cyfry, std::function<long double()> get,
                  std::function<void(long double)> set);
  void DodajTekst(std::u16string_view nazwa, std::function<std::u16string()> get,
                  std::function<void(const std::u16string&)> set);
  void DodajWariant(std::u16string_view nazwa, std::function<std::u16string()> get,
                    std::function<void(const std::u16string&)> set);
  void Dodaj(TRVWlasciwosc w);

  // Both names ignoring case; nullptr when either is missing.
  const TRVWlasciwosc* Znajdz(std::u16string_view komponent, std::u16string_view wlasciwosc) const;

 private:
  std::vector<TRVWlasciwosc> FLista;
};

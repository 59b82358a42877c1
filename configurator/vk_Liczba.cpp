/*
 * Turns typed text into a 32-bit integer in one pass: trim, one sign, digits, range check; every
 * refusal carries a hint ending in the allowed range.
 */
#include "configurator/vk_Liczba.h"

#include "common/v_proc.h"

namespace {

bool Bialy(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }

std::u16string ZakresTekstem(TZakresLiczby z) {
  return u"od " + FormatujLiczbe(z.min) + u" do " + FormatujLiczbe(z.max);
}

TOdczytLiczby Odmowa(std::u16string_view powod, TZakresLiczby z) {
  return {std::nullopt, std::u16string(powod) + ZakresTekstem(z) + u"."};
}

}  // namespace

TOdczytLiczby CzytajLiczbe(std::u16string_view t, TZakresLiczby z) {
  while (!t.empty() && Bialy(t.front())) t.remove_prefix(1);
  while (!t.empty() && Bialy(t.back())) t.remove_suffix(1);
  bool minus = false;
  if (!t.empty() && (t.front() == u'+' || t.front() == u'-' || t.front() == u'\u2212')) {
    minus = t.front() != u'+';
    t.remove_prefix(1);
  }
  if (t.empty()) return Odmowa(u"Wpisz liczbę całkowitą ", z);
  // Digits beyond what 64 bits hold only push the value further out of range.
  std::int64_t v = 0;
  // Past 2^40 v stops growing, so no length of text overflows it; the later characters are still
  // checked, so a stray letter gets its own hint.
  bool zaDuza = false;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9') return Odmowa(u"To nie jest liczba całkowita. Wpisz liczbę ", z);
    if (!zaDuza) v = v * 10 + (c - u'0');
    if (v > (std::int64_t{1} << 40)) zaDuza = true;
  }
  // The sign is applied before the range check, so -2147483648 is read although 2147483648 is
  // refused.
  if (minus) v = -v;
  if (zaDuza || v < z.min || v > z.max) return Odmowa(u"Liczba poza zakresem. Dozwolone są liczby ", z);
  return {static_cast<std::int32_t>(v), {}};
}

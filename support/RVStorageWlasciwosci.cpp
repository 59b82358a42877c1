/*
 * Converts property values to stored text and back, and keeps the registry of properties those
 * conversions work on. Each typed registration splits "component.property", wraps its getter and
 * setter in lambdas that carry the value in a TRVWartosc, and ends in Dodaj, which holds one entry
 * per name pair. An entry found with Znajdz can be given to RVWlasciwoscNaTekst or
 * RVWlasciwoscZTekstu, where its kind picks the branch. Both reach the component through the
 * entry's Pobierz and Ustaw, and do nothing when the one they need is not set.
 */
#include "support/RVStorageWlasciwosci.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

namespace {

using R = TRVRodzajWlasciwosci;

// Widens char by char, which is right for the ASCII digits, signs and letters built here; it does
// not decode UTF-8.
std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// General format with `cyfry` significant digits and "." always: fixed notation
// while the value has at most `cyfry` digits before the point and is not below
// 1e-5, scientific otherwise; trailing zeros dropped.
std::u16string FormatGeneral(long double v, int cyfry) {
  if (std::isnan(v)) return u"NAN";
  if (std::isinf(v)) return v < 0 ? u"-INF" : u"INF";
  // Also catches negative zero, which is therefore written without its sign.
  if (v == 0) return u"0";
  char buf[80];
  // Scientific output does the rounding first, so the exponent tested below already includes a
  // carry: 9999999.6 with 7 digits becomes 1.000000e+07 and is written "1E7", not as eight digits.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, cyfry - 1);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const bool neg = sci[0] == '-';
  if (neg) sci.remove_prefix(1);
  const std::size_t e = sci.find('e');
  std::string digits(1, sci[0]);
  // With one significant digit there is no point, 'e' stands at index 1 and there is nothing to
  // append.
  if (e > 1) digits.append(sci.substr(2, e - 2));
  int exp = 0;
  // from_chars accepts a minus but no plus, so a plus is stepped over.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (neg) out += '-';
  const std::size_t n = digits.size();
  if (exp >= cyfry || exp < -5) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    // The exponent carries no plus and no padding: 1.5e20 with 15 digits gives "1.5E20".
    out.append(std::to_string(exp));
  } else if (exp < 0) {
    // For 0.00012 the digits are "12" and exp is -4, so three zeros follow the point.
    out.append("0.");
    out.append(static_cast<std::size_t>(-exp - 1), '0');
    out.append(digits);
  } else if (n <= static_cast<std::size_t>(exp) + 1) {
    // The digits end at or before the units place, so the zeros dropped earlier are put back: 1200
    // has digits "12" and exp 3, which adds two.
    out.append(digits);
    out.append(static_cast<std::size_t>(exp) + 1 - n, '0');
  } else {
    // exp + 1 digits stand before the point: 1234.5 has exp 3, so "12345" splits after four.
    const std::size_t punkt = static_cast<std::size_t>(exp) + 1;
    out.append(digits, 0, punkt);
    out += '.';
    out.append(digits, punkt);
  }
  return Ascii(out);
}

// Optional sign and decimal digits only, within 64 bits.
bool ParseInt64(std::u16string_view s, std::int64_t& out) {
  std::string buf;
  for (char16_t c : s) {
    // Must come before the narrowing cast, which would turn U+0131 into '1' and let a non-digit
    // pass.
    if (c > 0x7F) return false;
    buf += static_cast<char>(c);
  }
  const char* b = buf.data();
  const char* e = b + buf.size();
  if (b != e && *b == '+') ++b;
  if (b == e || (*b == '-' && b + 1 == e)) return false;
  std::int64_t v = 0;
  const auto r = std::from_chars(b, e, v);
  // Overflow sets ec, and trailing characters as in "12a" leave ptr short of the end; either way
  // out stays untouched.
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = v;
  return true;
}

// Returns the ordinal of the first match, or -1; with duplicate names the later ones can't be
// reached from text.
int IndeksNazwy(const std::vector<std::u16string>& nazwy, std::u16string_view tekst) {
  for (std::size_t i = 0; i < nazwy.size(); ++i)
    if (rvxml::SameTextFull(nazwy[i], tekst)) return static_cast<int>(i);
  return -1;
}

// Splits at the first dot, so "A.B.C" gives "A" and "B.C". On failure neither output is changed.
bool RozdzielNazwe(std::u16string_view nazwa, std::u16string& komp, std::u16string& wl) {
  const std::size_t kropka = nazwa.find(u'.');
  if (kropka == std::u16string_view::npos || kropka == 0 || kropka + 1 == nazwa.size()) return false;
  komp = nazwa.substr(0, kropka);
  wl = nazwa.substr(kropka + 1);
  return true;
}

}  // namespace

std::optional<std::u16string> RVWlasciwoscNaTekst(const TRVWlasciwosc& w) {
  if (!w.Pobierz) return std::nullopt;
  const TRVWartosc v = w.Pobierz();
  std::u16string t;
  switch (w.Rodzaj) {
    case R::Integer:
    case R::Int64:
      t = Ascii(std::to_string(v.Liczba));
      break;
    case R::Char:
      if (v.Liczba != 0) t.assign(1, static_cast<char16_t>(v.Liczba));
      // Returns directly to bypass the empty check at the end: character 0 is stored as an empty
      // text, which reads back as 0.
      return t;
    case R::Enumeracja:
      // An ordinal without a name leaves the text empty, so nothing is stored for it.
      if (v.Liczba >= 0 && v.Liczba < static_cast<std::int64_t>(w.Nazwy.size()))
        t = w.Nazwy[static_cast<std::size_t>(v.Liczba)];
      break;
    case R::Zbior: {
      // The brackets keep an empty set from counting as empty text: it is stored as "[]". With
      // names a, b, c the bits 5 give "[a,c]".
      t = u"[";
      bool pierwszy = true;
      for (std::size_t i = 0; i < w.Nazwy.size() && i < 32; ++i) {
        if (!((static_cast<std::uint64_t>(v.Liczba) >> i) & 1u)) continue;
        if (!pierwszy) t += u',';
        t += w.Nazwy[i];
        pierwszy = false;
      }
      t += u']';
      break;
    }
    case R::Zmiennoprzecinkowa:
      t = FormatGeneral(v.Zmienna, w.Cyfry < 1 ? 15 : w.Cyfry);
      break;
    case R::Tekst:
      return v.Tekst;
    case R::Wariant:
      t = v.Tekst;
      break;
  }
  if (t.empty()) return std::nullopt;
  return t;
}

void RVWlasciwoscZTekstu(const TRVWlasciwosc& w, std::u16string_view tekst) {
  if (!w.Ustaw) return;
  TRVWartosc v;
  switch (w.Rodzaj) {
    case R::Integer: {
      TrvXMLAttr a;
      a.ValueRAW = tekst;
      // Malformed text keeps the current value (the default of the typed read).
      const std::int64_t biez = w.Pobierz ? w.Pobierz().Liczba : 0;
      // Unlike the other kinds that keep their value on bad text, this one still calls the setter,
      // with the current value, or 0 without a getter.
      v.Liczba = a.GetValueIntDf(biez);
      break;
    }
    case R::Int64:
      if (!ParseInt64(tekst, v.Liczba)) return;
      break;
    case R::Char:
      v.Liczba = tekst.empty() ? 0 : tekst[0];
      break;
    case R::Enumeracja: {
      const int i = IndeksNazwy(w.Nazwy, tekst);
      if (i < 0) return;
      v.Liczba = i;
      break;
    }
    // The mask starts at zero, so the text replaces the whole set; an empty text or one with only
    // unknown names clears it. Member names must not contain a separator, as they would be split
    // and never match.
    case R::Zbior: {
      std::uint32_t bity = 0;
      std::size_t i = 0;
      while (i < tekst.size()) {
        auto sep = [](char16_t c) { return c == u' ' || c == u',' || c == u'[' || c == u']'; };
        while (i < tekst.size() && sep(tekst[i])) ++i;
        std::size_t j = i;
        while (j < tekst.size() && !sep(tekst[j])) ++j;
        if (j > i) {
          const int n = IndeksNazwy(w.Nazwy, tekst.substr(i, j - i));
          // The bound also protects the shift, which is undefined for 32 or more.
          if (n >= 0 && n < 32) bity |= 1u << n;
        }
        i = j;
      }
      v.Liczba = bity;
      break;
    }
    case R::Zmiennoprzecinkowa: {
      // Stored with "."; the typed read takes "." whatever the locale uses.
      TrvXMLAttr a;
      a.ValueRAW = tekst;
      // Two different defaults tell malformed text from a value equal to one.
      const long double x0 = a.GetValueExtDf(0.0L);
      const long double x1 = a.GetValueExtDf(1.0L);
      // "abc" reads as 0 and 1 and is rejected, while "0" reads as 0 twice and "1" as 1 twice.
      if (x0 == 0.0L && x1 == 1.0L) return;
      v.Zmienna = x0;
      break;
    }
    case R::Tekst:
    case R::Wariant:
      v.Tekst = tekst;
      break;
  }
  w.Ustaw(v);
}

void TRVWlasciwosciKomponentow::Dodaj(TRVWlasciwosc w) {
  for (auto& x : FLista) {
    if (rvxml::SameTextFull(x.Komponent, w.Komponent) && rvxml::SameTextFull(x.Nazwa, w.Nazwa)) {
      // Replaces in place, so the entry keeps its position and a pointer from Znajdz now sees the
      // new registration.
      x = std::move(w);
      return;
    }
  }
  FLista.push_back(std::move(w));
}

namespace {

// Shared by the kinds whose value travels in Liczba. The getter and setter are stored and run at
// each later conversion, so whatever they refer to must outlive the entry.
template <class Get, class Set>
void DodajLiczbe(TRVWlasciwosciKomponentow& lista, std::u16string_view nazwa, R rodzaj,
                 std::vector<std::u16string> nazwy, Get get, Set set) {
  TRVWlasciwosc w;
  if (!RozdzielNazwe(nazwa, w.Komponent, w.Nazwa)) return;
  w.Rodzaj = rodzaj;
  w.Nazwy = std::move(nazwy);
  w.Pobierz = [get = std::move(get)] {
    TRVWartosc v;
    v.Liczba = static_cast<std::int64_t>(get());
    return v;
  };
  w.Ustaw = [set = std::move(set)](const TRVWartosc& v) { set(v.Liczba); };
  lista.Dodaj(std::move(w));
}

}  // namespace

void TRVWlasciwosciKomponentow::DodajInteger(std::u16string_view nazwa, std::function<std::int32_t()> get,
                                             std::function<void(std::int32_t)> set) {
  DodajLiczbe(*this, nazwa, R::Integer, {}, std::move(get),
              [set = std::move(set)](std::int64_t v) { set(static_cast<std::int32_t>(v)); });
}

void TRVWlasciwosciKomponentow::DodajInt64(std::u16string_view nazwa, std::function<std::int64_t()> get,
                                           std::function<void(std::int64_t)> set) {
  DodajLiczbe(*this, nazwa, R::Int64, {}, std::move(get), std::move(set));
}

void TRVWlasciwosciKomponentow::DodajChar(std::u16string_view nazwa, std::function<char16_t()> get,
                                          std::function<void(char16_t)> set) {
  DodajLiczbe(*this, nazwa, R::Char, {}, std::move(get),
              [set = std::move(set)](std::int64_t v) { set(static_cast<char16_t>(v)); });
}

void TRVWlasciwosciKomponentow::DodajEnumeracje(std::u16string_view nazwa, std::vector<std::u16string> nazwyWartosci,
                                                std::function<int()> get, std::function<void(int)> set) {
  DodajLiczbe(*this, nazwa, R::Enumeracja, std::move(nazwyWartosci), std::move(get),
              [set = std::move(set)](std::int64_t v) { set(static_cast<int>(v)); });
}

void TRVWlasciwosciKomponentow::DodajZbior(std::u16string_view nazwa, std::vector<std::u16string> nazwyElementow,
                                           std::function<std::uint32_t()> get,
                                           std::function<void(std::uint32_t)> set) {
  DodajLiczbe(*this, nazwa, R::Zbior, std::move(nazwyElementow), std::move(get),
              [set = std::move(set)](std::int64_t v) { set(static_cast<std::uint32_t>(v)); });
}

void TRVWlasciwosciKomponentow::DodajFloat(std::u16string_view nazwa, int cyfry, std::function<long double()> get,
                                           std::function<void(long double)> set) {
  TRVWlasciwosc w;
  if (!RozdzielNazwe(nazwa, w.Komponent, w.Nazwa)) return;
  w.Rodzaj = R::Zmiennoprzecinkowa;
  // Used when writing only. A float 0.1 widens to 0.100000001490116; 7 digits store it as "0.1",
  // 15 would store the noise.
  w.Cyfry = cyfry;
  w.Pobierz = [get = std::move(get)] {
    TRVWartosc v;
    v.Zmienna = get();
    return v;
  };
  w.Ustaw = [set = std::move(set)](const TRVWartosc& v) { set(v.Zmienna); };
  Dodaj(std::move(w));
}

namespace {

// The two text kinds differ only in rodzaj, which decides whether an empty text is stored (Tekst)
// or skipped (Wariant).
void DodajTekstowa(TRVWlasciwosciKomponentow& lista, std::u16string_view nazwa, R rodzaj,
                   std::function<std::u16string()> get, std::function<void(const std::u16string&)> set) {
  TRVWlasciwosc w;
  if (!RozdzielNazwe(nazwa, w.Komponent, w.Nazwa)) return;
  w.Rodzaj = rodzaj;
  w.Pobierz = [get = std::move(get)] {
    TRVWartosc v;
    v.Tekst = get();
    return v;
  };
  w.Ustaw = [set = std::move(set)](const TRVWartosc& v) { set(v.Tekst); };
  lista.Dodaj(std::move(w));
}

}  // namespace

void TRVWlasciwosciKomponentow::DodajTekst(std::u16string_view nazwa, std::function<std::u16string()> get,
                                           std::function<void(const std::u16string&)> set) {
  DodajTekstowa(*this, nazwa, R::Tekst, std::move(get), std::move(set));
}

void TRVWlasciwosciKomponentow::DodajWariant(std::u16string_view nazwa, std::function<std::u16string()> get,
                                             std::function<void(const std::u16string&)> set) {
  DodajTekstowa(*this, nazwa, R::Wariant, std::move(get), std::move(set));
}

// The pointer leads into FLista: adding a new name may move the entries, so don't hold it across
// registrations.
const TRVWlasciwosc* TRVWlasciwosciKomponentow::Znajdz(std::u16string_view komponent,
                                                      std::u16string_view wlasciwosc) const {
  for (const auto& w : FLista)
    if (rvxml::SameTextFull(w.Komponent, komponent) && rvxml::SameTextFull(w.Nazwa, wlasciwosc)) return &w;
  return nullptr;
}

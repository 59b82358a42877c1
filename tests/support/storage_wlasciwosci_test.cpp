// Text conversions of kept component properties, both ways, per kind.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "support/RVStorageWlasciwosci.h"
#include "xml/rvXML_text.h"

namespace {

using R = TRVRodzajWlasciwosci;

// Comparing as UTF-8 lets a failed expectation print readable text.
std::string U8(std::u16string_view s) { return rvxml::ToUtf8(s); }

// One property of each kind over a plain value.
struct TPole {
  TRVWartosc v;
  TRVWlasciwosc w;
  // Both callbacks capture this and work on v, so a test may fill v after construction and the
  // conversion sees it. For the same reason the object must stay where it was built: the callbacks
  // of a copy would still reach the original.
  TPole(R rodzaj, std::vector<std::u16string> nazwy = {}, int cyfry = cfDouble) {
    w.Komponent = u"c";
    w.Nazwa = u"p";
    w.Rodzaj = rodzaj;
    w.Nazwy = std::move(nazwy);
    w.Cyfry = cyfry;
    w.Pobierz = [this] { return v; };
    // Like the typed registrations: each kind sets only its own part.
    w.Ustaw = [this, rodzaj](const TRVWartosc& x) {
      if (rodzaj == R::Zmiennoprzecinkowa)
        v.Zmienna = x.Zmienna;
      else if (rodzaj == R::Tekst || rodzaj == R::Wariant)
        v.Tekst = x.Tekst;
      else
        v.Liczba = x.Liczba;
    };
  }
};

// The index is the ordinal of an enumeration and the bit number of a set: clBlue is 2, and 0b101
// is clRed plus clBlue. An ordinal of 7 has no name here.
const std::vector<std::u16string> kKolory = {u"clRed", u"clGreen", u"clBlue"};

// One row of the writing table. Only the value that belongs to the kind matters; the other value
// fields are filler.
struct TZapis {
  const char* opis;
  R rodzaj;
  std::int64_t liczba;
  long double zmienna;
  std::u16string tekst;
  int cyfry;
  std::optional<std::u16string> oczekiwany;  // nullopt: nothing written
};

TEST(StorageWlasciwosci, ValueToText) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
  // would show. The smallest 32-bit integer is written as a subtraction because 2147483648 itself
  // does not fit an int. For floats the digit count also decides the notation: with 7 digits
  // 1234567 stays fixed, while 12345678 is rounded to 1.234568E7.
  const TZapis przypadki[] = {
      {"integer", R::Integer, -2147483647 - 1, 0, u"", 15, u"-2147483648"},
      {"int64", R::Int64, 9007199254740993LL, 0, u"", 15, u"9007199254740993"},
      {"char", R::Char, u'ż', 0, u"", 15, u"ż"},
      {"char zero is an empty text, still written", R::Char, 0, 0, u"", 15, u""},
      {"enumeration by name", R::Enumeracja, 2, 0, u"", 15, u"clBlue"},
      {"enumeration outside its names", R::Enumeracja, 7, 0, u"", 15, std::nullopt},
      {"set in member order", R::Zbior, 0b101, 0, u"", 15, u"[clRed,clBlue]"},
      {"empty set", R::Zbior, 0, 0, u"", 15, u"[]"},
      {"single: 7 digits", R::Zmiennoprzecinkowa, 0, 1.0L / 3, u"", cfSingle, u"0.3333333"},
      {"double: 15 digits", R::Zmiennoprzecinkowa, 0, 2.0L / 3, u"", cfDouble, u"0.666666666666667"},
      {"extended: 18 digits", R::Zmiennoprzecinkowa, 0, 1.0L / 3, u"", cfExtended, u"0.333333333333333333"},
      {"currency: 19 digits", R::Zmiennoprzecinkowa, 0, 1234.5L, u"", cfCurrency, u"1234.5"},
      {"large goes scientific", R::Zmiennoprzecinkowa, 0, -1.5e20L, u"", cfDouble, u"-1.5E20"},
      {"below 1e-5 goes scientific", R::Zmiennoprzecinkowa, 0, 2.5e-6L, u"", cfDouble, u"2.5E-6"},
      {"7 digits before the point stay fixed", R::Zmiennoprzecinkowa, 0, 1234567, u"", cfSingle, u"1234567"},
      {"8 digits for a single go scientific", R::Zmiennoprzecinkowa, 0, 12345678, u"", cfSingle, u"1.234568E7"},
      {"string", R::Tekst, 0, 0, u"C:\\Dane <x>", 15, u"C:\\Dane <x>"},
      {"empty string is written", R::Tekst, 0, 0, u"", 15, u""},
      {"variant", R::Wariant, 0, 0, u"42", 15, u"42"},
      {"empty variant is not written", R::Wariant, 0, 0, u"", 15, std::nullopt},
  };
  for (const TZapis& p : przypadki) {
    TPole f(p.rodzaj, kKolory, p.cyfry);
    f.v.Liczba = p.liczba;
    f.v.Zmienna = p.zmienna;
    f.v.Tekst = p.tekst;
    const auto t = RVWlasciwoscNaTekst(f.w);
    // Stops the test on a mismatch, so that once t has a value the expected text can be
    // dereferenced too.
    ASSERT_EQ(t.has_value(), p.oczekiwany.has_value()) << p.opis;
    if (t) {
      EXPECT_EQ(U8(*t), U8(*p.oczekiwany)) << p.opis;
    }
  }
}

// One row of the reading table. Both values are checked in each row, so a conversion that touches
// the part of another kind fails as well.
struct TOdczyt {
  const char* opis;
  R rodzaj;
  std::u16string tekst;
  std::int64_t liczba;  // expected Liczba (start value 5)
  long double zmienna;  // expected Zmienna (start value 0.5)
};

TEST(StorageWlasciwosci, TextToValue) {
  // 4294967296 is 2^32, whose low 32 bits are 0, so cutting it down instead of refusing it would
  // store 0. The text "1" guards against a parser that signals failure through a default result: a
  // valid number must be accepted even if it equals that default.
  const TOdczyt przypadki[] = {
      {"integer", R::Integer, u"-17", -17, 0.5L},
      {"malformed integer keeps the value", R::Integer, u"12x", 5, 0.5L},
      {"integer beyond 32 bits keeps the value", R::Integer, u"4294967296", 5, 0.5L},
      {"int64", R::Int64, u"-9223372036854775808", INT64_MIN, 0.5L},
      {"malformed int64 keeps the value", R::Int64, u"1e3", 5, 0.5L},
      {"char takes the first character", R::Char, u"ąb", u'ą', 0.5L},
      {"empty char is 0", R::Char, u"", 0, 0.5L},
      {"enumeration ignores case", R::Enumeracja, u"CLGREEN", 1, 0.5L},
      {"unknown enumeration keeps the value", R::Enumeracja, u"clPink", 5, 0.5L},
      {"set with any separators, unknown names ignored", R::Zbior, u"[clBlue clPink,, clred]", 0b101, 0.5L},
      {"empty set", R::Zbior, u"[]", 0, 0.5L},
      {"float with a point", R::Zmiennoprzecinkowa, u"-1.25E3", 5, -1250.0L},
      {"malformed float keeps the value", R::Zmiennoprzecinkowa, u"1.2.3", 5, 0.5L},
      {"a float equal to a probe value is not malformed", R::Zmiennoprzecinkowa, u"1", 5, 1.0L},
  };
  for (const char16_t sep : {u'.', u','}) {
    rvxml::SetDecimalSeparator(sep);  // the stored point is read whatever the locale says
    for (const TOdczyt& p : przypadki) {
      // A fresh property for each row, so nothing read by one row carries into the next.
      TPole f(p.rodzaj, kKolory);
      f.v.Liczba = 5;
      f.v.Zmienna = 0.5L;
      RVWlasciwoscZTekstu(f.w, p.tekst);
      EXPECT_EQ(f.v.Liczba, p.liczba) << p.opis;
      // Exact comparison is fine here: -1250, 1 and 0.5 have exact binary forms.
      EXPECT_EQ(f.v.Zmienna, p.zmienna) << p.opis;
    }
  }
  // Without this the comma from the last pass would stay set for the tests that follow.
  rvxml::SetDecimalSeparator(0);
}

TEST(StorageWlasciwosci, RoundTripKeepsEveryKind) {
  struct {
    R rodzaj;
    int cyfry;
    std::int64_t liczba;
    long double zmienna;
  } przypadki[] = {
      {R::Integer, 15, 123456, 0},
      {R::Int64, 15, -(1LL << 53) - 1, 0},
      {R::Char, 15, 0x20AC, 0},
      {R::Enumeracja, 15, 1, 0},
      {R::Zbior, 15, 0b111, 0},
      {R::Zmiennoprzecinkowa, cfDouble, 0, 0.1L + 0.2L},
      {R::Zmiennoprzecinkowa, cfExtended, 0, 1.0L / 7},
  };
  // The value of a reaches b only through the text. Each row must be one that gets written, since
  // the optional is dereferenced unchecked: the enumeration value and all set bits have names in
  // kKolory. Fifteen digits put 0.3 off by at most 5e-16, well inside the tolerance of 1e-14.
  for (const auto& p : przypadki) {
    TPole a(p.rodzaj, kKolory, p.cyfry), b(p.rodzaj, kKolory, p.cyfry);
    a.v.Liczba = p.liczba;
    a.v.Zmienna = p.zmienna;
    RVWlasciwoscZTekstu(b.w, *RVWlasciwoscNaTekst(a.w));
    EXPECT_EQ(b.v.Liczba, p.liczba) << static_cast<int>(p.rodzaj);
    // Within the stored digits.
    EXPECT_NEAR(static_cast<double>(b.v.Zmienna), static_cast<double>(p.zmienna), 1e-14) << static_cast<int>(p.rodzaj);
  }
}

TEST(StorageWlasciwosci, RegistryLooksUpIgnoringCaseAndRejectsBadNames) {
  TRVWlasciwosciKomponentow k;
  std::u16string folder = u"C:\\";
  // The part before the dot is the component, the rest the property. The callbacks work on folder
  // by reference, so it shows later whether this setter was called.
  k.DodajTekst(u"od.InitialDir", [&] { return folder; }, [&](const std::u16string& s) { folder = s; });
  // No dot, an empty component and an empty property: none may be registered, which the null
  // lookups below confirm.
  for (const char16_t* zla : {u"bezkropki", u".Wl", u"Komp."}) k.DodajInteger(zla, [] { return 1; }, [](int) {});

  const TRVWlasciwosc* w = k.Znajdz(u"OD", u"initialdir");
  ASSERT_NE(w, nullptr);
  // The entry keeps the spelling it was registered with, not the one used in the lookup.
  EXPECT_EQ(w->Komponent, u"od");
  EXPECT_EQ(k.Znajdz(u"od", u"Filter"), nullptr);
  EXPECT_EQ(k.Znajdz(u"bezkropki", u""), nullptr);
  EXPECT_EQ(k.Znajdz(u"", u"Wl"), nullptr);
  EXPECT_EQ(k.Znajdz(u"Komp", u""), nullptr);

  // A second registration replaces the first.
  int nowy = 0;
  // The name differs from the first one in case, and the kind changes from text to integer; it
  // still takes over the same entry. The 9 therefore reaches nowy while folder keeps its value.
  k.DodajInteger(u"Od.InitialDir", [] { return 7; }, [&](int v) { nowy = v; });
  // Looked up again, because w was obtained before the entry was replaced.
  RVWlasciwoscZTekstu(*k.Znajdz(u"od", u"InitialDir"), u"9");
  EXPECT_EQ(nowy, 9);
  EXPECT_EQ(folder, u"C:\\");
}

}  // namespace

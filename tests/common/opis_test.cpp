// Built from the record descriptions: every kind with every one of its fields
// set to a value that is not what the reader gives for a missing element,
// written to vorn.dat and read back. A field the writer leaves out, the reader
// skips or puts into another member comes back different.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_opis.h"
#include "xml/rvXML_text.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(std::u16string_view t) { return rvxml::ToUtf8(t); }

// A value of field p, numbered n so that no two fields of a record hold the
// same one; never the reader's default.
template <class R>
void UstawInnaNizDomyslna(const TPole<R>& p, R& r, int n);

void UstawUst(TUstOkienka& u, int n) {
  int i = n;
  for (const TPole<TUstOkienka>& p : PolaUstOkienka()) UstawInnaNizDomyslna(p, u, ++i);
}

template <class R>
void UstawInnaNizDomyslna(const TPole<R>& p, R& r, int n) {
  switch (p.typ) {
    case TTypPola::Logiczny: p.UstawLiczbe(r, p.domyslna == 0); break;
    case TTypPola::Liczba:
      // Negative, and at full width beyond what 16 bits hold.
      p.UstawLiczbe(r, p.szerokosc == 4 ? -100000 - n : -1 - n);
      break;
    case TTypPola::Naturalna:
      // Above the signed range of the width.
      p.UstawLiczbe(r, p.szerokosc == 4 ? 0x80000000LL + n : (1LL << (8 * p.szerokosc - 1)) + n);
      break;
    case TTypPola::Wyliczenie: p.UstawLiczbe(r, 1 + n % std::max(1, p.liczbaWartosci - 1)); break;
    case TTypPola::Tekst: p.Tekst(r) = std::u16string(p.nazwa) + u" \u017C\u00F3\u0142w &<>\"'" + char16_t(u'a' + n); break;
    case TTypPola::Znak: p.UstawLiczbe(r, p.domyslna == u'K' ? u'L' : u'K' + n % 8); break;
    case TTypPola::Ust: UstawUst(p.Ust(r), 10 * n); break;
  }
  if (p.typ == TTypPola::Tekst) {
    ASSERT_FALSE(p.Tekst(r).empty());
  } else if (p.typ == TTypPola::Ust) {
    ASSERT_NE(p.Ust(r), TUstOkienka{});
  } else {
    ASSERT_NE(p.Liczba(r), p.domyslna) << Utf8(p.nazwa);
  }
}

template <class R>
R PelnyRekord(std::uint8_t typ) {
  R r;
  r.typ = static_cast<decltype(r.typ)>(typ);
  int n = 0;
  DlaPolRodzaju(r, [&](const TPole<R>& p) { UstawInnaNizDomyslna(p, r, ++n); });
  return r;
}

// The fields of r's kind that differ in wynik, by element name.
template <class R>
std::string Roznice(const R& r, const R& wynik) {
  std::string w;
  DlaPolRodzaju(r, [&](const TPole<R>& p) {
    const bool rowne = p.typ == TTypPola::Tekst ? p.Tekst(r) == p.Tekst(wynik)
                       : p.typ == TTypPola::Ust ? p.Ust(r) == p.Ust(wynik)
                                                : p.Liczba(r) == p.Liczba(wynik);
    if (rowne) return;
    w += ' ';
    w += Utf8(p.nazwa);
  });
  return w;
}

class OpisRekordow : public ::testing::Test {
 protected:
  void SetUp() override {
    rvxml::SetSystemAnsiCodePage(1250);
    folder_ = fs::temp_directory_path() / "vorn_opis_rekordow";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    rvxml::SetSystemAnsiCodePage(0);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  TWszystkieDane PrzezPlik(const TWszystkieDane& d) const {
    const std::u16string program = (folder_ / "Vorn.exe").u16string();
    ZapiszPlikDanych(d, program);
    TWszystkieDane wynik;
    CzytajPlikDanych(wynik, program);
    return wynik;
  }
  fs::path folder_;
};

TEST_F(OpisRekordow, EveryFieldOfEveryKindSurvivesTheFile) {
  // One command per trigger kind; the first holds every condition and action kind.
  TWszystkieDane d;
  d.konf.ok_Pokazuj = true;
  UstawUst(d.konf.ok_Ust, 3);
  for (std::size_t t = 0; t < Opis<TKlawisz>().rodzaje.size(); ++t) {
    TPolecenie p;
    p.expanded = true;
    p.kl = PelnyRekord<TKlawisz>(static_cast<std::uint8_t>(t));
    d.Pol.push_back(p);
  }
  for (std::size_t t = 0; t < Opis<TWarunek>().rodzaje.size(); ++t)
    d.Pol[0].war.push_back(PelnyRekord<TWarunek>(static_cast<std::uint8_t>(t)));
  for (std::size_t t = 0; t < Opis<TRozkaz>().rodzaje.size(); ++t)
    d.Pol[0].rozk.push_back(PelnyRekord<TRozkaz>(static_cast<std::uint8_t>(t)));

  const TWszystkieDane wynik = PrzezPlik(d);
  ASSERT_EQ(wynik.Pol.size(), d.Pol.size());
  ASSERT_EQ(wynik.Pol[0].war.size(), d.Pol[0].war.size());
  ASSERT_EQ(wynik.Pol[0].rozk.size(), d.Pol[0].rozk.size());
  EXPECT_EQ(wynik.konf, d.konf);
  for (std::size_t i = 0; i < d.Pol.size(); ++i)
    EXPECT_EQ(wynik.Pol[i].kl, d.Pol[i].kl) << "trigger kind " << i << ":" << Roznice(d.Pol[i].kl, wynik.Pol[i].kl);
  for (std::size_t i = 0; i < d.Pol[0].war.size(); ++i)
    EXPECT_EQ(wynik.Pol[0].war[i], d.Pol[0].war[i])
        << "condition kind " << i << ":" << Roznice(d.Pol[0].war[i], wynik.Pol[0].war[i]);
  for (std::size_t i = 0; i < d.Pol[0].rozk.size(); ++i)
    EXPECT_EQ(wynik.Pol[0].rozk[i], d.Pol[0].rozk[i])
        << "action kind " << i << ":" << Roznice(d.Pol[0].rozk[i], wynik.Pol[0].rozk[i]);
}

// The reader finds each field by a cursor that moves past what it found; it
// relies on the names asked of one element being different, in any case.
template <class R>
void NazwyRozne() {
  for (std::size_t t = 0; t < Opis<R>().rodzaje.size(); ++t) {
    R r;
    r.typ = static_cast<decltype(r.typ)>(t);
    std::vector<std::u16string_view> nazwy;
    DlaPolRodzaju(r, [&](const TPole<R>& p) {
      nazwy.push_back(p.nazwa);
      if (!p.starsza.nazwa.empty()) nazwy.push_back(p.starsza.nazwa);
    });
    for (std::size_t i = 0; i < nazwy.size(); ++i)
      for (std::size_t j = i + 1; j < nazwy.size(); ++j)
        EXPECT_FALSE(rvxml::SameTextFull(nazwy[i], nazwy[j])) << "kind " << t << ": " << Utf8(nazwy[i]);
  }
}

TEST(OpisPol, NamesOfOneElementDiffer) {
  NazwyRozne<TKlawisz>();
  NazwyRozne<TWarunek>();
  NazwyRozne<TRozkaz>();
}

}  // namespace

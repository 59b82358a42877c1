#include "configurator/vk_Konflikty.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "common/v_daneXml.h"
#include "common/v_proc.h"
#include "xml/rvXML_text.h"

namespace {

constexpr std::u16string_view NazwaPlikuDanych = u"vorn.dat";

std::u16string Numer(int n) { return FormatujLiczbe(static_cast<std::int32_t>(n)); }

bool JestBezwzgledna(std::u16string_view s) {
  if (s.empty()) return false;
  if (s[0] == u'\\' || s[0] == u'/') return true;
  return s.size() >= 2 && s[1] == u':';
}

std::uint64_t KluczKlawisza(const TKey& k) { return (std::uint64_t{k.vkCode} << 32) | k.ScanCode; }

// Where each trigger is taken for good: the first command with it and no
// conditions. Whatever the computer lock's state, no later command with the
// trigger runs: while unlocked that one always matches; while locked either it
// runs (it may work under the lock) or it stops the search (it may not).
struct TZajete {
  std::unordered_map<std::uint64_t, std::int32_t> klawisze;
  std::int32_t mysz[LiczbaWartosci<TKeyMouse>];
  TZajete() { std::fill(std::begin(mysz), std::end(mysz), -1); }
};

}  // namespace

bool TIstnieniePlikowStd::Istnieje(const std::u16string& sciezka) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(sciezka), ec);
}

std::u16string SciezkaObrazka(std::u16string_view sciezka, std::u16string_view sciezkaProgramu) {
  if (sciezka.empty() || JestBezwzgledna(sciezka)) return std::u16string(sciezka);
  std::u16string folder = SciezkaDanych(sciezkaProgramu);
  folder.resize(folder.size() - NazwaPlikuDanych.size());
  return folder + std::u16string(sciezka);
}

std::u16string TekstZaslonietegoKlawisza(int numer) {
  return u"Nigdy nie zadzia\u0142a: wcze\u015Bniejsze polecenie nr " + Numer(numer) +
         u" ma ten sam klawisz i nie ma warunk\u00F3w";
}

std::u16string TekstZaslonietejMyszy(int numer) {
  return u"Nigdy nie zadzia\u0142a: wcze\u015Bniejsze polecenie nr " + Numer(numer) +
         u" ma to samo zdarzenie myszy i nie ma warunk\u00F3w";
}

std::u16string TekstBrakuProcedury(std::u16string_view nazwa) {
  return u"Nie ma procedury \u201E" + std::u16string(nazwa) + u"\u201D: \u017Cadne polecenie " +
         std::u16string(NazwaTypu(tkProc)) + u" nie ma tej nazwy";
}

std::u16string TekstBrakuZmiennej(std::u16string_view nazwa) {
  return u"Zmienna \u201E" + std::u16string(nazwa) + u"\u201D nie jest nigdzie ustawiana: \u017Caden rozkaz " +
         std::u16string(NazwaTypu(trSetVar)) + u" nie ma tej nazwy";
}

std::u16string TekstBrakuObrazka(std::u16string_view sciezka) {
  if (sciezka.empty()) return u"Nie wybrano pliku obrazka";
  return u"Plik obrazka nie istnieje: " + std::u16string(sciezka);
}

std::vector<TOstrzezenie> ZnajdzOstrzezenia(const TWszystkieDane& dane, std::u16string_view sciezkaProgramu,
                                           IIstnieniePlikow* pliki) {
  const TPolecenia& pol = dane.Pol;
  std::unordered_set<std::u16string> procedury;
  std::unordered_set<std::u16string> zmienne;
  for (const TPolecenie& p : pol) {
    if (p.kl.typ == tkKoment) continue;
    if (p.kl.typ == tkProc) procedury.insert(rvxml::UpperCaseAscii(p.kl.p_Nazwa));
    for (const TRozkaz& r : p.rozk)
      if (r.typ == trSetVar) zmienne.insert(rvxml::UpperCaseAscii(r.sv_Nazwa));
  }

  std::vector<TOstrzezenie> wynik;
  TZajete zajete;
  std::unordered_map<std::u16string, bool> istnieje;  // one question per path
  for (std::size_t n = 0; n < pol.size(); ++n) {
    const TPolecenie& p = pol[n];
    const auto i = static_cast<std::int32_t>(n);
    if (p.kl.typ == tkKoment) continue;

    std::int32_t* pierwsze = nullptr;
    if (p.kl.typ == tkKey) {
      pierwsze = &zajete.klawisze.try_emplace(KluczKlawisza(p.kl.k_Key), -1).first->second;
    } else if (p.kl.typ == tkMouse && WZakresie(p.kl.m_Mouse)) {
      pierwsze = &zajete.mysz[p.kl.m_Mouse];
    }
    if (pierwsze != nullptr) {
      if (*pierwsze >= 0) {
        const int numer = *pierwsze + 1;
        wynik.push_back({TRodzajOstrzezenia::Zasloniete, {0, i, 0, 0}, *pierwsze, {},
                         p.kl.typ == tkKey ? TekstZaslonietegoKlawisza(numer) : TekstZaslonietejMyszy(numer)});
      } else if (p.war.empty()) {
        *pierwsze = i;
      }
    }

    for (std::size_t w = 0; w < p.war.size(); ++w) {
      const TWarunek& war = p.war[w];
      if (war.typ == twIfVar && !zmienne.contains(rvxml::UpperCaseAscii(war.iv_Nazwa))) {
        wynik.push_back({TRodzajOstrzezenia::BrakZmiennej, {1, i, 0, static_cast<std::int32_t>(w)}, -1, war.iv_Nazwa,
                         TekstBrakuZmiennej(war.iv_Nazwa)});
      }
    }
    for (std::size_t r = 0; r < p.rozk.size(); ++r) {
      const TRozkaz& rozk = p.rozk[r];
      const TDaneNode gdzie{2, i, static_cast<std::int32_t>(r), 0};
      if (rozk.typ == trProc && !procedury.contains(rvxml::UpperCaseAscii(rozk.p_Nazwa))) {
        wynik.push_back(
            {TRodzajOstrzezenia::BrakProcedury, gdzie, -1, rozk.p_Nazwa, TekstBrakuProcedury(rozk.p_Nazwa)});
      } else if (rozk.typ == trShowWindow && pliki != nullptr) {
        bool jest = false;
        if (!rozk.sw_Path.empty()) {
          const auto [it, nowy] = istnieje.try_emplace(rozk.sw_Path, false);
          if (nowy) it->second = pliki->Istnieje(SciezkaObrazka(rozk.sw_Path, sciezkaProgramu));
          jest = it->second;
        }
        if (!jest) {
          wynik.push_back(
              {TRodzajOstrzezenia::BrakObrazka, gdzie, -1, rozk.sw_Path, TekstBrakuObrazka(rozk.sw_Path)});
        }
      }
    }
  }
  return wynik;
}

void TOstrzezenia::Oblicz(const TWszystkieDane& dane, std::u16string_view sciezkaProgramu,
                          IIstnieniePlikow* pliki) {
  lista_ = ZnajdzOstrzezenia(dane, sciezkaProgramu, pliki);
}

namespace {

// The order ZnajdzOstrzezenia produces.
auto Klucz(const TDaneNode& n) {
  return std::make_tuple(n.pol, n.level, n.level == 1 ? n.war : n.level == 2 ? n.rozk : 0);
}

}  // namespace

std::span<const TOstrzezenie> TOstrzezenia::Elementu(const TDaneNode& n) const {
  const auto [od, do_] = std::equal_range(
      lista_.begin(), lista_.end(), Klucz(n), [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, TOstrzezenie>) {
          return Klucz(a.gdzie) < b;
        } else {
          return a < Klucz(b.gdzie);
        }
      });
  return {od, do_};
}

std::u16string TOstrzezenia::TekstElementu(const TDaneNode& n) const {
  std::u16string out;
  for (const TOstrzezenie& o : Elementu(n)) {
    if (!out.empty()) out += u'\n';
    out += o.tekst;
  }
  return out;
}

#include "configurator/vk_Konflikty.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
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

// The trigger a Key or Mouse command waits for, as one number; none for other kinds.
std::optional<std::uint64_t> KluczWyzwalacza(const TKlawisz& kl) {
  if (kl.typ == tkKey) return (std::uint64_t{kl.k_Key.vkCode} << 32) | kl.k_Key.ScanCode;
  if (kl.typ == tkMouse && WZakresie(kl.m_Mouse)) return (std::uint64_t{1} << 63) | kl.m_Mouse;
  return std::nullopt;
}

// A condition as the engine tests it: its kind and the fields of its kind
// (the caption holds them), names and paths with a..z upper-cased as the
// engine compares them.
std::u16string KluczWarunku(const TWarunek& w) {
  std::u16string k(1, static_cast<char16_t>(u'A' + w.typ));
  const std::u16string opis = OpisWarunku(w);
  k += w.typ == twIfVar || w.typ == twIfProgram ? rvxml::UpperCaseAscii(opis) : opis;
  return k;
}

// Each command's conditions as a set: their order and repeats do not change
// when all of them hold.
std::vector<std::u16string> ZbiorWarunkow(const TWarunki& war) {
  std::vector<std::u16string> z;
  z.reserve(war.size());
  for (const TWarunek& w : war) z.push_back(KluczWarunku(w));
  std::sort(z.begin(), z.end());
  z.erase(std::unique(z.begin(), z.end()), z.end());
  return z;
}

// Earlier commands that may still run, per trigger. A command is taken every
// time by an earlier one with its trigger whose conditions are all among its
// own: whenever the later one's conditions hold, so do the earlier one's, and
// whatever the computer lock's state the earlier one comes first (while
// locked it either runs or, not working under the lock, stops the search).
// The first one without conditions is named before any other.
struct TWczesniejsze {
  std::int32_t bezWarunkow = -1;
  std::vector<std::pair<std::int32_t, std::vector<std::u16string>>> zWarunkami;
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

std::u16string OpisPoleceniaWLinii(const TPolecenie& p) {
  std::u16string t(NazwaTypu(p.kl.typ));
  t += u" [";
  t += OpisPolecenia(p.kl);
  t += u']';
  return t;
}

std::u16string NazwaPolecenia(const TPolecenie& p, int numer) {
  return u"nr " + Numer(numer) + u" \u201E" + OpisPoleceniaWLinii(p) + u"\u201D";
}

namespace {

// One allocation for the whole text: the warnings of every command are made
// again after every edit, and a large configuration may have thousands.
std::u16string Zlozone(std::initializer_list<std::u16string_view> czesci) {
  std::size_t n = 0;
  for (const std::u16string_view c : czesci) n += c.size();
  std::u16string t;
  t.reserve(n);
  for (const std::u16string_view c : czesci) t += c;
  return t;
}

}  // namespace

std::u16string TekstZasloniecia(bool mysz, int numer, std::u16string_view opis, TZasloniecie jak) {
  std::u16string_view warunki;
  switch (jak) {
    case TZasloniecie::BezWarunkow: warunki = u" i nie ma warunk\u00F3w"; break;
    case TZasloniecie::TeSameWarunki: warunki = u" i te same warunki"; break;
    case TZasloniecie::CzescWarunkow: warunki = u" i tylko warunki, kt\u00F3re ma te\u017C to polecenie"; break;
  }
  return Zlozone({u"Nigdy nie zadzia\u0142a: wcze\u015Bniejsze polecenie nr ", Numer(numer), u" \u201E", opis,
                  u"\u201D ma ", mysz ? u"to samo zdarzenie myszy" : u"ten sam klawisz", warunki});
}

std::u16string TekstBrakuProcedury(std::u16string_view nazwa) {
  return Zlozone({u"Nie ma procedury \u201E", nazwa, u"\u201D: \u017Cadne polecenie ", NazwaTypu(tkProc),
                  u" nie ma tej nazwy"});
}

std::u16string TekstBrakuZmiennej(std::u16string_view nazwa) {
  return Zlozone({u"Zmienna \u201E", nazwa, u"\u201D nie jest nigdzie ustawiana: \u017Caden rozkaz ",
                  NazwaTypu(trSetVar), u" nie ma tej nazwy"});
}

std::u16string TekstBrakuObrazka(std::u16string_view sciezka) {
  if (sciezka.empty()) return u"Nie wybrano pliku obrazka";
  return Zlozone({u"Plik obrazka nie istnieje: ", sciezka});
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
  // Room for a warning per command, what a configuration full of them has, so
  // that the list does not move through fresh memory as it grows.
  wynik.reserve(pol.size());
  std::unordered_map<std::uint64_t, TWczesniejsze> wczesniejsze;
  // One question per path; the keys are the records' own texts, which stay put
  // while the data is read here.
  std::unordered_map<std::u16string_view, bool> istnieje;
  for (std::size_t n = 0; n < pol.size(); ++n) {
    const TPolecenie& p = pol[n];
    const auto i = static_cast<std::int32_t>(n);
    if (p.kl.typ == tkKoment) continue;

    if (const auto klucz = KluczWyzwalacza(p.kl)) {
      TWczesniejsze& w = wczesniejsze[*klucz];
      std::vector<std::u16string> warunki = ZbiorWarunkow(p.war);
      std::int32_t przed = w.bezWarunkow;
      TZasloniecie jak = TZasloniecie::BezWarunkow;
      for (std::size_t k = 0; przed < 0 && k < w.zWarunkami.size(); ++k) {
        const auto& [ktore, jego] = w.zWarunkami[k];
        if (!std::includes(warunki.begin(), warunki.end(), jego.begin(), jego.end())) continue;
        przed = ktore;
        jak = jego.size() == warunki.size() ? TZasloniecie::TeSameWarunki : TZasloniecie::CzescWarunkow;
      }
      if (przed >= 0) {
        // Taken for good, it takes nothing from the later ones either.
        wynik.push_back({TRodzajOstrzezenia::Zasloniete, {0, i, 0, 0}, przed, {},
                         TekstZasloniecia(p.kl.typ == tkMouse, przed + 1, OpisPoleceniaWLinii(pol[przed]), jak)});
      } else if (warunki.empty()) {
        w.bezWarunkow = i;
      } else {
        w.zWarunkami.emplace_back(i, std::move(warunki));
      }
    }

    for (std::size_t w = 0; w < p.war.size(); ++w) {
      const TWarunek& war = p.war[w];
      if (war.typ == twIfVar && !zmienne.contains(rvxml::UpperCaseAscii(war.iv_Nazwa))) {
        wynik.push_back(
            {TRodzajOstrzezenia::BrakZmiennej, {1, i, 0, static_cast<std::int32_t>(w)}, -1, war.iv_Nazwa, {}});
      }
    }
    for (std::size_t r = 0; r < p.rozk.size(); ++r) {
      const TRozkaz& rozk = p.rozk[r];
      const TDaneNode gdzie{2, i, static_cast<std::int32_t>(r), 0};
      if (rozk.typ == trProc && !procedury.contains(rvxml::UpperCaseAscii(rozk.p_Nazwa))) {
        wynik.push_back({TRodzajOstrzezenia::BrakProcedury, gdzie, -1, rozk.p_Nazwa, {}});
      } else if (rozk.typ == trShowWindow && pliki != nullptr) {
        bool jest = false;
        if (!rozk.sw_Path.empty()) {
          const auto [it, nowy] = istnieje.try_emplace(rozk.sw_Path.view(), false);
          if (nowy) it->second = pliki->Istnieje(SciezkaObrazka(rozk.sw_Path, sciezkaProgramu));
          jest = it->second;
        }
        if (!jest) {
          wynik.push_back({TRodzajOstrzezenia::BrakObrazka, gdzie, -1, rozk.sw_Path, {}});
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

std::u16string TOstrzezenie::Tekst() const {
  switch (rodzaj) {
    case TRodzajOstrzezenia::Zasloniete: return tekstZasloniecia;
    case TRodzajOstrzezenia::BrakProcedury: return TekstBrakuProcedury(nazwa);
    case TRodzajOstrzezenia::BrakZmiennej: return TekstBrakuZmiennej(nazwa);
    case TRodzajOstrzezenia::BrakObrazka: return TekstBrakuObrazka(nazwa);
  }
  return {};
}

std::u16string TOstrzezenia::TekstElementu(const TDaneNode& n) const {
  std::u16string out;
  for (const TOstrzezenie& o : Elementu(n)) {
    if (!out.empty()) out += u'\n';
    out += o.Tekst();
  }
  return out;
}

// Variables and the triggers that do not come from input.
#include "engine/vo_rozk.h"

// Names are stored in ASCII upper case, so "x" and "X" are one variable. Null comes back only when
// the name is missing and utworz is false; a created variable starts at 0.
TVar* TSilnik::ZnajdzZmienna(std::u16string_view nazwa, bool utworz) {
  const std::u16string n = DuzeAscii(nazwa);
  for (TVar& v : ListaZmiennych)
    if (v.Nazwa == n) return &v;
  if (!utworz) return nullptr;
  ListaZmiennych.push_back(TVar{n, 0});
  return &ListaZmiennych.back();
}

// The triggers that lead here have no key-up of their own, so the up pass follows at once and
// releases what tmkAuto pressed.
void TSilnik::Uruchom(const TPolecenie& p) {
  WykonajRozkazy(false, p.rozk, true, true);
  WykonajRozkazy(false, p.rozk, false, true);
}

// zablokowane says whether the lock holds commands back for this trigger; WywolajZdarzenie passes
// false, so event commands run whatever KompBlokowany says.
void TSilnik::UruchomWszystkie(TZrodloHistorii zrodlo, std::uint32_t wartosc, const TKonfiguracjaSilnika& konf,
                               std::span<const std::int32_t> indeksy, bool zablokowane) {
  // Recorded before the commands run, so what their actions cause comes after
  // it; filled in as they run.
  TRekordHistorii rekord = NowyRekord(zrodlo, wartosc);
  rekord.pokolenie = konf.pokolenie;
  const std::uint64_t zapis = Historia.Dodaj(rekord);
  const auto dopisz = [&](const TKandydatHistorii& k) {
    // The record is looked up by its number each time, because commands run between two calls and
    // may add records of their own; one that is gone is skipped.
    if (TRekordHistorii* r = Historia.Rekord(zapis)) {
      DodajKandydata(*r, k);
      r->powod = PowodZKandydatow(*r);
    }
  };
  for (const std::int32_t i : indeksy) {
    const TPolecenie& p = konf.dane.Pol[static_cast<std::size_t>(i)];
    if (zablokowane && KompBlokowany && !p.kl.DzialajGdyKompBl) {
      dopisz(TKandydatHistorii{konf.NumerWPliku(i), 0, 0, TWynikKandydata::Blokada});
      continue;
    }
    // Tested only when its turn comes, so a command sees the variables set by those before it.
    const std::int32_t k = PierwszyNiespelniony(p.war);
    dopisz(KandydatHistorii(konf, i, k));
    if (k < 0) Uruchom(p);
  }
}

void TSilnik::WywolajZdarzenie(TTypEventu e) {
  if (!WZakresie(e)) return;
  const auto konf = konf_;  // commands may reload or lock while the list is walked
  UruchomWszystkie(TZrodloHistorii::Zdarzenie, static_cast<std::uint32_t>(e), *konf, konf->indeks.zdarzenia[e], false);
}

void TSilnik::WywolajKomunikat(std::int32_t n) {
  const auto konf = konf_;
  const auto it = konf->indeks.komunikaty.find(n);
  // A number that no command waits for still goes through with an empty list, and so leaves a
  // record.
  const std::span<const std::int32_t> indeksy =
      it == konf->indeks.komunikaty.end() ? std::span<const std::int32_t>() : std::span<const std::int32_t>(it->second);
  UruchomWszystkie(TZrodloHistorii::Komunikat, static_cast<std::uint32_t>(n), *konf, indeksy, true);
}

namespace {
// A queued message may carry an index from the configuration before a reload.
const TPolecenie* Polecenie(const TPolecenia& pol, std::uintptr_t indeks, TTypKlawisza typ) {
  if (indeks >= pol.size()) return nullptr;
  const TPolecenie& p = pol[indeks];
  // An index that outlived a reload can point at a command of another kind; the type check turns
  // it away.
  return p.kl.typ == typ ? &p : nullptr;
}
}  // namespace

void TSilnik::WywolajBezczynnosc(std::uintptr_t indeks) {
  const auto konf = konf_;
  const TPolecenie* p = Polecenie(konf->dane.Pol, indeks, tkUserIdle);
  if (p == nullptr) return;
  // The span passed below points at this local, which is enough because the commands run before
  // the call returns.
  const auto i = static_cast<std::int32_t>(indeks);
  UruchomWszystkie(TZrodloHistorii::Bezczynnosc, static_cast<std::uint32_t>(konf->NumerWPliku(i)), *konf,
                   std::span<const std::int32_t>(&i, 1), true);
}

void TSilnik::WywolajInterwal(std::uintptr_t indeks) {
  const auto konf = konf_;
  const TPolecenie* p = Polecenie(konf->dane.Pol, indeks, tkInterval);
  if (p == nullptr) return;
  const auto i = static_cast<std::int32_t>(indeks);
  UruchomWszystkie(TZrodloHistorii::Interwal, static_cast<std::uint32_t>(konf->NumerWPliku(i)), *konf,
                   std::span<const std::int32_t>(&i, 1), true);
}

// The entries are indices into the current Pol, so the list has to be rebuilt when the
// configuration changes.
void TSilnik::BudujListeIdle() {
  ListaIdle.clear();
  const TPolecenia& pol = Dane().Pol;
  for (std::size_t i = 0; i < pol.size(); ++i)
    if (pol[i].kl.typ == tkUserIdle) ListaIdle.push_back(TIdleDana{static_cast<std::int32_t>(i)});
}

void TSilnik::BudujListeInterwalow() {
  ListaInterwalow.clear();
  const TPolecenia& pol = Dane().Pol;
  for (std::size_t i = 0; i < pol.size(); ++i)
    if (pol[i].kl.typ == tkInterval)
      ListaInterwalow.push_back(TIntervalDana{static_cast<std::int32_t>(i), pol[i].kl.int_CzasS});
}

TLicznikBezczynnosci TSilnik::NowyLicznikBezczynnosci(bool wygaszacz) const {
  return TLicznikBezczynnosci(Dane().Pol, ListaIdle, ListaInterwalow, wygaszacz);
}

// Variables and the triggers that do not come from input.
#include "engine/vo_rozk.h"

TVar* TSilnik::ZnajdzZmienna(std::u16string_view nazwa, bool utworz) {
  const std::u16string n = DuzeAscii(nazwa);
  for (TVar& v : ListaZmiennych)
    if (v.Nazwa == n) return &v;
  if (!utworz) return nullptr;
  ListaZmiennych.push_back(TVar{n, 0});
  return &ListaZmiennych.back();
}

void TSilnik::Uruchom(const TPolecenie& p) {
  WykonajRozkazy(false, p.rozk, true, true);
  WykonajRozkazy(false, p.rozk, false, true);
}

void TSilnik::WywolajZdarzenie(TTypEventu e) {
  if (!WZakresie(e)) return;
  const auto konf = konf_;  // commands may reload or lock while the list is walked
  for (const std::int32_t i : konf->indeks.zdarzenia[e]) {
    const TPolecenie& p = konf->dane.Pol[static_cast<std::size_t>(i)];
    if (SprawdzWarunki(p.war)) Uruchom(p);
  }
}

void TSilnik::WywolajKomunikat(std::int32_t n) {
  const auto konf = konf_;
  const auto it = konf->indeks.komunikaty.find(n);
  if (it == konf->indeks.komunikaty.end()) return;
  for (const std::int32_t i : it->second) {
    const TPolecenie& p = konf->dane.Pol[static_cast<std::size_t>(i)];
    if (KompBlokowany && !p.kl.DzialajGdyKompBl) continue;
    if (SprawdzWarunki(p.war)) Uruchom(p);
  }
}

namespace {
// A queued message may carry an index from the configuration before a reload.
const TPolecenie* Polecenie(const TPolecenia& pol, std::uintptr_t indeks, TTypKlawisza typ) {
  if (indeks >= pol.size()) return nullptr;
  const TPolecenie& p = pol[indeks];
  return p.kl.typ == typ ? &p : nullptr;
}
}  // namespace

void TSilnik::WywolajBezczynnosc(std::uintptr_t indeks) {
  const auto konf = konf_;
  const TPolecenie* p = Polecenie(konf->dane.Pol, indeks, tkUserIdle);
  if (p == nullptr || (KompBlokowany && !p->kl.DzialajGdyKompBl)) return;
  if (SprawdzWarunki(p->war)) Uruchom(*p);
}

void TSilnik::WywolajInterwal(std::uintptr_t indeks) {
  const auto konf = konf_;
  const TPolecenie* p = Polecenie(konf->dane.Pol, indeks, tkInterval);
  if (p == nullptr || (KompBlokowany && !p->kl.DzialajGdyKompBl)) return;
  if (SprawdzWarunki(p->war)) Uruchom(*p);
}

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

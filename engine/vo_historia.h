// The engine's last decisions about the triggers of its commands, for the
// configurator's history window. Only events that concern some command come
// here, so the ring holds what the user asks about, not what they type.
#pragma once

#include <cstdint>
#include <vector>

#include "common/v_WM.h"

class THistoria {
 public:
  static constexpr std::size_t Pojemnosc = 256;

  THistoria() : rekordy_(Pojemnosc) {}

  // Stores r with the next sequence number, overwriting the oldest record when
  // full; gives that number. Numbers never wrap: at a million records a second
  // 64 bits last half a million years, so the newest record always has the
  // highest number and 0 stays "not recorded" to the callers.
  std::uint64_t Dodaj(const TRekordHistorii& r) {
    ++numer_;
    TRekordHistorii& w = rekordy_[numer_ % Pojemnosc];
    w = r;
    w.numer = numer_;
    if (liczba_ < Pojemnosc) ++liczba_;
    return numer_;
  }
  // The verdict is known only once the actions ran; nested events may have
  // been recorded meanwhile, so the record is found again by its number.
  void UstawWerdykt(std::uint64_t numer, bool przepusc) {
    if (numer == 0) return;
    TRekordHistorii& w = rekordy_[numer % Pojemnosc];
    if (w.numer == numer) w.werdykt = przepusc ? TWerdyktHistorii::Przepuszczony : TWerdyktHistorii::Zablokowany;
  }
  // The record of that number while the ring still holds it, else nullptr.
  TRekordHistorii* Rekord(std::uint64_t numer) {
    if (numer == 0) return nullptr;
    TRekordHistorii& w = rekordy_[numer % Pojemnosc];
    return w.numer == numer ? &w : nullptr;
  }
  // Newest first.
  std::vector<TRekordHistorii> Najnowsze() const {
    std::vector<TRekordHistorii> out;
    out.reserve(liczba_);
    for (std::size_t k = 0; k < liczba_; ++k) out.push_back(rekordy_[(numer_ - k) % Pojemnosc]);
    return out;
  }
  std::size_t Liczba() const { return liczba_; }

 private:
  std::vector<TRekordHistorii> rekordy_;
  std::uint64_t numer_ = 0;
  std::size_t liczba_ = 0;
};

// Appends a candidate to r; past the room the last slot goes to a command that
// ran, since that is what the reason names.
inline void DodajKandydata(TRekordHistorii& r, const TKandydatHistorii& k) {
  if (r.liczba < MaksKandydatowHistorii) {
    r.kandydaci[r.liczba++] = k;
    return;
  }
  r.wiecej = true;
  if (k.wynik == TWynikKandydata::Uruchomiony) r.kandydaci[MaksKandydatowHistorii - 1] = k;
}

// The reason from the candidates: any that ran, else failed conditions, else the lock.
inline TPowodHistorii PowodZKandydatow(const TRekordHistorii& r) {
  if (r.liczba == 0) return TPowodHistorii::BrakWyzwalacza;
  bool warunek = false;
  for (std::size_t k = 0; k < r.liczba; ++k) {
    if (r.kandydaci[k].wynik == TWynikKandydata::Uruchomiony) return TPowodHistorii::Uruchomione;
    if (r.kandydaci[k].wynik == TWynikKandydata::Warunek) warunek = true;
  }
  return warunek ? TPowodHistorii::Warunki : TPowodHistorii::Blokada;
}

/*
 * Undo history kept as a row of whole states, with an index of the current one and of the saved
 * one. Each state holds its commands through shared pointers, so neighbouring states share those
 * that did not change. Recording a change drops the states ahead of the current one, or rewrites
 * the current one while the same field is being edited. Undo and redo only move the index and
 * rebuild the caller's data from the state reached.
 */
#include "configurator/vk_Cofnij.h"

#include <algorithm>

TMiejsce MiejsceZ(const TBiezNode& b) {
  if (b.pol < 0) return {};
  // Indexes that do not fit the type become -1, so stale ones cannot make two equal places differ.
  return {b.typ, b.pol, b.typ == tnWar ? b.war : -1, b.typ == tnRozk ? b.rozk : -1};
}

THistoria::THistoria(std::size_t maksKrokow) : maks_(std::max<std::size_t>(maksKrokow, 1)) {
  Zacznij(TWszystkieDane{});
}

void THistoria::Zacznij(const TWszystkieDane& dane, const TMiejsce& miejsce) {
  // A copy still being made reads data the caller is about to replace.
  if (kopia_.valid()) kopia_.wait();
  kopia_ = {};
  stany_.clear();
  TStan s;
  s.konf = dane.konf;
  s.pol = Kopie(dane.Pol);
  s.przed = s.po = miejsce;
  stany_.push_back(std::move(s));
  biezacy_ = 0;
  zapisany_ = 0;
  pole_.reset();
  bezKopii_ = false;
}

// Starts with the settings alone; the first state's commands stay empty until PrzedZmiana fills
// them in.
void THistoria::ZacznijBezKopii(const TKonfiguracja& konf, const TMiejsce& miejsce) {
  Zacznij(TWszystkieDane{konf, {}}, miejsce);
  bezKopii_ = true;
}

// Must run before the commands change, since it takes them as the first state; it waits for a
// background copy if one was begun.
void THistoria::PrzedZmiana(const TWszystkieDane& dane) {
  if (!bezKopii_) return;
  bezKopii_ = false;
  stany_.front().pol = kopia_.valid() ? kopia_.get() : Kopie(dane.Pol);
}

void THistoria::KopiujWTle(const TWszystkieDane& dane) {
  if (!bezKopii_ || kopia_.valid()) return;
  // The task reads the caller's commands by reference: they must stay alive and unchanged until
  // PrzedZmiana or Zacznij has waited for it.
  kopia_ = std::async(std::launch::async, [&pol = dane.Pol] { return Kopie(pol); });
}

std::vector<THistoria::TWspolne> THistoria::Kopie(const TPolecenia& pol) {
  std::vector<TWspolne> kopie;
  kopie.reserve(pol.size());
  for (const TPolecenie& p : pol) kopie.push_back(std::make_shared<const TPolecenie>(p));
  return kopie;
}

THistoria::TStan THistoria::Migawka(const TWszystkieDane& dane, const TStan& poprzedni) {
  TStan s;
  s.konf = dane.konf;
  s.pol.reserve(dane.Pol.size());
  const auto& stare = poprzedni.pol;
  for (std::size_t i = 0; i < dane.Pol.size(); ++i) {
    const TPolecenie& p = dane.Pol[i];
    // For i = 0, i - 1 wraps to the largest value and fails the size test below. With A removed
    // from A, B, C, B at place 0 is found at old place 1 and shared.
    TWspolne wspolne;
    // One command added, removed or moved shifts the rest by one place.
    for (const std::size_t j : {i, i - 1, i + 1}) {
      if (j < stare.size() && *stare[j] == p) {
        wspolne = stare[j];
        break;
      }
    }
    s.pol.push_back(wspolne ? std::move(wspolne) : std::make_shared<const TPolecenie>(p));
  }
  return s;
}

bool THistoria::Rowne(const TStan& s, const TWszystkieDane& dane) {
  if (!(s.konf == dane.konf) || s.pol.size() != dane.Pol.size()) return false;
  for (std::size_t i = 0; i < s.pol.size(); ++i)
    if (!(*s.pol[i] == dane.Pol[i])) return false;
  return true;
}

TWszystkieDane THistoria::Dane(const TStan& s) {
  TWszystkieDane d;
  d.konf = s.konf;
  d.Pol.reserve(s.pol.size());
  for (const TWspolne& p : s.pol) d.Pol.push_back(*p);
  return d;
}

void THistoria::Zapamietaj(const TWszystkieDane& dane, const TMiejsce& przed, const TMiejsce& po,
                           std::u16string_view pole) {
  // Edits of one field merge into one step only while that step is the newest and is not the saved
  // state, which must not be rewritten.
  const bool tosamoPole = !pole.empty() && pole_ && pole_->nazwa == pole && pole_->miejsce == po &&
                          biezacy_ > 0 && biezacy_ + 1 == stany_.size() && zapisany_ != biezacy_;
  // Without an announcement the commands are still as at the start (a change
  // of the settings, whose first state was copied then), or else the history
  // can only start from them as they are now.
  PrzedZmiana(dane);
  if (Rowne(stany_[biezacy_], dane)) {
    stany_[biezacy_].po = po;
    return;
  }
  if (tosamoPole) {
    // The field back at its value before this step: the step undid itself.
    if (Rowne(stany_[biezacy_ - 1], dane)) {
      stany_.pop_back();
      --biezacy_;
      pole_.reset();
      return;
    }
    TStan s = Migawka(dane, stany_[biezacy_]);
    // The merged step keeps the place from before its first edit, so undo returns there.
    s.przed = stany_[biezacy_].przed;
    s.po = po;
    stany_[biezacy_] = std::move(s);
    return;
  }

  stany_.resize(biezacy_ + 1);
  // The saved state was among those just dropped, so no index can stand for it now.
  if (zapisany_ && *zapisany_ > biezacy_) zapisany_.reset();
  TStan s = Migawka(dane, stany_[biezacy_]);
  s.przed = przed;
  s.po = po;
  stany_.push_back(std::move(s));
  ++biezacy_;
  // One state more than the steps allowed: with maks_ 2, a fourth state drops the first, and
  // biezacy_ goes from 3 to 2.
  while (stany_.size() > maks_ + 1) {
    stany_.pop_front();
    --biezacy_;
    if (zapisany_) {
      if (*zapisany_ == 0) zapisany_.reset();
      else --*zapisany_;
    }
  }
  if (pole.empty()) pole_.reset();
  else pole_ = TPole{std::u16string(pole), po};
}

// Moves equal commands over from the old data and copies only the rest from the state.
void THistoria::Przejdz(const TStan& s, TWszystkieDane& dane) {
  dane.konf = s.konf;
  TPolecenia stare = std::move(dane.Pol);
  std::vector<bool> wziete(stare.size());
  dane.Pol.clear();
  dane.Pol.reserve(s.pol.size());
  for (std::size_t i = 0; i < s.pol.size(); ++i) {
    const TPolecenie& p = *s.pol[i];
    bool jest = false;
    // One command added, removed or moved shifts the rest by one place.
    for (const std::size_t j : {i, i + 1, i - 1}) {
      // A place already taken holds a moved-from command, so wziete is tested before comparing;
      // equal commands thus each use their own source.
      if (j < stare.size() && !wziete[j] && stare[j] == p) {
        dane.Pol.push_back(std::move(stare[j]));
        wziete[j] = true;
        jest = true;
        break;
      }
    }
    if (!jest) dane.Pol.push_back(p);
  }
}

std::optional<TMiejsce> THistoria::Cofnij(TWszystkieDane& dane) {
  pole_.reset();
  if (!MoznaCofnac()) return std::nullopt;
  // The place belongs to the step being undone, so it is read before the index moves back.
  const TMiejsce m = stany_[biezacy_].przed;
  --biezacy_;
  Przejdz(stany_[biezacy_], dane);
  return m;
}

std::optional<TMiejsce> THistoria::Ponow(TWszystkieDane& dane) {
  pole_.reset();
  if (!MoznaPonowic()) return std::nullopt;
  ++biezacy_;
  Przejdz(stany_[biezacy_], dane);
  return stany_[biezacy_].po;
}

std::optional<TStanHistorii> THistoria::Cofnij() {
  // Works on a copy built from the current state, for a caller that passes no data of its own.
  TWszystkieDane d = Dane(stany_[biezacy_]);
  const auto m = Cofnij(d);
  if (!m) return std::nullopt;
  return TStanHistorii{std::move(d), *m};
}

std::optional<TStanHistorii> THistoria::Ponow() {
  TWszystkieDane d = Dane(stany_[biezacy_]);
  const auto m = Ponow(d);
  if (!m) return std::nullopt;
  return TStanHistorii{std::move(d), *m};
}

void THistoria::Zapisano() {
  zapisany_ = biezacy_;
  // The next edit of the same field then starts a new step, and undo can come back to the saved
  // state.
  pole_.reset();
}

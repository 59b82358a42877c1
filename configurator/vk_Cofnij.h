// The editor's undo and redo: a history of snapshots of the whole
// configuration, each with the item that was current, kept as data indices.
// Undo hands back a snapshot; the model takes its data and rebuilds the tree
// and the page from it, so no view state can go stale.
//
// Unchanged commands are shared between snapshots, so a long history of small
// edits costs little more than one copy of the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_def.h"
#include "configurator/vk_def.h"

// The current item by its data indices (TBiezNode without the tree handle).
// pol -1 = nothing current.
struct TMiejsce {
  TTypNode typ = tnPol;
  std::int32_t pol = -1;
  std::int32_t war = -1;
  std::int32_t rozk = -1;
  bool operator==(const TMiejsce&) const = default;
};

TMiejsce MiejsceZ(const TBiezNode& b);

// What undo or redo gives back.
struct TStanHistorii {
  TWszystkieDane dane;
  TMiejsce miejsce;  // the item to make current again
};

class THistoria {
 public:
  // maksKrokow: the number of edits that can be undone (at least 1).
  explicit THistoria(std::size_t maksKrokow = DomyslnieKrokow);
  static constexpr std::size_t DomyslnieKrokow = 100;

  // Forgets everything: dane (as loaded) is the only state and counts as saved.
  void Zacznij(const TWszystkieDane& dane, const TMiejsce& miejsce = {});
  // The same for data the caller holds and will announce changes to: only
  // konf is copied now, the commands by PrzedZmiana, which must come before
  // anything in them changes. A large configuration then opens without a copy
  // of every command, and looking around without editing never makes one.
  void ZacznijBezKopii(const TKonfiguracja& konf, const TMiejsce& miejsce = {});
  // dane, still as given to ZacznijBezKopii, is about to change: the first
  // state takes its copy of the commands. Nothing after the first call.
  void PrzedZmiana(const TWszystkieDane& dane);
  // Makes that copy on another thread from now on, so that the first change
  // need not wait for it: dane may be read meanwhile but must not change,
  // move or go away until PrzedZmiana or the next start.
  void KopiujWTle(const TWszystkieDane& dane);

  // Records the state after an edit. przed: the item current before the edit
  // (undo makes it current again); po: the item current after it (redo does).
  // Data equal to the present state adds nothing. Anything that could be
  // redone is dropped.
  //
  // pole names the page field being edited, e.g. its control's identifier;
  // empty for a structural edit. An edit of the same field of the same item as
  // the last step, with nothing in between (no undo, no save, no
  // ZakonczPole), replaces that step, so typing a word is one step.
  void Zapamietaj(const TWszystkieDane& dane, const TMiejsce& przed, const TMiejsce& po,
                  std::u16string_view pole = {});
  // The field lost focus (or its edit was committed): the next edit of it is a new step.
  void ZakonczPole() { pole_.reset(); }

  bool MoznaCofnac() const { return biezacy_ > 0; }
  bool MoznaPonowic() const { return biezacy_ + 1 < stany_.size(); }
  // Undo and redo into dane, the present data (the state the history is at),
  // which becomes the state before the last edit / after the next one. The
  // commands both states share stay where they are instead of being copied,
  // so a step back at ten thousand commands copies the few it changed.
  // Answers the item to make current (the one current before the edit /
  // after it); nullopt, dane untouched, when there is nothing to undo / redo.
  std::optional<TMiejsce> Cofnij(TWszystkieDane& dane);
  std::optional<TMiejsce> Ponow(TWszystkieDane& dane);
  // The same for a caller that does not hold the present data: it is copied.
  std::optional<TStanHistorii> Cofnij();
  std::optional<TStanHistorii> Ponow();

  // The present state was written to the file.
  void Zapisano();
  // Whether the present state differs from the one last saved (the close
  // question and the save button). True when the saved state fell out of the
  // history or was replaced by edits.
  bool Zmodyfikowane() const { return !zapisany_ || *zapisany_ != biezacy_; }

  std::size_t LiczbaKrokowWstecz() const { return biezacy_; }
  std::size_t LiczbaKrokowNaprzod() const { return stany_.size() - 1 - biezacy_; }

 private:
  using TWspolne = std::shared_ptr<const TPolecenie>;
  struct TStan {
    TKonfiguracja konf;
    std::vector<TWspolne> pol;
    TMiejsce przed;  // current before the edit that led here
    TMiejsce po;     // current after it
  };
  struct TPole {
    std::u16string nazwa;
    TMiejsce miejsce;
  };

  // dane with the commands equal to poprzedni's shared with it.
  static TStan Migawka(const TWszystkieDane& dane, const TStan& poprzedni);
  // A copy of every command.
  static std::vector<TWspolne> Kopie(const TPolecenia& pol);
  static bool Rowne(const TStan& s, const TWszystkieDane& dane);
  static TWszystkieDane Dane(const TStan& s);
  // dane, equal to some state, made equal to s, moving what it already holds.
  static void Przejdz(const TStan& s, TWszystkieDane& dane);

  std::size_t maks_;
  std::deque<TStan> stany_;  // stany_[0] is the oldest state kept
  std::size_t biezacy_ = 0;
  std::optional<std::size_t> zapisany_;
  std::optional<TPole> pole_;  // the field the last step edited, while it may grow
  bool bezKopii_ = false;      // stany_[0] still waits for PrzedZmiana's copy of the commands
  std::future<std::vector<TWspolne>> kopia_;  // that copy, made by KopiujWTle
};

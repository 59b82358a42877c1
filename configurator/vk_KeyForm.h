// The key picker and macro recorder without its window: the captured events, the
// list's rows and selection, and the state of "OK".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/v_def.h"

using TKeyCopyDataTab = std::vector<TKeyCopyData>;

inline constexpr std::u16string_view TytulKeyForm = u"Key";
inline constexpr std::u16string_view TekstKeyFormNaglowek = u"Kody wciskanych klawiszy:";
inline constexpr std::u16string_view TekstKeyFormKlawisz = u"Wybierz klawisz na liście i kliknij OK.";
inline constexpr std::u16string_view TekstKeyFormMakro = u"Po zarestrowaniu makra wciśnij OK.";
inline constexpr std::u16string_view TekstWyczysc = u"Wyczyść";

class TKeyForm {
 public:
  // Single-key mode (true) or macro mode (false), with its information text.
  void UstawTyp(bool klawisz);
  bool Klawisz() const { return FKlawisz; }
  const std::u16string& Info() const { return FInfo; }

  // One event from the engine. Single-key mode drops key-ups and selects the
  // first key only; macro mode keeps everything and selects the last row.
  void DodajKlawisz(const TKeyCopyData& kcd);
  // Copies the selected event's key into *pk; false when pk is null or nothing is selected.
  bool Podaj(TKey* pk) const;

  // "Wyczyść": no events, no rows, nothing selected.
  void Wyczysc();
  // The user picked a row (click, mouse press or key in the list); -1 = none.
  // "OK" then follows whether a row is selected.
  void Zaznacz(int wiersz);
  int Zaznaczony() const { return FZaznaczony; }
  bool OkWlaczony() const { return FOk; }

  int LiczbaWierszy() const { return static_cast<int>(Fkcd.size()); }
  // Long key text of the row's event, in macro mode followed by " [down]" / " [up]".
  std::u16string TekstWiersza(int wiersz) const;

  // The captured events in arrival order.
  TKeyCopyDataTab Fkcd;
  // Called after every change of rows, selection or "OK" (the dialog repaints).
  std::function<void()> PoZmianie;

 private:
  void Zmiana() const;

  bool FKlawisz = true;
  std::u16string FInfo;
  int FZaznaczony = -1;
  bool FOk = true;
};

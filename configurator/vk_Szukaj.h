// Finding commands in the tree: text folded for comparison, the commands whose
// words contain the searched text, and the filtered tree with the way back from
// its items to the full tree's items.
//
// The filtered tree is only a view: every edit still works on the data's
// indices (TDaneNode of the full tree), so an edit does the same whether the
// tree is filtered or not. After an edit the caller builds the full tree again
// and filters it again with the same text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_def.h"
#include "configurator/vk_def.h"

// text with letter case and Polish diacritics removed: "ŻÓŁW" and "żółw" both
// give "zolw". ASCII letters and ąćęłńóśźż with their capitals are folded;
// every other code unit stays as it is.
std::u16string ZlozDoSzukania(std::u16string_view tekst);

// Every text the search looks at for one command, folded and joined with a
// line break between them (which no typed text contains): what tells commands
// apart, not the fixed words every row of a kind carries. The kind name, the
// detail caption without the lock state, the key name, each condition's kind
// name and caption, each action's kind name and caption (for the picture and
// text actions only the path and the text, not the window settings).
std::u16string TekstySzukania(const TPolecenie& p);

// Whether the command matches; zlozonyWzorzec is ZlozDoSzukania of the typed
// text. An empty pattern matches every command.
bool PolecenieZawiera(const TPolecenie& p, std::u16string_view zlozonyWzorzec);

// Which commands are shown for the typed text (folded here), one flag per
// command of dane.Pol. An empty text shows every command.
std::vector<bool> FiltrujPolecenia(const TWszystkieDane& dane, std::u16string_view tekst);

// The tree as the filtered view shows it.
struct TDrzewoFiltru {
  // The items shown, in display order: each shown command with all its
  // conditions and actions. rodzic refers to this list.
  TElementyDrzewa elementy;
  // For each item shown, its item in the full tree.
  std::vector<TElement> doPelnego;
  // For each item of the full tree, its item here; BrakElementu when hidden.
  std::vector<TElement> zPelnego;

  TElement DoPelnego(TElement widoczny) const;  // BrakElementu when out of range
  TElement ZPelnego(TElement pelny) const;      // BrakElementu when hidden or out of range
};

// pelne: the model's full tree (TMainForm::Elementy()); pokaz: FiltrujPolecenia.
// A command missing from pokaz (the data grew meanwhile) is shown.
TDrzewoFiltru FiltrujDrzewo(const TElementyDrzewa& pelne, const std::vector<bool>& pokaz);

// The filter the tree view keeps: the typed text and the last result. Ustaw
// and Odswiez are cheap enough to run after every edit and every keystroke
// (a pass over the commands' captions).
class TSzukanie {
 public:
  // New text; the result is computed at once.
  void Ustaw(std::u16string_view tekst, const TWszystkieDane& dane, const TElementyDrzewa& pelne);
  // Same text over changed data (after an edit and the model's rebuild).
  void Odswiez(const TWszystkieDane& dane, const TElementyDrzewa& pelne);
  // Esc: no text, every command shown.
  void Wyczysc(const TWszystkieDane& dane, const TElementyDrzewa& pelne) { Ustaw({}, dane, pelne); }

  bool Aktywne() const { return !tekst_.empty(); }
  const std::u16string& Tekst() const { return tekst_; }
  const TDrzewoFiltru& Drzewo() const { return drzewo_; }
  // Whether the command with this data index is shown.
  bool Widoczne(int pol) const;
  // Number of commands shown.
  int LiczbaWidocznych() const { return widocznych_; }
  // The line above the tree when the text matches no command; empty otherwise.
  std::u16string TekstBrakuWynikow() const;

 private:
  std::u16string tekst_;
  std::vector<bool> pokaz_;
  int widocznych_ = 0;
  TDrzewoFiltru drzewo_;
};

// The type selection dialog without its window: the list of kind names, the
// selected item and its description.
#pragma once

#include <span>
#include <string>
#include <vector>

inline constexpr std::u16string_view TytulTypSelForm = u"Typ polecenia";

class TTypSelForm {
 public:
  // Fills the list with dane, keeps daneInfo as the descriptions and selects wybr
  // (nothing when wybr is not an item: a kind from a damaged file stays unselected).
  void Ustaw(std::span<const std::u16string> dane, std::span<const std::u16string> daneInfo, int wybr);
  // A change of the list (-1 = nothing selected).
  void Wybierz(int i);
  // The selected item; -1 when nothing is selected.
  int Podaj() const { return FWybrany; }
  const std::vector<std::u16string>& Pozycje() const { return FPozycje; }
  // Description of the selected item; empty when nothing is selected or it has none.
  const std::u16string& Info() const { return FInfo; }

 private:
  std::vector<std::u16string> FPozycje;
  std::vector<std::u16string> FInfoTab;
  int FWybrany = -1;
  std::u16string FInfo;
};

#include "configurator/vk_KeyForm.h"

#include "common/v_proc.h"

void TKeyForm::UstawTyp(bool klawisz) {
  FKlawisz = klawisz;
  FInfo = klawisz ? TekstKeyFormKlawisz : TekstKeyFormMakro;
  Zmiana();
}

void TKeyForm::DodajKlawisz(const TKeyCopyData& kcd) {
  if (FKlawisz && !kcd.down) return;
  Fkcd.push_back(kcd);
  if (FKlawisz) {
    // The first key pressed is the choice; later keys do not move the selection.
    if (FZaznaczony < 0) {
      FZaznaczony = 0;
      FOk = true;
    }
  } else {
    FZaznaczony = LiczbaWierszy() - 1;
  }
  Zmiana();
}

bool TKeyForm::Podaj(TKey* pk) const {
  if (pk == nullptr || FZaznaczony < 0 || FZaznaczony >= LiczbaWierszy()) return false;
  pk->vkCode = Fkcd[FZaznaczony].Key.vkCode;
  pk->ScanCode = Fkcd[FZaznaczony].Key.ScanCode;
  return true;
}

void TKeyForm::Wyczysc() {
  Fkcd.clear();
  FZaznaczony = -1;
  Zmiana();
}

void TKeyForm::Zaznacz(int wiersz) {
  FZaznaczony = wiersz >= 0 && wiersz < LiczbaWierszy() ? wiersz : -1;
  FOk = FZaznaczony >= 0;
  Zmiana();
}

std::u16string TKeyForm::TekstWiersza(int wiersz) const {
  if (wiersz < 0 || wiersz >= LiczbaWierszy()) return {};
  const TKeyCopyData& k = Fkcd[wiersz];
  std::u16string t = OpisKlawisza(k.Key, true);
  if (!FKlawisz) t += k.down ? u" [down]" : u" [up]";
  return t;
}

void TKeyForm::Zmiana() const {
  if (PoZmianie) PoZmianie();
}

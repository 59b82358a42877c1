/*
 * Keeps selection and description in step by passing each selection through Wybierz.
 */
#include "configurator/vk_TypSelForm.h"

void TTypSelForm::Ustaw(std::span<const std::u16string> dane, std::span<const std::u16string> daneInfo, int wybr) {
  // Both lists are filled first, because Wybierz checks wybr against them.
  FInfoTab.assign(daneInfo.begin(), daneInfo.end());
  FPozycje.assign(dane.begin(), dane.end());
  Wybierz(wybr);
}

void TTypSelForm::Wybierz(int i) {
  FWybrany = i >= 0 && static_cast<std::size_t>(i) < FPozycje.size() ? i : -1;
  FInfo.clear();
  if (FWybrany >= 0 && static_cast<std::size_t>(FWybrany) < FInfoTab.size()) FInfo = FInfoTab[FWybrany];
}

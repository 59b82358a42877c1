/*
 * Keeps the state of the window settings form apart from any window: Ustaw spreads a settings
 * record over a button number, three texts and a flag, and Podaj gathers them into a record again.
 * Podaj starts from the copy in FUst, so a position without a button or a refused text keeps the
 * value given to Ustaw.
 */
#include "configurator/vk_UstOkienkaForm.h"

#include "common/v_proc.h"

void TUstOkienkaForm::Ustaw(const TUstOkienka& ust) {
  FUst = ust;
  const int n = static_cast<int>(ust.pozH) * 3 + static_cast<int>(ust.pozV);
  // Both parts are checked, not just n: pozH 0 with pozV 5 would give 5, which is the button for
  // column 1 and row 2.
  FRb = WZakresie(ust.pozH) && WZakresie(ust.pozV) ? n : -1;
  eX = FormatujLiczbe(ust.margines.X);
  eY = FormatujLiczbe(ust.margines.Y);
  eCzasWysw = FormatujLiczbe(ust.CzasWysw);
  cbTransparent = ust.Transparent;
}

void TUstOkienkaForm::KliknijRb(int n) {
  if (n >= 0 && n <= 8) FRb = n;
}

bool TUstOkienkaForm::XWlaczone() const {
  // Reverses the sum in Ustaw: button 5 gives column 5 / 3 = 1 here and row 5 % 3 = 2 in
  // YWlaczone.
  const int h = FRb >= 0 ? FRb / 3 : static_cast<int>(FUst.pozH);
  return h != uhCenter;
}

bool TUstOkienkaForm::YWlaczone() const {
  const int v = FRb >= 0 ? FRb % 3 : static_cast<int>(FUst.pozV);
  return v != uvCenter;
}

TUstOkienka TUstOkienkaForm::Podaj() const {
  TUstOkienka u = FUst;
  if (FRb >= 0) {
    u.pozH = static_cast<TUstOkienkaH>(FRb / 3);
    u.pozV = static_cast<TUstOkienkaV>(FRb % 3);
  }
  if (auto v = CzytajLiczbe(eX, ZakresMarginesu).wartosc) u.margines.X = *v;
  if (auto v = CzytajLiczbe(eY, ZakresMarginesu).wartosc) u.margines.Y = *v;
  u.Transparent = cbTransparent;
  if (auto v = CzytajLiczbe(eCzasWysw, ZakresCzasuWysw).wartosc) u.CzasWysw = *v;
  return u;
}

std::u16string TUstOkienkaForm::Podpowiedz(TPoleUst p) const {
  switch (p) {
    case TPoleUst::X: return CzytajLiczbe(eX, ZakresMarginesu).podpowiedz;
    case TPoleUst::Y: return CzytajLiczbe(eY, ZakresMarginesu).podpowiedz;
    case TPoleUst::Czas: break;
  }
  return CzytajLiczbe(eCzasWysw, ZakresCzasuWysw).podpowiedz;
}

std::optional<TPoleUst> TUstOkienkaForm::PierwszeBledne() const {
  // The order of the tests decides which field is reported when several are wrong.
  if (XWlaczone() && !Podpowiedz(TPoleUst::X).empty()) return TPoleUst::X;
  if (YWlaczone() && !Podpowiedz(TPoleUst::Y).empty()) return TPoleUst::Y;
  if (!Podpowiedz(TPoleUst::Czas).empty()) return TPoleUst::Czas;
  return std::nullopt;
}

/*
 * Turns clicks on the settings tab into changes of the host's configuration and refreshes the
 * controls from it. A change is stored first, then the host is told to mark the data modified, and
 * ZmodZmieniony enables the save button from that mark.
 */
#include "configurator/vk_Ustawienia.h"

#include "common/v_proc.h"

void TUstawienia::Wyswietl() {
  const TKonfiguracja& k = FHost.Konfiguracja();
  FTag = 1;
  FK.UstawPokazuj(k.ok_Pokazuj);
  FTag = 0;
  FK.WlaczUst(k.ok_Pokazuj);
  FK.UstawOpisUst(k.ok_Pokazuj ? OpisUstOkienka(k.ok_Ust) : std::u16string());
  ZmodZmieniony();
}

void TUstawienia::ZmodZmieniony() { FK.WlaczZapisz(FHost.Zmod()); }

void TUstawienia::KlikPokazuj(bool zaznaczone) {
  if (FTag != 0) return;
  FHost.Konfiguracja().ok_Pokazuj = zaznaczone;
  Wyswietl();
  FHost.UstawZmod();
  ZmodZmieniony();
}

void TUstawienia::KlikEdytuj() {
  TKonfiguracja& k = FHost.Konfiguracja();
  if (!k.ok_Pokazuj) return;
  // The icon window is always drawn solid: its transparency box stays off.
  TUstOkienka u = k.ok_Ust;
  // The dialog edits a copy, so Cancel leaves the configuration untouched.
  if (!FHost.EdytujUstOkienka(u, false)) return;
  k.ok_Ust = u;
  // The mark is set before Wyswietl, which ends by reading it for the save button.
  FHost.UstawZmod();
  Wyswietl();
}

void TUstawienia::KlikZapisz() {
  if (!FHost.Zmod()) return;
  // The flag is read again afterwards, so the button shows whatever state the host left after
  // saving.
  FHost.Zapisz();
  ZmodZmieniony();
}

void TUstawienia::KlikHaslo() {
  std::u16string haslo;
  if (!FHost.PodajHaslo(haslo)) return;
  FHost.Konfiguracja().pwd_Pwd = haslo;
  FHost.UstawZmod();
  ZmodZmieniony();
}

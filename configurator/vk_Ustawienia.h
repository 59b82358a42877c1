// The "Konfiguracja" tab: popup window settings, the save button and the lock
// password. The logic lives here; the Win32 tab (vk_Ustawienia_win.h) only
// converts, and the main form answers through IGospodarzUstawien.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/v_def.h"

// Captions of the tab.
namespace TekstyUstawien {
inline constexpr std::u16string_view TytulOkna = u"Okno";
inline constexpr std::u16string_view NotkaOkna = u"(dotyczy tylko okna z ikonami np. Winampa)";
inline constexpr std::u16string_view Pokazuj = u"Wyświetlaj okno";
inline constexpr std::u16string_view Ustawienia = u"Ustawienia:";
inline constexpr std::u16string_view Edytuj = u"Edytuj";
inline constexpr std::u16string_view Zapisz = u"Zapisz i zastosuj zmiany";
inline constexpr std::u16string_view TytulHasla = u"Hasło - blokada komputera";
inline constexpr std::u16string_view UstawHaslo = u"Ustaw hasło";
}  // namespace TekstyUstawien

// The controls of the tab. Setters never report a click back.
class IKontrolkiUstawien {
 public:
  virtual ~IKontrolkiUstawien() = default;
  virtual void UstawPokazuj(bool zaznaczone) = 0;      // cb_konfOk_Pok
  virtual void UstawOpisUst(std::u16string_view) = 0;  // l_KonfOk_Poz
  virtual void WlaczUst(bool wlaczone) = 0;            // l_KonfOk_Poz_Opis, l_KonfOk_Poz, bb_KonfOk_Zmien
  virtual void WlaczZapisz(bool wlaczony) = 0;         // bbKonf_Zapisz
};

// The main form as the tab needs it.
class IGospodarzUstawien {
 public:
  virtual ~IGospodarzUstawien() = default;
  virtual TKonfiguracja& Konfiguracja() = 0;  // FDane.konf
  virtual void UstawZmod() = 0;               // mark the data modified
  virtual bool Zmod() = 0;                    // FZmod
  virtual void Zapisz() = 0;                  // the save action aZapisz
  // Window settings dialog; true on OK.
  virtual bool EdytujUstOkienka(TUstOkienka& ust, bool przezroczystosc) = 0;
  // Password dialog: on OK the encoded password (empty for none) in haslo and
  // true; false on Cancel.
  virtual bool PodajHaslo(std::u16string& haslo) = 0;
};

class TUstawienia {
 public:
  TUstawienia(IKontrolkiUstawien& kontrolki, IGospodarzUstawien& host) : FK(kontrolki), FHost(host) {}

  // Panel refresh from konf. Sets the check box with Tag at 1, so that a
  // control that reports programmatic changes as clicks stores nothing.
  void Wyswietl();
  // The save button follows FZmod; call after every change of the flag.
  void ZmodZmieniony();

  // Clicks on the tab's controls.
  void KlikPokazuj(bool zaznaczone);  // cb_konfOk_Pok, with its new state
  void KlikEdytuj();                  // bb_KonfOk_Zmien
  void KlikZapisz();                  // bbKonf_Zapisz
  void KlikHaslo();                   // bbKonf_Haslo

  int Tag() const { return FTag; }

 private:
  IKontrolkiUstawien& FK;
  IGospodarzUstawien& FHost;
  int FTag = 0;
};


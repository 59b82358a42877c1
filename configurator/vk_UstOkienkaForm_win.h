// The window settings dialog "Ustawienia okna" over TUstOkienkaForm: the 3 by 3
// position buttons rb_0..rb_8, the margins, transparency and display time.
#pragma once

#include <windows.h>

#include "configurator/vk_Podpowiedz_win.h"
#include "configurator/vk_UstOkienkaForm.h"
#include "configurator/vk_def_win.h"

namespace vk {

inline constexpr int IdRb0 = 110;  // rb_N has the id IdRb0 + N
inline constexpr int IdUstEX = 101;
inline constexpr int IdUstEY = 102;
inline constexpr int IdUstLX = 103;
inline constexpr int IdUstLY = 104;
inline constexpr int IdUstTransparent = 105;
inline constexpr int IdUstCzas = 106;

class TUstOkienkaFormWin final : public TFormaDialogu {
 public:
  explicit TUstOkienkaFormWin(TUstOkienkaForm& f);

 protected:
  BOOL PrzyInicjacji() override;
  bool Komenda(int id, int kod, HWND kontrolka) override;
  // A refused number keeps the dialog open, with the focus and the hint at it.
  bool PrzyOk() override;

 public:
  // The hint of the edit whose number was refused.
  const TPodpowiedzPola& Podpowiedz() const { return podpowiedz_; }

 private:
  void UstawWlaczenie();

  TUstOkienkaForm& f_;
  TPodpowiedzPola podpowiedz_;
};

// Modal over wlasciciel; true for "OK". The caller reads f.Podaj().
bool PokazUstOkienkaFormWin(HWND wlasciciel, TUstOkienkaForm& f);

}  // namespace vk

// The type selection dialog "Typ polecenia" over TTypSelForm.
#pragma once

#include <windows.h>

#include "configurator/vk_TypSelForm.h"
#include "configurator/vk_def_win.h"

namespace vk {

inline constexpr int IdTypSelLista = 101;  // cbTKlaw
inline constexpr int IdTypSelInfo = 102;   // l_Info

class TTypSelFormWin final : public TFormaDialogu {
 public:
  explicit TTypSelFormWin(TTypSelForm& f);

 protected:
  BOOL PrzyInicjacji() override;
  bool Komenda(int id, int kod, HWND kontrolka) override;

 private:
  TTypSelForm& f_;
  HWND lista_ = nullptr;
};

// Modal over wlasciciel; true for "OK" (Enter), false for "Anuluj" (Esc).
bool PokazTypSelFormWin(HWND wlasciciel, TTypSelForm& f);

}  // namespace vk

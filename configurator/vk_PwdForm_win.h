// The password dialog "Hasło" over TPwdForm: two masked edits, the three notes,
// and "OK" enabled by the password rule.
#pragma once

#include <windows.h>

#include "configurator/vk_PwdForm.h"
#include "configurator/vk_def_win.h"

namespace vk {

inline constexpr int IdPwd1 = 101;  // ePwd
inline constexpr int IdPwd2 = 102;  // ePwd2
inline constexpr int IdPwdUwaga = 103;
inline constexpr int IdPwdSerwis = 104;
inline constexpr int IdPwdPuste = 105;

class TPwdFormWin final : public TFormaDialogu {
 public:
  explicit TPwdFormWin(TPwdForm& f);

 protected:
  BOOL PrzyInicjacji() override;
  INT_PTR Obsluz(UINT msg, WPARAM w, LPARAM l) override;
  bool Komenda(int id, int kod, HWND kontrolka) override;
  bool PrzyOk() override { return f_.OkWlaczone(); }

 private:
  TPwdForm& f_;
};

// Modal over wlasciciel; true for "OK" (the texts are then in f).
bool PokazPwdFormWin(HWND wlasciciel, TPwdForm& f);

}  // namespace vk

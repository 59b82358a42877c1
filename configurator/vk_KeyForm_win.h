// The key picker dialog "Key" over TKeyForm: the gradient title, the owner-drawn
// list of captured events, the information text and "Wyczyść".
#pragma once

#include <windows.h>

#include <memory>

#include "configurator/vk_KeyForm.h"
#include "configurator/vk_def_win.h"

class TRVLabel;

namespace vk {

inline constexpr int IdKeyFormLista = 101;  // lbKeys
inline constexpr int IdKeyFormInfo = 102;   // lInfo
inline constexpr int IdKeyFormWyczysc = 103;  // bbWyczysc

class TKeyFormWin final : public TFormaDialogu {
 public:
  explicit TKeyFormWin(TKeyForm& f);
  ~TKeyFormWin() override;

 protected:
  BOOL PrzyInicjacji() override;
  INT_PTR Obsluz(UINT msg, WPARAM w, LPARAM l) override;
  bool Komenda(int id, int kod, HWND kontrolka) override;
  void PoZmianieDpi() override;

 private:
  void Synchronizuj();
  void RysujWiersz(const DRAWITEMSTRUCT& d);

  TKeyForm& f_;
  HWND lista_ = nullptr;
  std::unique_ptr<TRVLabel> naglowek_;
};

// Shows the picker modally over wlasciciel; true for "OK". Meanwhile every
// change of f (DodajKlawisz from WM_COPYDATA) shows at once.
bool PokazKeyFormWin(HWND wlasciciel, TKeyForm& f);

}  // namespace vk

// The key picker dialog "Key" over TKeyForm: the gradient title, the owner-drawn
// list of captured events, the information text and "Wyczyść"; in single-key
// mode also the list of every named key with its search box.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "configurator/vk_KeyForm.h"
#include "configurator/vk_def_win.h"

class TRVLabel;

namespace vk {

inline constexpr int IdKeyFormLista = 101;  // lbKeys
inline constexpr int IdKeyFormInfo = 102;   // lInfo
inline constexpr int IdKeyFormWyczysc = 103;  // bbWyczysc
inline constexpr int IdKeyFormNazwane = 104;  // every named key
inline constexpr int IdKeyFormFiltr = 105;    // search over the named keys
inline constexpr int IdKeyFormSkrot = 106;    // "Użyj jako skrót: Ctrl+Alt+K"

// Scan codes from the keyboard layout of the calling thread (MapVirtualKeyW),
// as a real press of the key reports them to the engine's hook. Lives as long
// as the program: a closed picker still answers Podaj with it.
const IKodySkanu& KodySkanuSystemu();

class TKeyFormWin final : public TFormaDialogu {
 public:
  // watekSilnika: the engine's main thread, watched while the picker is open
  // (0: none to watch).
  explicit TKeyFormWin(TKeyForm& f, std::uint32_t watekSilnika = 0);
  ~TKeyFormWin() override;

 protected:
  BOOL PrzyInicjacji() override;
  INT_PTR Obsluz(UINT msg, WPARAM w, LPARAM l) override;
  bool Komenda(int id, int kod, HWND kontrolka) override;
  void PoZmianieDpi() override;

 private:
  void Synchronizuj();
  void RysujWiersz(const DRAWITEMSTRUCT& d, const std::u16string& tekst);
  void PrzeladujNazwane();

  TKeyForm& f_;
  HANDLE watek_ = nullptr;  // the engine's thread; signalled when it ends
  bool zamykam_ = false;
  HWND lista_ = nullptr;
  HWND nazwane_ = nullptr;
  std::u16string filtrListy_;  // the filter the named list was last filled for
  std::unique_ptr<TRVLabel> naglowek_;
};

// Shows the picker modally over wlasciciel; true for "OK". Meanwhile every
// change of f (DodajKlawisz from WM_COPYDATA) shows at once.
bool PokazKeyFormWin(HWND wlasciciel, TKeyForm& f, std::uint32_t watekSilnika = 0);

}  // namespace vk

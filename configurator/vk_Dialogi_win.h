// The model's dialog port over the editor's four Win32 dialogs. The dialogs
// know only their frame (vk_def_win.h), never this port.
#pragma once

#include <windows.h>

#include <cstdint>

#include "configurator/vk_MainForm.h"

namespace vk {

// The model's dialog port over the four Win32 dialogs, owned by the window that
// *wlasciciel holds when a dialog opens (the main window's handle member).
class TDialogiForm final : public IDialogi {
 public:
  explicit TDialogiForm(HWND& wlasciciel) : wlasciciel_(wlasciciel) {}
  // Whether the engine was found at start; every key picker shown says so.
  void UstawSilnikZnaleziony(bool znaleziony) { silnik_ = znaleziony; }
  // The engine's main thread: a picker watches it and says when it ends.
  void UstawWatekSilnika(std::uint32_t id) { watek_ = id; }
  bool PokazKeyForm(TKeyForm& f) override;
  bool PokazTypSelForm(TTypSelForm& f) override;
  bool PokazUstOkienkaForm(TUstOkienkaForm& f) override;
  bool PokazPwdForm(TPwdForm& f) override;

 private:
  HWND& wlasciciel_;
  bool silnik_ = true;
  std::uint32_t watek_ = 0;
};

}  // namespace vk

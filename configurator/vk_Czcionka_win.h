// The editor's fonts: the system's dialog font at a window's DPI and form scale.
#pragma once

#include <windows.h>

#include <vector>

namespace vk {

// The system's dialog (message) font at a DPI, from SystemParametersInfoForDpi
// where it exists, else NONCLIENTMETRICS scaled from the system DPI. Caller owns it.
HFONT UtworzCzcionkeDialogu(UINT dpi, bool pogrubiona = false, int skalaProcent = 100);

// A font kept per window and recreated only when the DPI changes.
class TCzcionka {
 public:
  TCzcionka() = default;
  explicit TCzcionka(bool pogrubiona, int skalaProcent = 100) : pogrubiona_(pogrubiona), skala_(skalaProcent) {}
  TCzcionka(const TCzcionka&) = delete;
  TCzcionka& operator=(const TCzcionka&) = delete;
  ~TCzcionka();
  HFONT Dla(UINT dpi);  // the font at dpi (created on first use and on a change)
  // Fonts replaced by a DPI change, freed once the controls hold the new one.
  void ZwolnijStare();

 private:
  HFONT h_ = nullptr;
  UINT dpi_ = 0;
  double skalaFormy_ = 0;
  std::vector<HFONT> stara_;
  bool pogrubiona_ = false;
  int skala_ = 100;
};

}  // namespace vk

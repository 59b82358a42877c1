// The system services that actions and conditions use, on Windows
// (vo_proc_win.cpp). All run on the engine's main thread, except
// CzyWygaszaczPracuje, which the idle watcher calls as well.
#pragma once

#include <string>

#include "engine/vo_def.h"
#include "engine/vo_proc_obliczenia.h"

// Full path of the executable of the process that created the window when the
// engine may ask for it, the bare file name from the process list otherwise,
// "System Idle Process" for process 0, and empty when the window or the process
// does not exist.
std::u16string NazwaProcesuOkna(TUchwyt okno);

// The system reports a running screen saver.
bool CzyWygaszaczPracuje();

// The first preferred unicast IPv4 address of the adapters, in the system's
// adapter order, loopback and receive-only adapters left out; empty when there
// is none.
std::u16string LokalnyAdresIP();

class TServicesWin final : public IServices {
 public:
  TServicesWin() = default;
  TServicesWin(const TServicesWin&) = delete;
  TServicesWin& operator=(const TServicesWin&) = delete;
  ~TServicesWin() override;

  void SterujCD(const std::u16string& naped, TCDCommand cmd) override;
  // 100 (normal brightness) when the screen has a context but its ramp cannot be read.
  int PodajJasnosc() override;
  void UstawJasnosc(int wartosc) override;
  void UstawTekstSchowka(const std::u16string& tekst) override;
  std::u16string NazwaProcesuOkna(TUchwyt h) override;
  bool CzyProgramAktywny(const std::u16string& sciezka) override;
  std::optional<bool> TenSamPlik(const std::u16string& a, const std::u16string& b) override;
  bool CzyWygaszaczPracuje() override;
  bool SprawdzMaskeIP(const std::u16string& maska, const std::u16string& wartosc, bool neg) override;

  const TOtwarteNapedy& OtwarteNapedy() const { return otwarteNapedy_; }

 private:
  void* oknoPomocnicze_ = nullptr;  // the hidden window that owns what the engine puts on the clipboard
  TOtwarteNapedy otwarteNapedy_;
};

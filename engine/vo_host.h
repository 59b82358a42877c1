// The engine with its Windows ports (vo_host_win.cpp): the one object the
// program block creates on its main thread. It also serves as the engine's host:
// it installs the hooks, runs the idle watcher and reads vorn.dat for a reload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/vo_IdleThread.h"
#include "engine/vo_Okno.h"
#include "engine/vo_porty.h"
#include "engine/vo_proc.h"
#include "engine/vo_rozk.h"

class TSilnikWin final : public IHost {
 public:
  // sciezkaExe: the engine's executable (vorn.dat and the pictures sit beside
  // it); idWatku: the main thread, target of the idle watcher's messages.
  TSilnikWin(std::u16string sciezkaExe, std::uint32_t idWatku);
  // Removes the hooks and stops the idle watcher.
  ~TSilnikWin() override;
  TSilnikWin(const TSilnikWin&) = delete;
  TSilnikWin& operator=(const TSilnikWin&) = delete;

  TSilnik& Silnik() { return silnik_; }
  const std::u16string& SciezkaExe() const { return sciezkaExe_; }

  // IHost
  void ZalozHooki(bool mysz) override;
  void ZdejmijHooki() override;
  void UruchomIdle() override;
  void ZatrzymajIdle() override;
  void WczytajDane(TWszystkieDane& dane) override;

 private:
  std::u16string sciezkaExe_;
  std::uint32_t idWatku_;
  TInputWin input_;
  TShellWin shell_;
  TWindowsWin windows_;
  TClockWin clock_;
  TServicesWin services_;
  TPopupWin popup_;
  std::unique_ptr<TIdleThread> idle_;
  TSilnik silnik_;
};

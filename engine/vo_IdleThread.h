// The idle watcher (vo_IdleThread_win.cpp): a thread that wakes once a second,
// feeds the tick logic of TLicznikBezczynnosci with the screen saver state and
// the user's idle time, and posts what it returns to the engine's main thread.
// It never runs a command and never reads the configuration.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/vo_idle.h"

class TIdleThread {
 public:
  // The thread starts as soon as construction is complete.
  TIdleThread(TLicznikBezczynnosci licznik, std::uint32_t idWatkuGlownego);
  // Stops and waits for the thread when the owner has not done so, then closes hPrzerwij.
  ~TIdleThread();
  TIdleThread(const TIdleThread&) = delete;
  TIdleThread& operator=(const TIdleThread&) = delete;

  // Marks the thread as terminated and signals hPrzerwij, so a wait in progress ends at once.
  void Przerwij();
  // Waits until the thread has ended.
  void CzekajNaKoniec();

  // The thread body.
  void Execute();

 private:
  void* hPrzerwij_ = nullptr;  // manual-reset event, signalled to stop
  void* watek_ = nullptr;
  std::atomic<bool> zakonczony_{false};
  TLicznikBezczynnosci licznik_;
  std::uint32_t idWatkuGlownego_;
};

// The low-level keyboard and mouse hooks of the engine's main thread
// (v_defHook_win.cpp). The procedures only convert the event, hand it to the
// engine and return its verdict to the system.
//
// One engine per process: the system calls the procedures without a context,
// so they reach the engine through the one set with UstawSilnikHookow.
#pragma once

#include <cstdint>

class TSilnik;

void UstawSilnikHookow(TSilnik* silnik);

// The keyboard hook always, the mouse hook when mysz is true. A hook the system
// refuses stays absent; the watch below keeps trying.
void ZalozHooki(bool mysz);
void ZdejmijHooki();

// The watch over the hooks: a timer of the calling thread (which must run a
// message loop that dispatches WM_TIMER) looks about once a second whether input
// reaches the system while the hooks see none of it, and then installs them
// again. Windows drops a hook that keeps missing its time-out without a word.
void UruchomStrazHakow();
void ZatrzymajStrazHakow();
// One look, as the timer does it; true when the hooks were installed again.
bool SprawdzHooki();

// For tests of the watch: the handles as the system gave them (0 = none).
std::uintptr_t UchwytHakaKlawiatury();
std::uintptr_t UchwytHakaMyszy();

/*
 * Joins the engine to its Windows ports, the input hooks and the idle watcher thread. The
 * constructor gives the engine to the popup and the hooks, and the destructor takes the hooks off
 * before it clears their engine pointer.
 */
#include "engine/vo_host.h"

#include <utility>

#include "common/v_daneXml.h"
#include "engine/v_defHook.h"

TSilnikWin::TSilnikWin(std::u16string sciezkaExe, std::uint32_t idWatku)
    : sciezkaExe_(std::move(sciezkaExe)),
      idWatku_(idWatku),
      silnik_(TPorty{&input_, &shell_, &windows_, &clock_, &services_, &popup_, this}) {
  silnik_.UstawSciezkeProgramu(sciezkaExe_);
  popup_.UstawSilnik(&silnik_);
  UstawSilnikHookow(&silnik_);
}

TSilnikWin::~TSilnikWin() {
  ::ZdejmijHooki();
  UstawSilnikHookow(nullptr);
  ZatrzymajIdle();
}

void TSilnikWin::ZalozHooki(bool mysz) { ::ZalozHooki(mysz); }

void TSilnikWin::ZdejmijHooki() { ::ZdejmijHooki(); }

void TSilnikWin::UruchomIdle() {
  // Ends a watcher already running, so a second call replaces it with fresh counters.
  ZatrzymajIdle();
  idle_ = std::make_unique<TIdleThread>(silnik_.NowyLicznikBezczynnosci(::CzyWygaszaczPracuje()), idWatku_);
}

void TSilnikWin::ZatrzymajIdle() {
  if (!idle_) return;
  idle_->Przerwij();
  // Waits for the thread's end before the object is destroyed.
  idle_->CzekajNaKoniec();
  idle_.reset();
}

void TSilnikWin::WczytajDane(TWszystkieDane& dane) {
  // A file that cannot be read leaves what the loader kept; the engine goes on.
  try {
    CzytajPlikDanych(dane, sciezkaExe_);
  } catch (...) {
  }
}

#include "engine/vo_IdleThread.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "engine/vo_proc.h"

namespace {

DWORD WINAPI Start(LPVOID watek) {
  static_cast<TIdleThread*>(watek)->Execute();
  return 0;
}

}  // namespace

TIdleThread::TIdleThread(TLicznikBezczynnosci licznik, std::uint32_t idWatkuGlownego)
    : licznik_(std::move(licznik)), idWatkuGlownego_(idWatkuGlownego) {
  hPrzerwij_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Without its event the thread could never be stopped, so it does not start.
  if (hPrzerwij_ != nullptr) watek_ = ::CreateThread(nullptr, 0, Start, this, 0, nullptr);
}

TIdleThread::~TIdleThread() {
  Przerwij();
  CzekajNaKoniec();
  if (watek_ != nullptr) ::CloseHandle(watek_);
  if (hPrzerwij_ != nullptr) ::CloseHandle(hPrzerwij_);
}

void TIdleThread::Przerwij() {
  zakonczony_ = true;
  if (hPrzerwij_ != nullptr) ::SetEvent(hPrzerwij_);
}

void TIdleThread::CzekajNaKoniec() {
  if (watek_ != nullptr) ::WaitForSingleObject(watek_, INFINITE);
}

void TIdleThread::Execute() {
  std::vector<TKomunikatWatku> doWyslania;
  // Any end of the wait other than its time-out (the event, or a failed wait) ends the thread.
  while (!zakonczony_ && ::WaitForSingleObject(hPrzerwij_, 1000) == WAIT_TIMEOUT) {
    // The last input first: "now" read afterwards is never earlier than it.
    LASTINPUTINFO li{};
    li.cbSize = sizeof li;
    const bool jest = ::GetLastInputInfo(&li) != 0;
    const DWORD teraz = ::GetTickCount();
    const std::uint32_t bezczynnosc = jest ? CzasBezczynnosci(teraz, li.dwTime) : 0;
    doWyslania.clear();
    licznik_.Tick(CzyWygaszaczPracuje(), bezczynnosc, doWyslania);
    // A full queue loses that one firing; nothing is retried.
    for (const TKomunikatWatku& k : doWyslania) ::PostThreadMessageW(idWatkuGlownego_, k.msg, k.wParam, 0);
  }
}

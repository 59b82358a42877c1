// Support for the engine's end-to-end tests: the real Vorn.exe runs from a
// temporary folder with a vorn.dat written by the configuration writer, and the
// test watches the desktop's input through low-level hooks of its own.
//
// The test's hooks are installed once, on a thread of their own, before the
// first engine starts. A later hook is called first, so the test sees exactly
// what the engine let through, in the order the system delivers it. The test
// injects input from its main thread, never from the thread that owns its
// hooks: Wine hands a thread's own injected input to that thread's hook even
// when a later hook swallowed it.
//
// Every configuration carries a few fixed commands the tests synchronise on:
//   teInit                 presses VkUzbrojony: the engine is armed
//   message KomunikatSynchro  presses VkSynchro: the messages before it are handled
//   the test's end mark VkZnacznik, VkUzbrojony, VkSynchro, VkBlokada, VkOdblokowanie
//                          always pass, also while the computer is locked
// and every wait ends after a bounded time with a message that says what was
// expected and what came.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/v_def.h"
#include "tests/wspolne/rekordy.h"

namespace vorn::e2e {

inline constexpr DWORD kCzekajMs = 10000;

inline constexpr std::uint8_t VkZnacznik = VK_F20;      // injected by the test after a step
inline constexpr std::uint16_t ScanZnacznik = 0x6B;
inline constexpr std::uint8_t VkUzbrojony = VK_F24;     // teInit
inline constexpr std::uint8_t VkSynchro = VK_F23;       // message KomunikatSynchro
inline constexpr std::uint8_t VkBlokada = VK_F21;       // teCompBlock in the lock tests
inline constexpr std::uint8_t VkOdblokowanie = VK_F22;  // teCompUnblock in the lock tests
inline constexpr std::int32_t KomunikatSynchro = 777;

// Flags of low-level keyboard events.
inline constexpr std::uint32_t FlagaExt = LLKHF_EXTENDED;
inline constexpr std::uint32_t FlagaWstrzykniety = LLKHF_INJECTED;
inline constexpr std::uint32_t FlagaUp = LLKHF_UP;

struct TZdarzenie {
  bool mysz = false;
  std::uint32_t msg = 0;
  std::uint32_t vk = 0;  // keyboard only
  std::uint32_t scan = 0;
  std::uint32_t flags = 0;
  std::uintptr_t extra = 0;
};

// "dn A2 ext @1": key-down of 0xA2 with the extended flag, synthesized by the
// engine at depth 1; "up 41": key-up of 0x41 that nobody tagged; "mouse 200"
// for a mouse message.
std::string Opis(const TZdarzenie& z);
std::vector<std::string> Opisy(const std::vector<TZdarzenie>& z);

// The expected form of one key event for Opisy comparisons.
std::string Klaw(bool down, std::uint8_t vk, int glebokosc = 0, bool ext = false);
// Down and up of one key, as a tmkPress or a typed key produces them.
std::vector<std::string> Wcisniecie(std::uint8_t vk, int glebokosc = 0, bool ext = false);
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What an application window receives for a key event: "dn 11" for a
// WM_KEYDOWN or WM_SYSKEYDOWN of VK_CONTROL. Left and right modifier keys arrive
// there as the generic key.
std::string OpisOkna(const TZdarzenie& z);
std::vector<std::string> OpisyOkna(const std::vector<TZdarzenie>& z);

// The test's hooks and a window of the test's own on the same thread: the hooks
// see what the engine let through, the window what reached an application.
class TPodglad {
 public:
  // The test's hooks, installed at the first call.
  static TPodglad& Instancja();

  // Brings the test's window to the foreground, so keys that pass reach it.
  bool Aktywuj();

  std::vector<TZdarzenie> Pobierz();
  void Wyczysc();
  // Waits until warunek holds for the events seen so far.
  bool Czekaj(const std::function<bool(const std::vector<TZdarzenie>&)>& warunek, DWORD ms = kCzekajMs);
  // Waits for the down and up of vk (any tag) and returns everything seen up
  // to them, clearing the log; fails the test with what was seen instead.
  std::vector<TZdarzenie> CzekajNaWcisniecie(std::uint8_t vk, DWORD ms = kCzekajMs);
  // Injects the end mark and returns what came before it, clearing the log.
  // okno, when given, gets what the test's window received before the mark.
  std::vector<TZdarzenie> DoZnacznika(std::vector<std::string>* okno = nullptr);

 private:
  TPodglad();
};

// Input as a user would make it: dwExtraInfo 0, from the test's main thread.
struct TKlawiszWe {
  std::uint8_t vk;
  std::uint16_t scan;
  bool up;
};
void Wstrzyknij(const std::vector<TKlawiszWe>& klawisze);
void Nacisnij(std::uint8_t vk, std::uint16_t scan);  // down and up
void Wpisz(const std::vector<std::pair<std::uint8_t, std::uint16_t>>& klawisze);
void RuchMyszy(int dx, int dy);

// ---- configuration

using namespace vorn::test;
// A message from the sender reaches its command whatever the lock says.
inline TPolecenie PKomunikat(std::int32_t n, TRozkazy rozk, TWarunki war = {}) {
  return KomunikatP(n, std::move(rozk), std::move(war), true);
}
// pol with the synchronising commands around it (see the top of this file).
TWszystkieDane Konfiguracja(TPolecenia pol, std::u16string haslo = {});

// ---- files and processes

// A path the test program can open: a POSIX path from the build becomes the
// Wine drive Z:, separators become '\'.
std::wstring SciezkaWin(const char* sciezka);
std::wstring SciezkaVorna();
std::wstring SciezkaVornMsg();
std::wstring SciezkaFakeKonfig();

// A fresh folder in the temporary folder, removed with everything in it.
class TFolder {
 public:
  TFolder();
  ~TFolder();
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;
  const std::wstring& Sciezka() const { return sciezka_; }
  std::wstring operator/(const std::wstring& nazwa) const { return sciezka_ + L"\\" + nazwa; }

 private:
  std::wstring sciezka_;
};

class TProces {
 public:
  TProces() = default;
  ~TProces();  // ends a process that is still running
  TProces(const TProces&) = delete;
  TProces& operator=(const TProces&) = delete;
  bool Uruchom(const std::wstring& exe, const std::wstring& argumenty, const std::wstring& folder);
  // True when the process ended within ms; kod gets its exit code.
  bool Czekaj(DWORD ms, DWORD& kod);
  bool Dziala();
  // Ends the process at once, without its shutdown.
  void Zabij();
  DWORD Pid() const { return pi_.dwProcessId; }
  DWORD IdWatku() const { return pi_.dwThreadId; }

 private:
  PROCESS_INFORMATION pi_{};
};

// Runs a program to its end; the exit code, or -1 when it did not end in time.
long UruchomICzekaj(const std::wstring& exe, const std::wstring& argumenty, const std::wstring& folder,
                    DWORD ms = kCzekajMs);

// A top-level window of process pid with that class and title, waited for.
HWND CzekajNaOkno(DWORD pid, const wchar_t* klasa, const wchar_t* tytul, DWORD ms = kCzekajMs);
// The text of a message box (its static text control).
std::wstring TekstOknaKomunikatu(HWND okno);

// No engine may run when a test begins: the identity file and the mutex are the
// user's, not the test's. Closes one that an earlier failure left behind.
::testing::AssertionResult BrakSilnika();

// The real engine in a temporary folder.
class TSilnikTestowy {
 public:
  explicit TSilnikTestowy(const TWszystkieDane& dane);
  ~TSilnikTestowy();
  TSilnikTestowy(const TSilnikTestowy&) = delete;
  TSilnikTestowy& operator=(const TSilnikTestowy&) = delete;

  // Starts Vorn.exe and waits until its identity file names it, its teInit
  // commands have run and its mutex exists; the input log is then cleared.
  ::testing::AssertionResult Start();
  // Starts one more copy from the same folder (it finds the first one running).
  bool StartKopii(TProces& kopia);
  // Rewrites vorn.dat.
  void Zapisz(const TWszystkieDane& dane);
  void Wyslij(UINT msg, WPARAM w = 0);
  // Posts message KomunikatSynchro and waits for its key: everything posted
  // before has been handled. Returns what was seen up to it.
  std::vector<TZdarzenie> Synchronizuj();
  // WM_CLOSE to the thread and a bounded wait for the end.
  ::testing::AssertionResult Zamknij();

  const TFolder& Folder() const { return folder_; }
  std::wstring Exe() const { return folder_ / L"Vorn.exe"; }
  TProces& Proces() { return proces_; }
  DWORD IdWatku() const { return idWatku_; }

 private:
  TFolder folder_;
  TProces proces_;
  DWORD idWatku_ = 0;
};

}  // namespace vorn::e2e

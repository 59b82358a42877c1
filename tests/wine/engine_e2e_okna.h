// Windows of the test's own for the popup and services tests: a solid colour
// under the popup, stand-ins for the media players, an owned dialog. Each runs
// on a thread of its own, so it answers the engine's synchronous messages
// while the test waits. Also pictures as files and the screen's pixels.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/v_def.h"
#include "tests/wine/engine_e2e.h"
#include "tests/wspolne/bmp.h"
#include "tests/wspolne/ekran_win.h"

namespace vorn::e2e {

class TOknoTestowe {
 public:
  // A message the window handles itself: true with the result in wynik, false
  // for default processing.
  using TObsluga = std::function<bool(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik)>;

  // A visible window of class klasa (registered on first use) at r, filled with
  // kolor; owner, when given, owns it.
  TOknoTestowe(const wchar_t* klasa, RECT r, COLORREF kolor, TObsluga obsluga = {}, HWND owner = nullptr,
               DWORD styl = WS_POPUP);
  ~TOknoTestowe();
  TOknoTestowe(const TOknoTestowe&) = delete;
  TOknoTestowe& operator=(const TOknoTestowe&) = delete;

  HWND Okno() const { return okno_; }
  // Brings the window to the foreground and waits until the system says so.
  bool NaWierzch();

  LRESULT Obsluz(HWND h, UINT msg, WPARAM w, LPARAM l);

 private:
  TObsluga obsluga_;
  COLORREF kolor_;
  HWND okno_ = nullptr;
  DWORD watek_ = 0;
  std::thread t_;
};

using vorn::test::ZapiszBmp;
using vorn::test::CzytajBmp;

RECT Pulpit();
using vorn::test::Zrzut;

struct TPiksel {
  int x;
  int y;
  COLORREF kolor;
};
// Waits until the screen shows every pixel as given; fails with those that differ.
::testing::AssertionResult EkranPokazuje(const std::vector<TPiksel>& piksele, DWORD ms = kCzekajMs);

// The engine's popup window (class "Vorn6Window") of process pid, or null.
HWND Okienko(DWORD pid);
// Waits for a visible popup, and for none.
HWND CzekajNaOkienko(DWORD pid, DWORD ms = kCzekajMs);
bool CzekajNaBrakOkienka(DWORD pid, DWORD ms = kCzekajMs);

// The folder Ikony beside the built engine, copied into the engine's test folder.
std::wstring FolderIkon();
void KopiujIkony(const TFolder& folder);

std::string Hex(COLORREF c);

}  // namespace vorn::e2e

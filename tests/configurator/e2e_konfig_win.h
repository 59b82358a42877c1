// Support of the tests that need the real engine: the test program runs a second
// time as VornKonfig.exe in the engine's folder, the only editor the engine
// answers, with the tests of one scenario; they report through its exit code.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/wine/engine_e2e.h"

namespace vorn::test {

inline std::wstring ModulTestu() {
  wchar_t b[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, b, MAX_PATH);
  return b;
}

// True in the second run, beside the engine.
inline bool JestemKonfigiem() {
  const std::wstring n = std::filesystem::path(ModulTestu()).filename().wstring();
  return ::lstrcmpiW(n.c_str(), L"VornKonfig.exe") == 0;
}

// The engine beside this second run.
inline std::wstring VornObok() { return (std::filesystem::path(ModulTestu()).parent_path() / L"Vorn.exe").wstring(); }

// A button with that text among the children of a window (of any process).
inline HWND PrzyciskOTekscie(HWND okno, const wchar_t* tekst) {
  struct TSzukany {
    const wchar_t* tekst;
    HWND h;
  } s{tekst, nullptr};
  ::EnumChildWindows(
      okno,
      [](HWND h, LPARAM l) -> BOOL {
        auto& s = *reinterpret_cast<TSzukany*>(l);
        wchar_t t[64] = {};
        ::GetWindowTextW(h, t, 64);
        if (std::wstring(t) != s.tekst) return TRUE;
        s.h = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.h;
}

// Runs the tests of filtr as VornKonfig.exe beside the engine of silnik and
// expects them to pass within ms.
inline void UruchomJakoKonfig(const e2e::TSilnikTestowy& silnik, const std::wstring& filtr, DWORD ms) {
  const std::wstring kopia = silnik.Folder() / L"VornKonfig.exe";
  ASSERT_TRUE(::CopyFileW(ModulTestu().c_str(), kopia.c_str(), FALSE)) << "error " << ::GetLastError();
  e2e::TProces dziecko;
  ASSERT_TRUE(dziecko.Uruchom(kopia, L"--gtest_filter=" + filtr, silnik.Folder().Sciezka()));
  DWORD kod = 99;
  const bool skonczone = dziecko.Czekaj(ms, kod);
  if (!skonczone) dziecko.Zabij();
  ASSERT_TRUE(skonczone) << "the child did not end within " << ms << " ms";
  EXPECT_EQ(kod, 0u) << "the child's tests failed (its output is above)";
}

}  // namespace vorn::test

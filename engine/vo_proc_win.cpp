#include "engine/vo_proc.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstring>
#include <string>

#include "engine/vo_rozk.h"

std::u16string NazwaProcesuOkna(TUchwyt okno) {
  HWND h = reinterpret_cast<HWND>(okno);
  if (h == nullptr || !::IsWindow(h)) return {};
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);

  HANDLE migawka = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (migawka == INVALID_HANDLE_VALUE) return {};
  PROCESSENTRY32W wpis{};
  wpis.dwSize = sizeof wpis;
  bool znaleziony = false;
  for (BOOL ok = ::Process32FirstW(migawka, &wpis); ok; ok = ::Process32NextW(migawka, &wpis)) {
    if (wpis.th32ProcessID == pid) {
      znaleziony = true;
      break;
    }
  }
  ::CloseHandle(migawka);
  if (!znaleziony) return {};
  if (pid == 0) return u"System Idle Process";

  // The limited right is granted for far more processes (elevated ones, other
  // sessions) than the right to read a process's memory, and it is all the
  // full image name needs.
  std::u16string wynik;
  if (HANDLE proces = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
    std::wstring bufor(32768, L'\0');
    DWORD n = static_cast<DWORD>(bufor.size());
    if (::QueryFullProcessImageNameW(proces, 0, bufor.data(), &n) && n > 0) {
      wynik.assign(bufor.begin(), bufor.begin() + n);
    }
    ::CloseHandle(proces);
  }
  if (wynik.empty()) {
    const std::size_t n = ::wcsnlen(wpis.szExeFile, MAX_PATH);
    wynik.assign(wpis.szExeFile, wpis.szExeFile + n);
  }
  return wynik;
}

bool CzyWygaszaczPracuje() {
  BOOL pracuje = FALSE;
  return ::SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &pracuje, 0) && pracuje != FALSE;
}

TServicesWin::~TServicesWin() {
  if (oknoPomocnicze_ != nullptr) ::DestroyWindow(static_cast<HWND>(oknoPomocnicze_));
}

// The CD tray, the brightness and the address test arrive with the rest of the
// services; until then they do nothing and report the neutral answer.
void TServicesWin::SterujCD(const std::u16string&, TCDCommand) {}
int TServicesWin::PodajJasnosc() { return 100; }
void TServicesWin::UstawJasnosc(int) {}
bool TServicesWin::SprawdzMaskeIP(const std::u16string&, const std::u16string&, bool) { return false; }

void TServicesWin::UstawTekstSchowka(const std::u16string& tekst) {
  // A clipboard emptied without an owner window refuses new data.
  if (oknoPomocnicze_ == nullptr) {
    oknoPomocnicze_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
    if (oknoPomocnicze_ == nullptr) return;
  }
  if (!::OpenClipboard(static_cast<HWND>(oknoPomocnicze_))) return;
  ::EmptyClipboard();
  const std::size_t bajty = (tekst.size() + 1) * sizeof(char16_t);
  if (HGLOBAL pamiec = ::GlobalAlloc(GMEM_MOVEABLE, bajty)) {
    if (void* p = ::GlobalLock(pamiec)) {
      std::memcpy(p, tekst.c_str(), bajty);
      ::GlobalUnlock(pamiec);
      if (::SetClipboardData(CF_UNICODETEXT, pamiec) == nullptr) ::GlobalFree(pamiec);
    } else {
      ::GlobalFree(pamiec);
    }
  }
  ::CloseClipboard();
}

std::u16string TServicesWin::NazwaProcesuOkna(TUchwyt h) { return ::NazwaProcesuOkna(h); }

bool TServicesWin::CzyProgramAktywny(const std::u16string& sciezka) {
  if (sciezka.empty()) return false;
  HWND h = ::GetForegroundWindow();
  // Dialogs and tool windows count as their program's: climb to the top.
  for (int i = 0; h != nullptr && i < 1000; ++i) {
    HWND wyzej = ::GetParent(h);
    if (wyzej == nullptr) break;
    h = wyzej;
  }
  const std::u16string nazwa = h != nullptr ? ::NazwaProcesuOkna(reinterpret_cast<TUchwyt>(h)) : std::u16string();
  return DuzeAscii(nazwa).find(DuzeAscii(sciezka)) != std::u16string::npos;
}

bool TServicesWin::CzyWygaszaczPracuje() { return ::CzyWygaszaczPracuje(); }

// Support of the main-window tests: the real main window on a temporary folder
// with its own vorn.dat, a message pump with a bound, key events to send, message
// boxes answered by a thread timer that finds them by their caption, and pixels
// of a control.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_def.h"
#include "configurator/vk_MainForm_win.h"
#include "configurator/vk_def_win.h"
#include "tests/wspolne/ekran_win.h"

namespace vorn::test {

inline void Pompuj(DWORD ms = 0) {
  const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (vk::KlawiszOknaNiemodalnego(m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    if (ms > 0) ::Sleep(5);
  } while (std::chrono::steady_clock::now() < koniec);
}

// One key event for SendInput, with the scan code the layout gives the key, as
// a real keyboard sends it.
inline INPUT Klawisz(WORD vk, bool up) {
  INPUT i{};
  i.type = INPUT_KEYBOARD;
  i.ki.wVk = vk;
  i.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return i;
}

// Pumps until warunek holds or ms pass; the result of the last check.
inline bool CzekajNa(const std::function<bool()>& warunek, DWORD ms = 3000) {
  const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!warunek()) {
    if (std::chrono::steady_clock::now() >= koniec) return false;
    Pompuj(10);
  }
  return true;
}

// The editor's own loop: every message passes the windows' shortcut and dialog
// key handling before it is dispatched.
inline void PompujOkna(std::initializer_list<vk::TOknoGlowne*> okna, DWORD ms) {
  const DWORD koniec = ::GetTickCount() + ms;
  do {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      bool zrobione = vk::KlawiszOknaNiemodalnego(m);
      for (vk::TOknoGlowne* o : okna) zrobione = zrobione || o->PrzetworzKomunikat(m);
      if (zrobione) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    ::Sleep(5);
  } while (static_cast<LONG>(koniec - ::GetTickCount()) > 0);
}

// The windows' own test DPI while it lives; the system's again afterwards.
struct TDpiTestowe {
  explicit TDpiTestowe(UINT dpi) { vk::UstawDpiTestowe(dpi); }
  ~TDpiTestowe() { vk::UstawDpiTestowe(0); }
  TDpiTestowe(const TDpiTestowe&) = delete;
  TDpiTestowe& operator=(const TDpiTestowe&) = delete;
};

// Answers the message boxes of this thread as they open, before they reach the
// screen: the next planned answer when the caption matches, IDCANCEL for a box
// nobody planned (recorded as such, so the test sees it).
class TSkrzynki {
 public:
  struct TWidziana {
    std::wstring tytul, tekst;
    int odpowiedz;
  };
  TSkrzynki() : h_(::SetWindowsHookExW(WH_CALLWNDPROCRET, &TSkrzynki::Hak, nullptr, ::GetCurrentThreadId())) {
    akt_ = this;
  }
  ~TSkrzynki() {
    if (h_ != nullptr) ::UnhookWindowsHookEx(h_);
    akt_ = nullptr;
  }
  TSkrzynki(const TSkrzynki&) = delete;
  TSkrzynki& operator=(const TSkrzynki&) = delete;
  void Odpowiedz(std::wstring tytul, int przycisk) { plan_.push_back({std::move(tytul), przycisk}); }
  const std::vector<TWidziana>& Widziane() const { return widziane_; }
  bool PlanWykonany() const { return plan_.empty(); }

 private:
  struct TPlan {
    std::wstring tytul;
    int przycisk;
  };
  static LRESULT CALLBACK Hak(int kod, WPARAM w, LPARAM l) {
    const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (kod == HC_ACTION && m->message == WM_INITDIALOG && akt_ != nullptr) {
      wchar_t klasa[16] = {};
      ::GetClassNameW(m->hwnd, klasa, 16);
      if (std::wstring(klasa) == L"#32770" && ::GetDlgItem(m->hwnd, 0xFFFF) != nullptr) {
        wchar_t t[256] = {}, tekst[1024] = {};
        ::GetWindowTextW(m->hwnd, t, 256);
        ::GetDlgItemTextW(m->hwnd, 0xFFFF, tekst, 1024);
        int przycisk = IDCANCEL;
        if (!akt_->plan_.empty() && akt_->plan_.front().tytul == t) {
          przycisk = akt_->plan_.front().przycisk;
          akt_->plan_.pop_front();
        }
        akt_->widziane_.push_back({t, tekst, przycisk});
        ::EndDialog(m->hwnd, przycisk);
      }
    }
    return ::CallNextHookEx(nullptr, kod, w, l);
  }
  static inline TSkrzynki* akt_ = nullptr;
  HHOOK h_ = nullptr;
  std::deque<TPlan> plan_;
  std::vector<TWidziana> widziane_;
};

// A thread with a message queue standing in for the engine: it records the
// thread messages posted to it.
class TWatekSilnika {
 public:
  TWatekSilnika() {
    HANDLE gotowy = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    watek_ = std::thread([this, gotowy] {
      MSG m;
      ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
      id_ = ::GetCurrentThreadId();
      ::SetEvent(gotowy);
      while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        std::lock_guard<std::mutex> l(mutex_);
        komunikaty_.push_back({m.message, m.wParam});
      }
    });
    ::WaitForSingleObject(gotowy, 5000);
    ::CloseHandle(gotowy);
  }
  ~TWatekSilnika() {
    ::PostThreadMessageW(id_, WM_QUIT, 0, 0);
    watek_.join();
  }
  std::uint32_t Id() const { return id_; }
  std::vector<std::pair<UINT, WPARAM>> Komunikaty() {
    std::lock_guard<std::mutex> l(mutex_);
    return komunikaty_;
  }
  // Waits (bounded) until n messages arrived.
  bool Czekaj(std::size_t n, DWORD ms = 3000) {
    return CzekajNa([&] { return Komunikaty().size() >= n; }, ms);
  }

 private:
  std::thread watek_;
  std::uint32_t id_ = 0;
  std::mutex mutex_;
  std::vector<std::pair<UINT, WPARAM>> komunikaty_;
};

// A temporary folder removed with everything in it.
class TFolder {
 public:
  TFolder() {
    wchar_t t[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, t);
    static int licznik = 0;
    sciezka_ = std::filesystem::path(t) /
               (L"vk_main_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(++licznik));
    std::filesystem::create_directories(sciezka_);
  }
  ~TFolder() {
    std::error_code e;
    std::filesystem::remove_all(sciezka_, e);
  }
  const std::filesystem::path& Sciezka() const { return sciezka_; }
  // The engine's executable this folder stands for: vorn.dat lies beside it.
  std::u16string Program() const {
    const std::wstring s = (sciezka_ / L"Vorn.exe").wstring();
    return std::u16string(s.begin(), s.end());
  }

 private:
  std::filesystem::path sciezka_;
};

// The real main window on a folder of its own.
class TOknoTestowe {
 public:
  // pokaz: put the window on the screen (needed only for real input). Wine waits
  // up to two seconds for a window manager when a shown window goes away.
  explicit TOknoTestowe(const TWszystkieDane& dane, std::uint32_t idWatku = 0, bool pokaz = false) {
    ZapiszPlikDanych(dane, folder.Program());
    // As the program does first: whichever test opens the first window.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&icc);
    vk::UstawStanFormDialogow(false);
    okno = std::make_unique<vk::TOknoGlowne>(TSilnik{idWatku, folder.Program()},
                                             vk::TOpcjeOkna{.stanFormy = false, .konczyPetle = false});
    ok = okno->Utworz();
    if (ok && pokaz) {
      ::ShowWindow(okno->Uchwyt(), SW_SHOWNORMAL);
      ::UpdateWindow(okno->Uchwyt());
    }
    Pompuj();
  }
  ~TOknoTestowe() {
    okno.reset();
    Pompuj();
  }
  TMainForm& Model() { return okno->Model(); }
  HWND Drzewo() { return okno->Drzewo().Uchwyt(); }
  TWszystkieDane Zapisane() const {
    TWszystkieDane d;
    CzytajPlikDanych(d, folder.Program());
    return d;
  }

  TFolder folder;
  std::unique_ptr<vk::TOknoGlowne> okno;
  bool ok = false;
};

// The window on top, in the foreground, with the focus on the tree (for real input).
inline void NaWierzch(TOknoTestowe& t) {
  ::SetWindowPos(t.okno->Uchwyt(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetForegroundWindow(t.okno->Uchwyt());
  ::SetFocus(t.Drzewo());
  PompujOkna({t.okno.get()}, 50);
}

// Pixels of a window's client area as its WM_PRINTCLIENT paints them (other
// windows on the shared display cannot cover them).
class TPiksele {
 public:
  explicit TPiksele(HWND h) {
    RECT r{};
    ::GetClientRect(h, &r);
    w_ = r.right;
    h_ = r.bottom;
    BITMAPINFO bi = vorn::test::Dib32(w_, h_);
    HDC dc = ::CreateCompatibleDC(nullptr);
    void* bity = nullptr;
    HBITMAP b = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bity, nullptr, 0);
    HGDIOBJ s = ::SelectObject(dc, b);
    ::SendMessageW(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bity);
    piksele_.assign(p, p + static_cast<std::size_t>(w_) * h_);
    ::SelectObject(dc, s);
    ::DeleteObject(b);
    ::DeleteDC(dc);
  }
  // 0x00RRGGBB
  std::uint32_t Piksel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFFu;
    return piksele_[static_cast<std::size_t>(y) * w_ + x] & 0xFFFFFF;
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> piksele_;
};

}  // namespace vorn::test

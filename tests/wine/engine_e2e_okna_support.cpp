/*
 * Gives the tests windows that answer messages on their own, and functions that wait until the
 * screen or the engine's popup reaches an expected state. A TOknoTestowe hands its own address to
 * CreateWindowExW, the window procedure stores it and passes messages on to Obsluz. The window is
 * created, served and destroyed on one thread; the constructor waits for that thread's event, the
 * destructor posts WM_QUIT and joins. The waiting functions poll every 10 or 20 ms and look at
 * least once, so a limit of 0 means a single look.
 */
#include "tests/wine/engine_e2e_okna.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorn::e2e {

namespace {

// The object's address arrives with WM_NCCREATE. A message that comes earlier finds a null pointer
// and gets default processing.
LRESULT CALLBACK ProceduraTestowa(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCCREATE) {
    ::SetWindowLongPtrW(h, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams));
  }
  if (auto* o = reinterpret_cast<TOknoTestowe*>(::GetWindowLongPtrW(h, GWLP_USERDATA))) return o->Obsluz(h, msg, w, l);
  return ::DefWindowProcW(h, msg, w, l);
}

}  // namespace

TOknoTestowe::TOknoTestowe(const wchar_t* klasa, RECT r, COLORREF kolor, TObsluga obsluga, HWND owner, DWORD styl)
    : obsluga_(std::move(obsluga)), kolor_(kolor) {
  HANDLE gotowe = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The class name is copied because the thread goes on after the constructor, and perhaps the
  // caller's string, is gone. obsluga_ and kolor_ are set before the thread starts, since messages
  // already arrive during CreateWindowExW.
  t_ = std::thread([this, klasa = std::wstring(klasa), r, owner, styl, gotowe] {
    MSG m;
    ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    // The destructor sends WM_QUIT to this id. The peek above has given the thread its message
    // queue, without which the post would fail and the join would hang.
    watek_ = ::GetCurrentThreadId();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProceduraTestowa;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = klasa.c_str();
    ::RegisterClassW(&wc);
    okno_ = ::CreateWindowExW(0, klasa.c_str(), L"okno testu", styl | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, owner, nullptr, wc.hInstance, this);
    ::SetEvent(gotowe);
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&m);  // characters for a text field of the window
      ::DispatchMessageW(&m);
    }
    // A window can be destroyed only by the thread that created it, so this cannot move to the
    // destructor.
    if (okno_ != nullptr) ::DestroyWindow(okno_);
  });
  ::WaitForSingleObject(gotowe, kCzekajMs);
  ::CloseHandle(gotowe);
  EXPECT_NE(okno_, nullptr) << "the test's window could not be created";
}

TOknoTestowe::~TOknoTestowe() {
  ::PostThreadMessageW(watek_, WM_QUIT, 0, 0);
  // Joining before the members go matters: Obsluz uses obsluga_ and kolor_ until the loop ends.
  t_.join();
}

bool TOknoTestowe::NaWierzch() {
  const DWORD start = ::GetTickCount();
  // The system may refuse a foreground request, so it is repeated until the window is really in
  // front or the time is up.
  while (::GetForegroundWindow() != okno_) {
    ::SetForegroundWindow(okno_);
    if (::GetTickCount() - start > kCzekajMs) return false;
    ::Sleep(20);
  }
  return true;
}

LRESULT TOknoTestowe::Obsluz(HWND h, UINT msg, WPARAM w, LPARAM l) {
  LRESULT wynik = 0;
  // The test's handler sees a message before the painting below does and can replace even that.
  if (obsluga_ && obsluga_(msg, w, l, wynik)) return wynik;
  if (msg == WM_ERASEBKGND) {
    RECT r;
    ::GetClientRect(h, &r);
    HBRUSH b = ::CreateSolidBrush(kolor_);
    ::FillRect(reinterpret_cast<HDC>(w), &r, b);
    ::DeleteObject(b);
    return 1;
  }
  return ::DefWindowProcW(h, msg, w, l);
}

// ---------------------------------------------------------------- pictures

RECT Pulpit() {
  RECT r{};
  ::GetWindowRect(::GetDesktopWindow(), &r);
  return r;
}

// A COLORREF holds blue in the high byte and red in the low one, so RGB(220, 30, 30) prints as
// 1E1EDC.
std::string Hex(COLORREF c) {
  char b[16];
  std::snprintf(b, sizeof b, "%06lX", static_cast<unsigned long>(c & 0xFFFFFF));
  return b;
}

::testing::AssertionResult EkranPokazuje(const std::vector<TPiksel>& piksele, DWORD ms) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    // Started anew in each round, so a failure reports the last look at the screen and not
    // differences that have since gone.
    std::ostringstream roznice;
    HDC dc = ::GetDC(nullptr);
    for (const TPiksel& p : piksele) {
      const COLORREF c = ::GetPixel(dc, p.x, p.y);
      if (c != p.kolor)
        roznice << " (" << p.x << "," << p.y << "): expected " << Hex(p.kolor) << ", screen " << Hex(c) << ";";
    }
    ::ReleaseDC(nullptr, dc);
    if (roznice.str().empty()) return ::testing::AssertionSuccess();
    if (::GetTickCount() - start >= ms)
      return ::testing::AssertionFailure() << "after " << ms << " ms the screen differs at" << roznice.str();
    ::Sleep(20);
  }
}

// ---------------------------------------------------------------- the popup

namespace {

struct TSzukaj {
  DWORD pid;
  HWND wynik;
};

BOOL CALLBACK SzukajOkienka(HWND h, LPARAM l) {
  auto* s = reinterpret_cast<TSzukaj*>(l);
  wchar_t klasa[64] = {};
  ::GetClassNameW(h, klasa, 64);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);
  if (pid == s->pid && std::wstring(klasa) == L"Vorn6Window") {
    s->wynik = h;
    // FALSE ends the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND Okienko(DWORD pid) {
  TSzukaj s{pid, nullptr};
  ::EnumWindows(SzukajOkienka, reinterpret_cast<LPARAM>(&s));
  return s.wynik;
}

HWND CzekajNaOkienko(DWORD pid, DWORD ms) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    HWND h = Okienko(pid);
    if (h != nullptr && ::IsWindowVisible(h)) return h;
    if (::GetTickCount() - start >= ms) return nullptr;
    ::Sleep(10);
  }
}

bool CzekajNaBrakOkienka(DWORD pid, DWORD ms) {
  const DWORD start = ::GetTickCount();
  // Okienko also finds a hidden window, so this waits until the popup is destroyed; being
  // invisible is not enough.
  while (Okienko(pid) != nullptr) {
    if (::GetTickCount() - start >= ms) return false;
    ::Sleep(10);
  }
  return true;
}

std::wstring FolderIkon() {
  const std::wstring exe = SciezkaVorna();
  // The +1 keeps the backslash: C:\x\a.exe gives C:\x\Ikony.
  return exe.substr(0, exe.find_last_of(L'\\') + 1) + L"Ikony";
}

void KopiujIkony(const TFolder& folder) {
  std::error_code ec;
  std::filesystem::copy(FolderIkon(), folder / L"Ikony",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
  EXPECT_FALSE(ec) << "cannot copy the pictures folder: " << ec.message();
}

}  // namespace vorn::e2e

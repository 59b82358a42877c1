/*
 * Drives a real engine process with injected input and observes what comes out of it. One thread
 * in the test process owns low-level keyboard and mouse hooks and a visible window, whose
 * callbacks append to two logs guarded by one mutex; the test thread polls those logs, cuts them
 * and turns them into short strings. A test writes a configuration, starts a private copy of the
 * engine, injects keys and asks for the events up to a marker key, so the marker's arrival, not a
 * delay, shows that a key was swallowed. The test's hooks must be installed before the engine's,
 * because the newest hook is called first and older ones see only what it passes on.
 */
#include "tests/wine/engine_e2e.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include "common/v_daneXml.h"
#include "common/v_id.h"
#include "common/v_WM.h"
#include "engine/vo_def.h"

namespace vorn::e2e {

namespace {

// wchar_t has 16 bits on Windows, so copying unit by unit keeps surrogate pairs intact.
std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

// Pads to two digits but never cuts: 0x0D gives "0D", while the message number 0x200 gives "200".
std::string Hex2(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02X", static_cast<unsigned>(v));
  return b;
}

}  // namespace

// ---------------------------------------------------------------- descriptions

std::string Klaw(bool down, std::uint8_t vk, int glebokosc, bool ext) {
  // Tests compare these strings whole, so the order of the parts is fixed: key 0x4A down,
  // extended, at depth 1 reads "dn 4A ext @1". Depth 0 adds nothing.
  std::string s = (down ? "dn " : "up ") + Hex2(vk);
  if (ext) s += " ext";
  if (glebokosc > 0) s += " @" + std::to_string(glebokosc);
  return s;
}

std::vector<std::string> Wcisniecie(std::uint8_t vk, int glebokosc, bool ext) {
  return {Klaw(true, vk, glebokosc, ext), Klaw(false, vk, glebokosc, ext)};
}

std::string Opis(const TZdarzenie& z) {
  if (z.mysz) return "mouse " + Hex2(z.msg);
  // Windows sends the WM_SYSKEY variants while Alt is held; they count as the same down and up
  // here.
  const bool down = z.msg == WM_KEYDOWN || z.msg == WM_SYSKEYDOWN;
  std::string s = Klaw(down, static_cast<std::uint8_t>(z.vk), GlebokoscWejscia(z.extra), (z.flags & FlagaExt) != 0);
  // A tag that carries no depth is shown raw, so such an event cannot pass for an untagged key in
  // a comparison.
  if (z.extra != 0 && GlebokoscWejscia(z.extra) == 0) s += " x" + Hex2(static_cast<std::uint32_t>(z.extra));
  return s;
}

std::vector<std::string> Opisy(const std::vector<TZdarzenie>& z) {
  std::vector<std::string> out;
  for (const TZdarzenie& e : z) out.push_back(Opis(e));
  return out;
}

// Window messages name Shift, Ctrl and Alt without a side, while the hooks report left and right.
// Folding the sides gives events from either log one spelling; depth and the extended mark are
// left out because the window's log stores zeros for them.
std::string OpisOkna(const TZdarzenie& z) {
  std::uint32_t vk = z.vk;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;
  return Klaw(z.msg == WM_KEYDOWN || z.msg == WM_SYSKEYDOWN, static_cast<std::uint8_t>(vk));
}

std::vector<std::string> OpisyOkna(const std::vector<TZdarzenie>& z) {
  std::vector<std::string> out;
  for (const TZdarzenie& e : z)
    if (!e.mysz) out.push_back(OpisOkna(e));
  return out;
}

// ---------------------------------------------------------------- the test's hooks

namespace {

constexpr UINT WmAktywuj = WM_APP + 10;

// Guards g_log and g_okno, which the watching thread fills and the test thread reads and cuts.
std::mutex g_mutex;
std::vector<TZdarzenie> g_log;
std::vector<TZdarzenie> g_okno;  // key messages the test's window received
// This handle and the three variables below are set by the watching thread before it signals that
// it is ready; the constructor waits for that signal before the test thread reads them.
HHOOK g_hakKlawiatury = nullptr;
HHOOK g_hakMyszy = nullptr;
HWND g_oknoTestu = nullptr;
DWORD g_watekPodgladu = 0;

LRESULT CALLBACK ProceduraOkna(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_okno.push_back(TZdarzenie{false, msg, static_cast<std::uint32_t>(w), 0, 0, 0});
    // Key messages stop here. DefWindowProc would act on the system keys, for example closing the
    // window on Alt+F4.
    return 0;
  }
  return ::DefWindowProcW(h, msg, w, l);
}

LRESULT CALLBACK HakKlawiatury(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(l);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_log.push_back(TZdarzenie{false, static_cast<std::uint32_t>(w), k->vkCode, k->scanCode, k->flags,
                               k->dwExtraInfo});
  }
  // The event is passed on in every case: this hook only records, so the focused window still gets
  // the key.
  return ::CallNextHookEx(g_hakKlawiatury, code, w, l);
}

LRESULT CALLBACK HakMyszy(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION) {
    const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(l);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_log.push_back(TZdarzenie{true, static_cast<std::uint32_t>(w), 0, 0, m->flags, m->dwExtraInfo});
  }
  return ::CallNextHookEx(g_hakMyszy, code, w, l);
}

}  // namespace

// The system calls a low-level hook through the message loop of the thread that installed it. A
// thread of its own keeps that loop turning while the test thread sleeps in its polling; being
// detached, it runs until the process ends.
TPodglad::TPodglad() {
  HANDLE gotowe = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread([gotowe] {
    MSG m;
    ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    // The PeekMessage above has already created this thread's message queue, so messages posted to
    // this id have somewhere to go.
    g_watekPodgladu = ::GetCurrentThreadId();
    g_hakKlawiatury = ::SetWindowsHookExW(WH_KEYBOARD_LL, HakKlawiatury, ::GetModuleHandleW(nullptr), 0);
    g_hakMyszy = ::SetWindowsHookExW(WH_MOUSE_LL, HakMyszy, ::GetModuleHandleW(nullptr), 0);
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProceduraOkna;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VornTestPodglad";
    ::RegisterClassW(&wc);
    g_oknoTestu = ::CreateWindowExW(0, wc.lpszClassName, L"VornTestPodglad", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetEvent(gotowe);
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
      // A message posted to the thread has no window, and DispatchMessage would drop it. The work
      // is done on this thread because SetFocus accepts only windows of the calling thread.
      if (m.message == WmAktywuj && m.hwnd == nullptr) {
        ::SetForegroundWindow(g_oknoTestu);
        ::SetFocus(g_oknoTestu);
        continue;
      }
      // No TranslateMessage: the window logs key messages, not characters.
      ::DispatchMessageW(&m);
    }
  }).detach();
  ::WaitForSingleObject(gotowe, kCzekajMs);
  ::CloseHandle(gotowe);
  if (g_hakKlawiatury == nullptr || g_hakMyszy == nullptr) {
    ADD_FAILURE() << "the test's own low-level hooks could not be installed";
  }
}

TPodglad& TPodglad::Instancja() {
  static TPodglad podglad;
  return podglad;
}

bool TPodglad::Aktywuj() {
  ::PostThreadMessageW(g_watekPodgladu, WmAktywuj, 0, 0);
  // Activation happens on the other thread, so the foreground window is polled; keys injected
  // earlier would go to whichever window was in front.
  const DWORD start = ::GetTickCount();
  while (::GetForegroundWindow() != g_oknoTestu) {
    // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is still
    // 0x20, or 32 ms.
    if (::GetTickCount() - start > kCzekajMs) return false;
    ::Sleep(10);
  }
  return true;
}

// Returns a copy, so callers can examine it without holding the lock and keeping the hooks
// waiting.
std::vector<TZdarzenie> TPodglad::Pobierz() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_log;
}

void TPodglad::Wyczysc() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_log.clear();
  g_okno.clear();
}

bool TPodglad::Czekaj(const std::function<bool(const std::vector<TZdarzenie>&)>& warunek, DWORD ms) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    // The condition is tried before the clock, so it runs at least once even with ms equal to 0.
    // Each try gets a fresh copy of the whole log.
    if (warunek(Pobierz())) return true;
    if (::GetTickCount() - start >= ms) return false;
    ::Sleep(10);
  }
}

namespace {

// Index of the up event of vk after a down of vk (optionally untagged only), or -1.
int KoniecWcisniecia(const std::vector<TZdarzenie>& z, std::uint8_t vk, bool tylkoNieoznaczone, int* poczatek) {
  int dn = -1;
  for (std::size_t i = 0; i < z.size(); ++i) {
    const TZdarzenie& e = z[i];
    if (e.mysz || e.vk != vk || (tylkoNieoznaczone && e.extra != 0)) continue;
    const bool down = e.msg == WM_KEYDOWN || e.msg == WM_SYSKEYDOWN;
    // Only the first down sets the start, so auto-repeat does not move it, and an up before any
    // down is skipped. For up, down, down, up of one key the start is 1 and the result 3.
    if (down && dn < 0) dn = static_cast<int>(i);
    if (!down && dn >= 0) {
      if (poczatek) *poczatek = dn;
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string Lista(const std::vector<TZdarzenie>& z) {
  std::string s = "[";
  for (const std::string& o : Opisy(z)) s += (s.size() > 1 ? ", " : "") + o;
  return s + "]";
}

}  // namespace

// Returns the log up to and including the up of vk and removes that part; later events stay for
// the next call. On a timeout it records a test failure, then returns and empties the whole log.
std::vector<TZdarzenie> TPodglad::CzekajNaWcisniecie(std::uint8_t vk, DWORD ms) {
  if (!Czekaj([vk](const auto& z) { return KoniecWcisniecia(z, vk, false, nullptr) >= 0; }, ms)) {
    ADD_FAILURE() << "expected a press of key " << Hex2(vk) << " within " << ms << " ms; seen instead "
                  << Lista(Pobierz());
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  // Searched again under the lock, because the wait looked at copies. Hooks append only at the
  // end, so the first press found is still the same one.
  const int k = KoniecWcisniecia(g_log, vk, false, nullptr);
  std::vector<TZdarzenie> out(g_log.begin(), k >= 0 ? g_log.begin() + k + 1 : g_log.end());
  g_log.erase(g_log.begin(), g_log.begin() + static_cast<std::ptrdiff_t>(out.size()));
  return out;
}

// Input passes the hooks in order, so once the marker is logged, every event injected before it
// has been dealt with. Returns the events up to the marker without the marker itself.
std::vector<TZdarzenie> TPodglad::DoZnacznika(std::vector<std::string>* okno) {
  Nacisnij(VkZnacznik, ScanZnacznik);
  // Only an untagged marker counts, which is how Wstrzyknij sends it; a press carrying extra
  // information does not end the wait.
  if (!Czekaj([](const auto& z) { return KoniecWcisniecia(z, VkZnacznik, true, nullptr) >= 0; })) {
    ADD_FAILURE() << "the test's end mark (key " << Hex2(VkZnacznik) << ") did not come through within "
                  << kCzekajMs << " ms; seen instead " << Lista(Pobierz());
  }
  if (okno != nullptr) {
    // The window gets its messages after the hooks have passed them.
    const DWORD start = ::GetTickCount();
    for (;;) {
      {
        // The lock ends with this block, before the sleep, since the window procedure needs it to
        // log the marker.
        std::lock_guard<std::mutex> lock(g_mutex);
        int poczatek = -1;
        const int k = KoniecWcisniecia(g_okno, VkZnacznik, false, &poczatek);
        if (k >= 0) {
          // The caller's list is replaced only once the marker is found; after a timeout it keeps
          // its old contents.
          okno->clear();
          for (int i = 0; i < poczatek; ++i) okno->push_back(OpisOkna(g_okno[static_cast<std::size_t>(i)]));
          g_okno.erase(g_okno.begin(), g_okno.begin() + k + 1);
          break;
        }
      }
      if (::GetTickCount() - start > kCzekajMs) {
        ADD_FAILURE() << "the test's window did not get the end mark within " << kCzekajMs << " ms";
        break;
      }
      ::Sleep(10);
    }
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  int poczatek = -1;
  const int k = KoniecWcisniecia(g_log, VkZnacznik, true, &poczatek);
  std::vector<TZdarzenie> out;
  for (int i = 0; i < static_cast<int>(g_log.size()); ++i) {
    // Leaves out just the marker's down and up: with these at 2 and 4, events 0, 1 and 3 are
    // returned. If no marker came, k is -1 and the whole log is returned and then cleared.
    if (i != poczatek && i != k) out.push_back(g_log[static_cast<std::size_t>(i)]);
    if (k >= 0 && i == k) break;
  }
  g_log.erase(g_log.begin(), k >= 0 ? g_log.begin() + k + 1 : g_log.end());
  return out;
}

// ---------------------------------------------------------------- input

void Wstrzyknij(const std::vector<TKlawiszWe>& klawisze) {
  // The entries start zeroed, so dwExtraInfo stays 0 and the events count as untagged.
  std::vector<INPUT> in(klawisze.size());
  for (std::size_t i = 0; i < klawisze.size(); ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = klawisze[i].vk;
    in[i].ki.wScan = klawisze[i].scan;
    in[i].ki.dwFlags = klawisze[i].up ? KEYEVENTF_KEYUP : 0;
  }
  // One call for the whole batch keeps other input from slipping in between its events, which the
  // order of held modifiers depends on.
  const UINT n = ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  EXPECT_EQ(n, in.size()) << "SendInput refused input";
}

void Nacisnij(std::uint8_t vk, std::uint16_t scan) { Wstrzyknij({{vk, scan, false}, {vk, scan, true}}); }

void Wpisz(const std::vector<std::pair<std::uint8_t, std::uint16_t>>& klawisze) {
  for (const auto& [vk, scan] : klawisze) Nacisnij(vk, scan);
}

void RuchMyszy(int dx, int dy) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = dx;
  in.mi.dy = dy;
  // Without MOUSEEVENTF_ABSOLUTE, dx and dy are a movement from the current position, not a point
  // on the screen.
  in.mi.dwFlags = MOUSEEVENTF_MOVE;
  EXPECT_EQ(::SendInput(1, &in, sizeof in), 1u);
}

// ---------------------------------------------------------------- configuration

TWszystkieDane Konfiguracja(TPolecenia pol, std::u16string haslo) {
  TWszystkieDane d;
  if (!haslo.empty()) d.konf.pwd_Pwd = KodujHaslo(haslo);
  // Start waits for this key as the sign that the teInit commands have run.
  d.Pol.push_back(ZdarzenieP(teInit, {MapKey(VkUzbrojony, tmkPress)}));
  // Synchronizuj posts this message and waits for the key it produces.
  d.Pol.push_back(PKomunikat(KomunikatSynchro, {MapKey(VkSynchro, tmkPress)}));
  // The marks pass whatever the lock says: synthesized keys carry scan code 0.
  d.Pol.push_back(KlawiszP(VkZnacznik, ScanZnacznik, {Przepusc()}, {}, true));
  for (std::uint8_t vk : {VkUzbrojony, VkSynchro, VkBlokada, VkOdblokowanie})
    d.Pol.push_back(KlawiszP(vk, 0, {Przepusc()}, {}, true));
  for (TPolecenie& p : pol) d.Pol.push_back(std::move(p));
  return d;
}

// ---------------------------------------------------------------- files and processes

std::wstring SciezkaWin(const char* sciezka) {
  std::wstring s;
  // Wine shows the Unix root as drive Z:, so "/build/Vorn.exe" becomes "Z:\build\Vorn.exe". Other
  // paths only have their slashes turned.
  if (sciezka[0] == '/') s = L"Z:";
  // Each byte becomes one character; going through unsigned char keeps bytes from 0x80 up from
  // being sign-extended.
  for (const char* p = sciezka; *p; ++p) s += *p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return s;
}

std::wstring SciezkaVorna() { return SciezkaWin(VORN_EXE); }
std::wstring SciezkaVornMsg() { return SciezkaWin(VORNMSG_EXE); }
std::wstring SciezkaFakeKonfig() { return SciezkaWin(FAKE_KONFIG_EXE); }

TFolder::TFolder() {
  static std::atomic<int> licznik{0};
  wchar_t tmp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, tmp);
  // The process id separates test programs running at once, and the counter separates folders
  // within one. GetTempPath ends its result with a backslash, so none is added.
  sciezka_ = std::wstring(tmp) + L"vorn_e2e_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
             std::to_wstring(++licznik);
  std::error_code ec;
  // Process ids are reused, so a folder left by an earlier run may bear this name.
  std::filesystem::remove_all(sciezka_, ec);
  std::filesystem::create_directories(sciezka_);
}

// Tries up to 50 times, 100 ms apart, so about 5 seconds, and then gives up without failing the
// test.
TFolder::~TFolder() {
  // A program that has just ended may still hold its executable for a moment.
  for (int i = 0; i < 50; ++i) {
    std::error_code ec;
    std::filesystem::remove_all(sciezka_, ec);
    if (!ec) return;
    ::Sleep(100);
  }
}

TProces::~TProces() {
  if (pi_.hProcess == nullptr) return;
  // No started program outlives its object. Termination is asynchronous, hence the wait before the
  // handles are closed.
  if (Dziala()) {
    ::TerminateProcess(pi_.hProcess, 99);
    ::WaitForSingleObject(pi_.hProcess, kCzekajMs);
  }
  ::CloseHandle(pi_.hProcess);
  ::CloseHandle(pi_.hThread);
}

bool TProces::Uruchom(const std::wstring& exe, const std::wstring& argumenty, const std::wstring& folder) {
  // The program's path is quoted here, but arguments go in as given, so the caller quotes those
  // with spaces. CreateProcessW may write into the command line, which is why it gets a modifiable
  // string.
  std::wstring linia = L"\"" + exe + L"\"" + (argumenty.empty() ? L"" : L" " + argumenty);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  return ::CreateProcessW(exe.c_str(), linia.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &si, &pi_) != 0;
}

bool TProces::Czekaj(DWORD ms, DWORD& kod) {
  // False means either never started or still running after ms; kod is written only when the
  // process has ended.
  if (pi_.hProcess == nullptr || ::WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0) return false;
  ::GetExitCodeProcess(pi_.hProcess, &kod);
  return true;
}

bool TProces::Dziala() {
  // A zero wait only polls. Asking for the exit code instead could not tell a running process from
  // one that ended with 259 (STILL_ACTIVE).
  return pi_.hProcess != nullptr && ::WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

// The handle stays open, so Czekaj can still be called afterwards and then reports exit code 99.
void TProces::Zabij() {
  if (pi_.hProcess == nullptr) return;
  ::TerminateProcess(pi_.hProcess, 99);
  ::WaitForSingleObject(pi_.hProcess, kCzekajMs);
}

long UruchomICzekaj(const std::wstring& exe, const std::wstring& argumenty, const std::wstring& folder, DWORD ms) {
  TProces p;
  if (!p.Uruchom(exe, argumenty, folder)) {
    ADD_FAILURE() << "cannot start the program; error " << ::GetLastError();
    return -1;
  }
  DWORD kod = 0;
  // On a timeout p's destructor terminates the program. Here -1 comes without a recorded failure,
  // so the caller has to check the result.
  if (!p.Czekaj(ms, kod)) return -1;
  return static_cast<long>(kod);
}

namespace {

struct TSzukaneOkno {
  DWORD pid;
  const wchar_t* klasa;
  const wchar_t* tytul;
  HWND wynik;
};

BOOL CALLBACK SprawdzOkno(HWND h, LPARAM l) {
  auto* s = reinterpret_cast<TSzukaneOkno*>(l);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);
  if (pid != s->pid) return TRUE;
  wchar_t klasa[256] = {}, tytul[256] = {};
  ::GetClassNameW(h, klasa, 256);
  ::GetWindowTextW(h, tytul, 256);
  // Class and title must match exactly; the first match ends the enumeration.
  if (std::wstring(klasa) == s->klasa && std::wstring(tytul) == s->tytul) {
    s->wynik = h;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK ZbierzTekst(HWND h, LPARAM l) {
  wchar_t klasa[64] = {}, tekst[1024] = {};
  ::GetClassNameW(h, klasa, 64);
  ::GetWindowTextW(h, tekst, 1024);
  auto* najdluzszy = reinterpret_cast<std::wstring*>(l);
  // A message box may also hold its icon in a Static control, so the longest text is taken as the
  // message. Class names ignore case in Windows, and so does the comparison.
  if (::_wcsicmp(klasa, L"Static") == 0 && std::wstring(tekst).size() > najdluzszy->size()) *najdluzszy = tekst;
  return TRUE;
}

}  // namespace

HWND CzekajNaOkno(DWORD pid, const wchar_t* klasa, const wchar_t* tytul, DWORD ms) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    TSzukaneOkno s{pid, klasa, tytul, nullptr};
    ::EnumWindows(SprawdzOkno, reinterpret_cast<LPARAM>(&s));
    // A window that exists but is not yet shown is looked up again on the next pass.
    if (s.wynik != nullptr && ::IsWindowVisible(s.wynik)) return s.wynik;
    if (::GetTickCount() - start >= ms) return nullptr;
    ::Sleep(20);
  }
}

std::wstring TekstOknaKomunikatu(HWND okno) {
  std::wstring tekst;
  ::EnumChildWindows(okno, ZbierzTekst, reinterpret_cast<LPARAM>(&tekst));
  return tekst;
}

::testing::AssertionResult BrakSilnika() {
  TVornID id;
  // A readable identity is taken as a running engine. It is asked to close, and counts as gone
  // once its identity can no longer be read.
  if (!CzytajID(id)) return ::testing::AssertionSuccess();
  ::PostThreadMessageW(id.IdWatku, WM_CLOSE, 0, 0);
  const DWORD start = ::GetTickCount();
  while (CzytajID(id)) {
    if (::GetTickCount() - start > kCzekajMs)
      return ::testing::AssertionFailure() << "an engine (process " << id.IdProcesu
                                           << ") runs before the test and does not close";
    ::Sleep(50);
  }
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- the engine

TSilnikTestowy::TSilnikTestowy(const TWszystkieDane& dane) {
  // Called for its effect: the first use installs the test's hooks, which has to happen before
  // Start launches the engine.
  TPodglad::Instancja();
  Zapisz(dane);
}

TSilnikTestowy::~TSilnikTestowy() {
  // A test that has already closed or killed the engine is not failed for it here.
  if (proces_.Dziala()) {
    EXPECT_TRUE(Zamknij());
  }
}

void TSilnikTestowy::Zapisz(const TWszystkieDane& dane) { ZapiszPlikDanych(dane, U16(Exe())); }

::testing::AssertionResult TSilnikTestowy::Start() {
  if (!::CopyFileW(SciezkaVorna().c_str(), Exe().c_str(), FALSE))
    return ::testing::AssertionFailure() << "cannot copy Vorn.exe; error " << ::GetLastError();
  // Emptied before the launch, so that an arming key left from an earlier engine cannot satisfy
  // the wait below.
  TPodglad::Instancja().Wyczysc();
  if (!proces_.Uruchom(Exe(), L"", folder_.Sciezka()))
    return ::testing::AssertionFailure() << "cannot start Vorn.exe; error " << ::GetLastError();
  const DWORD start = ::GetTickCount();
  TVornID id;
  // The process id must match too, since an identity naming another engine would direct the test's
  // messages to the wrong thread.
  while (!(CzytajID(id) && id.IdProcesu == proces_.Pid())) {
    if (!proces_.Dziala()) return ::testing::AssertionFailure() << "Vorn.exe ended at start-up";
    if (::GetTickCount() - start > kCzekajMs)
      return ::testing::AssertionFailure() << "no identity file naming the new engine within " << kCzekajMs << " ms";
    ::Sleep(10);
  }
  // Wyslij and Zamknij post to this thread id, so they need a Start that got this far.
  idWatku_ = id.IdWatku;
  const auto z = TPodglad::Instancja().CzekajNaWcisniecie(VkUzbrojony);
  if (z.empty()) return ::testing::AssertionFailure() << "the engine's teInit commands did not run";
  // The mutex comes last, after arming; a second copy started before it would
  // not know about this engine.
  for (;;) {
    // Opening the mutex only proves that it exists. The handle is closed at once, because holding
    // it would keep the name alive after the engine ends.
    if (HANDLE m = ::OpenMutexW(SYNCHRONIZE, FALSE, L"Vorn6 - unikalny tekst")) {
      ::CloseHandle(m);
      break;
    }
    // Time still counts from the launch, not from this loop, but the mutex is tried at least once
    // before the limit is checked.
    if (::GetTickCount() - start > kCzekajMs)
      return ::testing::AssertionFailure() << "the engine did not create its mutex within " << kCzekajMs << " ms";
    ::Sleep(10);
  }
  TPodglad::Instancja().Wyczysc();
  return ::testing::AssertionSuccess();
}

bool TSilnikTestowy::StartKopii(TProces& kopia) { return kopia.Uruchom(Exe(), L"", folder_.Sciezka()); }

void TSilnikTestowy::Wyslij(UINT msg, WPARAM w) {
  EXPECT_TRUE(::PostThreadMessageW(idWatku_, msg, w, 0)) << "cannot post " << msg << " to the engine";
}

std::vector<TZdarzenie> TSilnikTestowy::Synchronizuj() {
  // Posted messages are taken in order, so the sync key shows that the engine has taken those
  // posted before it. Work they handed to other threads may still be going on.
  Wyslij(WmVornKomunikat, static_cast<WPARAM>(KomunikatSynchro));
  auto z = TPodglad::Instancja().CzekajNaWcisniecie(VkSynchro);
  // The sync key itself is not part of what the caller asked about.
  std::erase_if(z, [](const TZdarzenie& e) { return !e.mysz && e.vk == VkSynchro; });
  return z;
}

::testing::AssertionResult TSilnikTestowy::Zamknij() {
  ::PostThreadMessageW(idWatku_, WM_CLOSE, 0, 0);
  DWORD kod = 0;
  // Only ending in time matters here; the exit code is not examined.
  if (!proces_.Czekaj(kCzekajMs, kod))
    return ::testing::AssertionFailure() << "the engine did not end within " << kCzekajMs << " ms after WM_CLOSE";
  return ::testing::AssertionSuccess();
}

}  // namespace vorn::e2e

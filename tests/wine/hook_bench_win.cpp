// The engine's cost on the system's own input path: the time from SendInput of
// a key to its arrival at a low-level keyboard hook installed before the
// engine (so called after it), measured
//   (a) with no engine,
//   (b) with Vorn.exe and 10,000 commands, none of which matches the key,
//   (c) for a key whose command synthesizes a press of another key, until the
//       second of the two synthesized events arrives.
// and, to tell the engine's own work from what the system charges for one
// more hook in one more process, with a process whose hook does nothing but
// pass the event on (the floor any engine starts from).
// Prints the medians and "RATIO hook_e2e_unmatched_vs_none",
// "RATIO hook_e2e_matched_vs_none" and "RATIO hook_e2e_unmatched_vs_empty_hook"
// last. A Windows program: run it under Wine.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_def.h"

namespace {

constexpr int kPomiary = 400;
constexpr int kRozgrzewka = 30;
constexpr DWORD kCzekajMs = 10000;  // a busy machine may stall a key for seconds
constexpr int kPolecen = 10000;

constexpr std::uint8_t VkNiedopasowany = VK_F13;  // no command matches it
constexpr std::uint16_t ScNiedopasowany = 0x64;
constexpr std::uint8_t VkWyzwalacz = VK_F14;      // the last command: a press of VkWynik
constexpr std::uint16_t ScWyzwalacz = 0x65;
constexpr std::uint8_t VkWynik = VK_F15;
constexpr std::uint8_t VkUzbrojony = VK_F24;      // teInit: the engine is armed

// What the hook thread watches for: the n-th event of vk with the given
// direction since Uzbroj.
std::atomic<std::uint32_t> g_vk{0};
std::atomic<bool> g_up{false};
std::atomic<int> g_zostalo{0};
std::atomic<LONGLONG> g_czas{0};
HANDLE g_jest = nullptr;

LRESULT CALLBACK Hak(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION) {
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(l);
    const bool up = w == WM_KEYUP || w == WM_SYSKEYUP;
    if (k->vkCode == g_vk.load() && up == g_up.load() && g_zostalo.load() > 0 && --g_zostalo == 0) {
      g_czas = t.QuadPart;
      ::SetEvent(g_jest);
    }
  }
  return ::CallNextHookEx(nullptr, code, w, l);
}

DWORD WINAPI WatekHaka(LPVOID gotowy) {
  HHOOK h = ::SetWindowsHookExW(WH_KEYBOARD_LL, Hak, ::GetModuleHandleW(nullptr), 0);
  ::SetEvent(static_cast<HANDLE>(gotowy));
  if (h == nullptr) return 1;
  MSG m;
  while (::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
  ::UnhookWindowsHookEx(h);
  return 0;
}

void Uzbroj(std::uint8_t vk, bool up, int ktory) {
  ::ResetEvent(g_jest);
  g_vk = vk;
  g_up = up;
  g_zostalo = ktory;
}

void Wyslij(std::uint8_t vk, std::uint16_t scan, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  ::SendInput(1, &in, sizeof in);
}

// Microseconds from the key-down's SendInput to the arrival of what is awaited
// (the key-down itself, or the second synthesized event), per press; the
// key-up is sent afterwards and awaited too, so presses never overlap.
std::vector<double> Zmierz(std::uint8_t vk, std::uint16_t scan, std::uint8_t vkCzekany, bool czekanyUp,
                           std::uint8_t vkKonca, bool* blad) {
  LARGE_INTEGER f;
  ::QueryPerformanceFrequency(&f);
  std::vector<double> us;
  for (int i = 0; i < kRozgrzewka + kPomiary; ++i) {
    Uzbroj(vkCzekany, czekanyUp, 1);
    LARGE_INTEGER t0;
    ::QueryPerformanceCounter(&t0);
    Wyslij(vk, scan, false);
    if (::WaitForSingleObject(g_jest, kCzekajMs) != WAIT_OBJECT_0) {
      std::fprintf(stderr, "press %d of key %02X: no %s of %02X within %lu ms\n", i, vk, czekanyUp ? "key-up" : "key-down",
                   vkCzekany, kCzekajMs);
      *blad = true;
      return us;
    }
    if (i >= kRozgrzewka) us.push_back(static_cast<double>(g_czas.load() - t0.QuadPart) * 1e6 / f.QuadPart);
    // The end of the press; a key-up that passes is awaited (vkKonca), one the
    // engine swallows (vkKonca 0) goes ahead of the next key-down anyway.
    Uzbroj(vkKonca, true, 1);
    Wyslij(vk, scan, true);
    if (vkKonca != 0) ::WaitForSingleObject(g_jest, kCzekajMs);
  }
  return us;
}

double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::wstring SciezkaWin(const char* s) {
  std::wstring out;
  if (s[0] == '/') out = L"Z:";
  for (; *s != '\0'; ++s) out += *s == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*s));
  return out;
}

TPolecenie Klawisz(std::uint32_t vk, std::uint32_t scan, TRozkazy rozk) {
  TPolecenie p;
  p.kl.typ = tkKey;
  p.kl.k_Key = {vk, scan};
  p.rozk = std::move(rozk);
  return p;
}

TRozkaz Nacisnij(std::uint8_t vk) {
  TRozkaz r;
  r.typ = trMapKey;
  r.k_vkCode = vk;
  r.k_OperMapKey = tmkPress;
  return r;
}

// 10,000 commands as a large configuration has them: keys over the letters and
// digits, a few on the unmatched key with other scan codes, each with a
// condition; teInit presses VkUzbrojony; the last one is the trigger.
TWszystkieDane Konfiguracja() {
  TWszystkieDane d;
  TPolecenie init;
  init.kl.typ = tkEvent;
  init.kl.e_TypEventu = teInit;
  init.rozk = {Nacisnij(VkUzbrojony)};
  d.Pol.push_back(init);
  for (int i = 0; static_cast<int>(d.Pol.size()) < kPolecen - 1; ++i) {
    const bool tenSam = i % 100 == 0;
    TPolecenie p = Klawisz(tenSam ? VkNiedopasowany : 0x30 + i % 43,
                           tenSam ? 0x200 + i : 0x02 + i % 50, {Nacisnij('C')});
    TWarunek w;
    w.typ = twIfVar;
    w.iv_Nazwa = u"TRYB";
    w.iv_Por = tpRow;
    w.iv_Wart = i;
    p.war = {w};
    d.Pol.push_back(std::move(p));
  }
  d.Pol.push_back(Klawisz(VkWyzwalacz, ScWyzwalacz, {Nacisnij(VkWynik)}));
  return d;
}

struct TWynik {
  double brak = 0, pustyHak = 0, niedopasowany = 0, dopasowany = 0;
};

LRESULT CALLBACK PustyHak(int code, WPARAM w, LPARAM l) { return ::CallNextHookEx(nullptr, code, w, l); }

constexpr wchar_t kPustyHakGotowy[] = L"VornHookBenchEmptyHookReady";

// The process with the empty hook: installs it, tells the benchmark by a named
// event, and runs until WM_QUIT.
int PustyHakProces() {
  MSG m;
  ::PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  HHOOK h = ::SetWindowsHookExW(WH_KEYBOARD_LL, PustyHak, ::GetModuleHandleW(nullptr), 0);
  if (h == nullptr) return 1;
  if (HANDLE gotowy = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, kPustyHakGotowy)) {
    ::SetEvent(gotowy);
    ::CloseHandle(gotowy);
  }
  while (::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
  ::UnhookWindowsHookEx(h);
  return 0;
}

// Starts a program and waits until it is ready: gotowy signalled, or without
// one, its press of VkUzbrojony.
bool Uruchom(const std::wstring& exe, const std::wstring& argumenty, const std::wstring& folder,
             PROCESS_INFORMATION& pi, HANDLE gotowy = nullptr) {
  Uzbroj(VkUzbrojony, true, 1);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  std::wstring linia = L"\"" + exe + L"\" " + argumenty;
  if (!::CreateProcessW(exe.c_str(), linia.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
    return false;
  }
  // Loading 10,000 commands on a busy machine may take a while.
  return ::WaitForSingleObject(gotowy != nullptr ? gotowy : g_jest, 60000) == WAIT_OBJECT_0;
}

void Zakoncz(PROCESS_INFORMATION& pi, UINT komunikat) {
  ::PostThreadMessageW(pi.dwThreadId, komunikat, 0, 0);
  if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
}

int Benchmark() {
  g_jest = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE gotowy = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::CreateThread(nullptr, 0, WatekHaka, gotowy, 0, nullptr);
  ::WaitForSingleObject(gotowy, kCzekajMs);
  // The hook's first event may take a while on a busy machine: knock until it
  // answers.
  bool slyszy = false;
  for (int i = 0; i < 60 && !slyszy; ++i) {
    Uzbroj(VkUzbrojony, true, 1);
    Wyslij(VkUzbrojony, 0, false);
    Wyslij(VkUzbrojony, 0, true);
    slyszy = ::WaitForSingleObject(g_jest, 500) == WAIT_OBJECT_0;
  }
  if (!slyszy) {
    std::fprintf(stderr, "the benchmark's own hook sees no keys\n");
    return 1;
  }

  bool blad = false;
  TWynik w;
  w.brak = Mediana(Zmierz(VkNiedopasowany, ScNiedopasowany, VkNiedopasowany, false, VkNiedopasowany, &blad));

  // The empty hook is measured before and after the engine, and the two runs
  // are taken together: a busy machine drifts while the engine loads.
  wchar_t ja[MAX_PATH];
  ::GetModuleFileNameW(nullptr, ja, MAX_PATH);
  std::vector<double> pustyHak;
  const auto zPustymHakiem = [&]() -> bool {
    PROCESS_INFORMATION pusty{};
    HANDLE gotowy = ::CreateEventW(nullptr, TRUE, FALSE, kPustyHakGotowy);
    ::ResetEvent(gotowy);
    const bool ok = Uruchom(ja, L"--pusty-hak", L"", pusty, gotowy);
    if (ok) {
      const std::vector<double> us =
          Zmierz(VkNiedopasowany, ScNiedopasowany, VkNiedopasowany, false, VkNiedopasowany, &blad);
      pustyHak.insert(pustyHak.end(), us.begin(), us.end());
    }
    if (pusty.hProcess != nullptr) Zakoncz(pusty, WM_QUIT);
    ::CloseHandle(gotowy);
    if (!ok) std::fprintf(stderr, "the empty hook did not start\n");
    return ok && !blad;
  };
  if (!zPustymHakiem()) return 1;

  // The engine in a folder of its own, beside its configuration.
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"vorn_hook_bench_" + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring exe = folder + L"\\Vorn.exe";
  if (!::CopyFileW(SciezkaWin(VORN_EXE).c_str(), exe.c_str(), FALSE)) {
    std::fprintf(stderr, "cannot copy the engine\n");
    return 1;
  }
  ZapiszPlikDanych(Konfiguracja(), std::u16string(exe.begin(), exe.end()));

  PROCESS_INFORMATION pi{};
  if (!Uruchom(exe, L"", folder, pi)) {
    std::fprintf(stderr, "the engine did not arm\n");
    blad = true;
  } else {
    w.niedopasowany =
        Mediana(Zmierz(VkNiedopasowany, ScNiedopasowany, VkNiedopasowany, false, VkNiedopasowany, &blad));
    w.dopasowany = Mediana(Zmierz(VkWyzwalacz, ScWyzwalacz, VkWynik, true, 0, &blad));
  }
  if (pi.hProcess != nullptr) Zakoncz(pi, WM_CLOSE);
  if (!blad && !zPustymHakiem()) blad = true;
  w.pustyHak = Mediana(pustyHak);
  ::DeleteFileW(exe.c_str());
  ::DeleteFileW((folder + L"\\vorn.dat").c_str());
  ::RemoveDirectoryW(folder.c_str());
  if (blad) {
    std::fprintf(stderr, "a key did not arrive in time\n");
    return 1;
  }

  std::printf("SendInput to a hook before the engine, median of %d presses:\n", kPomiary);
  std::printf("  (a) no engine:                                   %8.1f us\n", w.brak);
  std::printf("      a process whose hook only passes the key on: %8.1f us (before and after the engine)\n",
              w.pustyHak);
  std::printf("  (b) engine, %d commands, unmatched key:       %8.1f us\n", kPolecen, w.niedopasowany);
  std::printf("  (c) engine, matched key, until its 2nd key:      %8.1f us\n", w.dopasowany);
  std::printf("RATIO hook_e2e_unmatched_vs_none %.3f\n", w.niedopasowany / w.brak);
  std::printf("RATIO hook_e2e_matched_vs_none %.3f\n", w.dopasowany / w.brak);
  std::printf("RATIO hook_e2e_unmatched_vs_empty_hook %.3f\n", w.niedopasowany / w.pustyHak);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc > 1 && std::string(argv[1]) == "--pusty-hak") return PustyHakProces();
    return Benchmark();
  } catch (...) {
    std::fprintf(stderr, "failed\n");
    return 1;
  }
}

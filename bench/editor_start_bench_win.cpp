// The programs as a user starts them, at 10, 1,000 and 10,000 commands of the
// usual mix (Key and VornMsg triggers, two conditions and three actions each):
// the engine from its process start until its program-start command ran, and
// the editor beside it from its process start until its main window is usable
// (shown, answering messages, the tree filled and nothing left to paint), with
// the resident memory of each at that moment (the editor's a second later).
// Runs under Wine, the sizes in turn; prints the medians of a few runs per
// size and RATIO lines last. Targets: the editor opens 10,000 commands within
// 0.5 s of its time with 10, and within 1.4 times that time.
//
// Arguments: the folder holding Vorn.exe and VornKonfig.exe, then optionally
// the number of runs per size (7), and optionally one size to measure alone.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_config.h"
#include "common/v_daneXml.h"

namespace {

using Zegar = std::chrono::steady_clock;

constexpr DWORD kLimitMs = 240000;

double Ms(Zegar::time_point a, Zegar::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The generated configuration with every other trigger a VornMsg one, and a
// program-start command first that puts znacznik on the clipboard.
TWszystkieDane Dane(int n, const std::u16string& znacznik) {
  TWszystkieDane d = vorn::bench::GenerateConfiguration(n);
  for (int i = 1; i < n; i += 2) {
    TKlawisz& k = d.Pol[static_cast<std::size_t>(i)].kl;
    k.typ = tkVornMsg;
    k.dm_Msg = 1000 + i;
  }
  TPolecenie start;
  start.kl.typ = tkEvent;
  start.kl.e_TypEventu = teInit;
  TRozkaz r;
  r.typ = trSetClprText;
  r.sct_Tekst = znacznik;
  start.rozk.push_back(r);
  d.Pol.insert(d.Pol.begin(), start);
  return d;
}

std::wstring Schowek() {
  std::wstring t;
  if (!::OpenClipboard(nullptr)) return t;
  if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(h))) {
      t = p;
      ::GlobalUnlock(h);
    }
  }
  ::CloseClipboard();
  return t;
}

void WyczyscSchowek() {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  ::CloseClipboard();
}

double PamiecMB(HANDLE proces) {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (!::GetProcessMemoryInfo(proces, &pmc, sizeof pmc)) return 0;
  return static_cast<double>(pmc.WorkingSetSize) / (1024.0 * 1024.0);
}

bool Uruchom(const std::wstring& exe, const std::wstring& folder, PROCESS_INFORMATION& pi) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  std::wstring cmd = L"\"" + exe + L"\"";
  return ::CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi) !=
         0;
}

void Zakoncz(PROCESS_INFORMATION& pi) {
  if (pi.hProcess == nullptr) return;
  if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
  ::WaitForSingleObject(pi.hProcess, 10000);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  pi = {};
}

struct TSzukaneOkno {
  DWORD pid;
  HWND okno;
};

BOOL CALLBACK ZnajdzOkno(HWND h, LPARAM l) {
  auto* s = reinterpret_cast<TSzukaneOkno*>(l);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);
  wchar_t klasa[64] = {};
  ::GetClassNameW(h, klasa, 64);
  if (pid == s->pid && std::wstring(klasa) == L"TVornKonfMainForm") {
    s->okno = h;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK ZnajdzDrzewo(HWND h, LPARAM l) {
  wchar_t klasa[64] = {};
  ::GetClassNameW(h, klasa, 64);
  if (std::wstring(klasa) == WC_TREEVIEWW) {
    *reinterpret_cast<HWND*>(l) = h;
    return FALSE;
  }
  return TRUE;
}

bool NicDoMalowania(HWND h) { return !::GetUpdateRect(h, nullptr, FALSE); }

// The editor's main window once a user can work in it; nullptr after the limit.
HWND CzekajNaEdytor(DWORD pid, Zegar::time_point start) {
  while (Ms(start, Zegar::now()) < kLimitMs) {
    TSzukaneOkno s{pid, nullptr};
    ::EnumWindows(ZnajdzOkno, reinterpret_cast<LPARAM>(&s));
    DWORD_PTR w = 0;
    if (s.okno != nullptr && ::IsWindowVisible(s.okno) &&
        ::SendMessageTimeoutW(s.okno, WM_NULL, 0, 0, SMTO_NORMAL, 50, &w)) {
      HWND drzewo = nullptr;
      ::EnumChildWindows(s.okno, ZnajdzDrzewo, reinterpret_cast<LPARAM>(&drzewo));
      if (drzewo != nullptr && ::SendMessageW(drzewo, TVM_GETCOUNT, 0, 0) > 0 && NicDoMalowania(s.okno) &&
          NicDoMalowania(drzewo)) {
        return s.okno;
      }
    }
    ::Sleep(2);
  }
  return nullptr;
}

struct TPomiar {
  double silnikMs = 0, silnikMB = 0, edytorMs = 0, edytorMB = 0;
  bool ok = false;
};

TPomiar Zmierz(const std::filesystem::path& programy, int n, int proba, std::uintmax_t& rozmiarPliku) {
  TPomiar w;
  wchar_t t[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, t);
  const auto folder = std::filesystem::path(t) /
                      (L"vk_start_bench_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(n));
  std::error_code e;
  std::filesystem::remove_all(folder, e);
  std::filesystem::create_directories(folder);
  for (const wchar_t* exe : {L"Vorn.exe", L"VornKonfig.exe"}) {
    std::filesystem::copy_file(programy / exe, folder / exe, std::filesystem::copy_options::overwrite_existing);
  }
  const std::wstring vorn = (folder / L"Vorn.exe").wstring();
  const std::wstring konfig = (folder / L"VornKonfig.exe").wstring();
  const std::wstring znacznik = L"vorn-bench-" + std::to_wstring(n) + L"-" + std::to_wstring(proba);
  ZapiszPlikDanych(Dane(n, std::u16string(znacznik.begin(), znacznik.end())), std::u16string(vorn.begin(), vorn.end()));
  rozmiarPliku = std::filesystem::file_size(folder / L"vorn.dat");
  WyczyscSchowek();

  PROCESS_INFORMATION silnik{}, edytor{};
  const auto t0 = Zegar::now();
  if (Uruchom(vorn, folder.wstring(), silnik)) {
    // Polled gently: every look holds the clipboard open, and the engine must get it.
    while (Schowek() != znacznik && Ms(t0, Zegar::now()) < kLimitMs) ::Sleep(10);
    if (Schowek() == znacznik) {
      w.silnikMs = Ms(t0, Zegar::now());
      w.silnikMB = PamiecMB(silnik.hProcess);
      const auto t1 = Zegar::now();
      if (Uruchom(konfig, folder.wstring(), edytor)) {
        if (HWND okno = CzekajNaEdytor(edytor.dwProcessId, t1)) {
          w.edytorMs = Ms(t1, Zegar::now());
          // What the editor still does once it is usable (a copy for undo,
          // made beside the idle window) counts for its memory too.
          ::Sleep(1000);
          w.edytorMB = PamiecMB(edytor.hProcess);
          w.ok = true;
          ::PostMessageW(okno, WM_CLOSE, 0, 0);
        }
        Zakoncz(edytor);
      }
    }
    ::PostThreadMessageW(silnik.dwThreadId, WM_CLOSE, 0, 0);
    Zakoncz(silnik);
  }
  std::filesystem::remove_all(folder, e);
  return w;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: editor_start_bench <folder of Vorn.exe and VornKonfig.exe> [runs]\n");
    return 2;
  }
  const std::filesystem::path programy = argv[1];
  const int prob = argc > 2 ? std::max(1, _wtoi(argv[2])) : 7;
  int rozmiary[3] = {10, 1000, 10000};
  // A third argument measures that one size alone (its RATIO lines then mean nothing).
  if (argc > 3) rozmiary[0] = rozmiary[1] = rozmiary[2] = std::max(1, _wtoi(argv[3]));
  double edytorMs[3] = {}, silnikMB[3] = {}, edytorMB[3] = {};
  std::uintmax_t pliki[3] = {};
  std::vector<double> sMs[3], sMB[3], eMs[3], eMB[3];
  // One start of each size per round: whatever the machine does meanwhile
  // (other work, memory it takes back) falls on every size alike, not on the
  // sizes measured last.
  for (int p = 0; p < prob; ++p) {
    for (int i = 0; i < 3; ++i) {
      const TPomiar w = Zmierz(programy, rozmiary[i], p, pliki[i]);
      if (!w.ok) {
        std::fprintf(stderr, "run %d at %d commands: %s did not come up within %lu s\n", p, rozmiary[i],
                     w.silnikMs > 0 ? "the editor" : "the engine", kLimitMs / 1000);
        return 1;
      }
      sMs[i].push_back(w.silnikMs);
      sMB[i].push_back(w.silnikMB);
      eMs[i].push_back(w.edytorMs);
      eMB[i].push_back(w.edytorMB);
    }
  }
  std::printf("%-8s %10s | %14s %14s | %14s %14s   (medians of %d runs)\n", "commands", "file KB", "engine start ms",
              "engine MB", "editor open ms", "editor MB", prob);
  for (int i = 0; i < 3; ++i) {
    edytorMs[i] = Mediana(eMs[i]);
    silnikMB[i] = Mediana(sMB[i]);
    edytorMB[i] = Mediana(eMB[i]);
    std::printf("%-8d %10.0f | %15.0f %14.1f | %14.0f %14.1f\n", rozmiary[i], pliki[i] / 1024.0, Mediana(sMs[i]),
                silnikMB[i], edytorMs[i], edytorMB[i]);
  }
  std::printf("target: the editor opens 10000 commands within 0.5 s of its time with 10: %s (%+.0f ms)\n",
              edytorMs[2] - edytorMs[0] <= 500 ? "met" : "MISSED", edytorMs[2] - edytorMs[0]);
  std::printf("target: the editor opens 10000 commands within 1.4 times its time with 10: %s\n",
              edytorMs[2] <= 1.4 * edytorMs[0] ? "met" : "MISSED");
  std::printf("target: the editor's memory at 10000 commands within 2 times the engine's: %s (%.2f times)\n",
              edytorMB[2] <= 2 * silnikMB[2] ? "met" : "MISSED", edytorMB[2] / std::max(silnikMB[2], 1e-6));
  std::printf("RATIO editor_open_10k_vs_10 %.2f\n", edytorMs[2] / std::max(edytorMs[0], 1e-6));
  std::printf("RATIO engine_memory_10k_vs_file %.2f\n",
              (silnikMB[2] - silnikMB[0]) * 1024.0 * 1024.0 / static_cast<double>(std::max<std::uintmax_t>(pliki[2], 1)));
  return 0;
}

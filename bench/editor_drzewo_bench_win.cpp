// The structural edit on the real main window: a command moved down and up
// again (the model's edit, the tree view brought up to date, the moved command
// selected) and the tree painted, at 10, 100 and 1,000 commands of 2 conditions
// and 3 actions each. Runs under Wine; prints one line per size and RATIO lines
// last. Target: an edit at 1,000 commands shown again within 50 ms.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "configurator/vk_MainForm_win.h"

namespace {

TWszystkieDane Dane(int n) {
  TWszystkieDane d;
  for (int i = 0; i < n; ++i) {
    TPolecenie p;
    p.kl.typ = i % 2 ? tkVornMsg : tkKey;
    p.kl.dm_Msg = i;
    p.kl.k_Key = {static_cast<std::uint32_t>(65 + i % 26), 30};
    for (int w = 0; w < 2; ++w) {
      TWarunek x;
      x.typ = w ? twIfVar : twSysKeyDown;
      x.iv_Nazwa = u"V" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
      p.war.push_back(x);
    }
    for (int r = 0; r < 3; ++r) {
      TRozkaz x;
      x.typ = r == 0 ? trRun : r == 1 ? trMapKey : trUnblockKey;
      x.r_Path = u"program.exe";
      x.k_vkCode = 66;
      p.rozk.push_back(x);
    }
    p.expanded = i % 3 != 0;
    d.Pol.push_back(p);
  }
  return d;
}

void Pompuj() {
  MSG m;
  while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
}

struct TWynik {
  double srednia, mediana, p95;
};

TWynik Zmierz(int n, int powtorzen) {
  wchar_t t[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, t);
  const auto folder = std::filesystem::path(t) / (L"vk_bench_" + std::to_wstring(::GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::wstring program = (folder / L"Vorn.exe").wstring();
  const std::u16string prog(program.begin(), program.end());
  ZapiszPlikDanych(Dane(n), prog);
  std::vector<double> czasy;
  {
    vk::TOknoGlowne okno(TSilnik{0, prog}, vk::TOpcjeOkna{.stanFormy = false, .konczyPetle = false});
    if (!okno.Utworz()) {
      std::fprintf(stderr, "the main window could not be created\n");
      std::exit(1);
    }
    ::ShowWindow(okno.Uchwyt(), SW_SHOWNORMAL);
    ::UpdateWindow(okno.Uchwyt());
    Pompuj();
    TMainForm& m = okno.Model();
    HWND drzewo = okno.Drzewo().Uchwyt();
    m.WybierzNode(m.ElementPolecenia(n / 2));
    Pompuj();
    for (int i = 0; i < powtorzen + 3; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      if (i % 2 == 0) {
        m.PolWDol();
      } else {
        m.PolWGore();
      }
      ::RedrawWindow(drzewo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      ::RedrawWindow(okno.Uchwyt(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      const auto t1 = std::chrono::steady_clock::now();
      Pompuj();
      if (i >= 3) czasy.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
  }
  std::error_code e;
  std::filesystem::remove_all(folder, e);
  std::sort(czasy.begin(), czasy.end());
  double suma = 0;
  for (double c : czasy) suma += c;
  return {suma / czasy.size(), czasy[czasy.size() / 2], czasy[czasy.size() * 95 / 100]};
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LINK_CLASS};
  ::InitCommonControlsEx(&icc);
  std::printf("%-32s %10s %10s %10s\n", "structural edit on the tree", "mean ms", "median ms", "p95 ms");
  double sr[3] = {};
  const int rozmiary[3] = {10, 100, 1000};
  for (int i = 0; i < 3; ++i) {
    const TWynik w = Zmierz(rozmiary[i], rozmiary[i] >= 1000 ? 20 : 40);
    sr[i] = w.mediana;
    std::printf("editor_tree_edit_%-15d %10.2f %10.2f %10.2f\n", rozmiary[i], w.srednia, w.mediana, w.p95);
    std::fflush(stdout);
  }
  std::printf("target: an edit at 1000 commands shown again within 50 ms: %s\n", sr[2] <= 50.0 ? "met" : "MISSED");
  std::printf("RATIO editor_tree_edit_1000_vs_10 %.2f\n", sr[2] / std::max(sr[0], 1e-6));
  return 0;
}

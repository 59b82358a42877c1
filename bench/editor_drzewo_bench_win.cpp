// The structural edit on the real main window: a command moved down and up
// again (the model's edit with its warnings check, the tree view brought up to
// date, the moved command selected) and the tree painting what the edit left
// to repaint, at 10, 100 and 1,000 commands of 2 conditions and 3 actions each
// (every IfVar tests a variable no SetVar sets, so every command carries a
// warning). The same at 1,000 commands with the tree filtered by a text, and a
// repaint of the whole visible tree for comparison. At 10,000 commands: a
// search keystroke (a letter added to the searched text or taken away), the
// structural edit, and an undo of a structural edit, each until shown; and the
// first structural edit after the start, when the window has been shown for
// 0.3 s (the undo history copies the commands meanwhile). Runs
// under Wine; prints one line per case and RATIO lines last. Targets: an edit
// at 1,000 commands shown again within 50 ms; each case at 10,000 within 100 ms.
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
  // Medians of the phases: the edit with the tree brought up to date and the
  // page shown, the tree's repaint, the rest of the window's repaint.
  double edycja, drzewo, reszta;
};

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

enum class TRodzaj { Edycja, EdycjaZFiltrem, CalyObraz, Szukanie, Cofniecie, PierwszaEdycja };

TWynik Zmierz(int n, int powtorzen, TRodzaj rodzaj, std::size_t* ostrzezen = nullptr) {
  wchar_t t[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, t);
  const auto folder = std::filesystem::path(t) / (L"vk_bench_" + std::to_wstring(::GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::wstring program = (folder / L"Vorn.exe").wstring();
  const std::u16string prog(program.begin(), program.end());
  ZapiszPlikDanych(Dane(n), prog);
  std::vector<double> czasy, edycja, drzewa, reszta;
  using Zegar = std::chrono::steady_clock;
  const auto ms = [](Zegar::time_point a, Zegar::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  {
    vk::TOknoGlowne okno(TSilnik{0, prog}, vk::TOpcjeOkna{.stanFormy = false, .konczyPetle = false});
    if (!okno.Utworz()) {
      std::fprintf(stderr, "the main window could not be created\n");
      std::exit(1);
    }
    okno.Pokaz(SW_SHOWNORMAL);
    Pompuj();
    // A user's first edit comes after a click or two at least.
    if (rodzaj == TRodzaj::PierwszaEdycja) ::Sleep(300);
    TMainForm& m = okno.Model();
    HWND drzewo = okno.Drzewo().Uchwyt();
    if (ostrzezen != nullptr) *ostrzezen = m.Ostrzezenia().Wszystkie().size();
    // Half of the commands are found ("VornMsg" is the kind of every other).
    if (rodzaj == TRodzaj::EdycjaZFiltrem) okno.Drzewo().Szukaj(u"vornmsg");
    m.WybierzNode(m.ElementPolecenia(n / 2 + 1));
    if (rodzaj == TRodzaj::Cofniecie) m.PolWDol();
    Pompuj();
    const int rozgrzewka = rodzaj == TRodzaj::PierwszaEdycja ? 0 : 3;
    for (int i = 0; i < powtorzen + rozgrzewka; ++i) {
      const auto t0 = Zegar::now();
      if (rodzaj == TRodzaj::CalyObraz) {
        ::RedrawWindow(drzewo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      } else if (rodzaj == TRodzaj::Szukanie) {
        okno.Drzewo().Szukaj(i % 2 == 0 ? u"vornms" : u"vornmsg");
      } else if (rodzaj == TRodzaj::Cofniecie) {
        // Undo of the move made before the clock started; redone after it stopped.
        m.Cofnij();
      } else if (i % 2 == 0) {
        m.PolWDol();
      } else {
        m.PolWGore();
      }
      const auto te = Zegar::now();
      // What the edit invalidated is painted now, as the next WM_PAINT would.
      ::UpdateWindow(drzewo);
      const auto td = Zegar::now();
      ::RedrawWindow(okno.Uchwyt(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      const auto t1 = Zegar::now();
      Pompuj();
      if (rodzaj == TRodzaj::Cofniecie) {
        m.Ponow();
        ::UpdateWindow(okno.Uchwyt());
        Pompuj();
      }
      if (i >= rozgrzewka) {
        czasy.push_back(ms(t0, t1));
        edycja.push_back(ms(t0, te));
        drzewa.push_back(ms(te, td));
        reszta.push_back(ms(td, t1));
      }
    }
  }
  std::error_code e;
  std::filesystem::remove_all(folder, e);
  std::sort(czasy.begin(), czasy.end());
  double suma = 0;
  for (double c : czasy) suma += c;
  return {suma / czasy.size(), czasy[czasy.size() / 2], czasy[czasy.size() * 95 / 100],
          Mediana(edycja), Mediana(drzewa), Mediana(reszta)};
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LINK_CLASS};
  ::InitCommonControlsEx(&icc);
  std::printf("%-32s %10s %10s %10s | median ms of: %8s %8s %8s\n", "structural edit on the tree", "mean ms",
              "median ms", "p95 ms", "edit", "tree", "rest");
  const auto wiersz = [](const char* nazwa, const TWynik& w) {
    std::printf("%-32s %10.2f %10.2f %10.2f | %22.2f %8.2f %8.2f\n", nazwa, w.srednia, w.mediana, w.p95, w.edycja,
                w.drzewo, w.reszta);
    std::fflush(stdout);
  };
  double sr[3] = {};
  const int rozmiary[3] = {10, 100, 1000};
  std::size_t ostrzezen = 0;
  for (int i = 0; i < 3; ++i) {
    const TWynik w = Zmierz(rozmiary[i], rozmiary[i] >= 1000 ? 20 : 40, TRodzaj::Edycja, &ostrzezen);
    sr[i] = w.mediana;
    const std::string nazwa = "editor_tree_edit_" + std::to_string(rozmiary[i]);
    wiersz(nazwa.c_str(), w);
  }
  std::printf("warnings at 1000 commands: %zu\n", ostrzezen);
  const TWynik filtr = Zmierz(1000, 20, TRodzaj::EdycjaZFiltrem);
  wiersz("editor_tree_edit_1000_filtered", filtr);
  const TWynik caly = Zmierz(1000, 20, TRodzaj::CalyObraz);
  wiersz("editor_tree_full_repaint_1000", caly);
  std::printf("target: an edit at 1000 commands shown again within 50 ms: %s\n",
              sr[2] <= 50.0 && filtr.mediana <= 50.0 ? "met" : "MISSED");
  const TWynik szukanie = Zmierz(10000, 10, TRodzaj::Szukanie);
  wiersz("editor_tree_search_key_10000", szukanie);
  const TWynik edycja = Zmierz(10000, 10, TRodzaj::Edycja);
  wiersz("editor_tree_edit_10000", edycja);
  const TWynik cofniecie = Zmierz(10000, 10, TRodzaj::Cofniecie);
  wiersz("editor_tree_undo_10000", cofniecie);
  // One start gives one first edit: the median of a few starts.
  std::vector<TWynik> pierwsze;
  for (int i = 0; i < 5; ++i) pierwsze.push_back(Zmierz(10000, 1, TRodzaj::PierwszaEdycja));
  std::sort(pierwsze.begin(), pierwsze.end(), [](const TWynik& a, const TWynik& b) { return a.mediana < b.mediana; });
  const TWynik& pierwsza = pierwsze[pierwsze.size() / 2];
  wiersz("editor_tree_first_edit_10000", pierwsza);
  const double najgorsze = std::max({szukanie.mediana, edycja.mediana, cofniecie.mediana, pierwsza.mediana});
  std::printf("target: a search keystroke, an edit (the first one too) and an undo at 10000 commands each shown within "
              "100 ms: %s\n",
              najgorsze <= 100.0 ? "met" : "MISSED");
  std::printf("RATIO editor_tree_edit_1000_vs_10 %.2f\n", sr[2] / std::max(sr[0], 1e-6));
  std::printf("RATIO editor_tree_edit_1000_ms_vs_target_50 %.2f\n", sr[2] / 50.0);
  std::printf("RATIO editor_tree_search_key_10000_ms_vs_target_100 %.2f\n", szukanie.mediana / 100.0);
  std::printf("RATIO editor_tree_edit_10000_ms_vs_target_100 %.2f\n", edycja.mediana / 100.0);
  std::printf("RATIO editor_tree_undo_10000_ms_vs_target_100 %.2f\n", cofniecie.mediana / 100.0);
  std::printf("RATIO editor_tree_first_edit_10000_ms_vs_target_100 %.2f\n", pierwsza.mediana / 100.0);
  std::printf("RATIO editor_tree_edit_1000_filtered_vs_unfiltered %.2f\n", filtr.mediana / std::max(sr[2], 1e-6));
  return 0;
}

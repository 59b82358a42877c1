// The editor model's structural edit: moving a command with the rebuild of the
// tree's items and the selection of the moved command, at 10, 100 and 1,000
// commands of 2 conditions and 3 actions each. The view only counts what it is
// told, so this is the model's own share of an edit. Prints
// "RATIO editor_edit_1000_vs_10 <x>" at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "bench/bench_config.h"
#include "bench/bench_wyniki.h"
#include "configurator/vk_MainForm.h"

namespace {

class TPortyBench final : public IWidok, public IKomunikaty, public IDialogi, public ILaczeSilnika,
                          public IZapisDanych {
 public:
  std::size_t elementy = 0;
  TMainForm* model = nullptr;

  void Odbuduj(const TElementyDrzewa& e) override { elementy += e.size(); }
  void Zaznacz(TElement e) override { model->PoZmianieZaznaczenia(e); }
  void Odswiez() override {}
  void PokazStrone(const TBiezNode&, const TOpisBiezacego& o) override { benchmark::DoNotOptimize(o.tytul.size()); }
  void WypelnijStrone(const TBiezNode&) override {}
  void PokazAkcje(const TStanAkcji&) override {}
  void PokazBlad(std::u16string_view) override {}
  bool PytajTakNie(std::u16string_view) override { return true; }
  TOdpowiedz PytajZapiszZmiany(std::u16string_view) override { return TOdpowiedz::Nie; }
  void PokazStart(std::u16string_view) override {}
  void PokazInfo(std::u16string_view) override {}
  bool PokazKeyForm(TKeyForm&) override { return false; }
  bool PokazTypSelForm(TTypSelForm&) override { return false; }
  bool PokazUstOkienkaForm(TUstOkienkaForm&) override { return false; }
  bool PokazPwdForm(TPwdForm&) override { return false; }
  void Wyslij(std::uint32_t, std::uintptr_t) override {}
  void Zapisz(const TWszystkieDane&, std::u16string_view) override {}
};

void BM_EditorMoveCommand(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TPortyBench porty;
  TMainForm m({&porty, &porty, &porty, &porty, &porty, nullptr});
  porty.model = &m;
  m.UtworzZDanych(vorn::bench::GenerateConfiguration(n));
  m.WybierzNode(m.ElementPolecenia(n / 2));
  bool wDol = true;
  for (auto _ : state) {
    // Down and back up again: the list keeps its size and the selection its place.
    if (wDol) m.PolWDol();
    else m.PolWGore();
    wDol = !wDol;
  }
  if (m.BiezNode().typ != tnPol || m.BiezNode().pol < n / 2 - 1) state.SkipWithError("selection lost");
  state.counters["items"] = static_cast<double>(m.Elementy().size());
}
BENCHMARK(BM_EditorMoveCommand)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vorn::bench::TZbieraczCzasow collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  auto t = [&](const char* n) { return collector.Ns(n); };
  const double maly = t("BM_EditorMoveCommand/10");
  const double duzy = t("BM_EditorMoveCommand/1000");
  if (maly > 0) {
    std::printf("move of a command at 1,000 commands: %.1f us in the model\n", duzy / 1e3);
    std::printf("RATIO editor_edit_1000_vs_10 %.2f\n", duzy / maly);
  }
  return 0;
}

// The editor's checks that run after every edit: the warnings of the whole
// configuration, and beside them the search filter and an undo snapshot, at
// 10, 100 and 1,000 commands of 2 conditions and 3 actions each. Some actions
// call procedures and show pictures, so every kind of check has work; the
// file-existence port answers from memory (the real one is asked once per
// distinct path). Prints "RATIO konflikty_1000_vs_10 <x>" at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_config.h"
#include "bench/bench_wyniki.h"
#include "configurator/vk_Cofnij.h"
#include "configurator/vk_Konflikty.h"
#include "configurator/vk_Szukaj.h"

namespace {

std::u16string Liczba(int i) {
  const std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

TWszystkieDane Dane(int n) {
  TWszystkieDane d = vorn::bench::GenerateConfiguration(n);
  for (int i = 0; i < n; ++i) {
    TPolecenie& p = d.Pol[static_cast<std::size_t>(i)];
    if (i % 7 == 0) {
      p.rozk[0] = {};
      p.rozk[0].typ = trProc;
      p.rozk[0].p_Nazwa = u"Procedura_" + Liczba(i % 3);
    }
    if (i % 5 == 0) {
      p.rozk[2] = {};
      p.rozk[2].typ = trShowWindow;
      p.rozk[2].sw_Path = u"Ikony\\obrazek_" + Liczba(i % 20) + u".bmp";
    }
  }
  return d;
}

struct TPlikiBench final : IIstnieniePlikow {
  bool Istnieje(const std::u16string& s) override { return s.size() % 2 == 0; }
};

void BM_Konflikty(benchmark::State& state) {
  const TWszystkieDane d = Dane(static_cast<int>(state.range(0)));
  TPlikiBench pliki;
  TOstrzezenia o;
  for (auto _ : state) {
    o.Oblicz(d, u"C:\\Vorn\\Vorn.exe", &pliki);
    benchmark::DoNotOptimize(o.Wszystkie().data());
  }
  state.counters["warnings"] = static_cast<double>(o.Wszystkie().size());
}
BENCHMARK(BM_Konflikty)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

void BM_Szukaj(benchmark::State& state) {
  const TWszystkieDane d = Dane(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto pokaz = FiltrujPolecenia(d, u"\u017Col");  // "żol" finds "żółć" and "Żółw"
    benchmark::DoNotOptimize(pokaz);
  }
}
BENCHMARK(BM_Szukaj)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// One field edit recorded: the changed command copied, the others shared.
void BM_HistoriaZapamietaj(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TWszystkieDane d = Dane(n);
  THistoria h;
  h.Zacznij(d);
  std::int32_t w = 0;
  const TMiejsce m{tnWar, n / 2, 0, -1};
  for (auto _ : state) {
    d.Pol[static_cast<std::size_t>(n / 2)].war[0].iv_Wart = ++w;
    h.Zapamietaj(d, m, m);
  }
}
BENCHMARK(BM_HistoriaZapamietaj)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vorn::bench::TZbieraczCzasow collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  auto t = [&](const char* n) { return collector.Ns(n); };
  const double maly = t("BM_Konflikty/10");
  const double duzy = t("BM_Konflikty/1000");
  if (maly > 0) {
    std::printf("warnings at 1,000 commands: %.1f us; search %.1f us; undo snapshot %.1f us\n", duzy / 1e3,
                t("BM_Szukaj/1000") / 1e3, t("BM_HistoriaZapamietaj/1000") / 1e3);
    std::printf("RATIO konflikty_1000_vs_10 %.2f\n", duzy / maly);
  }
  return 0;
}

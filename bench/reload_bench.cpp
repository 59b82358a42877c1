// The engine's reload (message 1026) at 10,000 commands, in process with fake
// ports: reading vorn.dat, building the command index and arming again. The
// read alone is measured beside it, so the share of the index and arming shows.
// Prints "RATIO reload_vs_read <x>" at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/bench_config.h"
#include "bench/bench_wyniki.h"
#include "common/v_daneXml.h"
#include "tests/engine/silnik_fakes.h"
#include "xml/rvXML_text.h"

namespace {

constexpr int kCommands = 10000;

// The fake bench of the engine tests, reading the real file as the Windows host does.
class TStanowiskoZPlikiem : public vorn::test::TStanowisko {
 public:
  std::u16string sciezkaExe;
  void WczytajDane(TWszystkieDane& dane) override { CzytajPlikDanych(dane, sciezkaExe); }
};

struct Fixture {
  std::filesystem::path folder;
  std::u16string programPath;

  Fixture() {
    rvxml::SetSystemAnsiCodePage(1250);
    folder = std::filesystem::temp_directory_path() / "vorn_reload_bench";
    std::filesystem::create_directories(folder);
    programPath = (folder / "Vorn.exe").u16string();
    ZapiszPlikDanych(vorn::bench::GenerateConfiguration(kCommands), programPath);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Fixture& Data() {
  static Fixture f;
  return f;
}

void BM_Read(benchmark::State& state) {
  for (auto _ : state) {
    TWszystkieDane d;
    CzytajPlikDanych(d, Data().programPath);
    benchmark::DoNotOptimize(d.Pol.data());
  }
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

void BM_Reload(benchmark::State& state) {
  TStanowiskoZPlikiem s;
  s.sciezkaExe = Data().programPath;
  s.silnik.Zaladuj({});
  s.silnik.Uzbroj();
  for (auto _ : state) {
    s.silnik.Przeladuj();
    s.log.clear();
  }
  if (s.silnik.Dane().Pol.size() != static_cast<std::size_t>(kCommands))
    state.SkipWithError("the reload did not read every command");
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Data();
  std::printf("%d commands\n", kCommands);
  vorn::bench::TZbieraczCzasow collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  auto t = [&](const char* n) { return collector.Ns(n); };
  if (t("BM_Read") > 0) std::printf("RATIO reload_vs_read %.2f\n", t("BM_Reload") / t("BM_Read"));
  return 0;
}

// Parse speed of the document library against pugixml on the same bytes: a
// configuration of 10,000 commands in its well-formed variant, plus our full read
// of the real vorn.dat. Prints "RATIO <name> <ours/peer>" at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "bench/bench_config.h"
#include "common/v_daneXml.h"
#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

namespace {

constexpr int kCommands = 10000;

struct Fixture {
  std::filesystem::path folder;
  std::u16string programPath;
  std::string vornDat;
  std::string wellFormed;

  Fixture() {
    rvxml::SetSystemAnsiCodePage(1250);
    folder = std::filesystem::temp_directory_path() / "vorn_xml_bench";
    std::filesystem::create_directories(folder);
    programPath = (folder / "Vorn.exe").u16string();
    ZapiszPlikDanych(vorn::bench::GenerateConfiguration(kCommands), programPath);
    std::ifstream in(folder / "vorn.dat", std::ios::binary);
    vornDat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    wellFormed = vorn::bench::WellFormedVariant(vornDat);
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

// The parse alone: each document is built and loaded while the clock runs and
// freed with the clock stopped.
void BM_Parse_rvXML(benchmark::State& state) {
  const std::string& bytes = Data().wellFormed;
  for (auto _ : state) {
    auto doc = std::make_unique<TrvXML>();
    bool ok = doc->LoadFromBuffer(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(ok);
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Parse_rvXML)->Unit(benchmark::kMillisecond);

void BM_Parse_pugixml(benchmark::State& state) {
  const std::string& bytes = Data().wellFormed;
  for (auto _ : state) {
    auto doc = std::make_unique<pugi::xml_document>();
    auto r = doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_latin1);
    benchmark::DoNotOptimize(r);
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Parse_pugixml)->Unit(benchmark::kMillisecond);

// The whole life of a document: build, load and free.
void BM_ParseAndFree_rvXML(benchmark::State& state) {
  const std::string& bytes = Data().wellFormed;
  for (auto _ : state) {
    TrvXML doc;
    bool ok = doc.LoadFromBuffer(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_ParseAndFree_rvXML)->Unit(benchmark::kMillisecond);

void BM_ParseAndFree_pugixml(benchmark::State& state) {
  const std::string& bytes = Data().wellFormed;
  for (auto _ : state) {
    pugi::xml_document doc;
    auto r = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_latin1);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ParseAndFree_pugixml)->Unit(benchmark::kMillisecond);

void BM_CzytajPlikDanych(benchmark::State& state) {
  const std::u16string& path = Data().programPath;
  for (auto _ : state) {
    TWszystkieDane d;
    CzytajPlikDanych(d, path);
    benchmark::DoNotOptimize(d.Pol.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Data().vornDat.size()));
}
BENCHMARK(BM_CzytajPlikDanych)->Unit(benchmark::kMillisecond);

class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> realTime;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) realTime[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Data();
  std::printf("vorn.dat: %zu bytes, well-formed variant: %zu bytes, %d commands\n", Data().vornDat.size(),
              Data().wellFormed.size(), kCommands);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  auto t = [&](const char* n) { return collector.realTime.count(n) ? collector.realTime[n] : 0.0; };
  const double peer = t("BM_Parse_pugixml");
  if (peer > 0) {
    std::printf("RATIO parse_vs_pugixml %.2f\n", t("BM_Parse_rvXML") / peer);
    std::printf("RATIO czytaj_vs_pugixml %.2f\n", t("BM_CzytajPlikDanych") / peer);
  }
  if (t("BM_ParseAndFree_pugixml") > 0) {
    std::printf("RATIO parse_and_free_vs_pugixml %.2f\n",
                t("BM_ParseAndFree_rvXML") / t("BM_ParseAndFree_pugixml"));
  }
  return 0;
}

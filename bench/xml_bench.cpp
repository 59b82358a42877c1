// Parse speed of the document library against pugixml on the same bytes: a
// configuration of 10,000 commands in its well-formed variant, plus our full read
// of the real vorn.dat; and the memory a parsed document takes, counted by the
// allocation functions of this program. Prints "RATIO <name> <ours/peer>" at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/bench_config.h"
#include "bench/bench_wyniki.h"
#include "common/v_daneXml.h"
#include "xml/rvXML.h"
#include "xml/rvXML_arena.h"
#include "xml/rvXML_text.h"

// ---- counting allocation: every block carries its size in front of it

namespace {

std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gPeak{0};
constexpr std::size_t kHeader = 16;

void* CountedAlloc(std::size_t n) {
  void* raw = std::malloc(n + kHeader);
  if (!raw) return nullptr;
  *static_cast<std::size_t*>(raw) = n;
  const std::size_t now = gInUse.fetch_add(n, std::memory_order_relaxed) + n;
  std::size_t peak = gPeak.load(std::memory_order_relaxed);
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return static_cast<char*>(raw) + kHeader;
}

void CountedFree(void* p) {
  if (!p) return;
  char* raw = static_cast<char*>(p) - kHeader;
  gInUse.fetch_sub(*reinterpret_cast<std::size_t*>(raw), std::memory_order_relaxed);
  std::free(raw);
}

void* CountedNew(std::size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return CountedNew(n); }
void* operator new[](std::size_t n) { return CountedNew(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
// The heap's memory resource asks with an alignment even for ordinary blocks;
// malloc already aligns to 16, and nothing here needs more.
void* operator new(std::size_t n, std::align_val_t a) {
  if (static_cast<std::size_t>(a) > kHeader) std::abort();
  return CountedNew(n);
}
void operator delete(void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }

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


// Bytes allocated at the highest point of loading and the bytes the loaded
// document keeps, beyond what was in use before; the input is not counted.
struct Footprint {
  std::size_t peak;
  std::size_t kept;
};

template <class Load>
Footprint Measure(Load load) {
  rvxml::Arena::EmptyPool();  // chunks kept from earlier documents would hide the cost
  const std::size_t before = gInUse.load();
  gPeak.store(before);
  auto doc = load();
  const Footprint f{gPeak.load() - before, gInUse.load() - before};
  doc.reset();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Blocks freed stay in the process, as the arena's chunks stay in its pool:
  // otherwise the peer's 12 MB buffer comes fresh from the system at every load
  // and the comparison measures page faults instead of parsing.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  benchmark::Initialize(&argc, argv);
  Data();
  std::printf("vorn.dat: %zu bytes, well-formed variant: %zu bytes, %d commands\n", Data().vornDat.size(),
              Data().wellFormed.size(), kCommands);

  pugi::set_memory_management_functions(CountedAlloc, CountedFree);
  const std::string& bytes = Data().wellFormed;
  const Footprint ours = Measure([&bytes] {
    auto doc = std::make_unique<TrvXML>();
    doc->LoadFromBuffer(bytes.data(), bytes.size());
    return doc;
  });
  const Footprint peerMemory = Measure([&bytes] {
    auto doc = std::make_unique<pugi::xml_document>();
    doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_latin1);
    return doc;
  });
  // One untimed load of each after the cold measurement above, so the first timed
  // iteration does not pay for mapping fresh memory alone.
  {
    TrvXML warm;
    warm.LoadFromBuffer(bytes.data(), bytes.size());
    pugi::xml_document warmPeer;
    warmPeer.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_latin1);
  }
  const double mb = 1024.0 * 1024.0;
  std::printf("memory of the parsed document: rvXML peak %.1f MB, kept %.1f MB; pugixml peak %.1f MB, kept %.1f MB\n",
              ours.peak / mb, ours.kept / mb, peerMemory.peak / mb, peerMemory.kept / mb);

  vorn::bench::TZbieraczCzasow collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  auto t = [&](const char* n) { return collector.Ns(n); };
  const double peer = t("BM_Parse_pugixml");
  if (peer > 0) {
    std::printf("RATIO parse_vs_pugixml %.2f\n", t("BM_Parse_rvXML") / peer);
    std::printf("RATIO czytaj_vs_pugixml %.2f\n", t("BM_CzytajPlikDanych") / peer);
  }
  if (t("BM_ParseAndFree_pugixml") > 0) {
    std::printf("RATIO parse_and_free_vs_pugixml %.2f\n",
                t("BM_ParseAndFree_rvXML") / t("BM_ParseAndFree_pugixml"));
    // The whole read of vorn.dat (file, parse, records, free) against the peer's
    // parse and free of the same document.
    std::printf("RATIO czytaj_vs_pugixml_parse_and_free %.2f\n",
                t("BM_CzytajPlikDanych") / t("BM_ParseAndFree_pugixml"));
  }
  std::printf("RATIO peak_memory_vs_file %.2f\n", static_cast<double>(ours.peak) / static_cast<double>(bytes.size()));
  std::printf("RATIO peak_memory_vs_pugixml %.2f\n", static_cast<double>(ours.peak) / static_cast<double>(peerMemory.peak));
  return 0;
}

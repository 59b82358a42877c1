// The engine's hook path in process, with ports that do nothing but send the
// synthesized keys back through the hook as the system would: an unmatched key,
// an unmatched mouse move, and a matched key whose command presses another key,
// at 10, 1,000 and 10,000 commands; and a key-down while the computer lock is
// engaged, which hashes the last keys, at the most iterations the engine
// accepts, beside one check at the file format's maximum. Prints
// "RATIO hook_unmatched_10k_vs_10 <x>" and
// "RATIO password_file_maximum_vs_engine_cap <x>" at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "bench/bench_wyniki.h"
#include "common/v_daneXml.h"
#include "engine/vo_def.h"
#include "engine/vo_rozk.h"

namespace {

constexpr std::uint32_t kNieuzywany = 0x7B, kNieuzywanySc = 0x58;  // F12: no command has it
constexpr std::uint32_t kWyzwalacz = 0x70, kWyzwalaczSc = 0x3B;    // F1: the last command of the list

class TPortyBench : public IInput, public IShell, public IWindows, public IClock, public IServices, public IPopup,
               public IHost {
 public:
  TSilnik* silnik = nullptr;
  std::uint32_t teraz = 0;
  std::uint64_t wyslane = 0;

  void SendKey(std::uint8_t vk, bool extended, bool up, std::uintptr_t tag) override {
    ++wyslane;
    silnik->HookKlawiatury(up ? WmKeyUp : WmKeyDown, vk, 0, 0x10u | (up ? 0x80u : 0u), tag);
  }
  void SendMouse(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::uintptr_t) override {}
  TPoint CursorPos() override { return {}; }
  void SetCursorPos(TPoint) override {}
  std::int16_t KeyState(std::uint32_t) override { return 0; }
  bool Open(const std::u16string&, bool) override { return true; }
  TUchwyt FindTopWindow(const std::u16string&) override { return 0; }
  std::vector<TUchwyt> TopWindowsOfClass(const std::u16string&) override { return {}; }
  std::intptr_t Send(TUchwyt, std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
  bool Post(TUchwyt, std::uint32_t, std::uintptr_t, std::intptr_t) override { return true; }
  bool IsWindow(TUchwyt) override { return false; }
  void SendCopyData(TUchwyt, const TKeyCopyData&) override {}
  TUchwyt Foreground() override { return 0; }
  bool GetPlacement(TUchwyt, TUmiejscowienie&) override { return false; }
  bool SetPlacement(TUchwyt, const TUmiejscowienie&) override { return false; }
  std::vector<TProstokat> MonitorWorkAreas() override { return {}; }
  std::uint32_t TickCount() override { return ++teraz; }
  std::uint32_t LastInputTick() override { return teraz; }
  void Wait(std::uint32_t) override {}
  void SterujCD(const std::u16string&, TCDCommand) override {}
  int PodajJasnosc() override { return 50; }
  void UstawJasnosc(int) override {}
  void UstawTekstSchowka(const std::u16string&) override {}
  std::u16string NazwaProcesuOkna(TUchwyt) override { return {}; }
  bool CzyProgramAktywny(const std::u16string&) override { return false; }
  bool CzyWygaszaczPracuje() override { return false; }
  bool SprawdzMaskeIP(const std::u16string&, const std::u16string&, bool) override { return false; }
  void PokazObrazek(const std::u16string&, const TUstOkienka&, bool) override {}
  void PokazNapis(const std::u16string&, TColor, TColor, const TUstOkienka&, bool) override {}
  void PokazIkone(const std::u16string&) override {}
  void UkryjOkienko() override {}
  void ZalozHooki(bool) override {}
  void ZdejmijHooki() override {}
  void UruchomIdle() override {}
  void ZatrzymajIdle() override {}
  void WczytajDane(TWszystkieDane&) override {}
};

// n commands as a large configuration has them: mostly keys spread over the
// letters and digits with their scan codes, some with conditions, some mouse
// buttons, messages and procedures. The last one is the F1 command.
TWszystkieDane Konfiguracja(int n) {
  TWszystkieDane d;
  for (int i = 0; i < n - 1; ++i) {
    TPolecenie p;
    switch (i % 10) {
      case 7:
        p.kl.typ = tkMouse;
        p.kl.m_Mouse = static_cast<TKeyMouse>(i % 3);  // buttons only: no command for moves
        break;
      case 8:
        p.kl.typ = tkVornMsg;
        p.kl.dm_Msg = i;
        break;
      case 9:
        p.kl.typ = tkProc;
        p.kl.p_Nazwa = u"proc";
        break;
      default:
        p.kl.typ = tkKey;
        p.kl.k_Key = {static_cast<std::uint32_t>(0x30 + i % 43), static_cast<std::uint32_t>(0x02 + i % 50)};
    }
    TWarunek w;
    w.typ = twIfVar;
    w.iv_Nazwa = u"TRYB";
    w.iv_Por = tpRow;
    w.iv_Wart = i;
    p.war = {w};
    TRozkaz r;
    r.typ = trMapKey;
    r.k_vkCode = 0x43;
    r.k_OperMapKey = tmkPress;
    p.rozk = {r};
    d.Pol.push_back(std::move(p));
  }
  TPolecenie f1;
  f1.kl.typ = tkKey;
  f1.kl.k_Key = {kWyzwalacz, kWyzwalaczSc};
  TRozkaz r;
  r.typ = trMapKey;
  r.k_vkCode = 0x43;
  r.k_OperMapKey = tmkPress;
  f1.rozk = {r};
  d.Pol.push_back(std::move(f1));
  return d;
}

struct TSrodowisko {
  TPortyBench porty;
  std::unique_ptr<TSilnik> silnik;
  explicit TSrodowisko(int n) {
    silnik = std::make_unique<TSilnik>(TPorty{&porty, &porty, &porty, &porty, &porty, &porty, &porty});
    porty.silnik = silnik.get();
    silnik->Zaladuj(Konfiguracja(n));
    silnik->Uzbroj();
  }
};

TSrodowisko& Srodowisko(int n) {
  static std::map<int, std::unique_ptr<TSrodowisko>> cache;
  auto& s = cache[n];
  if (!s) s = std::make_unique<TSrodowisko>(n);
  return *s;
}

void BM_HookUnmatchedKey(benchmark::State& state) {
  TSilnik& s = *Srodowisko(static_cast<int>(state.range(0))).silnik;
  bool down = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.HookKlawiatury(down ? WmKeyDown : WmKeyUp, kNieuzywany, kNieuzywanySc, 0, 0));
    down = !down;
  }
}
BENCHMARK(BM_HookUnmatchedKey)->Arg(10)->Arg(1000)->Arg(10000);

void BM_HookUnmatchedMouseMove(benchmark::State& state) {
  TSilnik& s = *Srodowisko(static_cast<int>(state.range(0))).silnik;
  for (auto _ : state) benchmark::DoNotOptimize(s.HookMyszy(WmMouseMove, 0, 0));
}
BENCHMARK(BM_HookUnmatchedMouseMove)->Arg(10)->Arg(1000)->Arg(10000);

// One key-down and its key-up of F1; the command sends C down and C up, each
// going through the hook again (unmatched there).
void BM_HookMatchedKeySynthesizingTwo(benchmark::State& state) {
  TSrodowisko& e = Srodowisko(static_cast<int>(state.range(0)));
  TSilnik& s = *e.silnik;
  const std::uint64_t przed = e.porty.wyslane;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.HookKlawiatury(WmKeyDown, kWyzwalacz, kWyzwalaczSc, 0, 0));
    benchmark::DoNotOptimize(s.HookKlawiatury(WmKeyUp, kWyzwalacz, kWyzwalaczSc, 0x80, 0));
  }
  if (e.porty.wyslane - przed != 2 * static_cast<std::uint64_t>(state.iterations()))
    state.SkipWithError("the F1 command did not send its two keys");
}
BENCHMARK(BM_HookMatchedKeySynthesizingTwo)->Arg(10)->Arg(1000)->Arg(10000);

// A stored hash of a four-key password with that many iterations. The hash
// itself is zeros: no typed keys match, so every key-down hashes in full.
std::u16string HashHasla(std::uint32_t iteracje) {
  std::u16string out(ZnacznikHasla);
  for (char c : std::to_string(iteracje)) out += static_cast<char16_t>(c);
  out += u"$4$" + std::u16string(2 * DlugoscSoliHasla, u'0') + u"$" + std::u16string(64, u'0');
  return out;
}

// One key-down and key-up of a wrong key while locked, once the lock holds as
// many keys as the password: the key-down computes the hash inside the hook.
void BM_HookLockedKeyDown(benchmark::State& state) {
  TPortyBench porty;
  TSilnik s(TPorty{&porty, &porty, &porty, &porty, &porty, &porty, &porty});
  porty.silnik = &s;
  TWszystkieDane d;
  d.konf.pwd_Pwd = HashHasla(static_cast<std::uint32_t>(state.range(0)));
  s.Zaladuj(std::move(d));
  s.Uzbroj();
  s.Zablokuj();
  if (!s.KompBlokowany) {
    state.SkipWithError("the lock did not engage");
    return;
  }
  for (int i = 0; i < 4; ++i) s.HookKlawiatury(WmKeyDown, 'X', 0x2D, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.HookKlawiatury(WmKeyDown, 'X', 0x2D, 0, 0));
    benchmark::DoNotOptimize(s.HookKlawiatury(WmKeyUp, 'X', 0x2D, 0x80, 0));
  }
}
// At the editor's count, which is also the engine's cap (vo_rozk.h).
static_assert(IteracjeHasla == MaksIteracjeHaslaSilnika);
BENCHMARK(BM_HookLockedKeyDown)->Arg(MaksIteracjeHaslaSilnika)->Unit(benchmark::kMillisecond)->MinTime(0.3);

// The same check at the highest count the file format takes, which the engine
// refuses: what one key-down would cost if it did not.
void BM_PasswordCheckAtFileMaximum(benchmark::State& state) {
  const std::u16string zapisane = HashHasla(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SprawdzHaslo(zapisane, u"XXXX"));
}
BENCHMARK(BM_PasswordCheckAtFileMaximum)->Arg(MaksIteracjeHasla)->Unit(benchmark::kMillisecond)->Iterations(2);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vorn::bench::TZbieraczCzasow collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  auto t = [&](const char* n) { return collector.Ns(n); };
  const double maly = t("BM_HookUnmatchedKey/10");
  const double duzy = t("BM_HookUnmatchedKey/10000");
  if (maly > 0) {
    std::printf("unmatched key at 10,000 commands: %.1f ns (bar 1000 ns)\n", duzy);
    std::printf("RATIO hook_unmatched_10k_vs_10 %.2f\n", duzy / maly);
  }
  const double limit = t(("BM_HookLockedKeyDown/" + std::to_string(MaksIteracjeHaslaSilnika) + "/min_time:0.300").c_str());
  const double plik = t(("BM_PasswordCheckAtFileMaximum/" + std::to_string(MaksIteracjeHasla) + "/iterations:2").c_str());
  if (limit > 0 && plik > 0) {
    std::printf("locked key-down at the editor's %u iterations (the engine's cap): %.2f ms\n",
                MaksIteracjeHaslaSilnika, limit / 1e6);
    std::printf("one check at the file's maximum of %u (refused by the engine): %.1f ms\n", MaksIteracjeHasla,
                plik / 1e6);
    std::printf("RATIO password_file_maximum_vs_engine_cap %.1f\n", plik / limit);
  }
  return 0;
}

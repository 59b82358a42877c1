// The engine core fed a random configuration and a random sequence of events.
//
// The ports are fakes that answer at once; keys and mouse events the actions
// synthesize go back through the hook entries, as the system does with real
// synthetic input, so commands that trigger themselves nest for real. Checked:
// no crash, every verdict one of the two defined ones, the nesting of hook
// calls and the work done for one event both bounded, a lock only while a
// password can open it, and a key no command takes passes while unlocked.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_def.h"
#include "common/v_opis.h"
#include "engine/vo_def.h"
#include "tests/engine/fake_mysz.h"
#include "engine/vo_Okno_uklad.h"
#include "engine/vo_idle.h"
#include "engine/vo_proc_obliczenia.h"
#include "engine/vo_rozk.h"
#include "fuzz/fuzz_support.h"

namespace {

// Hook calls one outside event may cause, its synthesized events included. A
// real engine holds the whole desktop's input while it works through them; the
// engine matches at most MaksZdarzenZagniezdzonych of them, and each match sends
// a few more that pass unmatched.
constexpr long kMaxHookCallsPerEvent = 100000;
// Synthesized input nests at most this deep (the engine stops matching beyond
// MaksZagniezdzenie), plus the outside call and the one that is passed on.
constexpr int kMaxNesting = MaksZagniezdzenie + 2;

constexpr std::uint32_t kKeys[] = {65, 66, 67, 13, 160, 162, 164, 91};
constexpr std::uint32_t kScans[] = {0, 30, 48};
constexpr char16_t kNames[][4] = {u"x", u"X", u"y", u"\u017c"};

// A password of the old reversible form ("AB") and none; hashed ones cost a
// key derivation per typed key and are left to the unit tests.
const std::u16string& PasswordAB() {
  static const std::u16string p = KodujHasloStare(u"AB");
  return p;
}

template <class E>
E Enum(FuzzedDataProvider& in) {
  // Mostly declared values, now and then anything a file could hold.
  const auto raw = in.ConsumeIntegral<std::uint8_t>();
  return static_cast<E>(raw < 240 ? raw % LiczbaWartosci<E> : raw);
}

std::u16string Name(FuzzedDataProvider& in) { return kNames[in.ConsumeIntegralInRange<int>(0, 3)]; }

// Address texts as a user might type them, or anything.
std::u16string Address(FuzzedDataProvider& in) {
  static constexpr char16_t kAddresses[][20] = {u"255.255.255.0", u"192.168.1.0", u"10.0.0.1", u"1..2", u"300.-1.x.4.5", u""};
  if (in.ConsumeBool()) return kAddresses[in.ConsumeIntegralInRange<int>(0, 5)];
  const std::string raw = in.ConsumeRandomLengthString(24);
  return std::u16string(raw.begin(), raw.end());
}

// Records come from their descriptions: the fields of the chosen kind, each
// from a small set the events of this target meet (keys and scan codes the
// events send, names that recur, addresses, small numbers) or, now and then,
// anything its type holds.
template <class R>
void Field(FuzzedDataProvider& in, const TPole<R>& p, R& r);

TUstOkienka Placement(FuzzedDataProvider& in) {
  TUstOkienka u;
  for (const TPole<TUstOkienka>& p : PolaUstOkienka()) Field(in, p, u);
  return u;
}

template <class R>
void Field(FuzzedDataProvider& in, const TPole<R>& p, R& r) {
  switch (p.typ) {
    case TTypPola::Logiczny: p.UstawLiczbe(r, in.ConsumeBool()); break;
    case TTypPola::Wyliczenie: {
      // Mostly declared values, now and then anything a file could hold.
      const auto raw = in.ConsumeIntegral<std::uint8_t>();
      p.UstawLiczbe(r, raw < 240 ? raw % p.liczbaWartosci : raw);
      break;
    }
    case TTypPola::Naturalna:
      if (p.nazwa == u"ScanCode") p.UstawLiczbe(r, kScans[in.ConsumeIntegralInRange<int>(0, 2)]);
      else if (in.ConsumeBool()) p.UstawLiczbe(r, kKeys[in.ConsumeIntegralInRange<int>(0, 7)]);
      else p.UstawLiczbe(r, in.ConsumeIntegral<std::uint32_t>());
      break;
    case TTypPola::Liczba:
      p.UstawLiczbe(r, in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int32_t>(-2, 3) : in.ConsumeIntegral<std::int32_t>());
      break;
    case TTypPola::Tekst: p.Tekst(r) = p.nazwa.starts_with(u"ipm_") ? Address(in) : Name(in); break;
    case TTypPola::Znak: p.UstawLiczbe(r, in.ConsumeIntegral<char16_t>()); break;
    case TTypPola::Ust: p.Ust(r) = Placement(in); break;
  }
}

template <class R>
R Record(FuzzedDataProvider& in) {
  R r;
  r.typ = Enum<decltype(r.typ)>(in);
  DlaPolRodzaju(r, [&](const TPole<R>& p) { Field(in, p, r); });
  return r;
}

TWszystkieDane Configuration(FuzzedDataProvider& in) {
  TWszystkieDane d;
  d.konf.ok_Pokazuj = in.ConsumeBool();
  d.konf.ok_Ust = Placement(in);
  if (in.ConsumeBool()) d.konf.pwd_Pwd = PasswordAB();
  const int commands = in.ConsumeIntegralInRange<int>(0, 10);
  for (int c = 0; c < commands; ++c) {
    TPolecenie p;
    p.kl = Record<TKlawisz>(in);
    const int conditions = in.ConsumeIntegralInRange<int>(0, 2);
    for (int i = 0; i < conditions; ++i) p.war.push_back(Record<TWarunek>(in));
    const int actions = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < actions; ++i) p.rozk.push_back(Record<TRozkaz>(in));
    d.Pol.push_back(std::move(p));
  }
  return d;
}

bool AnyKeyCommand(const TPolecenia& pol, std::uint32_t vk, std::uint32_t scan) {
  for (const TPolecenie& p : pol)
    if (p.kl.typ == tkKey && p.kl.k_Key.vkCode == vk && p.kl.k_Key.ScanCode == scan) return true;
  return false;
}

class Bench final : public IInput, public IShell, public IWindows, public IClock, public IServices, public IPopup,
                    public IHost {
 public:
  Bench() : engine(TPorty{this, this, this, this, this, this, this}) { engine.UstawSciezkeProgramu(u"C:\\Vorn\\Vorn.exe"); }

  // One outside event: counts the work it causes and checks its verdict.
  template <class F>
  TWerdykt Outside(F&& call) {
    calls_ = 0;
    const TWerdykt w = call();
    Verdict(w);
    return w;
  }

  TWerdykt Key(std::uint32_t message, std::uint32_t vk, std::uint32_t scan, std::uint32_t flags, std::uintptr_t extra) {
    if ((message == WmKeyDown || message == WmSysKeyDown) && AnyKeyCommand(engine.Dane().Pol, vk, scan))
      takenDown.insert(TIndeksPolecen::Klucz(vk, scan));
    Enter();
    const TWerdykt w = engine.HookKlawiatury(message, vk, scan, flags, extra);
    Leave(w);
    return w;
  }
  TWerdykt Mouse(std::uint32_t message, std::uint32_t data, std::uintptr_t extra) {
    Enter();
    const TWerdykt w = engine.HookMyszy(message, data, extra);
    Leave(w);
    return w;
  }

  bool keyboardHook = false;
  bool mouseHook = false;
  bool saver = false;
  bool programActive = false;
  bool ipMask = false;
  TUchwyt window = 0;  // the one window there is, 0 = none
  std::u16string windowProgram;
  std::uint32_t now = 1000000;
  std::uint32_t lastInput = 1000000;
  std::array<std::int16_t, 256> keyState{};
  std::optional<TWszystkieDane> nextFile;
  // Keys a command took the key-down of, at any depth: their key-up belongs to
  // that command even after a reload removed it, so it may be swallowed.
  std::set<std::uint64_t> takenDown;
  int brightness = 50;
  TSilnik engine;

  // ---- IInput
  void SendKey(std::uint8_t vk, bool, bool up, std::uintptr_t tag) override {
    keyState[vk] = up ? 0 : static_cast<std::int16_t>(0x8000);
    if (keyboardHook) (void)Key(up ? WmKeyUp : WmKeyDown, vk, 0, 0x10 | (up ? 0x80 : 0), tag);
  }
  void SendMouse(std::uint32_t flags, std::int32_t, std::int32_t, std::int32_t data, std::uintptr_t tag) override {
    if (!mouseHook) return;
    const std::uint32_t msg = KomunikatZdarzeniaMyszy(flags);
    if (msg == 0) return;
    (void)Mouse(msg, static_cast<std::uint32_t>(data) << 16, tag);
  }
  TPoint CursorPos() override { return cursor_; }
  void SetCursorPos(TPoint pt) override { cursor_ = pt; }
  std::int16_t KeyState(std::uint32_t vk) override { return vk < 256 ? keyState[vk] : 0; }

  // ---- IShell
  bool Open(const std::u16string&, bool) override {
    Work();
    return true;
  }

  // ---- IWindows
  TUchwyt FindTopWindow(const std::u16string&) override { return window; }
  std::vector<TUchwyt> TopWindowsOfClass(const std::u16string&) override {
    return window ? std::vector<TUchwyt>{window} : std::vector<TUchwyt>{};
  }
  std::intptr_t Send(TUchwyt, std::uint32_t, std::uintptr_t, std::intptr_t) override { return Work(), 1; }
  bool Post(TUchwyt, std::uint32_t, std::uintptr_t, std::intptr_t) override { return Work(), true; }
  bool IsWindow(TUchwyt h) override { return h != 0 && h == window; }
  void SendCopyData(TUchwyt h, const TKeyCopyData&) override {
    FUZZ_CHECK(h != 0, "a captured key sent to no window");
    Work();
  }
  TUchwyt Foreground() override { return window; }
  bool GetPlacement(TUchwyt h, TUmiejscowienie& out) override {
    if (h == 0 || h != window) return false;
    out = placement_;
    return true;
  }
  bool SetPlacement(TUchwyt, const TUmiejscowienie& p) override {
    placement_ = p;
    return true;
  }
  std::vector<TProstokat> MonitorWorkAreas() override { return monitors_; }

  // ---- IClock
  std::uint32_t TickCount() override { return now; }
  std::uint32_t LastInputTick() override { return lastInput; }
  void Wait(std::uint32_t ms) override { now += ms; }

  // ---- IServices
  // The services do here the arithmetic the Windows layer does around its calls.
  void SterujCD(const std::u16string& naped, TCDCommand cmd) override {
    Work();
    std::u16string dysk;
    TCDCommand wynik = cmdOpen_;
    if (trays_.Przelicz(naped, cmd, dysk, wynik)) FUZZ_CHECK(wynik == cdcOpen || wynik == cdcClose);
  }
  int PodajJasnosc() override { return brightness; }
  void UstawJasnosc(int v) override {
    FUZZ_CHECK(v >= 0 && v <= 100, std::to_string(v));
    TRampaGamma rampa;
    RampaJasnosci(v, rampa);
    FUZZ_CHECK(JasnoscRampy(rampa) == v, std::to_string(v));
    brightness = v;
  }
  void UstawTekstSchowka(const std::u16string&) override { Work(); }
  std::u16string NazwaProcesuOkna(TUchwyt h) override { return h == window ? windowProgram : std::u16string(); }
  bool CzyProgramAktywny(const std::u16string&) override { return programActive; }
  bool CzyWygaszaczPracuje() override { return saver; }
  bool SprawdzMaskeIP(const std::u16string& maska, const std::u16string& wartosc, bool neg) override {
    (void)MaskaIPPasuje(address_, maska, wartosc, neg);
    return ipMask;
  }

  // ---- IPopup
  void PokazObrazek(const std::u16string&, const TUstOkienka& ust, bool) override {
    Work();
    Place(ust, 64, 64);
  }
  void PokazNapis(const std::u16string& tekst, TColor, TColor, const TUstOkienka& ust, bool) override {
    Work();
    const TUkladNapisu u = UkladNapisu(static_cast<std::int32_t>(tekst.size()) * 9, 16, ust.Transparent);
    Place(ust, u.W, u.H);
  }
  void PokazIkone(const std::u16string&) override { Work(); }
  void UkryjOkienko() override {}

  // ---- IHost
  void ZalozHooki(bool mysz) override {
    keyboardHook = true;
    mouseHook = mysz;
  }
  void ZdejmijHooki() override { keyboardHook = mouseHook = false; }
  void UruchomIdle() override {}
  void ZatrzymajIdle() override {}
  void WczytajDane(TWszystkieDane& dane) override {
    if (nextFile) dane = *nextFile;
  }

  void SetMonitors(std::vector<TProstokat> m) { monitors_ = std::move(m); }
  void SetAddress(std::u16string a) { address_ = std::move(a); }

 private:
  static void Verdict(TWerdykt w) {
    const auto raw = static_cast<unsigned>(w);
    FUZZ_CHECK(w == TWerdykt::Przepusc || w == TWerdykt::Polknij, std::to_string(raw));
  }
  void Work() { FUZZ_CHECK(++calls_ <= kMaxHookCallsPerEvent * 4, "one event keeps the engine busy without end"); }
  void Enter() {
    ++depth_;
    FUZZ_CHECK(depth_ <= kMaxNesting, "hook calls nest without bound");
    FUZZ_CHECK(++calls_ <= kMaxHookCallsPerEvent, "one event causes too many synthesized events");
  }
  void Leave(TWerdykt w) {
    --depth_;
    Verdict(w);
  }

  void Place(const TUstOkienka& ust, std::int32_t w, std::int32_t h) {
    const TProstokat screen = monitors_.empty() ? TProstokat{0, 0, 1920, 1080} : monitors_.front();
    (void)PolozenieOkienka(ust, screen.Right, screen.Bottom, w, h);
  }

  int depth_ = 0;
  TOtwarteNapedy trays_;
  TCDCommand cmdOpen_ = cdcOpen;
  std::u16string address_ = u"192.168.1.20";
  long calls_ = 0;
  TPoint cursor_{100, 200};
  TUmiejscowienie placement_;
  std::vector<TProstokat> monitors_{{0, 0, 1920, 1080}};
};

void CheckLock(const Bench& b) {
  if (b.engine.KompBlokowany)
    FUZZ_CHECK(DlugoscHasla(b.engine.Dane().konf.pwd_Pwd) > 0, "locked without a password that could open it");
  FUZZ_CHECK(b.engine.PozycjaHasla >= 1, std::to_string(b.engine.PozycjaHasla));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Bench b;
  b.engine.Zaladuj(Configuration(in));
  b.engine.Uzbroj();
  CheckLock(b);

  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
      case 0:
      case 1:
      case 2: {  // a key
        static constexpr std::uint32_t kMessages[] = {WmKeyDown, WmKeyUp, WmSysKeyDown, WmSysKeyUp, 0, 258};
        const std::uint32_t message = kMessages[in.ConsumeIntegralInRange<int>(0, 5)];
        const std::uint32_t vk = in.ConsumeBool() ? kKeys[in.ConsumeIntegralInRange<int>(0, 7)] : in.ConsumeIntegral<std::uint32_t>();
        const std::uint32_t scan = in.ConsumeBool() ? kScans[in.ConsumeIntegralInRange<int>(0, 2)] : in.ConsumeIntegral<std::uint32_t>();
        const std::uint32_t flags = in.ConsumeIntegral<std::uint32_t>();
        const std::uintptr_t extra = in.ConsumeBool() ? 0
                                     : in.ConsumeBool() ? ZnacznikWejscia(in.ConsumeIntegral<std::uint8_t>())
                                                        : in.ConsumeIntegral<std::uint32_t>();
        const bool up = message == WmKeyUp || message == WmSysKeyUp;
        const bool wasFree = !b.engine.KompBlokowany && b.engine.OknoPrzechwytu == 0 &&
                             !AnyKeyCommand(b.engine.Dane().Pol, vk, scan) &&
                             !(up && b.takenDown.count(TIndeksPolecen::Klucz(vk, scan)) != 0);
        const TWerdykt w = b.Outside([&] { return b.Key(message, vk, scan, flags, extra); });
        if (wasFree) FUZZ_CHECK(w == TWerdykt::Przepusc, "a key no command takes was swallowed while unlocked");
        break;
      }
      case 3: {  // the mouse
        static constexpr std::uint32_t kMessages[] = {WmMouseMove,   WmLButtonDown, WmLButtonUp,  WmRButtonDown,
                                                      WmRButtonUp,   WmMButtonDown, WmMButtonUp,  WmMouseWheel,
                                                      523 /* X button */};
        const std::uint32_t message = kMessages[in.ConsumeIntegralInRange<int>(0, 8)];
        const std::uint32_t mouseData = in.ConsumeIntegral<std::uint32_t>();
        const std::uintptr_t extra = in.ConsumeBool() ? 0 : ZnacznikWejscia(in.ConsumeIntegralInRange<int>(0, 12));
        b.Outside([&] { return b.Mouse(message, mouseData, extra); });
        break;
      }
      case 4:
      case 5: {  // a thread message, the numbers of the engine and a few others
        const std::uint32_t msg = in.ConsumeBool() ? 1025 + in.ConsumeIntegralInRange<std::uint32_t>(0, 6)
                                                   : in.ConsumeIntegral<std::uint32_t>();
        std::uintptr_t w = in.ConsumeIntegral<std::uint32_t>();
        if (msg == WmVornPrzechwyt && in.ConsumeBool()) w = b.window;
        if (msg == WmVornPrzeladuj && in.ConsumeBool()) b.nextFile = Configuration(in);
        if ((msg == WmVornBezczynnosc || msg == WmVornInterwal) && in.ConsumeBool()) w %= 12;
        b.Outside([&] {
          const bool known = b.engine.ObsluzKomunikat(msg, w, 0);
          FUZZ_CHECK(known == (msg >= WmVornPrzechwyt && msg <= WmVornHistoria), std::to_string(msg));
          return TWerdykt::Przepusc;
        });
        break;
      }
      case 6: {  // the idle watcher's ticks, posted as the thread would
        TLicznikBezczynnosci licznik = b.engine.NowyLicznikBezczynnosci(b.saver);
        const int ticks = in.ConsumeIntegralInRange<int>(1, 5);
        for (int t = 0; t < ticks; ++t) {
          std::vector<TKomunikatWatku> posts;
          licznik.Tick(in.ConsumeBool(), in.ConsumeIntegral<std::uint32_t>(), posts);
          for (const TKomunikatWatku& m : posts) {
            b.Outside([&] {
              FUZZ_CHECK(b.engine.ObsluzKomunikat(m.msg, m.wParam, 0));
              return TWerdykt::Przepusc;
            });
          }
        }
        break;
      }
      case 7: {  // the world around changes
        b.saver = in.ConsumeBool();
        b.programActive = in.ConsumeBool();
        b.ipMask = in.ConsumeBool();
        b.window = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<TUchwyt>(1, 3);
        b.windowProgram = in.ConsumeBool() ? u"C:\\Vorn\\VornKonfig.exe" : u"other.exe";
        b.keyState[kKeys[in.ConsumeIntegralInRange<int>(0, 7)]] = in.ConsumeIntegral<std::int16_t>();
        b.now += in.ConsumeIntegral<std::uint16_t>();
        b.brightness = in.ConsumeIntegralInRange<int>(0, 100);
        std::vector<TProstokat> monitors;
        const int count = in.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 0; i < count; ++i)
          monitors.push_back({in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>(),
                              in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()});
        b.SetMonitors(std::move(monitors));
        b.SetAddress(Address(in));
        break;
      }
      case 8: {  // the hooks' guard
        b.lastInput = b.now - in.ConsumeIntegral<std::uint16_t>();
        if (b.engine.StrazHakow.Sprawdz(b.now, b.lastInput, in.ConsumeBool())) {
          b.engine.StrazHakow.Zalozono(b.now);
        }
        break;
      }
      case 9: {  // the password typed
        for (std::uint32_t vk : {65u, 66u}) {
          b.Outside([&] { return b.Key(WmKeyDown, vk, 30, 0, 0); });
          b.Outside([&] { return b.Key(WmKeyUp, vk, 30, 0x80, 0); });
        }
        break;
      }
    }
    CheckLock(b);
  }
  return 0;
}

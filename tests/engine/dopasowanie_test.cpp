// Key and mouse triggers: which command runs, which pass, and what the system
// is told about the event.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/v_daneXml.h"
#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

// Table-driven checks of how the engine matches input: a scenario holds the commands, the events
// to send, the expected verdict for each event and the expected log of effects. Przebiegnij builds
// a fresh stand per scenario, feeds the steps in order and compares both results. In the log "+67"
// is a synthesized press, "-67" a release, and a trailing "e" marks an extended key. The later
// tests leave the tables of steps and look at which hooks are installed and at capture, where keys
// go to the configurator's window instead of to commands.
constexpr std::uint32_t A = 65, C = 67, SC_A = 30;

// One input event. The flag mysz decides how a and b are read; down has no meaning for the mouse,
// since the message itself tells press from release.
struct TKrok {
  bool mysz = false;
  bool down = false;
  std::uint32_t a = 0;  // vk, or the mouse message
  // Signed because a wheel turned backwards gives a negative delta such as -120; scan codes are
  // cast back to unsigned when sent.
  std::int32_t b = 0;   // scan code, or the wheel delta
};
TKrok Dn(std::uint32_t vk, std::uint32_t scan = SC_A) { return {false, true, vk, static_cast<std::int32_t>(scan)}; }
TKrok Up(std::uint32_t vk, std::uint32_t scan = SC_A) { return {false, false, vk, static_cast<std::int32_t>(scan)}; }
TKrok Ms(std::uint32_t msg, std::int32_t wheel = 0) { return {true, false, msg, wheel}; }

struct TScenariusz {
  const char* nazwa;
  TPolecenia pol;
  std::vector<TKrok> kroki;
  // Must have as many letters as there are steps, since the two strings are compared whole.
  std::string werdykty;  // P or S per step
  std::vector<std::string> log;
  bool zablokowany = false;  // engage the lock (password "QQ") before the steps
};

TPolecenia Pol(std::initializer_list<TPolecenie> l) { return TPolecenia(l); }

void Przebiegnij(const TScenariusz& s) {
  SCOPED_TRACE(s.nazwa);
  // A new engine for each scenario, so no held key, variable or log entry leaks into the next one.
  auto st = std::make_unique<TStanowisko>();
  st->Start(s.pol, s.zablokowany ? KodujHasloStare(u"QQ") : std::u16string());
  // Set directly instead of through a lock command, so a scenario needs no Blokuj among its
  // commands and no lock event fires.
  st->silnik.KompBlokowany = s.zablokowany;
  std::string werdykty;
  for (const TKrok& k : s.kroki) {
    const TWerdykt w = k.mysz ? st->Mysz(k.a, k.b) : st->Klawisz(k.down, k.a, static_cast<std::uint32_t>(k.b));
    werdykty += Werdykt(w);
  }
  EXPECT_EQ(s.werdykty, werdykty);
  EXPECT_EQ(s.log, st->log);
}

TEST(Dopasowanie, KeyScenarios) {
  // Numbers worth knowing: 44 is 300 cut to 8 bits, so its passing shows that triggers are
  // compared in full width. Sending does cut: 0x1043 goes out as 0x43, which is 67. A release is
  // decided together with its press, so rows with Dn and Up show the same letter twice. In the
  // Ctrl+C row the up pass walks the actions backwards, releasing C before Ctrl. In the last row
  // the first command is not allowed while locked, and that ends the search with the key
  // swallowed.
  const TScenariusz tabela[] = {
      {"unmatched key passes both ways", Pol({KlawiszP(A, SC_A, {Schowek(u"x")})}), {Dn(C), Up(C)}, "PP", {}},
      {"another scan code does not match", Pol({KlawiszP(A, SC_A, {Schowek(u"x")})}), {Dn(A, 31), Up(A, 31)}, "PP",
       {}},
      {"a virtual-key code above 255 matches only itself", Pol({KlawiszP(300, 5, {Schowek(u"big")})}),
       {Dn(300, 5), Dn(44, 5)}, "SP", {"clipboard big"}},
      {"only the first of two commands for one key runs",
       Pol({KlawiszP(A, SC_A, {Schowek(u"1")}), KlawiszP(A, SC_A, {Schowek(u"2")})}),
       {Dn(A), Up(A)},
       "SS",
       {"clipboard 1"}},
      {"failing conditions hand the key to the next command",
       Pol({KlawiszP(A, SC_A, {Schowek(u"1")}, {JesliZmienna(u"X", tpRow, 0)}), KlawiszP(A, SC_A, {Schowek(u"2")})}),
       {Dn(A)},
       "S",
       {"clipboard 2"}},
      {"all conditions failing leaves the key to the system",
       Pol({KlawiszP(A, SC_A, {Schowek(u"1")}, {JesliZmienna(u"X", tpRow, 0)})}),
       {Dn(A), Up(A)},
       "PP",
       {}},
      {"Ctrl+C: pressed in order at key-down, released in reverse at key-up",
       Pol({KlawiszP(A, SC_A, {SysKey(ksLCtrl), MapKey(C)})}),
       {Dn(A), Up(A)},
       "SS",
       {"+162e", "+67", "-67", "-162e"}},
      {"system keys are all extended, the left ones too",
       Pol({KlawiszP(A, SC_A, {SysKey(ksLCtrl, tmkPress), SysKey(ksRCtrl, tmkPress), SysKey(ksLAlt, tmkPress),
                               SysKey(ksRAlt, tmkPress), SysKey(ksLShift, tmkPress), SysKey(ksRShift, tmkPress)})}),
       {Dn(A)},
       "S",
       {"+162e", "-162e", "+163e", "-163e", "+164e", "-164e", "+165e", "-165e", "+160e", "-160e", "+161e",
        "-161e"}},
      {"tmkPress: a whole press at key-down, nothing at key-up",
       Pol({KlawiszP(A, SC_A, {MapKey(C, tmkPress)})}),
       {Dn(A), Up(A)},
       "SS",
       {"+67", "-67"}},
      {"tmkDown: a press at key-down only", Pol({KlawiszP(A, SC_A, {MapKey(C, tmkDown)})}), {Dn(A), Up(A)}, "SS",
       {"+67"}},
      {"tmkUp: a release at key-down only", Pol({KlawiszP(A, SC_A, {MapKey(C, tmkUp)})}), {Dn(A), Up(A)}, "SS",
       {"-67"}},
      {"a virtual-key code is sent in 8 bits", Pol({KlawiszP(A, SC_A, {MapKey(0x1043, tmkPress)})}), {Dn(A)}, "S",
       {"+67", "-67"}},
      {"trUnblockKey lets both events through", Pol({KlawiszP(A, SC_A, {Schowek(u"x"), Przepusc()})}),
       {Dn(A), Up(A)}, "PP", {"clipboard x"}},
      {"trUnblockKey inside a procedure does not let the caller's key through",
       Pol({KlawiszP(A, SC_A, {Procedura(u"p")}), ProceduraP(u"P", {Przepusc(), Schowek(u"in")})}),
       {Dn(A), Up(A)},
       "SS",
       {"clipboard in"}},
      {"locked: a key with no command is swallowed", Pol({KlawiszP(A, SC_A, {Schowek(u"x")})}), {Dn(C), Up(C)},
       "SS", {}, true},
      {"locked: a command marked to run while locked fires",
       Pol({KlawiszP(A, SC_A, {Schowek(u"x"), Przepusc()}, {}, true)}),
       {Dn(A), Up(A)},
       "PP",
       {"clipboard x"},
       true},
      {"locked: the first command decides, a later marked one never runs",
       Pol({KlawiszP(A, SC_A, {Schowek(u"1")}), KlawiszP(A, SC_A, {Schowek(u"2"), Przepusc()}, {}, true)}),
       {Dn(A), Up(A)},
       "SS",
       {},
       true},
  };
  for (const TScenariusz& s : tabela) Przebiegnij(s);
}

TEST(Dopasowanie, SystemKeyMessagesAreKeyDownAndUp) {
  TStanowisko st;
  st.Start({KlawiszP(A, SC_A, {MapKey(C)})});
  // A key pressed while Alt is held arrives as a system key message; flag 0x20 says that Alt is
  // down.
  EXPECT_EQ(TWerdykt::Polknij, st.silnik.HookKlawiatury(WmSysKeyDown, A, SC_A, 0x20, 0));
  // 0xA0 is 0x80 for a release plus 0x20 for Alt.
  EXPECT_EQ(TWerdykt::Polknij, st.silnik.HookKlawiatury(WmSysKeyUp, A, SC_A, 0xA0, 0));
  // Passed on without running a pass: the log below has one press and one release, both from the
  // two calls before.
  EXPECT_EQ(TWerdykt::Przepusc, st.silnik.HookKlawiatury(0x0100 + 8, A, SC_A, 0, 0));  // not a key message
  EXPECT_EQ((std::vector<std::string>{"+67", "-67"}), st.log);
}

TEST(Dopasowanie, MouseScenarios) {
  // A button has two events, one for each pass, but a move and a wheel notch have a single one.
  // For a move just the up pass runs, so MapKey(C) gives "-67" while the start of x.exe and the
  // tmkPress key, which belong to the down pass, leave nothing. For a notch both passes run at
  // once: +120 gives "+67", "-67". The raw numbers are Windows messages: 523 is an X button press,
  // 515 a left double click and 526 the horizontal wheel.
  const TScenariusz tabela[] = {
      {"a button runs the down pass at press and the up pass at release",
       Pol({MyszP(kmLBtn, {MapKey(C)})}),
       {Ms(WmLButtonDown), Ms(WmLButtonUp)},
       "SS",
       {"+67", "-67"}},
      {"each button maps to its own trigger",
       Pol({MyszP(kmRBtn, {MapKey(1)}), MyszP(kmMBtn, {MapKey(2)})}),
       {Ms(WmRButtonDown), Ms(WmRButtonUp), Ms(WmMButtonDown), Ms(WmMButtonUp), Ms(WmLButtonDown)},
       "SSSSP",
       {"+1", "-1", "+2", "-2"}},
      {"a move runs only the up pass",
       Pol({MyszP(kmMove, {MapKey(C), Uruchom(u"x.exe"), MapKey(1, tmkPress)})}),
       {Ms(WmMouseMove), Ms(WmMouseMove)},
       "SS",
       {"-67", "-67"}},
      {"a wheel notch runs both passes; the direction picks the command",
       Pol({MyszP(kmWheelFw, {MapKey(C)}), MyszP(kmWheelBk, {MapKey(1)})}),
       {Ms(WmMouseWheel, 120), Ms(WmMouseWheel, -120)},
       "SS",
       {"+67", "-67", "+1", "-1"}},
      {"trUnblockKey on a wheel command lets the notch through",
       Pol({MyszP(kmWheelFw, {Przepusc()})}),
       {Ms(WmMouseWheel, 120), Ms(WmMouseWheel, -120)},
       "PP",
       {}},
      {"X buttons, double clicks and the horizontal wheel are never matched",
       Pol({MyszP(kmLBtn, {MapKey(C)}), MyszP(kmWheelBk, {MapKey(C)})}),
       {Ms(523), Ms(515), Ms(526, -120)},
       "PPP",
       {}},
      {"locked: unknown mouse messages and unmatched moves are swallowed",
       Pol({MyszP(kmLBtn, {MapKey(C)})}),
       {Ms(523), Ms(WmMouseMove), Ms(WmLButtonDown)},
       "SSS",
       {},
       true},
      {"locked: a marked mouse command runs",
       Pol({MyszP(kmLBtn, {MapKey(C), Przepusc()}, {}, true)}),
       {Ms(WmLButtonDown)},
       "P",
       {"+67"},
       true},
  };
  for (const TScenariusz& s : tabela) Przebiegnij(s);
}

TEST(Dopasowanie, MouseHookOnlyWhenSomethingNeedsIt) {
  TPolecenie zKomentarzem = KomentarzP();
  // Gives the comment a lock action, which would call for the mouse hook if comments were still
  // counted at arming.
  zKomentarzem.rozk = {Blokuj()};
  const struct {
    const char* nazwa;
    TPolecenia pol;
    const char* hooki;
  } tabela[] = {
      {"keys only", {KlawiszP(A, SC_A, {MapKey(C)}), KomunikatP(1, {Uruchom(u"x")})}, "hooks keyboard"},
      {"a mouse trigger", {KlawiszP(A, SC_A, {MapKey(C)}), MyszP(kmMove, {})}, "hooks keyboard+mouse"},
      {"a lock action anywhere", {KomunikatP(1, {Schowek(u"x"), Blokuj()})}, "hooks keyboard+mouse"},
      {"a comment is gone at start-up", {zKomentarzem}, "hooks keyboard"},
  };
  for (const auto& t : tabela) {
    TStanowisko st;
    TWszystkieDane d;
    d.Pol = t.pol;
    // Loading and arming are called directly here, and the hook entry is the first thing they
    // write to the log.
    st.silnik.Zaladuj(d);
    st.silnik.Uzbroj();
    // front() on an empty vector is undefined, so the test has to stop here if nothing was logged.
    ASSERT_FALSE(st.log.empty());
    EXPECT_EQ(t.hooki, st.log.front()) << t.nazwa;
  }
}

TEST(Dopasowanie, CaptureForwardsEveryKeyAndFiresNothing) {
  TStanowisko st;
  // Spelled in another letter case than elsewhere, so the request is accepted only if the
  // comparison ignores case.
  st.okna[77] = {u"TMainForm", u"c:\\VORN\\vornkonfig.EXE"};
  st.Start({KlawiszP(A, SC_A, {MapKey(C)})});
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 77, 0);
  EXPECT_EQ(TWerdykt::Polknij, st.Klawisz(true, A, SC_A, 0, 0x20));
  EXPECT_EQ(TWerdykt::Polknij, st.Klawisz(false, 162, 29, 0, 0x01));
  // The fields are window, virtual key, scan code, flags and down. Flags 32 is the 0x20 passed in;
  // 129 is 0x01 plus 0x80, which is added for a release.
  EXPECT_EQ((std::vector<std::string>{"copy 77 65 30 32 1", "copy 77 162 29 129 0"}), st.log);

  st.log.clear();
  // Window 0 ends capture, and the same key runs its command again.
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 0, 0);
  EXPECT_EQ(TWerdykt::Polknij, st.Klawisz(true, A, SC_A));
  EXPECT_EQ((std::vector<std::string>{"+67"}), st.log);
}

TEST(Dopasowanie, CaptureEndsWhenTheWindowIsGone) {
  TStanowisko st;
  st.okna[77] = {u"TMainForm", u"C:\\Vorn\\VornKonfig.exe"};
  st.Start({});
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 77, 0);
  // The engine gets no notice that the window closed; it finds out at the next key, clears
  // OknoPrzechwytu and handles that key in the normal way.
  st.okna.erase(77);
  EXPECT_EQ(TWerdykt::Przepusc, st.Klawisz(true, A, SC_A));
  EXPECT_EQ(0u, st.silnik.OknoPrzechwytu);
  EXPECT_TRUE(st.log.empty());
}

TEST(Dopasowanie, CaptureOnlyForTheConfiguratorBesideTheEngine) {
  const struct {
    const char* proces;
    bool przyjete;
  } tabela[] = {
      {"C:\\Vorn\\VornKonfig.exe", true},
      {"c:/vorn/VORNKONFIG.EXE", true},
      {"C:\\Other\\VornKonfig.exe", false},
      {"VornKonfig.exe", false},  // a bare name: the process could not be inspected
      {"C:\\Vorn\\VornKonfig.exe.evil", false},
      {"", false},
  };
  for (const auto& t : tabela) {
    TStanowisko st;
    // Widens char by char, which is correct for these plain ASCII paths.
    st.okna[77] = {u"TMainForm", std::u16string(t.proces, t.proces + std::strlen(t.proces))};
    st.Start({});
    // True for refused requests as well: the result says that the message was handled, not that
    // capture was granted.
    EXPECT_TRUE(st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 77, 0));
    EXPECT_EQ(t.przyjete ? 77u : 0u, st.silnik.OknoPrzechwytu) << t.proces;
  }
}

// The window's image path and the engine's own path may spell one file
// differently; when both files can be opened, their identity decides.
TEST(Dopasowanie, CaptureComparesFileIdentityWhenBothFilesOpen) {
  const struct {
    const char16_t* proces;
    int tozsamosc;  // 0: the file cannot be opened
    bool przyjete;
  } tabela[] = {
      {u"C:\\VORN~1\\VORNKO~1.EXE", 1, true},     // a short-name spelling of the file beside the engine
      {u"X:\\VornKonfig.exe", 1, true},           // a substituted drive or a hard link
      {u"C:\\Vorn\\VornKonfig.exe", 1, true},
      {u"D:\\Inny\\VornKonfig.exe", 2, false},    // another copy is another file
      {u"C:\\VORN~1\\VORNKO~1.EXE", 0, false},    // cannot be opened: the text decides
  };
  for (const auto& t : tabela) {
    TStanowisko st;
    st.okna[77] = {u"TMainForm", t.proces};
    // The configurator beside the engine has identity 1 in every row, so a row with 1 names the
    // same file and a row with 2 a different one.
    st.pliki[u"C:\\Vorn\\VornKonfig.exe"] = 1;
    // Identity 0 leaves the path out of the map, so it cannot be opened. The short-name text
    // differs from the long path, and the request is refused.
    if (t.tozsamosc != 0) st.pliki[t.proces] = t.tozsamosc;
    st.Start({});
    st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 77, 0);
    EXPECT_EQ(t.przyjete ? 77u : 0u, st.silnik.OknoPrzechwytu) << Waskie(t.proces);
  }
}

TEST(Dopasowanie, RefusedCaptureRequestKeepsTheCurrentCapture) {
  TStanowisko st;
  st.okna[77] = {u"TMainForm", u"C:\\Vorn\\VornKonfig.exe"};
  st.okna[88] = {u"Spy", u"C:\\Temp\\spy.exe"};
  st.Start({});
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 77, 0);
  // A refusal must not act like a request with window 0, which would end the running capture.
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 88, 0);
  EXPECT_EQ(77u, st.silnik.OknoPrzechwytu);
}

}  // namespace
}  // namespace vorn::test

// Triggers that do not come from input: messages, events, user idle time and
// intervals; arming, reloading and the idle watcher's timing.
#include <gtest/gtest.h>

#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

using TLog = std::vector<std::string>;

// Matching does not stop at the first hit: a, b and the marked command all run, in file order.
// Command c is skipped because its condition wants a locked computer.
TEST(Wyzwalacze, MessageRunsEveryMatchingCommandInOrder) {
  TStanowisko st;
  st.Start({KomunikatP(5, {Schowek(u"a")}), KomunikatP(6, {Schowek(u"other")}), KomunikatP(5, {Schowek(u"b")}),
            KomunikatP(5, {Schowek(u"c")}, {JesliZablokowany(true)}), KomunikatP(-3, {Schowek(u"negative")}),
            KomunikatP(5, {Schowek(u"locked")}, {}, true)});
  EXPECT_TRUE(st.silnik.ObsluzKomunikat(WmVornKomunikat, 5, 0));
  EXPECT_EQ((TLog{"clipboard a", "clipboard b", "clipboard locked"}), st.log);
  st.log.clear();
  // On a 64-bit build this wParam is a large positive number, so it equals -3 only after it is cut
  // to 32 bits and read as signed.
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 0xFFFFFFFDu, 0);  // -3 as the sender's 32-bit wParam
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 7, 0);
  EXPECT_EQ((TLog{"clipboard negative"}), st.log);
  st.log.clear();
  // Now the condition of c holds too, yet c stays silent: the lock mark is checked apart from the
  // conditions, and a condition on the lock does not replace it.
  st.silnik.KompBlokowany = true;
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 5, 0);
  EXPECT_EQ((TLog{"clipboard locked"}), st.log) << "while locked only marked message commands";
}

TEST(Wyzwalacze, EventsRunWhileLockedAndScreenSaverMessagesMapToThem) {
  TStanowisko st;
  st.Start({ZdarzenieP(teScreenSaver_On, {Schowek(u"on")}), ZdarzenieP(teScreenSaver_Off, {Schowek(u"off")}),
            ZdarzenieP(teScreenSaver_On, {Schowek(u"on2")}),
            ZdarzenieP(teScreenSaver_On, {Schowek(u"no")}, {JesliZablokowany(false)})});
  st.silnik.KompBlokowany = true;
  st.silnik.ObsluzKomunikat(WmVornWygaszacz, 0, 0);
  st.silnik.ObsluzKomunikat(WmVornWygaszacz, 1, 0);
  // Only 0 means the saver came on; 77 is taken as off just like 1, which gives the second
  // "clipboard off".
  st.silnik.ObsluzKomunikat(WmVornWygaszacz, 77, 0);
  EXPECT_EQ((TLog{"clipboard on", "clipboard on2", "clipboard off", "clipboard off"}), st.log);
}

TEST(Wyzwalacze, IdleAndIntervalMessagesCheckIndexKindAndLock) {
  TStanowisko st;
  st.Start({IdleP(60, {Schowek(u"idle")}), InterwalP(3, {Schowek(u"interval")}),
            InterwalP(3, {Schowek(u"locked interval")}, true), KlawiszP('A', 0, {Schowek(u"key")})});
  const struct {
    std::uint32_t msg;
    // The index of the command in the list: 0 idle, 1 interval, 2 marked interval, 3 key. Index 4
    // is one past the end, and -1 becomes the largest unsigned value, so a single upper bound
    // check covers both.
    std::uintptr_t w;
    TLog log;
  } tabela[] = {
      {WmVornBezczynnosc, 0, {"clipboard idle"}},
      {WmVornInterwal, 1, {"clipboard interval"}},
      {WmVornBezczynnosc, 1, {}},  // an interval command by the idle message
      {WmVornInterwal, 0, {}},
      {WmVornInterwal, 3, {}},     // a key command
      {WmVornInterwal, 4, {}},     // out of range
      {WmVornBezczynnosc, static_cast<std::uintptr_t>(-1), {}},
  };
  for (const auto& t : tabela) {
    st.log.clear();
    st.silnik.ObsluzKomunikat(t.msg, t.w, 0);
    EXPECT_EQ(t.log, st.log) << t.msg << " " << t.w;
  }
  st.log.clear();
  // With the lock on, only index 2 carries the mark, so the same messages now leave the plain
  // interval and the idle command silent.
  st.silnik.KompBlokowany = true;
  st.silnik.ObsluzKomunikat(WmVornInterwal, 1, 0);
  st.silnik.ObsluzKomunikat(WmVornInterwal, 2, 0);
  st.silnik.ObsluzKomunikat(WmVornBezczynnosc, 0, 0);
  EXPECT_EQ((TLog{"clipboard locked interval"}), st.log);
  // False tells the caller that the message is not one of the engine's own.
  EXPECT_FALSE(st.silnik.ObsluzKomunikat(WmVornHistoria + 1, 0, 0));
  EXPECT_FALSE(st.silnik.ObsluzKomunikat(16, 0, 0));
}

TEST(Wyzwalacze, ArmingEmptiesVariablesFiresInitAndBuildsTheLists) {
  TStanowisko st;
  TWszystkieDane d;
  d.Pol = {KomentarzP(), IdleP(30, {}), ZdarzenieP(teInit, {UstawZmienna(u"started", 1), Schowek(u"init")}),
           InterwalP(3, {}), IdleP(60, {}), KomentarzP(), InterwalP(0, {})};
  st.silnik.Zaladuj(d);
  // Added between loading and arming, so its absence afterwards shows that arming itself empties
  // the list.
  st.silnik.ListaZmiennych.push_back({u"OLD", 1});
  st.silnik.Uzbroj();
  EXPECT_EQ((TLog{"hooks keyboard", "clipboard init", "idle stop", "idle start"}), st.log);
  // STARTED survives, so the variables are emptied before the init event fires. The name is stored
  // in capitals.
  EXPECT_EQ((TListaVar{{u"STARTED", 1}}), st.silnik.ListaZmiennych);
  EXPECT_EQ(5u, st.silnik.Dane().Pol.size()) << "comments are removed at start-up";
  // Indices count the list after the comments are gone: idle 30 is 0, init 1, interval 3 is 2,
  // idle 60 is 3 and interval 0 is 4. Lists built before the removal would point at the wrong
  // commands.
  EXPECT_EQ((std::vector<TIdleDana>{{0}, {3}}), st.silnik.ListaIdle);
  EXPECT_EQ((std::vector<TIntervalDana>{{2, 3}, {4, 0}}), st.silnik.ListaInterwalow);
}

TEST(Wyzwalacze, ReloadRearmsWithTheNewFileAndKeepsLockCaptureAndComments) {
  TStanowisko st;
  st.okna[77] = {u"TMainForm", u"C:\\Vorn\\VornKonfig.exe"};
  st.Start({ZdarzenieP(teInit, {UstawZmienna(u"a", 1)}), KlawiszP('A', 0, {UstawZmienna(u"b", 2)})});
  // The key press sets b beside the a set by init, giving two variables that the reload has to
  // clear.
  st.Klawisz(true, 'A');
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 77, 0);
  EXPECT_EQ(2u, st.silnik.ListaZmiennych.size());

  TWszystkieDane nowe;
  nowe.Pol = {KomentarzP(), ZdarzenieP(teInit, {Schowek(u"init again")}), MyszP(kmMove, {})};
  // The next load reads this; until then the engine goes on with the commands from Start.
  st.plikDanych = nowe;
  st.log.clear();
  st.silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0);
  // The old hooks and watcher are taken down before the file is read. Arming then stops the
  // watcher once more before starting it, hence the second "idle stop". The mouse hook appears
  // because the new file has a mouse command.
  EXPECT_EQ((TLog{"hide", "unhook", "idle stop", "load", "hooks keyboard+mouse", "clipboard init again",
                  "idle stop", "idle start"}),
            st.log);
  EXPECT_TRUE(st.silnik.ListaZmiennych.empty());
  EXPECT_EQ(77u, st.silnik.OknoPrzechwytu);
  // The comment still takes up index 0, so after a reload the indices in messages count comments
  // too.
  EXPECT_EQ(3u, st.silnik.Dane().Pol.size()) << "a reload keeps comment commands";
}

TEST(Wyzwalacze, ReloadThatReadsNothingKeepsTheCommands) {
  TStanowisko st;
  st.Start({KomunikatP(1, {Schowek(u"still here")})});
  // No plikDanych was set, so the load brings nothing and the old command must still answer.
  st.silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0);
  st.log.clear();
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
  EXPECT_EQ((TLog{"clipboard still here"}), st.log);
}

// ---------------------------------------------------------------- the watcher's timing

std::string Opis(const std::vector<TKomunikatWatku>& k) {
  // Writes each message as number:wParam with blanks between, such as "1030:2 1030:3"; a tick that
  // posts nothing gives an empty string.
  std::string s;
  for (const auto& m : k) {
    if (!s.empty()) s += ' ';
    s += std::to_string(m.msg);
    s += ':';
    s += std::to_string(m.wParam);
  }
  return s;
}

TEST(Licznik, IntervalsFireEveryNPlusOneTicks) {
  const TPolecenia pol = {InterwalP(3, {}), KlawiszP('A', 0, {}), InterwalP(0, {}), InterwalP(-2, {})};
  // Pairs of command index and interval. The key command at index 1 has no entry, so the posted
  // numbers are 0, 2 and 3, not positions in this list.
  std::vector<TIntervalDana> iv = {{0, 3}, {2, 0}, {3, -2}};
  TLicznikBezczynnosci l(pol, {}, iv, false);
  std::vector<std::string> ticks;
  for (int i = 0; i < 9; ++i) {
    std::vector<TKomunikatWatku> out;
    // An interval of 3 fires at ticks 4 and 8, while 0 and -2 fire at every tick.
    l.Tick(false, 0, out);
    ticks.push_back(Opis(out));
  }
  EXPECT_EQ((std::vector<std::string>{"1030:2 1030:3", "1030:2 1030:3", "1030:2 1030:3", "1030:0 1030:2 1030:3",
                                      "1030:2 1030:3", "1030:2 1030:3", "1030:2 1030:3", "1030:0 1030:2 1030:3",
                                      "1030:2 1030:3"}),
            ticks);
}

TEST(Licznik, IdleCommandsFireOncePerPeriodOfInactivity) {
  const TPolecenia pol = {IdleP(3, {}), IdleP(5, {}), IdleP(0, {}), IdleP(-1, {})};
  // Thresholds are in seconds and samples in milliseconds. Those of 0 and -1 never fire, although
  // intervals with such values fire at every tick.
  TLicznikBezczynnosci l(pol, {{0}, {1}, {2}, {3}}, {}, false);
  // Idle time sampled at each tick (ms): input at ticks 7 and 9.
  const std::uint32_t proby[] = {1000, 2000, 3000, 4000, 5000, 6000, 900, 1900, 200, 3100, 4100, 5100};
  std::vector<std::string> ticks;
  for (std::uint32_t d : proby) {
    std::vector<TKomunikatWatku> out;
    // 3000 reaches the first threshold and 5000 the second, and 6000 repeats neither. The drop to
    // 900 shows new input and rearms both, so they fire again at 3100 and 5100.
    l.Tick(false, d, out);
    ticks.push_back(Opis(out));
  }
  EXPECT_EQ((std::vector<std::string>{"", "", "1028:0", "", "1028:1", "", "", "", "", "1028:0", "", "1028:1"}),
            ticks);
}

TEST(Licznik, AWatcherStartedDuringInactivityFiresEveryPassedThresholdAtOnce) {
  const TPolecenia pol = {IdleP(60, {}), IdleP(300, {}), IdleP(301, {})};
  TLicznikBezczynnosci l(pol, {{0}, {1}, {2}}, {}, false);
  std::vector<TKomunikatWatku> out;
  // 300500 ms is past 60 s and 300 s but short of 301 s, so two messages leave in one tick, in
  // list order.
  l.Tick(false, 300500, out);
  EXPECT_EQ("1028:0 1028:1", Opis(out));
}

TEST(Licznik, ScreenSaverChangesOnly) {
  // The last argument is the saver state known at the start, so a first tick that also sees it
  // running posts nothing. Later changes post 0 for on and 1 for off.
  TLicznikBezczynnosci l({}, {}, {}, true);
  std::vector<std::string> ticks;
  for (bool w : {true, false, false, true, true}) {
    std::vector<TKomunikatWatku> out;
    l.Tick(w, 0, out);
    ticks.push_back(Opis(out));
  }
  EXPECT_EQ((std::vector<std::string>{"", "1029:1", "", "1029:0", ""}), ticks);
}

TEST(Licznik, IdleTimeIsAWrappingDifferenceNeverBelowZero) {
  const struct {
    std::uint32_t teraz, ostatnieWejscie, oczekiwane;
  } tabela[] = {
      {10, 0xFFFFFFF6u, 20},                  // across the wrap of the tick count
      {5, 5, 0},
      {5000, 1000, 4000},
      {1000, 1010, 0},                        // input after "now" was read
      {5, 0xFFFFFFF0u + 30, 0},               // ... also across the wrap
      {0x7FFFFFFFu, 0, 0x7FFFFFFFu},          // the longest idle time
  };
  // The unsigned difference wraps correctly: 10 - 0xFFFFFFF6 is 20. A difference above 0x7FFFFFFF
  // counts as negative and becomes 0, as for 1000 - 1010.
  for (const auto& t : tabela)
    EXPECT_EQ(t.oczekiwane, CzasBezczynnosci(t.teraz, t.ostatnieWejscie)) << t.teraz << " " << t.ostatnieWejscie;

  // A last input a moment after "now" must not fire an idle command.
  TStanowisko st;
  st.Start({IdleP(60, {Schowek(u"idle")})});
  TLicznikBezczynnosci l = st.silnik.NowyLicznikBezczynnosci(false);
  std::vector<TKomunikatWatku> out;
  // Without the floor at zero, 1000 - 1016 would be 4294967280 ms and pass the 60 s threshold at
  // once.
  l.Tick(false, CzasBezczynnosci(1000, 1016), out);
  EXPECT_EQ("", Opis(out));
}

// The whole road on a fake clock: the watcher ticks once a second, the engine
// handles what it posts.
TEST(Licznik, EngineFiresWhatTheWatcherPostsOnAFakeClock) {
  TStanowisko st;
  st.Start({InterwalP(2, {Schowek(u"interval")}), IdleP(4, {Schowek(u"idle")}),
            ZdarzenieP(teScreenSaver_On, {Schowek(u"saver")})});
  // Made after Start, when the engine's idle and interval lists are already built.
  TLicznikBezczynnosci l = st.silnik.NowyLicznikBezczynnosci(st.wygaszacz);
  std::vector<std::string> sekundy;
  for (int s = 1; s <= 7; ++s) {
    st.teraz += 1000;
    // Set before the tick of the same second, so the change is noticed and handled in second 5.
    if (s == 5) st.wygaszacz = true;
    std::vector<TKomunikatWatku> out;
    l.Tick(st.wygaszacz, CzasBezczynnosci(st.teraz, st.ostatnieWejscie), out);
    st.log.clear();
    // Messages are handled before the next tick: interval 2 shows up in seconds 3 and 6, idle 4 in
    // second 4.
    for (const auto& m : out) st.silnik.ObsluzKomunikat(m.msg, m.wParam, 0);
    std::string s1;
    for (const auto& x : st.log) {
      if (!s1.empty()) s1 += ", ";
      s1 += x;
    }
    sekundy.push_back(s1);
  }
  EXPECT_EQ((std::vector<std::string>{"", "", "clipboard interval", "clipboard idle", "clipboard saver",
                                      "clipboard interval", ""}),
            sekundy);
}

TEST(Licznik, MessagesFromBeforeAReloadDoNothingUnlessTheIndexStillFits) {
  TStanowisko st;
  st.Start({KlawiszP('A', 0, {}), InterwalP(0, {Schowek(u"old")})});
  TLicznikBezczynnosci stary = st.silnik.NowyLicznikBezczynnosci(false);
  std::vector<TKomunikatWatku> kolejka;
  // An interval of 0 fires at the first tick, which leaves a message for index 1 waiting across
  // the reloads.
  stary.Tick(false, 0, kolejka);
  ASSERT_EQ("1030:1", Opis(kolejka));

  // In the first list index 1 is out of range; in the second it is a message command, the wrong
  // kind for an interval message.
  for (const TPolecenia& nowe : {TPolecenia{InterwalP(0, {Schowek(u"new")})},
                                 TPolecenia{InterwalP(0, {}), KomunikatP(1, {Schowek(u"message")})}}) {
    TWszystkieDane d;
    d.Pol = nowe;
    st.plikDanych = d;
    st.silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0);
    // Drops what the reload itself logged, so that only the stale message could add an entry.
    st.log.clear();
    for (const auto& m : kolejka) st.silnik.ObsluzKomunikat(m.msg, m.wParam, 0);
    EXPECT_TRUE(st.log.empty()) << Opis(kolejka);
  }
}

}  // namespace
}  // namespace vorn::test

// The engine's guards: bounded nesting of synthesized input, re-entry while
// actions run, the trigger index against a plain scan, and the hook watch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

using TLog = std::vector<std::string>;
// Stresses the parts of the engine that must hold up when input comes back at it. In the nesting
// tests the bench returns each synthesized key to the hook entry, and the log, the depths and the
// verdicts show how far a chain went. The index test sends random events to the engine and to a
// slow reference that scans the list, and demands the same command and verdict from both. The hook
// watch is tried alone with scripted times and then through the engine, to prove that it is told
// about events and installations.
constexpr std::uint32_t A = 'A', B = 'B', C = 'C';

TEST(Zagniezdzenie, ACommandThatSynthesizesItsOwnTriggerRunsABoundedNumberOfTimes) {
  TStanowisko st;
  st.Start({KlawiszP(A, 0, {MapKey(A)})});
  EXPECT_EQ(TWerdykt::Polknij, st.Klawisz(true, A));
  // The real key runs the command at depth 0, each synthesized copy one deeper;
  // the copy beyond the limit reaches the system unmatched.
  const int n = MaksZagniezdzenie + 1;
  // With a limit of 2 there would be three key-downs: depth 0 sends the copy at depth 1, that one
  // sends depth 2, which sends depth 3, and depth 3 no longer matches.
  EXPECT_EQ(TLog(n, "+65"), st.log);
  std::vector<int> oczekiwane(n);
  for (int i = 0; i < n; ++i) oczekiwane[i] = i + 1;
  EXPECT_EQ(oczekiwane, st.glebokosci);
  TLog werdykty(n, "+65 S");
  // The copy beyond the limit found no command and passes. Since its hook call ends first, its
  // verdict heads the list; each other copy ran the command and is swallowed.
  werdykty.front() = "+65 P";  // the innermost returns first
  EXPECT_EQ(werdykty, st.syntetyczneWerdykty);

  st.log.clear();
  // The release runs the up pass, which sends releases that match the same trigger, so it needs
  // the same bound.
  EXPECT_EQ(TWerdykt::Polknij, st.Klawisz(false, A));
  EXPECT_EQ(TLog(n, "-65"), st.log) << "the key-up is bounded the same way";
}

TEST(Zagniezdzenie, ACommandThatMultipliesItsTriggerStillEnds) {
  TStanowisko st;
  st.Start({KlawiszP(A, 0, {MapKey(A, tmkPress), MapKey(A, tmkPress)})});
  st.Klawisz(true, A);
  // Each run sends two presses one level deeper: 2 + 4 + ... + 2^(limit+1).
  const auto wcisniecia = std::count(st.log.begin(), st.log.end(), "+65");
  // This is the closed form of the sum: for a limit of 1 it gives 2 + 4 = 6 = 2^3 - 2. Releases
  // are sent too but aren't counted.
  EXPECT_EQ((1 << (MaksZagniezdzenie + 2)) - 2, wcisniecia);
}

TEST(Zagniezdzenie, SynthesizedKeysFireOtherCommandsOneLevelDeeper) {
  TStanowisko st;
  st.Start({KlawiszP(A, 0, {MapKey(B, tmkPress), MapKey('1', tmkPress)}), KlawiszP(B, 0, {MapKey(C, tmkPress)}),
            KomunikatP(1, {MapKey(B, tmkPress)})});
  // B goes down at depth 1 and its command presses C at depth 2 before B's own release is sent, so
  // C's pair lies inside B's. The '1' comes after B is finished and is back at depth 1.
  st.Klawisz(true, A);
  EXPECT_EQ((TLog{"+66", "+67", "-67", "-66", "+49", "-49"}), st.log);
  EXPECT_EQ((std::vector<int>{1, 2, 2, 1, 1, 1}), st.glebokosci) << "the outer depth is back after the nested run";

  // The message run is judged by its depths alone, so the older log lines may stay.
  st.glebokosci.clear();
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
  EXPECT_EQ((std::vector<int>{1, 2, 2, 1}), st.glebokosci) << "a message starts at depth 0";
}

TEST(Zagniezdzenie, OnlyTheEnginesOwnMarkCountsAsDepth) {
  const struct {
    const char* nazwa;
    std::uintptr_t extra;
    TWerdykt werdykt;
    std::size_t wyslane;
  } tabela[] = {
      {"real input", 0, TWerdykt::Polknij, 1},
      {"another program's extra information", 0x12345678, TWerdykt::Polknij, 1},
      {"our mark at the limit", ZnacznikWejscia(MaksZagniezdzenie), TWerdykt::Polknij, 1},
      {"our mark beyond the limit", ZnacznikWejscia(MaksZagniezdzenie + 1), TWerdykt::Przepusc, 0},
  };
  for (const auto& t : tabela) {
    TStanowisko st;
    // The mouse command has an empty list: a match swallows the button but logs nothing, so the
    // line count below depends only on the key.
    st.Start({KlawiszP(A, 0, {MapKey(C, tmkPress)}), MyszP(kmLBtn, {})});
    EXPECT_EQ(t.werdykt, st.Klawisz(true, A, 0, t.extra)) << t.nazwa;
    // One press makes two lines, down and up. Extra information without the engine's mark must
    // count as depth 0, or foreign programs' input would stop triggering commands.
    EXPECT_EQ(t.wyslane * 2, st.log.size()) << t.nazwa;
    EXPECT_EQ(t.werdykt, st.Mysz(WmLButtonDown, 0, t.extra)) << t.nazwa;
  }
}

std::u16string Liczba(int i) {
  std::u16string s;
  // Digits have the same codes in both character types, so a plain cast is enough.
  for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
  return s;
}

TEST(Zagniezdzenie, NestedRunsMayCreateVariablesAndReloadWithoutHarmingTheOuterRun) {
  // B's command appends a hundred variables while A's command is half-way
  // through its list; C's key reloads the configuration under A's feet.
  TRozkazy wiele;
  // A hundred new names make the variable list grow during the nested run, which would break an
  // outer run that held on to a reference or iterator into it.
  for (int i = 0; i < 100; ++i) {
    std::u16string nazwa = u"v";
    nazwa += Liczba(i);
    wiele.push_back(UstawZmienna(nazwa, i));
  }
  TStanowisko st;
  // The variable is set again after B's run and the clipboard line follows C's reload, so both
  // nested changes are followed by more work of the outer command.
  st.Start({KlawiszP(A, 0,
                     {UstawZmienna(u"first", 1), MapKey(B, tmkDown), UstawZmienna(u"first", 2), MapKey(C, tmkDown),
                      Schowek(u"outer done")},
                     {JesliZablokowany(false)}),
            KlawiszP(B, 0, wiele)});
  int przeladowania = 0;
  st.poKlawiszu = [&] {
    // The count rises only when the last line is C's key-down, and the reload happens the first
    // time, so a later C couldn't reload again.
    if (st.log.back() == "+67" && przeladowania++ == 0) {
      TWszystkieDane d;
      d.Pol = {KomunikatP(1, {})};
      st.plikDanych = d;
      // Runs inside A's command, which replaces the configuration that the outer list came from.
      st.silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0);
    }
  };
  st.Klawisz(true, A);
  ASSERT_FALSE(st.log.empty());
  EXPECT_EQ("clipboard outer done", st.log.back()) << "the outer command finishes from its own configuration";
  EXPECT_EQ(1, przeladowania);
  EXPECT_EQ(1u, st.silnik.Dane().Pol.size());
  EXPECT_TRUE(st.silnik.ListaZmiennych.empty()) << "the reload emptied them after the outer command set its last";
  st.log.clear();
  // The new configuration holds only a message command, so the key must pass through untouched.
  EXPECT_EQ(TWerdykt::Przepusc, st.Klawisz(true, A)) << "the new configuration has no key command";
}

// ---------------------------------------------------------------- index against a plain scan

struct TWzorzec {
  // A name that hasn't been set yet is absent, which is not the same as having the value 0.
  std::map<std::u16string, std::int32_t> zmienne;
  bool zablokowany = false;

  // All conditions must hold, and an empty list holds trivially. A missing variable fails every
  // comparison, even "not equal".
  bool Warunki(const TWarunki& war) const {
    for (const TWarunek& w : war) {
      const auto it = zmienne.find(w.iv_Nazwa.str());
      if (it == zmienne.end()) return false;
      const std::int32_t v = it->second;
      bool ok = false;
      switch (w.iv_Por) {
        case tpRow: ok = v == w.iv_Wart; break;
        case tpRozn: ok = v != w.iv_Wart; break;
        case tpMn: ok = v < w.iv_Wart; break;
        case tpMnRow: ok = v <= w.iv_Wart; break;
        case tpWiek: ok = v > w.iv_Wart; break;
        case tpWiekRow: ok = v >= w.iv_Wart; break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // The command that runs for the event, or "-" when none does.
  std::string Dopasuj(const TPolecenia& pol, bool mysz, std::uint32_t vk, std::uint32_t scan, TKeyMouse m) const {
    // List order is the priority: the first trigger that fits the event and whose conditions hold
    // is the answer.
    for (std::size_t i = 0; i < pol.size(); ++i) {
      const TKlawisz& kl = pol[i].kl;
      const bool pasuje = mysz ? kl.typ == tkMouse && kl.m_Mouse == m
                               : kl.typ == tkKey && kl.k_Key.vkCode == vk && kl.k_Key.ScanCode == scan;
      if (!pasuje) continue;
      // While locked, the first fitting trigger without the mark ends the search before its
      // conditions are looked at. A marked trigger further down the list doesn't get its turn.
      if (zablokowany && !kl.DzialajGdyKompBl) return "-";
      // Failed conditions don't end the search; the next trigger for the same event may still run.
      if (Warunki(pol[i].war)) {
        std::string opis = "clipboard ";
        opis += std::to_string(i);
        // The position in the list doubles as the clipboard text of that command, so this string
        // equals the line the engine logs.
        return opis;
      }
    }
    return "-";
  }
};

TEST(Indeks, MatchesExactlyLikeAScanOfTheWholeList) {
  // The fixed seed replays the same rounds in each run of a build, so the round and event numbers
  // of a failure can be found again.
  std::mt19937 rng(12345);
  const auto los = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::u16string nazwy[] = {u"V0", u"V1", u"V2"};
  // Mouse events the test sends for each kind; a move runs no down pass, so it
  // would show nothing in the log and is left to the scenario tests.
  const struct {
    // Row m has to be the event for the TKeyMouse value m, because the same number picks the row
    // and is cast to the kind for the reference.
    std::uint32_t msg;
    std::int32_t wheel;
  } zdarzeniaMyszy[] = {{WmLButtonDown, 0}, {WmMButtonDown, 0}, {WmRButtonDown, 0}, {WmMouseWheel, 120},
                        {WmMouseWheel, -120}};
  for (int runda = 0; runda < 20; ++runda) {
    TPolecenia pol;
    for (int i = 0; i < 300; ++i) {
      TWarunki war;
      // Zero to two conditions per command, so some triggers are unconditional and hide those
      // behind them.
      for (int w = los(3); w > 0; --w)
        war.push_back(JesliZmienna(nazwy[los(3)], static_cast<TTypPorownania>(los(6)), los(3)));
      const TRozkazy rozk = {Schowek(Liczba(i))};
      switch (los(4)) {
        case 0: pol.push_back(MyszP(static_cast<TKeyMouse>(los(6)), rozk, war, los(2) == 0)); break;
        case 1: pol.push_back(KomunikatP(los(3), rozk, war)); break;
        default:
          // Four key codes and three scan codes make 12 combinations for about 150 key commands
          // per round, so long runs of commands compete for the same event.
          pol.push_back(KlawiszP(static_cast<std::uint32_t>(1 + los(4)), static_cast<std::uint32_t>(los(3)), rozk,
                                 war, los(2) == 0));
      }
    }
    TStanowisko st;
    st.Start(pol, u"0A0B");  // an old-form password, so the lock can be engaged
    TWzorzec wz;
    for (int z = 0; z < 300; ++z) {
      const std::u16string& n = nazwy[los(3)];
      const std::int32_t v = los(3);
      wz.zmienne[n] = v;
      // Creates the variable on first use. Reference and engine must get the same value before the
      // event, or they would judge conditions differently.
      st.silnik.ZnajdzZmienna(n, true)->Wartosc = v;
      wz.zablokowany = los(5) == 0;
      st.silnik.KompBlokowany = wz.zablokowany;

      const bool mysz = los(3) == 0;
      // Key code 5 is drawn here but belongs to no command, so events without any trigger are
      // covered as well.
      const std::uint32_t vk = static_cast<std::uint32_t>(1 + los(5)), scan = static_cast<std::uint32_t>(los(3));
      const int m = los(5);
      const std::string oczekiwane = wz.Dopasuj(pol, mysz, vk, scan, static_cast<TKeyMouse>(m));
      st.log.clear();
      const TWerdykt w = mysz ? st.Mysz(zdarzeniaMyszy[m].msg, zdarzeniaMyszy[m].wheel) : st.Klawisz(true, vk, scan);
      // At most one command may run for an event, and its only action writes one clipboard line,
      // so the first line names it.
      const std::string faktyczne = st.log.empty() ? "-" : st.log.front();
      const char* opis = mysz ? " mouse " : " key ";
      ASSERT_EQ(oczekiwane, faktyczne) << "round " << runda << " event " << z << opis << (mysz ? m : int(vk));
      // While locked, input is swallowed even if no command ran; when unlocked, only an event
      // without a command passes.
      const bool przepusc = oczekiwane == "-" && !wz.zablokowany;
      ASSERT_EQ(przepusc ? "P" : "S", std::string(Werdykt(w))) << "round " << runda << " event " << z;
    }
  }
}

// ---------------------------------------------------------------- the hook watch

TEST(StrazHakow, ReinstallsOnlyWhenInputKeepsMissingTheHooks) {
  // Steps: "e t" the hooks saw an event at t; "c t i" a check at t with the
  // system's last input at i; "m t i" the same with the input explained by a
  // device without a hook. Checks answer R (reinstall, then installed at t) or .
  struct TKrok {
    char co;
    // Times are unsigned 32-bit ticks that wrap around. In the last row the event at 0xFFFFF100
    // and the check at 800 are 3840 + 800 = 4640 apart, not billions.
    std::uint32_t t;
    std::uint32_t i = 0;
  };
  const struct {
    const char* nazwa;
    std::uint32_t start;
    std::vector<TKrok> kroki;
    std::string wynik;
  } tabela[] = {
      {"the hooks see every input", 0,
       {{'e', 500}, {'c', 1000, 500}, {'e', 1700}, {'c', 2000, 1700}, {'c', 3000, 1700}, {'c', 9000, 1700}}, "...."},
      {"no input at all", 0, {{'c', 1000, 0}, {'c', 5000, 0}, {'c', 60000, 0}}, "..."},
      {"a dead hook is replaced within five seconds of the first missed input", 0,
       {{'e', 100}, {'c', 1000, 900}, {'c', 2000, 1900}, {'c', 3000, 2900}, {'c', 4000, 3900}, {'c', 5000, 4900},
        {'c', 6000, 4900}},
       "...R.."},
      {"a hook that keeps dying is replaced every few seconds", 0,
       {{'e', 0}, {'c', 1000, 900}, {'c', 2000, 900}, {'c', 3000, 900}, {'c', 4000, 3900}, {'c', 5000, 4900},
        {'c', 6000, 5900}, {'c', 7000, 6900}, {'c', 8000, 7900}},
       "..R..R.."},
      {"a hook call still queued behind the check is not a miss", 0,
       {{'e', 0}, {'c', 4000, 3995}, {'e', 4001}, {'c', 5000, 4001}, {'c', 6000, 4001}}, "..."},
      {"mouse input without a mouse hook is no evidence", 0,
       {{'e', 0}, {'m', 1000, 900}, {'m', 2000, 1900}, {'m', 3000, 2900}, {'m', 9000, 8900}}, "...."},
      {"keys missed while the mouse also moves are caught once the mouse rests", 0,
       {{'e', 0}, {'m', 1000, 900}, {'c', 4000, 3900}, {'c', 5000, 4900}}, "..R"},
      {"across the wrap of the tick count", 0xFFFFF000u,
       {{'e', 0xFFFFF100u}, {'c', 0xFFFFF800u, 0xFFFFF700u}, {'c', 800, 700}, {'c', 1800, 1700}, {'c', 2800, 2700}},
       ".R.."},
  };
  for (const auto& t : tabela) {
    TStrazHakow s;
    // The installation time is the first reference point, since no event has been seen yet.
    s.Zalozono(t.start);
    std::string wynik;
    for (const TKrok& k : t.kroki) {
      if (k.co == 'e') {
        s.Zdarzenie(k.t);
        continue;
      }
      const bool r = s.Sprawdz(k.t, k.i, k.co == 'm');
      wynik += r ? 'R' : '.';
      // The watch must be told of the new installation, as the engine does, and starts afresh from
      // there. In the dead-hook row it answers R at 4000, so the checks at 5000 and 6000 answer
      // "." again.
      if (r) s.Zalozono(k.t);
    }
    EXPECT_EQ(t.wynik, wynik) << t.nazwa;
  }
}

TEST(StrazHakow, TheEngineReportsEveryHookEventAndEachInstallation) {
  TStanowisko st;
  // Set before the start so that the first installation is recorded at 1000.
  st.teraz = 1000;
  st.Start({});
  st.teraz = 2000;
  st.Klawisz(true, A);
  st.teraz = 6000;
  // The system's last input, 2000, is the very key that the hook saw, so the 4000 that have passed
  // since are plain silence and no miss.
  EXPECT_FALSE(st.silnik.StrazHakow.Sprawdz(st.teraz, 2000)) << "the key was seen";
  st.teraz = 7000;
  st.Mysz(WmMouseMove);
  EXPECT_FALSE(st.silnik.StrazHakow.Sprawdz(11000, 7000)) << "the move was seen";
  // Input at 11500 is newer than the last event seen at 7000, but a first miss alone doesn't call
  // for a new installation.
  EXPECT_FALSE(st.silnik.StrazHakow.Sprawdz(12000, 11500));
  // The miss is still unexplained 2500 later, and now the watch asks for the hooks to be installed
  // again.
  EXPECT_TRUE(st.silnik.StrazHakow.Sprawdz(14500, 11500)) << "nothing seen since 7000";
}

}  // namespace
}  // namespace vorn::test

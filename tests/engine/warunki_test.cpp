// Conditions.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

// Checks how SprawdzWarunki judges a list of conditions against a faked machine state. The small
// builders each fill a TWarunek of one kind, and the tests hand them to the engine of a
// TStanowisko that has been started without commands. State such as key codes or the screen saver
// flag is set on the bench after Start. Where a condition asks an outside service, the bench's log
// records the question, so the tests compare the verdict and also which questions were asked and
// in what order.
TWarunek SysKey(TTypKeyDown k, bool on) {
  TWarunek w;
  w.typ = twSysKeyDown;
  w.skd_KeyDown = k;
  w.skd_StanOn = on;
  return w;
}
// Puts vk in the first field of ikd_Key. The second holds the same 99 for every key, so verdicts
// in the table can differ only through the first.
TWarunek KeyDown(std::uint32_t vk, bool on) {
  TWarunek w;
  w.typ = twIfKeyDown;
  w.ikd_Key = {vk, 99};
  w.ikd_StanOn = on;
  return w;
}
TWarunek Maska(std::u16string m, std::u16string v, bool neg) {
  TWarunek w;
  w.typ = twIPMask;
  w.ipm_Maska = std::move(m);
  w.ipm_Wart = std::move(v);
  w.ipm_Neg = neg;
  return w;
}
// The flag is the state asked for, not a demand that the saver runs: with false the condition
// holds while no saver is running.
TWarunek Wygaszacz(bool b) {
  TWarunek w;
  w.typ = twScreenSaverRunning;
  w.ssr_Running = b;
  return w;
}

// The top bit of a key state means held. 0x8000 does not fit a positive int16, hence the cast,
// which gives a negative number.
constexpr std::int16_t Wcisniety = static_cast<std::int16_t>(0x8000);
// The lowest bit is the toggle state, independent of the held bit. Lock keys are judged by this
// bit, the other keys by the top one.
constexpr std::int16_t Wlaczony = 1;

TEST(Warunki, EachKind) {
  const struct {
    const char* nazwa;
    // Kept as a function because the bench it changes is created only later, once per row.
    std::function<void(TStanowisko&)> przygotuj;
    TWarunek w;
    bool wynik;
    // Compared exactly, so an empty list asserts that no service was asked.
    std::vector<std::string> log;
  } tabela[] = {
      {"left Ctrl held", [](TStanowisko& s) { s.stanKlawiszy[162] = Wcisniety; }, SysKey(kdLCtrl, true), true, {}},
      {"left Ctrl up", [](TStanowisko&) {}, SysKey(kdLCtrl, true), false, {}},
      {"left Shift up while the right one is held", [](TStanowisko& s) { s.stanKlawiszy[161] = Wcisniety; },
       SysKey(kdLShift, false), true, {}},
      {"Win keys and Apps by their own codes", [](TStanowisko& s) { s.stanKlawiszy[92] = Wcisniety; },
       SysKey(kdRWin, true), true, {}},
      {"Apps", [](TStanowisko& s) { s.stanKlawiszy[93] = Wcisniety | Wlaczony; }, SysKey(kdApps, true), true, {}},
      {"Caps Lock switched on, not held", [](TStanowisko& s) { s.stanKlawiszy[20] = Wlaczony; },
       SysKey(kdCapsLock, true), true, {}},
      {"Caps Lock held but switched off", [](TStanowisko& s) { s.stanKlawiszy[20] = Wcisniety; },
       SysKey(kdCapsLock, true), false, {}},
      {"Num Lock off", [](TStanowisko&) {}, SysKey(kdNumLock, false), true, {}},
      {"Scroll Lock on", [](TStanowisko& s) { s.stanKlawiszy[145] = Wlaczony; }, SysKey(kdScrollLock, true), true,
       {}},
      {"an unknown system key never holds", [](TStanowisko&) {}, SysKey(static_cast<TTypKeyDown>(12), false), false,
       {}},
      {"key held", [](TStanowisko& s) { s.stanKlawiszy[65] = Wcisniety; }, KeyDown(65, true), true, {}},
      {"key only toggled counts as up", [](TStanowisko& s) { s.stanKlawiszy[20] = Wlaczony; }, KeyDown(20, false),
       true, {}},
      {"program asked from the service", [](TStanowisko& s) { s.programAktywny = true; },
       JesliProgram(u"notepad"), true, {"program? notepad"}},
      {"program not in front", [](TStanowisko&) {}, JesliProgram(u"notepad"), false, {"program? notepad"}},
      {"an empty program never holds and asks nothing", [](TStanowisko& s) { s.programAktywny = true; },
       JesliProgram(u""), false, {}},
      {"IP mask with its arguments", [](TStanowisko& s) { s.maskaIP = true; },
       Maska(u"255.255.255.0", u"192.168.1.0", true), true, {"ip? 255.255.255.0 192.168.1.0 neg"}},
      {"screen saver running", [](TStanowisko& s) { s.wygaszacz = true; }, Wygaszacz(true), true, {}},
      {"screen saver not running", [](TStanowisko&) {}, Wygaszacz(true), false, {}},
      {"screen saver not running, asked for not running", [](TStanowisko&) {}, Wygaszacz(false), true, {}},
      {"computer locked", [](TStanowisko& s) { s.silnik.KompBlokowany = true; }, JesliZablokowany(true), true, {}},
      {"computer unlocked", [](TStanowisko&) {}, JesliZablokowany(true), false, {}},
  };
  for (const auto& t : tabela) {
    TStanowisko st;
    st.Start({});
    // Runs after Start and still decides the verdict, so the engine has to read this state when it
    // is asked, not when it is armed.
    t.przygotuj(st);
    EXPECT_EQ(t.wynik, st.silnik.SprawdzWarunki({t.w})) << t.nazwa;
    EXPECT_EQ(t.log, st.log) << t.nazwa;
  }
}

// The variable stands on the left and the row's number on the right: with 5 stored, tpMn against 6
// asks 5 < 6 and holds. The value 6 cast to the enum is no known comparison and gives false.
TEST(Warunki, VariableComparisons) {
  const struct {
    TTypPorownania por;
    std::int32_t w;
    bool wynik;
  } tabela[] = {
      {tpRow, 5, true},      {tpRow, 4, false},    {tpRozn, 5, false},   {tpRozn, -5, true},
      {tpMn, 6, true},       {tpMn, 5, false},     {tpMnRow, 5, true},   {tpMnRow, 4, false},
      {tpWiek, 4, true},     {tpWiek, 5, false},   {tpWiekRow, 5, true}, {tpWiekRow, 6, false},
      {tpWiekRow, 4, true},  {static_cast<TTypPorownania>(6), 5, false},
  };
  TStanowisko st;
  st.Start({});
  // The second argument creates the variable when it is missing. The rows then ask for it in
  // capitals, so the lookup must ignore case.
  st.silnik.ZnajdzZmienna(u"Licznik", true)->Wartosc = 5;
  for (const auto& t : tabela) {
    EXPECT_EQ(t.wynik, st.silnik.SprawdzWarunki({JesliZmienna(u"LICZNIK", t.por, t.w)}))
        << "comparison " << int(t.por) << " with " << t.w;
  }
}

TEST(Warunki, MissingVariableFailsEveryComparisonAndIsNotCreated) {
  TStanowisko st;
  st.Start({});
  // Compares with 0 on purpose: if a missing variable were read as zero, equality would hold and
  // the test would fail.
  for (int por = 0; por < LiczbaWartosci<TTypPorownania>; ++por)
    EXPECT_FALSE(st.silnik.SprawdzWarunki({JesliZmienna(u"x", static_cast<TTypPorownania>(por), 0)})) << por;
  EXPECT_TRUE(st.silnik.ListaZmiennych.empty());
}

TEST(Warunki, VariableNamesIgnoreOnlyAsciiCase) {
  TStanowisko st;
  st.Start({});
  st.silnik.ZnajdzZmienna(u"ąb", true)->Wartosc = 1;
  EXPECT_TRUE(st.silnik.SprawdzWarunki({JesliZmienna(u"ąB", tpRow, 1)}));
  EXPECT_FALSE(st.silnik.SprawdzWarunki({JesliZmienna(u"Ąb", tpRow, 1)}));
}

TEST(Warunki, AllMustHoldAndTheFirstFailureStopsTheEvaluation) {
  TStanowisko st;
  st.Start({});
  st.programAktywny = true;
  // An empty list holds, so a command without conditions is free to run.
  EXPECT_TRUE(st.silnik.SprawdzWarunki({}));
  // The program would be in front, so only the lock condition can make this false.
  EXPECT_FALSE(st.silnik.SprawdzWarunki({JesliZablokowany(true), JesliProgram(u"a")}));
  EXPECT_TRUE(st.log.empty()) << "the process query after a failed condition is spared";
  EXPECT_TRUE(st.silnik.SprawdzWarunki({JesliZablokowany(false), JesliProgram(u"a")}));
  EXPECT_FALSE(st.silnik.SprawdzWarunki({JesliProgram(u"b"), JesliZablokowany(true)}));
  TWarunek nieznany;
  nieznany.typ = static_cast<TTypWarunku>(7);
  EXPECT_FALSE(st.silnik.SprawdzWarunki({JesliProgram(u"c"), nieznany}))
      << "a condition of an unknown kind never holds";
  // The log gathers all the calls above. "program? a" appears once, from the call where the lock
  // condition passed; b and c were asked because they stood before the condition that failed.
  EXPECT_EQ((std::vector<std::string>{"program? a", "program? b", "program? c"}), st.log);
}

}  // namespace
}  // namespace vorn::test

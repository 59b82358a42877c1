// Actions: what each kind does on each pass, and the pass-through flag.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

// Builds single actions with small helper functions, runs them through the engine on a fake bench
// and compares the lines that the fake ports logged. An action list runs in two passes, one for
// the press and one for the release, and the big table states the expected lines of each pass
// separately. Further tests cover what spans several actions: the pass-through flag, variables,
// procedures called by name and the order of the release pass. Window placement is checked first
// as plain rectangle arithmetic, then through the engine. The bench's starting values, cursor
// 100,200 and brightness 50, reappear in expected lines.
TRozkaz Cd(char16_t dysk, TCDCommand c) {
  TRozkaz r = Typ(trCD);
  r.cd_Dysk = dysk;
  r.cd_Cmd = c;
  return r;
}
TRozkaz Jasnosc(std::int8_t v, bool abs) {
  TRozkaz r = Typ(trScreenBrightness);
  r.sbr_Value = v;
  r.sbr_ValueAbs = abs;
  return r;
}
// The operation decides which pass sends which half of a click. For the left button tmkAuto gives
// event 2 on the down pass and event 4 on the up pass, while tmkPress gives both on the down pass
// and leaves the up pass empty.
TRozkaz Mysz(TMouseRozk m, TOperMapKey op = tmkAuto, TPoint pt = {}, std::int32_t wheel = 0) {
  TRozkaz r = Typ(trMouse);
  r.m_Mouse = m;
  r.m_OperMapKey = op;
  r.m_pt = pt;
  r.m_wheel = wheel;
  return r;
}
TRozkaz Winamp(TRozk_Winamp2 w, std::u16string path = {}) {
  TRozkaz r = Typ(trWinamp2);
  r.w2_Rozk = w;
  r.w2_Path = std::move(path);
  return r;
}
TRozkaz Spotify(TSpotifySter s) {
  TRozkaz r = Typ(trSpotify);
  r.spf_Ster = s;
  return r;
}
// The display time 3 has to come out again in the expected line "picture a.bmp 3 user".
TRozkaz Obrazek() {
  TRozkaz r = Typ(trShowWindow);
  r.sw_Path = u"a.bmp";
  r.sw_Ust.CzasWysw = 3;
  return r;
}
// The two colours differ, one of them negative, so that a swap of background and letters or a lost
// sign would change the logged line.
TRozkaz Napis() {
  TRozkaz r = Typ(trWriteOnScreen);
  r.wos_Tekst = u"hi";
  r.wos_KolorTla = 255;
  r.wos_KolorLiter = -16;
  r.wos_Ust.CzasWysw = 2;
  return r;
}
TRozkaz Czekaj(std::uint16_t ms) {
  TRozkaz r = Typ(trCzekaj);
  r.cz_CzasMS = ms;
  return r;
}

// The handle is the first number in the expected "send 5 ..." and "post 5 ..." lines, so a change
// here means changing those rows too.
constexpr TUchwyt WINAMP = 5;

// The fake finds windows by exact class name. Rows that don't use this preparation have no such
// window and therefore test the path where the player isn't running.
void ZWinampem(TStanowisko& s) { s.okna[WINAMP] = {u"Winamp v1.x", u"C:\\Winamp\\winamp.exe"}; }

// An empty list is an expectation too: that pass must log nothing. Rows with an out-of-range enum
// value, such as command 3 of the CD, pin down that unknown values are ignored instead of falling
// into a neighbouring case.
TEST(Rozkazy, EachKindOnEachPass) {
  const struct {
    const char* nazwa;
    TRozkaz r;
    std::vector<std::string> down;
    std::vector<std::string> up;
    // The do-nothing default lets the loop call the preparation of every row without testing for
    // an empty function, which would throw.
    std::function<void(TStanowisko&)> przygotuj = [](TStanowisko&) {};
  } tabela[] = {
      {"run", Uruchom(u"C:\\x.exe -a"), {"open C:\\x.exe -a"}, {}},
      {"CD with a lower-case letter", Cd(u'e', cdcToggle), {"cd E: 2"}, {}},
      {"CD with an upper-case letter", Cd(u'D', cdcOpen), {"cd D: 0"}, {}},
      {"CD with an unknown command", Cd(u'D', static_cast<TCDCommand>(3)), {}, {}},
      {"show picture", Obrazek(), {"picture a.bmp 3 user"}, {}},
      {"write on screen", Napis(), {"text hi 255 -16 2 user"}, {}},
      {"hide window", Typ(trHideWindow), {"hide"}, {}},
      {"clipboard", Schowek(u"txt"), {"clipboard txt"}, {}},
      {"wait", Czekaj(2000), {"wait 2000"}, {}},
      {"brightness absolute, on both passes", Jasnosc(30, true), {"brightness 30"}, {"brightness 30"}},
      {"brightness relative, from 95 by +10 stops at 100", Jasnosc(10, false), {"brightness 100"},
       {"brightness 100"}, [](TStanowisko& s) { s.jasnosc = 95; }},
      {"brightness relative, from 5 by -10 stops at 0", Jasnosc(-10, false), {"brightness 0"}, {"brightness 0"},
       [](TStanowisko& s) { s.jasnosc = 5; }},
      {"brightness relative counts twice per trigger", Jasnosc(10, false), {"brightness 60"}, {"brightness 70"}},
      {"brightness absolute above 100", Jasnosc(127, true), {"brightness 100"}, {"brightness 100"}},
      {"brightness absolute below 0", Jasnosc(-128, true), {"brightness 0"}, {"brightness 0"}},
      {"left button auto", Mysz(mrLBtn), {"mouse 2 100,200 0"}, {"mouse 4 100,200 0"}},
      {"left button press", Mysz(mrLBtn, tmkPress), {"mouse 2 100,200 0", "mouse 4 100,200 0"}, {}},
      {"middle button down", Mysz(mrMBtn, tmkDown), {"mouse 32 100,200 0"}, {}},
      {"right button up", Mysz(mrRBtn, tmkUp), {"mouse 16 100,200 0"}, {}},
      {"right button auto", Mysz(mrRBtn), {"mouse 8 100,200 0"}, {"mouse 16 100,200 0"}},
      {"relative move", Mysz(mrMove, tmkAuto, {5, -3}), {"mouse 1 5,-3 0"}, {}},
      {"wheel at the cursor", Mysz(mrWheel, tmkAuto, {}, -240), {"mouse 2048 100,200 -240"}, {}},
      {"absolute move", Mysz(mrMoveAbs, tmkAuto, {10, 20}), {"cursor 10,20"}, {}},
      {"winamp not running: play starts it", Winamp(w2Play, u"C:\\W\\winamp.exe"),
       {"open C:\\W\\winamp.exe (desktop)"}, {}},
      {"winamp not running: play/pause starts it", Winamp(w2PlayPause, u"w.exe"), {"open w.exe (desktop)"}, {}},
      {"winamp not running, no path", Winamp(w2Play), {}, {}},
      {"winamp not running: other commands do nothing", Winamp(w2Next, u"w.exe"), {}, {}},
      {"winamp: next", Winamp(w2Next), {"icon Winamp_Next.bmp", "post 5 273 40048 0"}, {}, ZWinampem},
      {"winamp: play/pause while playing pauses", Winamp(w2PlayPause),
       {"send 5 1024 0 104", "icon Winamp_Pause.bmp", "post 5 273 40046 0"}, {},
       [](TStanowisko& s) {
         ZWinampem(s);
         // The fake returns this value for the 1024 query. With 1 the play/pause command must
         // choose pause, 40046.
         s.odpowiedzWinampa = 1;
       }},
      {"winamp: play/pause while paused plays", Winamp(w2PlayPause),
       {"send 5 1024 0 104", "icon Winamp_Play.bmp", "post 5 273 40045 0"}, {},
       [](TStanowisko& s) {
         ZWinampem(s);
         // With the answer 3 the same command must choose play, 40045.
         s.odpowiedzWinampa = 3;
       }},
      {"winamp: close has no picture", Winamp(w2CloseWinamp), {"post 5 273 40001 0"}, {}, ZWinampem},
      {"winamp: lower-case picture names", Winamp(w2RaiseVol), {"icon winamp_RaiseVolume.bmp", "post 5 273 40058 0"},
       {}, ZWinampem},
      {"winamp: stop after current", Winamp(w2StopAfterCurr),
       {"icon Winamp_StopAfterCurrent.bmp", "post 5 273 40157 0"}, {}, ZWinampem},
      {"winamp: an unknown command sends nothing", Winamp(static_cast<TRozk_Winamp2>(14)), {}, {}, ZWinampem},
      {"spotify: the window of spotify.exe, skipping others of its class", Spotify(spfs_Next),
       {"send 8 793 8 720896"}, {},
       [](TStanowisko& s) {
         // Same class but another process. The fake lists windows by ascending handle, so 7 is
         // offered first and has to be rejected by its process name.
         s.okna[7] = {u"Chrome_WidgetWin_0", u"C:\\Chrome\\chrome.exe"};
         // The name must be recognised at the end of a full path. Window 9 would match as well,
         // but one send to 8 is expected, so the first match in handle order wins.
         s.okna[8] = {u"Chrome_WidgetWin_0", u"C:\\Users\\u\\AppData\\Roaming\\Spotify\\Spotify.exe"};
         s.okna[9] = {u"Chrome_WidgetWin_0", u"spotify.exe"};
       }},
      {"spotify: a bare process name is enough", Spotify(spfs_PlayPause), {"send 9 793 9 917504"}, {},
       [](TStanowisko& s) { s.okna[9] = {u"Chrome_WidgetWin_0", u"SPOTIFY.exe"}; }},
      {"spotify: another class is not the player", Spotify(spfs_Play), {}, {},
       [](TStanowisko& s) { s.okna[9] = {u"Chrome_WidgetWin_1", u"Spotify.exe"}; }},
      {"an unknown kind does nothing", Typ(static_cast<TTypRozkazu>(18)), {}, {}},
  };
  for (const auto& t : tabela) {
    for (const bool down : {true, false}) {
      // A new bench for each pass keeps brightness, cursor and log of one case from leaking into
      // the next.
      TStanowisko st;
      st.Start({});
      t.przygotuj(st);
      if (!down) {  // the up pass follows a down pass, as it does for every trigger
        // The down pass leaves state behind that the up pass builds on. Relative brightness +10
        // goes from 50 to 60 here, so the up pass under test must log 70.
        st.silnik.WykonajRozkazy(false, {t.r}, true, true);
        // Drops the lines of the preparing pass, otherwise they would be compared with the up
        // list.
        st.log.clear();
      }
      // The flag goes in as false and must come back false, since no row holds the action that
      // raises it.
      EXPECT_FALSE(st.silnik.WykonajRozkazy(false, {t.r}, down, true));
      EXPECT_EQ(down ? t.down : t.up, st.log) << t.nazwa << (down ? " (down)" : " (up)");
    }
  }
}

TEST(Rozkazy, OnlyUnblockKeyChangesTheFlag) {
  TStanowisko st;
  // The procedure holds a Przepusc action. The trProc case below still expects false, so a
  // procedure's list must not change the flag of its caller.
  st.Start({ProceduraP(u"p", {Przepusc()})});
  for (int typ = 0; typ < LiczbaWartosci<TTypRozkazu>; ++typ) {
    TRozkaz r = Typ(static_cast<TTypRozkazu>(typ));
    // Without a name the procedure action would find nothing to run, and its case would prove
    // nothing.
    if (r.typ == trProc) r.p_Nazwa = u"p";
    for (const bool down : {true, false}) {
      // A flag that is already raised survives every kind of action on both passes, so a later
      // action in a list can't take it back.
      EXPECT_TRUE(st.silnik.WykonajRozkaz(true, r, down, true)) << typ;
      EXPECT_EQ(r.typ == trUnblockKey, st.silnik.WykonajRozkaz(false, r, down, true)) << typ;
    }
  }
}

// Names are matched without regard to case and stored in upper case: "Tryb" and "tryb" end as the
// single entry "TRYB".
TEST(Rozkazy, SetVarCreatesTheVariableOnTheDownPassOnly) {
  TStanowisko st;
  st.Start({});
  st.silnik.WykonajRozkazy(false, {UstawZmienna(u"Tryb", 7)}, false, true);
  EXPECT_TRUE(st.silnik.ListaZmiennych.empty());
  // Both actions hit the same variable in list order, so the 8 overwrites the 7 and no second
  // entry appears.
  st.silnik.WykonajRozkazy(false, {UstawZmienna(u"Tryb", 7), UstawZmienna(u"tryb", 8)}, true, true);
  EXPECT_EQ((TListaVar{{u"TRYB", 8}}), st.silnik.ListaZmiennych);
  EXPECT_TRUE(st.silnik.SprawdzWarunki({JesliZmienna(u"TRYB", tpRow, 8)}));
}

TEST(Rozkazy, Procedures) {
  TStanowisko st;
  // Three spellings of one name share a call. The third is held back by its condition, because the
  // bench isn't locked, and "inner" exists so that the missing "clipboard nested" line proves the
  // nested call was refused and not merely unresolved.
  st.Start({ProceduraP(u"Go", {Schowek(u"1")}), ProceduraP(u"gO", {Schowek(u"2"), Procedura(u"inner")}),
            ProceduraP(u"go", {Schowek(u"skipped")}, {JesliZablokowany(true)}),
            ProceduraP(u"inner", {Schowek(u"nested")}), ProceduraP(u"locked", {Schowek(u"L1")}),
            ProceduraP(u"LOCKED", {Schowek(u"L2")}, {}, true)});

  st.silnik.WykonajRozkazy(false, {Procedura(u"GO")}, true, true);
  EXPECT_EQ((std::vector<std::string>{"clipboard 1", "clipboard 2"}), st.log)
      << "every procedure of the name, in list order, none nested";
  st.log.clear();

  // The last argument forbids procedures, so this call must do nothing although the name exists.
  // The next line allows them but names a procedure that isn't there.
  st.silnik.WykonajRozkazy(false, {Procedura(u"go")}, true, false);
  st.silnik.WykonajRozkazy(false, {Procedura(u"nobody")}, true, true);
  EXPECT_TRUE(st.log.empty()) << "procedures not allowed, or no procedure of the name";

  // The lock is set directly on the engine, so no password is involved. Both "locked" and "LOCKED"
  // match the call, and the one created with the final true still runs.
  st.silnik.KompBlokowany = true;
  st.silnik.WykonajRozkazy(false, {Procedura(u"locked")}, true, true);
  EXPECT_EQ((std::vector<std::string>{"clipboard L2"}), st.log) << "while locked only the marked procedure";
}

TEST(Rozkazy, ProcedurePassesFollowTheCaller) {
  TStanowisko st;
  // The release pass walks the list backwards, inside the procedure too. Keys go down as X, 1, 2,
  // Y (88, 49, 50, 89) and come up as Y, 2, 1, X, so they stay nested like keys held by hand.
  st.Start({KlawiszP('A', 30, {MapKey('X'), Procedura(u"p"), MapKey('Y')}), ProceduraP(u"p", {MapKey('1'), MapKey('2')})});
  st.Klawisz(true, 'A', 30);
  st.Klawisz(false, 'A', 30);
  EXPECT_EQ((std::vector<std::string>{"+88", "+49", "+50", "+89", "-89", "-50", "-49", "-88"}), st.log);
}

TEST(Rozkazy, MessageTriggerSendsBothPassesAtOnce) {
  TStanowisko st;
  // A message has no release that could trigger the up pass later, so both passes must run within
  // the one call; otherwise Ctrl and C would stay down.
  st.Start({KomunikatP(3, {SysKey(ksLCtrl), MapKey('C')})});
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 3, 0);
  EXPECT_EQ((std::vector<std::string>{"+162e", "+67", "-67", "-162e"}), st.log);
}

// Follow the first row: the window 1800 to 2200 has its centre at 2000, which lies on the second
// monitor. For 1910 to 1930 the centre is 1920, the first monitor's right edge; right edges are
// exclusive, so the second monitor is taken again. The window 0 to -1 has centre -0.5, which
// truncates to 0 and picks the first monitor, while rounding down would give -1 and another
// monitor.
TEST(Rozkazy, WindowToMonitorArithmetic) {
  // The second work area is offset vertically, so its top -100 and bottom 1100 show whether the
  // height was fitted to the monitor chosen or to the other one.
  const std::vector<TProstokat> dwa = {{0, 0, 1920, 1040}, {1920, -100, 3840, 1100}};
  // The last two share their left and right edges to force ties. Their bottoms, 800 and 900, tell
  // which one was taken.
  const std::vector<TProstokat> trzy = {{0, 0, 1000, 1000}, {-1000, 0, 0, 800}, {-1000, 0, 0, 900}};
  const struct {
    const char* nazwa;
    TWindowToMonitor tryb;
    std::vector<TProstokat> monitory;
    TUmiejscowienie przed;
    // Empty means the function must return false; the rectangle isn't compared in that case.
    std::optional<TUmiejscowienie> po;
  } tabela[] = {
      {"current: the monitor holding the centre", wtmResizeCurrent, dwa, {SwNormal, {1800, 10, 2200, 50}},
       TUmiejscowienie{SwNormal, {1920, -100, 3840, 1100}}},
      {"current: a right edge is outside", wtmResizeCurrent, dwa, {SwNormal, {1910, 10, 1930, 50}},
       TUmiejscowienie{SwNormal, {1920, -100, 3840, 1100}}},
      {"current: centre outside every monitor takes the first", wtmResizeCurrent, dwa,
       {SwMaximized, {5000, 10, 5100, 50}}, TUmiejscowienie{SwNormal, {0, 0, 1920, 1040}}},
      {"current: the centre truncates toward zero", wtmResizeCurrent, trzy, {SwNormal, {0, 0, -1, 10}},
       TUmiejscowienie{SwNormal, {0, 0, 1000, 1000}}},
      {"left: grows to the left edge of its own monitor", wtmResizeLeft, dwa, {SwNormal, {2000, -500, 2500, 2000}},
       TUmiejscowienie{SwNormal, {1920, -100, 2500, 1100}}},
      {"left: pressed again, onto the next monitor", wtmResizeLeft, dwa, {SwNormal, {1920, 10, 2500, 2000}},
       TUmiejscowienie{SwNormal, {0, 10, 2500, 1040}}},
      {"left: nothing further left", wtmResizeLeft, dwa, {SwNormal, {0, 10, 500, 50}}, std::nullopt},
      {"left: on a tie the later monitor", wtmResizeLeft, trzy, {SwMinimized, {0, 0, 500, 2000}},
       TUmiejscowienie{SwMinimized, {-1000, 0, 500, 900}}},
      {"right: grows to the right edge of its own monitor", wtmResizeRight, dwa, {SwNormal, {100, 10, 500, 50}},
       TUmiejscowienie{SwNormal, {100, 10, 1920, 50}}},
      {"right: nothing further right", wtmResizeRight, dwa, {SwNormal, {100, 10, 3840, 50}}, std::nullopt},
      {"right: on a tie the later monitor", wtmResizeRight, trzy, {SwNormal, {-2000, -5, -500, 850}},
       TUmiejscowienie{SwNormal, {-2000, 0, 0, 850}}},
      {"maximize on the main monitor", wtmMaximizeMain, dwa, {SwMaximized, {2000, 0, 2100, 50}},
       TUmiejscowienie{SwNormal, {0, 0, 1920, 1040}}},
      {"no monitors", wtmMaximizeMain, {}, {SwNormal, {1, 2, 3, 4}}, std::nullopt},
      {"an unknown mode", static_cast<TWindowToMonitor>(4), dwa, {SwNormal, {1, 2, 3, 4}}, std::nullopt},
  };
  for (const auto& t : tabela) {
    // The function edits the placement in place, so the row's own value is copied first.
    TUmiejscowienie p = t.przed;
    const bool zmiana = ObliczOknoNaMonitor(t.tryb, t.monitory, p);
    EXPECT_EQ(t.po.has_value(), zmiana) << t.nazwa;
    if (t.po) {
      EXPECT_EQ(*t.po, p) << t.nazwa << ": got " << p.showCmd << " " << p.normal.Left << "," << p.normal.Top << ","
                          << p.normal.Right << "," << p.normal.Bottom;
    }
  }
}

// The system keeps a placement in workspace coordinates (from the work area's
// corner); the ports hand the engine screen coordinates. With a task bar on
// the left or at the top the two differ by its thickness, and "MaximizeMain"
// must still land exactly on the work area.
TEST(Rozkazy, WorkspaceCoordinatesFollowTheWorkAreasCorner) {
  const struct {
    const char* nazwa;
    // Conversion shifts by the work area's corner minus the monitor's corner. On the monitor left
    // of the main one that is -1220 - (-1280) = 60, so -1280 becomes -1220 and -1000 becomes -940.
    TProstokat monitor, praca, obszarowe, ekranowe;
  } tabela[] = {
      {"task bar at the bottom", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {10, 20, 110, 220}, {10, 20, 110, 220}},
      {"task bar on the left", {0, 0, 1920, 1080}, {60, 0, 1920, 1080}, {10, 20, 110, 220}, {70, 20, 170, 220}},
      {"task bar at the top", {0, 0, 1920, 1080}, {0, 40, 1920, 1080}, {0, 0, 1920, 1040}, {0, 40, 1920, 1080}},
      {"a monitor left of the main one, its bar on the left", {-1280, 0, 0, 1024}, {-1220, 0, 0, 1024},
       {-1280, 5, -1000, 105}, {-1220, 5, -940, 105}},
  };
  for (const auto& t : tabela) {
    EXPECT_EQ(t.ekranowe, ZObszaruRoboczego(t.obszarowe, t.monitor, t.praca)) << t.nazwa;
    // The reverse direction is checked on the same row, so the two conversions must cancel out
    // exactly.
    EXPECT_EQ(t.obszarowe, DoObszaruRoboczego(t.ekranowe, t.monitor, t.praca)) << t.nazwa;
  }
  // "MaximizeMain" on a main monitor with its bar on the left: the work area in
  // screen coordinates, which the port writes as the workspace's origin.
  TUmiejscowienie p{SwNormal, ZObszaruRoboczego({300, 200, 500, 400}, {0, 0, 1920, 1080}, {60, 0, 1920, 1080})};
  // The placement must change, else the comparison below would look at the starting rectangle.
  ASSERT_TRUE(ObliczOknoNaMonitor(wtmMaximizeMain, {{60, 0, 1920, 1080}}, p));
  // The work area starts at 60 on screen; taking 60 from both horizontal edges gives 0 and 1860,
  // with the width kept at 1860.
  EXPECT_EQ((TProstokat{0, 0, 1860, 1080}), DoObszaruRoboczego(p.normal, {0, 0, 1920, 1080}, {60, 0, 1920, 1080}));
}

TEST(Rozkazy, WindowToMonitorWritesTheForegroundWindow) {
  TRozkaz r = Typ(trWindowToMonitor);
  r.wtm_Mode = wtmMaximizeMain;
  TStanowisko st;
  st.Start({});
  st.monitory = {{0, 0, 800, 600}};
  st.silnik.WykonajRozkazy(false, {r}, true, true);
  EXPECT_TRUE(st.log.empty()) << "no foreground window";
  st.pierwszyPlan = 42;
  // Starts as maximized, while the expected line begins with "placement 1": the window has to be
  // restored to the normal state for its rectangle to take effect.
  st.umiejscowienia[42] = {SwMaximized, {10, 10, 20, 20}};
  st.silnik.WykonajRozkazy(false, {r}, true, true);
  // The up pass must add no second line; only the down pass moves the window.
  st.silnik.WykonajRozkazy(false, {r}, false, true);
  EXPECT_EQ((std::vector<std::string>{"placement 1 0,0,800,600"}), st.log);
}

}  // namespace
}  // namespace vorn::test

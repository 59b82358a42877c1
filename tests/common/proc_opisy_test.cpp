// Kind names, enumeration texts and the detail captions built from records.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/v_proc.h"
#include "xml/rvXML_text.h"

namespace {

// Pins the texts shown for enumerations, kinds and records. The table tests come first and check
// list lengths, chosen entries and the marker printed for a value without a text, a question mark
// followed by the number. The caption tests then build a record per row, pass it to the describing
// function for triggers, conditions or actions, and compare the result as UTF-8. Rows set just the
// fields they need, so the expected captions also depend on the records' default values. Captions
// contain table texts, so a changed table entry can break rows in both halves.
std::string Utf8(std::u16string_view t) { return rvxml::ToUtf8(t); }

// T must be named at the call, as in Zrob<K>, because it cannot be deduced from a lambda passed as
// std::function. The record starts with its defaults and the lambda changes the fields that matter
// to the row.
template <class T>
T Zrob(const std::function<void(T&)>& f) {
  T t;
  f(t);
  return t;
}

// Makes an enumeration value from a bare number, used for numbers that have no text, so the tests
// can see the marker instead of a table entry.
template <class E>
E Poza(int v) {
  return static_cast<E>(v);
}

// The arguments go from alignment through margins to time, whereas the caption prints the time
// first: Ust(uhRight, uvBottom, 10, 10, 5) becomes "5s; x:Prawo, y:Dół (10,10)".
TUstOkienka Ust(TUstOkienkaH h, TUstOkienkaV v, int x, int y, int czas) {
  TUstOkienka u;
  u.pozH = h;
  u.pozV = v;
  u.margines = {x, y};
  u.CzasWysw = czas;
  return u;
}

// ---------------------------------------------------------------- tables

// First and last text of each list catch a shifted or truncated table; the
// length must match the enumeration so every value has its text.
template <class E>
void SprawdzTabele(std::u16string_view pierwszy, std::u16string_view ostatni) {
  const auto t = TekstyWyliczenia<E>();
  // Stops on a wrong length, since front() and back() of an empty span are undefined. ASSERT
  // leaves this helper alone, so the calling test goes on with the next enumeration.
  ASSERT_EQ(static_cast<int>(t.size()), LiczbaWartosci<E>) << Utf8(pierwszy);
  EXPECT_EQ(Utf8(t.front()), Utf8(pierwszy));
  EXPECT_EQ(Utf8(t.back()), Utf8(ostatni));
  // LiczbaWartosci is the first number past the list, so an enumeration of four values must give
  // "?4" for it. Testing the very next number catches a bound that is off by one; 255 tests a
  // distant one.
  std::string znacznik = "?";
  znacznik += std::to_string(LiczbaWartosci<E>);
  EXPECT_EQ(Utf8(TekstWyliczenia(static_cast<E>(LiczbaWartosci<E>))), znacznik);
  EXPECT_EQ(Utf8(TekstWyliczenia(static_cast<E>(255))), "?255");
}

TEST(ProcTeksty, EveryEnumerationListInOrder) {
  SprawdzTabele<TCDCommand>(u"Otw\u00F3rz", u"Otw\u00F3rz/Zamknij");
  SprawdzTabele<TOperMapKey>(u"Automatycznie", u"Pu\u015B\u0107");
  SprawdzTabele<TTypKeySpec>(u"LCtrl", u"RShift");
  SprawdzTabele<TTypKeyDown>(u"LCtrl", u"ScrollLock");
  SprawdzTabele<TKeyMouse>(u"LButton", u"Move");
  SprawdzTabele<TMouseRozk>(u"LButton", u"MoveAbsolute");
  SprawdzTabele<TRozk_Winamp2>(u"Prev", u"PlayPause");
  SprawdzTabele<TUstOkienkaH>(u"Lewo", u"Prawo");
  SprawdzTabele<TUstOkienkaV>(u"G\u00F3ra", u"D\u00F3\u0142");
  SprawdzTabele<TTypPorownania>(u"==", u">=");
  SprawdzTabele<TTypEventu>(u"OnProgInit", u"OnScreenSaver_Off");
  SprawdzTabele<TWindowToMonitor>(u"ResizeCurrent", u"MaximizeMain");
  SprawdzTabele<TSpotifySter>(u"Play", u"Next");
  SprawdzTabele<TTypKlawisza>(u"Key", u"Interval");
  SprawdzTabele<TTypWarunku>(u"SysKeyDown", u"IfScreenSaverRunning");
  SprawdzTabele<TTypRozkazu>(u"MapKey", u"Spotify");

  // These entries come from inside the lists, where two swapped neighbours would escape the check
  // of first and last.
  EXPECT_EQ(Utf8(TekstWyliczenia(tmkPress)), Utf8(u"Wci\u015Bnij i pu\u015B\u0107"));
  EXPECT_EQ(Utf8(TekstWyliczenia(mrWheel)), "Whell");
  EXPECT_EQ(Utf8(TekstWyliczenia(kmWheelBk)), "Wheel - backward");
  EXPECT_EQ(Utf8(TekstWyliczenia(w2FastRewind5s)), "FastRewind5s");
  EXPECT_EQ(Utf8(TekstWyliczenia(tpMnRow)), "<=");
  EXPECT_EQ(Utf8(TekstWyliczenia(uhCenter)), Utf8(u"\u015Arodek"));
  EXPECT_EQ(Utf8(TekstWyliczenia(kdApps)), "Apps");
}

TEST(ProcTeksty, FlagTextsFalseBeforeTrue) {
  // std::span has no equality operator, so the texts are copied into a vector that can be compared
  // and printed.
  const auto tekst = [](std::span<const std::u16string_view> t) {
    std::vector<std::string> w;
    for (auto s : t) w.push_back(Utf8(s));
    return w;
  };
  using V = std::vector<std::string>;
  // Position 0 holds the text for false and 1 the text for true. Swapping a pair would invert
  // captions: the condition row that leaves skd_StanOn at its default expects "puszczony".
  EXPECT_EQ(tekst(TekstyStanuKlawisza()), (V{"puszczony", Utf8(u"wci\u015Bni\u0119ty")}));
  EXPECT_EQ(tekst(TekstyGdyKompZabl()), (V{Utf8(u"{gdyKompZabl: nie dzia\u0142a}"), Utf8(u"{gdyKompZabl: dzia\u0142a}")}));
  EXPECT_EQ(tekst(TekstyIcbBlocked()), (V{"stan = odblokowany", "stan = zablokowany"}));
  EXPECT_EQ(tekst(TekstyJasnosci()), (V{Utf8(u"+/- Jasno\u015B\u0107"), Utf8(u"= Jasno\u015B\u0107")}));
  // The enumerators index this list directly below, so its length is asserted first; a shorter
  // list could be read past its end.
  ASSERT_EQ(static_cast<int>(OpisyZdarzen().size()), LiczbaWartosci<TTypEventu>);
  EXPECT_EQ(Utf8(OpisyZdarzen()[teInit]), Utf8(u"Raz przy w\u0142\u0105czeniu programu Vorn."));
  EXPECT_EQ(Utf8(OpisyZdarzen()[teScreenSaver_Off]), Utf8(u"Przy zamkni\u0119ciu wygaszacza ekranu."));
}

TEST(ProcTeksty, TableIndexOutsideGivesTheMarker) {
  // With two entries, 0 and 1 are the valid positions. Indexes 2 and -1 give the marker with the
  // index as passed, sign included, and an empty table gives it already for 0.
  const std::u16string_view t[] = {u"a", u"b"};
  EXPECT_EQ(Utf8(TekstZTabeli(t, 0)), "a");
  EXPECT_EQ(Utf8(TekstZTabeli(t, 1)), "b");
  EXPECT_EQ(Utf8(TekstZTabeli(t, 2)), "?2");
  EXPECT_EQ(Utf8(TekstZTabeli(t, -1)), "?-1");
  EXPECT_EQ(Utf8(TekstZTabeli({}, 0)), "?0");
}

TEST(ProcTeksty, KindNamesAndDescriptions) {
  EXPECT_EQ(Utf8(NazwaTypu(tkKoment)), "Comment");
  EXPECT_EQ(Utf8(OpisTypu(tkKoment)), "Komentarz. Nie robi nic");
  EXPECT_EQ(Utf8(OpisTypu(tkInterval)), Utf8(u"Wywo\u0142ywane co zadan\u0105 ilo\u015B\u0107 sekund."));
  EXPECT_EQ(Utf8(NazwaTypu(twIPMask)), "Maska IP");
  EXPECT_EQ(Utf8(OpisTypu(twScreenSaverRunning)), "warunek: pracuje wygaszacz ekranu");
  EXPECT_EQ(Utf8(NazwaTypu(trCzekaj)), "Delay");
  EXPECT_EQ(Utf8(NazwaTypu(trScreenBrightness)), "MonitorBrightness");
  EXPECT_EQ(Utf8(OpisTypu(trCompBlock)),
            Utf8(u"Blokuje komputer. Odblokowanie polega na wpisaniu has\u0142a ustawionego w zak\u0142adce \"konfiguracja\"."));
  EXPECT_EQ(Utf8(OpisTypu(trSpotify)), "Steruje odtwarzaniem w Spotify");
  // Every known kind has both texts.
  for (int i = 0; i < LiczbaWartosci<TTypKlawisza>; ++i) EXPECT_FALSE(OpisTypu(static_cast<TTypKlawisza>(i)).empty()) << i;
  // The message prints i, so a kind added without a description is identified by its number.
  for (int i = 0; i < LiczbaWartosci<TTypWarunku>; ++i) EXPECT_FALSE(OpisTypu(static_cast<TTypWarunku>(i)).empty()) << i;
  for (int i = 0; i < LiczbaWartosci<TTypRozkazu>; ++i) EXPECT_FALSE(OpisTypu(static_cast<TTypRozkazu>(i)).empty()) << i;
  // A kind from a newer file: the marker as its name, no description.
  EXPECT_EQ(Utf8(NazwaTypu(Poza<TTypKlawisza>(8))), "?8");
  // The numbers in this group must have no kind. If a new kind takes 8, 7 or 18, move the
  // expectation to a number that is still free.
  EXPECT_EQ(Utf8(NazwaTypu(Poza<TTypWarunku>(7))), "?7");
  EXPECT_EQ(Utf8(NazwaTypu(Poza<TTypRozkazu>(255))), "?255");
  EXPECT_EQ(Utf8(NazwaTypu(Poza<TTypRozkazu>(100))), "?100");
  EXPECT_TRUE(OpisTypu(Poza<TTypRozkazu>(18)).empty());
}

// The three numbers differ, so exchanging the colours of two levels fails just as changing one
// does.
TEST(ProcTeksty, LevelColours) {
  EXPECT_EQ(KolorPoziomu(TPoziom::Polecenie), 0x000000);
  EXPECT_EQ(KolorPoziomu(TPoziom::Warunek), 0x800000);
  EXPECT_EQ(KolorPoziomu(TPoziom::Rozkaz), 0x000080);
}

TEST(ProcTeksty, WindowSettings) {
  struct Przypadek {
    TUstOkienka u;
    std::u16string_view tekst;
  };
  // Negative and very large numbers are printed as they are, without clamping. In the last row
  // both alignments have no text: each yields its own marker, ?3 and ?200, and leaves the time and
  // the margins intact.
  const Przypadek przypadki[] = {
      {Ust(uhRight, uvBottom, 10, 10, 5), u"5s; x:Prawo, y:D\u00F3\u0142 (10,10)"},
      {Ust(uhLeft, uvTop, 0, 0, 0), u"0s; x:Lewo, y:G\u00F3ra (0,0)"},
      {Ust(uhCenter, uvCenter, -3, 2147483647, -1), u"-1s; x:\u015Arodek, y:\u015Arodek (-3,2147483647)"},
      {Ust(Poza<TUstOkienkaH>(3), Poza<TUstOkienkaV>(200), 1, 2, 3), u"3s; x:?3, y:?200 (1,2)"},
  };
  for (const Przypadek& p : przypadki) EXPECT_EQ(Utf8(OpisUstOkienka(p.u)), Utf8(p.tekst));
}

// ---------------------------------------------------------------- captions

struct TPrzypadekKl {
  TKlawisz kl;
  // The view refers to a string literal, which outlives the table; a temporary string here would
  // leave it dangling.
  std::u16string_view tekst;
};

// The kind decides which fields are read. Key, message, procedure, mouse, idle and interval
// triggers end with the text for DzialajGdyKompBl; comments and events leave it out even when the
// flag is set.
TEST(ProcOpisy, TriggerOfEveryKind) {
  using K = TKlawisz;
  // For example, tkUserIdle with i_CzasS 300 and the flag at its default gives "300s,
  // {gdyKompZabl: nie działa}". The last row fills kom_Tekst for a number without a kind and still
  // expects an empty caption, so no field may leak in from an unknown kind.
  const TPrzypadekKl przypadki[] = {
      {Zrob<K>([](K& k) { k.typ = tkKey; k.k_Key = {65, 30}; }), u"A (65, 30), {gdyKompZabl: nie dzia\u0142a}"},
      {Zrob<K>([](K& k) { k.typ = tkKey; k.k_Key = {16, 42}; k.DzialajGdyKompBl = true; }),
       u"SHIFT  (16, 42), {gdyKompZabl: dzia\u0142a}"},
      {Zrob<K>([](K& k) { k.typ = tkVornMsg; k.dm_Msg = -12; }), u"-12, {gdyKompZabl: nie dzia\u0142a}"},
      {Zrob<K>([](K& k) { k.typ = tkProc; k.p_Nazwa = u"G\u0142o\u015Bniej"; k.DzialajGdyKompBl = true; }),
       u"G\u0142o\u015Bniej, {gdyKompZabl: dzia\u0142a}"},
      {Zrob<K>([](K& k) { k.typ = tkKoment; k.kom_Tekst = u"--- sekcja\tA ---"; k.DzialajGdyKompBl = true; }),
       u"--- sekcja\tA ---"},
      {Zrob<K>([](K& k) { k.typ = tkMouse; k.m_Mouse = kmWheelFw; }), u"Wheel - forward, {gdyKompZabl: nie dzia\u0142a}"},
      {Zrob<K>([](K& k) { k.typ = tkMouse; k.m_Mouse = Poza<TKeyMouse>(6); }), u"?6, {gdyKompZabl: nie dzia\u0142a}"},
      {Zrob<K>([](K& k) { k.typ = tkEvent; k.e_TypEventu = teScreenSaver_On; k.DzialajGdyKompBl = true; }),
       u"OnScreenSaver_On"},
      {Zrob<K>([](K& k) { k.typ = tkEvent; k.e_TypEventu = Poza<TTypEventu>(5); }), u"?5"},
      {Zrob<K>([](K& k) { k.typ = tkUserIdle; k.i_CzasS = 300; }), u"300s, {gdyKompZabl: nie dzia\u0142a}"},
      {Zrob<K>([](K& k) { k.typ = tkInterval; k.int_CzasS = 0; k.DzialajGdyKompBl = true; }),
       u"0s, {gdyKompZabl: dzia\u0142a}"},
      {Zrob<K>([](K& k) { k.typ = Poza<TTypKlawisza>(8); k.kom_Tekst = u"x"; }), u""},
  };
  for (const TPrzypadekKl& p : przypadki) {
    // The kind is printed as an int so that a failure points to its group of rows; the compared
    // texts tell rows of one kind apart.
    EXPECT_EQ(Utf8(OpisPolecenia(p.kl)), Utf8(p.tekst)) << "kind " << int(p.kl.typ);
  }
}

struct TPrzypadekW {
  TWarunek w;
  std::u16string_view tekst;
};

// Flags choose between two words or two operators: ipm_Neg turns "=" into "<>", and ikd_StanOn
// picks the pressed or the released text. A variable's name stands in quotes, so an empty one
// still shows as ''.
TEST(ProcOpisy, ConditionOfEveryKind) {
  using W = TWarunek;
  // A key condition prints the code alone: {65, 30} gives "A (65)", without the 30 that a key
  // trigger shows. An unlisted iv_Por puts ?6 between name and value, and the rest of the caption
  // survives.
  const TPrzypadekW przypadki[] = {
      {Zrob<W>([](W& w) { w.typ = twSysKeyDown; w.skd_KeyDown = kdCapsLock; w.skd_StanOn = true; }),
       u"CapsLock wci\u015Bni\u0119ty"},
      {Zrob<W>([](W& w) { w.typ = twSysKeyDown; w.skd_KeyDown = kdLCtrl; }), u"LCtrl puszczony"},
      {Zrob<W>([](W& w) { w.typ = twSysKeyDown; w.skd_KeyDown = Poza<TTypKeyDown>(12); }), u"?12 puszczony"},
      {Zrob<W>([](W& w) { w.typ = twIfProgram; w.ip_Path = u"C:\\Program Files\\Gra\\gra.exe"; }),
       u"C:\\Program Files\\Gra\\gra.exe"},
      {Zrob<W>([](W& w) { w.typ = twIfVar; w.iv_Nazwa = u"tryb"; w.iv_Por = tpWiekRow; w.iv_Wart = -5; }),
       u"'tryb' >= -5"},
      {Zrob<W>([](W& w) { w.typ = twIfVar; w.iv_Nazwa = u""; w.iv_Por = Poza<TTypPorownania>(6); }), u"'' ?6 0"},
      {Zrob<W>([](W& w) { w.typ = twIfCompBlocked; w.icb_Blocked = true; }), u"stan = zablokowany"},
      {Zrob<W>([](W& w) { w.typ = twIfCompBlocked; }), u"stan = odblokowany"},
      {Zrob<W>([](W& w) { w.typ = twIfKeyDown; w.ikd_Key = {65, 30}; w.ikd_StanOn = true; }), u"A (65), wci\u015Bni\u0119ty"},
      {Zrob<W>([](W& w) { w.typ = twIfKeyDown; w.ikd_Key = {7, 0}; }), u" (7), puszczony"},
      {Zrob<W>([](W& w) { w.typ = twIPMask; w.ipm_Maska = u"255.255.255.0"; w.ipm_Wart = u"192.168.1.0"; }),
       u"(IP & 255.255.255.0) = 192.168.1.0"},
      {Zrob<W>([](W& w) {
         w.typ = twIPMask;
         w.ipm_Maska = u"255.255.0.0";
         w.ipm_Wart = u"10.1.0.0";
         // The row above leaves this flag at its default and gets "="; setting it must change the
         // operator and nothing else in the pattern.
         w.ipm_Neg = true;
       }),
       u"(IP & 255.255.0.0) <> 10.1.0.0"},
      {Zrob<W>([](W& w) { w.typ = twScreenSaverRunning; w.ssr_Running = true; }), u"running"},
      {Zrob<W>([](W& w) { w.typ = twScreenSaverRunning; }), u"not running"},
      {Zrob<W>([](W& w) { w.typ = Poza<TTypWarunku>(7); w.ip_Path = u"x"; }), u""},
  };
  for (const TPrzypadekW& p : przypadki) {
    EXPECT_EQ(Utf8(OpisWarunku(p.w)), Utf8(p.tekst)) << "kind " << int(p.w.typ);
  }
}

struct TPrzypadekR {
  TRozkaz r;
  std::u16string_view tekst;
};

// Within a kind, the chosen command decides which extra field appears. For trWinamp2 the path
// follows Play and PlayPause when it is not empty, while Pause, PlayAudioCD and an unlisted
// command drop it. For the mouse, buttons show m_OperMapKey, the wheel shows m_wheel, both moves
// show m_pt, and an unlisted value shows its marker alone.
TEST(ProcOpisy, ActionOfEveryKind) {
  using R = TRozkaz;
  // Brightness shows "=" for an absolute value and an explicit sign for a relative one: 20 gives
  // "+20%", -20 gives "-20%", and 0 counts as positive with "+0%". Kinds without a detail, such as
  // trHideWindow, give an empty caption even when a field is filled.
  const TPrzypadekR przypadki[] = {
      {Zrob<R>([](R& r) { r.typ = trMapKey; r.k_vkCode = 112; r.k_OperMapKey = tmkDown; }), u"F1 (112), Wci\u015Bnij"},
      // Only the low byte is named and numbered here.
      {Zrob<R>([](R& r) { r.typ = trMapKey; r.k_vkCode = 0x141; }), u"A (65), Automatycznie"},
      {Zrob<R>([](R& r) { r.typ = trMapKey; r.k_vkCode = 7; r.k_OperMapKey = Poza<TOperMapKey>(4); }), u" (7), ?4"},
      {Zrob<R>([](R& r) { r.typ = trMapSysKey; r.sk_TypKeySpec = ksRAlt; r.sk_OperMapKey = tmkUp; }), u"RAlt, Pu\u015B\u0107"},
      {Zrob<R>([](R& r) { r.typ = trMapSysKey; r.sk_TypKeySpec = Poza<TTypKeySpec>(6); }), u"?6, Automatycznie"},
      {Zrob<R>([](R& r) { r.typ = trRun; r.r_Path = u"notepad.exe plik.txt"; }), u"notepad.exe plik.txt"},
      {Zrob<R>([](R& r) { r.typ = trWinamp2; r.w2_Rozk = w2Play; r.w2_Path = u"D:\\muzyka.m3u"; }),
       u"Play, D:\\muzyka.m3u"},
      {Zrob<R>([](R& r) { r.typ = trWinamp2; r.w2_Rozk = w2PlayPause; r.w2_Path = u"x.mp3"; }), u"PlayPause, x.mp3"},
      {Zrob<R>([](R& r) { r.typ = trWinamp2; r.w2_Rozk = w2Play; }), u"Play"},
      {Zrob<R>([](R& r) { r.typ = trWinamp2; r.w2_Rozk = w2Pause; r.w2_Path = u"x.mp3"; }), u"Pause"},
      {Zrob<R>([](R& r) { r.typ = trWinamp2; r.w2_Rozk = w2PlayAudioCD; r.w2_Path = u"x.mp3"; }), u"PlayAudioCD"},
      {Zrob<R>([](R& r) { r.typ = trWinamp2; r.w2_Rozk = Poza<TRozk_Winamp2>(14); r.w2_Path = u"x.mp3"; }), u"?14"},
      {Zrob<R>([](R& r) { r.typ = trProc; r.p_Nazwa = u"Ciszej"; }), u"Ciszej"},
      {Zrob<R>([](R& r) { r.typ = trCD; r.cd_Dysk = u'E'; r.cd_Cmd = cdcToggle; }), u"E:, Otw\u00F3rz/Zamknij"},
      {Zrob<R>([](R& r) { r.typ = trCD; r.cd_Dysk = u'd'; r.cd_Cmd = Poza<TCDCommand>(3); }), u"d:, ?3"},
      // A fresh record has no drive letter; no NUL goes into the text.
      {Zrob<R>([](R& r) { r.typ = trCD; }), u":, Otw\u00F3rz"},
      {Zrob<R>([](R& r) { r.typ = trMouse; r.m_Mouse = mrLBtn; r.m_OperMapKey = tmkPress; }), u"LButton, Wci\u015Bnij i pu\u015B\u0107"},
      {Zrob<R>([](R& r) { r.typ = trMouse; r.m_Mouse = mrRBtn; r.m_OperMapKey = Poza<TOperMapKey>(9); }),
       u"RButton, ?9"},
      {Zrob<R>([](R& r) { r.typ = trMouse; r.m_Mouse = mrWheel; r.m_wheel = 120; }), u"Whell -> 120"},
      {Zrob<R>([](R& r) { r.typ = trMouse; r.m_Mouse = mrWheel; r.m_wheel = -240; }), u"Whell -> -240"},
      {Zrob<R>([](R& r) { r.typ = trMouse; r.m_Mouse = mrMove; r.m_pt = {-10, 25}; }), u"Move -> -10, 25"},
      {Zrob<R>([](R& r) { r.typ = trMouse; r.m_Mouse = mrMoveAbs; r.m_pt = {640, 480}; r.m_wheel = 5; }),
       u"MoveAbsolute -> 640, 480"},
      {Zrob<R>([](R& r) { r.typ = trMouse; r.m_Mouse = Poza<TMouseRozk>(6); r.m_pt = {1, 2}; }), u"?6"},
      {Zrob<R>([](R& r) {
         r.typ = trShowWindow;
         r.sw_Path = u"C:\\obraz.bmp";
         // The settings appear in brackets after the path, in the form OpisUstOkienka gives for
         // the same arguments in WindowSettings.
         r.sw_Ust = Ust(uhRight, uvBottom, 10, 10, 5);
       }),
       u"C:\\obraz.bmp, (5s; x:Prawo, y:D\u00F3\u0142 (10,10))"},
      {Zrob<R>([](R& r) { r.typ = trHideWindow; r.sw_Path = u"x"; }), u""},
      {Zrob<R>([](R& r) { r.typ = trSetVar; r.sv_Nazwa = u"tryb"; r.sv_Wart = -1; }), u"'tryb' = -1"},
      {Zrob<R>([](R& r) { r.typ = trCompBlock; }), u""},
      {Zrob<R>([](R& r) { r.typ = trUnblockKey; }), u""},
      {Zrob<R>([](R& r) { r.typ = trSetClprText; r.sct_Tekst = u"za\u017C\u00F3\u0142\u0107"; }), u"za\u017C\u00F3\u0142\u0107"},
      {Zrob<R>([](R& r) {
         r.typ = trWriteOnScreen;
         r.wos_Tekst = u"G\u0142o\u015Bno\u015B\u0107";
         // An unlisted alignment inside the nested settings shows as ?3 in its place, and the text
         // before the bracket stays.
         r.wos_Ust = Ust(uhCenter, Poza<TUstOkienkaV>(3), 0, 0, 2);
       }),
       u"G\u0142o\u015Bno\u015B\u0107, (2s; x:\u015Arodek, y:?3 (0,0))"},
      {Zrob<R>([](R& r) { r.typ = trCzekaj; r.cz_CzasMS = 65535; }), u"65535ms"},
      {Zrob<R>([](R& r) { r.typ = trWindowToMonitor; r.wtm_Mode = wtmResizeRight; }), u"ResizeRight"},
      {Zrob<R>([](R& r) { r.typ = trWindowToMonitor; r.wtm_Mode = Poza<TWindowToMonitor>(4); }), u"?4"},
      {Zrob<R>([](R& r) { r.typ = trScreenBrightness; r.sbr_ValueAbs = true; r.sbr_Value = 50; }), u"=50%"},
      {Zrob<R>([](R& r) { r.typ = trScreenBrightness; r.sbr_Value = 20; }), u"+20%"},
      {Zrob<R>([](R& r) { r.typ = trScreenBrightness; r.sbr_Value = -20; }), u"-20%"},
      {Zrob<R>([](R& r) { r.typ = trScreenBrightness; r.sbr_Value = 0; }), u"+0%"},
      {Zrob<R>([](R& r) { r.typ = trScreenBrightness; r.sbr_Value = -128; }), u"-128%"},
      {Zrob<R>([](R& r) { r.typ = trSpotify; r.spf_Ster = spfs_PlayPause; }), u"PlayPause"},
      {Zrob<R>([](R& r) { r.typ = trSpotify; r.spf_Ster = Poza<TSpotifySter>(200); }), u"?200"},
      {Zrob<R>([](R& r) { r.typ = Poza<TTypRozkazu>(18); r.r_Path = u"x"; }), u""},
  };
  for (const TPrzypadekR& p : przypadki) {
    EXPECT_EQ(Utf8(OpisRozkazu(p.r)), Utf8(p.tekst)) << "kind " << int(p.r.typ);
  }
}

// Captions are painted again after every edit; they must show the fields as
// they are now.
TEST(ProcOpisy, CaptionFollowsTheRecord) {
  // One record is changed in steps and described anew after each, so a caption remembered from an
  // earlier call would fail.
  TRozkaz r;
  r.typ = trSetVar;
  r.sv_Nazwa = u"a";
  EXPECT_EQ(Utf8(OpisRozkazu(r)), "'a' = 0");
  r.sv_Nazwa = u"b";
  r.sv_Wart = 3;
  EXPECT_EQ(Utf8(OpisRozkazu(r)), "'b' = 3");
  // Just the kind changes here: sv_Nazwa and sv_Wart still hold "b" and 3, yet the caption now
  // reads the delay, whose default prints as "0ms".
  r.typ = trCzekaj;
  EXPECT_EQ(Utf8(OpisRozkazu(r)), "0ms");
}

}  // namespace

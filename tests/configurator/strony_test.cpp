// The property pages without windows: the page table, both transfers, the
// conversions of every field, the dependent lists, the enabling rules and the
// buttons, through fakes of the controls and of the main form.
#include <gtest/gtest.h>

#include <set>

#include "common/v_opis.h"
#include "common/v_proc.h"
#include "xml/rvXML_text.h"
#include "tests/configurator/strony_fake.h"

namespace {

// Wraps a record with its level and sets only the pointer of that level. The pointer leads to the
// caller's own record, so Zapamietaj writes straight into it and the record must outlive the
// wrapper.
TRekordStrony Rek(TKlawisz& k) { return {TPoziomStrony::Polecenie, &k, nullptr, nullptr}; }
TRekordStrony Rek(TWarunek& w) { return {TPoziomStrony::Warunek, nullptr, &w, nullptr}; }
TRekordStrony Rek(TRozkaz& r) { return {TPoziomStrony::Rozkaz, nullptr, nullptr, &r}; }

// A record of one kind with every field at its default.
template <class R>
R Nowy(decltype(R::typ) typ) {
  R r;
  r.typ = typ;
  return r;
}

// A value none of the tested enums names, standing for what a damaged file may hold. It fits in a
// byte, as the kinds passed to Pokazuje must.
template <class E>
E Zly() {
  return static_cast<E>(200);
}

// ---------------------------------------------------------------- the table

TEST(StronyTabela, KindsOpenTheirPages) {
  // The kind is kept as an int because the three levels have separate enums; poziom says which one
  // to cast it back to.
  struct TPrzypadek {
    TPoziomStrony poziom;
    int typ;
    std::u16string_view strona;
  };
  using enum TPoziomStrony;
  // Three actions, trHideWindow, trCompBlock and trUnblockKey, share one page that has nothing to
  // set. The other kinds each have a page of their own.
  const TPrzypadek przypadki[] = {
      {Polecenie, tkKey, u"k_Key"},           {Polecenie, tkVornMsg, u"k_VornMsg"},
      {Polecenie, tkProc, u"k_Proc"},         {Polecenie, tkKoment, u"k_Koment"},
      {Polecenie, tkMouse, u"k_Mouse"},       {Polecenie, tkEvent, u"k_Event"},
      {Polecenie, tkUserIdle, u"k_tkUserIdle"}, {Polecenie, tkInterval, u"k_Interval"},
      {Warunek, twSysKeyDown, u"w_SysKeyDown"}, {Warunek, twIfProgram, u"w_IfProgram"},
      {Warunek, twIfVar, u"w_IfVar"},         {Warunek, twIfCompBlocked, u"w_IfCompBlocked"},
      {Warunek, twIfKeyDown, u"w_IfKeyDown"}, {Warunek, twIPMask, u"w_IPMask"},
      {Warunek, twScreenSaverRunning, u"w_IsScreenSaveRunn"},
      {Rozkaz, trMapKey, u"r_MapKey"},        {Rozkaz, trMapSysKey, u"r_MapSysKey"},
      {Rozkaz, trRun, u"r_Run"},              {Rozkaz, trWinamp2, u"r_Winamp2"},
      {Rozkaz, trProc, u"r_Proc"},            {Rozkaz, trCD, u"r_CD"},
      {Rozkaz, trMouse, u"r_Mouse"},          {Rozkaz, trShowWindow, u"r_ShowWindow"},
      {Rozkaz, trHideWindow, u"_nie ma co ust"}, {Rozkaz, trSetVar, u"r_SetVar"},
      {Rozkaz, trCompBlock, u"_nie ma co ust"}, {Rozkaz, trUnblockKey, u"_nie ma co ust"},
      {Rozkaz, trSetClprText, u"r_SetClprText"}, {Rozkaz, trWriteOnScreen, u"r_WriteOnScreen"},
      {Rozkaz, trCzekaj, u"Delay"},           {Rozkaz, trWindowToMonitor, u"WindowToMonitor"},
      {Rozkaz, trScreenBrightness, u"ScreenBrightness"}, {Rozkaz, trSpotify, u"Spotify"},
  };
  // A set, so a row written twice counts once. The rows hold 8 triggers, 7 conditions and 18
  // actions, 33 pairs in all; a kind added to an enum without a row here makes the sum larger and
  // fails the test.
  std::set<std::pair<int, int>> widziane;
  for (const auto& p : przypadki) {
    const int s = p.poziom == Polecenie ? StronaKlawisza(static_cast<TTypKlawisza>(p.typ))
                  : p.poziom == Warunek ? StronaWarunku(static_cast<TTypWarunku>(p.typ))
                                        : StronaRozkazu(static_cast<TTypRozkazu>(p.typ));
    EXPECT_EQ(rvxml::ToUtf8(Strona(s).nazwa), rvxml::ToUtf8(p.strona)) << int(p.poziom) << "/" << p.typ;
    widziane.insert({static_cast<int>(p.poziom), p.typ});
  }
  EXPECT_EQ(widziane.size(), static_cast<std::size_t>(LiczbaWartosci<TTypKlawisza> + LiczbaWartosci<TTypWarunku> +
                                                      LiczbaWartosci<TTypRozkazu>))
      << "every kind has its row above";
  // Each kind is listed by one page only.
  for (const auto& [poziom, typ] : widziane) {
    // Counts the pages that claim the kind: 0 would mean a kind without a page, 2 a kind whose
    // page depends on the order of the table.
    int ile = 0;
    for (const TStrona& st : Strony()) ile += st.Pokazuje(static_cast<TPoziomStrony>(poziom), static_cast<std::uint8_t>(typ));
    EXPECT_EQ(ile, 1) << poziom << "/" << typ;
  }
  // A kind from a damaged file and an empty record show the empty page.
  EXPECT_EQ(StronaKlawisza(Zly<TTypKlawisza>()), StronaPusta);
  EXPECT_EQ(StronaWarunku(Zly<TTypWarunku>()), StronaPusta);
  EXPECT_EQ(StronaRozkazu(Zly<TTypRozkazu>()), StronaPusta);
  // A record may be empty in two ways, as a default one or with a level but no pointer; both must
  // lead to the empty page.
  EXPECT_EQ(StronaRekordu(TRekordStrony{}), StronaPusta);
  EXPECT_EQ(StronaRekordu(TRekordStrony{TPoziomStrony::Rozkaz, nullptr, nullptr, nullptr}), StronaPusta);
}

// Faults a new row of the table could bring: a page of the wrong level, a
// name used twice, a field the record description does not hold for the
// page's kinds or of a type the conversion cannot carry, a list without items,
// a browse button with no edit before it, a rule naming no list of its page.
TEST(StronyTabela, EveryRowIsUsable) {
  // An ASSERT, because the loop below indexes the table up to LiczbaStron and must not run past a
  // shorter one.
  ASSERT_EQ(Strony().size(), static_cast<std::size_t>(LiczbaStron));
  std::set<std::u16string_view> stronyNazwy;
  for (int s = 0; s < LiczbaStron; ++s) {
    const TStrona& st = Strona(s);
    SCOPED_TRACE(std::string(st.nazwa.begin(), st.nazwa.end()));
    EXPECT_TRUE(stronyNazwy.insert(st.nazwa).second);
    EXPECT_FALSE(st.kontrolki.empty());
    std::set<std::u16string_view> nazwy;
    for (std::size_t i = 0; i < st.kontrolki.size(); ++i) {
      const TKontrolka& k = st.kontrolki[i];
      // Names have to be unique within a page because ZnajdzKontrolke looks a control up by name.
      // Controls that edit nothing may go without one.
      if (!k.nazwa.empty()) {
        EXPECT_TRUE(nazwy.insert(k.nazwa).second);
      }
      if (k.Edytowalna()) {
        EXPECT_FALSE(k.nazwa.empty());
      }
      if (k.Edytowalna()) {
        EXPECT_TRUE(k.pole.Opisane()) << rvxml::ToUtf8(k.nazwa) << " edits " << rvxml::ToUtf8(k.pole.element);
        const bool tekst = k.pole.Typ() == TTypPola::Tekst;
        // Holds both ways: a text field needs the text conversion, and a field of any other type
        // must not have it.
        EXPECT_EQ(tekst, k.konw == TKonwersja::Tekst) << rvxml::ToUtf8(k.nazwa);
        // Window settings are a group of values that no single control carries; the buttons that
        // open the settings dialog change them.
        EXPECT_NE(k.pole.Typ(), TTypPola::Ust) << rvxml::ToUtf8(k.nazwa);
      } else {
        // A control that edits nothing must not name a field either, or the row would look as if
        // it stored one.
        EXPECT_TRUE(k.pole.element.empty()) << rvxml::ToUtf8(k.nazwa);
      }
      if (k.rodzaj == TRodzajKontrolki::Opis) {
        EXPECT_TRUE(k.opis);
      }
      // Only lists with fixed items need them in the table. Others, such as variable names,
      // procedure names and drives, get theirs when the page is filled.
      if ((k.rodzaj == TRodzajKontrolki::Lista || k.rodzaj == TRodzajKontrolki::Radio) &&
          k.zrodlo == TZrodloListy::Stale) {
        EXPECT_FALSE(k.pozycje.empty());
      }
      if (k.przycisk == TPrzycisk::PlikProgramu || k.przycisk == TPrzycisk::PlikObrazka) {
        // Must stop the test before the next line: with i at 0 the unsigned i - 1 would wrap round
        // to a huge index.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(st.kontrolki[i - 1].rodzaj, TRodzajKontrolki::Edycja);
      }
      if (k.przycisk == TPrzycisk::Klawisz || k.przycisk == TPrzycisk::UstOkienka) {
        EXPECT_TRUE(k.dialog);
      }
      // Equal bounds are allowed, as they mean that the number has no limits of its own; the
      // fake's UstawLiczbe clamps only when they differ.
      EXPECT_LE(k.min, k.max);
    }
    // A rule enables one control by the choice in another, both found by name on the same page.
    // The source is checked with ASSERT because its index is used on the next line.
    for (const TRegulaWlaczenia& r : st.reguly) {
      const int z = ZnajdzKontrolke(s, r.zrodlo);
      ASSERT_GE(z, 0) << rvxml::ToUtf8(r.zrodlo);
      EXPECT_EQ(st.kontrolki[z].rodzaj, TRodzajKontrolki::Lista) << rvxml::ToUtf8(r.zrodlo);
      EXPECT_GE(ZnajdzKontrolke(s, r.kontrolka), 0) << rvxml::ToUtf8(r.kontrolka);
    }
  }
  // The way back, from each kind to its page: the level of the page found must be the level of the
  // kind, which catches a row entered under the wrong one.
  for (int i = 0; i < LiczbaWartosci<TTypKlawisza>; ++i) {
    EXPECT_EQ(Strona(StronaKlawisza(static_cast<TTypKlawisza>(i))).poziom, TPoziomStrony::Polecenie);
  }
  for (int i = 0; i < LiczbaWartosci<TTypWarunku>; ++i) {
    EXPECT_EQ(Strona(StronaWarunku(static_cast<TTypWarunku>(i))).poziom, TPoziomStrony::Warunek);
  }
  for (int i = 0; i < LiczbaWartosci<TTypRozkazu>; ++i) {
    EXPECT_EQ(Strona(StronaRozkazu(static_cast<TTypRozkazu>(i))).poziom, TPoziomStrony::Rozkaz);
  }
}

// ---------------------------------------------------------------- both transfers, every field

// One record per kind with every field its page edits away from zero; shown
// and stored into a fresh record of the same kind it must come back whole.
std::vector<TKlawisz> PelneKlawisze() {
  // Indexed by the kind itself, so w[tkProc] is the procedure trigger. Key codes stay at their
  // defaults here and in the other two builders, as do window settings: dialogs set them, not the
  // controls this round trip reads.
  std::vector<TKlawisz> w(LiczbaWartosci<TTypKlawisza>);
  for (int i = 0; i < LiczbaWartosci<TTypKlawisza>; ++i) {
    w[i].typ = static_cast<TTypKlawisza>(i);
    // Set only for the kinds whose page is expected to bring it back. Whole records are compared,
    // so a field set here that its page does not store would fail the test.
    w[i].DzialajGdyKompBl = w[i].typ != tkKoment && w[i].typ != tkEvent;
  }
  // Negative on purpose: the message number is signed and its sign has to survive the trip through
  // text.
  w[tkVornMsg].dm_Msg = -123456;
  w[tkProc].p_Nazwa = u"Moja procedura ąę";
  w[tkKoment].kom_Tekst = u"komentarz; z „cudzysłowem”";
  w[tkMouse].m_Mouse = kmWheelBk;
  w[tkEvent].e_TypEventu = teScreenSaver_On;
  w[tkUserIdle].i_CzasS = 3600;
  // The highest value the field accepts, so a limit set too low would cut it down and show.
  w[tkInterval].int_CzasS = 65535;
  return w;
}

// The same for conditions. Each kind gets values that differ from a new record's, because a field
// left at its default would compare equal even if its page never stored it.
std::vector<TWarunek> PelneWarunki() {
  std::vector<TWarunek> w(LiczbaWartosci<TTypWarunku>);
  for (int i = 0; i < LiczbaWartosci<TTypWarunku>; ++i) w[i].typ = static_cast<TTypWarunku>(i);
  w[twSysKeyDown].skd_KeyDown = kdScrollLock;
  w[twSysKeyDown].skd_StanOn = true;
  w[twIfProgram].ip_Path = u"C:\\Program Files\\Gra\\gra.exe";
  w[twIfVar].iv_Nazwa = u"Licznik";
  w[twIfVar].iv_Por = tpWiekRow;
  w[twIfVar].iv_Wart = -7;
  w[twIfCompBlocked].icb_Blocked = true;
  w[twIfKeyDown].ikd_StanOn = true;
  w[twIPMask].ipm_Maska = u"255.255.0.0";
  w[twIPMask].ipm_Wart = u"192.168.1.1";
  w[twIPMask].ipm_Neg = true;
  w[twScreenSaverRunning].ssr_Running = true;
  return w;
}

std::vector<TRozkaz> PelneRozkazy() {
  std::vector<TRozkaz> w(LiczbaWartosci<TTypRozkazu>);
  for (int i = 0; i < LiczbaWartosci<TTypRozkazu>; ++i) w[i].typ = static_cast<TTypRozkazu>(i);
  w[trMapKey].k_OperMapKey = tmkUp;
  w[trMapSysKey].sk_TypKeySpec = ksRShift;
  w[trMapSysKey].sk_OperMapKey = tmkDown;
  w[trRun].r_Path = u"notepad.exe C:\\a b.txt";
  w[trWinamp2].w2_Rozk = w2PlayPause;
  w[trWinamp2].w2_Path = u"C:\\muzyka\\lista.m3u";
  w[trProc].p_Nazwa = u"Wywołaj mnie";
  w[trCD].cd_Cmd = cdcToggle;
  w[trCD].cd_Dysk = u'E';
  w[trMouse].m_Mouse = mrMoveAbs;
  w[trMouse].m_OperMapKey = tmkPress;
  // One negative and one positive coordinate, unequal, so swapped X and Y or a lost sign would be
  // noticed.
  w[trMouse].m_pt = {-5, 1080};
  w[trMouse].m_wheel = -240;
  w[trShowWindow].sw_Path = u"C:\\obrazki\\play.bmp";
  w[trSetVar].sv_Nazwa = u"Tryb";
  // The largest 32-bit value; a conversion through a narrower type would change it.
  w[trSetVar].sv_Wart = 2147483647;
  w[trSetClprText].sct_Tekst = u"tekst do schowka";
  w[trWriteOnScreen].wos_Tekst = u"Napis";
  w[trWriteOnScreen].wos_KolorTla = 0x00FF8040;
  // The top bit is set, which makes the colour negative as a signed number, hence the cast from an
  // unsigned literal.
  w[trWriteOnScreen].wos_KolorLiter = static_cast<TColor>(0xFF000005u);  // a system colour
  w[trCzekaj].cz_CzasMS = 65535;
  w[trWindowToMonitor].wtm_Mode = wtmMaximizeMain;
  // The lower limit of the field. Together with the flag on the next line it checks that a number
  // and a list on one page do not disturb each other.
  w[trScreenBrightness].sbr_Value = -100;
  w[trScreenBrightness].sbr_ValueAbs = true;
  w[trSpotify].spf_Ster = spfs_Next;
  return w;
}

// Pokaz fills the controls from the record, and Zapamietaj then reads them into a new record that
// knows only its kind. Equality therefore proves both directions for each field set above. One
// editor serves all the kinds, so values left in the controls of earlier pages must not leak into
// later ones.
TEST(StronyPrzenoszenie, EveryFieldOfEveryKindComesBack) {
  TEdytorFake h;
  for (TKlawisz k : PelneKlawisze()) {
    SCOPED_TRACE("trigger " + std::to_string(k.typ));
    h.Pokaz(k);
    TKlawisz nowy;
    nowy.typ = k.typ;
    TRekordStrony r = Rek(nowy);
    h.strony.Zapamietaj(r);
    EXPECT_EQ(nowy, k);
  }
  for (TWarunek w : PelneWarunki()) {
    SCOPED_TRACE("condition " + std::to_string(w.typ));
    h.Pokaz(w);
    TWarunek nowy;
    nowy.typ = w.typ;
    TRekordStrony r = Rek(nowy);
    h.strony.Zapamietaj(r);
    EXPECT_EQ(nowy, w);
  }
  for (TRozkaz a : PelneRozkazy()) {
    SCOPED_TRACE("action " + std::to_string(a.typ));
    h.Pokaz(a);
    TRozkaz nowy;
    nowy.typ = a.typ;
    TRekordStrony r = Rek(nowy);
    h.strony.Zapamietaj(r);
    EXPECT_EQ(nowy, a);
  }
  // Filling the pages went through the model for each record above, yet no edit was made, so there
  // is neither a modified mark nor an undo step.
  EXPECT_FALSE(h.m.Zmod()) << "showing a page marks nothing modified";
  EXPECT_FALSE(h.m.MoznaCofnac());
}

// What the controls show for the record: the forms of the lists, labels and edits.
TEST(StronyPrzenoszenie, ControlsShowTheRecord) {
  TEdytorFake h;
  h.Pokaz(PelneRozkazy()[trMouse]);
  EXPECT_EQ(h.K(u"cb_rMouse_Rozk").wybor, mrMoveAbs);
  EXPECT_EQ(h.K(u"e_rMouse_X").tekst, u"-5");
  EXPECT_EQ(h.K(u"e_rMouse_Wheel").tekst, u"-240");

  // The expected label text is built from the record in the model's data, so the test does not
  // depend on the exact wording of the description.
  TKlawisz klWzor;
  klWzor.typ = tkKey;
  klWzor.k_Key = {65, 30};
  TKlawisz& kl = h.Pokaz(klWzor);
  EXPECT_EQ(h.K(u"l_Key_Wart").tekst, OpisKlawisza(kl.k_Key, true));

  TWarunek ikdWzor;
  ikdWzor.typ = twIfKeyDown;
  ikdWzor.ikd_Key = {65, 30};
  TWarunek& ikd = h.Pokaz(ikdWzor);
  // The condition's label is expected in the other form of OpisKlawisza than the trigger's above;
  // the second argument chooses it.
  EXPECT_EQ(h.K(u"l_ikd_Wart").tekst, OpisKlawisza(ikd.ikd_Key, false));

  TRozkaz swWzor;
  swWzor.typ = trShowWindow;
  swWzor.sw_Ust = {uhRight, uvBottom, {10, 10}, true, 5};
  TRozkaz& sw = h.Pokaz(swWzor);
  EXPECT_EQ(h.K(u"l_sw_ObrUst").tekst, OpisUstOkienka(sw.sw_Ust));

  TKlawisz ev;
  ev.typ = tkEvent;
  ev.e_TypEventu = teCompUnblock;
  h.Pokaz(ev);
  // The description is looked up by the event's value, so the table of descriptions has to keep
  // the order of the enum.
  EXPECT_EQ(h.K(u"l_e_ZdarzenieOpis").tekst, OpisyZdarzen()[teCompUnblock]);
}

// ---------------------------------------------------------------- conversions from the user's side

TEST(StronyKonwersje, IntegerEditsRefuseWhatIsNotANumberInRangeWithAHint) {
  // The rows share one record and their order matters: a refused text leaves the value of the last
  // accepted row. After " 33 " is stored, the empty text, "-" and "abc" all expect 33. A row put
  // in between changes what the refused rows after it must expect.
  struct TPrzypadek {
    std::u16string tekst;
    std::int32_t oczekiwana;
    bool przyjeta;
  };
  const std::vector<TPrzypadek> przypadki = {
      {u"12", 12, true},        {u"12a", 12, false},      {u"-40", -40, true},      {u"+7", 7, true},
      {u" 33 ", 33, true},      {u"", 33, false},         {u"-", 33, false},        {u"abc", 33, false},
      {u"\u22125", -5, true},  // the typographic minus
      {u"2147483647", 2147483647, true},                  {u"2147483648", 2147483647, false},
      {u"99999999999", 2147483647, false},                {u"-2147483648", -2147483647 - 1, true},
      {u"0x10", -2147483647 - 1, false},                  {u"1 2", -2147483647 - 1, false},
      {u"١٢", -2147483647 - 1, false},  // Arabic-Indic digits
  };
  TEdytorFake h;
  TRozkaz& sv = h.Pokaz(Nowy<TRozkaz>(trSetVar));
  for (const auto& p : przypadki) {
    // Taken before typing, so the difference afterwards is the number of store sequences this one
    // text caused: one if accepted, none if refused. The hint must agree, and is empty just when
    // the text was accepted.
    const int zapisy = h.Zapisy();
    h.Wpisz(u"e_sv_Wart", p.tekst);
    const std::string opis = "after typing \"" + rvxml::ToUtf8(p.tekst) + "\"";
    EXPECT_EQ(sv.sv_Wart, p.oczekiwana) << opis;
    EXPECT_EQ(h.K(u"e_sv_Wart").podpowiedz.empty(), p.przyjeta) << opis;
    EXPECT_EQ(h.Zapisy() - zapisy, p.przyjeta ? 1 : 0) << opis;
  }
  EXPECT_TRUE(h.m.Zmod());
}

// The walk of typing "12" and then a letter: the letter changes nothing, and
// leaving the field puts the kept value back in sight.
TEST(StronyKonwersje, TypingALetterAfterTwelveLeavesTwelve) {
  TEdytorFake h;
  TRozkaz& sv = h.Pokaz(Nowy<TRozkaz>(trSetVar));
  // The first two texts are stored one after the other; the third is refused whole, not read up to
  // the letter, so 12 stays.
  for (auto t : {u"1", u"12", u"12x"}) h.Wpisz(u"e_sv_Wart", t);
  EXPECT_EQ(sv.sv_Wart, 12);
  EXPECT_EQ(h.K(u"e_sv_Wart").podpowiedz, u"To nie jest liczba całkowita. Wpisz liczbę od -2147483648 do 2147483647.");
  // Leaving the field calls KoniecEdycji, which puts the record's value back into the edit and
  // takes the hint away.
  h.Opusc(u"e_sv_Wart");
  EXPECT_EQ(h.K(u"e_sv_Wart").tekst, u"12");
  EXPECT_EQ(h.K(u"e_sv_Wart").podpowiedz, u"");
}

// Fields the engine reads only within limits: typed numbers outside them are
// refused (never cut down to the limit), whatever the control.
TEST(StronyKonwersje, NumbersOutsideTheFieldsLimitsAreRefused) {
  // One row can stand for a trigger or an action, so the kind is a plain byte. The expected value
  // is 64-bit, wide enough for whatever the field's number type is.
  struct TPrzypadek {
    TPoziomStrony poziom;
    std::uint8_t typ;
    const char16_t* nazwa;
    std::u16string tekst;
    std::int64_t oczekiwana;
    std::u16string podpowiedz;
  };
  // Hints are compared word for word, limits included, so a changed limit in the page table has to
  // be changed here too.
  const std::u16string przedzialCzekaj = u"Liczba poza zakresem. Dozwolone są liczby od 0 do 65535.";
  const std::u16string przedzialBezcz = u"Liczba poza zakresem. Dozwolone są liczby od 1 do 4294967.";
  const std::vector<TPrzypadek> przypadki = {
      {TPoziomStrony::Rozkaz, trCzekaj, u"se_cz_CzasMS", u"70000", 0, przedzialCzekaj},
      {TPoziomStrony::Rozkaz, trCzekaj, u"se_cz_CzasMS", u"-1", 0, przedzialCzekaj},
      {TPoziomStrony::Rozkaz, trCzekaj, u"se_cz_CzasMS", u"65535", 65535, u""},
      {TPoziomStrony::Rozkaz, trScreenBrightness, u"se_sbr_Value", u"150", 0,
       u"Liczba poza zakresem. Dozwolone są liczby od -100 do 100."},
      {TPoziomStrony::Rozkaz, trScreenBrightness, u"se_sbr_Value", u"-55", -55, u""},
      {TPoziomStrony::Polecenie, tkInterval, u"se_k_int_Czas", u"0", 0,
       u"Liczba poza zakresem. Dozwolone są liczby od 1 do 65535."},
      {TPoziomStrony::Polecenie, tkVornMsg, u"se_dm_Msg", u"99999999999", 0,
       u"Liczba poza zakresem. Dozwolone są liczby od -2147483648 do 2147483647."},
      {TPoziomStrony::Polecenie, tkVornMsg, u"se_dm_Msg", u"abc", 0,
       u"To nie jest liczba całkowita. Wpisz liczbę od -2147483648 do 2147483647."},
      {TPoziomStrony::Polecenie, tkVornMsg, u"se_dm_Msg", u"-7", -7, u""},  // VornMsg -7 fires it
      {TPoziomStrony::Polecenie, tkUserIdle, u"e_kl_i_CzasS", u"0", 0, przedzialBezcz},
      {TPoziomStrony::Polecenie, tkUserIdle, u"e_kl_i_CzasS", u"99999999999", 0, przedzialBezcz},
      {TPoziomStrony::Polecenie, tkUserIdle, u"e_kl_i_CzasS", u"", 0,
       u"Wpisz liczbę całkowitą od 1 do 4294967."},
      {TPoziomStrony::Polecenie, tkUserIdle, u"e_kl_i_CzasS", u"4294967", 4294967, u""},
  };
  for (const auto& p : przypadki) {
    // A new editor for each row, unlike the test of integer edits: a refused text must leave the 0
    // of a new record, whatever the rows before stored.
    TEdytorFake h;
    if (p.poziom == TPoziomStrony::Rozkaz) {
      h.Pokaz(Nowy<TRozkaz>(static_cast<TTypRozkazu>(p.typ)));
    } else {
      h.Pokaz(Nowy<TKlawisz>(static_cast<TTypKlawisza>(p.typ)));
    }
    h.Wpisz(p.nazwa, p.tekst);
    const int k = h.Nr(p.nazwa);
    const std::string opis = rvxml::ToUtf8(p.nazwa) + " <- \"" + rvxml::ToUtf8(p.tekst) + "\"";
    // Reads the field through the page table's own accessor on the current record, so one loop
    // covers fields of different records and types.
    EXPECT_EQ(Strona(h.S()).kontrolki[k].pole.CzytajLiczbe(h.host.Biezacy()), p.oczekiwana) << opis;
    EXPECT_EQ(rvxml::ToUtf8(h.K(p.nazwa).podpowiedz), rvxml::ToUtf8(p.podpowiedz)) << opis;
    // Leaving the field shows the value the record kept.
    h.Opusc(p.nazwa);
    EXPECT_EQ(h.K(p.nazwa).podpowiedz, u"") << opis;
    // Only refused rows have something to put back. The Interval spin is left out: its record
    // keeps 0 while the control cannot go below 1, so the text would not match the record. The
    // view is needed to compare the characters of the name instead of two pointers.
    if (!p.podpowiedz.empty() && p.nazwa != std::u16string_view(u"se_k_int_Czas")) {
      EXPECT_EQ(h.K(p.nazwa).tekst, FormatujLiczbe(static_cast<std::int32_t>(p.oczekiwana))) << opis;
    }
  }
}

// A new Interval trigger holds 0 while its spin shows the minimum 1; the 0
// stays until a field of the page is changed, and then the shown 1 is stored.
TEST(StronyKonwersje, NewIntervalKeepsZeroUntilThePageIsChanged) {
  TEdytorFake h;
  TKlawisz& kl = h.Pokaz(Nowy<TKlawisz>(tkInterval));
  // The fake clamps as a real spin does: max(1, min(65535, 0)) gives 1, while the record itself is
  // not touched.
  EXPECT_EQ(h.K(u"se_k_int_Czas").liczba, 1);
  EXPECT_EQ(kl.int_CzasS, 0);
  EXPECT_FALSE(h.m.Zmod());
  // Any change stores the whole page, not just the control that changed, so clicking the check box
  // also carries the spin's 1 into the record.
  h.Kliknij(u"cb_k_int_DzKompB");
  EXPECT_TRUE(kl.DzialajGdyKompBl);
  EXPECT_EQ(kl.int_CzasS, 1);
}

TEST(StronyKonwersje, ListsRadioGroupsAndCheckBoxes) {
  TEdytorFake h;
  TWarunek& icb = h.Pokaz(Nowy<TWarunek>(twIfCompBlocked));
  // A two-item list over a boolean: item 0 is false and item 1 is true. The radio group below
  // follows the same order.
  h.WybierzPozycje(u"cb_icb_Blocked", 1);
  EXPECT_TRUE(icb.icb_Blocked);
  h.WybierzPozycje(u"cb_icb_Blocked", 0);
  EXPECT_FALSE(icb.icb_Blocked);

  TWarunek& skd = h.Pokaz(Nowy<TWarunek>(twSysKeyDown));
  EXPECT_EQ(h.K(u"rg_skd_StanOn").wybor, 0);
  h.WybierzPozycje(u"rg_skd_StanOn", 1);
  // The enum value serves as the item's index, so the list has to keep the order of the enum.
  h.WybierzPozycje(u"cb_skd_SysKey", kdApps);
  EXPECT_TRUE(skd.skd_StanOn);
  EXPECT_EQ(skd.skd_KeyDown, kdApps);

  // "= Jasność" alone is stored and marks the data modified.
  TRozkaz sbrWzor;
  sbrWzor.typ = trScreenBrightness;
  TRozkaz& sbr = h.Pokaz(sbrWzor);
  h.WybierzPozycje(u"cb_sbr_ValueAbs", 1);
  EXPECT_TRUE(sbr.sbr_ValueAbs);
  EXPECT_TRUE(h.m.Zmod());
}

// A value outside its table (a damaged file): no selection, and it survives
// stores of the page until the user chooses an item of that list.
TEST(StronyKonwersje, OutOfRangeValueIsKeptUntilTheUserChooses) {
  TEdytorFake h;
  TRozkaz rWzor;
  rWzor.typ = trMouse;
  rWzor.m_Mouse = mrWheel;
  rWzor.m_OperMapKey = Zly<TOperMapKey>();
  rWzor.m_wheel = 120;
  TRozkaz& r = h.Pokaz(rWzor);
  // With no item for the value, the fake selects nothing, as a real list would.
  EXPECT_EQ(h.K(u"cb_rMouse_Akcja").wybor, -1);
  // Storing the wheel stores the whole page, including the list with no selection. That must leave
  // its field alone, or editing one field would silently change another.
  h.Wpisz(u"e_rMouse_Wheel", u"-120");
  EXPECT_EQ(r.m_wheel, -120);
  EXPECT_EQ(r.m_OperMapKey, Zly<TOperMapKey>());
  h.WybierzPozycje(u"cb_rMouse_Akcja", tmkDown);
  EXPECT_EQ(r.m_OperMapKey, tmkDown);

  TKlawisz ev;
  ev.typ = tkEvent;
  ev.e_TypEventu = Zly<TTypEventu>();
  h.Pokaz(ev);
  EXPECT_EQ(h.K(u"cb_e_Zdarzenie").wybor, -1);
  // An event without a description is shown as a question mark and its number, here the 200 of
  // Zly.
  EXPECT_EQ(h.K(u"l_e_ZdarzenieOpis").tekst, u"?200");
}

TEST(StronyKonwersje, DriveLetters) {
  struct TPrzypadek {
    char16_t zapisana;
    int indeks;
  };
  // Letters count from A in either case, so 'E' and 'e' both give 4. Anything else falls back to
  // 0: no letter at all, a digit, '[' which comes right after 'Z', and a Polish letter outside A
  // to Z.
  for (const auto& p : std::vector<TPrzypadek>{{u'A', 0}, {u'E', 4}, {u'e', 4}, {u'Z', 25}, {u'z', 25},
                                              {0, 0}, {u'1', 0}, {u'[', 0}, {u'Ą', 0}}) {
    EXPECT_EQ(IndeksDysku(p.zapisana), p.indeks) << static_cast<int>(p.zapisana);
  }

  TEdytorFake h;
  TRozkaz cdWzor;
  cdWzor.typ = trCD;
  cdWzor.cd_Dysk = u'd';
  TRozkaz& cd = h.Pokaz(cdWzor);
  EXPECT_EQ(h.K(u"cb_cd_Dysk").wybor, 3);
  EXPECT_EQ(cd.cd_Dysk, u'd') << "showing converts nothing";
  h.WybierzPozycje(u"cb_cd_Dysk", 6);
  // Item 6 becomes 'A' + 6, that is 'G'. Choosing always stores a capital, although the record
  // began with a small 'd'.
  EXPECT_EQ(cd.cd_Dysk, u'G');
  // Here an empty selection does store a value, drive A, unlike the enum lists, which keep what
  // the record had.
  h.WybierzPozycje(u"cb_cd_Dysk", -1);
  EXPECT_EQ(cd.cd_Dysk, u'A');
}

TEST(StronyKonwersje, ColourBoxes) {
  TEdytorFake h;
  TRozkaz& wos = h.Pokaz(Nowy<TRozkaz>(trWriteOnScreen));
  h.WybierzKolor(u"cb_wos_KolorTla", 0x0000FFFF);
  // A system colour has its high byte set and is negative as a signed number; the box must hand it
  // over whole and not reduce it to its RGB part.
  h.WybierzKolor(u"cb_wos_KolorLiter", static_cast<TColor>(0xFF00000Fu));
  EXPECT_EQ(wos.wos_KolorTla, 0x0000FFFF);
  EXPECT_EQ(wos.wos_KolorLiter, static_cast<TColor>(0xFF00000Fu));
}

// ---------------------------------------------------------------- dependent lists

TEST(StronyListy, VariableNamesOnceInOrderOfFirstUse) {
  TPolecenia pol(3);
  auto war = [](std::u16string n) {
    TWarunek w;
    w.typ = twIfVar;
    w.iv_Nazwa = std::move(n);
    return w;
  };
  auto sv = [](std::u16string n) {
    TRozkaz r;
    r.typ = trSetVar;
    r.sv_Nazwa = std::move(n);
    return r;
  };
  // Records of other kinds hold texts too; these two names must not get into the list, which takes
  // only twIfVar and trSetVar.
  TRozkaz run;
  run.typ = trRun;
  run.r_Path = u"NIE";
  TWarunek prog;
  prog.typ = twIfProgram;
  prog.ip_Path = u"nie.exe";
  // Actions of the first command are listed after its conditions.
  pol[0].rozk = {sv(u"Beta"), run};
  // An empty name counts as a name and is listed once, at its first use.
  pol[0].war = {war(u"Alfa"), prog, war(u"")};
  pol[1].rozk = {sv(u"alfa"), sv(u"Gamma"), sv(u"")};
  pol[2].war = {war(u"BETA"), war(u"Ćma"), war(u"ćma")};
  // By order of use: conditions of command 0 give "Alfa" and the empty name, its action "Beta";
  // command 1 adds only "Gamma", as "alfa" is known. In command 2 "BETA" is known too, but both
  // forms of "Ćma" stay: case is ignored for plain Latin letters, not for Polish ones.
  const std::vector<std::u16string> oczekiwane = {u"Alfa", u"", u"Beta", u"Gamma", u"Ćma", u"ćma"};
  EXPECT_EQ(NazwyZmiennych(pol), oczekiwane);

  // The list is refilled on every show from the whole data, the shown
  // action's own name last as its command is; the text is the record's name.
  TEdytorFake h;
  // Has to come before Pokaz, which copies these commands into the model's data and puts the shown
  // record after them.
  h.pol = pol;
  TRozkaz& nowy = h.Pokaz(sv(u"Nowa"));
  std::vector<std::u16string> zNowa = oczekiwane;
  zNowa.push_back(u"Nowa");
  EXPECT_EQ(h.K(u"cb_sv_Nazwa").pozycje, zNowa);
  EXPECT_EQ(h.K(u"cb_sv_Nazwa").tekst, u"Nowa");
  // The control is a list one can also type in: the text, not the selected item, is what gets
  // stored.
  h.Wpisz(u"cb_sv_Nazwa", u"Gamma");
  EXPECT_EQ(nowy.sv_Nazwa, u"Gamma");
}

TEST(StronyListy, ProcedureNamesKeepDuplicatesAndOrder) {
  TPolecenia pol(5);
  pol[0].kl.typ = tkProc;
  pol[0].kl.p_Nazwa = u"Druga";
  // A key trigger that still carries a procedure name: the kind decides, so "nie" is not listed.
  pol[1].kl.typ = tkKey;
  pol[1].kl.p_Nazwa = u"nie";
  pol[2].kl.typ = tkProc;
  pol[2].kl.p_Nazwa = u"Pierwsza";
  pol[3].kl.typ = tkProc;
  pol[3].kl.p_Nazwa = u"druga";
  pol[4].kl.typ = tkProc;
  pol[4].kl.p_Nazwa = u"Druga";
  // Unlike variable names, nothing is merged: the second "Druga" and the small "druga" both stay,
  // in the order of the commands.
  const std::vector<std::u16string> oczekiwane = {u"Druga", u"Pierwsza", u"druga", u"Druga"};
  EXPECT_EQ(NazwyProcedur(pol), oczekiwane);

  // A call of a procedure no command defines still shows its name.
  TEdytorFake h;
  h.pol = pol;
  TRozkaz wyw;
  wyw.typ = trProc;
  wyw.p_Nazwa = u"Nieznana";
  h.Pokaz(wyw);
  EXPECT_EQ(h.K(u"cb_p_Nazwa").pozycje, oczekiwane);
  // The name is not among the items, so it can be seen only because the text is set apart from the
  // list.
  EXPECT_EQ(h.K(u"cb_p_Nazwa").tekst, u"Nieznana");
}

TEST(StronyListy, DrivesMarkTheCdDrives) {
  TDyskiFake d;
  // The fake reports D and Z as CD drives; their items are at 'D' - 'A' = 3 and 'Z' - 'A' = 25.
  d.cd = u"DZ";
  const auto p = PozycjeDyskow(&d);
  ASSERT_EQ(p.size(), 26u);
  EXPECT_EQ(p[0], u"A:");
  EXPECT_EQ(p[3], u"D: - CD");
  EXPECT_EQ(p[4], u"E:");
  EXPECT_EQ(p[25], u"Z: - CD");
  // Without a source of drive types the letters are still listed, just with no mark.
  EXPECT_EQ(PozycjeDyskow(nullptr)[3], u"D:");
}

// ---------------------------------------------------------------- enabling rules

TEST(StronyReguly, WinampPathOnlyForPlayAndPlayPause) {
  TEdytorFake h;
  h.Pokaz(Nowy<TRozkaz>(trWinamp2));
  // Goes through each value of the enum, so a command added later is expected to have the path
  // disabled until this test says otherwise.
  for (int i = 0; i < LiczbaWartosci<TRozk_Winamp2>; ++i) {
    h.WybierzPozycje(u"cb_r_Winamp2", i);
    const bool sciezka = i == w2Play || i == w2PlayPause;
    // The edit and its browse button need a rule each; enabling one without the other would let
    // the user change a path that is shown as not in use.
    EXPECT_EQ(h.K(u"e_w2_Path").wlaczona, sciezka) << i;
    EXPECT_EQ(h.K(u"bb_w2_Przegl").wlaczona, sciezka) << i;
  }
  // Showing a record applies the rule as well.
  TRozkaz prev;
  prev.typ = trWinamp2;
  prev.w2_Rozk = w2Prev;
  h.Pokaz(prev);
  EXPECT_FALSE(h.K(u"e_w2_Path").wlaczona);
}

TEST(StronyReguly, MouseFieldsFollowTheEmulatedEvent) {
  // What each event needs: a button event its action, a move its coordinates and the wheel its
  // distance.
  struct TPrzypadek {
    TMouseRozk m;
    bool akcja, xy, kolko;
  };
  const std::vector<TPrzypadek> przypadki = {
      {mrLBtn, true, false, false}, {mrMBtn, true, false, false},   {mrRBtn, true, false, false},
      {mrMove, false, true, false}, {mrWheel, false, false, true},  {mrMoveAbs, false, true, false},
  };
  TEdytorFake h;
  h.Pokaz(Nowy<TRozkaz>(trMouse));
  // The page is not shown anew between the rows, so each choice must also disable what the one
  // before it enabled, as when mrWheel gives way to mrMoveAbs.
  for (const auto& p : przypadki) {
    h.WybierzPozycje(u"cb_rMouse_Rozk", p.m);
    EXPECT_EQ(h.K(u"cb_rMouse_Akcja").wlaczona, p.akcja) << p.m;
    EXPECT_EQ(h.K(u"e_rMouse_X").wlaczona, p.xy) << p.m;
    EXPECT_EQ(h.K(u"e_rMouse_Y").wlaczona, p.xy) << p.m;
    EXPECT_EQ(h.K(u"e_rMouse_Wheel").wlaczona, p.kolko) << p.m;
  }
  // An emulated event from a damaged file enables none of them.
  TRozkaz zly;
  zly.typ = trMouse;
  zly.m_Mouse = Zly<TMouseRozk>();
  h.Pokaz(zly);
  // No rule names the value 200, so all the dependent controls stay off, even those the row before
  // had enabled.
  EXPECT_FALSE(h.K(u"cb_rMouse_Akcja").wlaczona);
  EXPECT_FALSE(h.K(u"e_rMouse_X").wlaczona);
  EXPECT_FALSE(h.K(u"e_rMouse_Wheel").wlaczona);
}

// ---------------------------------------------------------------- the store sequence and what follows it

TEST(StronySekwencja, SelectingShowsTheKindsPageFilled) {
  struct TPrzypadek {
    TPoziomStrony poziom;
    int typ;
    std::u16string_view pole;
    std::u16string tekst;
  };
  const TPrzypadek przypadki[] = {
      {TPoziomStrony::Polecenie, tkProc, u"e_p_Nazwa", u"Procedura"},
      {TPoziomStrony::Warunek, twIfProgram, u"e_ip_Path", u"gra.exe"},
      {TPoziomStrony::Rozkaz, trRun, u"e_r_Run", u"notepad.exe"},
  };
  for (const auto& p : przypadki) {
    TEdytorFake h;
    if (p.poziom == TPoziomStrony::Polecenie) {
      TKlawisz k = Nowy<TKlawisz>(static_cast<TTypKlawisza>(p.typ));
      // Only the field this row's page shows is set, so the text can reach the control from no
      // other field.
      k.p_Nazwa = p.tekst;
      h.Pokaz(k);
    } else if (p.poziom == TPoziomStrony::Warunek) {
      TWarunek w = Nowy<TWarunek>(static_cast<TTypWarunku>(p.typ));
      w.ip_Path = p.tekst;
      h.Pokaz(w);
    } else {
      TRozkaz r = Nowy<TRozkaz>(static_cast<TTypRozkazu>(p.typ));
      r.r_Path = p.tekst;
      h.Pokaz(r);
    }
    const std::string opis = rvxml::ToUtf8(p.pole);
    ASSERT_GE(h.Nr(p.pole), 0) << opis;
    // Compares the page the view was told to show with the page the model computes for the current
    // item; the two must not drift apart.
    EXPECT_EQ(h.opis.strona, h.S()) << opis << ": the view shows the page the model names";
    EXPECT_EQ(h.K(p.pole).tekst, p.tekst) << opis;
    // Recorded by the fake during filling. While it is true, changes reported by the controls are
    // not stored; the next check makes sure it ends with the filling.
    EXPECT_TRUE(h.tylkoOdczytPrzyWypelnianiu) << opis;
    EXPECT_FALSE(h.host.TylkoDoOdczytu()) << opis << ": read-only only while filled";
  }
  TEdytorFake h;
  h.Pokaz(Nowy<TRozkaz>(trRun));
  // Clearing the selection leaves no record, and the page for that is the empty one.
  h.m.WybierzNode(BrakElementu);
  EXPECT_EQ(h.opis.strona, StronaPusta);
  EXPECT_EQ(h.S(), StronaPusta);
}

// A field typed key by key is stored in the model's data, marks it modified
// and is one undo step; another field is a step of its own, and undo shows
// the page again with the value before.
TEST(StronySekwencja, AnEditIsStoredModifiedAndOneUndoStep) {
  TEdytorFake h;
  TRozkaz wzor = Nowy<TRozkaz>(trSetVar);
  // A value other than the default, so that undo can be seen to bring back the record's own number
  // and not just a zero.
  wzor.sv_Wart = 7;
  h.Pokaz(wzor);
  EXPECT_FALSE(h.m.MoznaCofnac());
  for (auto t : {u"1", u"12", u"123"}) h.Wpisz(u"e_sv_Wart", t);
  // The record is asked for again after each step instead of keeping a reference, since undo may
  // put other data in its place.
  EXPECT_EQ(h.m.pRozk()->sv_Wart, 123);
  EXPECT_TRUE(h.m.Zmod());
  EXPECT_TRUE(h.akcje[TAkcja::aZapisz]);
  // Leaving the field ends the undo step through KoniecPola; what is typed next starts a new one.
  h.Opusc(u"e_sv_Wart");
  h.Wpisz(u"cb_sv_Nazwa", u"Licznik");
  EXPECT_EQ(h.m.pRozk()->sv_Nazwa, u"Licznik");

  // Steps go back in reverse order: the first undo takes away only the name and leaves 123.
  h.m.Cofnij();
  EXPECT_EQ(h.m.pRozk()->sv_Nazwa, u"");
  EXPECT_EQ(h.m.pRozk()->sv_Wart, 123);
  EXPECT_EQ(h.K(u"cb_sv_Nazwa").tekst, u"");
  h.m.Cofnij();
  // Straight from 123 to 7, without stopping at 12 or 1: the three texts were joined into one
  // step.
  EXPECT_EQ(h.m.pRozk()->sv_Wart, 7);
  EXPECT_EQ(h.K(u"e_sv_Wart").tekst, u"7");
  // Nothing more to undo, so showing and selecting the record made no steps of their own.
  EXPECT_FALSE(h.m.MoznaCofnac());
}

// Controls that report their own filling store nothing: the model holds the
// item read-only meanwhile. Reports from labels, and from any control with
// nothing current, store nothing either.
TEST(StronySekwencja, ReadOnlyAndNoItemStoreNothing) {
  TEdytorFake h;
  // Each fake setter that reports now calls the page's handler as if the user had made the change,
  // so filling the page sends a report for the controls it sets.
  h.kontrolki.poUstawieniu = [&h](int s, int k) { h.strony.Zmiana(s, k, h.host); };
  TRozkaz wzor = Nowy<TRozkaz>(trSetVar);
  wzor.sv_Wart = 5;
  h.Pokaz(wzor);
  EXPECT_EQ(h.K(u"e_sv_Wart").tekst, u"5");
  // Switched off again, so the reports below are only those the test sends itself.
  h.kontrolki.poUstawieniu = nullptr;
  EXPECT_EQ(h.Zapisy(), 0);
  EXPECT_FALSE(h.m.Zmod());
  EXPECT_FALSE(h.m.MoznaCofnac());

  // The control just before the name list is its label; a report from it has no field to store.
  h.strony.Zmiana(h.S(), h.Nr(u"cb_sv_Nazwa") - 1, h.host);
  EXPECT_EQ(h.Zapisy(), 0);

  // The page number is kept before the selection is cleared, because S() then gives the empty
  // page.
  const int s = h.S();
  h.m.WybierzNode(BrakElementu);
  // The key picker is ready to answer, so a click that got through would have a key to store.
  h.klawisz = TKey{65, 30};
  h.strony.Klik(StronaKlawisza(tkKey), ZnajdzKontrolke(StronaKlawisza(tkKey), u"I_Key_Zmien"), h.host);
  // The text is put straight into the fake and reported by hand, as a late message from a page no
  // longer shown might be.
  h.kontrolki.K(s, ZnajdzKontrolke(s, u"e_sv_Wart")).tekst = u"9";
  h.strony.Zmiana(s, ZnajdzKontrolke(s, u"e_sv_Wart"), h.host);
  EXPECT_EQ(h.Zapisy(), 0);
  EXPECT_FALSE(h.m.Zmod());
  // No other commands were given, so the shown record is the first action of command 0; it still
  // holds the 5.
  EXPECT_EQ(h.m.Dane().Pol[0].rozk[0].sv_Wart, 5);
}

// The controls whose change refills the page show the new state at once.
TEST(StronySekwencja, RefillingControlsShowTheirEffect) {
  TEdytorFake h;
  TKlawisz& ev = h.Pokaz(Nowy<TKlawisz>(tkEvent));
  // Showing the record has already filled the page, so only the difference counts; exactly one
  // more filling is expected.
  const int przed = h.wypelnienia;
  h.WybierzPozycje(u"cb_e_Zdarzenie", teScreenSaver_Off);
  EXPECT_EQ(ev.e_TypEventu, teScreenSaver_Off);
  EXPECT_EQ(h.wypelnienia, przed + 1);
  EXPECT_EQ(h.K(u"l_e_ZdarzenieOpis").tekst, OpisyZdarzen()[teScreenSaver_Off]);

  struct TPrzypadek {
    TTypWarunku typ;
    const char16_t* nazwa;
  };
  for (const auto& p : std::vector<TPrzypadek>{{twIPMask, u"e_ipm_Maska"}, {twIPMask, u"e_ipm_Wart"},
                                              {twIPMask, u"cb_ipm_Neg"}, {twScreenSaverRunning, u"cb_ssr_Running"}}) {
    h.Pokaz(Nowy<TWarunek>(p.typ));
    const int n = h.wypelnienia;
    // A check box changes by a click and the edits by typing; typing into a check box would leave
    // its state as it was.
    if (Strona(h.S()).kontrolki[h.Nr(p.nazwa)].rodzaj == TRodzajKontrolki::Wybor)
      h.Kliknij(p.nazwa);
    else
      h.Wpisz(p.nazwa, u"10.0.0.0");
    // The first five characters of the name are enough to tell the failing row, and each name here
    // is longer than that.
    EXPECT_EQ(h.wypelnienia, n + 1) << std::string(p.nazwa, p.nazwa + 5);
  }
}

// ---------------------------------------------------------------- buttons

TEST(StronyPrzyciski, KeyButtonsKeepTheCodesTheirFieldHolds) {
  TEdytorFake h;
  // The picker's answer for the whole first part: key code 65 and scan code 30.
  h.klawisz = TKey{65, 30};

  TKlawisz& kl = h.Pokaz(Nowy<TKlawisz>(tkKey));
  h.Kliknij(u"I_Key_Zmien");
  EXPECT_EQ(kl.k_Key, (TKey{65, 30}));
  EXPECT_EQ(h.K(u"l_Key_Wart").tekst, u"A (65, 30)");

  TRozkaz& mk = h.Pokaz(Nowy<TRozkaz>(trMapKey));
  h.Kliknij(u"R_MapKey_Zmien");
  EXPECT_EQ(mk.k_vkCode, 65u);
  // The action's field holds the key code alone, so the scan code is dropped and the label shows
  // one number, while the trigger's label above shows both.
  EXPECT_EQ(h.K(u"R_MapKey_Wart").tekst, u"A (65)");

  TWarunek& ikd = h.Pokaz(Nowy<TWarunek>(twIfKeyDown));
  h.Kliknij(u"bb_ikd_Zmien");
  EXPECT_EQ(ikd.ikd_Key, (TKey{65, 30}));
  EXPECT_TRUE(h.m.Zmod());

  // Cancel changes nothing and marks nothing.
  h.klawisz.reset();
  // The record holds another key than the picker gave before, so a remembered answer would show.
  TKlawisz innyWzor;
  innyWzor.typ = tkKey;
  innyWzor.k_Key = {66, 48};
  TKlawisz& inny = h.Pokaz(innyWzor);
  h.Kliknij(u"I_Key_Zmien");
  EXPECT_EQ(inny.k_Key, (TKey{66, 48}));
  // Meaningful although the first part left the data modified: Pokaz starts the model on new data,
  // which clears the mark.
  EXPECT_FALSE(h.m.Zmod());
}

TEST(StronyPrzyciski, WindowSettingsButtonsEditTheirOwnField) {
  TEdytorFake h;
  const TUstOkienka u{uhCenter, uvBottom, {4, 8}, true, 3};
  h.ust = u;
  TRozkaz& sw = h.Pokaz(Nowy<TRozkaz>(trShowWindow));
  h.Kliknij(u"bb_sw_ZmienUst");
  EXPECT_EQ(sw.sw_Ust, u);
  // The dialog was opened with its transparency choice enabled; the fake notes this before it
  // answers.
  EXPECT_EQ(h.przezroczystosc, true);
  EXPECT_EQ(h.K(u"l_sw_ObrUst").tekst, OpisUstOkienka(u));
  EXPECT_TRUE(h.m.Zmod());

  TRozkaz& wos = h.Pokaz(Nowy<TRozkaz>(trWriteOnScreen));
  h.Kliknij(u"bb_wos_EdytujUst");
  EXPECT_EQ(wos.wos_Ust, u);
  // The record has two settings fields of the same type. The button of the text page must fill its
  // own and leave the image window's at its default.
  EXPECT_EQ(wos.sw_Ust, TUstOkienka{});
}

TEST(StronyPrzyciski, BrowseButtonsReplaceTheEditText) {
  struct TPrzypadek {
    TTypRozkazu typ;
    const char16_t* przycisk;
    TPrzycisk rodzaj;
  };
  for (const auto& p : std::vector<TPrzypadek>{{trRun, u"bb_r_Przegl", TPrzycisk::PlikProgramu},
                                              {trWinamp2, u"bb_w2_Przegl", TPrzycisk::PlikProgramu},
                                              {trShowWindow, u"bb_sw_Przegl", TPrzycisk::PlikObrazka}}) {
    TEdytorFake h;
    TRozkaz rWzor;
    rWzor.typ = p.typ;
    // With w2Play the Winamp path and its browse button are enabled; other choices in that list
    // would turn them off.
    rWzor.w2_Rozk = w2Play;
    // All three paths get the same old text, so the check of what the dialog was opened with works
    // for each row.
    rWzor.r_Path = rWzor.w2_Path = rWzor.sw_Path = u"stary.exe";
    TRozkaz& r = h.Pokaz(rWzor);
    // No answer means Cancel. The question must still be asked, with the kind of file and the
    // present text of the edit, but nothing is stored.
    h.plik.reset();
    h.Kliknij(p.przycisk);
    ASSERT_TRUE(h.plikPytanie);
    EXPECT_EQ(h.plikPytanie->first, p.rodzaj);
    EXPECT_EQ(h.plikPytanie->second, u"stary.exe");
    EXPECT_FALSE(h.m.Zmod()) << "Cancel";
    h.plik = u"C:\\nowy.exe";
    h.Kliknij(p.przycisk);
    // Picks the path field that belongs to the row's kind, to see that the new name reached the
    // record and not just the edit.
    const TTekst& pole = p.typ == trRun ? r.r_Path : p.typ == trWinamp2 ? r.w2_Path : r.sw_Path;
    EXPECT_EQ(pole, u"C:\\nowy.exe");
    EXPECT_TRUE(h.m.Zmod());
  }
  TEdytorFake h;
  // The same button on a condition's page: finding the edit before it must not depend on the
  // record being an action.
  TWarunek& ip = h.Pokaz(Nowy<TWarunek>(twIfProgram));
  h.plik = u"gra.exe";
  h.Kliknij(u"bb_ip_Przegl");
  EXPECT_EQ(ip.ip_Path, u"gra.exe");
}

}  // namespace

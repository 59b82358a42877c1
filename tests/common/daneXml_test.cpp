/*
 * Checks that vorn.dat is written in a fixed layout and read back to the same data, including
 * older, odd and broken files. The fixture gives each test a folder; data goes through
 * ZapiszPlikDanych to bytes and back through CzytajPlikDanych, and a test may look at the bytes or
 * put its own there. One set of records is filled by hand, another from the field descriptions, so
 * that fields of every described kind are covered. Reading tests often start from filled data,
 * because the reader must replace everything it is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_daneXml_raport.h"
#include "common/v_opis.h"
#include "common/v_sciezka.h"
#include "tests/wspolne/rekordy.h"
#include "xml/rvXML_text.h"
#include "tests/support/folder_testu.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(std::u16string_view t) { return rvxml::ToUtf8(t); }

using vorn::test::Typ;
using vorn::test::Warunek;

// An address-mask condition with the mask alone; the other fields stay as Warunek gives them,
// which is what the reader should leave when their elements are missing.
TWarunek Maska(std::u16string_view maska) {
  TWarunek w = Warunek(twIPMask);
  w.ipm_Maska = maska;
  return w;
}

// Each test gets its own folder that plays the engine's folder, and the ANSI
// code page pinned so that the bytes of Polish letters are known.
class PlikDanych : public ::testing::Test {
 protected:
  void SetUp() override {
    rvxml::SetSystemAnsiCodePage(1250);
    folder_ = FolderTestu("vorn_dane_");
    // Only the folder part of this path matters to the reader and writer, so the program itself is
    // not created.
    program_ = (folder_ / "Vorn.exe").u16string();
  }
  void TearDown() override {
    rvxml::SetSystemAnsiCodePage(0);
    // With the error_code a folder that cannot be deleted does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  fs::path Plik() const { return folder_ / "vorn.dat"; }

  std::string CzytajBajty() const {
    // Binary, so that the carriage returns which the layout tests compare are not converted.
    std::ifstream f(Plik(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void ZapiszBajty(const std::string& bajty) const {
    std::ofstream f(Plik(), std::ios::binary | std::ios::trunc);
    f << bajty;
  }
  // Starts from default data and lets exceptions through. Tests that need a filled starting object
  // call CzytajPlikDanych themselves.
  TWszystkieDane Czytaj() const {
    TWszystkieDane d;
    CzytajPlikDanych(d, program_);
    return d;
  }
  // One full trip through the file; whatever the writer drops or the reader misses shows as a
  // difference from d.
  TWszystkieDane PrzezPlik(const TWszystkieDane& d) const {
    ZapiszPlikDanych(d, program_);
    return Czytaj();
  }

  fs::path folder_;
  std::u16string program_;
};

// ------------------------------------------------------------------ layout

TEST_F(PlikDanych, WritesTheDocumentedLayoutByteForByte) {
  TWszystkieDane d;
  d.konf.ok_Pokazuj = true;
  // In order: horizontal and vertical position, the two margins, transparency and display time,
  // matching the elements of ok_Ust in the expected text.
  d.konf.ok_Ust = {uhRight, uvBottom, {10, -20}, true, 3};
  TPolecenie p;
  p.expanded = true;
  p.kl.typ = tkKey;
  p.kl.k_Key = {65, 30};
  TWarunek w;
  w.typ = twIfVar;
  w.iv_Nazwa = u"Licznik \u017C\u00F3\u0142w";  // "Licznik żółw"
  w.iv_Por = tpWiekRow;
  w.iv_Wart = -3;
  p.war.push_back(w);
  TRozkaz r;
  r.typ = trRun;
  r.r_Path = u"C:\\Program Files\\\u0141\u00F3d\u017A & <x>.exe";  // "Łódź"
  p.rozk.push_back(r);
  d.Pol.push_back(p);

  ZapiszPlikDanych(d, program_);
  const std::string plik = CzytajBajty();

  // The declaration's "parser" text belongs to the document library.
  const std::string poczatek = "<?xml encoding=\"WINDOWS-1250\" parser=\"";
  // The position of "?>" splits the file: what comes before varies with the library, what comes
  // after is compared byte for byte.
  const std::size_t koniecDeklaracji = plik.find("?>\r\n");
  ASSERT_EQ(plik.compare(0, poczatek.size(), poczatek), 0) << plik.substr(0, 80);
  ASSERT_NE(koniecDeklaracji, std::string::npos);
  // The newline is the fourth character of "?>\r\n", hence plus 3. Were an earlier one found, the
  // declaration would be broken over lines.
  EXPECT_EQ(plik.find('\n'), koniecDeklaracji + 3) << "declaration on one line";

  // Polish letters appear as their Windows-1250 bytes. Some literals are split after an escape
  // because a \x escape takes all hex digits that follow: without the split, \xB3 and the letter a
  // would merge into one value too large for a char.
  const std::string oczekiwane =
      "<!-- Zmian nale\xBF" "y dokonywa\xE6 tylko poprzez program VornKonf. W innym wypadku co\x9C mo\xBF"
      "e nie dzia\xB3" "a\xE6. -->\r\n"
      "<ver>0</ver>\r\n"
      "<Konfiguracja>\r\n"
      "\t<Okienko>\r\n"
      "\t\t<ok_Pokazuj>T</ok_Pokazuj>\r\n"
      "\t\t<ok_Ust>\r\n"
      "\t\t\t<pozH>2</pozH>\r\n"
      "\t\t\t<pozV>2</pozV>\r\n"
      "\t\t\t<margines.X>10</margines.X>\r\n"
      "\t\t\t<margines.Y>-20</margines.Y>\r\n"
      "\t\t\t<Transparent>T</Transparent>\r\n"
      "\t\t\t<CzasWysw>3</CzasWysw>\r\n"
      "\t\t</ok_Ust>\r\n"
      "\t</Okienko>\r\n"
      "\t<Pwd>\r\n"
      "\t</Pwd>\r\n"
      "</Konfiguracja>\r\n"
      "<Polecenia>\r\n"
      "\t<0>\r\n"
      "\t\t<expanded>T</expanded>\r\n"
      "\t\t<Klawisz typ=\"0\">\r\n"
      "\t\t\t<!-- Key -->\r\n"
      "\t\t\t<DzialajGdyKompBl>F</DzialajGdyKompBl>\r\n"
      "\t\t\t<vkCode>65</vkCode>\r\n"
      "\t\t\t<ScanCode>30</ScanCode>\r\n"
      "\t\t</Klawisz>\r\n"
      "\t\t<Warunki>\r\n"
      "\t\t\t<0 typ=\"2\">\r\n"
      "\t\t\t\t<!-- IfVar -->\r\n"
      "\t\t\t\t<iv_Nazwa>Licznik \xBF\xF3\xB3w</iv_Nazwa>\r\n"
      "\t\t\t\t<iv_Por>5</iv_Por>\r\n"
      "\t\t\t\t<iv_Wart>-3</iv_Wart>\r\n"
      "\t\t\t</0>\r\n"
      "\t\t</Warunki>\r\n"
      "\t\t<Rozkazy>\r\n"
      "\t\t\t<0 typ=\"2\">\r\n"
      "\t\t\t\t<!-- Run -->\r\n"
      "\t\t\t\t<r_Path>C:\\Program Files\\\xA3\xF3" "d\x9F &amp; &lt;x&gt;.exe</r_Path>\r\n"
      "\t\t\t</0>\r\n"
      "\t\t</Rozkazy>\r\n"
      "\t</0>\r\n"
      "</Polecenia>\r\n";
  // Plus 4 skips "?>\r\n", so the comparison begins with the first byte after the declaration
  // line.
  EXPECT_EQ(plik.substr(koniecDeklaracji + 4), oczekiwane);

  EXPECT_EQ(Czytaj(), d);
}

TEST_F(PlikDanych, PasswordAndEmptyListsInTheFile) {
  TWszystkieDane d;
  d.konf.pwd_Pwd = KodujHaslo(u"AB12");
  d.Pol.resize(1);  // no conditions, no actions
  d.Pol[0].kl.typ = tkVornMsg;
  d.Pol[0].kl.dm_Msg = 7;
  ZapiszPlikDanych(d, program_);
  const std::string plik = CzytajBajty();
  // The section and the element inside it share the name Pwd. With an empty password, as in the
  // test before, the section is written without the inner element.
  EXPECT_NE(plik.find("\t<Pwd>\r\n\t\t<Pwd>" + Utf8(d.konf.pwd_Pwd) + "</Pwd>\r\n\t</Pwd>\r\n"), std::string::npos)
      << plik;
  // An empty list leaves no element at all, and the reader must take its absence as an empty list.
  EXPECT_EQ(plik.find("Warunki"), std::string::npos);
  EXPECT_EQ(plik.find("Rozkazy"), std::string::npos);
  // Fields of other kinds are not written.
  EXPECT_EQ(plik.find("vkCode"), std::string::npos);

  const TWszystkieDane wynik = Czytaj();
  EXPECT_EQ(wynik, d);
  // The encoded form has to come back unchanged, or the password would no longer be accepted.
  EXPECT_TRUE(SprawdzHaslo(wynik.konf.pwd_Pwd, u"AB12"));
}

// ------------------------------------------------------------------ round trip

TUstOkienka Ust(int n) {
  // Spreads n over the fields so that different numbers give different settings: Ust(4) has
  // positions 1 and 2, margins 28 and -12, no transparency and time 44. The expected fragment with
  // margin 28 in a later test depends on this.
  return {static_cast<TUstOkienkaH>(n % 3), static_cast<TUstOkienkaV>((n + 1) % 3), {n * 7, -n * 3}, n % 2 == 1,
          n * 11};
}

// Builds data with each trigger, condition and action kind once, in the order of the enumerators,
// and with the extreme values of many fields. Trigger kinds become one command each; the first
// command also holds the conditions and the second the actions. Tests use it both as input and as
// filled data that a read has to replace.
TWszystkieDane WszystkieRodzaje() {
  TWszystkieDane d;
  d.konf.ok_Pokazuj = true;
  d.konf.ok_Ust = Ust(4);
  d.konf.pwd_Pwd = KodujHasloStare(u"HASLO");

  // One command per trigger kind.
  for (int t = 0; t < LiczbaWartosci<TTypKlawisza>; ++t) {
    TPolecenie p;
    p.expanded = t % 2 == 0;
    p.kl.typ = static_cast<TTypKlawisza>(t);
    p.kl.DzialajGdyKompBl = t % 3 == 0;
    switch (p.kl.typ) {
      case tkKey: p.kl.k_Key = {0x7FFFFFFF, 0x1E}; break;
      // The smallest 32-bit number, written as a difference because 2147483648 alone does not fit
      // an int.
      case tkVornMsg: p.kl.dm_Msg = -2147483647 - 1; break;
      case tkProc: p.kl.p_Nazwa = u"Procedura \u0105\u0119"; break;
      // Line feed, tab and both quote marks are written as entities, so this text checks the
      // encoding in both directions.
      case tkKoment: p.kl.kom_Tekst = u"Linia 1\nLinia 2\t\"cytat\" 'apostrof'"; break;
      case tkMouse: p.kl.m_Mouse = kmMove; break;
      case tkEvent: p.kl.e_TypEventu = teScreenSaver_Off; break;
      case tkUserIdle: p.kl.i_CzasS = 600; break;
      case tkInterval: p.kl.int_CzasS = 65535; break;
    }
    d.Pol.push_back(p);
  }

  // References into d.Pol are kept from here on, which is valid only because no command is added
  // after the loop above. Adding one below could move the vector's elements.
  TPolecenie& warunki = d.Pol[0];
  for (int t = 0; t < LiczbaWartosci<TTypWarunku>; ++t) {
    TWarunek w;
    w.typ = static_cast<TTypWarunku>(t);
    switch (w.typ) {
      case twSysKeyDown: w.skd_KeyDown = kdScrollLock; w.skd_StanOn = true; break;
      case twIfProgram: w.ip_Path = u"notepad.exe"; break;
      case twIfVar: w.iv_Nazwa = u"X"; w.iv_Por = tpRozn; w.iv_Wart = 2147483647; break;
      case twIfCompBlocked: w.icb_Blocked = true; break;
      case twIfKeyDown: w.ikd_Key = {0xA0, 0x2A}; w.ikd_StanOn = true; break;
      case twIPMask: w.ipm_Maska = u"255.255.255.0"; w.ipm_Wart = u"192.168.1.0"; w.ipm_Neg = true; break;
      case twScreenSaverRunning: w.ssr_Running = true; break;
    }
    warunki.war.push_back(w);
  }

  TPolecenie& rozkazy = d.Pol[1];
  for (int t = 0; t < LiczbaWartosci<TTypRozkazu>; ++t) {
    TRozkaz r;
    r.typ = static_cast<TTypRozkazu>(t);
    switch (r.typ) {
      case trMapKey: r.k_vkCode = 0xA5; r.k_OperMapKey = tmkUp; break;
      case trMapSysKey: r.sk_TypKeySpec = ksRShift; r.sk_OperMapKey = tmkDown; break;
      case trRun: r.r_Path = u"\"C:\\a b\\c.exe\" /x"; break;
      case trWinamp2: r.w2_Rozk = w2PlayPause; r.w2_Path = u"D:\\muzyka.m3u"; break;
      case trProc: r.p_Nazwa = u"Procedura \u0105\u0119"; break;
      case trCD: r.cd_Dysk = u'E'; r.cd_Cmd = cdcToggle; break;
      // A negative coordinate and a negative wheel step, so a reader that took these fields as
      // unsigned would be noticed.
      case trMouse: r.m_Mouse = mrMoveAbs; r.m_OperMapKey = tmkPress; r.m_pt = {-5, 1080}; r.m_wheel = -240; break;
      case trShowWindow: r.sw_Path = u"ikona.bmp"; r.sw_Ust = Ust(5); break;
      // These kinds have no fields of their own, so the record consists of the kind alone.
      case trHideWindow:
      case trCompBlock:
      case trUnblockKey: break;
      case trSetVar: r.sv_Nazwa = u"Licznik"; r.sv_Wart = -1; break;
      case trSetClprText: r.sct_Tekst = u"a<b>&c"; break;
      case trWriteOnScreen:
        r.wos_Tekst = u"Napis";
        // As 32 bits this is 0xFF00000F. It is written in signed form and must not be cut to its
        // lower 24 bits.
        r.wos_KolorTla = -16777201;  // a system colour
        r.wos_KolorLiter = 0x00FF00;
        r.wos_Ust = Ust(7);
        break;
      // The largest value of this 16-bit field; a signed field of that width would give -1.
      case trCzekaj: r.cz_CzasMS = 65535; break;
      case trWindowToMonitor: r.wtm_Mode = wtmMaximizeMain; break;
      case trScreenBrightness: r.sbr_Value = -100; r.sbr_ValueAbs = true; break;
      case trSpotify: r.spf_Ster = spfs_Next; break;
    }
    rozkazy.rozk.push_back(r);
  }
  return d;
}

// Compares piece by piece before comparing the whole, so that a failure names the kind at fault
// instead of printing two complete configurations.
TEST_F(PlikDanych, EveryKindSurvivesARoundTrip) {
  const TWszystkieDane d = WszystkieRodzaje();
  const TWszystkieDane wynik = PrzezPlik(d);
  ASSERT_EQ(wynik.Pol.size(), d.Pol.size());
  EXPECT_EQ(wynik.konf, d.konf);
  for (std::size_t i = 0; i < d.Pol.size(); ++i) {
    EXPECT_EQ(wynik.Pol[i].kl, d.Pol[i].kl) << "trigger kind " << i;
    EXPECT_EQ(wynik.Pol[i].expanded, d.Pol[i].expanded) << i;
  }
  // Bounded by both sizes, so a list that came back too short does not lead to reading past its
  // end; the comparison of the whole still reports it.
  for (std::size_t i = 0; i < d.Pol[0].war.size() && i < wynik.Pol[0].war.size(); ++i) {
    EXPECT_EQ(wynik.Pol[0].war[i], d.Pol[0].war[i]) << "condition kind " << i;
  }
  for (std::size_t i = 0; i < d.Pol[1].rozk.size() && i < wynik.Pol[1].rozk.size(); ++i) {
    EXPECT_EQ(wynik.Pol[1].rozk[i], d.Pol[1].rozk[i]) << "action kind " << i;
  }
  EXPECT_EQ(wynik, d);
}

TEST_F(PlikDanych, ValueEncodingsAndNamesAsWritten) {
  // Position and kind agree in the element <11 typ="11"> because the builder adds the actions in
  // enumerator order.
  ZapiszPlikDanych(WszystkieRodzaje(), program_);
  const std::string plik = CzytajBajty();
  // The reader finds names in any case, so only the file shows these.
  for (const char* fragment : {
           "\t\t\t\t<m_pt.x>-5</m_pt.x>\r\n\t\t\t\t<m_pt.y>1080</m_pt.y>\r\n",
           "<margines.X>28</margines.X>\r\n",
           "<cd_Dysk>E</cd_Dysk>",
           "<cz_CzasMS>65535</cz_CzasMS>",
           "<sbr_Value>-100</sbr_Value>",
           "<wos_KolorTla>-16777201</wos_KolorTla>",
           "<vkCode>2147483647</vkCode>",
           "<dm_Msg>-2147483648</dm_Msg>",
           "<kom_Tekst>Linia 1&#10;Linia 2&#9;&quot;cytat&quot; &apos;apostrof&apos;</kom_Tekst>",
           "<11 typ=\"11\">\r\n\t\t\t\t<!-- UnblockKey -->\r\n\t\t\t</11>",
       }) {
    EXPECT_NE(plik.find(fragment), std::string::npos) << fragment;
  }
  // The reader still accepts cd_Open from older files, but the writer must use cd_Cmd only.
  EXPECT_EQ(plik.find("cd_Open"), std::string::npos);
}

TEST_F(PlikDanych, FieldsOfOtherKindsAreNotKept) {
  TWszystkieDane d;
  d.Pol.resize(1);
  d.Pol[0].kl.typ = tkVornMsg;
  d.Pol[0].kl.dm_Msg = 3;
  // Values in fields that belong to other trigger kinds. They are present in memory, yet the
  // message kind does not write them.
  d.Pol[0].kl.k_Key = {65, 30};
  d.Pol[0].kl.p_Nazwa = u"x";
  TRozkaz r;
  r.typ = trHideWindow;
  r.r_Path = u"x";
  r.wos_KolorTla = 5;
  r.cd_Dysk = u'C';
  d.Pol[0].rozk.push_back(r);

  const TWszystkieDane wynik = PrzezPlik(d);
  // Built afresh with only the fields of the two kinds set, so anything else that came through the
  // file breaks the equality.
  TWszystkieDane oczekiwane;
  oczekiwane.Pol.resize(1);
  oczekiwane.Pol[0].kl.typ = tkVornMsg;
  oczekiwane.Pol[0].kl.dm_Msg = 3;
  oczekiwane.Pol[0].rozk.push_back(Typ(trHideWindow));
  EXPECT_EQ(wynik, oczekiwane);
}

// Numbers outside the enumerations are written as they are and come back the same, in kinds as
// well as in fields. The round trip is exact because the fields with no element for an unknown
// kind were left at their defaults.
TEST_F(PlikDanych, UnknownKindsAndValuesAreKeptAndIgnored) {
  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = static_cast<TTypKlawisza>(200);
  p.kl.DzialajGdyKompBl = true;
  TWarunek w;
  w.typ = static_cast<TTypWarunku>(99);
  p.war.push_back(w);
  TWarunek v;
  v.typ = twIfVar;
  v.iv_Nazwa = u"X";
  v.iv_Por = static_cast<TTypPorownania>(77);
  p.war.push_back(v);
  TRozkaz r;
  r.typ = static_cast<TTypRozkazu>(255);
  p.rozk.push_back(r);
  TRozkaz s;
  s.typ = trWinamp2;
  s.w2_Rozk = static_cast<TRozk_Winamp2>(99);
  s.w2_Path = u"x";
  p.rozk.push_back(s);
  d.Pol.push_back(p);
  d.konf.ok_Ust.pozH = static_cast<TUstOkienkaH>(250);

  ZapiszPlikDanych(d, program_);
  const std::string plik = CzytajBajty();
  // DzialajGdyKompBl belongs to all triggers, so it is written even though the kind is unknown.
  // There is no comment with a kind name, as an unknown number has none.
  EXPECT_NE(plik.find("<Klawisz typ=\"200\">\r\n\t\t\t<DzialajGdyKompBl>T</DzialajGdyKompBl>\r\n\t\t</Klawisz>"),
            std::string::npos)
      << plik;
  EXPECT_NE(plik.find("<0 typ=\"255\"/>"), std::string::npos) << plik;
  EXPECT_NE(plik.find("<iv_Por>77</iv_Por>"), std::string::npos) << plik;
  EXPECT_EQ(Czytaj(), d);
}

// ------------------------------------------------------------------ from the record descriptions
//
// Every kind with every one of its fields set to a value that is not what the
// reader gives for a missing element, written and read back: a field the
// writer leaves out, the reader skips or puts into another member comes back
// different.

// A value of field p, numbered n so that no two fields of a record hold the
// same one; never the reader's default.
template <class R>
void UstawInnaNizDomyslna(const TPole<R>& p, R& r, int n);

// Numbers the inner fields from n + 1. The caller passes ten times its own field number, so field
// 4 gives its inner fields 41, 42 and so on, apart from the small numbers of the outer fields. It
// and the function below call each other, hence the declaration above.
void UstawUst(TUstOkienka& u, int n) {
  int i = n;
  for (const TPole<TUstOkienka>& p : PolaUstOkienka()) UstawInnaNizDomyslna(p, u, ++i);
}

// Chooses a value by the field's type and width, stores it through the description, then checks
// that it really differs from the default. The return type has to stay void, because the ASSERT
// macros return from the function without a value.
template <class R>
void UstawInnaNizDomyslna(const TPole<R>& p, R& r, int n) {
  switch (p.typ) {
    case TTypPola::Logiczny: p.UstawLiczbe(r, p.domyslna == 0); break;
    // For example, n = 2 gives -100002 in a four-byte field and -3 in a narrower one. The first
    // would not survive a trip through 16 bits.
    case TTypPola::Liczba:
      // Negative, and at full width beyond what 16 bits hold.
      p.UstawLiczbe(r, p.szerokosc == 4 ? -100000 - n : -1 - n);
      break;
    // For a two-byte field this is 32768 + n, for a four-byte one 2147483648 + n. A reader
    // treating the field as signed would reject it or change it.
    case TTypPola::Naturalna:
      // Above the signed range of the width.
      p.UstawLiczbe(r, p.szerokosc == 4 ? 0x80000000LL + n : (1LL << (8 * p.szerokosc - 1)) + n);
      break;
    // Stays within 1 to liczbaWartosci - 1, so zero is never chosen: with 3 values, n = 1 gives 2
    // and n = 2 gives 1. The max keeps the remainder from dividing by zero when the enumeration
    // has a single value.
    case TTypPola::Wyliczenie: p.UstawLiczbe(r, 1 + n % std::max(1, p.liczbaWartosci - 1)); break;
    // The element's own name makes the text unique and shows where a misplaced value came from.
    // The national letters and markup characters test the code page and the entities.
    case TTypPola::Tekst: p.Tekst(r) = std::u16string(p.nazwa) + u" \u017C\u00F3\u0142w &<>\"'" + char16_t(u'a' + n); break;
    // Gives a letter from K to R, for example N for n = 3; a default of K is avoided by taking L.
    case TTypPola::Znak: p.UstawLiczbe(r, p.domyslna == u'K' ? u'L' : u'K' + n % 8); break;
    case TTypPola::Ust: UstawUst(p.Ust(r), 10 * n); break;
  }
  // The guarantee the tests rest on: a value equal to the default would come back right even if
  // its element were never written.
  if (p.typ == TTypPola::Tekst) {
    ASSERT_FALSE(p.Tekst(r).empty());
  } else if (p.typ == TTypPola::Ust) {
    ASSERT_NE(p.Ust(r), TUstOkienka{});
  } else {
    ASSERT_NE(p.Liczba(r), p.domyslna) << Utf8(p.nazwa);
  }
}

// A record of the given kind with each field that the kind describes set to its own value.
template <class R>
R PelnyRekord(std::uint8_t typ) {
  R r;
  // The kind must be set before the fields are visited, since DlaPolRodzaju picks them by it.
  r.typ = static_cast<decltype(r.typ)>(typ);
  int n = 0;
  DlaPolRodzaju(r, [&](const TPole<R>& p) { UstawInnaNizDomyslna(p, r, ++n); });
  return r;
}

// The fields of r's kind that differ in wynik, by element name.
template <class R>
std::string Roznice(const R& r, const R& wynik) {
  std::string w;
  DlaPolRodzaju(r, [&](const TPole<R>& p) {
    // Each value lives behind a different accessor, so the field type decides which one is
    // compared.
    const bool rowne = p.typ == TTypPola::Tekst ? p.Tekst(r) == p.Tekst(wynik)
                       : p.typ == TTypPola::Ust ? p.Ust(r) == p.Ust(wynik)
                                                : p.Liczba(r) == p.Liczba(wynik);
    // Leaves the lambda only; the visit goes on with the next field.
    if (rowne) return;
    // A space goes before each name so that the list can follow the colon in the failure messages
    // directly.
    w += ' ';
    w += Utf8(p.nazwa);
  });
  return w;
}

TEST_F(PlikDanych, EveryFieldOfEveryDescribedKindSurvivesTheFile) {
  // One command per trigger kind; the first holds every condition and action kind.
  TWszystkieDane d;
  d.konf.ok_Pokazuj = true;
  UstawUst(d.konf.ok_Ust, 3);
  // The number of kinds comes from the description and the index serves as the kind, so a newly
  // described kind is tested without a change here.
  for (std::size_t t = 0; t < Opis<TKlawisz>().rodzaje.size(); ++t) {
    TPolecenie p;
    p.expanded = true;
    p.kl = PelnyRekord<TKlawisz>(static_cast<std::uint8_t>(t));
    d.Pol.push_back(p);
  }
  for (std::size_t t = 0; t < Opis<TWarunek>().rodzaje.size(); ++t)
    d.Pol[0].war.push_back(PelnyRekord<TWarunek>(static_cast<std::uint8_t>(t)));
  for (std::size_t t = 0; t < Opis<TRozkaz>().rodzaje.size(); ++t)
    d.Pol[0].rozk.push_back(PelnyRekord<TRozkaz>(static_cast<std::uint8_t>(t)));

  const TWszystkieDane wynik = PrzezPlik(d);
  // Fatal size checks first, because the loops below index both sides by the sizes of d.
  ASSERT_EQ(wynik.Pol.size(), d.Pol.size());
  ASSERT_EQ(wynik.Pol[0].war.size(), d.Pol[0].war.size());
  ASSERT_EQ(wynik.Pol[0].rozk.size(), d.Pol[0].rozk.size());
  EXPECT_EQ(wynik.konf, d.konf);
  for (std::size_t i = 0; i < d.Pol.size(); ++i)
    EXPECT_EQ(wynik.Pol[i].kl, d.Pol[i].kl) << "trigger kind " << i << ":" << Roznice(d.Pol[i].kl, wynik.Pol[i].kl);
  for (std::size_t i = 0; i < d.Pol[0].war.size(); ++i)
    EXPECT_EQ(wynik.Pol[0].war[i], d.Pol[0].war[i])
        << "condition kind " << i << ":" << Roznice(d.Pol[0].war[i], wynik.Pol[0].war[i]);
  for (std::size_t i = 0; i < d.Pol[0].rozk.size(); ++i)
    EXPECT_EQ(wynik.Pol[0].rozk[i], d.Pol[0].rozk[i])
        << "action kind " << i << ":" << Roznice(d.Pol[0].rozk[i], wynik.Pol[0].rozk[i]);
}

// The reader finds each field by a cursor that moves past what it found; it
// relies on the names asked of one element being different, in any case.
template <class R>
void NazwyRozne() {
  // Visits the fields of each kind and collects the names the reader may ask for, then compares
  // every pair once. Names need to differ only within one kind, as a record is read for one kind
  // at a time.
  for (std::size_t t = 0; t < Opis<R>().rodzaje.size(); ++t) {
    R r;
    r.typ = static_cast<decltype(r.typ)>(t);
    std::vector<std::u16string_view> nazwy;
    DlaPolRodzaju(r, [&](const TPole<R>& p) {
      nazwy.push_back(p.nazwa);
      // The older name of a field is looked up in the same element, so it must not clash with
      // another field's name either.
      if (!p.starsza.nazwa.empty()) nazwy.push_back(p.starsza.nazwa);
    });
    for (std::size_t i = 0; i < nazwy.size(); ++i)
      for (std::size_t j = i + 1; j < nazwy.size(); ++j)
        EXPECT_FALSE(rvxml::SameTextFull(nazwy[i], nazwy[j])) << "kind " << t << ": " << Utf8(nazwy[i]);
  }
}

TEST(OpisPol, NamesTheReaderAsksOfOneElementDiffer) {
  NazwyRozne<TKlawisz>();
  NazwyRozne<TWarunek>();
  NazwyRozne<TRozkaz>();
}

// ------------------------------------------------------------------ reading

TEST_F(PlikDanych, MissingFileGivesAnEmptyConfiguration) {
  // Starts with filled data: a missing file is no error, but it must clear what was there before.
  TWszystkieDane d = WszystkieRodzaje();
  CzytajPlikDanych(d, program_);
  EXPECT_EQ(d, TWszystkieDane{});
}

// The file name replaces everything after the last separator, whichever of the two it is. A path
// that ends in a separator is taken as the folder itself, and a bare program name gives a bare
// file name.
TEST(SciezkaDanych, FileBesideTheProgram) {
  struct {
    std::u16string_view program;
    std::u16string_view oczekiwana;
  } const przypadki[] = {
      {u"C:\\Program Files\\Vorn\\Vorn.exe", u"C:\\Program Files\\Vorn\\vorn.dat"},
      {u"C:\\Vorn\\", u"C:\\Vorn\\vorn.dat"},
      {u"\\\\serwer\\udzial\\Vorn.exe", u"\\\\serwer\\udzial\\vorn.dat"},
      {u"/opt/vorn/Vorn.exe", u"/opt/vorn/vorn.dat"},
      {u"C:\\a/b\\Vorn.exe", u"C:\\a/b\\vorn.dat"},
      {u"Vorn.exe", u"vorn.dat"},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(Utf8(SciezkaDanych(p.program)), Utf8(p.oczekiwana)) << Utf8(p.program);
  }
}

TEST(SciezkaDanych, EmptyPathMeansTheRunningProgram) {
  const std::u16string program = SciezkaProgramu();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(fs::is_regular_file(fs::path(program))) << Utf8(program);
  // Only the beginning is compared, since an extension such as .exe depends on the platform.
  EXPECT_TRUE(fs::path(program).filename().u16string().starts_with(u"common_tests")) << Utf8(program);
  const std::u16string dane = SciezkaDanych(u"");
  // Cuts the length of the file name off the end, which leaves the folder with its closing
  // separator, so the data file's name can be appended directly.
  const std::u16string folder = program.substr(0, program.size() - fs::path(program).filename().u16string().size());
  EXPECT_EQ(Utf8(dane), Utf8(folder + u"vorn.dat"));
}

// A hand-made file: the top-level items and the given commands.
std::string Dokument(const std::string& polecenia, const std::string& konfiguracja = "") {
  // The settings come second in the parameters but first in the text, as in a file the writer
  // makes. The test with a fault inside the settings needs that order, and the declared code page
  // decides how bytes above 0x7F are read.
  return "<?xml encoding=\"WINDOWS-1250\"?>\r\n<ver>0</ver>\r\n<Konfiguracja>" + konfiguracja +
         "</Konfiguracja>\r\n<Polecenia>" + polecenia + "</Polecenia>\r\n";
}

std::string Rozkaz(int typ, const std::string& pola) {
  // The command's element is always called 0, even when several results are joined into one
  // document. That works because the reader goes by position and not by these names.
  return "<0><Klawisz typ=\"1\"/><Rozkazy><0 typ=\"" + std::to_string(typ) + "\">" + pola + "</0></Rozkazy></0>";
}

struct PrzypadekCzytania {
  const char* opis;
  std::string plik;
  // Receives the data that was read. A failed ASSERT inside returns from this function only, so
  // the loop below still compares the two readers for the same row.
  std::function<void(const TWszystkieDane&)> sprawdz;
};

TEST_F(PlikDanych, ReaderDefaultsAndConversions) {
  // Gives the first action of the first command, or a default action when there is none, so a row
  // whose action was not read fails on the values instead of indexing an empty list.
  auto pierwszy = [](const TWszystkieDane& d) -> const TRozkaz& {
    // Static because a reference to it is returned and has to stay valid after the call.
    static const TRozkaz brak;
    return d.Pol.empty() || d.Pol[0].rozk.empty() ? brak : d.Pol[0].rozk[0];
  };
  const PrzypadekCzytania przypadki[] = {
      {"empty elements", Dokument("<0><expanded></expanded><Klawisz typ=\"1\"><dm_Msg></dm_Msg></Klawisz></0>"),
       [](const TWszystkieDane& d) {
         ASSERT_EQ(d.Pol.size(), 1u);
         EXPECT_FALSE(d.Pol[0].expanded);
         EXPECT_EQ(d.Pol[0].kl.typ, tkVornMsg);
         EXPECT_EQ(d.Pol[0].kl.dm_Msg, 0);
       }},
      {"bad numbers", Dokument("<0><Klawisz typ=\"1\"><dm_Msg>12abc</dm_Msg></Klawisz></0>"
                           "<1><Klawisz typ=\"7\"><int_CzasS>2147483648</int_CzasS></Klawisz></1>"
                           "<2><Klawisz typ=\"6\"><i_CzasS>-2147483648</i_CzasS></Klawisz></2>"),
       [](const TWszystkieDane& d) {
         // Text with trailing letters gives 0 and not 12. 2147483648 is one above the signed
         // maximum and gives 0 too, while -2147483648 is just inside the range and is kept.
         ASSERT_EQ(d.Pol.size(), 3u);
         EXPECT_EQ(d.Pol[0].kl.dm_Msg, 0);
         EXPECT_EQ(d.Pol[1].kl.int_CzasS, 0);
         EXPECT_EQ(d.Pol[2].kl.i_CzasS, -2147483647 - 1);
       }},
      {"Booleans", Dokument("<0><expanded>yes</expanded><Klawisz><DzialajGdyKompBl>true</DzialajGdyKompBl></Klawisz></0>"
                        "<1><expanded>1</expanded><Klawisz><DzialajGdyKompBl>t</DzialajGdyKompBl></Klawisz></1>"
                        "<2><expanded>F</expanded><Klawisz><DzialajGdyKompBl>2</DzialajGdyKompBl></Klawisz></2>"),
       [](const TWszystkieDane& d) {
         ASSERT_EQ(d.Pol.size(), 3u);
         // True are "T", "true" and "1", in small letters too; "yes" and "2" count as false just
         // like "F".
         EXPECT_FALSE(d.Pol[0].expanded);
         EXPECT_TRUE(d.Pol[0].kl.DzialajGdyKompBl);
         EXPECT_TRUE(d.Pol[1].expanded);
         EXPECT_TRUE(d.Pol[1].kl.DzialajGdyKompBl);
         EXPECT_FALSE(d.Pol[2].expanded);
         EXPECT_FALSE(d.Pol[2].kl.DzialajGdyKompBl);
       }},
      {"missing Klawisz", Dokument("<0><expanded>T</expanded></0>"),
       [](const TWszystkieDane& d) {
         ASSERT_EQ(d.Pol.size(), 1u);
         // Without the element the trigger keeps the values of a new record; the command itself
         // still counts.
         TPolecenie p;
         p.expanded = true;
         EXPECT_EQ(d.Pol[0], p);
       }},
      {"drive empty", Dokument(Rozkaz(trCD, "<cd_Dysk></cd_Dysk><cd_Cmd>1</cd_Cmd>")),
       [&](const TWszystkieDane& d) {
         // An empty text has no first letter to take, so the drive falls back to A, the same as
         // with a missing element.
         EXPECT_EQ(pierwszy(d).cd_Dysk, u'A');
         EXPECT_EQ(pierwszy(d).cd_Cmd, cdcClose);
       }},
      {"drive missing", Dokument(Rozkaz(trCD, "")), [&](const TWszystkieDane& d) {
         EXPECT_EQ(pierwszy(d).cd_Dysk, u'A');
       }},
      {"drive longer text", Dokument(Rozkaz(trCD, "<cd_Dysk>dysk</cd_Dysk>")),
       [&](const TWszystkieDane& d) { EXPECT_EQ(pierwszy(d).cd_Dysk, u'd'); }},
      {"older file: cd_Open T wins over cd_Cmd", Dokument(Rozkaz(trCD, "<cd_Cmd>2</cd_Cmd><cd_Open>T</cd_Open>")),
       [&](const TWszystkieDane& d) { EXPECT_EQ(pierwszy(d).cd_Cmd, cdcOpen); }},
      {"older file: cd_Open F", Dokument(Rozkaz(trCD, "<cd_Open>F</cd_Open><cd_Cmd>2</cd_Cmd>")),
       [&](const TWszystkieDane& d) { EXPECT_EQ(pierwszy(d).cd_Cmd, cdcClose); }},
      {"older file: cd_Open other text", Dokument(Rozkaz(trCD, "<cd_Open>tak</cd_Open><cd_Cmd>0</cd_Cmd>")),
       [&](const TWszystkieDane& d) { EXPECT_EQ(pierwszy(d).cd_Cmd, cdcClose); }},
      {"older file: cd_Open empty", Dokument(Rozkaz(trCD, "<cd_Open></cd_Open><cd_Cmd>0</cd_Cmd>")),
       [&](const TWszystkieDane& d) { EXPECT_EQ(pierwszy(d).cd_Cmd, cdcClose); }},
      {"no cd_Open: cd_Cmd", Dokument(Rozkaz(trCD, "<cd_Cmd>2</cd_Cmd>")),
       [&](const TWszystkieDane& d) { EXPECT_EQ(pierwszy(d).cd_Cmd, cdcToggle); }},
      {"colours missing", Dokument(Rozkaz(trWriteOnScreen, "<wos_Tekst>x</wos_Tekst>")),
       [&](const TWszystkieDane& d) {
         // The background defaults to 16777215, which is 0xFFFFFF or white, and not to 0 like
         // other numbers. Text that is no number leads to the same defaults in the next row.
         EXPECT_EQ(pierwszy(d).wos_KolorTla, 16777215);
         EXPECT_EQ(pierwszy(d).wos_KolorLiter, 0);
         EXPECT_EQ(pierwszy(d).wos_Ust, TUstOkienka{});
       }},
      {"colours bad", Dokument(Rozkaz(trWriteOnScreen, "<wos_KolorTla>bialy</wos_KolorTla><wos_KolorLiter>x</wos_KolorLiter>")),
       [&](const TWszystkieDane& d) {
         EXPECT_EQ(pierwszy(d).wos_KolorTla, 16777215);
         EXPECT_EQ(pierwszy(d).wos_KolorLiter, 0);
       }},
      {"older file: newer elements missing",
       Dokument(Rozkaz(trCzekaj, "") + Rozkaz(trScreenBrightness, "") + Rozkaz(trSpotify, "") +
            "<3><Klawisz typ=\"1\"/><Warunki><0 typ=\"5\"><ipm_Maska>255.0.0.0</ipm_Maska></0>"
            "<1 typ=\"6\"/></Warunki></3>"),
       [](const TWszystkieDane& d) {
         ASSERT_EQ(d.Pol.size(), 4u);
         // The elements are absent, so each record must equal one that has nothing but its kind
         // set.
         EXPECT_EQ(d.Pol[0].rozk.at(0), Typ(trCzekaj));
         EXPECT_EQ(d.Pol[1].rozk.at(0), Typ(trScreenBrightness));
         EXPECT_EQ(d.Pol[2].rozk.at(0), Typ(trSpotify));
         EXPECT_EQ(d.Pol[3].war.at(0), Maska(u"255.0.0.0"));
         EXPECT_EQ(d.Pol[3].war.at(1), Warunek(twScreenSaverRunning));
       }},
      {"numbers stored into the field's width",
       Dokument(Rozkaz(trCzekaj, "<cz_CzasMS>65537</cz_CzasMS>") + Rozkaz(trCzekaj, "<cz_CzasMS>-1</cz_CzasMS>") +
            Rozkaz(trScreenBrightness, "<sbr_Value>200</sbr_Value>") +
            Rozkaz(trMapKey, "<k_vkCode>-1</k_vkCode><k_OperMapKey>257</k_OperMapKey>") +
            "<4><Klawisz typ=\"258\"><dm_Msg>5</dm_Msg></Klawisz></4>"
            "<5><Klawisz typ=\"-1\"/></5>"),
       [](const TWszystkieDane& d) {
         ASSERT_EQ(d.Pol.size(), 6u);
         // Only the low bits that fit the field are kept: 65537 - 65536 = 1 in 16 bits, and -1
         // becomes 65535.
         EXPECT_EQ(d.Pol[0].rozk.at(0).cz_CzasMS, 1);
         EXPECT_EQ(d.Pol[1].rozk.at(0).cz_CzasMS, 65535);
         // In a signed byte 200 becomes 200 - 256 = -56.
         EXPECT_EQ(d.Pol[2].rozk.at(0).sbr_Value, -56);
         EXPECT_EQ(d.Pol[3].rozk.at(0).k_vkCode, 0xFFFFFFFFu);
         // One byte again: 257 & 255 = 1, which is tmkPress.
         EXPECT_EQ(d.Pol[3].rozk.at(0).k_OperMapKey, tmkPress);
         EXPECT_EQ(d.Pol[4].kl.typ, tkProc);  // 258 & 255 = 2
         EXPECT_EQ(static_cast<int>(d.Pol[5].kl.typ), 255);
       }},
      {"names in any case",
       Dokument("<0><EXPANDED>t</EXPANDED><klawisz TYP=\"0\"><VKCODE>65</VKCODE><scancode>30</scancode></klawisz>"
            "<rozkazy><0 typ=\"6\"><M_PT.X>3</M_PT.X><m_pt.Y>4</m_pt.Y></0></rozkazy></0>",
            "<OKIENKO><Ok_Pokazuj>T</Ok_Pokazuj><OK_UST><MARGINES.x>9</MARGINES.x></OK_UST></OKIENKO>"
            "<pwd><PWD>414243</PWD></pwd>"),
       [](const TWszystkieDane& d) {
         ASSERT_EQ(d.Pol.size(), 1u);
         EXPECT_TRUE(d.Pol[0].expanded);
         // The outer parentheses keep the comma inside the braces from splitting the macro's
         // arguments.
         EXPECT_EQ(d.Pol[0].kl.k_Key, (TKey{65, 30}));
         EXPECT_EQ(d.Pol[0].rozk.at(0).m_pt, (TPoint{3, 4}));
         EXPECT_TRUE(d.konf.ok_Pokazuj);
         EXPECT_EQ(d.konf.ok_Ust.margines.X, 9);
         EXPECT_EQ(Utf8(d.konf.pwd_Pwd), "414243");
       }},
      {"fields out of order, repeated, between comments: the first of each name counts",
       Dokument(Rozkaz(trMouse, "<m_Mouse>2</m_Mouse><!-- a --><m_pt.y>1</m_pt.y><m_pt.x>5</m_pt.x>"
                                "<M_PT.Y>9</M_PT.Y><m_mouse>7</m_mouse><!-- b --><m_wheel>4</m_wheel>")),
       [&](const TWszystkieDane& d) {
         // The 2 stands before the 7 in an element whose name differs only in case, so the later
         // one is ignored.
         EXPECT_EQ(pierwszy(d).m_Mouse, static_cast<TMouseRozk>(2));
         // The y element comes before x and is still found; its repeat with 9 does not replace the
         // 1.
         EXPECT_EQ(pierwszy(d).m_pt, (TPoint{5, 1}));
         EXPECT_EQ(pierwszy(d).m_wheel, 4);
         EXPECT_EQ(pierwszy(d).m_OperMapKey, TRozkaz{}.m_OperMapKey);
       }},
      {"lists by position, names not looked at",
       Dokument("<x><Klawisz typ=\"1\"><dm_Msg>1</dm_Msg></Klawisz>"
            "<Warunki><b typ=\"3\"><icb_Blocked>T</icb_Blocked></b><a typ=\"3\"/></Warunki>"
            "<Rozkazy><zz typ=\"9\"><sv_Wart>4</sv_Wart></zz></Rozkazy></x>"
            "<!-- uwaga -->"
            "<0><Klawisz typ=\"1\"><dm_Msg>2</dm_Msg></Klawisz></0>"),
       [](const TWszystkieDane& d) {
         // Three entries: the element named x, the comment and the element named 0.
         ASSERT_EQ(d.Pol.size(), 3u);
         EXPECT_EQ(d.Pol[0].kl.dm_Msg, 1);
         ASSERT_EQ(d.Pol[0].war.size(), 2u);
         EXPECT_TRUE(d.Pol[0].war[0].icb_Blocked);
         EXPECT_FALSE(d.Pol[0].war[1].icb_Blocked);
         ASSERT_EQ(d.Pol[0].rozk.size(), 1u);
         EXPECT_EQ(d.Pol[0].rozk[0].sv_Wart, 4);
         EXPECT_EQ(d.Pol[1], TPolecenie{}) << "a comment counts as a command with all defaults";
         EXPECT_EQ(d.Pol[2].kl.dm_Msg, 2);
       }},
      {"commands: those of the first top-level element of the name, in any case",
       "<Konfiguracja><Polecenia><0><Klawisz typ=\"1\"><dm_Msg>1</dm_Msg></Klawisz></0></Polecenia></Konfiguracja>"
       "<POLECENIA><0><Klawisz typ=\"1\"><dm_Msg>2</dm_Msg></Klawisz></0></POLECENIA>"
       "<Polecenia><0/><1/></Polecenia>",
       [](const TWszystkieDane& d) {
         // Not the commands nested inside Konfiguracja, which would give 1, nor the second
         // top-level element, which would give two commands.
         ASSERT_EQ(d.Pol.size(), 1u);
         EXPECT_EQ(d.Pol[0].kl.dm_Msg, 2);
       }},
      {"commands: an empty element of the name comes first",
       "<polecenia/><Polecenia><0><Klawisz typ=\"1\"><dm_Msg>2</dm_Msg></Klawisz></0></Polecenia>",
       [](const TWszystkieDane& d) { EXPECT_TRUE(d.Pol.empty()); }},
      {"texts: entities decoded, 8-bit code page",
       Dokument(Rozkaz(trSetClprText, "<sct_Tekst>a &amp;lt; b&#9;\xB3\xF3" "d\x9F</sct_Tekst>")),
       [&](const TWszystkieDane& d) { EXPECT_EQ(Utf8(pierwszy(d).sct_Tekst), Utf8(u"a &lt; b\t\u0142\u00F3d\u017A")); }},
  };
  for (const auto& p : przypadki) {
    SCOPED_TRACE(p.opis);
    ZapiszBajty(p.plik);
    // Both readers get filled data, so a field one of them left untouched would show up against
    // the expectations or in the comparison of d and e.
    TWszystkieDane d = WszystkieRodzaje();  // everything is replaced
    CzytajPlikDanych(d, program_);
    p.sprawdz(d);
    // The editor's start read takes each command as its element ends.
    TWszystkieDane e = WszystkieRodzaje();
    (void)CzytajDaneZBajtow(p.plik, e);
    // Two ways of reading must agree on every row, so a rule changed in one has to be changed in
    // the other as well.
    EXPECT_EQ(e, d) << "the editor's start read differs from the engine's";
  }
}

TEST_F(PlikDanych, FileBrokenHalfWayKeepsWhatWasReadBefore) {
  // "<r_Path/x>" is a tag syntax error: the parse stops there.
  ZapiszBajty(Dokument("<0><Klawisz typ=\"1\"><dm_Msg>5</dm_Msg></Klawisz></0>"
                   "<1><Klawisz typ=\"1\"><dm_Msg>7</dm_Msg></Klawisz>"
                   "<Rozkazy><0 typ=\"2\"><r_Path/x>zly</r_Path></0><1 typ=\"9\"/></Rozkazy></1>"
                   "<2><Klawisz typ=\"1\"><dm_Msg>9</dm_Msg></Klawisz></2>",
                   "<Okienko><ok_Pokazuj>T</ok_Pokazuj></Okienko>"));
  const TWszystkieDane d = Czytaj();
  EXPECT_TRUE(d.konf.ok_Pokazuj);
  // The first command is whole and the second was open when the parse stopped. The third lies
  // after the fault and is not read.
  ASSERT_EQ(d.Pol.size(), 2u);
  EXPECT_EQ(d.Pol[0].kl.dm_Msg, 5);
  // The broken command keeps what was complete before the fault.
  EXPECT_EQ(d.Pol[1].kl.dm_Msg, 7);
  // The action that was open at the fault counts, with its path still empty; the one after it does
  // not.
  ASSERT_EQ(d.Pol[1].rozk.size(), 1u);
  EXPECT_EQ(d.Pol[1].rozk[0], Typ(trRun));

  // Broken inside the settings: the commands after them are not read at all.
  ZapiszBajty(Dokument("<0><Klawisz typ=\"1\"/></0>", "<Okienko><ok_Pokazuj>T</ok_Pokazuj><ok_Ust/x></Okienko>"));
  const TWszystkieDane e = Czytaj();
  // ok_Pokazuj was complete before the faulty tag, so its value is kept.
  EXPECT_TRUE(e.konf.ok_Pokazuj);
  EXPECT_TRUE(e.Pol.empty());
}

// ------------------------------------------------------------------ errors

TEST_F(PlikDanych, FileSystemErrorsPassToTheCaller) {
  // The name exists but cannot be opened as a file. Unlike a missing file, this must be reported
  // and must not pass for an empty configuration.
  fs::create_directories(Plik());  // a folder where the file should be
  TWszystkieDane d = WszystkieRodzaje();
  const TWszystkieDane przed = d;
  EXPECT_THROW(CzytajPlikDanych(d, program_), std::system_error);
  // The data may be replaced only once the file has been read, otherwise a failed read would cost
  // the caller the current configuration.
  EXPECT_EQ(d, przed) << "a failed read leaves the data as it was";
  EXPECT_THROW(ZapiszPlikDanych(d, program_), std::system_error);
}

TEST_F(PlikDanych, WritingCreatesMissingFolders) {
  // Neither a nor b exists yet, so the writer has to create two levels.
  const std::u16string program = (folder_ / "a" / "b" / "Vorn.exe").u16string();
  const TWszystkieDane d = WszystkieRodzaje();
  ZapiszPlikDanych(d, program);
  EXPECT_TRUE(fs::is_regular_file(folder_ / "a" / "b" / "vorn.dat"));
  TWszystkieDane wynik;
  // Read back through the same program path, which shows that reader and writer derive the same
  // file from it.
  CzytajPlikDanych(wynik, program);
  EXPECT_EQ(wynik, d);
}

}  // namespace

// Commands through the clipboard and through files in vorn.dat's layout: round
// trips, where pasted and imported commands go, and text that is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_daneXml_tekst.h"
#include "configurator/vk_Schowek.h"
#include "tests/wspolne/rekordy.h"
#include "xml/rvXML_text.h"
#include "tests/support/folder_testu.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// A key command with conditions and a procedure with actions whose texts need
// escaping or are not Latin-1; fields of other kinds stay at their defaults, as
// the file keeps only the current kind's.
TWszystkieDane Bogate() {
  TWszystkieDane d;
  TPolecenie k;
  k.kl.typ = tkKey;
  k.kl.k_Key = {0x74, 0x3F};
  k.kl.DzialajGdyKompBl = true;
  k.expanded = true;
  TWarunek w1;
  w1.typ = twIfVar;
  w1.iv_Nazwa = u"\u017C\u00F3\u0142w";
  w1.iv_Por = tpMnRow;
  w1.iv_Wart = -7;
  TWarunek w2;
  w2.typ = twIPMask;
  w2.ipm_Maska = u"255.255.0.0";
  w2.ipm_Wart = u"10.1.0.0";
  w2.ipm_Neg = true;
  TWarunek w3;
  w3.typ = static_cast<TTypWarunku>(99);  // from a newer file: kept as it is
  k.war = {w1, w2, w3};
  TPolecenie p;
  p.kl.typ = tkProc;
  p.kl.p_Nazwa = u"Start";
  TRozkaz r1;
  r1.typ = trRun;
  r1.r_Path = u"\"C:\\Program Files\\a&b\\<x>.exe\" /q";
  TRozkaz r2;
  r2.typ = trWriteOnScreen;
  r2.wos_Tekst = u"Linia 1\nLinia 2 \u65E5\u672C";
  r2.wos_KolorTla = -16777201;
  r2.wos_KolorLiter = 0x0000FF;
  r2.wos_Ust = {uhRight, uvBottom, {10, -4}, true, 5};
  TRozkaz r3;
  r3.typ = trCzekaj;
  r3.cz_CzasMS = 65535;
  p.rozk = {r1, r2, r3};
  d.Pol = {k, p};
  return d;
}

TEST(Schowek, CopyAndPasteKeepEveryField) {
  const TWszystkieDane zrodlo = Bogate();
  for (int i = 0; i < 2; ++i) {
    const std::u16string tekst = KopiujPolecenie(zrodlo, i);
    ASSERT_FALSE(tekst.empty());
    TWszystkieDane cel;
    cel.konf.pwd_Pwd = u"00";
    cel.Pol = {KomunikatP(1, {})};
    const TWynikWstawienia w = WklejPolecenia(cel, 0, tekst);
    ASSERT_TRUE(w.ok) << rvxml::ToUtf8(w.blad);
    EXPECT_EQ(w.pierwszy, 1);
    EXPECT_EQ(w.liczba, 1);
    ASSERT_EQ(cel.Pol.size(), 2u);
    EXPECT_EQ(cel.Pol[1], zrodlo.Pol[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(cel.konf.pwd_Pwd, u"00");  // only commands move
  }
  EXPECT_EQ(KopiujPolecenie(zrodlo, -1), u"");
  EXPECT_EQ(KopiujPolecenie(zrodlo, 2), u"");
}

// The clipboard text is a whole configuration document: the file reader takes
// it as a vorn.dat, and a whole configuration's text pastes every command.
TEST(Schowek, TextIsAConfigurationDocument) {
  const TWszystkieDane zrodlo = Bogate();
  TWszystkieDane d;
  ASSERT_TRUE(DaneZTekstu(DaneDoTekstu(zrodlo), d));
  EXPECT_EQ(d, zrodlo);

  TWszystkieDane cel;
  cel.Pol = {KomunikatP(1, {}), KomunikatP(2, {})};
  const TWynikWstawienia w = WklejPolecenia(cel, 0, DaneDoTekstu(zrodlo));
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.liczba, 2);
  ASSERT_EQ(cel.Pol.size(), 4u);
  EXPECT_EQ(cel.Pol[0], KomunikatP(1, {}));
  EXPECT_EQ(cel.Pol[1], zrodlo.Pol[0]);
  EXPECT_EQ(cel.Pol[2], zrodlo.Pol[1]);
  EXPECT_EQ(cel.Pol[3], KomunikatP(2, {}));
}

TEST(Schowek, PastedCommandsGoAfterTheCurrentOne) {
  const std::u16string tekst = KopiujPolecenie({{}, {KomunikatP(9, {})}}, 0);
  const struct {
    int biezacy;
    std::vector<int> wynik;
    int pierwszy;
  } przypadki[] = {
      {0, {1, 9, 2, 3}, 1},
      {1, {1, 2, 9, 3}, 2},
      {2, {1, 2, 3, 9}, 3},
      {-1, {1, 2, 3, 9}, 3},  // nothing current: at the end
      {3, {1, 2, 3, 9}, 3},
  };
  for (const auto& p : przypadki) {
    TWszystkieDane d;
    d.Pol = {KomunikatP(1, {}), KomunikatP(2, {}), KomunikatP(3, {})};
    const TWynikWstawienia w = WklejPolecenia(d, p.biezacy, tekst);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.pierwszy, p.pierwszy) << p.biezacy;
    std::vector<int> jest;
    for (const TPolecenie& pol : d.Pol) jest.push_back(pol.kl.dm_Msg);
    EXPECT_EQ(jest, p.wynik) << p.biezacy;
  }
}

TEST(Schowek, TextThatIsNotACommandDocumentChangesNothing) {
  const std::u16string dobry = KopiujPolecenie({{}, {KomunikatP(9, {})}}, 0);
  const std::u16string przypadki[] = {
      u"",
      u"zwykły tekst",
      u"<a>b</a>",
      u"<Konfiguracja><Okienko></Okienko></Konfiguracja>",
      dobry.substr(0, dobry.size() / 2),                 // cut off before the commands
      dobry.substr(0, dobry.find(u"<dm_Msg>") + 5),      // cut off inside a command
      dobry.substr(0, dobry.rfind(u"</")),               // the last end tag missing
      DaneDoTekstu(TWszystkieDane{}),            // a document without commands
  };
  for (const std::u16string& t : przypadki) {
    TWszystkieDane d;
    d.Pol = {KomunikatP(1, {})};
    const TWszystkieDane przed = d;
    const TWynikWstawienia w = WklejPolecenia(d, 0, t);
    EXPECT_FALSE(w.ok) << rvxml::ToUtf8(t);
    EXPECT_EQ(w.blad, TekstSchowekBezPolecen);
    EXPECT_EQ(d, przed) << rvxml::ToUtf8(t);
  }
}

class SchowekPliki : public ::testing::Test {
 protected:
  void SetUp() override {
    rvxml::SetSystemAnsiCodePage(1250);
    folder_ = FolderTestu("vorn_schowek_");
  }
  void TearDown() override {
    rvxml::SetSystemAnsiCodePage(0);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  fs::path folder_;
};

// Import takes every command of another editor's vorn.dat, at the end, and
// nothing of its settings; an exported command imports back unchanged.
TEST_F(SchowekPliki, ImportAndExport) {
  TWszystkieDane obcy = Bogate();
  obcy.Pol[1].rozk[1].wos_Tekst = u"\u0141\u00F3d\u017A";  // the file is 8-bit: Polish letters only
  obcy.konf.ok_Pokazuj = true;
  const std::u16string program = (folder_ / "obcy" / "Vorn.exe").u16string();
  ZapiszPlikDanych(obcy, program);

  TWszystkieDane d;
  d.Pol = {KomunikatP(1, {})};
  const TWynikWstawienia w = ImportujPolecenia(d, SciezkaDanych(program));
  ASSERT_TRUE(w.ok) << rvxml::ToUtf8(w.blad);
  EXPECT_EQ(w.pierwszy, 1);
  EXPECT_EQ(w.liczba, 2);
  ASSERT_EQ(d.Pol.size(), 3u);
  EXPECT_EQ(d.Pol[1], obcy.Pol[0]);
  EXPECT_EQ(d.Pol[2], obcy.Pol[1]);
  EXPECT_FALSE(d.konf.ok_Pokazuj);

  const std::u16string eksport = (folder_ / "polecenie.dat").u16string();
  EXPECT_EQ(EksportujPolecenie(d, 2, eksport), u"");
  // The exported file is a vorn.dat the engine's reader takes as it is.
  fs::copy_file(folder_ / "polecenie.dat", folder_ / "vorn.dat");
  TWszystkieDane wczytane;
  CzytajPlikDanych(wczytane, (folder_ / "Vorn.exe").u16string());
  ASSERT_EQ(wczytane.Pol.size(), 1u);
  EXPECT_EQ(wczytane.Pol[0], obcy.Pol[1]);
  TWszystkieDane z;
  ASSERT_TRUE(ImportujPolecenia(z, eksport).ok);
  EXPECT_EQ(z.Pol, wczytane.Pol);
}

TEST_F(SchowekPliki, FilesThatAreNotCommandDocumentsChangeNothing) {
  {
    std::ofstream(folder_ / "tekst.txt") << "Lista zakupow\n";
    std::ofstream(folder_ / "inny.xml") << "<?xml version=\"1.0\"?><a><b>1</b></a>";
  }
  const struct {
    fs::path plik;
    std::u16string_view blad;
  } przypadki[] = {
      {folder_ / "tekst.txt", TekstPlikBezPolecen},
      {folder_ / "inny.xml", TekstPlikBezPolecen},
      {folder_ / "nie_ma.dat", TekstPlikBezPolecen},
      {folder_, TekstBladOdczytu},  // a folder: the system's reason follows
  };
  for (const auto& p : przypadki) {
    TWszystkieDane d;
    d.Pol = {KomunikatP(1, {})};
    const TWynikWstawienia w = ImportujPolecenia(d, p.plik.u16string());
    EXPECT_FALSE(w.ok) << p.plik;
    EXPECT_TRUE(w.blad.starts_with(p.blad)) << p.plik;
    EXPECT_EQ(d.Pol.size(), 1u);
  }
  // Export into a folder that is a file.
  const std::u16string blad = EksportujPolecenie({{}, {KomunikatP(1, {})}}, 0, (folder_ / "tekst.txt" / "x.dat").u16string());
  EXPECT_TRUE(blad.starts_with(TekstBladEksportu));
  EXPECT_EQ(EksportujPolecenie({{}, {KomunikatP(1, {})}}, 1, (folder_ / "y.dat").u16string()), TekstBladEksportu);
  EXPECT_FALSE(fs::exists(folder_ / "y.dat"));
}

}  // namespace
}  // namespace vorn::test

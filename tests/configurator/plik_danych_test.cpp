// The editor and the real vorn.dat: a damaged file is reported and kept, an
// unreadable one is never replaced, a file changed behind the editor's back is
// replaced only when the user agrees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_daneXml_raport.h"
#include "support/pf_Pliki.h"
#include "tests/configurator/model_fake.h"
#include "xml/rvXML_text.h"
#include "tests/support/folder_testu.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so a comparison sees the very bytes on disk, line ends and zeros included. A
// file that cannot be opened gives an empty string, so a missing copy shows up as a failed
// comparison.
std::string Czytaj(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Binary mode lets the zeros and "\r\n" of the damaged samples reach the disk unchanged. The
// stream closes on return, which flushes it before the editor opens the file.
void Zapisz(const fs::path& p, const std::string& b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << b;
}

std::string U8(std::u16string_view s) { return rvxml::ToUtf8(s); }

// Commands with messages 0 to 99, each with one Run action on a path ending in its own number. The
// count tells how much of a damaged file was read, and "Programy\p6" first occurs in command 6,
// where a fault can be put.
TWszystkieDane Sto() {
  TWszystkieDane d;
  d.Pol.resize(100);
  for (int i = 0; i < 100; ++i) {
    d.Pol[i].kl.typ = tkVornMsg;
    d.Pol[i].kl.dm_Msg = i;
    TRozkaz r;
    r.typ = trRun;
    r.r_Path = u"C:\\Programy\\p" + rvxml::FromUtf8(std::to_string(i)) + u".exe";
    d.Pol[i].rozk.push_back(r);
  }
  return d;
}

// Sorted because a directory iterator promises no order. The result can then be compared with a
// literal list, where an unexpected file fails the test just as a missing one does.
std::vector<std::string> Pliki(const fs::path& folder) {
  std::vector<std::string> n;
  for (const auto& e : fs::directory_iterator(folder)) n.push_back(e.path().filename().string());
  std::sort(n.begin(), n.end());
  return n;
}

class PlikDanych : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FolderTestu("vorn_plik_");
    program = (folder / "Vorn.exe").u16string();
    dat = folder / "vorn.dat";
    // Only f gets the real writer here; a test that makes another TModelFake has to point it at
    // zapis itself.
    f.zapisPrawdziwy = &zapis;
  }
  void TearDown() override {
    // The error code keeps clean-up from throwing, for instance when a test left no vorn.dat to
    // set rights on.
    std::error_code ec;
    fs::permissions(dat, fs::perms::owner_all, ec);
    fs::remove_all(folder, ec);
  }
  fs::path folder, dat;
  std::u16string program;
  TPlikiStd pliki;
  TZapisPrzezPlikTymczasowy zapis{pliki};
  TModelFake f;
};

struct TUszkodzenieCase {
  const char* nazwa;
  std::string (*uszkodz)(const std::string& caly);
  bool zLinia;  // the message names the line of a fault
};

// Inserts co right after the first occurrence of po: Wstaw("abcd", "b", "X") gives "abXcd". A
// missing po is reported with EXPECT, since gtest's ASSERT macros need a function that returns
// void.
std::string Wstaw(const std::string& s, const std::string& po, const std::string& co) {
  const std::size_t i = s.find(po);
  EXPECT_NE(i, std::string::npos) << po;
  return s.substr(0, i + po.size()) + co + s.substr(i + po.size());
}

const TUszkodzenieCase kUszkodzenia[] = {
    {"cut at half", [](const std::string& s) { return s.substr(0, s.size() / 2); }, true},
    {"stray end tag", [](const std::string& s) { return Wstaw(s, "<25>", "</Rozkazy>"); }, true},
    {"raw < in a path", [](const std::string& s) { return Wstaw(s, "Programy\\p6", "<x"); }, true},
    {"zero-filled", [](const std::string& s) { return std::string(s.size(), '\0'); }, false},
    {"garbage", [](const std::string&) { return std::string("Ala ma kota\r\n\x01\x02\xFF<<>>&&", 20); }, false},
};

TEST_F(PlikDanych, ADamagedFileIsReportedAndKeptByteForByteBeforeTheFirstSave) {
  ZapiszPlikDanych(Sto(), program);
  const std::string caly = Czytaj(dat);
  // Read as the model is made, and read on another thread while the windows are made.
  for (const bool wczesniej : {false, true}) {
    for (const TUszkodzenieCase& c : kUszkodzenia) {
      SCOPED_TRACE(c.nazwa);
      SCOPED_TRACE(wczesniej ? "read beforehand" : "read at creation");
      // The pass before left vorn.dat and its kept copy. With that copy still there, the next one
      // would get another name and the folder lists below would not match.
      for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
      const std::string uszkodzony = c.uszkodz(caly);
      Zapisz(dat, uszkodzony);

      // A fresh model for each case, so the count of messages below starts from none.
      TModelFake m;
      m.zapisPrawdziwy = &zapis;
      if (wczesniej) m.m.ZacznijWczytywanie(program);
      m.m.Utworz(program);
      const std::string tekst = U8(m.m.KomunikatWczytania());
      const std::size_t n = m.m.Dane().Pol.size();
      // Some commands must be lost, and the number in the message must be the number the model
      // really holds.
      EXPECT_LT(n, 100u);
      EXPECT_NE(tekst.find("jest uszkodzony"), std::string::npos) << tekst;
      EXPECT_NE(tekst.find("Odczytano poleceń: " + std::to_string(n) + "."), std::string::npos) << tekst;
      EXPECT_EQ(tekst.find("wierszu") != std::string::npos, c.zLinia) << tekst;
      EXPECT_NE(tekst.find("vorn.dat.uszkodzony"), std::string::npos) << tekst;
      // Opening shows the short set; nothing has been written yet.
      EXPECT_EQ(Pliki(folder), std::vector<std::string>{"vorn.dat"});

      m.m.UstawZmod();
      ASSERT_TRUE(m.m.ZapiszDane());
      EXPECT_EQ(Pliki(folder), (std::vector<std::string>{"vorn.dat", "vorn.dat.uszkodzony"}));
      EXPECT_EQ(Czytaj(folder / "vorn.dat.uszkodzony"), uszkodzony);
      // The user is told once, with the full path of the copy. The check after the second save
      // expects the count still at one.
      ASSERT_EQ(m.informacje.size(), 1u);
      EXPECT_NE(U8(m.informacje[0]).find(U8((folder / "vorn.dat.uszkodzony").u16string())), std::string::npos);
      TWszystkieDane d;
      EXPECT_FALSE(CzytajDaneZBajtow(Czytaj(dat), d).Uszkodzony());

      // Later saves leave the kept original alone.
      m.m.UstawZmod();
      ASSERT_TRUE(m.m.ZapiszDane());
      EXPECT_EQ(Pliki(folder), (std::vector<std::string>{"vorn.dat", "vorn.dat.uszkodzony"}));
      EXPECT_EQ(Czytaj(folder / "vorn.dat.uszkodzony"), uszkodzony);
      EXPECT_EQ(m.informacje.size(), 1u);
    }
  }
}

TEST_F(PlikDanych, AnEarlierKeptCopyIsNotOverwritten) {
  // A start tag without its end is damage enough. As the plain name is taken, the new copy goes to
  // the name ending in ".2".
  Zapisz(dat, "<Konfiguracja>");
  Zapisz(folder / "vorn.dat.uszkodzony", "starsza kopia");
  f.m.Utworz(program);
  ASSERT_TRUE(f.m.ZapiszDane());
  EXPECT_EQ(Czytaj(folder / "vorn.dat.uszkodzony"), "starsza kopia");
  EXPECT_EQ(Czytaj(folder / "vorn.dat.uszkodzony.2"), "<Konfiguracja>");
}

TEST_F(PlikDanych, AWholeFileOrNoFileSaysNothingAndKeepsNothing) {
  f.m.Utworz(program);  // no file: the ordinary first start
  EXPECT_EQ(f.m.KomunikatWczytania(), u"");
  f.m.UstawZmod();
  ASSERT_TRUE(f.m.ZapiszDane());
  TWszystkieDane pusty;
  ZapiszPlikDanych(pusty, program);  // a configuration without commands is whole
  TModelFake g;
  g.zapisPrawdziwy = &zapis;
  g.m.Utworz(program);
  EXPECT_EQ(g.m.KomunikatWczytania(), u"");
  ASSERT_TRUE(g.m.ZapiszDane());
  EXPECT_EQ(Pliki(folder), std::vector<std::string>{"vorn.dat"});
  EXPECT_TRUE(f.informacje.empty() && g.informacje.empty() && f.bledy.empty() && g.bledy.empty());
}

TEST_F(PlikDanych, AFileChangedBehindTheEditorsBackIsReplacedOnlyWhenTheUserAgrees) {
  ZapiszPlikDanych(Sto(), program);
  f.m.Utworz(program);
  // The same commands cut to five, so the size of what is read back later tells whose version is
  // in the file.
  TWszystkieDane inne = Sto();
  inne.Pol.resize(5);
  ZapiszPlikDanych(inne, program);  // the other editor's save
  const std::string ichWersja = Czytaj(dat);

  f.odpowiedziTakNie = {false};
  f.m.UstawZmod();
  // After a "no" the save reports failure, the data stay marked modified and the other version
  // keeps its bytes, so the user can still decide otherwise.
  EXPECT_FALSE(f.m.ZapiszDane());
  ASSERT_EQ(f.pytania.size(), 1u);
  EXPECT_NE(U8(f.pytania[0]).find("zmienił się"), std::string::npos);
  EXPECT_TRUE(f.m.Zmod());
  EXPECT_EQ(Czytaj(dat), ichWersja);
  EXPECT_EQ(Pliki(folder), std::vector<std::string>{"vorn.dat"});

  f.odpowiedziTakNie = {true};
  ASSERT_TRUE(f.m.ZapiszDane());
  // The list of questions grows over the whole test: the second save asked again, and the last one
  // must leave it at two.
  EXPECT_EQ(f.pytania.size(), 2u);
  EXPECT_EQ(Pliki(folder), (std::vector<std::string>{"vorn.dat", "vorn.dat.zmieniony"}));
  EXPECT_EQ(Czytaj(folder / "vorn.dat.zmieniony"), ichWersja);
  TWszystkieDane zapisane;
  CzytajPlikDanych(zapisane, program);
  EXPECT_EQ(zapisane.Pol.size(), 100u);

  // Its own save is no change behind its back.
  f.m.UstawZmod();
  ASSERT_TRUE(f.m.ZapiszDane());
  EXPECT_EQ(f.pytania.size(), 2u);
}

TEST_F(PlikDanych, AnUnreadableFileOpensReadOnlyAndIsNeverReplaced) {
  // The inner folder "w" gives the end of the test something to look for: it must still be there
  // after the refused save.
  fs::create_directories(dat / "w");  // a folder named vorn.dat
  f.m.Utworz(program);
  const std::string tekst = U8(f.m.KomunikatWczytania());
  EXPECT_NE(tekst.find("Nie można odczytać"), std::string::npos) << tekst;
  EXPECT_NE(tekst.find(U8(dat.u16string())), std::string::npos) << tekst;
  EXPECT_TRUE(f.m.Dane().Pol.empty());
  EXPECT_TRUE(f.m.TylkoDoOdczytu());
  EXPECT_FALSE(f.akcje[TAkcja::aDodajPol]);
  // Even data marked modified must not enable saving here, and a direct call of ZapiszDane has to
  // refuse by itself with a message.
  f.m.UstawZmod();
  EXPECT_FALSE(f.akcje[TAkcja::aZapisz]);
  EXPECT_FALSE(f.m.ZapiszDane());
  ASSERT_EQ(f.bledy.size(), 1u);
  EXPECT_NE(U8(f.bledy[0]).find("Nie zapisano"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dat / "w"));
  EXPECT_TRUE(f.zapisane.empty());
}

}  // namespace
}  // namespace vorn::test

// vorn.dat on bad input: files that once went wrong (found by fuzz/daneXml_fuzz)
// and damaged files in general. A bad file never throws, and whatever stood in
// the file before the damage is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "common/v_daneXml.h"
#include "common/v_def.h"
#include "xml/rvXML_text.h"
#include "tests/support/folder_testu.h"

namespace fs = std::filesystem;

namespace {

// Fixture with a folder of its own for each test. Zapisz puts raw bytes into vorn.dat there and
// Czytaj reads them back through the real reader, which finds the file from the program path
// beside it.
class ZlyPlik : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pinned so that 8-bit text is converted the same way on every machine; TearDown resets it
    // because the setting outlives the test.
    rvxml::SetSystemAnsiCodePage(1250);
    folder_ = FolderTestu("vorn_zly_");
    program_ = (folder_ / "Vorn.exe").u16string();
  }
  void TearDown() override {
    rvxml::SetSystemAnsiCodePage(0);
    // The error_code overload does not throw on a failed delete, so cleaning up cannot end the
    // test with an exception.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // The temporary stream closes at the end of the statement, so the bytes are on file before a
  // following Czytaj opens it. Binary mode keeps line ends as given.
  void Zapisz(const std::string& bajty) const { std::ofstream(folder_ / "vorn.dat", std::ios::binary) << bajty; }
  std::string Bajty() const {
    std::ifstream f(folder_ / "vorn.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  TWszystkieDane Czytaj() const {
    TWszystkieDane d;
    // A reader that appended to the list instead of replacing it would leave these three commands
    // in the result.
    d.Pol.resize(3);  // everything is replaced
    CzytajPlikDanych(d, program_);
    return d;
  }

  fs::path folder_;
  std::u16string program_;
};

TRozkaz MapKey(std::uint32_t vk) {
  TRozkaz r;
  r.typ = trMapKey;
  r.k_vkCode = vk;
  return r;
}

// Cardinal fields were written as unsigned numbers but read as signed ones only:
// anything above 2147483647 came back from a save as 0.
TEST_F(ZlyPlik, CardinalFieldsAboveTheSignedRangeSurviveASave) {
  TWszystkieDane d;
  TPolecenie p;
  // 0x80000000 is the first value past the signed 32-bit maximum and 0xFFFFFFFF the last unsigned
  // one. The trigger, the condition and the action each carry such values.
  p.kl.k_Key = {0xFFFFFFFFu, 0x80000000u};
  TWarunek w;
  w.typ = twIfKeyDown;
  w.ikd_Key = {2147483648u, 4294967294u};
  p.war.push_back(w);
  p.rozk.push_back(MapKey(0xFFFFFFFFu));
  d.Pol.push_back(p);
  ZapiszPlikDanych(d, program_);
  EXPECT_EQ(Czytaj(), d) << Bajty();
}

// A negative text is taken as the same 32 bits, so "-1" gives 0xFFFFFFFF. Text outside both ranges
// gives 0 and is not cut to its low bits: 99999999999 cut to 32 bits would be 1215752191.
TEST_F(ZlyPlik, CardinalFieldsReadEitherForm) {
  const struct {
    const char* tekst;
    std::uint32_t oczekiwana;
  } przypadki[] = {
      {"-1", 0xFFFFFFFFu},         {"4294967295", 0xFFFFFFFFu}, {"2147483648", 0x80000000u},
      {"-2147483648", 0x80000000u}, {"+7", 7},                  {"4294967296", 0},
      {"99999999999", 0},           {"12x", 0},                 {"", 0},
  };
  for (const auto& p : przypadki) {
    // The same text goes into a trigger field and an action field, so both readers are held to one
    // conversion.
    Zapisz(std::string("<Polecenia><0><Klawisz typ=\"0\"><vkCode>") + p.tekst + "</vkCode></Klawisz>"
           "<Rozkazy><0 typ=\"0\"><k_vkCode>" + p.tekst + "</k_vkCode></0></Rozkazy></0></Polecenia>");
    const TWszystkieDane d = Czytaj();
    ASSERT_EQ(d.Pol.size(), 1u) << p.tekst;
    EXPECT_EQ(d.Pol[0].kl.k_Key.vkCode, p.oczekiwana) << p.tekst;
    ASSERT_EQ(d.Pol[0].rozk.size(), 1u) << p.tekst;
    EXPECT_EQ(d.Pol[0].rozk[0].k_vkCode, p.oczekiwana) << p.tekst;
  }
}

TEST_F(ZlyPlik, FilesThatAreNoConfigurationGiveAnEmptyOne) {
  const struct {
    const char* opis;
    // A std::string, as the binary row contains zero bytes and needs its explicit length of 8.
    std::string bajty;
  } przypadki[] = {
      {"empty file", ""},
      {"one byte", "<"},
      {"byte-order mark only", "\xFF\xFE"},
      {"a mark and one odd byte", "\xFF\xFE<"},
      {"binary", std::string("\0\x01\x02\xFF\x80<\0>", 8)},
      {"text without markup", "vorn.dat"},
      {"only the declaration", "<?xml encoding=\"WINDOWS-1250\"?>"},
      {"an end tag first", "</Polecenia><Polecenia><0/></Polecenia>"},
  };
  for (const auto& p : przypadki) {
    SCOPED_TRACE(p.opis);
    Zapisz(p.bajty);
    TWszystkieDane d;
    ASSERT_NO_THROW(d = Czytaj());
    // An end tag before anything else stops the reading too: the proper Polecenia element after it
    // adds no command.
    EXPECT_EQ(d, TWszystkieDane{});
  }
}

TEST_F(ZlyPlik, UnicodeFileIsReadToo) {
  const std::u16string tekst =
      u"<Polecenia><0><Klawisz typ=\"2\"><p_Nazwa>\u017c\u00f3\u0142w</p_Nazwa></Klawisz></0></Polecenia>";
  // The UTF-16 little-endian mark. Each unit then goes low byte first, so U+017C becomes the bytes
  // 7C 01.
  std::string bajty = "\xFF\xFE";
  for (char16_t c : tekst) {
    bajty += static_cast<char>(c & 0xFF);
    bajty += static_cast<char>(c >> 8);
  }
  Zapisz(bajty);
  const TWszystkieDane d = Czytaj();
  ASSERT_EQ(d.Pol.size(), 1u);
  EXPECT_EQ(d.Pol[0].kl.typ, tkProc);
  EXPECT_EQ(d.Pol[0].kl.p_Nazwa, u"\u017c\u00f3\u0142w");
}

// A file cut at any byte (a full disk, a copy that stopped) loses only what came
// after the cut: every command that ended before it is read in full, and the
// settings are whole once the commands have begun.
TEST_F(ZlyPlik, FileCutAnywhereKeepsEverythingBeforeTheCut) {
  TWszystkieDane pelne;
  pelne.konf.ok_Pokazuj = true;
  pelne.konf.ok_Ust.pozH = uhRight;
  pelne.konf.ok_Ust.CzasWysw = 5;
  pelne.konf.pwd_Pwd = KodujHasloStare(u"AB");
  // The four commands differ in message number, variable value, text and key code, so one read
  // twice or in the wrong place is noticed.
  for (int i = 0; i < 4; ++i) {
    TPolecenie p;
    p.kl.typ = tkVornMsg;
    p.kl.dm_Msg = 10 + i;
    TWarunek w;
    w.typ = twIfVar;
    w.iv_Nazwa = u"zmienna";
    w.iv_Wart = i;
    p.war.push_back(w);
    TRozkaz r;
    r.typ = trWriteOnScreen;
    r.wos_Tekst = u"Za\u017c\u00f3\u0142\u0107 " + std::u16string(1, static_cast<char16_t>(u'0' + i));
    r.wos_KolorTla = 255;
    p.rozk.push_back(r);
    p.rozk.push_back(MapKey(65 + i));
    pelne.Pol.push_back(p);
  }
  ZapiszPlikDanych(pelne, program_);
  const std::string plik = Bajty();
  // The uncut file must read back exactly, otherwise the comparisons below would prove nothing
  // about the cuts.
  ASSERT_EQ(Czytaj(), pelne);

  std::size_t poprzednio = 0;
  // Runs from the empty file up to and including the full length, so the last pass reads the whole
  // file.
  for (std::size_t n = 0; n <= plik.size(); ++n) {
    Zapisz(plik.substr(0, n));
    TWszystkieDane d;
    ASSERT_NO_THROW(d = Czytaj()) << n;
    // Fatal, because the loop below uses positions in d.Pol as indexes into pelne.Pol.
    ASSERT_LE(d.Pol.size(), pelne.Pol.size()) << n;
    EXPECT_GE(d.Pol.size(), poprzednio) << "a longer piece read fewer commands, cut at " << n;
    poprzednio = d.Pol.size();
    // The settings stand before the commands in the file, so one command read means the cut lies
    // behind them.
    if (!d.Pol.empty()) {
      EXPECT_EQ(d.konf, pelne.konf) << "cut at " << n;
    }
    // The last command read is left out, since the cut may have gone through it and left it partly
    // filled.
    for (std::size_t i = 0; i + 1 < d.Pol.size(); ++i) EXPECT_EQ(d.Pol[i], pelne.Pol[i]) << "cut at " << n;
  }
  EXPECT_EQ(poprzednio, pelne.Pol.size());
}

}  // namespace

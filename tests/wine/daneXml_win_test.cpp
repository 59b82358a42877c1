// The configuration file on a real Windows system (run under Wine with a Polish
// locale): the system code page comes from GetACP, and the file system's errors
// reach the caller.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "common/v_daneXml.h"
#include "common/v_def.h"
#include "xml/rvXML_text.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path_ = std::filesystem::path(base) / ("vorn_test_" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::u16string ProgramPath() const { return (path_ / "Vorn.exe").u16string(); }
  std::filesystem::path DataFile() const { return path_ / "vorn.dat"; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TWszystkieDane PolishConfiguration() {
  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = 7;
  TRozkaz r;
  r.typ = trSetClprText;
  r.sct_Tekst = u"Zażółć gęślą jaźń";
  p.rozk.push_back(r);
  d.Pol.push_back(p);
  return d;
}

}  // namespace

TEST(DaneXmlOnWindows, UsesTheSystemAnsiCodePage) {
  rvxml::SetSystemAnsiCodePage(0);
  EXPECT_EQ(rvxml::SystemAnsiCodePage(), GetACP());
  ASSERT_EQ(GetACP(), 1250u) << "the tests expect the Polish locale (LC_ALL=pl_PL.UTF-8)";

  TempFolder dir;
  ZapiszPlikDanych(PolishConfiguration(), dir.ProgramPath());

  const std::string bytes = ReadBytes(dir.DataFile());
  // "ż" is 0xBF and "ł" 0xB3 in windows-1250; the file holds single bytes.
  EXPECT_NE(bytes.find("Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1"), std::string::npos);
  EXPECT_EQ(bytes.find('\0'), std::string::npos);

  TWszystkieDane back;
  CzytajPlikDanych(back, dir.ProgramPath());
  ASSERT_EQ(back.Pol.size(), 1u);
  ASSERT_EQ(back.Pol[0].rozk.size(), 1u);
  EXPECT_EQ(back.Pol[0].rozk[0].sct_Tekst, u"Zażółć gęślą jaźń");
  EXPECT_EQ(back.Pol[0].kl.dm_Msg, 7);
}

TEST(DaneXmlOnWindows, MissingFileGivesAnEmptyConfiguration) {
  TempFolder dir;
  TWszystkieDane d = PolishConfiguration();
  EXPECT_NO_THROW(CzytajPlikDanych(d, dir.ProgramPath()));
  EXPECT_TRUE(d.Pol.empty());
  EXPECT_TRUE(d.konf.pwd_Pwd.empty());
}

TEST(DaneXmlOnWindows, FileHeldWithoutSharingIsAnErrorForTheCaller) {
  TempFolder dir;
  ZapiszPlikDanych(PolishConfiguration(), dir.ProgramPath());

  HANDLE h = CreateFileW(dir.DataFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  TWszystkieDane d;
  EXPECT_THROW(CzytajPlikDanych(d, dir.ProgramPath()), std::system_error);
  EXPECT_THROW(ZapiszPlikDanych(PolishConfiguration(), dir.ProgramPath()), std::system_error);
  CloseHandle(h);

  // Once the other handle is gone, the file is readable again and was not damaged.
  EXPECT_NO_THROW(CzytajPlikDanych(d, dir.ProgramPath()));
  EXPECT_EQ(d.Pol.size(), 1u);
}

/*
 * Runs the version reader against executables built for the purpose and against files that have no
 * version resource. The paths come from build macros and pass through SciezkaWin first. The tests
 * then query either TVerInfoRes, which works on the raw resource, or CzytajWersjePliku and
 * WersjaPlikuTekst, which take a path. Texts are compared as UTF-8, so a failed check prints
 * readably.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "support/VerInfo.h"
#include "support/pf_Global.h"
#include "xml/rvXML_text.h"

namespace {

// "/tmp/a.exe" becomes "Z:\tmp\a.exe"; a path without a leading slash gets no drive. Each byte is
// widened on its own, so the path has to be ASCII.
std::u16string SciezkaWin(const char* sciezka) {
  std::u16string s;
  if (sciezka[0] == '/') s = u"Z:";
  for (const char* p = sciezka; *p; ++p) s += *p == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(*p));
  return s;
}

std::string U8(const std::u16string& s) { return rvxml::ToUtf8(s); }

TEST(VerInfoWin, EngineExecutableReadsAsProjectVersion) {
  const std::u16string vorn = SciezkaWin(VORN_EXE);
  TPF_WersjaPliku w;
  ASSERT_TRUE(CzytajWersjePliku(vorn, w)) << U8(vorn);
  EXPECT_EQ(U8(w.FileVersion), VORN_WERSJA);
  EXPECT_EQ(U8(w.FileVersion), "6.0.0.0");
  EXPECT_EQ(w.Ver, (TPF_WersjaPlikuVer{6, 0, 0, 0}));
  EXPECT_EQ(U8(w.ProductVersion), "6.0.0.0");
  EXPECT_EQ(U8(w.OS), "Przeznaczona dla Win32 API w Windows NT");
  EXPECT_EQ(U8(w.CompanyName), "Vorn");
  EXPECT_EQ(U8(w.OriginalFilename), "Vorn.exe");
  EXPECT_EQ(U8(w.FileDescription), "Vorn \xE2\x80\x93 silnik polece\xC5\x84");
  // A file with no flags set gives an empty text, not a placeholder.
  EXPECT_EQ(U8(w.Znaczniki), "");
  EXPECT_EQ(U8(WersjaPlikuTekst(vorn, u"?")), "6.0.0.0");
}

TEST(VerInfoWin, FlagsOfTheFlagProgramAndItsFirstTranslation) {
  const std::u16string plik = SciezkaWin(VERINFO_FLAGI_EXE);
  auto zasob = ZasobWersjiPliku(plik);
  const TVerInfoRes v(*zasob);
  EXPECT_EQ(v.FileFlags(), (std::vector<std::u16string>{u"Pre-release", u"Wersja testowa"}));
  EXPECT_EQ(U8(v.FileVersion()), "1.2.3.4");  // the fixed information, not the string table
  EXPECT_EQ(U8(v.ProductVersion()), "5.6.7.8");
  EXPECT_EQ(U8(v.FileOS()), "Przeznaczony dla 32-bitowych Windows");
  EXPECT_EQ(U8(v.GetPreDefKeyString(viCompanyName)), "Testy");
  EXPECT_EQ(U8(v.GetPreDefKeyString(viComments)), "Wersja z flagami \xC4\x85");
  EXPECT_EQ(U8(v.GetPreDefKeyString(viFileVersion)), "1.2.3.4-tekst");
  EXPECT_EQ(U8(v.GetUserDefKeyString(u"PrivateBuild")), "maska");
  EXPECT_EQ(U8(v.GetPreDefKeyString(viProductName)), "");

  TPF_WersjaPliku w;
  ASSERT_TRUE(CzytajWersjePliku(plik, w));
  EXPECT_EQ(U8(w.Znaczniki), "Pre-release, Wersja testowa");
  EXPECT_EQ(w.Ver, (TPF_WersjaPlikuVer{1, 2, 3, 4}));
}

TEST(VerInfoWin, FilesWithoutVersionGiveTheFallback) {
  wchar_t folder[MAX_PATH];
  ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring tekstowy = std::wstring(folder) + L"vorn_verinfo_bez_wersji.txt";
  {
    // Share mode 0 shuts out other opens, so the handle must be closed before the reader is tried.
    const HANDLE h = ::CreateFileW(tekstowy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ::WriteFile(h, "bez wersji", 10, &n, nullptr);
    ::CloseHandle(h);
  }
  // wchar_t is 16 bits on Windows, so copying unit by unit keeps the UTF-16 intact.
  const std::u16string bezWersji(tekstowy.begin(), tekstowy.end());
  const std::u16string brak = std::u16string(folder, folder + ::wcslen(folder)) + u"vorn_nie_ma_takiego.exe";

  for (const std::u16string& plik : {bezWersji, brak}) {
    SCOPED_TRACE(U8(plik));
    TPF_WersjaPliku w;
    EXPECT_FALSE(CzytajWersjePliku(plik, w));
    EXPECT_EQ(U8(WersjaPlikuTekst(plik, u"brak wersji")), "brak wersji");
  }
  // Fetching the resource does not report the lack of a version; the TVerInfoRes constructor does,
  // by throwing.
  auto zasob = ZasobWersjiPliku(bezWersji);
  EXPECT_THROW(TVerInfoRes v(*zasob), ENoVerInfoError);
  ::DeleteFileW(tekstowy.c_str());

  // This test program carries no version resource: its own version is the fallback.
  EXPECT_EQ(U8(WersjaPlikuTekst(u"", u"brak wersji")), "brak wersji");
  EXPECT_EQ(U8(pf_GlobalProgramInfo().Wersja()), "");
}

}  // namespace

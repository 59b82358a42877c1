// Key capture for the configurator: only a VornKonfig.exe from the engine's own
// folder receives the keys, as 13-byte WM_COPYDATA records; anyone else is ignored.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/wine/engine_e2e.h"

namespace vorn::e2e {
namespace {

constexpr std::uint16_t ScQ = 0x10;

std::vector<std::string> Linie(const std::wstring& plik) {
  std::vector<std::string> out;
  std::ifstream f{std::filesystem::path(plik)};
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

bool CzekajNaLinie(const std::wstring& plik, std::size_t ile) {
  const DWORD start = ::GetTickCount();
  while (Linie(plik).size() < ile) {
    if (::GetTickCount() - start > kCzekajMs) return false;
    ::Sleep(10);
  }
  return true;
}

// "size vkCode scanCode flags down", as the stand-in writes each record.
std::string Rekord(std::uint32_t vk, std::uint32_t scan, bool down) {
  std::ostringstream s;
  s << 13 << ' ' << vk << ' ' << scan << ' ' << (FlagaWstrzykniety | (down ? 0 : FlagaUp)) << ' ' << (down ? 1 : 0);
  return s.str();
}

class EngineCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BrakSilnika());
    ASSERT_TRUE(silnik.Start());
  }

  // Starts the stand-in as nazwa in folder; it asks for capture and then posts
  // the sync message.
  void StartKonfiguratora(TProces& p, const std::wstring& folder, const std::wstring& nazwa) {
    const std::wstring exe = folder + L"\\" + nazwa;
    ASSERT_TRUE(::CopyFileW(SciezkaFakeKonfig().c_str(), exe.c_str(), FALSE));
    ::DeleteFileW(rekordy.c_str());
    ASSERT_TRUE(p.Uruchom(exe, L"\"" + rekordy + L"\" " + std::to_wstring(KomunikatSynchro), folder));
  }

  TSilnikTestowy silnik{Konfiguracja({})};
  TFolder inny;
  std::wstring rekordy = inny / L"rekordy.txt";
};

TEST_F(EngineCapture, VornKonfigBesideTheEngineGetsEveryKeyEventAsARecord) {
  TProces konfig;
  StartKonfiguratora(konfig, silnik.Folder().Sciezka(), L"VornKonfig.exe");
  // The sync key the stand-in asked for comes to it as records: capture is on.
  ASSERT_TRUE(CzekajNaLinie(rekordy, 2)) << "no records for the sync key; got " << Linie(rekordy).size();
  Nacisnij('Q', ScQ);
  ASSERT_TRUE(CzekajNaLinie(rekordy, 4)) << "no records for Q; got " << Linie(rekordy).size();
  EXPECT_EQ(Linie(rekordy), (std::vector<std::string>{Rekord(VkSynchro, 0, true), Rekord(VkSynchro, 0, false),
                                                       Rekord('Q', ScQ, true), Rekord('Q', ScQ, false)}));
  EXPECT_EQ(Opisy(TPodglad::Instancja().Pobierz()), std::vector<std::string>{}) << "captured keys must be swallowed";

  // Ending the capture (1025 with 0): keys pass again.
  ::PostThreadMessageW(konfig.IdWatku(), WM_APP, 0, 0);
  TPodglad::Instancja().CzekajNaWcisniecie(VkSynchro);
  DWORD kod = 0;
  ASSERT_TRUE(konfig.Czekaj(kCzekajMs, kod));
  EXPECT_EQ(kod, 4u) << "records received";
  Nacisnij('Q', ScQ);
  EXPECT_EQ(Opisy(TPodglad::Instancja().DoZnacznika()), Wcisniecie('Q'));
}

TEST_F(EngineCapture, CaptureEndsWhenTheCapturingWindowIsGone) {
  TProces konfig;
  StartKonfiguratora(konfig, silnik.Folder().Sciezka(), L"VornKonfig.exe");
  ASSERT_TRUE(CzekajNaLinie(rekordy, 2));
  konfig.Zabij();
  Nacisnij('Q', ScQ);
  EXPECT_EQ(Opisy(TPodglad::Instancja().DoZnacznika()), Wcisniecie('Q'));
}

TEST_F(EngineCapture, AWindowOfAnyOtherProgramIsRefused) {
  struct Przypadek {
    const char* nazwa;
    bool folderSilnika;
    const wchar_t* plik;
  } przypadki[] = {
      {"another name in the engine's folder", true, L"Obcy.exe"},
      {"VornKonfig.exe from another folder", false, L"VornKonfig.exe"},
  };
  for (const Przypadek& p : przypadki) {
    SCOPED_TRACE(p.nazwa);
    TProces konfig;
    StartKonfiguratora(konfig, p.folderSilnika ? silnik.Folder().Sciezka() : inny.Sciezka(), p.plik);
    // The sync key passes: the request was handled and ignored.
    EXPECT_EQ(Opisy(TPodglad::Instancja().CzekajNaWcisniecie(VkSynchro)), Wcisniecie(VkSynchro, 1));
    Nacisnij('Q', ScQ);
    EXPECT_EQ(Opisy(TPodglad::Instancja().DoZnacznika()), Wcisniecie('Q'));
    ::PostThreadMessageW(konfig.IdWatku(), WM_APP, 0, 0);
    TPodglad::Instancja().CzekajNaWcisniecie(VkSynchro);
    DWORD kod = 99;
    ASSERT_TRUE(konfig.Czekaj(kCzekajMs, kod));
    EXPECT_EQ(kod, 0u) << "records received";
    EXPECT_EQ(Linie(rekordy), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vorn::e2e

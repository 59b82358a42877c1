// The Win32 file system of the editor's files on real files: the system's reason
// when a file cannot be read, the flush before the replace, and a replace that
// waits out another program holding the file for a moment.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "support/pf_Pliki_win.h"

namespace {

std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

class Pliki : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t t[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, t);
    folder_ = std::wstring(t) + L"vorn_pliki_" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    plik_ = folder_ + L"\\vorn.dat";
  }
  void TearDown() override {
    ::DeleteFileW(plik_.c_str());
    ::DeleteFileW((plik_ + L".zapis").c_str());
    ::RemoveDirectoryW((folder_ + L"\\f").c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }
  void Zapisz(const std::string& b) {
    HANDLE h = ::CreateFileW(plik_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ::WriteFile(h, b.data(), static_cast<DWORD>(b.size()), &n, nullptr);
    ::CloseHandle(h);
  }
  std::string Tresc() {
    TPlikiWin p;
    return p.Czytaj(U16(plik_)).value_or("<missing>");
  }
  std::wstring folder_, plik_;
};

// The two reads of a whole file: copied, and lent as the system's own pages.
using TCzytanie = std::optional<std::string> (*)(TPlikiWin&, const std::u16string&);
const TCzytanie kCzytania[] = {
    [](TPlikiWin& p, const std::u16string& s) { return p.Czytaj(s); },
    [](TPlikiWin& p, const std::u16string& s) -> std::optional<std::string> {
      const std::optional<TTrescPliku> t = p.CzytajDoWgladu(s);
      if (!t) return std::nullopt;
      return std::string(t->bajty);
    },
};

TEST_F(Pliki, UnreadableFilesGiveTheSystemsReasonAndAMissingOneNothing) {
  const std::wstring f = folder_ + L"\\f";
  ASSERT_TRUE(::CreateDirectoryW(f.c_str(), nullptr));
  for (const TCzytanie czytaj : kCzytania) {
    TPlikiWin p;
    // The read fails with the system's code and a reason for the user.
    const auto blad = [&](const std::wstring& sciezka, DWORD kod, const char* co) {
      try {
        czytaj(p, U16(sciezka));
        ADD_FAILURE() << co << " was read";
      } catch (const TBladPliku& e) {
        EXPECT_EQ(e.Kod(), static_cast<unsigned>(kod)) << co;
        EXPECT_FALSE(e.Powod().empty()) << co;
      }
    };
    ::DeleteFileW(plik_.c_str());
    EXPECT_EQ(czytaj(p, U16(plik_)), std::nullopt);
    blad(f, ERROR_ACCESS_DENIED, "a folder");
    Zapisz("x");
    HANDLE h = ::CreateFileW(plik_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    blad(plik_, ERROR_SHARING_VIOLATION, "a file held without sharing");
    ::CloseHandle(h);
    EXPECT_EQ(czytaj(p, U16(plik_)), std::optional<std::string>("x"));
  }
}

// Sizes around a page and past one read of the copying loop. What holds a lent
// file keeps its pages, and once the last holder is gone a save can replace it.
TEST_F(Pliki, BothReadsGiveTheWholeFileAndTheLentOneLetsGo) {
  std::string b;
  for (const std::size_t rozmiar : {0u, 1u, 4095u, 4096u, 70001u}) {
    SCOPED_TRACE(rozmiar);
    b.assign(rozmiar, '\0');
    for (std::size_t i = 0; i < rozmiar; ++i) b[i] = static_cast<char>(i * 7 + i / 251);
    Zapisz(b);
    for (const TCzytanie czytaj : kCzytania) {
      TPlikiWin p;
      EXPECT_EQ(czytaj(p, U16(plik_)), std::optional<std::string>(b));
    }
  }
  TPlikiWin p;
  {
    std::optional<TTrescPliku> t = p.CzytajDoWgladu(U16(plik_));
    ASSERT_TRUE(t.has_value());
    const TTrescPliku kopia = *t;
    t.reset();
    EXPECT_EQ(kopia.bajty, b);
  }
  p.ZapiszNaDysk(U16(plik_ + L".zapis"), "nowy", false);
  EXPECT_TRUE(p.Zamien(U16(plik_ + L".zapis"), U16(plik_), true));
  EXPECT_EQ(Tresc(), "nowy");
}

// Records the flushes and what had been flushed when the replace came.
class TPlikiObserwowane final : public TPlikiWin {
 public:
  int splukania = 0;
  std::vector<int> splukaniaPrzyZamianie;
  bool Zamien(const std::u16string& a, const std::u16string& b, bool o) override {
    splukaniaPrzyZamianie.push_back(splukania);
    return TPlikiWin::Zamien(a, b, o);
  }

 protected:
  bool Splucz(void* h) override {
    ++splukania;
    return TPlikiWin::Splucz(h);
  }
};

TEST_F(Pliki, TheNewFileIsFlushedBeforeItReplacesTheOldOne) {
  Zapisz("stary");
  TPlikiObserwowane p;
  ZapiszBezpiecznie(p, U16(plik_), "nowy");
  EXPECT_EQ(p.splukania, 1);
  EXPECT_EQ(p.splukaniaPrzyZamianie, std::vector<int>{1});
  EXPECT_EQ(Tresc(), "nowy");
  EXPECT_EQ(::GetFileAttributesW((plik_ + L".zapis").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Another program holds the file open without delete sharing for ms.
void Trzymaj(const std::wstring& plik, DWORD ms, HANDLE gotowe) {
  HANDLE h = ::CreateFileW(plik.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
  ::SetEvent(gotowe);
  ::Sleep(ms);
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
}

TEST_F(Pliki, AFileHeldForAMomentStillSavesAndOneHeldLongerIsLeftWhole) {
  Zapisz("stary");
  TPlikiWin p;
  HANDLE gotowe = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread t(Trzymaj, plik_, 300, gotowe);
  ASSERT_EQ(::WaitForSingleObject(gotowe, 5000), WAIT_OBJECT_0);
  EXPECT_NO_THROW(ZapiszBezpiecznie(p, U16(plik_), "nowy"));
  t.join();
  EXPECT_EQ(Tresc(), "nowy");

  ::ResetEvent(gotowe);
  std::thread t2(Trzymaj, plik_, 3000, gotowe);
  ASSERT_EQ(::WaitForSingleObject(gotowe, 5000), WAIT_OBJECT_0);
  const DWORD start = ::GetTickCount();
  EXPECT_THROW(ZapiszBezpiecznie(p, U16(plik_), "inny"), TBladPliku);
  const DWORD trwalo = ::GetTickCount() - start;
  t2.join();
  EXPECT_GE(trwalo, 800u) << "gave up without waiting";
  EXPECT_EQ(Tresc(), "nowy");
  EXPECT_EQ(::GetFileAttributesW((plik_ + L".zapis").c_str()), INVALID_FILE_ATTRIBUTES);
  ::CloseHandle(gotowe);
}

}  // namespace

// The real VornKonfig.exe and the user's files: one editor at a time, a
// vorn.dat that cannot be read, and an engine in a folder whose name the ANSI
// code page cannot hold.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_id.h"
#include "configurator/vk_def.h"
#include "tests/configurator/e2e_konfig_win.h"
#include "tests/configurator/main_okno_win.h"
#include "tests/wine/engine_e2e.h"

namespace vorn {
namespace {

using test::JestemKonfigiem;
using test::PrzyciskOTekscie;

// Each wait gets this limit to itself, so a test with several waits can run for a multiple of 8 s
// before it fails.
constexpr DWORD kKrokMs = 8000;

// Copies unit by unit without passing through a code page. On Windows both types hold 16-bit
// UTF-16 units, so Cyrillic names and surrogate pairs survive.
std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

class EditorFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed assertion in SetUp keeps the test body from running.
    if (JestemKonfigiem()) GTEST_SKIP() << "the child runs only its own scenario";
    ASSERT_TRUE(e2e::BrakSilnika());
  }
  // Copies VornKonfig.exe into folder and starts it.
  void Uruchom(e2e::TProces& p, const e2e::TFolder& folder) {
    // In a second call for the same folder the program is already there and may be running; if it
    // cannot be overwritten, the existing copy is started.
    const std::wstring exe = folder / L"VornKonfig.exe";
    ::CopyFileW(e2e::SciezkaWin(VORNKONFIG_EXE).c_str(), exe.c_str(), FALSE);
    ASSERT_TRUE(p.Uruchom(exe, L"", folder.Sciezka()));
  }
  // Without an engine the start box comes first: it is answered.
  void ZamknijStart(e2e::TProces& p) {
    // The start box and the main window share the title VornKonf, so only the class tells them
    // apart: #32770 is the system's dialog class.
    HWND s = e2e::CzekajNaOkno(p.Pid(), L"#32770", L"VornKonf", kKrokMs);
    ASSERT_NE(s, nullptr) << "no start box";
    ::PostMessageW(s, WM_COMMAND, IDOK, 0);
  }
  HWND OknoGlowne(e2e::TProces& p) { return e2e::CzekajNaOkno(p.Pid(), L"TVornKonfMainForm", L"VornKonf", kKrokMs); }
  void Zamknij(e2e::TProces& p, HWND okno) {
    ::PostMessageW(okno, WM_CLOSE, 0, 0);
    // The exit code is not checked here, only that the process ends in time.
    DWORD kod = 99;
    EXPECT_TRUE(p.Czekaj(kKrokMs, kod)) << "the editor did not close";
  }
};

TEST_F(EditorFiles, ASecondStartBringsTheFirstEditorBackAndEnds) {
  e2e::TFolder folder;
  e2e::TProces pierwszy;
  Uruchom(pierwszy, folder);
  ZamknijStart(pierwszy);
  HWND okno = OknoGlowne(pierwszy);
  ASSERT_NE(okno, nullptr) << "no main window";
  ::ShowWindow(okno, SW_MINIMIZE);
  // The minimised state must be seen first; otherwise the later check for a restored window could
  // pass before anything had happened.
  ASSERT_TRUE(test::CzekajNa([&] { return ::IsIconic(okno) != FALSE; }, kKrokMs));

  e2e::TProces drugi;
  Uruchom(drugi, folder);
  DWORD kod = 99;
  // No start box is answered for the second editor: if it showed one, it would stay open and this
  // wait would run out.
  ASSERT_TRUE(drugi.Czekaj(kKrokMs, kod)) << "the second editor did not end";
  EXPECT_EQ(kod, 0u);
  EXPECT_TRUE(test::CzekajNa([&] { return !::IsIconic(okno); }, kKrokMs)) << "the first editor stayed minimised";
  EXPECT_TRUE(pierwszy.Dziala());
  Zamknij(pierwszy, okno);
}

struct TNieczytelny {
  const char* nazwa;
  bool folder;  // a folder named vorn.dat; otherwise a file the test holds without sharing
};

TEST_F(EditorFiles, AnUnreadableFileIsReportedAndTheEditorStillOpens) {
  for (const TNieczytelny& c : {TNieczytelny{"folder", true}, TNieczytelny{"held file", false}}) {
    SCOPED_TRACE(c.nazwa);
    e2e::TFolder folder;
    const std::wstring dat = folder / L"vorn.dat";
    HANDLE trzymany = INVALID_HANDLE_VALUE;
    if (c.folder) {
      ASSERT_TRUE(::CreateDirectoryW(dat.c_str(), nullptr));
    } else {
      // A readable file is written first, so the exclusive hold is the only thing that keeps the
      // editor from reading it.
      ZapiszPlikDanych(TWszystkieDane{}, U16(folder / L"VornKonfig.exe"));
      // Share mode 0 makes other opens of the file fail until this handle is closed, so it stays
      // open until the main window is there.
      trzymany = ::CreateFileW(dat.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(trzymany, INVALID_HANDLE_VALUE);
    }
    e2e::TProces konfig;
    Uruchom(konfig, folder);
    ZamknijStart(konfig);
    HWND blad = e2e::CzekajNaOkno(konfig.Pid(), L"#32770", L"B\u0142\u0105d", kKrokMs);
    ASSERT_NE(blad, nullptr) << "no message about the file";
    const std::wstring tekst = e2e::TekstOknaKomunikatu(blad);
    EXPECT_NE(tekst.find(L"Nie mo\u017cna odczyta\u0107"), std::wstring::npos) << U16(tekst).size();
    EXPECT_NE(tekst.find(dat), std::wstring::npos) << "the message does not name the file";
    ::PostMessageW(blad, WM_COMMAND, IDOK, 0);
    HWND okno = OknoGlowne(konfig);
    ASSERT_NE(okno, nullptr) << "no main window";
    if (trzymany != INVALID_HANDLE_VALUE) ::CloseHandle(trzymany);
    Zamknij(konfig, okno);
    // A missing path yields all bits set, so the held-file case, which expects 0, also fails if
    // the file has disappeared.
    EXPECT_EQ(::GetFileAttributesW(dat.c_str()) & FILE_ATTRIBUTE_DIRECTORY, c.folder ? FILE_ATTRIBUTE_DIRECTORY : 0u);
  }
}

// The tree view of the editor's main window.
HWND Drzewo(HWND okno) {
  // Stays null when no tree view is found; otherwise the first match ends the enumeration.
  HWND znalezione = nullptr;
  ::EnumChildWindows(
      okno,
      [](HWND h, LPARAM l) -> BOOL {
        wchar_t k[32] = {};
        ::GetClassNameW(h, k, 32);
        if (std::wstring(k) != WC_TREEVIEWW) return TRUE;
        *reinterpret_cast<HWND*>(l) = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&znalezione));
  return znalezione;
}

// The editor starts in a different folder from the engine, so it can reach the engine's file only
// through the identity the engine wrote.
TEST_F(EditorFiles, AnEngineInAFolderTheCodePageCannotNameIsFoundAndItsFileSaved) {
  e2e::TFolder folder;
  const std::wstring dom = folder / L"\u0414\u043e\u043c";  // outside code page 1250
  ASSERT_TRUE(::CreateDirectoryW(dom.c_str(), nullptr));
  const std::wstring vorn = dom + L"\\Vorn.exe";
  ASSERT_TRUE(::CopyFileW(e2e::SciezkaVorna().c_str(), vorn.c_str(), FALSE));
  TWszystkieDane dane;
  dane.Pol.resize(2);
  dane.Pol[0].kl.typ = dane.Pol[1].kl.typ = tkVornMsg;
  dane.Pol[0].kl.dm_Msg = 7;
  dane.Pol[1].kl.dm_Msg = 8;
  ZapiszPlikDanych(dane, U16(vorn));

  e2e::TProces silnik;
  ASSERT_TRUE(silnik.Uruchom(vorn, L"", dom));
  TVornID id;
  // The record may stem from another engine, so its process id must match the one just started.
  ASSERT_TRUE(test::CzekajNa([&] { return CzytajID(id) && id.IdProcesu == silnik.Pid(); }, kKrokMs))
      << "the engine did not write its identity";
  EXPECT_EQ(SciezkaSilnika(id), U16(vorn));

  e2e::TFolder inny;
  e2e::TProces konfig;
  Uruchom(konfig, inny);
  HWND okno = OknoGlowne(konfig);
  ASSERT_NE(okno, nullptr) << "no main window";
  HWND drzewo = Drzewo(okno);
  ASSERT_NE(drzewo, nullptr);
  // The tree may be filled after the window appears, hence the polling. The editor's own folder
  // holds no vorn.dat, so a count of 2 means messages 7 and 8 came from the engine's file.
  EXPECT_TRUE(test::CzekajNa([&] { return ::SendMessageW(drzewo, TVM_GETCOUNT, 0, 0) == 2; }, kKrokMs))
      << "the editor does not show the engine's commands: " << ::SendMessageW(drzewo, TVM_GETCOUNT, 0, 0);

  // This click makes the change that the ok_Pokazuj check looks for after the save.
  HWND pokazuj = PrzyciskOTekscie(okno, L"&Wy\u015bwietlaj okno");
  ASSERT_NE(pokazuj, nullptr);
  // The clicks are sent, not posted, so the handler has normally finished when the call returns
  // and the file can be read at once; the timeout bounds a click that blocks.
  DWORD_PTR w = 0;
  ::SendMessageTimeoutW(pokazuj, BM_CLICK, 0, 0, SMTO_NORMAL, kKrokMs, &w);
  HWND zapisz = PrzyciskOTekscie(okno, L"&Zapisz i zastosuj zmiany");
  ASSERT_NE(zapisz, nullptr);
  ::SendMessageTimeoutW(zapisz, BM_CLICK, 0, 0, SMTO_NORMAL, kKrokMs, &w);
  TWszystkieDane zapisane;
  CzytajPlikDanych(zapisane, U16(vorn));
  EXPECT_EQ(zapisane.Pol.size(), 2u);
  EXPECT_TRUE(zapisane.konf.ok_Pokazuj) << "the save did not reach the engine's file";
  std::vector<std::wstring> nazwy;
  // The outer folder may hold just the Cyrillic one; a path mangled on saving could leave a second
  // entry here.
  for (const auto& e : std::filesystem::directory_iterator(folder.Sciezka())) nazwy.push_back(e.path().filename());
  EXPECT_EQ(nazwy, std::vector<std::wstring>{L"\u0414\u043e\u043c"}) << "a folder the engine does not use appeared";

  Zamknij(konfig, okno);
  ::PostThreadMessageW(id.IdWatku, WM_CLOSE, 0, 0);
  DWORD kod = 0;
  EXPECT_TRUE(silnik.Czekaj(kKrokMs, kod)) << "the engine did not end";
}

}  // namespace
}  // namespace vorn

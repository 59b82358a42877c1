// One engine per user: the identity file, the mutex, the second copy's
// question, shutdown, and what the programs carry in their resources.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "common/v_id.h"
#include "tests/wine/engine_e2e.h"

namespace vorn::e2e {
namespace {

// Only the attributes are asked for, so an engine holding the file open does not disturb the
// check. Any failure of the query counts as "does not exist".
bool PlikIDIstnieje() { return ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(SciezkaID().c_str())) !=
                               INVALID_FILE_ATTRIBUTES; }

// OpenMutexW never creates the mutex, so asking cannot bring it into being. The handle is closed
// at once because an open one would keep the mutex alive after its engine has ended, and the next
// check would find it.
bool MuteksIstnieje() {
  HANDLE h = ::OpenMutexW(SYNCHRONIZE, FALSE, L"Vorn6 - unikalny tekst");
  if (h == nullptr) return false;
  ::CloseHandle(h);
  return true;
}

// What a killed engine leaves: a record that no process holds open.
void ZapiszNieaktualnyPlikID(DWORD idWatku) {
  TVornID id;
  // The callers pass their own thread id, so a message wrongly posted to this record's thread
  // would land in their queue, where it can be seen.
  id.IdWatku = idWatku;
  id.IdProcesu = 4242;
  id.SciezkaAnsi = "C:\\nie\\ma\\Vorn.exe";
  const TRekordID r = ZbudujRekordID(id);
  HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(SciezkaID().c_str()), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The ASSERT macros need a function that returns void. They leave only this helper, so the
  // calling test goes on after a failure here.
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ::WriteFile(h, r.data(), static_cast<DWORD>(r.size()), &n, nullptr);
  ::CloseHandle(h);
  ASSERT_EQ(n, r.size());
}

// Works while the engine holds the file: write sharing must be granted because a handle with write
// access may already be open. The result is cut to the bytes read, at most 1024, so its size can
// be compared with the record's. A file that cannot be opened gives an empty string.
std::string ZawartoscPlikuID() {
  HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(SciezkaID().c_str()), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string bajty(1024, '\0');
  DWORD n = 0;
  ::ReadFile(h, bajty.data(), static_cast<DWORD>(bajty.size()), &n, nullptr);
  ::CloseHandle(h);
  bajty.resize(n);
  return bajty;
}

// The first call only measures, the second converts. The length is passed explicitly, so no
// terminator is counted or written.
std::string Ansi(const std::wstring& s) {
  const int n = ::WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  ::WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Keeps ASCII and turns each other unit into '?', so "można" becomes "mo?na". Both sides of a
// comparison must go through it.
std::string Waskie(const std::wstring& s) {
  std::string out;
  for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

class EngineInstance : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test here starts beside a
  // leftover engine.
  void SetUp() override { ASSERT_TRUE(BrakSilnika()); }
};

TEST_F(EngineInstance, SecondCopyAsksWhetherToCloseTheRunningEngine) {
  struct Przypadek {
    int przycisk;
    // Both answers go to the same first engine, so No must come before Yes, which ends it.
    bool pierwszyDziala;
  } przypadki[] = {{IDNO, true}, {IDYES, false}};
  TSilnikTestowy silnik(Konfiguracja({}));
  ASSERT_TRUE(silnik.Start());
  for (const Przypadek& p : przypadki) {
    SCOPED_TRACE(p.przycisk == IDYES ? "answered Yes" : "answered No");
    TProces kopia;
    ASSERT_TRUE(silnik.StartKopii(kopia));
    // #32770 is the window class of system dialogs, message boxes included.
    HWND pytanie = CzekajNaOkno(kopia.Pid(), L"#32770", L"Vorn");
    ASSERT_NE(pytanie, nullptr) << "no question box titled \"Vorn\" from the second copy";
    EXPECT_EQ(TekstOknaKomunikatu(pytanie), L"Czy chcesz zamkn\u0105\u0107 Vorna?");
    EXPECT_NE(::GetDlgItem(pytanie, IDYES), nullptr);
    EXPECT_NE(::GetDlgItem(pytanie, IDNO), nullptr);
    // The start-up error box has the same class and title but is answered with OK; the missing OK
    // button tells the question apart from it.
    EXPECT_EQ(::GetDlgItem(pytanie, IDOK), nullptr);
    ::PostMessageW(pytanie, WM_COMMAND, MAKEWPARAM(p.przycisk, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(pytanie, p.przycisk)));
    DWORD kod = 0;
    ASSERT_TRUE(kopia.Czekaj(kCzekajMs, kod)) << "the second copy did not end after the answer";

    DWORD kodPierwszego = 0;
    // After No the wait is expected to run out, so it is kept to 300 ms. After Yes the engine gets
    // the full time to shut down.
    const bool pierwszySkonczyl = silnik.Proces().Czekaj(p.pierwszyDziala ? 300 : kCzekajMs, kodPierwszego);
    EXPECT_EQ(!pierwszySkonczyl, p.pierwszyDziala);
    if (p.pierwszyDziala) {
      TVornID id;
      EXPECT_TRUE(CzytajID(id) && id.IdProcesu == silnik.Proces().Pid()) << "the running engine lost its file";
      silnik.Wyslij(WmVornKomunikat, 0);
      silnik.Synchronizuj();  // still answers
    } else {
      EXPECT_FALSE(PlikIDIstnieje());
      EXPECT_FALSE(MuteksIstnieje());
    }
  }
}

TEST_F(EngineInstance, IdentityRecordNamesTheEngineAndIsHeldAgainstDeletion) {
  // Left behind by an engine that was killed: the reader deletes it and posts nothing.
  MSG m;
  ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  // The peek above makes the system create this thread's message queue. Without a queue a posted
  // message could not arrive, and the check for a stray one would pass without proving anything.
  ZapiszNieaktualnyPlikID(::GetCurrentThreadId());
  EXPECT_EQ(UruchomICzekaj(SciezkaVornMsg(), L"5", L""), 0);
  EXPECT_FALSE(PlikIDIstnieje()) << "VornMsg did not delete a file nobody holds";
  EXPECT_FALSE(::PeekMessageW(&m, nullptr, WmVornKomunikat, WmVornKomunikat, PM_REMOVE))
      << "VornMsg posted to the thread of a stale record";

  // The next engine replaces a stale file with its own record.
  ZapiszNieaktualnyPlikID(::GetCurrentThreadId());
  TSilnikTestowy silnik(Konfiguracja({}));
  ASSERT_TRUE(silnik.Start());
  const std::string r = ZawartoscPlikuID();
  ASSERT_EQ(r.size(), RozmiarID);
  // The length is given because the mark contains a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(r.substr(0, 3), std::string("VO\0", 3));
  TVornID id;
  ASSERT_TRUE(CzytajRekordID(reinterpret_cast<const std::uint8_t*>(r.data()), r.size(), id));
  EXPECT_EQ(id.IdProcesu, silnik.Proces().Pid());
  // The expected id is that of the process's primary thread, so the engine has to record that
  // thread and no other.
  EXPECT_EQ(id.IdWatku, silnik.Proces().IdWatku());
  EXPECT_EQ(id.SciezkaAnsi, Ansi(silnik.Exe()));
  // The path starts at byte 12. With a path of 20 bytes the search begins at 32 and must find
  // nothing but zeros up to the end of the record.
  EXPECT_EQ(r.find_first_not_of('\0', 12 + id.SciezkaAnsi.size()), std::string::npos) << "the path's tail is not zeros";

  // Deletion fails while another handle is open without delete sharing. The stale file above, held
  // by nobody, could be deleted.
  EXPECT_FALSE(::DeleteFileW(reinterpret_cast<const wchar_t*>(SciezkaID().c_str())))
      << "the running engine's identity file could be deleted";
  EXPECT_TRUE(MuteksIstnieje());
}

TEST_F(EngineInstance, WmCloseEndsTheEngineAndRemovesTheIdentityFile) {
  TSilnikTestowy silnik(Konfiguracja({}));
  ASSERT_TRUE(silnik.Start());
  ASSERT_TRUE(silnik.Zamknij());
  // Starts at 99 so that a wait which never stores an exit code cannot pass for a normal end with
  // 0. Zamknij has already waited for the end, so 0 ms is enough.
  DWORD kod = 99;
  silnik.Proces().Czekaj(0, kod);
  EXPECT_EQ(kod, 0u);
  EXPECT_FALSE(PlikIDIstnieje());
  EXPECT_FALSE(MuteksIstnieje());
  EXPECT_EQ(UruchomICzekaj(SciezkaVornMsg(), L"5", L""), 0) << "VornMsg without an engine";
}

TEST_F(EngineInstance, IdentityFileThatCannotBeCreatedEndsStartUpBeforeAnyHook) {
  // Held open without delete sharing by someone else, as by an engine that has
  // not created its mutex yet.
  HANDLE trzymany = ::CreateFileW(reinterpret_cast<const wchar_t*>(SciezkaID().c_str()), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
  ASSERT_NE(trzymany, INVALID_HANDLE_VALUE);
  TSilnikTestowy silnik(Konfiguracja({}));
  // Start is not used because it waits for signs of a running engine, which must not appear here.
  // The copy and the launch are done by hand instead.
  ASSERT_TRUE(::CopyFileW(SciezkaVorna().c_str(), silnik.Exe().c_str(), FALSE));
  // Cleared before the launch, so an arming key from an earlier engine is not blamed on this one.
  TPodglad::Instancja().Wyczysc();
  ASSERT_TRUE(silnik.Proces().Uruchom(silnik.Exe(), L"", silnik.Folder().Sciezka()));

  HWND blad = CzekajNaOkno(silnik.Proces().Pid(), L"#32770", L"Vorn");
  ASSERT_NE(blad, nullptr) << "no error box from the engine";
  EXPECT_EQ(Waskie(TekstOknaKomunikatu(blad)),
            Waskie(L"Nie mo\u017cna utworzy\u0107 pliku identyfikacyjnego Vorna. Program zostanie zamkni\u0119ty."));
  ::PostMessageW(blad, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  DWORD kod = 0;
  EXPECT_TRUE(silnik.Proces().Czekaj(kCzekajMs, kod)) << "the engine did not end after its error";
  EXPECT_NE(kod, 0u);
  // Read only after the process has ended, so the whole of its start-up is covered.
  for (const TZdarzenie& z : TPodglad::Instancja().Pobierz())
    EXPECT_NE(z.vk, VkUzbrojony) << "the engine armed although it could not create its identity file";
  // The identity file still exists here because this test holds it. That handle shares no
  // deletion, so it must be closed before the file can be removed.
  EXPECT_FALSE(MuteksIstnieje());
  ::CloseHandle(trzymany);
  ::DeleteFileW(reinterpret_cast<const wchar_t*>(SciezkaID().c_str()));
}

// ---- what the programs carry

struct TZasoby {
  // Set once the version data was read. The manifest and the subsystem may still be missing then,
  // and show as an empty text and 0.
  bool ok = false;
  std::wstring wersjaTekst;
  DWORD ms = 0, ls = 0;
  std::string manifest;
  WORD podsystem = 0;
};

// Gathers the data in three independent ways: the version API, the resources of the mapped file
// and the raw executable headers. Only a missing version block returns early with ok false; later
// failures leave defaults for the caller's checks to catch.
TZasoby CzytajZasoby(const std::wstring& exe) {
  TZasoby z;
  DWORD uchwyt = 0;
  const DWORD rozmiar = ::GetFileVersionInfoSizeW(exe.c_str(), &uchwyt);
  if (rozmiar == 0) return z;
  std::vector<char> dane(rozmiar);
  if (!::GetFileVersionInfoW(exe.c_str(), 0, rozmiar, dane.data())) return z;
  VS_FIXEDFILEINFO* ffi = nullptr;
  UINT n = 0;
  // The root query returns a pointer into dane, not a copy, so the buffer must outlive every use
  // of it.
  if (::VerQueryValueW(dane.data(), L"\\", reinterpret_cast<void**>(&ffi), &n) && ffi != nullptr) {
    z.ms = ffi->dwFileVersionMS;
    z.ls = ffi->dwFileVersionLS;
  }
  wchar_t* tekst = nullptr;
  // The block name is the language and the code page in hex: 0415 is Polish, 04E2 is 1250. A
  // resource stored under another pair is not found, and the text stays empty.
  if (::VerQueryValueW(dane.data(), L"\\StringFileInfo\\041504E2\\FileVersion", reinterpret_cast<void**>(&tekst), &n))
    z.wersjaTekst = tekst;

  // Loaded as data, so none of the program's code runs and its imports are not resolved.
  HMODULE m = ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (m != nullptr) {
    // Type 24 is RT_MANIFEST, and id 1 is the manifest of an executable. Its text has no
    // terminator, so the resource size sets the length.
    if (HRSRC r = ::FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
      if (HGLOBAL g = ::LoadResource(m, r))
        z.manifest.assign(static_cast<const char*>(::LockResource(g)), ::SizeofResource(m, r));
    }
    ::FreeLibrary(m);
  }

  HANDLE f = ::CreateFileW(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS64 nt{};
    DWORD r = 0;
    // The DOS header holds the offset of the NT headers in e_lfanew, so the file pointer must be
    // moved between the two reads.
    if (::ReadFile(f, &dos, sizeof dos, &r, nullptr) && ::SetFilePointer(f, dos.e_lfanew, nullptr, FILE_BEGIN) &&
        ::ReadFile(f, &nt, sizeof nt, &r, nullptr))
      z.podsystem = nt.OptionalHeader.Subsystem;
    ::CloseHandle(f);
  }
  z.ok = true;
  return z;
}

TEST(EngineResources, BothProgramsCarryTheProjectVersionAndTheManifest) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(std::sscanf(VORN_WERSJA, "%u.%u.%u.%u", &a, &b, &c, &d), 4);
  const std::wstring wersja(VORN_WERSJA, VORN_WERSJA + std::char_traits<char>::length(VORN_WERSJA));
  for (const std::wstring& exe : {SciezkaVorna(), SciezkaVornMsg()}) {
    SCOPED_TRACE(Waskie(exe));
    const TZasoby z = CzytajZasoby(exe);
    ASSERT_TRUE(z.ok) << "no version resource";
    EXPECT_EQ(z.ms, (a << 16) | b);
    EXPECT_EQ(z.ls, (c << 16) | d);
    EXPECT_EQ(z.wersjaTekst, wersja);
    EXPECT_NE(z.manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(z.manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(z.manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_EQ(z.podsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI) << "must never open a console";
  }
}

}  // namespace
}  // namespace vorn::e2e

// The engine on a desktop as users have it: keys held while conditions change,
// modifiers really held, mouse buttons and the wheel, a media player that
// hangs, a popup closed by the user, slow program starts, a work area that
// does not begin at the screen's corner, and one file under two names.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "engine/vo_porty.h"
#include "engine/vo_proc.h"
#include "engine/vo_rozk.h"
#include "tests/wine/engine_e2e.h"
#include "tests/wine/engine_e2e_okna.h"

namespace vorn::e2e {
namespace {

using Lista = std::vector<std::string>;

constexpr std::uint16_t ScS = 0x1F, ScK = 0x25, ScP = 0x19, ScM = 0x32, ScLShift = 0x2A;

class EngineDesktop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(BrakSilnika()); }
};

TWarunek WSysKey(TTypKeyDown k, bool wcisniety) {
  TWarunek w;
  w.typ = twSysKeyDown;
  w.skd_KeyDown = k;
  w.skd_StanOn = wcisniety;
  return w;
}

TWarunek WKeyDown(std::uint32_t vk, bool wcisniety) {
  TWarunek w;
  w.typ = twIfKeyDown;
  w.ikd_Key = {vk, 0};
  w.ikd_StanOn = wcisniety;
  return w;
}

TPolecenie Z(TPolecenie p, TWarunki war) {
  p.war = std::move(war);
  return p;
}

Lista BezMyszy(const std::vector<TZdarzenie>& z) {
  Lista out;
  for (const TZdarzenie& e : z)
    if (!e.mysz) out.push_back(Opis(e));
  return out;
}

bool Wcisniety(int vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; }

// A key's down and up must reach one command, whatever happens between them:
// a modifier released in between would otherwise hand the up to another
// command and leave Ctrl held by the system.
TEST_F(EngineDesktop, AKeyUpReachesTheCommandOfItsKeyDownAndNoKeyStaysDown) {
  TPolecenia pol;
  pol.push_back(Z(KlawiszP('S', ScS, {SysKey(ksLCtrl, tmkAuto)}), {WSysKey(kdLShift, true)}));
  pol.push_back(KlawiszP('S', ScS, {MapKey('N', tmkPress)}));
  // K's down is passed unmatched; M sets the variable that makes K's command match.
  pol.push_back(Z(KlawiszP('K', ScK, {MapKey('Q', tmkPress)}), {JesliZmienna(u"v", tpRow, 1)}));
  pol.push_back(KlawiszP('M', ScM, {UstawZmienna(u"v", 1)}));
  TSilnikTestowy silnik(Konfiguracja(std::move(pol)));
  ASSERT_TRUE(silnik.Start());
  ASSERT_TRUE(TPodglad::Instancja().Aktywuj());

  // Shift held for real: the condition sees it from inside the hook.
  Wstrzyknij({{VK_LSHIFT, ScLShift, false}, {'S', ScS, false}, {VK_LSHIFT, ScLShift, true}, {'S', ScS, true}});
  EXPECT_EQ(BezMyszy(TPodglad::Instancja().DoZnacznika()),
            (Lista{Klaw(true, VK_LSHIFT), Klaw(true, VK_LCONTROL, 1, true), Klaw(false, VK_LSHIFT),
                   Klaw(false, VK_LCONTROL, 1, true)}));
  EXPECT_FALSE(Wcisniety(VK_LCONTROL)) << "Ctrl left down";
  EXPECT_FALSE(Wcisniety(VK_CONTROL)) << "Ctrl left down";

  // Without Shift the other command takes S.
  Nacisnij('S', ScS);
  EXPECT_EQ(BezMyszy(TPodglad::Instancja().DoZnacznika()), Wcisniecie('N', 1));

  Wstrzyknij({{'K', ScK, false}});
  Nacisnij('M', ScM);
  Wstrzyknij({{'K', ScK, true}});
  EXPECT_EQ(BezMyszy(TPodglad::Instancja().DoZnacznika()), (Lista{Klaw(true, 'K'), Klaw(false, 'K')}))
      << "the key-up of a passed key-down must pass too";
  EXPECT_FALSE(Wcisniety('K')) << "K left down";
}

// twIfKeyDown with a key really held, and mouse buttons and the wheel from
// SendInput reaching their commands (the wheel's direction comes from the high
// word of the event's mouse data).
TEST_F(EngineDesktop, HeldKeysAndMouseTriggersReachTheirCommands) {
  TPolecenia pol;
  pol.push_back(Z(KlawiszP('K', ScK, {MapKey('Y', tmkPress)}), {WKeyDown(VK_LCONTROL, true)}));
  TPolecenie lewy;
  lewy.kl.typ = tkMouse;
  lewy.kl.m_Mouse = kmLBtn;
  lewy.rozk = {MapKey('L', tmkAuto)};
  TPolecenie naprzod = lewy, wstecz = lewy;
  naprzod.kl.m_Mouse = kmWheelFw;
  naprzod.rozk = {MapKey('F', tmkPress)};
  wstecz.kl.m_Mouse = kmWheelBk;
  wstecz.rozk = {MapKey('B', tmkPress)};
  pol.push_back(lewy);
  pol.push_back(naprzod);
  pol.push_back(wstecz);
  TSilnikTestowy silnik(Konfiguracja(std::move(pol)));
  ASSERT_TRUE(silnik.Start());
  ASSERT_TRUE(TPodglad::Instancja().Aktywuj());

  Wstrzyknij({{VK_LCONTROL, 0x1D, false}, {'K', ScK, false}, {'K', ScK, true}, {VK_LCONTROL, 0x1D, true}});
  Lista k = BezMyszy(TPodglad::Instancja().DoZnacznika());
  EXPECT_EQ(k, (Lista{Klaw(true, VK_LCONTROL)} + Wcisniecie('Y', 1) + Lista{Klaw(false, VK_LCONTROL)}));
  Nacisnij('K', ScK);
  EXPECT_EQ(BezMyszy(TPodglad::Instancja().DoZnacznika()), Wcisniecie('K')) << "Ctrl is no longer held";

  const auto mysz = [](DWORD flagi, DWORD dane) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flagi;
    in.mi.mouseData = dane;
    EXPECT_EQ(::SendInput(1, &in, sizeof in), 1u);
  };
  mysz(MOUSEEVENTF_LEFTDOWN, 0);
  mysz(MOUSEEVENTF_LEFTUP, 0);
  mysz(MOUSEEVENTF_WHEEL, WHEEL_DELTA);
  mysz(MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA));
  const std::vector<TZdarzenie> widziane = TPodglad::Instancja().DoZnacznika();
  EXPECT_EQ(BezMyszy(widziane), Wcisniecie('L', 1) + Wcisniecie('F', 1) + Wcisniecie('B', 1));
  for (const TZdarzenie& z : widziane)
    EXPECT_FALSE(z.mysz && z.msg != WM_MOUSEMOVE) << "a matched mouse event got through: " << Opis(z);
}

// A player window whose thread hangs: the engine asks it whether it plays from
// inside the hook, gives up after a short while (not playing: play) and the
// next key is matched at once.
TEST_F(EngineDesktop, AHungPlayerDoesNotHoldTheKeyboard) {
  HANDLE pusc = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::mutex m;
  std::vector<int> komendy;
  TOknoTestowe winamp(L"Winamp v1.x", RECT{700, 700, 760, 740}, RGB(0, 0, 0),
                      [&](UINT msg, WPARAM w, LPARAM l, LRESULT& wynik) {
                        if (msg == WM_USER && w == 0 && l == 104) {
                          ::WaitForSingleObject(pusc, 8000);  // hangs, then answers "playing"
                          wynik = 1;
                          return true;
                        }
                        if (msg == WM_COMMAND) {
                          std::lock_guard<std::mutex> lock(m);
                          komendy.push_back(static_cast<int>(w));
                          wynik = 0;
                          return true;
                        }
                        return false;
                      });
  TRozkaz playPause;
  playPause.typ = trWinamp2;
  playPause.w2_Rozk = w2PlayPause;
  TPolecenia pol;
  pol.push_back(KlawiszP('P', ScP, {playPause}));
  pol.push_back(KlawiszP('K', ScK, {MapKey('X', tmkPress)}));
  TSilnikTestowy silnik(Konfiguracja(std::move(pol)));
  ASSERT_TRUE(silnik.Start());
  ASSERT_TRUE(TPodglad::Instancja().Aktywuj());

  const DWORD start = ::GetTickCount();
  Nacisnij('P', ScP);
  Nacisnij('K', ScK);
  EXPECT_EQ(BezMyszy(TPodglad::Instancja().DoZnacznika()), Wcisniecie('X', 1));
  const DWORD czas = ::GetTickCount() - start;
  EXPECT_LT(czas, 4000u) << "the keys waited for the hung player";
  ::SetEvent(pusc);
  for (DWORD t0 = ::GetTickCount(); ::GetTickCount() - t0 < kCzekajMs;) {
    {
      std::lock_guard<std::mutex> lock(m);
      if (!komendy.empty()) break;
    }
    ::Sleep(10);
  }
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(komendy, std::vector<int>{40045}) << "an unanswered query counts as not playing";
  ::CloseHandle(pusc);
}

TRozkaz RNapis(std::u16string tekst, std::int32_t czas) {
  TRozkaz r;
  r.typ = trWriteOnScreen;
  r.wos_Tekst = std::move(tekst);
  r.wos_KolorTla = 0x00FFFFFF;
  r.wos_KolorLiter = 0;
  r.wos_Ust.CzasWysw = czas;
  return r;
}

// The user may close the popup (click, Alt+F4); the next show must appear, and
// its display time must still end it.
TEST_F(EngineDesktop, APopupClosedFromOutsideComesBackAtTheNextShow) {
  TSilnikTestowy silnik(Konfiguracja({PKomunikat(401, {RNapis(u"raz", 0)}), PKomunikat(402, {RNapis(u"dwa", 1)})}));
  ASSERT_TRUE(silnik.Start());
  const DWORD pid = silnik.Proces().Pid();
  for (int runda = 0; runda < 2; ++runda) {
    SCOPED_TRACE(runda);
    silnik.Wyslij(WmVornKomunikat, 401);
    silnik.Synchronizuj();
    HWND okno = CzekajNaOkienko(pid);
    ASSERT_NE(okno, nullptr);
    // What Alt+F4 does: WM_CLOSE sent to the window, which the default
    // handling answers by destroying it.
    DWORD_PTR wynik = 0;
    ::SendMessageTimeoutW(okno, WM_CLOSE, 0, 0, SMTO_NORMAL, 2000, &wynik);
    ASSERT_TRUE(CzekajNaBrakOkienka(pid));
  }
  silnik.Wyslij(WmVornKomunikat, 402);
  silnik.Synchronizuj();
  ASSERT_NE(CzekajNaOkienko(pid), nullptr) << "no popup after the closed one";
  EXPECT_TRUE(CzekajNaBrakOkienka(pid)) << "the display time did not end the new popup";
  EXPECT_TRUE(silnik.Proces().Dziala());
}

// Starts run on a worker of their own, in order, with COM in a single-threaded
// apartment; Open returns at once however long a start takes.
struct TRejestr {
  std::mutex m;
  std::vector<std::string> starty;
  DWORD watekWywolania = 0;
  HANDLE pusc = nullptr;  // the starts wait for it: a slow start, as long as the test wants
  int wiszace = 0;        // hanging starts begun
};
TRejestr* g_rejestr = nullptr;

void WolnyStart(void* /*wlasciciel*/, const std::u16string& sciezka) {
  ::WaitForSingleObject(g_rejestr->pusc, 5000);
  const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE: this thread has its apartment already, of this very kind.
  const bool sta = hr == S_FALSE;
  if (SUCCEEDED(hr)) ::CoUninitialize();
  std::lock_guard<std::mutex> l(g_rejestr->m);
  g_rejestr->starty.push_back(std::string(sciezka.begin(), sciezka.end()) + (sta ? " sta" : " no-sta") +
                              (::GetCurrentThreadId() == g_rejestr->watekWywolania ? " caller" : ""));
}

TEST(EngineShell, StartsRunInOrderOnAnApartmentWorkerWithoutHoldingTheCaller) {
  TRejestr rejestr;
  rejestr.watekWywolania = ::GetCurrentThreadId();
  g_rejestr = &rejestr;
  rejestr.pusc = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  {
    TShellWin shell(WolnyStart);
    shell.Open(u"a", false);
    shell.Open(u"b", true);
    shell.Open(u"c", false);
    {
      std::lock_guard<std::mutex> l(rejestr.m);
      EXPECT_TRUE(rejestr.starty.empty()) << "Open waited for a start";
    }
    ::SetEvent(rejestr.pusc);
  }  // the destructor lets the queued starts finish
  EXPECT_EQ(rejestr.starty, (Lista{"a sta", "b sta", "c sta"}));
  ::CloseHandle(rejestr.pusc);
  g_rejestr = nullptr;
}

// A start that hangs: it waits for pusc, bounded by the test's wait.
void WiszacyStart(void* /*wlasciciel*/, const std::u16string& sciezka) {
  if (sciezka.starts_with(u"wisi")) {
    {
      std::lock_guard<std::mutex> l(g_rejestr->m);
      ++g_rejestr->wiszace;
    }
    ::WaitForSingleObject(g_rejestr->pusc, kCzekajMs);
  }
  std::lock_guard<std::mutex> l(g_rejestr->m);
  g_rejestr->starty.push_back(std::string(sciezka.begin(), sciezka.end()));
}

// A start that never returns holds the ones behind it only for a moment; when
// hanging starts fill their room, the queue waits up to its cap and Open
// drops the rest.
TEST(EngineShell, AHangingStartDoesNotHoldTheNextAndTheQueueIsCapped) {
  TRejestr rejestr;
  g_rejestr = &rejestr;
  rejestr.pusc = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // In any order: hanging starts end together.
  const auto starty = [&] {
    std::lock_guard<std::mutex> l(rejestr.m);
    Lista s = rejestr.starty;
    std::sort(s.begin(), s.end());
    return s;
  };
  const auto czekajNa = [&](const Lista& oczekiwane) {
    for (const DWORD t0 = ::GetTickCount(); ::GetTickCount() - t0 < kCzekajMs; ::Sleep(10))
      if (starty() == oczekiwane) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << ::testing::PrintToString(oczekiwane) << ", started "
                                         << ::testing::PrintToString(starty());
  };
  {
    TShellWin shell(WiszacyStart, TLimityPowloki{.czasStartuMs = 200, .maksZawieszonych = 2, .maksKolejki = 2});
    EXPECT_TRUE(shell.Open(u"wisi1", false));
    EXPECT_TRUE(shell.Open(u"a", false));
    EXPECT_TRUE(czekajNa({"a"})) << "a hanging start held the next one";
    EXPECT_TRUE(shell.Open(u"wisi2", false));
    // Until the worker has taken wisi2 off the queue, wisi2 takes a place there.
    for (const DWORD t0 = ::GetTickCount(); ::GetTickCount() - t0 < kCzekajMs; ::Sleep(10)) {
      std::lock_guard<std::mutex> l(rejestr.m);
      if (rejestr.wiszace == 2) break;
    }
    // Both hang now: the worker holds the next start until one ends, and two
    // more may wait; whether the worker has taken b yet decides if d fits.
    Lista przyjete = {"a", "wisi1", "wisi2"};
    for (const char16_t* n : {u"b", u"c", u"d", u"e"})
      if (shell.Open(n, false)) przyjete.push_back(std::string(n, n + 1));
    EXPECT_GE(przyjete.size(), 5u) << "b and c fit in the queue";
    EXPECT_LE(przyjete.size(), 6u) << "e is past the cap whatever the worker holds";
    EXPECT_EQ(starty(), Lista{"a"});
    ::SetEvent(rejestr.pusc);
    std::sort(przyjete.begin(), przyjete.end());
    EXPECT_TRUE(czekajNa(przyjete));
  }
  ::CloseHandle(rejestr.pusc);
  g_rejestr = nullptr;
}

std::string CzytajPlik(const std::wstring& plik) {
  std::ifstream f(plik.c_str());
  std::string s;
  std::getline(f, s);
  return s;
}

bool CzekajNaPlik(const std::wstring& plik) {
  for (DWORD t0 = ::GetTickCount(); ::GetTickCount() - t0 < kCzekajMs; ::Sleep(20))
    if (::GetFileAttributesW(plik.c_str()) != INVALID_FILE_ATTRIBUTES && !CzytajPlik(plik).empty()) return true;
  return false;
}

TRozkaz RRun(const std::wstring& sciezka) {
  TRozkaz r;
  r.typ = trRun;
  r.r_Path = std::u16string(sciezka.begin(), sciezka.end());
  return r;
}

// trRun through the real engine: a command file, and a document opened by
// the program its extension is associated with.
TEST_F(EngineDesktop, RunStartsACommandFileAndAnAssociatedDocument) {
  TFolder f;
  const std::wstring cmd = f / L"start.cmd", wynikCmd = f / L"cmd.txt";
  {
    std::ofstream o(cmd.c_str());
    o << "@echo uruchomiony> \"" << std::string(wynikCmd.begin(), wynikCmd.end()) << "\"\r\n";
  }
  // A document type of the test's own, opened by the command processor, which
  // writes the document's path beside it.
  const std::wstring dokument = f / L"dokument.vorntest", wynikDok = f / L"dok.txt";
  {
    std::ofstream o(dokument.c_str());
    o << "x\n";
  }
  HKEY k = nullptr;
  const std::wstring polecenie = L"cmd.exe /c echo %1> \"" + wynikDok + L"\"";
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, L"VornTest.Dokument\\shell\\open\\command", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(polecenie.c_str()),
                   static_cast<DWORD>((polecenie.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(k);
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, L".vorntest", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &k, nullptr),
            ERROR_SUCCESS);
  const wchar_t progId[] = L"VornTest.Dokument";
  ::RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(progId), sizeof progId);
  ::RegCloseKey(k);

  TSilnikTestowy silnik(Konfiguracja({PKomunikat(501, {RRun(cmd)}), PKomunikat(502, {RRun(dokument)})}));
  ASSERT_TRUE(silnik.Start());
  silnik.Wyslij(WmVornKomunikat, 501);
  silnik.Wyslij(WmVornKomunikat, 502);
  silnik.Synchronizuj();
  EXPECT_TRUE(CzekajNaPlik(wynikCmd)) << "the command file did not run";
  EXPECT_TRUE(CzekajNaPlik(wynikDok)) << "the document's program did not start";
  EXPECT_NE(CzytajPlik(wynikDok).find("dokument.vorntest"), std::string::npos) << CzytajPlik(wynikDok);
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"VornTest.Dokument");
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L".vorntest");
  EXPECT_TRUE(silnik.Zamknij());
}

// The ports give and take the restored rectangle in screen coordinates, like
// the monitors' work areas, also when the work area does not begin at the
// screen's corner (a task bar on the left or at the top).
TEST(EnginePorts, PlacementIsInScreenCoordinatesWhateverTheWorkArea) {
  RECT dawny{};
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &dawny, 0));
  const RECT ekran{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  TWindowsWin okna;
  for (const RECT praca : {ekran, RECT{60, 40, ekran.right, ekran.bottom}}) {
    ::SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&praca), 0);
    const std::vector<TProstokat> obszary = okna.MonitorWorkAreas();
    ASSERT_FALSE(obszary.empty());
    if (praca.left != 0 && obszary.front().Left != praca.left)
      std::printf("note: this desktop's work area cannot be moved; only the unmoved one was tried\n");
    SCOPED_TRACE(::testing::Message() << "work area from " << obszary.front().Left << "," << obszary.front().Top);
    for (const DWORD exStyl : {DWORD{0}, DWORD{WS_EX_TOOLWINDOW}}) {
      SCOPED_TRACE(exStyl == 0 ? "ordinary window" : "tool window");
      HWND h = ::CreateWindowExW(exStyl, L"STATIC", L"", WS_OVERLAPPED | WS_CAPTION, 300, 200, 240, 160, nullptr,
                                 nullptr, nullptr, nullptr);
      ASSERT_NE(h, nullptr);
      TUmiejscowienie p;
      ASSERT_TRUE(okna.GetPlacement(reinterpret_cast<TUchwyt>(h), p));
      EXPECT_EQ(p.normal, (TProstokat{300, 200, 540, 360}));
      // What "MaximizeMain" writes: the window lands exactly on the work area.
      p.normal = obszary.front();
      ASSERT_TRUE(okna.SetPlacement(reinterpret_cast<TUchwyt>(h), p));
      RECT r{};
      ::GetWindowRect(h, &r);
      EXPECT_EQ((TProstokat{r.left, r.top, r.right, r.bottom}), obszary.front());
      ::DestroyWindow(h);
    }
  }
  ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &dawny, 0);
}

// One file under two names is one file; the text is only the fallback.
TEST(EnginePorts, TheSameFileIsKnownByItsIdentityNotItsSpelling) {
  TFolder f;
  const std::wstring a = f / L"VornKonfig.exe", b = f / L"dowiazanie.exe", c = f / L"kopia.exe";
  for (const std::wstring& p : {a, c}) std::ofstream(p.c_str()) << "MZ";
  ASSERT_TRUE(::CreateHardLinkW(b.c_str(), a.c_str(), nullptr)) << ::GetLastError();
  const auto U = [](const std::wstring& s) { return std::u16string(s.begin(), s.end()); };
  TServicesWin uslugi;
  EXPECT_EQ(uslugi.TenSamPlik(U(a), U(a)), std::optional<bool>(true));
  EXPECT_EQ(uslugi.TenSamPlik(U(a), U(b)), std::optional<bool>(true)) << "a hard link";
  EXPECT_EQ(uslugi.TenSamPlik(U(a), U(c)), std::optional<bool>(false)) << "a copy";
  EXPECT_EQ(uslugi.TenSamPlik(U(a), U(f / L"brak.exe")), std::nullopt);
  wchar_t krotka[MAX_PATH] = {};
  const DWORD n = ::GetShortPathNameW(a.c_str(), krotka, MAX_PATH);
  if (n > 0 && n < MAX_PATH && a != krotka) {
    EXPECT_EQ(uslugi.TenSamPlik(U(a), U(krotka)), std::optional<bool>(true)) << "the short name";
  }
}

}  // namespace
}  // namespace vorn::e2e

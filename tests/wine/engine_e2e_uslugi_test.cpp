// The system services with the real engine: the clipboard, Spotify found by its
// process name, the foreground-program condition, and the services this
// desktop may not be able to show (brightness, CD tray, screen saver, address),
// which must at least leave the engine running.
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "engine/vo_proc.h"
#include "tests/wine/engine_e2e.h"
#include "tests/wine/engine_e2e_okna.h"

namespace vorn::e2e {
namespace {

constexpr std::uint8_t VkTak = VK_F13;  // pressed by a command whose conditions held

// Copies unit by unit. wchar_t has 16 bits on Windows, so surrogate pairs survive unchanged.
std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

TRozkaz RSpotify(TSpotifySter s) {
  TRozkaz r;
  r.typ = trSpotify;
  r.spf_Ster = s;
  return r;
}

TWarunek WProgram(std::u16string sciezka) {
  TWarunek w;
  w.typ = twIfProgram;
  w.ip_Path = std::move(sciezka);
  return w;
}

// WM_SYSKEYDOWN counts as well, because a key pressed while Alt is down arrives under that
// message. Releases and mouse entries are passed over.
bool Nacisniety(const std::vector<TZdarzenie>& z, std::uint8_t vk) {
  for (const TZdarzenie& e : z)
    if (!e.mysz && e.vk == vk && (e.msg == WM_KEYDOWN || e.msg == WM_SYSKEYDOWN)) return true;
  return false;
}

// Gives a marker in angle brackets when no text could be read, so an empty result means that
// CF_UNICODETEXT was there and held an empty string.
std::wstring TekstSchowka() {
  std::wstring tekst = L"<clipboard closed>";
  // Another process may hold the clipboard open for a moment, so this tries up to 100 times, 20 ms
  // apart, about two seconds in all.
  for (int i = 0; i < 100 && !::OpenClipboard(nullptr); ++i) ::Sleep(20);
  if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(h))) {
      // The memory belongs to the clipboard, so the text is copied out before the unlock and
      // before CloseClipboard.
      tekst = p;
      ::GlobalUnlock(h);
    }
  } else {
    tekst = L"<no text>";
  }
  ::CloseClipboard();
  return tekst;
}

// Turns each unit outside ASCII into '?' to keep failure messages printable. Different letters
// become equal this way ("ż" and "ó" both give "?"), so equality here does not prove that the
// originals match.
std::string Waskie(const std::wstring& s) {
  std::string o;
  for (wchar_t c : s) o += c < 128 ? static_cast<char>(c) : '?';
  return o;
}

TEST(EngineServices, TheClipboardHoldsTheTextAfterTheCommand) {
  ASSERT_TRUE(BrakSilnika());
  const std::wstring tekst = L"Zażółć gęślą jaźń\r\nline two";
  TSilnikTestowy silnik(Konfiguracja({
      PKomunikat(501, {Schowek(U16(tekst))}),
      PKomunikat(502, {Schowek(u"")}),
  }));
  ASSERT_TRUE(silnik.Start());
  EXPECT_EQ(UruchomICzekaj(SciezkaVornMsg(), L"501", silnik.Folder().Sciezka()), 0);
  silnik.Synchronizuj();
  EXPECT_EQ(Waskie(TekstSchowka()), Waskie(tekst));
  // The narrowed comparison above prints readable text on failure; this one compares the real
  // characters, which narrowing hides.
  EXPECT_TRUE(TekstSchowka() == tekst);
  // The engine's own hidden window owns what it put there.
  DWORD pid = 0;
  ::GetWindowThreadProcessId(::GetClipboardOwner(), &pid);
  // pid starts at 0 and stays so if the clipboard has no owner, which makes this check fail as
  // well.
  EXPECT_EQ(pid, silnik.Proces().Pid());

  EXPECT_EQ(UruchomICzekaj(SciezkaVornMsg(), L"502", silnik.Folder().Sciezka()), 0);
  silnik.Synchronizuj();
  EXPECT_EQ(Waskie(TekstSchowka()), "") << "an empty text is an empty text, not nothing";
}

// The stand-in player, copied as Spotify.exe and started; owner makes its
// window a dialog owned by that window.
class TSpotify {
 public:
  // Checks with EXPECT because the ASSERT macros return from the function and cannot be used in a
  // constructor. Declare the folder first in a test: destruction runs in reverse, so the process
  // is killed before its folder object goes.
  TSpotify(const TFolder& folder, HWND owner = nullptr) {
    const std::wstring exe = folder / L"Spotify.exe";
    ::CopyFileW(SciezkaWin(FAKE_SPOTIFY_EXE).c_str(), exe.c_str(), FALSE);
    // The handle goes as a decimal number, which the player parses in base 10. An empty argument
    // parses as 0, meaning no owner and an ordinary overlapped window.
    const std::wstring argument =
        owner != nullptr ? std::to_wstring(reinterpret_cast<UINT_PTR>(owner)) : std::wstring();
    EXPECT_TRUE(proces_.Uruchom(exe, argument, folder.Sciezka())) << "cannot start Spotify.exe";
    okno_ = CzekajNaOkno(proces_.Pid(), L"Chrome_WidgetWin_0", L"Spotify:");
    EXPECT_NE(okno_, nullptr) << "no window of the stand-in player";
  }
  ~TSpotify() { proces_.Zabij(); }
  HWND Okno() const { return okno_; }
  std::string Tytul() const {
    wchar_t t[512] = {};
    ::GetWindowTextW(okno_, t, 512);
    return Waskie(t);
  }
  // Windows may refuse a foreground change, so the request is repeated until the window is really
  // in front or kCzekajMs has passed. The unsigned tick difference stays right when GetTickCount
  // wraps.
  bool NaWierzch() {
    const DWORD start = ::GetTickCount();
    while (::GetForegroundWindow() != okno_) {
      ::SetForegroundWindow(okno_);
      if (::GetTickCount() - start > kCzekajMs) return false;
      ::Sleep(20);
    }
    return true;
  }

 private:
  TProces proces_;
  HWND okno_ = nullptr;
};

TEST(EngineServices, SpotifyIsFoundByItsProcessNameAndGetsTheApplicationCommands) {
  ASSERT_TRUE(BrakSilnika());
  TFolder folder;
  TSpotify spotify(folder);
  // A window of the same class in another program, above the player: not it.
  std::mutex m;
  // This list and its mutex are declared before the window whose callback uses them, so they
  // outlive it.
  std::vector<LPARAM> obce;
  TOknoTestowe podobne(L"Chrome_WidgetWin_0", RECT{700, 300, 800, 400}, RGB(0, 0, 0),
                       [&](UINT msg, WPARAM, LPARAM l, LRESULT& wynik) {
                         if (msg != WM_APPCOMMAND) return false;
                         std::lock_guard<std::mutex> lock(m);
                         obce.push_back(l);
                         // TRUE is how a window reports WM_APPCOMMAND as handled, the same answer
                         // the player gives.
                         wynik = TRUE;
                         return true;
                       });
  TSilnikTestowy silnik(Konfiguracja({PKomunikat(
      601, {RSpotify(spfs_Play), RSpotify(spfs_Pause), RSpotify(spfs_PlayPause), RSpotify(spfs_Stop),
            RSpotify(spfs_Prev), RSpotify(spfs_Next)})}));
  ASSERT_TRUE(silnik.Start());
  EXPECT_EQ(UruchomICzekaj(SciezkaVornMsg(), L"601", silnik.Folder().Sciezka()), 0);
  silnik.Synchronizuj();
  // The numbers are the APPCOMMAND_MEDIA values in the order sent: play 46, pause 47, play/pause
  // 14, stop 13, previous 12, next 11. The absence of "!" shows that wParam was the player's own
  // window and the low word of lParam was zero.
  EXPECT_EQ(spotify.Tytul(), "Spotify: 46 47 14 13 12 11");
  std::lock_guard<std::mutex> lock(m);
  EXPECT_TRUE(obce.empty()) << obce.size() << " commands went to a window of another program";
}

TEST(EngineServices, IfProgramHoldsWhileAWindowOfTheProgramOrItsDialogIsInFront) {
  ASSERT_TRUE(BrakSilnika());
  wchar_t exe[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring nazwa = exe;
  nazwa = nazwa.substr(nazwa.find_last_of(L'\\') + 1);
  // The condition below looks for "E2E_tests.", which matches only while the test program keeps a
  // name containing it, so a renamed executable stops here.
  ASSERT_EQ(Waskie(nazwa), "engine_e2e_tests.exe");

  TFolder folder;
  TOknoTestowe glowne(L"VornTestGlowne", RECT{300, 300, 500, 450}, RGB(200, 200, 200), {}, nullptr,
                      WS_OVERLAPPEDWINDOW);
  TSpotify obcy(folder);                   // another program
  // Needs the handle of glowne, so it must come after that window; it is also destroyed before it.
  TSpotify dialog(folder, glowne.Okno());  // another program's dialog owned by the test's window
  // Part of the name, in another case: the test is a substring test on ASCII upper case.
  TSilnikTestowy silnik(Konfiguracja({PKomunikat(701, {MapKey(VkTak, tmkPress)}, {WProgram(u"E2E_tests.")}),
                                      PKomunikat(702, {MapKey(VkTak, tmkPress)}, {WProgram(u"")})}));
  ASSERT_TRUE(silnik.Start());

  ASSERT_TRUE(glowne.NaWierzch());
  silnik.Wyslij(WmVornKomunikat, 701);
  EXPECT_TRUE(Nacisniety(silnik.Synchronizuj(), VkTak)) << "the test's own window is in front";
  silnik.Wyslij(WmVornKomunikat, 702);
  // The same window is still in front, so only the empty path can make the difference. The check
  // needs Synchronizuj to return just the events since its last call, or the earlier press would
  // count.
  EXPECT_FALSE(Nacisniety(silnik.Synchronizuj(), VkTak)) << "an empty path never holds";

  ASSERT_TRUE(obcy.NaWierzch());
  silnik.Wyslij(WmVornKomunikat, 701);
  EXPECT_FALSE(Nacisniety(silnik.Synchronizuj(), VkTak)) << "another program is in front";

  ASSERT_TRUE(dialog.NaWierzch());
  // For a popup window GetParent returns the owner. This confirms the ownership that the next
  // check rests on.
  ASSERT_EQ(::GetParent(dialog.Okno()), glowne.Okno());
  silnik.Wyslij(WmVornKomunikat, 701);
  EXPECT_TRUE(Nacisniety(silnik.Synchronizuj(), VkTak)) << "a dialog counts as its owner's program";
}

TEST(EngineServices, NazwaProcesuOknaGivesTheExecutable) {
  TFolder folder;
  TSpotify spotify(folder);
  const std::u16string nazwa = NazwaProcesuOkna(reinterpret_cast<TUchwyt>(spotify.Okno()));
  const std::wstring oczekiwana = folder / L"Spotify.exe";
  EXPECT_EQ(Waskie(std::wstring(nazwa.begin(), nazwa.end())), Waskie(oczekiwana));
  // A zero handle yields an empty name.
  EXPECT_TRUE(NazwaProcesuOkna(0).empty());
}

// What this desktop cannot show must still run without harm: afterwards the
// engine handles its messages as before.
TEST(EngineServices, BrightnessCdTrayScreenSaverAndAddressRunWithoutHarm) {
  ASSERT_TRUE(BrakSilnika());
  TRozkaz jasnoscAbs;
  jasnoscAbs.typ = trScreenBrightness;
  jasnoscAbs.sbr_ValueAbs = true;
  jasnoscAbs.sbr_Value = 30;
  TRozkaz jasnoscWzgl = jasnoscAbs;
  jasnoscWzgl.sbr_ValueAbs = false;
  jasnoscWzgl.sbr_Value = -10;
  TRozkazy cd;
  // Covers one drive letter in both cases and several letters with different commands. No tray
  // state is checked, only that the engine survives.
  for (const auto& [dysk, cmd] : std::vector<std::pair<char16_t, TCDCommand>>{
           {u'd', cdcOpen}, {u'D', cdcToggle}, {u'Z', cdcToggle}, {u'Z', cdcClose}, {u'Q', cdcClose}}) {
    TRozkaz r;
    r.typ = trCD;
    r.cd_Dysk = dysk;
    r.cd_Cmd = cmd;
    cd.push_back(r);
  }
  TWarunek bezWygaszacza;
  bezWygaszacza.typ = twScreenSaverRunning;
  bezWygaszacza.ssr_Running = false;
  const std::u16string adres = LokalnyAdresIP();
  TWarunek maska;
  maska.typ = twIPMask;
  // With all 32 bits set, the whole address must match.
  maska.ipm_Maska = u"255.255.255.255";
  maska.ipm_Wart = adres.empty() ? u"0.0.0.0" : adres;
  TWarunek innaMaska = maska;  // the address with its last bit changed, negated
  const TAdresIP b = AdresNaBajty(maska.ipm_Wart);
  std::u16string ciag;
  for (int i = 0; i < 4; ++i) {
    // Flipping the lowest bit keeps the byte within 0 to 255: an address ending in 10 becomes one
    // ending in 11, and 11 becomes 10.
    const int v = i == 3 ? b[3] ^ 1 : b[static_cast<std::size_t>(i)];
    for (char c : std::to_string(v) + (i < 3 ? "." : "")) ciag += static_cast<char16_t>(c);
  }
  innaMaska.ipm_Wart = ciag;
  // The changed address must not match, and negation turns that into a condition that holds. A
  // comparison that ignored the last bit would block the key press.
  innaMaska.ipm_Neg = true;

  TSilnikTestowy silnik(Konfiguracja({
      PKomunikat(801, {jasnoscAbs, jasnoscWzgl, jasnoscWzgl}),
      PKomunikat(802, cd),
      PKomunikat(803, {MapKey(VkTak, tmkPress)}, {bezWygaszacza, maska, innaMaska}),
  }));
  ASSERT_TRUE(silnik.Start());
  silnik.Wyslij(WmVornKomunikat, 801);
  silnik.Wyslij(WmVornKomunikat, 802);
  silnik.Synchronizuj();
  EXPECT_TRUE(silnik.Proces().Dziala());
  silnik.Wyslij(WmVornKomunikat, 803);
  EXPECT_TRUE(Nacisniety(silnik.Synchronizuj(), VkTak))
      << "no screen saver runs, and the local address " << Waskie(std::wstring(adres.begin(), adres.end()))
      << " is the engine's too";
}

// The ramp where the screen has one; where it has none (Wine on a virtual X
// display) the engine takes the brightness as normal and writes change nothing.
TEST(EngineServices, BrightnessReadsBackAsWrittenWhereTheScreenHasARamp) {
  HDC dc = ::GetDC(nullptr);
  WORD przed[3][256] = {};
  const bool rampa = ::GetDeviceGammaRamp(dc, przed) != FALSE;
  // Called directly in the test process; no engine is started here.
  TServicesWin uslugi;
  if (!rampa) {
    EXPECT_EQ(uslugi.PodajJasnosc(), 100);
    uslugi.UstawJasnosc(40);
    EXPECT_EQ(uslugi.PodajJasnosc(), 100);
    ::ReleaseDC(nullptr, dc);
    // GTEST_SKIP returns from the test at once, so the device context is released before it.
    GTEST_SKIP() << "this screen has no gamma ramp";
  }
  uslugi.UstawJasnosc(40);
  // EXPECT lets the test go on after a mismatch, so the saved ramp is still put back at the end.
  EXPECT_EQ(uslugi.PodajJasnosc(), 40);
  uslugi.UstawJasnosc(100);
  EXPECT_EQ(uslugi.PodajJasnosc(), 100);
  ::SetDeviceGammaRamp(dc, przed);
  ::ReleaseDC(nullptr, dc);
}

}  // namespace
}  // namespace vorn::e2e

// The popup window with the real engine: pictures and texts at their place on
// the screen, see-through key colours, hiding by action and by display time,
// and the Winamp pictures next to the commands a stand-in player receives.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "engine/vo_rozk.h"
#include "tests/wine/engine_e2e.h"
#include "tests/wine/engine_e2e_okna.h"

namespace vorn::e2e {
namespace {

// The colours differ clearly from each other, so one pixel tells which part of a picture, or what
// behind it, is on the screen.
constexpr COLORREF Czerwony = RGB(220, 30, 30);
constexpr COLORREF Niebieski = RGB(30, 40, 210);
constexpr COLORREF Zielony = RGB(20, 180, 60);
constexpr COLORREF Zolty = RGB(250, 230, 20);
constexpr COLORREF Klucz = RGB(255, 0, 255);
constexpr COLORREF Tlo = RGB(90, 90, 90);  // the test's window under the popup

// czas is in seconds, and 0 leaves the popup up until another command removes it. The margin
// counts from the edges that h and v name.
TUstOkienka Ust(TUstOkienkaH h, TUstOkienkaV v, TPoint margines, std::int32_t czas = 0, bool transparent = false) {
  TUstOkienka u;
  u.pozH = h;
  u.pozV = v;
  u.margines = margines;
  u.CzasWysw = czas;
  u.Transparent = transparent;
  return u;
}

TRozkaz RObrazek(const std::wstring& plik, TUstOkienka ust) {
  TRozkaz r;
  r.typ = trShowWindow;
  // wchar_t and char16_t are both 16 bits wide on Windows, so the path is copied unit by unit
  // without conversion.
  r.sw_Path = std::u16string(plik.begin(), plik.end());
  r.sw_Ust = ust;
  return r;
}

TRozkaz RNapis(std::u16string tekst, TColor tlo, TColor litery, TUstOkienka ust) {
  TRozkaz r;
  r.typ = trWriteOnScreen;
  r.wos_Tekst = std::move(tekst);
  r.wos_KolorTla = tlo;
  r.wos_KolorLiter = litery;
  r.wos_Ust = ust;
  return r;
}

TRozkaz RUkryj() {
  TRozkaz r;
  r.typ = trHideWindow;
  return r;
}

TRozkaz RWinamp(TRozk_Winamp2 w) {
  TRozkaz r;
  r.typ = trWinamp2;
  r.w2_Rozk = w;
  return r;
}

RECT Prostokat(HWND h) {
  RECT r{};
  ::GetWindowRect(h, &r);
  return r;
}

// RECT has no comparison of its own; as text, a mismatch also prints readably: RECT{20, 400, 60,
// 430} becomes "20,400 40x30".
std::string Opis(RECT r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// A picture in four quarters: red, blue / green, yellow; the key colour in a
// 6 × 6 hole in the middle and at the bottom-left corner pixel.
COLORREF Cwiartki(int x, int y, int w, int h) {
  // The bottom-left pixel matters beyond its own colour: PokazujeObrazek takes a picture's key
  // colour from this place too.
  if (x == 0 && y == h - 1) return Klucz;
  // For the 40 × 30 picture the hole covers x from 17 to 22 and y from 12 to 17. It is tested
  // before the quarters because it overlaps all four.
  if (x >= w / 2 - 3 && x < w / 2 + 3 && y >= h / 2 - 3 && y < h / 2 + 3) return Klucz;
  if (y < h / 2) return x < w / 2 ? Czerwony : Niebieski;
  return x < w / 2 ? Zielony : Zolty;
}

class EnginePopup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BrakSilnika());
    obrazek_ = folder_ / L"cwiartki.bmp";
    ZapiszBmp(obrazek_, W, H, [](int x, int y) { return Cwiartki(x, y, W, H); });
    // The desktop window starts at 0,0, so its right and bottom are the screen's width and height.
    const RECT p = Pulpit();
    ws_ = p.right;
    hs_ = p.bottom;
  }

  static constexpr int W = 40;
  static constexpr int H = 30;
  TFolder folder_;
  std::wstring obrazek_;
  int ws_ = 0;
  int hs_ = 0;
};

TEST_F(EnginePopup, APictureAppearsAtItsPlaceAndHidesOnTheAction) {
  // The popup must lie over this window: the checks beside the picture, and those after hiding,
  // expect its colour there.
  TOknoTestowe tlo(L"VornTestTlo", RECT{600, 500, ws_, hs_}, Tlo);
  // Bottom right, 30 from the right edge and 40 from the bottom, opaque.
  TSilnikTestowy silnik(Konfiguracja({
      PKomunikat(101, {RObrazek(obrazek_, Ust(uhRight, uvBottom, {30, 40}))}),
      PKomunikat(102, {RUkryj()}),
  }));
  ASSERT_TRUE(silnik.Start());
  silnik.Wyslij(WmVornKomunikat, 101);
  silnik.Synchronizuj();
  HWND okno = CzekajNaOkienko(silnik.Proces().Pid());
  ASSERT_NE(okno, nullptr) << "no popup window";

  // On a 1024 × 768 screen this is 954,698: the margins count from the screen's edges, with no
  // allowance for a task bar.
  const int x = ws_ - W - 30, y = hs_ - H - 40;
  EXPECT_EQ(Opis(Prostokat(okno)), Opis(RECT{x, y, x + W, y + H}));
  const LONG_PTR ex = ::GetWindowLongPtrW(okno, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << "no task bar button";
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_FALSE(ex & WS_EX_LAYERED) << "an opaque picture";
  // WS_CAPTION contains WS_BORDER, so comparing the masked style with WS_POPUP rules out both a
  // title and a frame.
  EXPECT_EQ(::GetWindowLongPtrW(okno, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_BORDER), WS_POPUP);
  // Opaque: the key colour is shown like any other.
  EXPECT_TRUE(EkranPokazuje({{x + 2, y + 2, Czerwony},
                             {x + W - 3, y + 2, Niebieski},
                             {x + 2, y + H - 3, Zielony},
                             {x + W - 1, y + H - 1, Zolty},
                             {x + W / 2, y + H / 2, Klucz},
                             {x, y + H - 1, Klucz},
                             {x - 1, y - 1, Tlo}}));

  silnik.Wyslij(WmVornKomunikat, 102);
  silnik.Synchronizuj();
  // There is no waiting here: once Synchronizuj returns, the window must already be destroyed,
  // since Okienko would find a hidden one too.
  EXPECT_EQ(Okienko(silnik.Proces().Pid()), nullptr) << "the popup window is still there";
  // The window below has to repaint the uncovered area first, and EkranPokazuje gives it time for
  // that.
  EXPECT_TRUE(EkranPokazuje({{x + 2, y + 2, Tlo}, {x + W - 1, y + H - 1, Tlo}}));
}

TEST_F(EnginePopup, ATransparentPictureShowsWhatLiesBelowAtItsKeyColour) {
  TOknoTestowe tlo(L"VornTestTlo", RECT{0, 0, ws_, hs_}, Tlo);
  // The large margin is there to be ignored: if it counted, the popup would be far from the centre
  // and the rectangle below would not match.
  TSilnikTestowy silnik(Konfiguracja({PKomunikat(101, {RObrazek(obrazek_, Ust(uhCenter, uvCenter, {500, 500}, 0, true))})}));
  ASSERT_TRUE(silnik.Start());
  silnik.Wyslij(WmVornKomunikat, 101);
  silnik.Synchronizuj();
  HWND okno = CzekajNaOkienko(silnik.Proces().Pid());
  ASSERT_NE(okno, nullptr);
  const int x = (ws_ - W) / 2, y = (hs_ - H) / 2;  // centred: the margin does not count
  EXPECT_EQ(Opis(Prostokat(okno)), Opis(RECT{x, y, x + W, y + H}));
  EXPECT_TRUE(::GetWindowLongPtrW(okno, GWL_EXSTYLE) & WS_EX_LAYERED);
  // The fourth pixel is the hole's bottom-left corner, 17,17 in the picture. The last one, right
  // beside the see-through corner pixel, must be green, so no more than that pixel is cut out
  // there.
  EXPECT_TRUE(EkranPokazuje({{x + 2, y + 2, Czerwony},
                             {x + W - 1, y + H - 1, Zolty},
                             {x + W / 2, y + H / 2, Tlo},
                             {x + W / 2 - 3, y + H / 2 + 2, Tlo},
                             {x, y + H - 1, Tlo},
                             {x + 1, y + H - 1, Zielony}}));
}

TEST_F(EnginePopup, TheDisplayTimeRemovesThePopupAndANewShowWithoutOneKeepsIt) {
  TSilnikTestowy silnik(Konfiguracja({
      PKomunikat(101, {RObrazek(obrazek_, Ust(uhLeft, uvTop, {400, 300}, 1))}),
      PKomunikat(102, {RObrazek(obrazek_, Ust(uhLeft, uvTop, {450, 300}, 0))}),
  }));
  ASSERT_TRUE(silnik.Start());
  const DWORD pid = silnik.Proces().Pid();

  // Taken before the message is sent, so the time measured includes the whole life of the popup.
  // The limit of 900 ms leaves some room for the coarse tick count.
  const DWORD start = ::GetTickCount();
  silnik.Wyslij(WmVornKomunikat, 101);
  silnik.Synchronizuj();
  ASSERT_NE(CzekajNaOkienko(pid), nullptr);
  EXPECT_TRUE(CzekajNaBrakOkienka(pid, 5000)) << "a popup of one second still there after five";
  EXPECT_GE(::GetTickCount() - start, 900u) << "the popup went before its second was up";

  silnik.Wyslij(WmVornKomunikat, 101);
  silnik.Wyslij(WmVornKomunikat, 102);  // same window, moved, and its timer stopped
  silnik.Synchronizuj();
  HWND okno = CzekajNaOkienko(pid);
  ASSERT_NE(okno, nullptr);
  ::Sleep(2000);
  // Two seconds have passed, twice the first show's display time, so a timer still running would
  // have removed the popup. A limit of 0 takes one look, and the same handle means the window was
  // kept.
  EXPECT_EQ(CzekajNaOkienko(pid, 0), okno) << "a show without a display time must stop the timer";
  // 450 is the margin of the second show; 400 would mean that it had not been applied.
  EXPECT_EQ(Prostokat(okno).left, 450);
}

// The text's size as the system measures it in its default dialog face, 8 points.
SIZE RozmiarTekstu(const std::wstring& tekst) {
  HDC ekran = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(ekran);
  // A negative height asks for the size of the characters without the internal leading. At 96 dpi,
  // 8 points give 8 * 96 / 72, rounded to 11 pixels.
  HFONT f = ::CreateFontW(-::MulDiv(8, ::GetDeviceCaps(ekran, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                          DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg 2");
  // Remembered so that the font can be taken out of the DC again: a font must not be deleted while
  // it is selected.
  HGDIOBJ stara = ::SelectObject(dc, f);
  SIZE s{};
  ::GetTextExtentPoint32W(dc, tekst.c_str(), static_cast<int>(tekst.size()), &s);
  ::SelectObject(dc, stara);
  ::DeleteObject(f);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, ekran);
  return s;
}

TEST_F(EnginePopup, ATextPopupHasItsOutlineAndATransparentOneLosesItsWhiteEdges) {
  TOknoTestowe tlo(L"VornTestTlo", RECT{300, 250, 900, 600}, Tlo);
  const std::wstring tekst = L"Zażółć gęślą jaźń 123";
  const std::u16string tekst16(tekst.begin(), tekst.end());
  TSilnikTestowy silnik(Konfiguracja({
      PKomunikat(101, {RNapis(tekst16, static_cast<TColor>(Zolty), static_cast<TColor>(Niebieski),
                              Ust(uhLeft, uvTop, {400, 300}))}),
      PKomunikat(102, {RNapis(tekst16, static_cast<TColor>(Zolty), static_cast<TColor>(Niebieski),
                              Ust(uhLeft, uvTop, {400, 300}, 0, true))}),
  }));
  ASSERT_TRUE(silnik.Start());
  silnik.Wyslij(WmVornKomunikat, 101);
  silnik.Synchronizuj();
  HWND okno = CzekajNaOkienko(silnik.Proces().Pid());
  ASSERT_NE(okno, nullptr);
  const SIZE s = RozmiarTekstu(tekst);
  // The text has 4 pixels to its left and right and 3 above and below, outline included. A text of
  // 100 × 13 makes a popup of 108 × 19.
  const int w = s.cx + 8, h = s.cy + 6;
  EXPECT_EQ(Opis(Prostokat(okno)), Opis(RECT{400, 300, 400 + w, 300 + h}));
  // Blue at two corners and two edge centres, and yellow one pixel further in, show that the
  // outline is exactly one pixel thick.
  EXPECT_TRUE(EkranPokazuje({{400, 300, Niebieski},
                             {400 + w - 1, 300 + h - 1, Niebieski},
                             {400 + w / 2, 300, Niebieski},
                             {400, 300 + h / 2, Niebieski},
                             {401, 301, Zolty},
                             {400 + w - 2, 300 + h - 2, Zolty}}));
  // The letters are drawn in their colour inside the text's rectangle.
  int litery = 0;
  // The rectangle is the text's own, with the margins and the outline cut off. Otherwise the blue
  // outline would be counted as letters.
  for (const auto& wiersz : Zrzut(RECT{404, 303, 400 + w - 4, 300 + h - 3}))
    for (COLORREF c : wiersz) litery += c == Niebieski;
  // The threshold grows with the width of the text and is kept low, because the exact number of
  // pixels depends on the font and its smoothing.
  EXPECT_GT(litery, s.cx / 2) << "hardly any letter pixels";

  silnik.Wyslij(WmVornKomunikat, 102);
  silnik.Synchronizuj();
  EXPECT_EQ(CzekajNaOkienko(silnik.Proces().Pid()), okno) << "the same window is reused";
  // The outline is gone: the top-left pixel, blue before, is now yellow. The rightmost column and
  // the bottom row let the window below show through.
  EXPECT_TRUE(EkranPokazuje({{400, 300, Zolty},
                             {400 + w - 2, 300 + h - 2, Zolty},
                             {400 + w - 1, 300 + 1, Tlo},
                             {400 + 1, 300 + h - 1, Tlo},
                             {400 + w - 1, 300 + h - 1, Tlo}}));
}

// The popup appears while the user types in another program: that program's
// window stays in the foreground and its text field keeps the focus and gets
// the keys typed next, also after a click on the popup.
TEST_F(EnginePopup, ThePopupNeverTakesTheKeyboardOrTheForeground) {
  // A window's focus can be set only from its own thread, so the test sends this private message
  // and the handler creates and focuses the field there.
  constexpr UINT WmPole = WM_APP + 1;
  constexpr std::uint16_t ScF9 = 0x43, ScA = 0x1E, ScB = 0x30, ScC = 0x2E;
  // Written on one thread and read on another, hence atomic. They stand before okno so that they
  // outlive its thread, whose handler holds references to them.
  std::atomic<HWND> rodzic{nullptr}, pole{nullptr};
  TOknoTestowe okno(
      L"VornTestPole", RECT{100, 100, 500, 300}, Tlo,
      [&](UINT msg, WPARAM, LPARAM, LRESULT& wynik) {
        if (msg != WmPole) return false;
        // The field is made on the first message; a repeated one would just give it the focus
        // again.
        if (pole == nullptr)
          pole = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 300, 24, rodzic, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        ::SetFocus(pole);
        wynik = 0;
        return true;
      },
      nullptr, WS_OVERLAPPEDWINDOW);
  // Must be set before WmPole is sent, because the handler uses it as the parent of the field.
  rodzic = okno.Okno();
  TSilnikTestowy silnik(Konfiguracja({KlawiszP(VK_F9, ScF9, {RNapis(u"Napis", static_cast<TColor>(Zolty), static_cast<TColor>(Niebieski), Ust(uhLeft, uvTop, {600, 400}))})}));
  ASSERT_TRUE(silnik.Start());
  ASSERT_TRUE(okno.NaWierzch());
  ::SendMessageW(okno.Okno(), WmPole, 0, 0);
  ASSERT_NE(pole.load(), nullptr);
  const DWORD watek = ::GetWindowThreadProcessId(okno.Okno(), nullptr);
  // GetFocus reports just the calling thread's focus; GetGUIThreadInfo can ask about the window's
  // thread. A failed call gives null, which does not equal the field.
  const auto fokus = [&] {
    GUITHREADINFO g{};
    g.cbSize = sizeof g;
    return ::GetGUIThreadInfo(watek, &g) ? g.hwndFocus : nullptr;
  };
  ASSERT_EQ(fokus(), pole.load()) << "the text field did not take the focus";
  const auto tekst = [&] {
    wchar_t b[64] = {};
    ::SendMessageW(pole, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(b));
    return std::wstring(b);
  };
  // Typed keys reach the field some time after they are sent, so the text is read repeatedly until
  // it matches or the time is up.
  const auto czekajNaTekst = [&](const std::wstring& t) {
    for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < kCzekajMs; ::Sleep(10))
      if (tekst() == t) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text field holds \"" << std::string(tekst().begin(), tekst().end())
                                         << "\", expected \"" << std::string(t.begin(), t.end()) << "\"";
  };

  Nacisnij(VK_F9, ScF9);
  HWND okienko = CzekajNaOkienko(silnik.Proces().Pid());
  ASSERT_NE(okienko, nullptr) << "no popup";
  EXPECT_TRUE(::GetWindowLongPtrW(okienko, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  EXPECT_TRUE(::GetWindowLongPtrW(okienko, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Typed without Shift, so the field receives small letters.
  Wpisz({{'A', ScA}, {'B', ScB}});
  EXPECT_TRUE(czekajNaTekst(L"ab"));
  EXPECT_EQ(::GetForegroundWindow(), okno.Okno());
  EXPECT_EQ(fokus(), pole.load());

  // Shown again over itself, then clicked.
  Nacisnij(VK_F9, ScF9);
  silnik.Synchronizuj();
  // Read after the second show has been handled, so the click lands in the middle of the popup
  // where it now stands.
  RECT r = Prostokat(okienko);
  ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // Press and release go in one SendInput call, so no other input can come between them.
  INPUT klik[2] = {};
  klik[0].type = klik[1].type = INPUT_MOUSE;
  klik[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  klik[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  EXPECT_EQ(::SendInput(2, klik, sizeof(INPUT)), 2u);
  // The letter typed after the click is the real proof: if the click had moved the focus, the
  // field would stay at "ab".
  Wpisz({{'C', ScC}});
  EXPECT_TRUE(czekajNaTekst(L"abc"));
  EXPECT_EQ(::GetForegroundWindow(), okno.Okno()) << "the popup or its click took the foreground";
  EXPECT_EQ(fokus(), pole.load());
  EXPECT_EQ(Okienko(silnik.Proces().Pid()), okienko) << "a click neither hides nor replaces the popup";
}

// ---------------------------------------------------------------- Winamp

// A stand-in for the player: answers the state query and logs its commands.
class TWinamp {
 public:
  // The handler runs on the window's thread while the test calls Komendy on its own, so the log is
  // under a mutex and the state is atomic.
  explicit TWinamp(RECT r)
      : okno_(L"Winamp v1.x", r, RGB(0, 0, 0), [this](UINT msg, WPARAM w, LPARAM l, LRESULT& wynik) {
          // The reply is whatever stan holds at that moment, so a test has to set it before it
          // sends the command that depends on it.
          if (msg == WM_USER && w == 0 && l == 104) {
            wynik = stan;
            return true;
          }
          if (msg == WM_COMMAND) {
            std::lock_guard<std::mutex> lock(m_);
            // The whole wParam is logged, so anything in its high word would show up as a
            // different number.
            komendy_.push_back(static_cast<int>(w));
            wynik = 0;
            return true;
          }
          return false;
        }) {}
  // Waits for the commands posted so far; returns them and forgets them.
  std::vector<int> Komendy(std::size_t ile) {
    const DWORD start = ::GetTickCount();
    for (;;) {
      {
        // The lock ends with this block, before the sleep; holding it longer would keep the
        // handler from logging the very command awaited.
        std::lock_guard<std::mutex> lock(m_);
        // When time runs out the log is returned as it is, so a missing command appears as a
        // difference in the caller's comparison. More commands than ile are returned too, which
        // exposes duplicates.
        if (komendy_.size() >= ile || ::GetTickCount() - start > kCzekajMs) {
          std::vector<int> k;
          // The swap empties the log, so the next call sees later commands and not these again.
          k.swap(komendy_);
          return k;
        }
      }
      ::Sleep(10);
    }
  }
  std::atomic<int> stan{0};  // 1 playing, 3 paused, 0 stopped

 private:
  std::mutex m_;
  std::vector<int> komendy_;
  // Declared last, so it is built after the members its handler uses and destroyed before them:
  // its thread has ended by the time the mutex goes.
  TOknoTestowe okno_;
};

// The screen at (x, y) shows picture p wherever p does not have its key colour.
::testing::AssertionResult PokazujeObrazek(int x, int y, const std::vector<std::vector<COLORREF>>& p) {
  if (p.empty()) return ::testing::AssertionFailure() << "no picture to compare";
  const int h = static_cast<int>(p.size()), w = static_cast<int>(p[0].size());
  // The key colour is the picture's bottom-left pixel; the first index is the row, counted from
  // the top.
  const COLORREF klucz = p[static_cast<std::size_t>(h - 1)][0];
  const DWORD start = ::GetTickCount();
  for (;;) {
    const auto ekran = Zrzut(RECT{x, y, x + w, y + h});
    // Counts wrong pixels. Where the picture has its key colour, any other colour on the screen is
    // accepted, because what lies behind the popup is not known here.
    int rozne = 0;
    std::ostringstream pierwsza;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const COLORREF c = p[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
        const COLORREF e = ekran[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
        // The key colour must not show: those pixels are see-through.
        const bool zle = c == klucz ? e == klucz : c != e;
        // The counter rises for wrong pixels alone, and its old value of 0 picks the first one for
        // the message.
        if (zle && rozne++ == 0) pierwsza << "(" << i << "," << j << ") picture " << Hex(c) << ", screen " << Hex(e);
      }
    if (rozne == 0) return ::testing::AssertionSuccess();
    if (::GetTickCount() - start > kCzekajMs)
      return ::testing::AssertionFailure() << rozne << " pixels differ, first " << pierwsza.str();
    ::Sleep(20);
  }
}

TEST_F(EnginePopup, WinampGetsItsCommandsAndTheIconShowsOnlyWhenAllowedAndNoUserPopupIsVisible) {
  // Checks the picture files first, so that a missing one is reported by name and not as a wrong
  // icon later.
  for (TRozk_Winamp2 w : {w2Prev, w2Next, w2Play, w2Pause, w2Stop, w2FadeOutStop, w2StopAfterCurr, w2FastForward5s,
                          w2FastRewind5s, w2RaiseVol, w2LowerVol, w2PlayAudioCD}) {
    const std::u16string_view n = ObrazekWinampa(w);
    EXPECT_FALSE(CzytajBmp(FolderIkon() + L"\\" + std::wstring(n.begin(), n.end())).empty())
        << "no picture " << std::string(n.begin(), n.end()) << " beside the built engine";
  }
  // Placed away from both the icon's corner and the user popup at 20,400, so its black area does
  // not mix with the compared pixels.
  TWinamp winamp(RECT{700, 700, 760, 740});
  TWszystkieDane dane = Konfiguracja({
      PKomunikat(201, {RWinamp(w2Next)}),
      PKomunikat(202, {RWinamp(w2PlayPause)}),
      PKomunikat(203, {RWinamp(w2CloseWinamp)}),
      PKomunikat(204, {RObrazek(obrazek_, Ust(uhLeft, uvTop, {20, 400}))}),
      PKomunikat(205, {RUkryj()}),
  });
  dane.konf.ok_Pokazuj = true;
  dane.konf.ok_Ust = Ust(uhRight, uvTop, {50, 60});  // not transparent: icons are, whatever it says
  TSilnikTestowy silnik(dane);
  // The pictures have to be in the engine's folder before the first command asks for one.
  KopiujIkony(silnik.Folder());
  ASSERT_TRUE(silnik.Start());
  const DWORD pid = silnik.Proces().Pid();
  const auto ikona = [](const wchar_t* n) { return CzytajBmp(FolderIkon() + L"\\" + n); };
  // Icons are 48 pixels wide and the margin is 50, so on a screen 1024 wide the icon starts at
  // 926.
  const int ix = ws_ - 48 - 50, iy = 60;

  silnik.Wyslij(WmVornKomunikat, 201);
  silnik.Synchronizuj();
  EXPECT_EQ(winamp.Komendy(1), std::vector<int>{40048});
  HWND okno = CzekajNaOkienko(pid);
  ASSERT_NE(okno, nullptr) << "no icon";
  EXPECT_EQ(Opis(Prostokat(okno)), Opis(RECT{ix, iy, ix + 48, iy + 48}));
  EXPECT_TRUE(::GetWindowLongPtrW(okno, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(PokazujeObrazek(ix, iy, ikona(L"Winamp_Next.bmp")));

  winamp.stan = 1;
  silnik.Wyslij(WmVornKomunikat, 202);
  silnik.Synchronizuj();
  EXPECT_EQ(winamp.Komendy(1), std::vector<int>{40046}) << "playing: pause";
  EXPECT_TRUE(PokazujeObrazek(ix, iy, ikona(L"Winamp_Pause.bmp")));
  winamp.stan = 3;
  silnik.Wyslij(WmVornKomunikat, 202);
  silnik.Wyslij(WmVornKomunikat, 203);
  silnik.Synchronizuj();
  // Waits for two commands and compares their order as well. Play's picture must still be there
  // afterwards, although the close command came last.
  EXPECT_EQ(winamp.Komendy(2), (std::vector<int>{40045, 40001})) << "paused: play; then close";
  EXPECT_TRUE(PokazujeObrazek(ix, iy, ikona(L"Winamp_Play.bmp"))) << "closing shows no picture of its own";

  // A user popup replaces the icon, and the next icon does not replace it.
  silnik.Wyslij(WmVornKomunikat, 204);
  silnik.Wyslij(WmVornKomunikat, 201);
  silnik.Synchronizuj();
  // The player still gets its command; what the user popup holds back is just the icon.
  EXPECT_EQ(winamp.Komendy(1), std::vector<int>{40048});
  // The size tells the two apart: the user's picture is 40 × 30, an icon would be 48 × 48.
  EXPECT_EQ(Opis(Prostokat(CzekajNaOkienko(pid))), Opis(RECT{20, 400, 20 + W, 400 + H}));
  EXPECT_TRUE(EkranPokazuje({{22, 402, Czerwony}}));

  // Icons switched off: the command still goes, no popup comes.
  silnik.Wyslij(WmVornKomunikat, 205);
  // The user popup was removed by command 205 just above; left on the screen, it would be found by
  // the last check as if it were an icon.
  dane.konf.ok_Pokazuj = false;
  silnik.Zapisz(dane);
  silnik.Wyslij(WmVornPrzeladuj);
  // Lets the reload finish before the next command, which must be handled under the new settings.
  silnik.Synchronizuj();
  silnik.Wyslij(WmVornKomunikat, 201);
  silnik.Synchronizuj();
  // Shows that command 201 was carried out, so the missing popup below is due to the setting and
  // not to a command that never ran.
  EXPECT_EQ(winamp.Komendy(1), std::vector<int>{40048});
  EXPECT_EQ(Okienko(pid), nullptr) << "an icon although icons are switched off";
}

}  // namespace
}  // namespace vorn::e2e

// The four dialogs as real modal windows: each test opens one, answers it from a
// thread timer with real messages (clicks, typed text, keys posted through the
// dialog's own loop) and checks the controls and what the dialog hands back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/v_proc.h"
#include "configurator/vk_Dialogi_win.h"
#include "configurator/vk_KeyForm_win.h"
#include "configurator/vk_PwdForm_win.h"
#include "configurator/vk_TypSelForm_win.h"
#include "configurator/vk_UstOkienkaForm_win.h"
#include "common/v_daneXml.h"
#include "tests/configurator/model_fake.h"

namespace vorn::test {
namespace {

using TKrok = std::function<void(HWND)>;

// One step per timer tick on the open dialog; after the last one the dialog must
// close by itself within the bound, otherwise it is ended and the test fails.
struct TScenariuszDialogu {
  // Compared whole with the caption of the dialog, so the steps are given only to the window this
  // scenario waits for.
  std::wstring tytul;
  std::vector<TKrok> kroki;
  // Index of the step the next tick runs. It is raised before the step's body starts, so a tick
  // that arrives while a step pumps messages goes on to the next step and does not repeat the same
  // one.
  std::size_t nastepny = 0;
  // Counts only ticks that ran no step: those before the dialog is visible and those after the
  // last step. Ticks that run a step do not use up the limit.
  int tiki = 0;
  bool przekroczono = false;
};

// A TIMERPROC gets no user pointer, so Tik reaches its scenario through this global. It points at
// a local of Uruchom and is set only while that call shows its dialog, which allows one scenario
// at a time.
TScenariuszDialogu* g_scenariusz = nullptr;
// At 300 ticks of 10 ms a dialog gets about 3 seconds or more of idle time; idle tick 301 ends it.
constexpr int kLimitTikow = 300;  // 10 ms each

// Searches the top-level windows of the calling thread, so a dialog with the same title in another
// process or thread is not picked up. Returns null until the dialog exists and is visible.
HWND DialogWatku(const std::wstring& tytul) {
  struct TSzukanie {
    const std::wstring* tytul;
    HWND h;
  } s{&tytul, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM l) -> BOOL {
        auto* s = reinterpret_cast<TSzukanie*>(l);
        // Zeroed buffers make a failed read compare as an empty string. A caption of 128
        // characters or more would be cut and could not match.
        wchar_t klasa[16] = {}, tekst[128] = {};
        ::GetClassNameW(h, klasa, 16);
        ::GetWindowTextW(h, tekst, 128);
        // "#32770" is the system's window class for dialogs. The visibility test keeps the steps
        // off a dialog that is still handling WM_INITDIALOG, when its controls may not be filled
        // yet.
        if (std::wstring(klasa) == L"#32770" && *s->tytul == tekst && ::IsWindowVisible(h)) {
          s->h = h;
          // Stops the enumeration at the first match. EnumThreadWindows then returns FALSE as
          // well, so the result is read from the structure and not from the call.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.h;
}

// Dispatched by the modal loop of the open dialog on the test's own thread, so steps may touch the
// form object and the controls directly. Windows produces WM_TIMER only when no posted message is
// waiting, so keys posted by one step are handled before the next step runs.
void CALLBACK Tik(HWND, UINT, UINT_PTR, DWORD) {
  TScenariuszDialogu& s = *g_scenariusz;
  HWND d = DialogWatku(s.tytul);
  if (d != nullptr && s.nastepny < s.kroki.size()) {
    s.kroki[s.nastepny++](d);
    return;
  }
  // Reached when no dialog was found or no step is left. With no dialog there is nothing to end,
  // and the count just goes on.
  if (++s.tiki > kLimitTikow && d != nullptr) {
    s.przekroczono = true;
    ::EndDialog(d, IDABORT);
  }
}

// Runs pokaz (which shows the dialog modally) with the steps answering it.
bool Uruchom(std::u16string_view tytul, std::vector<TKrok> kroki, const std::function<bool()>& pokaz) {
  vk::UstawStanFormDialogow(false);
  // Lives on this stack frame, which is enough because pokaz returns only after the modal dialog
  // has closed.
  TScenariuszDialogu s{vk::WStr(tytul), std::move(kroki)};
  g_scenariusz = &s;
  // With a null window the requested id is ignored and a new one is returned; that returned id is
  // what KillTimer needs. The timer has to run before pokaz, which blocks until the dialog is
  // closed.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &Tik);
  const bool wynik = pokaz();
  ::KillTimer(nullptr, timer);
  g_scenariusz = nullptr;
  // The two checks tell two failures apart: a dialog that stayed open after its steps, and one
  // that closed too early, for example after step 1 of 3 (nastepny 1, size 3).
  EXPECT_FALSE(s.przekroczono) << "dialog not closed by its steps";
  EXPECT_EQ(s.nastepny, s.kroki.size()) << "dialog closed before its steps ran";
  return wynik;
}

HWND El(HWND d, int id) { return ::GetDlgItem(d, id); }
std::u16string Tekst(HWND h) { return vk::TekstOkna(h); }
void Wpisz(HWND edycja, std::u16string_view t) { vk::UstawTekst(edycja, t); }  // EN_CHANGE follows
// A key through the dialog's own loop (IsDialogMessage), not through the focus.
void Klawisz(HWND h, WPARAM vk) {
  // The lParam carries repeat count 1 in the low word and the scan code from bit 16; the release
  // also sets bits 30 and 31 (was down, now going up). Enter with scan code 0x1C gives 0x001C0001
  // and 0xC01C0001. The messages are posted because IsDialogMessage sees only what the loop takes
  // from the queue, so their effect shows in a later step.
  const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  ::PostMessageW(h, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
  ::PostMessageW(h, WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
}
// Sent, not posted: the button's handler has finished when this returns, so a step can check the
// result on its next line.
void Kliknij(HWND przycisk) { ::SendMessageW(przycisk, BM_CLICK, 0, 0); }
int Licznik(HWND lista) { return static_cast<int>(::SendMessageW(lista, LB_GETCOUNT, 0, 0)); }
// LB_GETCURSEL gives LB_ERR, which is -1, when no row is selected; the tests compare with -1 for
// "no choice".
int Wybrany(HWND lista) { return static_cast<int>(::SendMessageW(lista, LB_GETCURSEL, 0, 0)); }

// A captured press (down true) or release (down false). The scan code is 0x30 whatever vk is, so a
// captured key is checked by its vkCode alone.
TKeyCopyData Zd(std::uint32_t vk, bool down) { return {{vk, 0x30}, 0, down}; }

TEST(KeyFormWin, SingleKeyClearAndDoubleClickChooses) {
  TKeyForm f;
  // True selects the mode for one key, false the macro mode; the info text differs, and so does
  // which row is chosen.
  f.UstawTyp(true);
  const bool ok = Uruchom(TytulKeyForm,
                          {[&](HWND d) {
                             HWND lista = El(d, vk::IdKeyFormLista);
                             EXPECT_EQ(Tekst(El(d, vk::IdKeyFormInfo)), InfoKlawisza());
                             EXPECT_EQ(Licznik(lista), 0);
                             // As WM_COPYDATA hands them over: Shift+A.
                             for (const auto& z : {Zd(VK_LSHIFT, true), Zd('A', true), Zd('A', false)}) {
                               f.DodajKlawisz(z);
                             }
                             // Three events leave two rows, Shift and A: the release adds none
                             // here, while in macro mode it gets a row of its own.
                             EXPECT_EQ(Licznik(lista), 2);
                             // The choice stays on the first row as more keys arrive; macro mode
                             // moves it to the last one.
                             EXPECT_EQ(Wybrany(lista), 0);
                             EXPECT_TRUE(::IsWindowEnabled(El(d, IDOK)));
                           },
                           [&](HWND d) {
                             Kliknij(El(d, vk::IdKeyFormWyczysc));
                             HWND lista = El(d, vk::IdKeyFormLista);
                             EXPECT_EQ(Licznik(lista), 0);
                             EXPECT_EQ(Wybrany(lista), -1);
                             f.DodajKlawisz(Zd('B', true));
                             f.DodajKlawisz(Zd('C', true));
                             EXPECT_EQ(Licznik(lista), 2);
                             // The choice starts again at row 0, which is B. The final result C
                             // therefore proves that the double click moved it.
                             EXPECT_EQ(Wybrany(lista), 0);
                           },
                           [&](HWND d) {
                             // A double click on the second row acts as OK.
                             HWND lista = El(d, vk::IdKeyFormLista);
                             // LB_GETITEMRECT answers in client coordinates, the same that mouse
                             // messages carry. A row from (0,16) to (200,32) would be clicked at
                             // (100,24).
                             RECT r{};
                             ::SendMessageW(lista, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
                             const LPARAM p = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                             ::SendMessageW(lista, WM_LBUTTONDOWN, MK_LBUTTON, p);
                             ::SendMessageW(lista, WM_LBUTTONUP, 0, p);
                             ::SendMessageW(lista, WM_LBUTTONDBLCLK, MK_LBUTTON, p);
                             ::SendMessageW(lista, WM_LBUTTONUP, 0, p);
                           }},
                          [&] { return vk::PokazKeyFormWin(nullptr, f); });
  EXPECT_TRUE(ok);
  TKey k;
  // ASSERT, because k holds nothing worth comparing when the form has no key to give.
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k.vkCode, static_cast<std::uint32_t>('C'));
  EXPECT_FALSE(f.PoZmianie);  // the closed dialog no longer listens
}

TEST(KeyFormWin, MacroModeFollowsTheLastRowAndEscCancels) {
  TKeyForm f;
  f.UstawTyp(false);
  const bool ok = Uruchom(TytulKeyForm,
                          {[&](HWND d) {
                             EXPECT_EQ(Tekst(El(d, vk::IdKeyFormInfo)), InfoMakra());
                             f.DodajKlawisz(Zd('A', true));
                             f.DodajKlawisz(Zd('A', false));
                             HWND lista = El(d, vk::IdKeyFormLista);
                             // In macro mode a release counts as a step of its own: A down and A
                             // up make two rows.
                             EXPECT_EQ(Licznik(lista), 2);
                             EXPECT_EQ(Wybrany(lista), 1);
                             // Rows are 16 DIP high, and follow a DPI change.
                             EXPECT_EQ(::SendMessageW(lista, LB_GETITEMHEIGHT, 0, 0), vk::Skaluj(16, vk::DpiOkna(d)));
                             // WM_DPICHANGED must carry a pointer to a suggested rectangle. The
                             // current one is passed, so the message is valid without asking for
                             // another place or size. A 16 DIP row becomes 16 * 144 / 96 = 24
                             // pixels.
                             RECT r{};
                             ::GetWindowRect(d, &r);
                             ::SendMessageW(d, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&r));
                             EXPECT_EQ(::SendMessageW(lista, LB_GETITEMHEIGHT, 0, 0), vk::Skaluj(16, 144));
                             Klawisz(lista, VK_ESCAPE);
                           }},
                          [&] { return vk::PokazKeyFormWin(nullptr, f); });
  EXPECT_FALSE(ok);
  // Cancelling does not empty the form: both captured rows are still there, and only the false
  // return tells the caller to ignore them.
  EXPECT_EQ(f.LiczbaWierszy(), 2);
}

// Posts bare characters without key messages, so the text does not depend on the keyboard layout
// of the machine.
void Znaki(HWND h, std::wstring_view tekst) {
  for (const wchar_t c : tekst) ::PostMessageW(h, WM_CHAR, c, 1);
}
// Alt+letter as the dialog loop sees it: a mnemonic.
void Mnemonik(HWND h, wchar_t litera) { ::PostMessageW(h, WM_SYSCHAR, litera, LPARAM{1} | (LPARAM{1} << 29)); }
// Takes the scan code from the active layout, so the expected key is right whichever layout the
// test runs under.
TKey KluczUkladu(UINT vk) { return {vk, ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)}; }

// Without the engine: the picker says so, waits for no press and starts in the
// search; a typed name, an arrow and Enter give that key with the layout's scan code.
TEST(KeyFormWin, WithoutTheEngineTypingAnArrowAndEnterChooseTheKey) {
  TModelFake porty;
  HWND wlasciciel = nullptr;
  vk::TDialogiForm dialogi(wlasciciel);
  // Set before the model opens the picker; the disabled capture list and the different info text
  // below follow from it.
  dialogi.UstawSilnikZnaleziony(false);
  TPorty p = porty.Porty();
  // Replaces just the dialog port; the remaining ports stay those of the fake.
  p.dialogi = &dialogi;
  TMainForm m(p);
  // The model needs the ports when it is constructed, so the fake can learn of the model only
  // afterwards.
  porty.model = &m;
  // Starts with values unlike the expected key, so the last check shows that the picker wrote to
  // k.
  TKey k{1, 2};
  // Text of the selected named key, or an empty string when none is selected. LB_GETTEXT takes no
  // buffer size, so names must fit in 64 characters with the terminator.
  auto wybrany = [](HWND d) {
    HWND nazwane = El(d, vk::IdKeyFormNazwane);
    wchar_t t[64] = {};
    if (Wybrany(nazwane) >= 0) ::SendMessageW(nazwane, LB_GETTEXT, Wybrany(nazwane), reinterpret_cast<LPARAM>(t));
    return std::wstring(t);
  };
  const bool ok = Uruchom(TytulKeyForm,
                          {[&](HWND d) {
                             EXPECT_EQ(Tekst(El(d, vk::IdKeyFormInfo)), TekstKeyFormKlawiszBezSilnika);
                             EXPECT_FALSE(::IsWindowEnabled(El(d, vk::IdKeyFormLista)));
                             EXPECT_FALSE(::IsWindowEnabled(El(d, vk::IdKeyFormWyczysc)));
                             EXPECT_EQ(::GetFocus(), El(d, vk::IdKeyFormFiltr));
                             EXPECT_EQ(Licznik(El(d, vk::IdKeyFormNazwane)), static_cast<int>(NazwaneKody().size()));
                             // Typed into whatever has the focus, as a user would do right after
                             // the dialog opens, without clicking into the search first.
                             Znaki(::GetFocus(), L"f1");
                           },
                           [&](HWND d) {
                             EXPECT_EQ(wybrany(d), vk::WStr(OpisKlawisza(KluczUkladu(VK_F1), true)));
                             EXPECT_TRUE(::IsWindowEnabled(El(d, IDOK)));
                             Klawisz(El(d, vk::IdKeyFormFiltr), VK_DOWN);
                           },
                           [&](HWND d) {
                             // One arrow leads from F1 to F10, not to F2: the step goes to the
                             // next key that fits the typed "f1".
                             EXPECT_EQ(wybrany(d), vk::WStr(OpisKlawisza(KluczUkladu(VK_F10), true)));
                             // The arrow moves the choice in the list while the focus stays in the
                             // search, so typing can go on.
                             EXPECT_EQ(::GetFocus(), El(d, vk::IdKeyFormFiltr));
                             Klawisz(El(d, vk::IdKeyFormFiltr), VK_RETURN);
                           }},
                          [&] { return m.WybierzKlawisz(k); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(k, KluczUkladu(VK_F10));
}

// With the engine: a captured press is chosen first; Alt+W and a click on a
// named key move the one choice to the list, and "OK" hands that key back.
TEST(KeyFormWin, ANamedKeyClickedTakesOverFromTheCapturedPress) {
  TKeyForm f;
  f.UstawTyp(true);
  const auto kody = NazwaneKody();
  // Position of A in NazwaneKody, used below as its row number, so the unfiltered list must keep
  // that order. If A were not there, this would be the size of the list, one past the last row.
  const int a = static_cast<int>(std::find(kody.begin(), kody.end(), 'A') - kody.begin());
  const bool ok = Uruchom(TytulKeyForm,
                          {[&](HWND d) {
                             EXPECT_EQ(Tekst(El(d, vk::IdKeyFormInfo)), InfoKlawisza());
                             f.DodajKlawisz(Zd('Q', true));
                             EXPECT_EQ(Wybrany(El(d, vk::IdKeyFormLista)), 0);
                             // The two lists share one choice: a selection in one means -1 in the
                             // other.
                             EXPECT_EQ(Wybrany(El(d, vk::IdKeyFormNazwane)), -1);
                             Mnemonik(El(d, vk::IdKeyFormLista), L'w');
                           },
                           [&](HWND d) {
                             HWND nazwane = El(d, vk::IdKeyFormNazwane);
                             // Alt+W was posted by the previous step, so the move of the focus can
                             // be seen only now.
                             EXPECT_EQ(::GetFocus(), nazwane);
                             ::SendMessageW(nazwane, LB_SETTOPINDEX, a, 0);
                             // The row was scrolled into view first, because the rectangle of a
                             // row outside the view lies outside the client area and a click there
                             // would miss it.
                             RECT r{};
                             ::SendMessageW(nazwane, LB_GETITEMRECT, a, reinterpret_cast<LPARAM>(&r));
                             const LPARAM pt = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                             ::SendMessageW(nazwane, WM_LBUTTONDOWN, MK_LBUTTON, pt);
                             ::SendMessageW(nazwane, WM_LBUTTONUP, 0, pt);
                             EXPECT_EQ(Wybrany(nazwane), a);
                             EXPECT_EQ(Wybrany(El(d, vk::IdKeyFormLista)), -1);
                             EXPECT_TRUE(::IsWindowEnabled(El(d, IDOK)));
                             // Named rows are 16 DIP high as well, at every DPI.
                             RECT w{};
                             ::GetWindowRect(d, &w);
                             ::SendMessageW(d, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&w));
                             EXPECT_EQ(::SendMessageW(nazwane, LB_GETITEMHEIGHT, 0, 0), vk::Skaluj(16, 144));
                             Kliknij(El(d, IDOK));
                           }},
                          [&] { return vk::PokazKeyFormWin(nullptr, f); });
  EXPECT_TRUE(ok);
  TKey k;
  ASSERT_TRUE(f.Podaj(&k));
  // The whole key is compared here: a named key gets its scan code from the layout, not the fixed
  // 0x30 of the captured presses.
  EXPECT_EQ(k, KluczUkladu('A'));
}

// Built in the order of the enum, so a row number in the combo box equals the numeric value of
// TTypRozkazu; the checks of CB_GETCURSEL rest on this.
std::vector<std::u16string> NazwyRozkazow() {
  std::vector<std::u16string> n;
  for (int i = 0; i < LiczbaWartosci<TTypRozkazu>; ++i) n.emplace_back(NazwaTypu(static_cast<TTypRozkazu>(i)));
  return n;
}
// Must run parallel to NazwyRozkazow: entry i describes the kind named by entry i.
std::vector<std::u16string> OpisyRozkazow() {
  std::vector<std::u16string> n;
  for (int i = 0; i < LiczbaWartosci<TTypRozkazu>; ++i) n.emplace_back(OpisTypu(static_cast<TTypRozkazu>(i)));
  return n;
}

TEST(TypSelFormWin, PreselectedKindArrowKeyAndEnterOrEsc) {
  const struct {
    WPARAM klawisz;
    bool ok;
  } przypadki[] = {{VK_RETURN, true}, {VK_ESCAPE, false}};
  for (const auto& p : przypadki) {
    // A new form for each closing key, so the selection left by the first round cannot pass for
    // that of the second.
    TTypSelForm f;
    f.Ustaw(NazwyRozkazow(), OpisyRozkazow(), trCzekaj);
    const bool ok = Uruchom(TytulTypSelForm,
                            {[&](HWND d) {
                               HWND lista = El(d, vk::IdTypSelLista);
                               EXPECT_EQ(::SendMessageW(lista, CB_GETCOUNT, 0, 0), LiczbaWartosci<TTypRozkazu>);
                               EXPECT_EQ(::SendMessageW(lista, CB_GETCURSEL, 0, 0), trCzekaj);
                               EXPECT_EQ(Tekst(El(d, vk::IdTypSelInfo)), OpisTypu(trCzekaj));
                               ::SendMessageW(lista, WM_KEYDOWN, VK_DOWN, 0);
                               // The arrow was sent straight to the combo box and is already
                               // handled here. The closing key below is posted instead, since the
                               // dialog's loop has to see it.
                               EXPECT_EQ(::SendMessageW(lista, CB_GETCURSEL, 0, 0), trCzekaj + 1);
                               EXPECT_EQ(Tekst(El(d, vk::IdTypSelInfo)), OpisTypu(trWindowToMonitor));
                               Klawisz(lista, p.klawisz);
                             }},
                            [&] { return vk::PokazTypSelFormWin(nullptr, f); });
    EXPECT_EQ(ok, p.ok) << p.klawisz;
    // Holds for Esc too: the form keeps the last selected kind, and only the return value says
    // whether it was confirmed.
    EXPECT_EQ(f.Podaj(), trWindowToMonitor);
  }
}

TEST(UstOkienkaFormWin, ButtonsEnablingAndEditsReachTheSettings) {
  TUstOkienkaForm f;
  f.Ustaw({uhCenter, uvBottom, {10, 20}, true, 5});
  // Disables the box but leaves its value true; the box must show checked while greyed, and the
  // value must come back unchanged.
  f.cbTransparentWlaczony = false;
  const bool ok = Uruchom(TytulUstOkienkaForm,
                          {[&](HWND d) {
                             for (int n = 0; n < 9; ++n) {
                               // The buttons are numbered by columns, 3 * column + row. Centre
                               // column 1 and bottom row 2 give 3 * 1 + 2 = 5; the later click on
                               // button 1 is column 0, row 1.
                               EXPECT_EQ(::IsDlgButtonChecked(d, vk::IdRb0 + n), n == 5 ? BST_CHECKED : 0u) << n;
                             }
                             // An axis that is centred has its offset disabled: here X is greyed
                             // and Y can be edited. Choosing left and centre in the next step
                             // swaps the two.
                             EXPECT_FALSE(::IsWindowEnabled(El(d, vk::IdUstEX)));
                             EXPECT_FALSE(::IsWindowEnabled(El(d, vk::IdUstLX)));
                             EXPECT_TRUE(::IsWindowEnabled(El(d, vk::IdUstEY)));
                             EXPECT_FALSE(::IsWindowEnabled(El(d, vk::IdUstTransparent)));
                             EXPECT_EQ(::IsDlgButtonChecked(d, vk::IdUstTransparent), BST_CHECKED);
                             EXPECT_EQ(Tekst(El(d, vk::IdUstEY)), u"20");
                             EXPECT_EQ(Tekst(El(d, vk::IdUstCzas)), u"5");
                           },
                           [&](HWND d) {
                             Kliknij(El(d, vk::IdRb0 + 1));  // left column, centre row
                             EXPECT_EQ(::IsDlgButtonChecked(d, vk::IdRb0 + 5), 0u);
                             EXPECT_TRUE(::IsWindowEnabled(El(d, vk::IdUstEX)));
                             EXPECT_FALSE(::IsWindowEnabled(El(d, vk::IdUstEY)));
                             Wpisz(El(d, vk::IdUstEX), u"abc");
                             // Entered together with the bad offset, to show that a refused "OK"
                             // does not lose the other edits: the final result has 7.
                             Wpisz(El(d, vk::IdUstCzas), u"7");
                             // "abc" holds "OK" back: the focus goes to it.
                             Kliknij(El(d, IDOK));
                             EXPECT_TRUE(::IsWindowVisible(d));
                             EXPECT_EQ(::GetFocus(), El(d, vk::IdUstEX));
                           },
                           [&](HWND d) {
                             Wpisz(El(d, vk::IdUstEX), u"12");
                             Kliknij(El(d, IDOK));
                           }},
                          [&] { return vk::PokazUstOkienkaFormWin(nullptr, f); });
  EXPECT_TRUE(ok);
  // The Y offset stays 20 although its edit was disabled when "OK" was accepted; only the X offset
  // and the time were typed anew.
  EXPECT_EQ(f.Podaj(), (TUstOkienka{uhLeft, uvCenter, {12, 20}, true, 7}));
}

TEST(PwdFormWin, OkFollowsTheRuleAndEnterOnlyWhileEnabled) {
  TPwdForm f;
  // A password from earlier use must not appear in the dialog: the first edit has to open empty.
  f.ePwd = u"left over";
  const bool ok = Uruchom(TytulPwdForm,
                          {[&](HWND d) {
                             EXPECT_EQ(Tekst(El(d, vk::IdPwd1)), u"");
                             EXPECT_TRUE(::IsWindowEnabled(El(d, IDOK)));  // two empty edits
                             EXPECT_EQ(::SendMessageW(El(d, vk::IdPwd1), EM_GETPASSWORDCHAR, 0, 0), L'*');
                             Wpisz(El(d, vk::IdPwd1), u"ą");
                             Wpisz(El(d, vk::IdPwd2), u"ą");
                             // Both edits hold the same text and "OK" is still disabled, so
                             // equality alone is not enough: the rule does not accept this
                             // character.
                             EXPECT_FALSE(::IsWindowEnabled(El(d, IDOK)));
                             // Posted while "OK" is disabled. That the second step gets to run is
                             // the proof; had Enter closed the dialog, Uruchom would report one
                             // step of two.
                             Klawisz(El(d, vk::IdPwd2), VK_RETURN);
                           },
                           [&](HWND d) {
                             // Enter did not close it.
                             Wpisz(El(d, vk::IdPwd1), u"abc");
                             // The first edit now holds "abc" and the second still "ą", so the
                             // difference keeps "OK" disabled until both match.
                             EXPECT_FALSE(::IsWindowEnabled(El(d, IDOK)));
                             Wpisz(El(d, vk::IdPwd2), u"abc");
                             EXPECT_TRUE(::IsWindowEnabled(El(d, IDOK)));
                             Klawisz(El(d, vk::IdPwd2), VK_RETURN);
                           }},
                          [&] { return vk::PokazPwdFormWin(nullptr, f); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.ePwd, u"abc");
  EXPECT_EQ(f.ePwd2, u"abc");
}

// The model's dialog port over the real dialogs: a new action chosen with the
// keyboard, and a password typed into the real dialog.
TEST(DialogiFormWin, ModelRunsTheRealDialogs) {
  TModelFake porty;
  HWND wlasciciel = nullptr;
  vk::TDialogiForm dialogi(wlasciciel);
  TPorty p = porty.Porty();
  p.dialogi = &dialogi;
  TMainForm m(p);
  porty.model = &m;
  TWszystkieDane d;
  d.Pol.resize(1);
  d.Pol[0].kl.typ = tkVornMsg;
  m.UtworzZDanych(d);
  // DodajRozk adds to the current command, so the only command is made current first.
  m.WybierzNode(m.ElementPolecenia(0));

  Uruchom(TytulTypSelForm,
          {[&](HWND dlg) {
            HWND lista = El(dlg, vk::IdTypSelLista);
            // A new action starts at trMapKey; End then jumps to the last kind, which the check
            // after the dialog expects to be trSpotify.
            EXPECT_EQ(::SendMessageW(lista, CB_GETCURSEL, 0, 0), trMapKey);
            ::SendMessageW(lista, WM_KEYDOWN, VK_END, 0);
            Klawisz(lista, VK_RETURN);
          }},
          [&] {
            // The lambda returns a fixed true, so the result of Uruchom says nothing here and the
            // outcome is read from the model's data.
            m.DodajRozk();
            return true;
          });
  ASSERT_EQ(m.Dane().Pol[0].rozk.size(), 1u);
  EXPECT_EQ(m.Dane().Pol[0].rozk[0].typ, trSpotify);
  EXPECT_TRUE(m.Zmod());

  std::u16string haslo;
  Uruchom(TytulPwdForm,
          {[&](HWND dlg) {
            Wpisz(El(dlg, vk::IdPwd1), u"ab1");
            Wpisz(El(dlg, vk::IdPwd2), u"ab1");
            Kliknij(El(dlg, IDOK));
          }},
          [&] { return m.PodajHaslo(haslo); });
  // Checked through SprawdzHaslo and not by comparing text: "ab1" was typed and "AB1" must be
  // accepted, so letter case does not count.
  EXPECT_TRUE(SprawdzHaslo(haslo, u"AB1"));
}

}  // namespace
}  // namespace vorn::test

// The editor used by keyboard only (SendInput; runs alone: it needs the
// keyboard focus): the focus comes back from every dialog to what opened it,
// the menu keys and Alt+F4 work on the tree, a hidden tree takes no keys, the
// toolbar's actions have keys, a field left and typed into again is a new undo
// step, and Tab scrolls a page of the smallest window to the control it reaches.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "configurator/vk_Strony.h"
#include "tests/configurator/main_okno_win.h"

namespace vorn::test {
namespace {

// 0 Key A with ShowWindowBMP, 1 VornMsg 5, 2 Procedure with no name; all expanded.
TWszystkieDane Dane() {
  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = tkKey;
  p.kl.k_Key = {65, 30};
  p.rozk.push_back({});
  p.rozk.back().typ = trShowWindow;
  p.expanded = true;
  d.Pol.push_back(p);
  p = {};
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = 5;
  p.expanded = true;
  d.Pol.push_back(p);
  p = {};
  p.kl.typ = tkProc;
  p.expanded = true;
  d.Pol.push_back(p);
  return d;
}

std::vector<INPUT> Klawisze(std::initializer_list<WORD> wcisniete, WORD vk) {
  std::vector<INPUT> w;
  for (WORD m : wcisniete) w.push_back(Klawisz(m, false));
  w.push_back(Klawisz(vk, false));
  w.push_back(Klawisz(vk, true));
  for (auto it = std::rbegin(wcisniete); it != std::rend(wcisniete); ++it) w.push_back(Klawisz(*it, true));
  return w;
}

void Wyslij(std::vector<INPUT> w) { ::SendInput(static_cast<UINT>(w.size()), w.data(), sizeof(INPUT)); }

// Presses keys, then runs the editor's loop until warunek holds (bounded).
bool Nacisnij(TOknoTestowe& t, const std::vector<INPUT>& w, const std::function<bool()>& warunek, DWORD ms = 3000) {
  Wyslij(w);
  const DWORD koniec = ::GetTickCount() + ms;
  do {
    PompujOkna({t.okno.get()}, 10);
    if (warunek()) return true;
  } while (static_cast<LONG>(koniec - ::GetTickCount()) > 0);
  return false;
}

// Once a window of this thread other than the main one is active (a dialog or
// a message box has opened and taken the keyboard), types the keys into it:
// a thread timer, so it runs inside the dialog's own loop.
class TWDialogu {
 public:
  TWDialogu(HWND glowne, std::vector<INPUT> klawisze) : glowne_(glowne), klawisze_(std::move(klawisze)) {
    akt_ = this;
    id_ = ::SetTimer(nullptr, 0, 20, &TWDialogu::Czas);
  }
  ~TWDialogu() {
    if (id_ != 0) ::KillTimer(nullptr, id_);
    akt_ = nullptr;
  }
  TWDialogu(const TWDialogu&) = delete;
  TWDialogu& operator=(const TWDialogu&) = delete;
  // The dialog's caption, once it opened.
  const std::wstring& Tytul() const { return tytul_; }
  bool Otwarty() const { return otwarty_; }

 private:
  static void CALLBACK Czas(HWND, UINT, UINT_PTR, DWORD) {
    TWDialogu* d = akt_;
    if (d == nullptr || d->otwarty_) return;
    HWND a = ::GetActiveWindow();
    if (a == nullptr || a == d->glowne_ || !::IsWindowVisible(a)) return;
    d->otwarty_ = true;
    wchar_t t[256] = {};
    ::GetWindowTextW(a, t, 256);
    d->tytul_ = t;
    ::KillTimer(nullptr, d->id_);
    d->id_ = 0;
    Wyslij(d->klawisze_);
  }
  static inline TWDialogu* akt_ = nullptr;
  HWND glowne_;
  std::vector<INPUT> klawisze_;
  UINT_PTR id_ = 0;
  bool otwarty_ = false;
  std::wstring tytul_;
};

std::vector<int> Wiadomosci(const TWszystkieDane& d) {
  std::vector<int> w;
  for (const TPolecenie& p : d.Pol) w.push_back(p.kl.typ == tkVornMsg ? p.kl.dm_Msg : -p.kl.typ);
  return w;
}

TEST(OknoGlowneKlawiatura, DialogsGiveTheFocusBackAndTheTreeTakesMenuKeysAndAltF4) {
  TOknoTestowe t(Dane(), 0, true);
  ASSERT_TRUE(t.ok);
  HWND okno = t.okno->Uchwyt();
  NaWierzch(t);
  t.Model().WybierzNode(t.Model().ElementPolecenia(1));
  ASSERT_EQ(::GetFocus(), t.Drzewo());

  // Enter: the kind dialog; Esc closes it and the arrows move in the tree again.
  {
    TWDialogu d(okno, Klawisze({}, VK_ESCAPE));
    ASSERT_TRUE(Nacisnij(t, Klawisze({}, VK_RETURN), [&] { return d.Otwarty() && ::GetActiveWindow() == okno; }));
    EXPECT_EQ(d.Tytul(), L"Typ polecenia");
  }
  EXPECT_EQ(::GetFocus(), t.Drzewo()) << "after the kind dialog";
  ASSERT_TRUE(Nacisnij(t, Klawisze({}, VK_DOWN), [&] { return t.Model().BiezNode().pol == 2; }));

  // Delete asks; "No" by keyboard keeps the command and the focus.
  {
    TWDialogu d(okno, {Klawisz(VK_TAB, false), Klawisz(VK_TAB, true), Klawisz(VK_RETURN, false),
                       Klawisz(VK_RETURN, true)});
    ASSERT_TRUE(Nacisnij(t, Klawisze({}, VK_DELETE), [&] { return d.Otwarty() && ::GetActiveWindow() == okno; }));
    EXPECT_EQ(d.Tytul(), L"Potwierdzenie");
  }
  EXPECT_EQ(t.Model().Dane().Pol.size(), 3u);
  EXPECT_EQ(::GetFocus(), t.Drzewo()) << "after the question";

  // Shift+F10 and the menu key open the tree's menu at the current command.
  t.okno->OdpowiedzMenu(vk::IdAkcji + static_cast<int>(TAkcja::aPolWGore));
  ASSERT_TRUE(Nacisnij(t, Klawisze({VK_SHIFT}, VK_F10),
                       [&] { return Wiadomosci(t.Model().Dane()) == std::vector<int>{-tkKey, -tkProc, 5}; }))
      << "Shift+F10";
  t.okno->OdpowiedzMenu(vk::IdAkcji + static_cast<int>(TAkcja::aPolWDol));
  ASSERT_TRUE(Nacisnij(t, Klawisze({}, VK_APPS),
                       [&] { return Wiadomosci(t.Model().Dane()) == std::vector<int>{-tkKey, 5, -tkProc}; }))
      << "the menu key";
  ASSERT_TRUE(t.Model().Zmod());

  // Alt+F4 on the tree asks before closing; Esc keeps the editor and its focus.
  {
    TWDialogu d(okno, Klawisze({}, VK_ESCAPE));
    ASSERT_TRUE(Nacisnij(t, Klawisze({VK_MENU}, VK_F4), [&] { return d.Otwarty() && ::GetActiveWindow() == okno; }))
        << "Alt+F4";
    EXPECT_EQ(d.Tytul(), L"VornKonf");
  }
  ASSERT_TRUE(::IsWindow(okno));
  EXPECT_EQ(::GetFocus(), t.Drzewo()) << "after the close question";

  // Ctrl+Tab to "O programie": the focus leaves the hidden tree and Delete
  // asks nothing there.
  ASSERT_TRUE(Nacisnij(t, Klawisze({VK_CONTROL}, VK_TAB), [&] { return t.okno->AktywnaZakladka() == 2; }));
  HWND f = ::GetFocus();
  EXPECT_NE(f, t.Drzewo());
  EXPECT_TRUE(f != nullptr && ::IsChild(okno, f) && ::IsWindowVisible(f)) << "the focus is on nothing to be seen";
  {
    TSkrzynki skrzynki;
    Nacisnij(t, Klawisze({}, VK_DELETE), [] { return false; }, 300);
    EXPECT_TRUE(skrzynki.Widziane().empty()) << "Delete reached the hidden tree";
  }
  EXPECT_EQ(t.Model().Dane().Pol.size(), 3u);
  ASSERT_TRUE(Nacisnij(t, Klawisze({VK_CONTROL, VK_SHIFT}, VK_TAB), [&] { return t.okno->AktywnaZakladka() == 1; }));
  EXPECT_EQ(::GetFocus(), t.Drzewo());

  // Ctrl+N: "Dodaj polecenie" from the keyboard; Enter takes the first kind.
  {
    TWDialogu d(okno, Klawisze({}, VK_RETURN));
    ASSERT_TRUE(Nacisnij(t, Klawisze({VK_CONTROL}, 'N'), [&] { return t.Model().Dane().Pol.size() == 4; }));
  }
  EXPECT_EQ(t.Model().Dane().Pol.back().kl.typ, tkKey);
  EXPECT_EQ(::GetFocus(), t.Drzewo());

  // A page's button: the window settings dialog gives the focus back to it.
  t.Model().WybierzNode(t.Model().ElementPolecenia(0) + 1);
  ASSERT_EQ(t.okno->Strony().AktywnaStrona(), StronaRozkazu(trShowWindow));
  HWND edytuj = t.okno->Strony().Kontrolka(StronaRozkazu(trShowWindow), u"bb_sw_ZmienUst");
  ::SetFocus(edytuj);
  {
    TWDialogu d(okno, Klawisze({}, VK_ESCAPE));
    ASSERT_TRUE(Nacisnij(t, Klawisze({}, VK_SPACE), [&] { return d.Otwarty() && ::GetActiveWindow() == okno; }));
    EXPECT_EQ(d.Tytul(), L"Ustawienia okna");
  }
  EXPECT_EQ(::GetFocus(), edytuj) << "after the window settings";
}

TEST(OknoGlowneKlawiatura, AFieldLeftAndTypedIntoAgainIsANewUndoStep) {
  TOknoTestowe t(Dane(), 0, true);
  ASSERT_TRUE(t.ok);
  NaWierzch(t);
  t.Model().WybierzNode(t.Model().ElementPolecenia(2));
  const int s = t.okno->Strony().AktywnaStrona();
  HWND nazwa = t.okno->Strony().Kontrolka(s, u"e_p_Nazwa");
  ASSERT_NE(nazwa, nullptr);
  ::SetFocus(nazwa);
  auto tekst = [&] { return t.Model().Dane().Pol[2].kl.p_Nazwa; };
  std::vector<INPUT> w = Klawisze({}, 'A');
  for (INPUT i : Klawisze({}, 'B')) w.push_back(i);
  ASSERT_TRUE(Nacisnij(t, w, [&] { return tekst() == u"ab"; }));
  // Away and back: Tab, Shift+Tab, End, then one more letter.
  w = Klawisze({}, VK_TAB);
  for (INPUT i : Klawisze({VK_SHIFT}, VK_TAB)) w.push_back(i);
  for (INPUT i : Klawisze({}, VK_END)) w.push_back(i);
  for (INPUT i : Klawisze({}, 'C')) w.push_back(i);
  ASSERT_TRUE(Nacisnij(t, w, [&] { return tekst() == u"abc"; }));
  t.okno->Wykonaj(vk::IdCofnij);
  EXPECT_EQ(tekst(), u"ab") << "the second visit was not a step of its own";
  t.okno->Wykonaj(vk::IdCofnij);
  EXPECT_EQ(tekst(), u"");
}

// At the smallest size and a high DPI, Tab through the longest page: every
// control it reaches is scrolled into the panel's view.
TEST(OknoGlowneKlawiatura, TabScrollsThePageToTheControlItReaches) {
  for (UINT dpi : {144u, 192u}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    TDpiTestowe d(dpi);
    TWszystkieDane dane = Dane();
    dane.Pol[0].rozk[0].typ = trWriteOnScreen;
    TOknoTestowe t(dane, 0, true);
    ASSERT_TRUE(t.ok);
    ::SetWindowPos(t.okno->Uchwyt(), nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    NaWierzch(t);
    t.Model().WybierzNode(t.Model().ElementPolecenia(0) + 1);
    const int s = StronaRozkazu(trWriteOnScreen);
    ASSERT_EQ(t.okno->Strony().AktywnaStrona(), s);
    HWND strona = t.okno->Strony().OknoStrony(s);
    ASSERT_NE(::GetWindowLongPtrW(strona, GWL_STYLE) & WS_VSCROLL, 0) << "the page should not fit at this size";
    ::SetFocus(t.Drzewo());
    int zaslonietych = 0, odwiedzonych = 0;
    for (int i = 0; i < 12; ++i) {
      HWND przed = ::GetFocus();
      ASSERT_TRUE(Nacisnij(t, Klawisze({}, VK_TAB), [&] { return ::GetFocus() != przed; }));
      HWND f = ::GetFocus();
      if (!::IsChild(strona, f)) continue;
      ++odwiedzonych;
      while (::GetParent(f) != strona) f = ::GetParent(f);
      RECT r{}, widok{};
      ::GetWindowRect(f, &r);
      ::MapWindowPoints(nullptr, strona, reinterpret_cast<POINT*>(&r), 2);
      ::GetClientRect(strona, &widok);
      RECT c{};
      ::IntersectRect(&c, &r, &widok);
      if (!::EqualRect(&c, &r)) ++zaslonietych;
    }
    EXPECT_GE(odwiedzonych, 4);
    EXPECT_EQ(zaslonietych, 0);
  }
}

}  // namespace
}  // namespace vorn::test

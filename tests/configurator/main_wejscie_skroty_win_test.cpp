// The editor's keys typed for real (SendInput; runs alone: it needs the
// keyboard focus): undo and redo on the tree, copy in one editor and paste in
// another through the clipboard, a paste of text that holds no commands, and
// the search box with Ctrl+F and Esc.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "configurator/vk_Schowek.h"
#include "configurator/vk_Schowek_win.h"
#include "tests/configurator/main_okno_win.h"

namespace vorn::test {
namespace {

// 0 Key with IfVar and Run, 1 VornMsg 5 setting "żółw", 2 VornMsg 6 with a
// CallProc; all expanded.
TWszystkieDane Dane() {
  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = tkKey;
  p.kl.k_Key = {65, 30};
  p.war.push_back({});
  p.war.back().typ = twIfVar;
  p.rozk.push_back({});
  p.rozk.back().typ = trRun;
  p.expanded = true;
  d.Pol.push_back(p);
  p = {};
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = 5;
  p.rozk.push_back({});
  p.rozk.back().typ = trSetVar;
  p.rozk.back().sv_Nazwa = u"żółw";
  p.expanded = true;
  d.Pol.push_back(p);
  p = {};
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = 6;
  p.rozk.push_back({});
  p.rozk.back().typ = trProc;
  p.rozk.back().p_Nazwa = u"P";
  p.expanded = true;
  d.Pol.push_back(p);
  return d;
}

// Presses the key with Ctrl (and Shift) held, then pumps until warunek holds.
bool Skrot(std::initializer_list<vk::TOknoGlowne*> okna, WORD vk, const std::function<bool()>& warunek,
           bool shift = false) {
  std::vector<INPUT> wej{Klawisz(VK_CONTROL, false)};
  if (shift) wej.push_back(Klawisz(VK_SHIFT, false));
  wej.push_back(Klawisz(vk, false));
  wej.push_back(Klawisz(vk, true));
  if (shift) wej.push_back(Klawisz(VK_SHIFT, true));
  wej.push_back(Klawisz(VK_CONTROL, true));
  ::SendInput(static_cast<UINT>(wej.size()), wej.data(), sizeof(INPUT));
  for (int i = 0; i < 300; ++i) {
    PompujOkna(okna, 10);
    if (warunek()) return true;
  }
  return false;
}

std::vector<int> Wiadomosci(const TWszystkieDane& d) {
  std::vector<int> w;
  for (const TPolecenie& p : d.Pol) w.push_back(p.kl.typ == tkKey ? -1 : p.kl.dm_Msg);
  return w;
}

bool Wlaczony(HWND pasek, int id) { return ::SendMessageW(pasek, TB_ISBUTTONENABLED, id, 0) != 0; }

TEST(OknoGlowneSkroty, UndoRedoCopyPasteAndSearchFromTheKeyboard) {
  TOknoTestowe t(Dane(), 0, true);
  ASSERT_TRUE(t.ok);
  vk::TOknoGlowne* a = t.okno.get();
  NaWierzch(t);
  EXPECT_FALSE(Wlaczony(a->PasekNarzedzi(), vk::IdCofnij));

  // Ctrl+Down moves the key command down, Ctrl+Z moves it back, Ctrl+Y again.
  t.Model().WybierzNode(t.Model().ElementPolecenia(0));
  ASSERT_TRUE(Skrot({a}, VK_DOWN, [&] { return Wiadomosci(t.Model().Dane()) == std::vector<int>{5, -1, 6}; }));
  EXPECT_TRUE(Wlaczony(a->PasekNarzedzi(), vk::IdCofnij));
  ASSERT_TRUE(Skrot({a}, 'Z', [&] { return Wiadomosci(t.Model().Dane()) == std::vector<int>{-1, 5, 6}; }));
  EXPECT_EQ(t.Model().BiezNode().pol, 0);
  EXPECT_FALSE(t.Model().Zmod());
  EXPECT_TRUE(Wlaczony(a->PasekNarzedzi(), vk::IdPonow));
  ASSERT_TRUE(Skrot({a}, 'Y', [&] { return Wiadomosci(t.Model().Dane()) == std::vector<int>{5, -1, 6}; }));
  EXPECT_EQ(t.Model().BiezNode().pol, 1);
  ASSERT_TRUE(Skrot({a}, 'Z', [&] { return Wiadomosci(t.Model().Dane()) == std::vector<int>{-1, 5, 6}; }));
  // Ctrl+Shift+Z redoes as well.
  ASSERT_TRUE(
      Skrot({a}, 'Z', [&] { return Wiadomosci(t.Model().Dane()) == std::vector<int>{5, -1, 6}; }, true));

  // Ctrl+C on the tree copies the current command; Ctrl+V in another editor
  // puts it after that editor's current command.
  t.Model().WybierzNode(t.Model().ElementPolecenia(0));  // VornMsg 5
  vk::ZapiszSchowek(a->Uchwyt(), u"");
  ASSERT_TRUE(Skrot({a}, 'C', [&] {
    const auto s = vk::CzytajSchowek(a->Uchwyt());
    return s && !s->empty();
  }));
  TOknoTestowe t2(Dane(), 0, true);
  ASSERT_TRUE(t2.ok);
  vk::TOknoGlowne* b = t2.okno.get();
  NaWierzch(t2);
  t2.Model().WybierzNode(t2.Model().ElementPolecenia(0));
  ASSERT_TRUE(Skrot({a, b}, 'V', [&] { return t2.Model().Dane().Pol.size() == 4; }));
  EXPECT_EQ(Wiadomosci(t2.Model().Dane()), (std::vector<int>{-1, 5, 5, 6}));
  EXPECT_EQ(t2.Model().Dane().Pol[1], t.Model().Dane().Pol[0]);
  EXPECT_EQ(t2.Model().BiezNode().pol, 1);

  // Text without commands: an error box, nothing changes.
  {
    TSkrzynki skrzynki;
    skrzynki.Odpowiedz(L"Błąd", IDOK);
    ASSERT_TRUE(vk::ZapiszSchowek(b->Uchwyt(), u"zwykły tekst"));
    ASSERT_TRUE(Skrot({a, b}, 'V', [&] { return !skrzynki.Widziane().empty(); }));
    EXPECT_EQ(skrzynki.Widziane()[0].tekst, vk::WStr(TekstSchowekBezPolecen));
    EXPECT_EQ(t2.Model().Dane().Pol.size(), 4u);
  }

  // Ctrl+F goes to the search box; the text filters the tree; Esc clears it
  // and the same command is current, in the whole tree again.
  t2.Model().WybierzNode(t2.Model().ElementPolecenia(3));  // VornMsg 6
  const auto wszystkie = ::SendMessageW(t2.Drzewo(), TVM_GETCOUNT, 0, 0);
  ASSERT_TRUE(Skrot({a, b}, 'F', [&] { return ::GetFocus() == b->PoleSzukania(); }));
  ::SetWindowTextW(b->PoleSzukania(), L"ZOLW");
  PompujOkna({a, b}, 50);
  // Both "żółw" commands with their actions, and the current command (kept in view).
  EXPECT_EQ(::SendMessageW(t2.Drzewo(), TVM_GETCOUNT, 0, 0), 6);
  // Ctrl+Z in the box is the box's own: the data stays.
  Skrot({a, b}, 'Z', [] { return true; });
  EXPECT_EQ(t2.Model().Dane().Pol.size(), 4u);
  std::vector<INPUT> esc{Klawisz(VK_ESCAPE, false), Klawisz(VK_ESCAPE, true)};
  ::SendInput(static_cast<UINT>(esc.size()), esc.data(), sizeof(INPUT));
  for (int i = 0; i < 300 && ::GetWindowTextLengthW(b->PoleSzukania()) > 0; ++i) PompujOkna({a, b}, 10);
  EXPECT_EQ(::GetWindowTextLengthW(b->PoleSzukania()), 0);
  EXPECT_EQ(::SendMessageW(t2.Drzewo(), TVM_GETCOUNT, 0, 0), wszystkie);
  EXPECT_EQ(t2.Model().BiezNode().pol, 3);
}

}  // namespace
}  // namespace vorn::test

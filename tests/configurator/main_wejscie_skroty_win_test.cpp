// The editor's shortcuts typed for real (SendInput; runs alone: it needs the
// keyboard focus): one key of each way a key takes (the tree's own keys, the
// window's keys on the tree, the accelerators, the search box), each waited for
// until it is handled. Which key does what where is the routing table's, tested
// natively; what the edits do is the model's.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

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

// Presses vk with the modifiers held, then runs the editor's loop until
// obsluzony holds (at most 3 s).
bool Nacisnij(vk::TOknoGlowne& okno, std::initializer_list<WORD> wcisniete, WORD vk,
              const std::function<bool()>& obsluzony) {
  std::vector<INPUT> wej;
  for (WORD m : wcisniete) wej.push_back(Klawisz(m, false));
  wej.push_back(Klawisz(vk, false));
  wej.push_back(Klawisz(vk, true));
  for (auto it = std::rbegin(wcisniete); it != std::rend(wcisniete); ++it) wej.push_back(Klawisz(*it, true));
  ::SendInput(static_cast<UINT>(wej.size()), wej.data(), sizeof(INPUT));
  const DWORD koniec = ::GetTickCount() + 3000;
  do {
    PompujOkna({&okno}, 10);
    if (obsluzony()) return true;
  } while (static_cast<LONG>(koniec - ::GetTickCount()) > 0);
  return false;
}

std::vector<int> Wiadomosci(const TWszystkieDane& d) {
  std::vector<int> w;
  for (const TPolecenie& p : d.Pol) w.push_back(p.kl.typ == tkKey ? -1 : p.kl.dm_Msg);
  return w;
}

bool Wlaczony(HWND pasek, int id) { return ::SendMessageW(pasek, TB_ISBUTTONENABLED, id, 0) != 0; }

TEST(OknoGlowneSkroty, EachWayAKeyTakesIsHandled) {
  TOknoTestowe t(Dane(), 0, true);
  ASSERT_TRUE(t.ok);
  vk::TOknoGlowne& o = *t.okno;
  NaWierzch(t);
  const auto kolejnosc = [&](std::vector<int> w) { return [&, w] { return Wiadomosci(t.Model().Dane()) == w; }; };

  EXPECT_FALSE(Wlaczony(o.PasekNarzedzi(), vk::IdCofnij));
  // The tree's own key: Ctrl+Down moves the key command down; the toolbar follows.
  t.Model().WybierzNode(t.Model().ElementPolecenia(0));
  ASSERT_TRUE(Nacisnij(o, {VK_CONTROL}, VK_DOWN, kolejnosc({5, -1, 6}))) << "Ctrl+Down";
  EXPECT_TRUE(Wlaczony(o.PasekNarzedzi(), vk::IdCofnij));
  // The window's keys on the tree: undo and redo.
  ASSERT_TRUE(Nacisnij(o, {VK_CONTROL}, 'Z', kolejnosc({-1, 5, 6}))) << "Ctrl+Z";
  EXPECT_EQ(t.Model().BiezNode().pol, 0);
  EXPECT_FALSE(t.Model().Zmod());
  EXPECT_TRUE(Wlaczony(o.PasekNarzedzi(), vk::IdPonow));
  ASSERT_TRUE(Nacisnij(o, {VK_CONTROL}, 'Y', kolejnosc({5, -1, 6}))) << "Ctrl+Y";
  ASSERT_EQ(t.Model().BiezNode().pol, 1);

  // Copy and paste through the system's clipboard.
  vk::ZapiszSchowek(o.Uchwyt(), u"");
  ASSERT_TRUE(Nacisnij(o, {VK_CONTROL}, 'C', [&] {
    const auto s = vk::CzytajSchowek(o.Uchwyt());
    return s && !s->empty();
  })) << "Ctrl+C";
  ASSERT_TRUE(Nacisnij(o, {VK_CONTROL}, 'V', kolejnosc({5, -1, -1, 6}))) << "Ctrl+V";
  EXPECT_EQ(t.Model().BiezNode().pol, 2);

  // An accelerator: Ctrl+F to the search box; what is typed there filters the tree.
  const auto wszystkie = ::SendMessageW(t.Drzewo(), TVM_GETCOUNT, 0, 0);
  ASSERT_TRUE(Nacisnij(o, {VK_CONTROL}, 'F', [&] { return ::GetFocus() == o.PoleSzukania(); })) << "Ctrl+F";
  for (WORD litera : {'Z', 'O', 'L'}) {
    ASSERT_TRUE(Nacisnij(o, {}, litera, [&] { return ::GetWindowTextLengthW(o.PoleSzukania()) > 0; }));
  }
  ASSERT_TRUE(Nacisnij(o, {}, 'W', [&] { return ::GetWindowTextLengthW(o.PoleSzukania()) == 4; }));
  EXPECT_LT(::SendMessageW(t.Drzewo(), TVM_GETCOUNT, 0, 0), wszystkie);
  // Ctrl+Z there is the box's own. Esc empties the box: the whole tree again,
  // the same command current; Down goes on to the tree. Keys are handled in
  // the order they come: once Down is, so are the two before it.
  ASSERT_TRUE(Nacisnij(o, {VK_CONTROL}, 'Z', [] { return true; }));
  ASSERT_TRUE(Nacisnij(o, {}, VK_ESCAPE, [&] { return ::GetWindowTextLengthW(o.PoleSzukania()) == 0; })) << "Esc";
  ASSERT_TRUE(Nacisnij(o, {}, VK_DOWN, [&] { return ::GetFocus() == t.Drzewo(); })) << "Down in the search box";
  EXPECT_EQ(Wiadomosci(t.Model().Dane()), (std::vector<int>{5, -1, -1, 6})) << "Ctrl+Z in the search box";
  EXPECT_EQ(::SendMessageW(t.Drzewo(), TVM_GETCOUNT, 0, 0), wszystkie);
  EXPECT_EQ(t.Model().BiezNode().pol, 2);
}

}  // namespace
}  // namespace vorn::test

// Drag and drop on the real tree with input from SendInput (runs alone: it needs
// the mouse and the foreground). The press and the moves go in one SendInput
// call: the tree's drag detection runs a loop of its own that must find them
// queued.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/configurator/main_okno_win.h"

namespace vorn::test {
namespace {

// 0 Key: IfVar; Run (expanded)
// 1 VornMsg 5: SetVar (expanded)
TWszystkieDane Dane() {
  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = tkKey;
  TWarunek w;
  w.typ = twIfVar;
  p.war.push_back(w);
  TRozkaz r;
  r.typ = trRun;
  p.rozk.push_back(r);
  p.expanded = true;
  d.Pol.push_back(p);
  p = {};
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = 5;
  r = {};
  r.typ = trSetVar;
  p.rozk.push_back(r);
  p.expanded = true;
  d.Pol.push_back(p);
  return d;
}

// Positions of the nodes in Dane(), counted from the top: a command, its conditions, its actions,
// then the next command. Adding a node there shifts the numbers after it.
enum : TElement { ePol0 = 0, eWar0 = 1, eRun = 2, ePol1 = 3, eSetVar = 4 };

INPUT Mysz(POINT p, DWORD flagi) {
  INPUT i{};
  i.type = INPUT_MOUSE;
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  // Absolute mouse input runs from 0 to 65535 across the primary screen. With a width of 1920, x =
  // 1919 gives 65535 and x = 960 gives 32784. The LL keeps the product in 64 bits.
  i.mi.dx = static_cast<LONG>((p.x * 65535LL) / (w - 1));
  i.mi.dy = static_cast<LONG>((p.y * 65535LL) / (h - 1));
  // The move flag is in every event, so a press or a release also carries the pointer to p.
  i.mi.dwFlags = flagi | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return i;
}

POINT Srodek(TOknoTestowe& t, TElement e) {
  RECT r{};
  // TVM_GETITEMRECT reads the item's handle from the same RECT it then fills, so r has to hold the
  // item before the call.
  r = vk::ZadanieProstokata(t.okno->Drzewo().Pozycja(e));
  ::SendMessageW(t.Drzewo(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  POINT p{r.left + 6, (r.top + r.bottom) / 2};
  ::ClientToScreen(t.Drzewo(), &p);
  return p;
}

void Przeciagnij(TOknoTestowe& t, TElement z, TElement cel, bool ctrl) {
  const POINT a = Srodek(t, z), b = Srodek(t, cel);
  std::vector<INPUT> wej;
  wej.push_back(Mysz(a, 0));
  wej.push_back(Mysz(a, MOUSEEVENTF_LEFTDOWN));
  for (int i = 1; i <= 8; ++i) {
    // The extra pixel makes even a purely vertical drag differ from the press in x. From (100, 50)
    // to (100, 90) the first move goes to (101, 55) and the eighth to (101, 90).
    wej.push_back(Mysz(POINT{a.x + (b.x - a.x) * i / 8 + 1, a.y + (b.y - a.y) * i / 8}, 0));
  }
  ::SendInput(static_cast<UINT>(wej.size()), wej.data(), sizeof(INPUT));
  // The release is sent separately, once the drag is under way; queued with the press it could end
  // the gesture before the tree reports a drag.
  ASSERT_TRUE(CzekajNa([&] { return t.okno->Drzewo().Przeciaganie(); }, 3000)) << "no drag started";
  wej.clear();
  wej.push_back(Mysz(b, 0));
  // Ctrl goes down after the drag has started and up after the release, so it is held at the
  // moment of the drop, which decides between copy and move.
  if (ctrl) wej.push_back(Klawisz(VK_CONTROL, false));
  wej.push_back(Mysz(b, MOUSEEVENTF_LEFTUP));
  if (ctrl) wej.push_back(Klawisz(VK_CONTROL, true));
  ::SendInput(static_cast<UINT>(wej.size()), wej.data(), sizeof(INPUT));
  EXPECT_TRUE(CzekajNa([&] { return !t.okno->Drzewo().Przeciaganie(); }, 3000)) << "drag did not end";
  Pompuj(50);
}

struct TPrzypadek {
  const char* nazwa;
  TElement zrodlo, cel;
  bool ctrl;
  // Kinds of each command after the drop: trigger, conditions, -1, actions.
  std::vector<std::vector<int>> wynik;
  bool zmod;
};

TEST(OknoGlowneWejscie, DragAndDropMovesAndCopies) {
  const TPrzypadek przypadki[] = {
      {"condition onto another command's action: appended there", eWar0, eSetVar, false,
       {{tkKey, -1, trRun}, {tkVornMsg, twIfVar, -1, trSetVar}}, true},
      {"Ctrl: action copied before another action", eRun, eSetVar, true,
       {{tkKey, twIfVar, -1, trRun}, {tkVornMsg, -1, trRun, trSetVar}}, true},
      {"command onto the first command: moved before it", ePol1, ePol0, false,
       {{tkVornMsg, -1, trSetVar}, {tkKey, twIfVar, -1, trRun}}, true},
      {"Ctrl: command copied", ePol1, ePol0, true,
       {{tkVornMsg, -1, trSetVar}, {tkKey, twIfVar, -1, trRun}, {tkVornMsg, -1, trSetVar}}, true},
      {"command onto a condition: nothing", ePol1, eWar0, false,
       {{tkKey, twIfVar, -1, trRun}, {tkVornMsg, -1, trSetVar}}, false},
  };
  for (const auto& p : przypadki) {
    SCOPED_TRACE(p.nazwa);
    // A new window and new data for each case, so no drop builds on the one before.
    TOknoTestowe t(Dane(), 0, true);
    ASSERT_TRUE(t.ok);
    ::SetWindowPos(t.okno->Uchwyt(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(t.okno->Uchwyt());
    Pompuj(50);
    Przeciagnij(t, p.zrodlo, p.cel, p.ctrl);
    std::vector<std::vector<int>> jest;
    for (const TPolecenie& pol : t.Model().Dane().Pol) {
      // Puts a command in the form of wynik: the untouched first command becomes {tkKey, twIfVar,
      // -1, trRun}. The -1 stays even with no conditions, which tells a condition from an action
      // by its side.
      std::vector<int> r{pol.kl.typ};
      for (const TWarunek& w : pol.war) r.push_back(w.typ);
      r.push_back(-1);
      for (const TRozkaz& x : pol.rozk) r.push_back(x.typ);
      jest.push_back(r);
    }
    EXPECT_EQ(jest, p.wynik);
    // A refused drop must also leave the data unmarked as changed, not just equal.
    EXPECT_EQ(t.Model().Zmod(), p.zmod);
  }
}

}  // namespace
}  // namespace vorn::test

// The key picker with the keyboard handed over the way the engine hands it
// (SendInput; runs alone: it needs the keyboard): a low-level hook on a thread
// of its own stands in for the engine, swallows each key while the editor asks
// for capture (message 1025) and sends it to the editor as WM_COPYDATA.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/v_WM.h"
#include "common/v_proc.h"
#include "configurator/vk_KeyForm.h"
#include "configurator/vk_KeyForm_win.h"
#include "tests/configurator/main_okno_win.h"
#include "xml/rvXML_text.h"

namespace vorn::test {
namespace {

// Opens the real key picker in the editor and drives it from inside its own modal loop, while a
// second thread stands between the keyboard and the editor. That thread learns the target window
// from a posted message, and its hook reads the same atomic to choose between handing a key over
// and letting it through. Uruchom clicks the page's button and stays in that call until the picker
// closes, so the test's steps run from a thread timer meanwhile. The engine object must be built
// before the editor, which is given its thread id.
class TSilnikPrzechwytu {
 public:
  TSilnikPrzechwytu() {
    HANDLE gotowy = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    watek_ = std::thread([this, gotowy] {
      // The PeekMessage call makes Windows create this thread's message queue. Without it a
      // message posted to id_ right after the constructor returns could be lost.
      MSG m;
      ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
      akt_ = this;
      // Windows calls a low-level hook on the thread that installed it, while that thread waits
      // for messages, so the loop below also keeps the hook running.
      HHOOK hak = ::SetWindowsHookExW(WH_KEYBOARD_LL, &TSilnikPrzechwytu::Hak, ::GetModuleHandleW(nullptr), 0);
      id_ = ::GetCurrentThreadId();
      ::SetEvent(gotowy);
      while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        // A message posted to a thread has no window, so it is read here and not dispatched.
        // wParam is the window to send keys to, and 0 ends the capture.
        if (m.message == WmVornPrzechwyt) okno_ = m.wParam;
      }
      okno_ = 0;
      if (hak != nullptr) ::UnhookWindowsHookEx(hak);
    });
    ::WaitForSingleObject(gotowy, 5000);
    ::CloseHandle(gotowy);
  }
  ~TSilnikPrzechwytu() {
    // A test may have stopped the thread already; the join then has nothing more to wait for. akt_
    // is cleared only after the join, because the hook reads it on that thread.
    Zatrzymaj();
    watek_.join();
    akt_ = nullptr;
  }
  std::uint32_t Id() const { return id_; }
  // The window keys go to now; 0 while the editor does not capture.
  WPARAM Okno() const { return okno_; }
  void Zatrzymaj() { ::PostThreadMessageW(id_, WM_QUIT, 0, 0); }

 private:
  static LRESULT CALLBACK Hak(int kod, WPARAM w, LPARAM l) {
    TSilnikPrzechwytu* s = akt_;
    // With okno_ at 0 the key goes on to the system, which is how typing reaches the search field.
    if (kod == HC_ACTION && s != nullptr && s->okno_ != 0) {
      const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(l);
      const TKeyCopyData kcd{{k->vkCode, k->scanCode}, k->flags, (k->flags & LLKHF_UP) == 0};
      TKeyCopyDataBajty b = SpakujKeyCopyData(kcd);
      // The send waits up to 2 s for the editor's thread to take the key, so keys arrive one after
      // another in the order pressed.
      COPYDATASTRUCT cds{0, static_cast<DWORD>(b.size()), b.data()};
      ::SendMessageTimeoutW(reinterpret_cast<HWND>(s->okno_.load()), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds),
                            SMTO_NORMAL, 2000, nullptr);
      // A nonzero result swallows the key; otherwise the focused control would get it a second
      // time.
      return 1;
    }
    return ::CallNextHookEx(nullptr, kod, w, l);
  }
  // Static because a hook procedure gets no pointer of its own, so one object of this class can
  // serve at a time.
  static inline std::atomic<TSilnikPrzechwytu*> akt_{nullptr};
  std::thread watek_;
  std::uint32_t id_ = 0;
  // Written by the hook's thread and polled by the test's, hence atomic. id_ needs no such care:
  // it is written before the event that the constructor waits for.
  std::atomic<WPARAM> okno_{0};
};

// The second value of each pair is true for a release. One SendInput call keeps other input from
// getting in between the keys.
void Wyslij(std::initializer_list<std::pair<WORD, bool>> klawisze) {
  std::vector<INPUT> wej;
  for (const auto& [vk, gora] : klawisze) wej.push_back(Klawisz(vk, gora));
  ::SendInput(static_cast<UINT>(wej.size()), wej.data(), sizeof(INPUT));
}

// Null until the picker is visible, so ticks that come before it opens do nothing.
HWND Picker() {
  HWND znaleziony = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM l) -> BOOL {
        wchar_t t[32] = {};
        ::GetWindowTextW(h, t, 32);
        if (std::wstring(t) == L"Key" && ::IsWindowVisible(h)) {
          *reinterpret_cast<HWND*>(l) = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&znaleziony));
  return znaleziony;
}

// Steps one per timer tick inside the picker's own loop; a step returns
// false to be asked again. Bounded: the picker is ended after 8 s.
struct TKroki {
  std::vector<std::function<bool(HWND)>> kroki;
  // Index of the step to ask next; equal to kroki.size() once all have passed.
  std::size_t nastepny = 0;
  int tiki = 0;
};
TKroki* g_kroki = nullptr;

void CALLBACK Tik(HWND, UINT, UINT_PTR, DWORD) {
  if (g_kroki == nullptr) return;
  HWND h = Picker();
  if (h == nullptr) return;
  // At 10 ms a tick, tick 801 ends the picker. Uruchom then finds tiki above 800 and reports it,
  // so the two limits must stay equal.
  if (++g_kroki->tiki > 800) {
    ::EndDialog(h, IDABORT);
    return;
  }
  // At most one step passes per tick, so the picker's loop can handle the input of one step before
  // the next looks at the result. After the last step the ticks only count until the picker
  // closes.
  if (g_kroki->nastepny < g_kroki->kroki.size() && g_kroki->kroki[g_kroki->nastepny](h)) ++g_kroki->nastepny;
}

// Clicks the key button of the command's page with the steps answering the picker.
void Uruchom(TOknoTestowe& t, TKroki& k) {
  t.Model().WybierzNode(t.Model().ElementPolecenia(0));
  Pompuj();
  HWND zmien = t.okno->Strony().Kontrolka(StronaKlawisza(tkKey), u"I_Key_Zmien");
  ASSERT_NE(zmien, nullptr);
  // Set before the timer starts, since the click below does not return until the picker has
  // closed.
  g_kroki = &k;
  const UINT_PTR zegar = ::SetTimer(nullptr, 0, 10, &Tik);
  ::SendMessageW(zmien, BM_CLICK, 0, 0);
  ::KillTimer(nullptr, zegar);
  g_kroki = nullptr;
  EXPECT_LE(k.tiki, 800) << "the picker did not close";
  EXPECT_EQ(k.nastepny, k.kroki.size()) << "closed before its steps ran";
}

// Both the starting data and, in the Esc test, the result expected after cancelling.
TWszystkieDane JedenKlawisz() {
  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = tkKey;
  p.kl.k_Key = {'A', 30};
  p.expanded = true;
  d.Pol.push_back(p);
  return d;
}

HWND El(HWND d, int id) { return ::GetDlgItem(d, id); }
int Wiersze(HWND d) { return static_cast<int>(::SendMessageW(El(d, vk::IdKeyFormLista), LB_GETCOUNT, 0, 0)); }

TEST(KeyFormWejscie, EscLeavesTabMovesOnAndTheSearchFieldTakesTyping) {
  TSilnikPrzechwytu silnik;
  TOknoTestowe t(JedenKlawisz(), silnik.Id(), true);
  ASSERT_TRUE(t.ok);
  const WPARAM glowne = reinterpret_cast<WPARAM>(t.okno->Uchwyt());
  TKroki k{{
      [&](HWND d) {
        // Keys sent before the capture is on would bypass the hook. The capture names the main
        // window, not the picker, so that is the handle to wait for.
        if (silnik.Okno() != glowne) return false;
        ::SetForegroundWindow(d);
        ::SetFocus(El(d, vk::IdKeyFormLista));
        EXPECT_EQ(vk::TekstOkna(El(d, vk::IdKeyFormInfo)), InfoKlawisza());
        Wyslij({{'K', false}, {'K', true}, {VK_TAB, false}, {VK_TAB, true}});
        return true;
      },
      // K is recorded; Tab is not, it moves the focus on.
      [&](HWND d) { return Wiersze(d) == 1 && ::GetFocus() != El(d, vk::IdKeyFormLista); },
      [&](HWND d) {
        ::SetFocus(El(d, vk::IdKeyFormFiltr));
        return true;
      },
      [&](HWND) { return silnik.Okno() == 0; },  // the engine stops handing keys over
      [&](HWND) {
        Wyslij({{'F', false}, {'F', true}, {'5', false}, {'5', true}});
        return true;
      },
      [&](HWND d) { return vk::TekstOkna(El(d, vk::IdKeyFormFiltr)) == u"f5"; },
      [&](HWND d) {
        // Still just the row of K: F and 5 went to the search field and were not recorded.
        EXPECT_EQ(Wiersze(d), 1);
        ::SetFocus(El(d, vk::IdKeyFormLista));
        return true;
      },
      [&](HWND) { return silnik.Okno() == glowne; },
      [&](HWND) {
        // Sent with the capture on again, so Esc has to close the picker by way of the hook's
        // message.
        Wyslij({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
        return true;
      },
  }};
  Uruchom(t, k);
  EXPECT_EQ(t.Model().Dane(), JedenKlawisz());  // closed as "Anuluj"
  // The end of the capture is a message to another thread, so it may arrive after the picker has
  // closed.
  EXPECT_TRUE(CzekajNa([&] { return silnik.Okno() == 0; }));
}

TEST(KeyFormWejscie, ShortcutInOneGoAndTheEngineStoppingIsSaid) {
  TSilnikPrzechwytu silnik;
  TOknoTestowe t(JedenKlawisz(), silnik.Id(), true);
  ASSERT_TRUE(t.ok);
  const WPARAM glowne = reinterpret_cast<WPARAM>(t.okno->Uchwyt());
  TKroki k{{
      [&](HWND d) {
        if (silnik.Okno() != glowne) return false;
        ::SetForegroundWindow(d);
        EXPECT_FALSE(::IsWindowVisible(El(d, vk::IdKeyFormSkrot)));
        // K goes down and up while both modifiers are held. The six events give three rows, one
        // per key.
        Wyslij({{VK_LCONTROL, false}, {VK_LSHIFT, false}, {'K', false}, {'K', true}, {VK_LSHIFT, true},
                {VK_LCONTROL, true}});
        return true;
      },
      [&](HWND d) { return ::IsWindowVisible(El(d, vk::IdKeyFormSkrot)) != FALSE; },
      [&](HWND d) {
        EXPECT_EQ(rvxml::ToUtf8(vk::TekstOkna(El(d, vk::IdKeyFormSkrot))), "Użyj jako skrót: Ctrl+Shift+K");
        EXPECT_EQ(Wiersze(d), 3);
        // Ends the engine's thread while the picker is open; the next step waits for the picker to
        // notice and say so.
        silnik.Zatrzymaj();
        return true;
      },
      [&](HWND d) { return vk::TekstOkna(El(d, vk::IdKeyFormInfo)) == TekstKeyFormKlawiszBezSilnika; },
      [&](HWND d) {
        ::SendMessageW(El(d, vk::IdKeyFormSkrot), BM_CLICK, 0, 0);
        return true;
      },
  }};
  Uruchom(t, k);
  const TPolecenie& p = t.Model().Dane().Pol[0];
  EXPECT_EQ(p.kl.k_Key.vkCode, static_cast<std::uint32_t>('K'));
  // The last key became the trigger and each held modifier a condition, in the order they were
  // pressed.
  ASSERT_EQ(p.war.size(), 2u);
  EXPECT_EQ(OpisWarunku(p.war[0]), u"CONTROL (17), wciśnięty");
  EXPECT_EQ(OpisWarunku(p.war[1]), u"SHIFT  (16), wciśnięty");
  EXPECT_TRUE(t.Model().Zmod());
  EXPECT_EQ(t.Model().BiezNode().typ, tnPol);
}

}  // namespace
}  // namespace vorn::test

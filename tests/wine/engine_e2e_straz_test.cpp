// The watch over the hooks, with the engine's Windows layer running in this
// process: a keyboard hook that the system dropped without a word (here removed
// behind the layer's back) is noticed from the unseen input and installed again
// within five seconds, and the commands fire again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/v_WM.h"
#include "engine/v_defHook.h"
#include "engine/vo_host.h"
#include "tests/wine/engine_e2e.h"

namespace vorn::e2e {
namespace {

constexpr UINT WmUsunHak = WM_APP;
constexpr UINT WmKoniec = WM_APP + 1;
constexpr std::uint16_t ScH = 0x23;

// The engine's main thread as the program runs it: arm, watch, message loop.
class TSilnikWWatku {
 public:
  explicit TSilnikWWatku(TWszystkieDane dane) {
    gotowy_ = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    watek_ = std::thread([this, dane = std::move(dane)]() mutable {
      MSG m;
      ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
      TSilnikWin program(u"C:\\Vorn\\Vorn.exe", ::GetCurrentThreadId());
      program.Silnik().Zaladuj(std::move(dane));
      program.Silnik().Uzbroj();
      UruchomStrazHakow();
      id_ = ::GetCurrentThreadId();
      ::SetEvent(gotowy_);
      while (::GetMessageW(&m, nullptr, 0, 0) > 0 && m.message != WmKoniec) {
        if (m.message == WmUsunHak) {
          ::UnhookWindowsHookEx(reinterpret_cast<HHOOK>(UchwytHakaKlawiatury()));
          ::SetEvent(gotowy_);
        } else if (m.message >= WmVornPrzechwyt && m.message <= WmVornInterwal) {
          program.Silnik().ObsluzKomunikat(m.message, m.wParam, m.lParam);
        } else {
          ::DispatchMessageW(&m);
        }
      }
      ZatrzymajStrazHakow();
    });
    ::WaitForSingleObject(gotowy_, kCzekajMs);
  }
  ~TSilnikWWatku() {
    ::PostThreadMessageW(id_, WmKoniec, 0, 0);
    watek_.join();
    ::CloseHandle(gotowy_);
  }
  void UsunHakPoCichu() {
    ::PostThreadMessageW(id_, WmUsunHak, 0, 0);
    ::WaitForSingleObject(gotowy_, kCzekajMs);
  }

 private:
  HANDLE gotowy_ = nullptr;
  DWORD id_ = 0;
  std::thread watek_;
};

TEST(EngineHookWatch, ADroppedKeyboardHookIsInstalledAgainWithinFiveSeconds) {
  ASSERT_TRUE(BrakSilnika());
  TPodglad& podglad = TPodglad::Instancja();
  podglad.Wyczysc();
  TSilnikWWatku silnik(Konfiguracja({KlawiszP('H', ScH, {MapKey('J', tmkPress)})}));
  podglad.CzekajNaWcisniecie(VkUzbrojony);
  podglad.Wyczysc();

  Nacisnij('H', ScH);
  ASSERT_EQ(Opisy(podglad.DoZnacznika()), Wcisniecie('J', 1));

  silnik.UsunHakPoCichu();
  const DWORD start = ::GetTickCount();
  Nacisnij('H', ScH);
  EXPECT_EQ(Opisy(podglad.DoZnacznika()), Wcisniecie('H')) << "with its hook gone the engine sees nothing";

  std::vector<std::string> ostatnie;
  DWORD naprawiony = 0;
  while (::GetTickCount() - start < 8000) {
    ::Sleep(250);
    Nacisnij('H', ScH);
    ostatnie = Opisy(podglad.DoZnacznika());
    if (ostatnie == Wcisniecie('J', 1)) {
      naprawiony = ::GetTickCount() - start;
      break;
    }
  }
  ASSERT_NE(naprawiony, 0u) << "the hook was not installed again within 8 s; the last key gave "
                            << ::testing::PrintToString(ostatnie);
  EXPECT_LE(naprawiony, 5000u) << "ms from the first unseen key to a working hook";
}

}  // namespace
}  // namespace vorn::e2e

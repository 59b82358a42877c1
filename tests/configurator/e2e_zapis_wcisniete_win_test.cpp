// Ctrl+S in the editor while the real engine runs: the save puts commands on
// the very keys still held (S and Left Ctrl), and the engine reloads before
// they come up. Their key-ups must still reach the system, or the desktop is
// left with Ctrl and S held down.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "configurator/vk_MainForm_win.h"
#include "tests/configurator/e2e_konfig_win.h"
#include "tests/configurator/main_okno_win.h"
#include "tests/wine/engine_e2e.h"

namespace vorn {
namespace {

constexpr DWORD kKrokMs = 5000;

std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

TEST(EditorSaveWithEngine, CtrlSThatPutsCommandsOnTheHeldKeysLeavesNoKeyDown) {
  if (test::JestemKonfigiem()) GTEST_SKIP() << "the child runs only its own scenario";
  ASSERT_TRUE(e2e::BrakSilnika());
  e2e::TSilnikTestowy silnik(e2e::Konfiguracja({}));
  ASSERT_TRUE(silnik.Start());
  test::TSkrzynki skrzynki;
  vk::UstawStanFormDialogow(false);
  vk::TOknoGlowne okno(TSilnik{silnik.IdWatku(), U16(silnik.Exe())},
                       vk::TOpcjeOkna{.stanFormy = false, .konczyPetle = false});
  ASSERT_TRUE(okno.Utworz());
  // The editor's own loop: its shortcuts come before translation.
  const auto czekajNa = [&](const std::function<bool()>& warunek) {
    for (const DWORD t0 = ::GetTickCount(); ::GetTickCount() - t0 < kKrokMs; ::Sleep(5)) {
      MSG m;
      while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (okno.PrzetworzKomunikat(m)) continue;
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
      }
      if (warunek()) return true;
    }
    return false;
  };
  const WORD scanS = static_cast<WORD>(::MapVirtualKeyW('S', MAPVK_VK_TO_VSC));
  const WORD scanCtrl = static_cast<WORD>(::MapVirtualKeyW(VK_LCONTROL, MAPVK_VK_TO_VSC));
  okno.Model().DaneDoZmiany().Pol.push_back(test::KlawiszP('S', scanS, {test::MapKey('D', tmkAuto)}));
  okno.Model().DaneDoZmiany().Pol.push_back(test::KlawiszP(VK_LCONTROL, scanCtrl, {test::Schowek(u"ctrl")}));
  okno.Model().UstawZmod();
  ASSERT_TRUE(czekajNa([&] {
    ::SetForegroundWindow(okno.Uchwyt());
    return ::GetForegroundWindow() == okno.Uchwyt();
  })) << "the editor cannot take the foreground";

  e2e::TPodglad& podglad = e2e::TPodglad::Instancja();
  podglad.Wyczysc();
  std::vector<INPUT> wej = {test::Klawisz(VK_LCONTROL, false), test::Klawisz('S', false)};
  ASSERT_EQ(::SendInput(2, wej.data(), sizeof(INPUT)), 2u);
  const std::size_t ile = okno.Model().Dane().Pol.size();
  ASSERT_TRUE(czekajNa([&] {
    TWszystkieDane zapisane;
    CzytajPlikDanych(zapisane, U16(silnik.Exe()));
    return zapisane.Pol.size() == ile;
  })) << "Ctrl+S did not save";
  EXPECT_TRUE(skrzynki.Widziane().empty()) << "a message box while saving";
  silnik.Synchronizuj();  // the reload the save asked for is done

  wej = {test::Klawisz('S', true), test::Klawisz(VK_LCONTROL, true)};
  ASSERT_EQ(::SendInput(2, wej.data(), sizeof(INPUT)), 2u);
  const std::vector<std::string> puszczone = {e2e::Klaw(false, 'S'), e2e::Klaw(false, VK_LCONTROL)};
  EXPECT_TRUE(czekajNa([&] {
    std::vector<std::string> ups;
    for (const std::string& o : e2e::Opisy(podglad.Pobierz()))
      if (o.starts_with("up ")) ups.push_back(o);
    return ups == puszczone;
  })) << "expected the key-ups " << ::testing::PrintToString(puszczone) << " to pass, seen "
      << ::testing::PrintToString(e2e::Opisy(podglad.Pobierz()));
  for (const int vk : {VK_LCONTROL, VK_CONTROL, static_cast<int>('S'), static_cast<int>('D')})
    EXPECT_EQ(::GetAsyncKeyState(vk) & 0x8000, 0) << "key " << vk << " left down";
  EXPECT_TRUE(silnik.Zamknij());
}

}  // namespace
}  // namespace vorn

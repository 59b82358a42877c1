// The real engine on the desktop's input: what it swallows, what it passes and
// what it synthesizes, in the order the system delivers it; VornMsg firing
// message commands; reload.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/v_WM.h"
#include "engine/vo_def.h"
#include "tests/wine/engine_e2e.h"

namespace vorn::e2e {
namespace {

using Lista = std::vector<std::string>;

// Set-1 scan codes of the letters the tests type.
constexpr std::uint16_t ScA = 0x1E, ScB = 0x30, ScD = 0x20, ScE = 0x12, ScH = 0x23;

// A fatal assertion in SetUp keeps the test body from running, so no engine is started by these
// tests unless BrakSilnika() returns true first.
class EngineE2E : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(BrakSilnika()); }
};

TEST_F(EngineE2E, KeysAreSwallowedPassedAndSynthesizedInOrder) {
  TPolecenia pol;
  pol.push_back(KlawiszP('A', ScA, {UstawZmienna(u"x", 1)}));
  pol.push_back(KlawiszP('B', ScB, {Przepusc()}));
  // The list order is the press order. Ctrl must go down before C and come up after it, or the
  // application would see a plain C; releasing in reverse order keeps Ctrl around the whole press.
  pol.push_back(KlawiszP('D', ScD, {SysKey(ksLCtrl, tmkAuto), MapKey('C', tmkAuto)}));
  pol.push_back(KlawiszP('E', ScE, {MapKey('X', tmkPress)}));
  // Synthesized keys carry scan code 0, so this command fires on its own output.
  pol.push_back(KlawiszP('G', 0, {MapKey('G', tmkPress)}));
  TSilnikTestowy silnik(Konfiguracja(std::move(pol)));
  ASSERT_TRUE(silnik.Start());

  // Each synthesized G triggers the command again and is swallowed until the nesting limit is
  // reached. The one press expected to come out is the first beyond it: with a limit of 3 it would
  // carry depth 4.
  const int glebiej = MaksZagniezdzenie + 1;
  struct Przypadek {
    const char* nazwa;
    std::uint8_t vk;
    std::uint16_t scan;
    Lista oczekiwane;
  } przypadki[] = {
      {"a matched key without trUnblockKey is swallowed, down and up", 'A', ScA, {}},
      {"trUnblockKey lets both events through", 'B', ScB, Wcisniecie('B')},
      {"Ctrl+C: actions forward at key-down, backward at key-up",
       'D',
       ScD,
       {Klaw(true, VK_LCONTROL, 1, true), Klaw(true, 'C', 1), Klaw(false, 'C', 1), Klaw(false, VK_LCONTROL, 1, true)}},
      {"tmkPress sends a whole press at key-down and nothing at key-up", 'E', ScE, Wcisniecie('X', 1)},
      {"the same virtual key with another scan code does not match", 'A', 0x1F, Wcisniecie('A')},
      {"a key no command takes passes", 'H', ScH, Wcisniecie('H')},
      {"a command that synthesizes its own trigger nests a bounded number of times", 'G', 0,
       Wcisniecie('G', glebiej)},
  };
  // The test compares the hooks' events with what its own window receives, so that window needs
  // the focus before the first key.
  ASSERT_TRUE(TPodglad::Instancja().Aktywuj()) << "the test's window cannot take the keyboard focus";
  for (const Przypadek& p : przypadki) {
    SCOPED_TRACE(p.nazwa);
    Nacisnij(p.vk, p.scan);
    std::vector<std::string> okno;
    // One call yields both lists, the events seen and, through okno, those the window got, so they
    // cover the same press and can be compared.
    const std::vector<TZdarzenie> widziane = TPodglad::Instancja().DoZnacznika(&okno);
    EXPECT_EQ(Opisy(widziane), p.oczekiwane);
    // What the hooks let through is what an application gets, and nothing else.
    EXPECT_EQ(okno, OpisyOkna(widziane));
  }
  // The events the engine makes carry the system's injected flag and its tag.
  Nacisnij('D', ScD);
  for (const TZdarzenie& z : TPodglad::Instancja().DoZnacznika()) {
    EXPECT_NE(z.flags & FlagaWstrzykniety, 0u) << Opis(z);
    // Depth 1 marks output of a command fired by a key that was not synthesized by the engine; it
    // is the same 1 the expected lists pass to Klaw and Wcisniecie.
    EXPECT_EQ(z.extra, ZnacznikWejscia(1)) << Opis(z);
  }
}

TEST_F(EngineE2E, VornMsgFiresEveryCommandOfItsNumber) {
  TPolecenia pol;
  // Number 5 is used twice with another command in between: both must fire, in configuration
  // order, Q before R.
  pol.push_back(PKomunikat(5, {MapKey('Q', tmkPress)}));
  pol.push_back(PKomunikat(0, {MapKey('S', tmkPress)}));
  pol.push_back(PKomunikat(5, {MapKey('R', tmkPress)}));
  pol.push_back(PKomunikat(-5, {MapKey('X', tmkPress)}));
  TSilnikTestowy silnik(Konfiguracja(std::move(pol)));
  ASSERT_TRUE(silnik.Start());

  // Empty or non-numeric text counts as 0 and fires S. Of "5 0" the first number alone is used, so
  // S stays silent, and -5 must keep its sign to reach X instead of Q and R.
  struct Przypadek {
    const wchar_t* argumenty;
    Lista oczekiwane;
  } przypadki[] = {
      {L"5", Wcisniecie('Q', 1) + Wcisniecie('R', 1)},
      {L"", Wcisniecie('S', 1)},
      {L"abc", Wcisniecie('S', 1)},
      {L"-5", Wcisniecie('X', 1)},
      {L"6", {}},
      {L"5 0", Wcisniecie('Q', 1) + Wcisniecie('R', 1)},
  };
  for (const Przypadek& p : przypadki) {
    SCOPED_TRACE(::testing::Message() << "VornMsg \"" << std::string(p.argumenty, p.argumenty + wcslen(p.argumenty))
                                      << "\"");
    // The exit code is 0 even for 6, which no command has: a number without a command is not an
    // error for the sender.
    EXPECT_EQ(UruchomICzekaj(SciezkaVornMsg(), p.argumenty, silnik.Folder().Sciezka()), 0);
    EXPECT_EQ(Opisy(silnik.Synchronizuj()), p.oczekiwane);
  }
}

TEST_F(EngineE2E, ReloadEmptiesTheVariablesRerunsTeInitAndReadsTheFileAgain) {
  TPolecenia pol;
  // Command 10 is the probe of this test: R comes out when the variable equals 1 and nothing does
  // when it is missing.
  pol.push_back(PKomunikat(10, {MapKey('R', tmkPress)}, {JesliZmienna(u"zmienna", tpRow, 1)}));
  pol.push_back(PKomunikat(11, {UstawZmienna(u"ZmIeNNa", 1)}));
  // The configuration is kept in dane because the test extends it later and writes it again.
  TWszystkieDane dane = Konfiguracja(pol);
  TSilnikTestowy silnik(dane);
  ASSERT_TRUE(silnik.Start());

  silnik.Wyslij(WmVornKomunikat, 10);
  EXPECT_EQ(Opisy(silnik.Synchronizuj()), Lista{}) << "the variable does not exist yet";
  silnik.Wyslij(WmVornKomunikat, 11);
  silnik.Wyslij(WmVornKomunikat, 10);
  EXPECT_EQ(Opisy(silnik.Synchronizuj()), Wcisniecie('R', 1)) << "set under another case of the name";

  // The running engine can learn of command 12 just by reading the file again, so its S below
  // proves the reread.
  dane.Pol.push_back(PKomunikat(12, {MapKey('S', tmkPress)}));
  silnik.Zapisz(dane);
  silnik.Wyslij(WmVornPrzeladuj);
  // The key from teInit shows that the reload has taken effect; the probes below must not be
  // answered by the old configuration.
  const auto poPrzeladowaniu = TPodglad::Instancja().CzekajNaWcisniecie(VkUzbrojony);
  EXPECT_EQ(Opisy(poPrzeladowaniu), Wcisniecie(VkUzbrojony, 1)) << "teInit runs again";
  silnik.Wyslij(WmVornKomunikat, 10);
  silnik.Wyslij(WmVornKomunikat, 12);
  // A single S checks two things: R is absent because the variable was emptied, and command 12
  // works.
  EXPECT_EQ(Opisy(silnik.Synchronizuj()), Wcisniecie('S', 1)) << "variables are gone, the new command is there";
}

// A save while keys are held (Ctrl+S in the editor): the new configuration
// puts commands on the held keys, yet each key-up still ends what its key-down
// began, and the desktop is left with no key down.
TEST_F(EngineE2E, KeysHeldAcrossASaveAreAllReleased) {
  constexpr std::uint16_t ScS = 0x1F, ScCtrl = 0x1D;
  TWszystkieDane dane = Konfiguracja({KlawiszP('A', ScA, {MapKey('C', tmkAuto)})});
  TSilnikTestowy silnik(dane);
  ASSERT_TRUE(silnik.Start());
  TPodglad& podglad = TPodglad::Instancja();
  ASSERT_TRUE(podglad.Aktywuj());
  // The third field is the key-up flag. Three keys go down and stay down, which is the state the
  // reload has to cope with.
  Wstrzyknij({{VK_LCONTROL, ScCtrl, false}, {'S', ScS, false}, {'A', ScA, false}});
  const Lista wcisniete = {Klaw(true, VK_LCONTROL), Klaw(true, 'S'), Klaw(true, 'C', 1)};
  // The reload may be sent only after the three key-downs have arrived, or the keys would not be
  // held across it.
  ASSERT_TRUE(podglad.Czekaj([&](const std::vector<TZdarzenie>& z) { return Opisy(z) == wcisniete; }))
      << "expected " << ::testing::PrintToString(wcisniete) << ", seen "
      << ::testing::PrintToString(Opisy(podglad.Pobierz()));
  podglad.Wyczysc();

  // Every held key now has a command. If a key-up were matched against these, a D would be
  // released that was never pressed and C would stay down.
  dane.Pol = Konfiguracja({KlawiszP('A', ScA, {MapKey('D', tmkAuto)}), KlawiszP('S', ScS, {MapKey('D', tmkAuto)}),
                           KlawiszP(VK_LCONTROL, ScCtrl, {Schowek(u"ctrl")})})
                 .Pol;
  silnik.Zapisz(dane);
  silnik.Wyslij(WmVornPrzeladuj);
  EXPECT_EQ(Opisy(podglad.CzekajNaWcisniecie(VkUzbrojony)), Wcisniecie(VkUzbrojony, 1));

  Wstrzyknij({{'A', ScA, true}, {'S', ScS, true}, {VK_LCONTROL, ScCtrl, true}});
  // A's release still ends the C its key-down began, with the tag of synthesized input; S and Ctrl
  // passed on the way down and so pass on the way up.
  EXPECT_EQ(Opisy(podglad.DoZnacznika()), (Lista{Klaw(false, 'C', 1), Klaw(false, 'S'), Klaw(false, VK_LCONTROL)}));
  // The system keeps the state of left Ctrl and of Ctrl in general apart, so both are checked. The
  // high bit means the key is down.
  for (const int vk : std::initializer_list<int>{VK_LCONTROL, VK_CONTROL, 'S', 'A', 'C', 'D'})
    EXPECT_EQ(::GetAsyncKeyState(vk) & 0x8000, 0) << "key " << vk << " left down";
}

TEST_F(EngineE2E, TheIdleWatcherFiresIntervalCommandsOnTheMainThread) {
  TPolecenie co;
  co.kl.typ = tkInterval;
  co.kl.int_CzasS = 0;  // every tick of the watcher, once a second
  co.rozk = {MapKey('I', tmkPress)};
  TSilnikTestowy silnik(Konfiguracja({co}));
  ASSERT_TRUE(silnik.Start());
  TPodglad& podglad = TPodglad::Instancja();
  EXPECT_EQ(Opisy(podglad.CzekajNaWcisniecie('I', 3000)), Wcisniecie('I', 1));
  const DWORD pierwsze = ::GetTickCount();
  EXPECT_EQ(Opisy(podglad.CzekajNaWcisniecie('I', 3000)), Wcisniecie('I', 1));
  // The lower limit is 500 and not 1000 because the first press may be noticed late: seen 300 ms
  // after its tick, it leaves 700 ms to the next.
  EXPECT_GE(::GetTickCount() - pierwsze, 500u) << "fired faster than once a second";
}

std::wstring TekstSchowka() {
  std::wstring tekst;
  // One window at a time can hold the clipboard open, so another program may delay this; 100 tries
  // 20 ms apart wait about two seconds.
  for (int i = 0; i < 100 && !::OpenClipboard(nullptr); ++i) ::Sleep(20);
  // The handle stays the property of the clipboard: the text is copied while it is locked, and the
  // handle is not freed.
  if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(h))) {
      tekst = p;
      ::GlobalUnlock(h);
    }
  }
  ::CloseClipboard();
  return tekst;
}

TEST_F(EngineE2E, SetClipboardTextPutsUnicodeTextOnTheClipboard) {
  const std::u16string tekst = u"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144";
  TSilnikTestowy silnik(Konfiguracja({PKomunikat(13, {Schowek(tekst)})}));
  ASSERT_TRUE(silnik.Start());
  silnik.Wyslij(WmVornKomunikat, 13);
  // The result is not needed, but the wait is: the clipboard may be read only after the engine has
  // handled the message.
  silnik.Synchronizuj();
  EXPECT_EQ(TekstSchowka(), std::wstring(tekst.begin(), tekst.end()));
}

}  // namespace
}  // namespace vorn::e2e

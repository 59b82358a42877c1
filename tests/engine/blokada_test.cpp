// The computer lock: engaging it, typing the password, unlocking, and what a
// reload does to it.
#include <gtest/gtest.h>

#include <string>

#include "common/v_daneXml.h"
#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

// These tests drive a whole engine through the fake stand: a message command engages the lock,
// Wpisz sends key-downs and key-ups, and the checks read KompBlokowany, PozycjaHasla and the log
// of what the engine did. PozycjaHasla counts from 1, so a fresh lock shows 1 and a fully typed
// four-key password shows 5. The fixture starts the engine before a test body runs; a test that
// needs other commands or another password starts it again. Typed keys are virtual-key codes, so
// the password "ab12" is typed as A, B, 1, 2.
constexpr std::uint32_t SHIFT = 160;

// One hashed password for the whole file: hashing is deliberately slow.
const std::u16string& Haslo() {
  // Being static, it returns the same stored text at each call, which the reload test relies on to
  // present an unchanged password.
  static const std::u16string h = KodujHaslo(u"ab12");
  return h;
}

// Locks with message 1 (also while locked), fires teCompBlock and teCompUnblock into the log, and
// has one key command that works while locked.
class Blokada : public ::testing::Test {
 protected:
  void SetUp() override { Start(Haslo()); }
  // Tests may call it again after SetUp to replace the commands and the password.
  void Start(std::u16string pwd) {
    // The trailing true marks message 1 as allowed while locked; without it a second message could
    // not reach Blokuj during a lock.
    st.Start({KomunikatP(1, {Blokuj()}, {}, true), ZdarzenieP(teCompBlock, {Schowek(u"blocked")}),
              ZdarzenieP(teCompUnblock, {Schowek(u"unblocked")}),
              KlawiszP('Z', 0, {Schowek(u"z"), Przepusc()}, {}, true)},
             std::move(pwd));
  }
  void Zablokuj() {
    st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
    // Drops "clipboard blocked", so that later log checks see what happened after locking.
    st.log.clear();
  }
  // Presses and releases each key in turn; returns the verdicts.
  std::string Wpisz(std::u16string_view klawisze) {
    std::string w;
    for (char16_t k : klawisze) {
      // Two letters per key, down then up: three keys give six letters.
      w += Werdykt(st.Klawisz(true, k));
      w += Werdykt(st.Klawisz(false, k));
    }
    return w;
  }
  TStanowisko st;
};

TEST_F(Blokada, LockFiresItsEventThenTypingThePasswordUnlocks) {
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
  EXPECT_TRUE(st.silnik.KompBlokowany);
  EXPECT_EQ((std::vector<std::string>{"clipboard blocked"}), st.log);
  st.log.clear();

  EXPECT_EQ("SSSSSS", Wpisz(u"AB1"));
  EXPECT_TRUE(st.silnik.KompBlokowany);
  // The fourth key-down completes the password, yet it is swallowed like the others because the
  // lock still holds.
  EXPECT_EQ(TWerdykt::Polknij, st.Klawisz(true, '2'));
  EXPECT_TRUE(st.silnik.KompBlokowany) << "unlocks only at the key-up";
  EXPECT_EQ(5, st.silnik.PozycjaHasla) << "past the end: complete";
  EXPECT_TRUE(st.log.empty());
  // The lock is released before the key-up is matched, and with no command for '2' the event
  // passes to the system.
  EXPECT_EQ(TWerdykt::Przepusc, st.Klawisz(false, '2')) << "the key-up is matched unlocked";
  EXPECT_FALSE(st.silnik.KompBlokowany);
  EXPECT_EQ((std::vector<std::string>{"clipboard unblocked"}), st.log);
}

TEST_F(Blokada, TypingThatDoesNotEndWithThePasswordKeepsTheLock) {
  const struct {
    const char* nazwa;
    std::u16string klawisze;
    bool odblokowany;
  } tabela[] = {
      {"in order", u"AB12", true},
      {"a wrong key in between", u"AXB12", false},
      {"Shift in between", std::u16string{u'A', SHIFT, u'B', u'1', u'2'}, false},
      {"lower-case codes are other keys (numeric pad)", u"ab12", false},
      {"too short", u"B12", false},
      {"wrong keys before the password do not matter", u"XYAB12", true},
      {"the password typed again after a false start", u"AB1AB12", true},
  };
  for (const auto& t : tabela) {
    Zablokuj();
    Wpisz(t.klawisze);
    EXPECT_EQ(!t.odblokowany, st.silnik.KompBlokowany) << t.nazwa;
    // Cleared by hand, because rows that keep the lock would otherwise pass it on to the next row.
    st.silnik.KompBlokowany = false;
  }
}

TEST_F(Blokada, AnotherKeyDownBeforeTheReleaseStartsTypingAgain) {
  Zablokuj();
  Wpisz(u"AB1");
  st.Klawisz(true, '2');
  // A second key-down without a release in between discards the completed password, so the key-up
  // that follows unlocks nothing.
  st.Klawisz(true, '2');  // auto-repeat of the last key
  st.Klawisz(false, '2');
  EXPECT_TRUE(st.silnik.KompBlokowany);
  EXPECT_TRUE(st.log.empty());
  Wpisz(u"AB12");
  EXPECT_FALSE(st.silnik.KompBlokowany);
}

TEST_F(Blokada, LockedInputIsSwallowedExceptMarkedCommands) {
  st.okna[77] = {u"TMainForm", u"C:\\Vorn\\VornKonfig.exe"};
  // Capture is switched on before locking, to show that the lock takes precedence and that capture
  // survives it.
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 77, 0);
  Zablokuj();
  EXPECT_EQ("SS", Wpisz(u"Q"));
  EXPECT_EQ("PP", Wpisz(u"Z"));
  EXPECT_EQ((std::vector<std::string>{"clipboard z"}), st.log) << "no key goes to the capture window while locked";
  Wpisz(u"AB12");
  st.log.clear();
  EXPECT_EQ("SS", Wpisz(u"Q")) << "unlocked, capture is back";
  // One entry for the press and one for the release, both forwarded to window 77.
  EXPECT_EQ(2u, st.log.size());
}

TEST_F(Blokada, LockingAgainWhileLockedOnlyRestartsTyping) {
  Zablokuj();
  Wpisz(u"AB");
  EXPECT_EQ(3, st.silnik.PozycjaHasla);
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
  EXPECT_EQ(1, st.silnik.PozycjaHasla);
  EXPECT_TRUE(st.log.empty()) << "no teCompBlock while already locked";
  // Had the earlier A and B still counted, these two keys would have completed AB12.
  Wpisz(u"12");
  EXPECT_TRUE(st.silnik.KompBlokowany);
}

// The hash runs inside the keyboard hook: a stored value asking for more
// iterations than the engine takes counts as damaged, like any other.
std::u16string ZIteracjami(const std::u16string& zapisane, std::u16string_view iteracje) {
  // od is where the count starts and dl its number of characters up to the next '$'; for 10000
  // that is 5.
  const std::size_t od = ZnacznikHasla.size(), dl = zapisane.find(u'$', od) - od;
  // Needs a '$' after the count: without one find returns npos and this substr throws.
  return zapisane.substr(0, od) + std::u16string(iteracje) + zapisane.substr(od + dl);
}

TEST_F(Blokada, NoPasswordOrADamagedOneNeverLocks) {
  // Proves that the count sits where ZIteracjami replaces it, and that 10001 below is just one
  // more than an accepted value.
  ASSERT_EQ(u"10000", Haslo().substr(ZnacznikHasla.size(), 5));
  // The last two values probe the number parsing: 99999999999 does not fit in 32 bits, and 1e4 is
  // not written in digits alone.
  for (const std::u16string& pwd :
       {std::u16string(), std::u16string(u"$H1$10000$4$00$00"), ZIteracjami(Haslo(), u"10001"),
        ZIteracjami(Haslo(), u"1000000"), ZIteracjami(Haslo(), u"99999999999"), ZIteracjami(Haslo(), u"1e4")}) {
    Start(pwd);
    st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
    EXPECT_FALSE(st.silnik.KompBlokowany) << Waskie(pwd);
    EXPECT_TRUE(st.log.empty());
  }
  // The editor's own count is within the engine's cap.
  static_assert(IteracjeHasla <= MaksIteracjeHaslaSilnika);
  EXPECT_EQ(4, DlugoscHaslaSilnika(Haslo()));
  // A changed count no longer fits the hash, but the length is still read: this call judges the
  // form of the stored value, not the password.
  EXPECT_EQ(4, DlugoscHaslaSilnika(ZIteracjami(Haslo(), u"9")));
}

TEST_F(Blokada, ThePasswordOfOldFilesWorksToo) {
  Start(KodujHasloStare(u"x9"));
  Zablokuj();
  Wpisz(u"X9");
  EXPECT_FALSE(st.silnik.KompBlokowany);
}

TEST_F(Blokada, ALockCommandInsideTheLockEventDoesNotRecurse) {
  // The second event command locks first and writes afterwards, so "again" in the log proves that
  // the nested lock does not cut off the remaining actions.
  st.Start({KomunikatP(1, {Blokuj()}), ZdarzenieP(teCompBlock, {Schowek(u"blocked"), Blokuj()}),
            ZdarzenieP(teCompBlock, {Blokuj(), Schowek(u"again")})},
           Haslo());
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
  EXPECT_TRUE(st.silnik.KompBlokowany);
  EXPECT_EQ((std::vector<std::string>{"clipboard blocked", "clipboard again"}), st.log);
  st.log.clear();
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
  EXPECT_TRUE(st.log.empty());
}

TEST_F(Blokada, LockConditionSeesTheStateBeforeTheFlagIsSet) {
  st.Start({KomunikatP(1, {Blokuj()}),
            ZdarzenieP(teCompBlock, {Schowek(u"was unlocked")}, {JesliZablokowany(false)})},
           Haslo());
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
  EXPECT_EQ((std::vector<std::string>{"clipboard was unlocked"}), st.log);
}

TEST_F(Blokada, ReloadKeepsTheLockWithThePassword) {
  Zablokuj();
  Wpisz(u"AB");
  TWszystkieDane d;
  // The same stored string as at the start, which is what lets the typing position survive.
  d.konf.pwd_Pwd = Haslo();
  st.plikDanych = d;
  st.silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0);
  EXPECT_TRUE(st.silnik.KompBlokowany);
  EXPECT_EQ(3, st.silnik.PozycjaHasla) << "same password: the keys typed so far still count";
  Wpisz(u"12");
  EXPECT_FALSE(st.silnik.KompBlokowany);
}

TEST_F(Blokada, ReloadWithAnotherPasswordStartsTypingAgain) {
  Zablokuj();
  Wpisz(u"AB1");
  TWszystkieDane d;
  d.konf.pwd_Pwd = KodujHasloStare(u"1234");
  st.plikDanych = d;
  st.silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0);
  EXPECT_EQ(1, st.silnik.PozycjaHasla);
  // Together with the 1 typed before the reload this would spell 1234; staying locked proves that
  // the earlier keys were dropped.
  Wpisz(u"234");
  EXPECT_TRUE(st.silnik.KompBlokowany);
  Wpisz(u"1234");
  EXPECT_FALSE(st.silnik.KompBlokowany);
}

TEST_F(Blokada, ReloadWithoutAPasswordReleasesTheLockQuietly) {
  Zablokuj();
  st.plikDanych = TWszystkieDane{};
  // The new configuration has an unlock command on purpose: its text must not show up in the log
  // below.
  st.plikDanych->Pol = {ZdarzenieP(teCompUnblock, {Schowek(u"unblocked")})};
  st.silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0);
  EXPECT_FALSE(st.silnik.KompBlokowany);
  // The old hooks go before the load and new ones come after it. Without a lock action or mouse
  // trigger, the keyboard hook alone is set.
  EXPECT_EQ((std::vector<std::string>{"hide", "unhook", "idle stop", "load", "hooks keyboard", "idle stop",
                                      "idle start"}),
            st.log);
  EXPECT_EQ("PP", Wpisz(u"Q"));
}

}  // namespace
}  // namespace vorn::test

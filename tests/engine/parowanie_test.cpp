// A key-up goes to the command that ran its key-down, with the key-down's
// verdict, even when the conditions or the configuration changed in between;
// without a remembered key-down it is matched afresh.
#include <gtest/gtest.h>

#include <memory>

#include "common/v_daneXml.h"
#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

// One scan code goes with every key event and every command in the table, so only the virtual-key
// code tells the keys apart.
constexpr std::uint32_t A = 65, B = 66, C = 67, D = 68, R = 82, S = 83, SC = 30;
constexpr std::uint32_t LCtrl = 162;

// Two commands on the same key, one built with true and one with false, split on the state of
// Ctrl, so changing that state between down and up would send a fresh match to the other command.
TWarunek CtrlWcisniety(bool wcisniety) {
  TWarunek w;
  w.typ = twSysKeyDown;
  w.skd_KeyDown = kdLCtrl;
  w.skd_StanOn = wcisniety;
  return w;
}

// One step: a key event from the user, a change of the Ctrl key's state, or a
// reload (which reads the configuration nowy).
struct TKrok {
  enum { Klawisz, Ctrl, Przeladuj } co = Klawisz;
  // For a Ctrl step this is the new state of the key rather than an event direction; a reload
  // ignores it.
  bool down = false;
  std::uint32_t vk = 0;
};
TKrok Dn(std::uint32_t vk) { return {TKrok::Klawisz, true, vk}; }
TKrok Up(std::uint32_t vk) { return {TKrok::Klawisz, false, vk}; }
TKrok Ctrl(bool wcisniety) { return {TKrok::Ctrl, wcisniety, 0}; }
TKrok Przeladowanie() { return {TKrok::Przeladuj, false, 0}; }

struct TPrzypadek {
  const char* nazwa;
  TPolecenia pol;
  std::vector<TKrok> kroki;
  // P means the key was let through, S that it was held back. Ctrl and reload steps add no letter,
  // so four steps with one Ctrl change on either side of the key-down give just two letters.
  std::string werdykty;  // P or S per key step
  std::vector<std::string> log;  // synthesized keys and clipboard texts, in order
  // Left empty in a row that does reload, it makes the reload delete all commands, which is how
  // the deleted-command row works.
  TPolecenia nowy = {};             // what a reload reads
};

// A: the command under test. B sets the variable V to 1 ("another command in
// between"); every configuration starts with V = 0.
TPolecenie UstawV() { return KlawiszP(B, SC, {UstawZmienna(u"V", 1)}); }
TPolecenie Init() { return ZdarzenieP(teInit, {UstawZmienna(u"V", 0)}); }
TWarunek V(std::int32_t w) { return JesliZmienna(u"V", tpRow, w); }

// Plays one row on a fresh bench, so held keys, variables and the log cannot leak from one row
// into the next. The engine starts with p.pol, while p.nowy waits in the data file until a reload
// step asks for it.
void Przebiegnij(const TPrzypadek& p) {
  SCOPED_TRACE(p.nazwa);
  auto st = std::make_unique<TStanowisko>();
  TWszystkieDane d;
  d.Pol = p.nowy;
  // The same password as the one given to Start, so the reload brings no change of password along
  // with the new commands.
  d.konf.pwd_Pwd = KodujHasloStare(u"QQ");
  st->plikDanych = d;
  st->Start(p.pol, KodujHasloStare(u"QQ"));
  std::string werdykty;
  for (const TKrok& k : p.kroki) {
    switch (k.co) {
      case TKrok::Klawisz: werdykty += Werdykt(st->Klawisz(k.down, k.vk, SC)); break;
      // Only the polled state changes here and no key event is sent, unlike Dn(LCtrl). -32768 sets
      // the top bit of the 16-bit state, the Windows sign for a key that is down.
      case TKrok::Ctrl: st->stanKlawiszy[LCtrl] = k.down ? std::int16_t(-32768) : std::int16_t(0); break;
      // Handled between two key steps, so a key pressed earlier is still down when the
      // configuration changes.
      case TKrok::Przeladuj: st->silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0); break;
    }
  }
  std::vector<std::string> log;
  // Other log entries are dropped, so a row lists only the visible output of its commands. An
  // empty entry is harmless: its l[0] reads as the null character and matches nothing.
  for (const std::string& l : st->log)
    if (l[0] == '+' || l[0] == '-' || l.starts_with("clipboard")) log.push_back(l);
  EXPECT_EQ(p.werdykty, werdykty);
  EXPECT_EQ(p.log, log);
}

TEST(Parowanie, KeyUpFollowsItsKeyDown) {
  // In the row where a repeated down finds another command, the first A runs with V = 0 and gives
  // +67, then B sets V to 1. The second A matches the other command, so -67 comes before +68, and
  // the key-up adds -68. The last verdict is P, like that of the first down, although the repeated
  // down gave S.
  const TPrzypadek tabela[] = {
      {"the same command at both: nothing changes",
       {KlawiszP(A, SC, {MapKey(C)})},
       {Dn(A), Up(A)},
       "SS",
       {"+67", "-67"}},
      {"Ctrl released between down and up: the up pass still releases what the down pressed",
       {KlawiszP(A, SC, {SysKey(ksLShift, tmkAuto)}, {CtrlWcisniety(true)}),
        KlawiszP(A, SC, {Schowek(u"bez ctrl")}, {CtrlWcisniety(false)})},
       {Ctrl(true), Dn(A), Ctrl(false), Up(A)},
       "SS",
       {"+160e", "-160e"}},
      {"a variable set by another command in between: a tmkDown is undone by its own command's up pass",
       {Init(), UstawV(), KlawiszP(A, SC, {MapKey(C), SysKey(ksLCtrl, tmkDown)}, {V(0)}),
        KlawiszP(A, SC, {Schowek(u"other")}, {V(1)})},
       {Dn(A), Dn(B), Up(B), Up(A)},
       "SSSS",
       {"+67", "+162e", "-67"}},
      {"a key-down passed unmatched gets its key-up passed though a command now matches",
       {Init(), UstawV(), KlawiszP(A, SC, {Schowek(u"late")}, {V(1)})},
       {Dn(A), Dn(B), Up(B), Up(A)},
       "PSSP",
       {}},
      {"a command that lets its key through keeps letting it through",
       {Init(), UstawV(), KlawiszP(A, SC, {Przepusc(), MapKey(C)}, {V(0)}), KlawiszP(A, SC, {MapKey(D)})},
       {Dn(A), Dn(B), Up(B), Up(A)},
       "PSSP",
       {"+67", "-67"}},
      {"auto-repeated downs and one up: one up pass",
       {KlawiszP(A, SC, {MapKey(C)})},
       {Dn(A), Dn(A), Dn(A), Up(A)},
       "SSSS",
       {"+67", "+67", "+67", "-67"}},
      {"a repeated down that finds another command first releases the previous command's keys",
       {Init(), UstawV(), KlawiszP(A, SC, {Przepusc(), MapKey(C)}, {V(0)}), KlawiszP(A, SC, {MapKey(D)}, {V(1)})},
       {Dn(A), Dn(B), Up(B), Dn(A), Up(A)},
       "PSSSP",
       {"+67", "-67", "+68", "-68"}},
      {"locked between down and up: the key-up of a passed key still passes",
       {KlawiszP(B, SC, {Blokuj()})},
       {Dn(A), Dn(B), Up(B), Up(A)},
       "PSSP",
       {}},
      {"a save remaps the held key: the key-up releases what the old command pressed",
       {KlawiszP(A, SC, {MapKey(C)})},
       {Dn(A), Przeladowanie(), Up(A), Dn(A), Up(A)},
       "SSSS",
       {"+67", "-67", "+68", "-68"},
       {KlawiszP(A, SC, {MapKey(D)})}},
      {"a save deletes the held key's command: its up pass still runs",
       {KlawiszP(A, SC, {MapKey(C)})},
       {Dn(A), Przeladowanie(), Up(A)},
       "SS",
       {"+67", "-67"}},
      {"Ctrl+S passed, the save puts commands on S and Ctrl: both key-ups pass, nothing runs",
       {KlawiszP(A, SC, {MapKey(C)})},
       {Dn(LCtrl), Dn(S), Przeladowanie(), Up(S), Up(LCtrl)},
       "PPPP",
       {},
       {KlawiszP(S, SC, {MapKey(D)}), KlawiszP(LCtrl, SC, {Schowek(u"ctrl")})}},
      {"a repeated down after a save runs the new command and releases the old one first",
       {KlawiszP(A, SC, {MapKey(C)})},
       {Dn(A), Przeladowanie(), Dn(A), Up(A)},
       "SSS",
       {"+67", "-67", "+68", "-68"},
       {KlawiszP(A, SC, {MapKey(D)})}},
      {"a save with nothing held: the next press is matched in the new configuration",
       {KlawiszP(A, SC, {MapKey(C)})},
       {Dn(A), Up(A), Przeladowanie(), Dn(A), Up(A), Dn(S), Up(S)},
       "SSSSPP",
       {"+67", "-67", "+68", "-68"},
       {KlawiszP(A, SC, {MapKey(D)})}},
      {"a key-up without a key-down (held when the engine started) is matched afresh",
       {KlawiszP(A, SC, {MapKey(C)})},
       {Up(A), Dn(R), Up(R)},
       "SPP",
       {"-67"}},
  };
  // The checks inside are non-fatal, so a failing row does not stop the later ones, and the trace
  // names the row.
  for (const TPrzypadek& p : tabela) Przebiegnij(p);
}

}  // namespace
}  // namespace vorn::test

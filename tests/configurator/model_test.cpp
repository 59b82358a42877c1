// The editor model: structural edits of the command tree, the enabled state of
// the edit actions, saving, the close question and the key picker's link to
// the engine.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/v_WM.h"
#include "common/v_daneXml.h"
#include "common/v_daneXml_tekst.h"
#include "common/v_proc.h"
#include "configurator/vk_var.h"
#include "support/pf_Pliki.h"
#include "tests/configurator/model_fake.h"
#include "xml/rvXML_text.h"
#include "tests/support/folder_testu.h"

namespace vorn::test {
namespace {

// A command of kind typ with nWar conditions and nRozk actions; every record is
// told apart by a number (condition iv_Wart, action sv_Wart = 100 * id + index).
TPolecenie Pol(int id, TTypKlawisza typ, int nWar, int nRozk) {
  // dm_Msg takes the id for every trigger kind, so two commands of the same kind still compare as
  // different. Pol(2, tkVornMsg, 2, 1) gives conditions 200 and 201 and one action 200; conditions
  // and actions may share numbers because they sit in separate lists.
  TPolecenie p;
  p.kl.typ = typ;
  p.kl.dm_Msg = id;
  for (int i = 0; i < nWar; ++i) {
    TWarunek w;
    w.typ = twIfVar;
    w.iv_Wart = 100 * id + i;
    p.war.push_back(w);
  }
  for (int i = 0; i < nRozk; ++i) {
    TRozkaz r;
    r.typ = trSetVar;
    r.sv_Wart = 100 * id + i;
    p.rozk.push_back(r);
  }
  return p;
}

// Commands 0, 1, 2: a message command with 2 conditions and 3 actions (the
// first a CallProc), a procedure with 1 and 2, a message command with 2 and 1.
TWszystkieDane Trzy() {
  // Each call builds a fresh value, so a test can load one copy into the model and edit another
  // into the expected result.
  TWszystkieDane d;
  d.Pol = {Pol(0, tkVornMsg, 2, 3), Pol(1, tkProc, 1, 2), Pol(2, tkVornMsg, 2, 1)};
  // Only the kind and the name change: the action keeps number 0 and is the one CallProc that the
  // drag rows can pick up.
  d.Pol[0].rozk[0].typ = trProc;
  d.Pol[0].rozk[0].p_Nazwa = u"P";
  return d;
}

// Everything but the kind keeps its default, which is also how most kinds of newly added action
// are expected to look.
TRozkaz Rozkaz(TTypRozkazu typ) {
  TRozkaz r;
  r.typ = typ;
  return r;
}

// The second number of the key is derived from the first, so a comparison also shows whether both
// halves of a TKey arrived: 0xA0 travels with 0xA0 + 1000.
TKeyCopyData Zdarzenie(std::uint32_t vk, bool down) { return {{vk, vk + 1000}, 0, down}; }

// One row of the table. A TGdzie reads as level, command, index: {2, 0, 1} is the second action of
// the first command, level 0 is a command and level 1 a condition. An empty TGdzie means that
// nothing is selected.
struct TScenariusz {
  const char* nazwa;
  TGdzie start;                                 // selected before the edit
  // Runs before edycja and after the start item is selected. The drag and expand rows do their
  // whole edit here, because they need the fake's tree and not only the model; their edycja is
  // then empty.
  std::function<void(TModelFake&)> przygotuj;   // scripted answers
  std::function<void(TMainForm&)> edycja;
  std::function<void(TWszystkieDane&)> zmiana;  // expected change of Trzy(); empty = none
  TGdzie wybrany;                               // selected afterwards
  bool zmod;
};

const auto Nic = [](TModelFake&) {};
// The key is captured by value, since the returned function is stored in the table and runs long
// after this call has ended.
auto Klawisz(TKlawiszDrzewa k) {
  return [k](TMainForm& m) { m.KlawiszDrzewa(k); };
}
auto Akcja(TAkcja a) {
  return [a](TMainForm& m) { m.Wykonaj(a); };
}
// Queues one answer for the kind dialog. An empty optional is Cancel, which differs from OK with
// nothing chosen: that one is -1.
auto Typ(std::optional<int> t) {
  return [t](TModelFake& f) { f.typy.push_back(t); };
}
// Queues a No for one question. The delete rows that leave this out expect the deletion to go
// through.
auto Nie = [](TModelFake& f) { f.odpowiedziTakNie.push_back(false); };
auto Upusc(TGdzie z, TGdzie c, bool kopiuj) {
  // Tree items are looked up when the row runs, because their positions exist only after the data
  // is loaded. The source is selected first, so a drop that does nothing leaves the source as the
  // selected item.
  return [z, c, kopiuj](TModelFake& f) { f.Wybierz(z); f.m.Upusc(f.Element(z), f.Element(c), kopiuj); };
}

// The user expands an item: the tree shows it expanded and tells the model.
auto Rozwin(TGdzie g) {
  return [g](TModelFake& f) {
    const TElement e = f.Element(g);
    // Only commands carry an expanded state here. The fake's tree changes before the model hears
    // of it, as with a real control, and both trees must agree at the end of the test.
    if (f.drzewo[e].dane.level == 0) f.drzewo[e].rozwiniety = true;
    f.m.PoRozwinieciu(e, true);
  };
}

// Each row starts from Trzy(). A move drops the record in front of its target, counted before the
// record leaves its old place: action 0 dropped on action 2 turns 0, 1, 2 into 1, 0, 2, hence the
// swaps below. Condition 0 dropped on condition 1 lands where it was, so that row expects
// unchanged data together with a set modified flag and no undo step. After a deletion the item
// that moved into the gap is selected, or the new last one if there was none behind it.
const TScenariusz Scenariusze[] = {
    {"new Key command from the toolbar", {1, 0, 0}, Typ(tkKey), Akcja(TAkcja::aDodajPol),
     [](TWszystkieDane& d) {
       // The new command goes to the end and is selected there, although a condition of command 0
       // was selected. It arrives expanded, so its ready-made UnblockKey action is in view.
       TPolecenie p;
       p.kl.typ = tkKey;
       p.expanded = true;
       p.rozk = {Rozkaz(trUnblockKey)};
       d.Pol.push_back(p);
     },
     {0, 3, 0}, true},
    {"new Mouse command gets UnblockKey", {}, Typ(tkMouse), Klawisz(TKlawiszDrzewa::Wstaw),
     [](TWszystkieDane& d) {
       TPolecenie p;
       p.kl.typ = tkMouse;
       p.expanded = true;
       p.rozk = {Rozkaz(trUnblockKey)};
       d.Pol.push_back(p);
     },
     {0, 3, 0}, true},
    {"new Interval command arrives empty", {}, Typ(tkInterval), Akcja(TAkcja::aDodajPol),
     [](TWszystkieDane& d) {
       // Unlike Key and Mouse, this kind gets no UnblockKey action; only the expanded flag and the
       // kind differ from a default command.
       TPolecenie p;
       p.kl.typ = tkInterval;
       p.expanded = true;
       d.Pol.push_back(p);
     },
     {0, 3, 0}, true},
    {"Cancel in the type dialog adds nothing", {0, 1, 0}, Typ(std::nullopt), Akcja(TAkcja::aDodajPol), nullptr,
     {0, 1, 0}, false},
    {"Ctrl+Up on the first command", {0, 0, 0}, Nic, Klawisz(TKlawiszDrzewa::CtrlGora), nullptr, {0, 0, 0}, false},
    {"Ctrl+Down on the last command", {0, 2, 0}, Nic, Klawisz(TKlawiszDrzewa::CtrlDol), nullptr, {0, 2, 0}, false},
    {"Ctrl+Down on a condition does nothing", {1, 0, 0}, Nic, Klawisz(TKlawiszDrzewa::CtrlDol), nullptr, {1, 0, 0},
     false},
    {"command moves down", {0, 0, 0}, Nic, Akcja(TAkcja::aPolWDol),
     [](TWszystkieDane& d) { std::swap(d.Pol[0], d.Pol[1]); }, {0, 1, 0}, true},
    {"action moves up with Ctrl+Up", {2, 0, 2}, Nic, Klawisz(TKlawiszDrzewa::CtrlGora),
     [](TWszystkieDane& d) { std::swap(d.Pol[0].rozk[1], d.Pol[0].rozk[2]); }, {2, 0, 1}, true},
    {"last action does not move down", {2, 0, 2}, Nic, Akcja(TAkcja::aRozkWDol), nullptr, {2, 0, 2}, false},
    {"delete selects the right neighbour", {0, 1, 0}, Nic, Klawisz(TKlawiszDrzewa::Usun),
     [](TWszystkieDane& d) { d.Pol.erase(d.Pol.begin() + 1); }, {0, 1, 0}, true},
    {"deleting the last command selects the new last", {0, 2, 0}, Nic, Akcja(TAkcja::aUsunPol),
     [](TWszystkieDane& d) { d.Pol.pop_back(); }, {0, 1, 0}, true},
    {"No keeps the command", {0, 1, 0}, Nie, Akcja(TAkcja::aUsunPol), nullptr, {0, 1, 0}, false},
    {"deleting the last condition selects the new last", {1, 0, 1}, Nic, Klawisz(TKlawiszDrzewa::Usun),
     [](TWszystkieDane& d) { d.Pol[0].war.pop_back(); }, {1, 0, 0}, true},
    {"deleting the only condition selects nothing", {1, 1, 0}, Nic, Akcja(TAkcja::aUsunWar),
     [](TWszystkieDane& d) { d.Pol[1].war.clear(); }, {}, true},
    {"deleting a middle action", {2, 0, 1}, Nic, Akcja(TAkcja::aUsunRozk),
     [](TWszystkieDane& d) { d.Pol[0].rozk.erase(d.Pol[0].rozk.begin() + 1); }, {2, 0, 1}, true},
    {"delete all actions of the owning command", {1, 2, 1}, Nic, Akcja(TAkcja::aUsunAllRozk),
     [](TWszystkieDane& d) { d.Pol[2].rozk.clear(); }, {0, 2, 0}, true},
    {"same trigger kind still clears the trigger", {0, 0, 0}, Typ(tkVornMsg), Klawisz(TKlawiszDrzewa::Enter),
     [](TWszystkieDane& d) {
       // A command's kind change starts the trigger afresh and does not just set typ, while its
       // conditions and actions stay. The next row shows the opposite rule for conditions, which
       // keep their fields.
       d.Pol[0].kl = TKlawisz{};
       d.Pol[0].kl.typ = tkVornMsg;
     },
     {0, 0, 0}, true},
    {"condition kind change keeps its fields", {1, 2, 1}, Typ(twIPMask), Akcja(TAkcja::aWarZmTyp),
     [](TWszystkieDane& d) { d.Pol[2].war[1].typ = twIPMask; }, {1, 2, 1}, true},
    {"condition added from an action item goes to its command", {2, 2, 0}, Typ(twIfProgram),
     Akcja(TAkcja::aDodajWar),
     [](TWszystkieDane& d) {
       // The selected action only tells which command is meant. The new condition follows 200 and
       // 201, so it gets index 2 and becomes the selected item.
       TWarunek w;
       w.typ = twIfProgram;
       d.Pol[2].war.push_back(w);
     },
     {1, 2, 2}, true},
    {"Insert on an action adds an action", {2, 2, 0}, Typ(trCzekaj), Klawisz(TKlawiszDrzewa::Wstaw),
     [](TWszystkieDane& d) { d.Pol[2].rozk.push_back(Rozkaz(trCzekaj)); }, {2, 2, 1}, true},
    {"CallProc is not added to a procedure", {0, 1, 0}, Typ(trProc), Akcja(TAkcja::aDodajRozk), nullptr, {0, 1, 0},
     false},
    {"no kind change to CallProc in a procedure", {2, 1, 0}, Typ(trProc), Akcja(TAkcja::aRozkZmTyp), nullptr,
     {2, 1, 0}, false},
    {"CallProc is added elsewhere", {0, 2, 0}, Typ(trProc), Akcja(TAkcja::aDodajRozk),
     [](TWszystkieDane& d) { d.Pol[2].rozk.push_back(Rozkaz(trProc)); }, {2, 2, 1}, true},
    // ---- drag and drop (the drop helper selects the source first)
    {"CallProc dragged into a procedure", {}, Upusc({2, 0, 0}, {0, 1, 0}, false),
     [](TMainForm&) {},
     [](TWszystkieDane& d) {
       // The copy has to come before the erase, which would take the source away. The procedure
       // had actions 100 and 101, so the arriving one ends at index 2.
       d.Pol[1].rozk.push_back(d.Pol[0].rozk[0]);
       d.Pol[0].rozk.erase(d.Pol[0].rozk.begin());
     },
     {2, 1, 2}, true},
    {"condition onto another command's action is appended", {}, Upusc({1, 0, 1}, {2, 2, 0}, false),
     [](TMainForm&) {},
     [](TWszystkieDane& d) {
       // The target is an action, so it gives the condition no place among the conditions, only a
       // command: the record goes to the end, behind 200 and 201.
       d.Pol[2].war.push_back(d.Pol[0].war[1]);
       d.Pol[0].war.pop_back();
     },
     {1, 2, 2}, true},
    {"condition onto a later condition of its command", {}, Upusc({1, 2, 0}, {1, 2, 1}, false),
     [](TMainForm&) {}, nullptr, {1, 2, 0}, true},
    {"condition onto an earlier condition of another command", {}, Upusc({1, 2, 1}, {1, 0, 0}, false),
     [](TMainForm&) {},
     [](TWszystkieDane& d) {
       // A target of the same kind does give a place: 201 goes in front of condition 0, and
       // command 0 then holds 201, 0, 1.
       d.Pol[0].war.insert(d.Pol[0].war.begin(), d.Pol[2].war[1]);
       d.Pol[2].war.pop_back();
     },
     {1, 0, 0}, true},
    {"action onto a later action of its command", {}, Upusc({2, 0, 0}, {2, 0, 2}, false), [](TMainForm&) {},
     [](TWszystkieDane& d) { std::swap(d.Pol[0].rozk[0], d.Pol[0].rozk[1]); }, {2, 0, 1}, true},
    {"action onto a command is appended", {}, Upusc({2, 0, 1}, {0, 2, 0}, false), [](TMainForm&) {},
     [](TWszystkieDane& d) {
       // A command as target means the end of its list: command 2 held only action 200, so the
       // moved one gets index 1.
       d.Pol[2].rozk.push_back(d.Pol[0].rozk[1]);
       d.Pol[0].rozk.erase(d.Pol[0].rozk.begin() + 1);
     },
     {2, 2, 1}, true},
    {"action onto a condition is appended to the actions", {}, Upusc({2, 2, 0}, {1, 1, 0}, false),
     [](TMainForm&) {},
     [](TWszystkieDane& d) {
       // Command 2 had a single action, so clearing the list is the same as taking the moved one
       // out.
       d.Pol[1].rozk.push_back(d.Pol[2].rozk[0]);
       d.Pol[2].rozk.clear();
     },
     {2, 1, 2}, true},
    {"Ctrl copies an action and leaves the source", {}, Upusc({2, 0, 2}, {2, 1, 0}, true), [](TMainForm&) {},
     [](TWszystkieDane& d) { d.Pol[1].rozk.insert(d.Pol[1].rozk.begin(), d.Pol[0].rozk[2]); }, {2, 1, 0}, true},
    {"command moved down goes before the target", {}, Upusc({0, 0, 0}, {0, 2, 0}, false), [](TMainForm&) {},
     [](TWszystkieDane& d) { std::swap(d.Pol[0], d.Pol[1]); }, {0, 1, 0}, true},
    {"command moved up goes before the target", {}, Upusc({0, 2, 0}, {0, 0, 0}, false), [](TMainForm&) {},
     [](TWszystkieDane& d) { std::rotate(d.Pol.begin(), d.Pol.begin() + 2, d.Pol.end()); }, {0, 0, 0}, true},
    {"Ctrl copies a command deeply", {}, Upusc({0, 2, 0}, {0, 1, 0}, true), [](TMainForm&) {},
     [](TWszystkieDane& d) { d.Pol.insert(d.Pol.begin() + 1, d.Pol[2]); }, {0, 1, 0}, true},
    {"command onto a condition does nothing", {}, Upusc({0, 0, 0}, {1, 1, 0}, false), [](TMainForm&) {}, nullptr,
     {0, 0, 0}, false},
    {"item onto itself does nothing", {}, Upusc({2, 1, 1}, {2, 1, 1}, false), [](TMainForm&) {}, nullptr,
     {2, 1, 1}, false},
    // ---- expand and collapse
    {"expanding a command marks the data modified", {}, Rozwin({0, 1, 0}), [](TMainForm&) {},
     [](TWszystkieDane& d) { d.Pol[1].expanded = true; }, {}, true},
    {"expanding a condition item changes nothing", {}, Rozwin({1, 1, 0}), [](TMainForm&) {}, nullptr, {}, false},
};

class Edycje : public ::testing::TestWithParam<TScenariusz> {};

// Runs one row in three stages: the edit, then one undo, then one redo. Data, selection and
// modified flag are checked after each, and a row without an undo step ends after the first stage.
TEST_P(Edycje, ChangeDataSelectionAndModifiedFlag) {
  const TScenariusz& s = GetParam();
  TModelFake f;
  f.Start(Trzy());
  f.Wybierz(s.start);
  s.przygotuj(f);
  s.edycja(f.m);

  // The expectation is built apart from the model, by applying the row's change to a new copy of
  // the start data.
  TWszystkieDane oczekiwane = Trzy();
  if (s.zmiana) s.zmiana(oczekiwane);
  EXPECT_EQ(f.m.Dane(), oczekiwane);
  EXPECT_EQ(f.Biezacy(), s.wybrany);
  EXPECT_EQ(f.m.Zmod(), s.zmod);
  // Save must be enabled exactly when the data counts as modified, never out of step with the
  // flag.
  EXPECT_EQ(f.m.Akcje()[TAkcja::aZapisz], s.zmod);
  // The view mirrors the model: its items and its selection.
  EXPECT_EQ(f.drzewo, f.m.Elementy());
  // The fake keeps what the model told it to select, so this catches a model that changes its own
  // current item without telling the view.
  EXPECT_EQ(f.zaznaczony, f.m.BiezNode().node);
  EXPECT_FALSE(f.m.OdswiezamTV());
  // Read-only belongs to the time in which the tree is being filled: it was on then, and the next
  // check wants it off again once the edit is over.
  EXPECT_TRUE(f.tylkoOdczytPrzyWypelnianiu);
  EXPECT_FALSE(f.m.BiezNode().ReadOnly);

  // Every edit but folding is one step back and forth: data, selection, tree
  // and the modified flag return.
  auto bezRozwiniecia = [](TWszystkieDane d) {
    // Folding is taken out of both sides of the comparison below. A new command still counts as a
    // change, because the number of commands differs.
    for (TPolecenie& p : d.Pol) p.expanded = false;
    return d;
  };
  // The step is derived from the data and not from the modified flag: expanding a command sets the
  // flag, yet gives nothing to undo.
  const bool krok = bezRozwiniecia(oczekiwane) != bezRozwiniecia(Trzy());
  // Fatal on purpose: the undo and redo calls below make sense only if the step really exists.
  ASSERT_EQ(f.m.MoznaCofnac(), krok);
  if (!krok) return;
  EXPECT_TRUE(f.akcje.cofnij);
  f.m.Cofnij();
  // Compared with the full start data, expanded flags included, so undo must not leave folding
  // behind either.
  EXPECT_EQ(f.m.Dane(), Trzy());
  // Scenarios starting with nothing selected select their item as they go.
  if (s.start.level >= 0) {
    EXPECT_EQ(f.Biezacy(), s.start);
  }
  // Undoing the only change leads back to the loaded state, so the data no longer counts as
  // modified.
  EXPECT_FALSE(f.m.Zmod());
  EXPECT_EQ(f.drzewo, f.m.Elementy());
  EXPECT_TRUE(f.akcje.ponow);
  f.m.Ponow();
  EXPECT_EQ(f.m.Dane(), oczekiwane);
  EXPECT_EQ(f.Biezacy(), s.wybrany);
  EXPECT_TRUE(f.m.Zmod());
  // The single step has been used up by the redo, so there is nothing further to repeat.
  EXPECT_FALSE(f.m.MoznaPonowic());
}

INSTANTIATE_TEST_SUITE_P(Tabela, Edycje, ::testing::ValuesIn(Scenariusze),
                         [](const ::testing::TestParamInfo<TScenariusz>& i) {
                           // GoogleTest wants unique test names of letters, digits and
                           // underscores. The index makes them unique, and other characters become
                           // underscores: the fifth row is named 4_Ctrl_Up_on_the_first_command.
                           std::string n = std::to_string(i.index) + "_";
                           for (const char* c = i.param.nazwa; *c; ++c) n += std::isalnum(*c) ? *c : '_';
                           return n;
                         });

TEST(Model, TreeItemsFollowTheDataInDisplayOrder) {
  TModelFake f;
  TWszystkieDane d;
  d.Pol = {Pol(0, tkKoment, 0, 1), Pol(1, tkKey, 2, 1)};
  d.Pol[1].expanded = true;
  // A kind outside the known ones must not break the tree; its item shows the bare number, "?200",
  // in place of a name.
  d.Pol[0].rozk[0].typ = static_cast<TTypRozkazu>(200);  // from a damaged file
  f.Start(d);
  const TElementyDrzewa& e = f.m.Elementy();
  // Two commands, two conditions and two actions give six items. The check is fatal because the
  // lines below index into the list.
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0], (TElementDrzewa{{0, 0, 0, 0}, BrakElementu, 0, NazwaTypu(tkKoment), false}));
  EXPECT_EQ(e[1], (TElementDrzewa{{2, 0, 0, 0}, 0, 2, u"?200", false}));
  EXPECT_EQ(e[2], (TElementDrzewa{{0, 1, 0, 0}, BrakElementu, 0, u"Key", true}));
  // A command's conditions come before its actions, and the last number of the record counts
  // within its own list.
  EXPECT_EQ(e[3].dane, (TDaneNode{1, 1, 0, 0}));
  EXPECT_EQ(e[4].dane, (TDaneNode{1, 1, 0, 1}));
  EXPECT_EQ(e[5].dane, (TDaneNode{2, 1, 0, 0}));
  // The parent is a position in this same list: item 2 is the second command, and its actions hang
  // directly under it.
  EXPECT_EQ(e[5].rodzic, 2);
  EXPECT_EQ(f.Biezacy(), TGdzie{});
  EXPECT_FALSE(f.m.Zmod());
}

TEST(Model, CurrentItemTitleAndInfo) {
  TModelFake f;
  f.Start(Trzy());
  // The last action of the first command, so the first and last flags for the command and for the
  // action come out differently and cannot be mixed up unnoticed.
  f.Wybierz({2, 0, 2});
  const TBiezNode& b = f.m.BiezNode();
  EXPECT_EQ(b.typ, tnRozk);
  EXPECT_TRUE(b.polFirst);
  EXPECT_FALSE(b.polLast);
  EXPECT_FALSE(b.rozkFirst);
  EXPECT_TRUE(b.rozkLast);
  // The pointer for the selected record's kind is set and the one for the other kind is null,
  // which is how callers can tell what is selected.
  ASSERT_NE(f.m.pRozk(), nullptr);
  EXPECT_EQ(f.m.pRozk()->sv_Wart, 2);
  EXPECT_EQ(f.m.pWar(), nullptr);
  EXPECT_EQ(f.opis.tytul, u"SetVar");
  EXPECT_EQ(f.opis.kolorTytulu, KolorPoziomu(TPoziom::Rozkaz));
  EXPECT_FALSE(f.opis.info.empty());

  // Clearing the selection empties the title and the info text, and even the trigger pointer is
  // null because no command is current any more.
  f.m.WybierzNode(BrakElementu);
  EXPECT_EQ(f.m.pKl(), nullptr);
  EXPECT_TRUE(f.opis.tytul.empty());
  EXPECT_FALSE(f.opis.kolorTytulu.has_value());  // the title keeps its colour
  EXPECT_TRUE(f.opis.info.empty());
}

TEST(Model, EnabledActionsFollowTheCurrentItem) {
  using A = TAkcja;
  // Each row lists all the actions that must be enabled for one selected item. Those not listed
  // must be off, so a new action has to be entered in the rows where it applies.
  struct TPrzypadek {
    TGdzie gdzie;
    std::vector<A> wlaczone;
  } przypadki[] = {
      {{}, {A::aDodajPol}},
      {{0, 0, 0}, {A::aDodajPol, A::aUsunPol, A::aPolWDol, A::aPolZmTyp, A::aDodajWar, A::aUsunAllWar, A::aDodajRozk,
                   A::aUsunAllRozk, A::aMakroKey}},
      {{0, 2, 0}, {A::aDodajPol, A::aUsunPol, A::aPolWGore, A::aPolWDol, A::aPolZmTyp, A::aDodajWar,
                   A::aUsunAllWar, A::aDodajRozk, A::aUsunAllRozk, A::aMakroKey}},
      // A comment command takes no conditions or actions.
      {{0, 3, 0}, {A::aDodajPol, A::aUsunPol, A::aPolWGore, A::aPolZmTyp, A::aUsunAllWar, A::aUsunAllRozk}},
      {{1, 0, 1}, {A::aDodajPol, A::aUsunWar, A::aWarZmTyp, A::aDodajWar, A::aUsunAllWar, A::aDodajRozk,
                   A::aUsunAllRozk, A::aMakroKey}},
      {{2, 1, 0}, {A::aDodajPol, A::aUsunRozk, A::aRozkWDol, A::aRozkZmTyp, A::aDodajWar, A::aUsunAllWar,
                   A::aDodajRozk, A::aUsunAllRozk, A::aMakroKey}},
      {{2, 0, 1}, {A::aDodajPol, A::aUsunRozk, A::aRozkWGore, A::aRozkWDol, A::aRozkZmTyp, A::aDodajWar,
                   A::aUsunAllWar, A::aDodajRozk, A::aUsunAllRozk, A::aMakroKey}},
  };
  TModelFake f;
  TWszystkieDane d = Trzy();
  // With this comment command at the end, command 2 is no longer the last one, which is why its
  // row expects the move down to be enabled.
  d.Pol.push_back(Pol(3, tkKoment, 0, 0));
  f.Start(d);
  for (const auto& p : przypadki) {
    f.Wybierz(p.gdzie);
    // Starts with everything off. Save is in no row, since selecting items does not modify the
    // data.
    TStanAkcji oczekiwany;
    for (A a : p.wlaczone) oczekiwany[a] = true;
    // Going over all actions, and not just the listed ones, also catches an action that is enabled
    // when it should be off.
    for (std::size_t i = 0; i < LiczbaAkcji; ++i) {
      EXPECT_EQ(f.akcje.wlaczona[i], oczekiwany.wlaczona[i])
          << "item " << p.gdzie << ", action " << rvxml::ToUtf8(OpisyAkcji[i].tekst);
    }
  }
  // The flag alone must switch Save on at once, without a new selection.
  f.m.UstawZmod();
  EXPECT_TRUE(f.akcje[A::aZapisz]);
}

TEST(Model, KindChangeRunToSetVarAndBackKeepsPath) {
  TModelFake f;
  TWszystkieDane d;
  d.Pol = {Pol(0, tkVornMsg, 0, 0)};
  TRozkaz r = Rozkaz(trRun);
  r.r_Path = u"C:\\app.exe";
  d.Pol[0].rozk.push_back(r);
  f.Start(d);
  f.Wybierz({2, 0, 0});
  // The answers are used in order, one for each kind change.
  f.typy = {trSetVar, trRun};
  f.m.RozkZmTyp();
  EXPECT_EQ(f.m.pRozk()->typ, trSetVar);
  f.m.RozkZmTyp();
  // Each time the dialog opened on the kind the action had at that moment: trRun first, then
  // trSetVar.
  EXPECT_EQ(f.wstepnieWybrane, (std::vector<int>{trRun, trSetVar}));
  // The path survived the time as SetVar, because a kind change leaves the other fields alone. The
  // data equals its start value and still counts as modified.
  EXPECT_EQ(f.m.Dane(), d);
  EXPECT_TRUE(f.m.Zmod());
}

// The colours a file without them reads as: what a new WriteOnScreen action gets.
TRozkaz NapisBezKolorowZPliku() {
  TWszystkieDane d;
  d.Pol = {Pol(0, tkVornMsg, 0, 0)};
  d.Pol[0].rozk = {Rozkaz(trWriteOnScreen)};
  // Going through the file text lets the expected colours come from the reader's own defaults
  // instead of being repeated here.
  std::u16string t = DaneDoTekstu(d);
  for (std::u16string_view pole : {u"wos_KolorTla", u"wos_KolorLiter"}) {
    // The opening tag is searched without its closing bracket, so it is found even if something
    // follows the name.
    const std::size_t od = t.find(u"<" + std::u16string(pole));
    const std::u16string koniec = u"</" + std::u16string(pole) + u">";
    // If the opening tag is missing, this search starts at npos and fails too, so both results can
    // be checked together below.
    const std::size_t do_ = t.find(koniec, od);
    // ADD_FAILURE is used because the ASSERT macros need a function that returns void. The erased
    // length runs to the end of the closing tag: for <f>0</f> at 10, do_ is 14 and 14 + 4 - 10
    // gives 8 characters.
    if (od == std::u16string::npos || do_ == std::u16string::npos) ADD_FAILURE() << "no field in the file text";
    else t.erase(od, do_ + koniec.size() - od);
  }
  TWszystkieDane wczytane;
  EXPECT_TRUE(DaneZTekstu(t, wczytane));
  // at() throws if the text gave no command or action, so the test fails cleanly instead of
  // reading past the end.
  return wczytane.Pol.at(0).rozk.at(0);
}

TEST(Model, NewWriteOnScreenActionIsReadableOtherNewRecordsStayZeroed) {
  TModelFake f;
  TWszystkieDane d;
  d.Pol = {Pol(0, tkVornMsg, 0, 0)};
  f.Start(d);
  f.Wybierz({0, 0, 0});
  f.typy = {trWriteOnScreen};
  f.m.DodajRozk();
  // A copy, not a reference: the next added action may move the whole list in memory.
  const TRozkaz nowy = f.m.Dane().Pol[0].rozk.at(0);
  EXPECT_EQ(nowy, NapisBezKolorowZPliku());
  EXPECT_EQ(nowy.wos_KolorTla, 0xFFFFFF);
  EXPECT_EQ(nowy.wos_KolorLiter, 0);
  // The first answer is for the action and the second for the condition, so the two calls below
  // must keep this order.
  f.typy = {trRun, twIfVar};
  f.m.DodajRozk();
  EXPECT_EQ(f.m.Dane().Pol[0].rozk.at(1), Rozkaz(trRun));
  f.m.DodajWar();
  TWarunek war;
  war.typ = twIfVar;
  EXPECT_EQ(f.m.Dane().Pol[0].war.at(0), war);
  // Becoming WriteOnScreen: black on black gets the readable colours, colours
  // the user chose stay.
  f.Wybierz({2, 0, 1});
  // This action was added as trRun with both colours zero, which is the black on black case.
  f.typy = {trWriteOnScreen};
  f.m.RozkZmTyp();
  EXPECT_EQ(f.m.Dane().Pol[0].rozk.at(1).wos_KolorTla, 0xFFFFFF);
  // Written straight into the data, past the editing methods, to stand for colours that the user
  // has chosen.
  f.m.DaneDoZmiany().Pol[0].rozk[0].wos_KolorTla = 0xFF;
  f.m.DaneDoZmiany().Pol[0].rozk[0].wos_KolorLiter = 0xFF00;
  f.Wybierz({2, 0, 0});
  // One change away and one back: 0xFF and 0xFF00 must survive both, since they are not black on
  // black.
  f.typy = {trRun, trWriteOnScreen};
  f.m.RozkZmTyp();
  f.m.RozkZmTyp();
  EXPECT_EQ(f.m.Dane().Pol[0].rozk.at(0).wos_KolorTla, 0xFF);
  EXPECT_EQ(f.m.Dane().Pol[0].rozk.at(0).wos_KolorLiter, 0xFF00);
}

// A command behind an earlier one: its warning leads to that one, and the
// delete question says which command goes.
TEST(Model, WarningJumpsToTheEarlierCommandAndTheDeleteQuestionNamesTheCommand) {
  TModelFake f;
  TWszystkieDane d;
  d.Pol = {Pol(0, tkVornMsg, 0, 0), Pol(0, tkKey, 0, 0), Pol(0, tkKey, 0, 0)};
  // All three get the same key, but command 0 is a message command, so its k_Key does not count:
  // the earlier command found for number 2 is 1, not 0.
  for (TPolecenie& p : d.Pol) p.kl.k_Key = {'A', 30};
  f.Start(d);
  f.Wybierz({0, 2, 0});
  EXPECT_EQ(f.m.WczesniejszeBiezacego(), 1);
  f.m.PrzejdzDoWczesniejszego();
  EXPECT_EQ(f.Biezacy(), (TGdzie{0, 1, 0}));
  EXPECT_EQ(f.m.WczesniejszeBiezacego(), -1);
  // With no earlier command to go to, the jump leaves the selection where it is.
  f.m.PrzejdzDoWczesniejszego();
  EXPECT_EQ(f.Biezacy(), (TGdzie{0, 1, 0}));
  EXPECT_FALSE(f.m.Zmod());

  // The No answer keeps the command. Its index 1 appears as number 2 in the question, because the
  // user counts from one.
  f.odpowiedziTakNie = {false};
  f.m.UsunPol();
  ASSERT_EQ(f.pytania.size(), 1u);
  EXPECT_EQ(rvxml::ToUtf8(f.pytania[0]),
            "Czy chcesz usunąć zaznaczone polecenie nr 2 „Key [A (65, 30), {gdyKompZabl: nie działa}]”?");
  EXPECT_EQ(f.m.Dane(), d);
}

TEST(Model, KindFromDamagedFileIsKeptWhenTheDialogHasNoSelection) {
  TModelFake f;
  TWszystkieDane d = Trzy();
  // 99 matches none of the kinds on offer, so the dialog opens with nothing preselected, which is
  // -1 below.
  d.Pol[0].war[0].typ = static_cast<TTypWarunku>(99);
  f.Start(d);
  f.Wybierz({1, 0, 0});
  f.typy = {std::optional<int>(-1)};  // OK without choosing anything
  f.m.WarZmTyp();
  EXPECT_EQ(f.wstepnieWybrane, std::vector<int>{-1});
  // A chosen kind of -1 is not written to the condition: it keeps 99, and the data does not count
  // as modified.
  EXPECT_EQ(f.m.Dane(), d);
  EXPECT_FALSE(f.m.Zmod());
}

TEST(Model, ProcedureRuleShowsTheError) {
  TModelFake f;
  f.Start(Trzy());
  // A condition of the procedure is selected, not the procedure itself: the rule looks at the
  // command that owns the item.
  f.Wybierz({1, 1, 0});
  f.typy = {trProc};
  f.m.DodajRozk();
  EXPECT_EQ(f.bledy, std::vector<std::u16string>{std::u16string(TekstProcWProc)});
}

TEST(Model, MacroOfCtrlAGivesFourActions) {
  TModelFake f;
  f.Start(Trzy());
  f.Wybierz({1, 2, 0});
  f.m.UstawUchwytOkna(0x1234);
  // This function runs in place of the dialog. The keys must be sent from inside it, because the
  // model passes records on only while the picker is open.
  f.keyForm = [&](TKeyForm& k) {
    EXPECT_FALSE(k.Klawisz());
    for (const TKeyCopyData& e : {Zdarzenie(0xA2, true), Zdarzenie('A', true), Zdarzenie('A', false),
                                  Zdarzenie(0xA2, false)}) {
      // Packed into bytes first, so the test takes the same way in as records sent by the engine.
      const TKeyCopyDataBajty b = SpakujKeyCopyData(e);
      f.m.OdbierzCopyData(b.data(), b.size());
    }
    return true;
  };
  f.m.NagrajMakro();

  TWszystkieDane d = Trzy();
  // Each press and each release becomes an action of its own, in the order they happened. Ctrl
  // goes to the modifier kind and the letter to the plain one.
  TRozkaz ctrlDown = Rozkaz(trMapSysKey);
  ctrlDown.sk_TypKeySpec = ksLCtrl;
  ctrlDown.sk_OperMapKey = tmkDown;
  TRozkaz aDown = Rozkaz(trMapKey);
  aDown.k_vkCode = 'A';
  aDown.k_OperMapKey = tmkDown;
  TRozkaz aUp = aDown;
  aUp.k_OperMapKey = tmkUp;
  TRozkaz ctrlUp = ctrlDown;
  ctrlUp.sk_OperMapKey = tmkUp;
  d.Pol[2].rozk.insert(d.Pol[2].rozk.end(), {ctrlDown, aDown, aUp, ctrlUp});
  EXPECT_EQ(f.m.Dane(), d);
  // A condition was selected before the recording; afterwards it is the command that received the
  // actions.
  EXPECT_EQ(f.Biezacy(), (TGdzie{0, 2, 0}));
  EXPECT_TRUE(f.m.Zmod());
  using W = std::pair<std::uint32_t, std::uintptr_t>;
  // The window handle asks the engine to hand keys over, and zero ends that. Both must be sent, in
  // this order.
  EXPECT_EQ(f.wyslane, (std::vector<W>{{WmVornPrzechwyt, 0x1234}, {WmVornPrzechwyt, 0}}));
}

TEST(Model, MacroModifiersMapToTheirKeyKinds) {
  // The last entry has 0xA0 in its low byte, so it must count as the left Shift although the whole
  // code differs.
  const std::pair<std::uint32_t, TTypKeySpec> kody[] = {{0xA2, ksLCtrl}, {0xA3, ksRCtrl}, {0xA4, ksLAlt},
                                                        {0xA5, ksRAlt},  {0xA0, ksLShift}, {0xA1, ksRShift},
                                                        {0x1A0, ksLShift}};  // only the low byte counts
  TModelFake f;
  f.Start(Trzy());
  f.Wybierz({0, 1, 0});
  f.keyForm = [&](TKeyForm& k) {
    // Rows are added directly here, without packing, as only the translation into actions is being
    // tested.
    for (const auto& [vk, rodzaj] : kody) k.DodajKlawisz(Zdarzenie(vk, true));
    k.DodajKlawisz(Zdarzenie(0x110, false));  // not a modifier in its low byte: MapKey with the full code
    return true;
  };
  f.m.NagrajMakro();
  const TRozkazy& r = f.m.Dane().Pol[1].rozk;
  // The procedure's own two actions, seven modifiers and one plain key: ten in all. The recorded
  // ones therefore start at index 2.
  ASSERT_EQ(r.size(), 2 + std::size(kody) + 1);
  for (std::size_t i = 0; i < std::size(kody); ++i) {
    EXPECT_EQ(r[2 + i].typ, trMapSysKey) << i;
    EXPECT_EQ(r[2 + i].sk_TypKeySpec, kody[i].second) << i;
    EXPECT_EQ(r[2 + i].sk_OperMapKey, tmkDown) << i;
  }
  EXPECT_EQ(r.back().typ, trMapKey);
  EXPECT_EQ(r.back().k_vkCode, 0x110u);
  EXPECT_EQ(r.back().k_OperMapKey, tmkUp);
}

TEST(Model, MacroCancelledOrEmpty) {
  TModelFake f;
  f.Start(Trzy());
  f.Wybierz({0, 0, 0});
  // A key is recorded before the Cancel, to show that the recorded rows are dropped.
  f.keyForm = [](TKeyForm& k) {
    k.DodajKlawisz(Zdarzenie('A', true));
    return false;
  };
  f.m.NagrajMakro();
  EXPECT_EQ(f.m.Dane(), Trzy());
  EXPECT_FALSE(f.m.Zmod());
  // OK with nothing recorded still marks the data modified.
  f.keyForm = [](TKeyForm&) { return true; };
  f.m.NagrajMakro();
  EXPECT_EQ(f.m.Dane(), Trzy());
  EXPECT_TRUE(f.m.Zmod());
}

TEST(Model, KeyPickerReleasesTheKeyboardOnEveryExit) {
  using W = std::pair<std::uint32_t, std::uintptr_t>;
  TModelFake f;
  f.Start(Trzy());
  f.m.UstawUchwytOkna(77);
  // A start value that none of the keys sent here has, so the check below shows that the picker
  // really wrote the result.
  TKey k{5, 6};

  // Single-key mode: Shift+A gives two rows, Shift selected, OK returns Shift.
  f.keyForm = [&](TKeyForm& p) {
    EXPECT_TRUE(f.m.KeyFormOtwarty());
    for (const TKeyCopyData& e : {Zdarzenie(0xA0, true), Zdarzenie('A', true), Zdarzenie('A', false),
                                  Zdarzenie(0xA0, false)}) {
      const TKeyCopyDataBajty b = SpakujKeyCopyData(e);
      f.m.OdbierzCopyData(b.data(), b.size());
    }
    // In this mode a press and its release make one row, so four events give two rows. The first
    // is selected and is the one returned.
    EXPECT_EQ(p.LiczbaWierszy(), 2);
    return true;
  };
  EXPECT_TRUE(f.m.WybierzKlawisz(k));
  EXPECT_EQ(k, (TKey{0xA0, 0xA0 + 1000}));
  EXPECT_FALSE(f.m.KeyFormOtwarty());
  EXPECT_EQ(f.wyslane, (std::vector<W>{{WmVornPrzechwyt, 77}, {WmVornPrzechwyt, 0}}));

  // The search field has the focus: the engine stops handing keys over until
  // the focus leaves it.
  f.wyslane.clear();
  f.keyForm = [&](TKeyForm& p) {
    // Repeating the same state sends nothing, so the first two calls give one zero. Closing sends
    // its own zero even if the keys were already released, which explains the two zeros at the end
    // of the expected list.
    p.UstawPrzechwytywanie(false);
    p.UstawPrzechwytywanie(false);
    p.UstawPrzechwytywanie(true);
    p.UstawPrzechwytywanie(false);
    return false;
  };
  EXPECT_FALSE(f.m.WybierzKlawisz(k));
  EXPECT_EQ(f.wyslane, (std::vector<W>{{WmVornPrzechwyt, 77}, {WmVornPrzechwyt, 0}, {WmVornPrzechwyt, 77},
                                       {WmVornPrzechwyt, 0}, {WmVornPrzechwyt, 0}}));

  // OK on an empty list: false, key unchanged.
  f.wyslane.clear();
  f.keyForm = [](TKeyForm&) { return true; };
  EXPECT_FALSE(f.m.WybierzKlawisz(k));
  EXPECT_EQ(k, (TKey{0xA0, 0xA0 + 1000}));

  // An exception out of the dialog still gives the keyboard back.
  f.wyslane.clear();
  // The return type must be written out: a body that only throws would be taken as returning void
  // and would not fit the function type.
  f.keyForm = [](TKeyForm&) -> bool { throw std::runtime_error("dialog failed"); };
  EXPECT_THROW(f.m.WybierzKlawisz(k), std::runtime_error);
  EXPECT_EQ(f.wyslane, (std::vector<W>{{WmVornPrzechwyt, 77}, {WmVornPrzechwyt, 0}}));
  EXPECT_FALSE(f.m.KeyFormOtwarty());

  // The main window destroyed while the picker runs: released once, not twice.
  f.wyslane.clear();
  // Destroying the window releases the keyboard, and the normal way out that follows must see this
  // and send nothing more.
  f.keyForm = [&](TKeyForm&) {
    f.m.PrzyZniszczeniu();
    return false;
  };
  EXPECT_FALSE(f.m.WybierzKlawisz(k));
  EXPECT_EQ(f.wyslane, (std::vector<W>{{WmVornPrzechwyt, 77}, {WmVornPrzechwyt, 0}}));
  f.wyslane.clear();
  // With no picker open there is nothing to release.
  f.m.PrzyZniszczeniu();
  EXPECT_TRUE(f.wyslane.empty());
}

// "Użyj jako skrót" for a command's trigger: the key and its modifier
// conditions in one edit that one undo takes back; a plain key as before.
TEST(Model, ShortcutFromThePickerSetsTheKeyAndAddsTheModifierConditions) {
  TModelFake f;
  TWszystkieDane d;
  d.Pol = {Pol(0, tkKey, 0, 0)};
  d.Pol[0].war.push_back({});  // a condition of its own stays first
  f.Start(d);
  f.Wybierz({0, 0, 0});
  // Sends presses through the packed form. It is used only from inside the dialog functions, while
  // the picker is open.
  const auto wyslij = [&](std::initializer_list<TKeyCopyData> z) {
    for (const TKeyCopyData& e : z) {
      const TKeyCopyDataBajty b = SpakujKeyCopyData(e);
      f.m.OdbierzCopyData(b.data(), b.size());
    }
  };
  // No releases are sent: Ctrl and Shift are still held when K arrives, and that makes the three
  // keys one shortcut.
  const TKeyCopyData ctrl{{0xA2, 0x1D}, 0, true}, shift{{0xA0, 0x2A}, 0, true}, k{{'K', 0x25}, 0, true};
  f.keyForm = [&](TKeyForm& p) {
    wyslij({ctrl, shift, k});
    EXPECT_EQ(p.TekstSkrotu(), u"Użyj jako skrót: Ctrl+Shift+K");
    // Choosing the shortcut does not close the dialog; the return value below still has to report
    // OK.
    p.WybierzSkrot();
    return true;
  };
  TKey klawisz{};
  // False here does not mean Cancel: the model has stored the key itself, so the caller has
  // nothing left to store.
  EXPECT_FALSE(f.m.WybierzKlawiszPolecenia(klawisz));
  // Refers into the model's own data, so it is read only before the undo below, which may replace
  // that data.
  const TPolecenie& p = f.m.Dane().Pol[0];
  EXPECT_EQ(p.kl.k_Key, (TKey{'K', 0x25}));
  ASSERT_EQ(p.war.size(), 3u);
  EXPECT_EQ(p.war[0], TWarunek{});
  // The left-hand keys 0xA2 and 0xA0 become the general codes 17 and 16, and the conditions follow
  // the existing one in the order the keys were pressed.
  EXPECT_EQ(OpisWarunku(p.war[1]), u"CONTROL (17), wciśnięty");
  EXPECT_EQ(OpisWarunku(p.war[2]), u"SHIFT  (16), wciśnięty");
  EXPECT_TRUE(f.m.Zmod());
  EXPECT_EQ(f.Biezacy(), (TGdzie{0, 0, 0}));
  f.m.Cofnij();
  EXPECT_EQ(f.m.Dane(), d);

  // A plain key: the caller stores it; nothing else changes.
  f.Wybierz({0, 0, 0});
  f.keyForm = [&](TKeyForm&) {
    wyslij({k});
    return true;
  };
  // True means the opposite of the shortcut case: the key comes back through the argument, and the
  // model's data is left for the caller to change.
  EXPECT_TRUE(f.m.WybierzKlawiszPolecenia(klawisz));
  EXPECT_EQ(klawisz, (TKey{'K', 0x25}));
  EXPECT_EQ(f.m.Dane(), d);
}

TEST(Model, CopyDataReachesOnlyAnOpenPickerWithWholeRecords) {
  TModelFake f;
  f.Start(Trzy());
  const TKeyCopyDataBajty b = SpakujKeyCopyData(Zdarzenie('B', true));
  f.m.OdbierzCopyData(b.data(), b.size());  // no picker: ignored
  // A null pointer is ignored even when the given length looks plausible.
  f.m.OdbierzCopyData(nullptr, 13);
  std::vector<std::uint8_t> dluzszy(b.begin(), b.end());
  // One byte more than a record needs: longer data is accepted and only the short one is dropped.
  dluzszy.push_back(0xEE);
  // Starts at a count that no list can have, so a dialog that never ran would be noticed.
  int wiersze = -1;
  f.keyForm = [&](TKeyForm& p) {
    f.m.OdbierzCopyData(b.data(), 12);  // too short
    f.m.OdbierzCopyData(dluzszy.data(), dluzszy.size());
    wiersze = p.LiczbaWierszy();
    return false;
  };
  TKey k;
  f.m.WybierzKlawisz(k);
  EXPECT_EQ(wiersze, 1);
  EXPECT_FALSE(f.m.Zmod());
}

TEST(Model, PasswordAndWindowSettingsDialogs) {
  TModelFake f;
  f.Start(Trzy());
  std::u16string haslo = u"old";
  f.pwdForm = [](TPwdForm& p) {
    p.ePwd = p.ePwd2 = u"ab12";
    return true;
  };
  ASSERT_TRUE(f.m.PodajHaslo(haslo));
  // The check ignores letter case: "ab12" was entered and "AB12" matches.
  EXPECT_TRUE(SprawdzHaslo(haslo, u"AB12"));
  // Two equal empty entries are a valid answer: the result is true and the password becomes empty.
  f.pwdForm = [](TPwdForm&) { return true; };  // two empty edits
  haslo = u"old";
  EXPECT_TRUE(f.m.PodajHaslo(haslo));
  EXPECT_EQ(haslo, u"");
  f.pwdForm = [](TPwdForm& p) {
    p.ePwd = u"x";
    return false;
  };
  // After Cancel the result is false, and the string comes back empty as well; it no longer holds
  // the old value.
  haslo = u"old";
  EXPECT_FALSE(f.m.PodajHaslo(haslo));
  EXPECT_EQ(haslo, u"");

  TUstOkienka u{uhCenter, uvBottom, {1, 2}, false, 3};
  bool wlaczone = true;
  f.ustOkienkaForm = [&](TUstOkienkaForm& d) {
    wlaczone = d.cbTransparentWlaczony;
    // Centre and bottom together make button 5; clicking button 0 stands for left and top, as the
    // result below shows.
    EXPECT_EQ(d.Rb(), 5);
    d.KliknijRb(0);
    // Only the first coordinate is edited, as text. The other one and the last two fields must
    // pass through unchanged.
    d.eX = u"9";
    return true;
  };
  ASSERT_TRUE(f.m.EdytujUstOkienka(u, false));
  EXPECT_FALSE(wlaczone);
  EXPECT_EQ(u, (TUstOkienka{uhLeft, uvTop, {9, 2}, false, 3}));
}

TEST(Model, CloseQuestion) {
  struct TPrzypadek {
    TOdpowiedz odp;
    bool zamyka;
    std::size_t zapisy;
  } przypadki[] = {{TOdpowiedz::Tak, true, 1}, {TOdpowiedz::Nie, true, 0}, {TOdpowiedz::Anuluj, false, 0}};
  for (const auto& p : przypadki) {
    // A new fake for each answer, so that the counts of questions and saves start from zero.
    TModelFake f;
    f.Start(Trzy());
    EXPECT_TRUE(f.m.MoznaZamknac());  // unchanged data: no question
    EXPECT_EQ(f.pytaniaZamkniecia, 0);
    f.m.UstawZmod();
    f.odpowiedzZamkniecia = p.odp;
    EXPECT_EQ(f.m.MoznaZamknac(), p.zamyka) << static_cast<int>(p.odp);
    EXPECT_EQ(f.pytaniaZamkniecia, 1);
    EXPECT_EQ(f.zapisane.size(), p.zapisy);
    // Only saving clears the flag. After No the window may close, but the changes still count as
    // unsaved.
    EXPECT_EQ(f.m.Zmod(), p.odp != TOdpowiedz::Tak);
  }
}

TEST(Model, FailedSaveKeepsTheChangesAndTheWindow) {
  TModelFake f;
  f.Start(Trzy());
  f.m.UstawZmod();
  f.zapisZawodzi = true;
  EXPECT_FALSE(f.m.ZapiszDane());
  EXPECT_TRUE(f.m.Zmod());
  EXPECT_TRUE(f.akcje[TAkcja::aZapisz]);
  EXPECT_TRUE(f.wyslane.empty());  // the engine is not told to reload
  ASSERT_EQ(f.bledy.size(), 1u);
  // The fixed text comes first and the writer's own reason follows on a new line.
  EXPECT_EQ(f.bledy[0], std::u16string(TekstBladZapisu) + u"\ndisk full");

  f.odpowiedzZamkniecia = TOdpowiedz::Tak;
  // Yes means save and close, so a failed save must keep the window open, or the changes would be
  // lost.
  EXPECT_FALSE(f.m.MoznaZamknac());

  f.zapisZawodzi = false;
  f.m.Wykonaj(TAkcja::aZapisz);
  EXPECT_FALSE(f.m.Zmod());
  EXPECT_FALSE(f.akcje[TAkcja::aZapisz]);
  using W = std::pair<std::uint32_t, std::uintptr_t>;
  // The reload message appears once, for the one save that succeeded.
  EXPECT_EQ(f.wyslane, (std::vector<W>{{WmVornPrzeladuj, 0}}));
}

// The real writer on a temporary folder.
class Zapis : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FolderTestu("vorn_model_");
    // The program file need not exist: its path only tells in which folder the data file belongs.
    program = (folder / "Vorn.exe").u16string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::u16string program;
  // Must be declared before the writer below: members are constructed in this order, and the
  // writer is built from it.
  TPlikiStd pliki;
  TZapisPrzezPlikTymczasowy zapis{pliki};
};

TEST_F(Zapis, ExpandedFlagAndDataReachTheFileAndNothingIsLeftBehind) {
  // Gives the model an empty data file to read when it starts.
  ZapiszPlikDanych(TWszystkieDane{}, program);
  TModelFake f;
  f.zapisPrawdziwy = &zapis;
  f.m.Utworz(program);
  EXPECT_TRUE(f.m.Dane().Pol.empty());
  TWszystkieDane dane = Trzy();
  dane.Pol[1].kl.dm_Msg = 0;  // only the fields of a record's kind are stored
  f.m.DaneDoZmiany() = dane;
  // The data was replaced behind the tree's back, so the tree has to be rebuilt before an item can
  // be looked up in it.
  f.m.OdswiezTV();
  f.m.PoRozwinieciu(f.m.ElementPolecenia(2), true);
  ASSERT_TRUE(f.m.ZapiszDane());

  TWszystkieDane wczytane;
  CzytajPlikDanych(wczytane, program);
  TWszystkieDane oczekiwane = dane;
  // The flag was set only through the tree event, so finding it in the file shows that folding is
  // saved with the data.
  oczekiwane.Pol[2].expanded = true;
  EXPECT_EQ(wczytane, oczekiwane);
  // Hides the fixture member of the same name. The folder must hold just the data file, so a
  // leftover temporary one would fail the comparison.
  std::vector<std::string> pliki;
  for (const auto& e : std::filesystem::directory_iterator(folder)) pliki.push_back(e.path().filename().string());
  EXPECT_EQ(pliki, std::vector<std::string>{"vorn.dat"});
}

TEST_F(Zapis, FailedReplaceLeavesTheOldFileAndNoTemporary) {
  // vorn.dat is a folder that holds a file: nothing can replace it.
  std::filesystem::create_directories(folder / "vorn.dat");
  { std::ofstream(folder / "vorn.dat" / "keep") << "x"; }
  // The failure must reach the caller as an exception, while the old content stays and the
  // temporary file is removed.
  EXPECT_ANY_THROW(zapis.Zapisz(Trzy(), program));
  EXPECT_TRUE(std::filesystem::exists(folder / "vorn.dat" / "keep"));
  EXPECT_FALSE(std::filesystem::exists(folder / std::string("vorn.dat.zapis")));
}

TEST(Start, EngineRecordOrStartBox) {
  TModelFake f;
  TSilnik s = ZnajdzSilnik(
      [](TVornID& id) {
        // The full stop ends the hex escape; a hex digit right after it would become part of the
        // number.
        id = {42, 7, "C:\\Programy\\Vorn\xB9.exe"};  // ANSI (1250) text of the path
        return true;
      },
      f);
  EXPECT_EQ(s.IdWatku, 42u);
  EXPECT_EQ(s.Sciezka, rvxml::DecodeAnsi("C:\\Programy\\Vorn\xB9.exe"));
  EXPECT_EQ(f.startowe, 0);
  s = ZnajdzSilnik([](TVornID&) { return false; }, f);
  // Without an engine the result is a default record, and the start box has been shown exactly
  // once.
  EXPECT_EQ(s, TSilnik{});
  EXPECT_EQ(f.startowe, 1);
}

}  // namespace
}  // namespace vorn::test

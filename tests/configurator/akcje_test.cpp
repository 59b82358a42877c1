// The main window's commands as data: which menu items are enabled in the
// model's usual states, which key does what where (keys act only on what can
// be seen), and the key texts beside the menu items.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "configurator/vk_Akcje.h"
#include "tests/configurator/model_fake.h"
#include "xml/rvXML_text.h"

namespace vk {
// Checks the menu, toolbar and keyboard rules of the main window. The menu tests start a
// TModelFake with the three commands from Dane, select an item and collect the enabled commands
// from the popup menu's rows. The routing test needs no model: it passes a key, the place of focus
// and a current item made by Biez to vk::Trasa and compares the route returned. The last test ties
// both sides together through the key texts beside the menu items. The PrintTo overloads must stay
// in namespace vk, where GoogleTest finds them by argument-dependent lookup.
void PrintTo(TKomenda k, std::ostream* o) {
  *o << static_cast<int>(k) << " '" << rvxml::ToUtf8(TekstKomendy(k)) << "'";
}
void PrintTo(const TTrasa& t, std::ostream* o) {
  PrintTo(t.komenda, o);
  // The tree key is optional and may be read just when it is set; routes built by Okna have none.
  if (t.klawiszDrzewa) *o << " tree key " << static_cast<int>(*t.klawiszDrzewa);
  *o << (t.drzewo ? " (the tree's)" : "");
}
}  // namespace vk

namespace vorn::test {
namespace {

using vk::TKomenda;
using K = TKomenda;

// Model actions and window commands share one type in the menu, so the tables below can list both
// side by side.
constexpr K A(TAkcja a) { return vk::KomendaAkcji(a); }

// 0 a message command with a condition and two actions, 1 a comment, 2 a
// message command without conditions or actions.
TWszystkieDane Dane() {
  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = 1;
  p.war.push_back({});
  p.war.back().typ = twIfVar;
  // Two actions let the tests tell the first from the last: the first can move down but not up,
  // the last up but not down.
  p.rozk.resize(2);
  p.rozk[0].typ = trSetVar;
  p.rozk[1].typ = trRun;
  d.Pol.push_back(p);
  // p is reset before each reuse, or the condition and actions of the first command would be
  // carried into the next ones.
  p = {};
  p.kl.typ = tkKoment;
  d.Pol.push_back(p);
  p = {};
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = 2;
  d.Pol.push_back(p);
  return d;
}

// Walks the rows and their submenus recursively. Rows of another kind, such as titles and submenu
// headings, are not recorded themselves, though their submenus are still entered. A disabled
// command goes into wszystkie alone.
void Zbierz(const std::vector<vk::TPozycjaMenu>& menu, std::vector<K>& wlaczone, std::vector<K>& wszystkie) {
  for (const vk::TPozycjaMenu& p : menu) {
    if (p.rodzaj == vk::TPozycjaMenu::TRodzaj::Komenda) {
      wszystkie.push_back(p.komenda);
      if (p.wlaczona) wlaczone.push_back(p.komenda);
    }
    Zbierz(p.podmenu, wlaczone, wszystkie);
  }
}

// The result is sorted, so comparisons do not depend on the order of the menu's rows.
std::vector<K> Wlaczone(const TMainForm& m) {
  std::vector<K> w, wszystkie;
  Zbierz(vk::MenuPodreczne(m), w, wszystkie);
  std::sort(w.begin(), w.end());
  return w;
}

struct TStanMenu {
  const char* nazwa;
  // Level, command and item: {0, 2, 0} is the third command and {2, 0, 1} the second action of the
  // first one. An empty {} leaves nothing current.
  TGdzie wybrany;
  // May be null when a row needs no further step; the loop tests it before the call.
  std::function<void(TModelFake&)> potem;  // after the selection
  std::vector<K> wlaczone;
};

TEST(Akcje, MenuItemsAreEnabledByTheModelsState) {
  // Always there: a new command, paste, import and the history.
  const std::vector<K> zawsze{A(TAkcja::aDodajPol), K::Wklej, K::Importuj, K::Historia};
  // This helper adds the commands enabled in all the listed states, and p below adds the second
  // group on top of them. The comment row uses i and spells out its own list, because a comment
  // refuses part of that second group.
  const auto i = [&](std::vector<K> w) {
    w.insert(w.end(), zawsze.begin(), zawsze.end());
    return w;
  };
  // Whatever is current, its command takes conditions, actions and the macro
  // (unless it is a comment), may lose all of them, and is copied or exported.
  const std::vector<K> polecenia{A(TAkcja::aDodajWar),    A(TAkcja::aDodajRozk), A(TAkcja::aMakroKey),
                                 A(TAkcja::aUsunAllWar),  A(TAkcja::aUsunAllRozk), K::Kopiuj,
                                 K::Eksportuj};
  const auto p = [&](std::vector<K> w) {
    w.insert(w.end(), polecenia.begin(), polecenia.end());
    return i(std::move(w));
  };
  // In the edit row the third command moves up to second place, so it can go both ways, and saving
  // and undo become available. Undo puts it back last: moving down and saving disappear again, and
  // redo takes the place of undo.
  const TStanMenu przypadki[] = {
      {"nothing current", {}, nullptr, i({})},
      {"the first command", {0, 0, 0}, nullptr, p({A(TAkcja::aUsunPol), A(TAkcja::aPolWDol), A(TAkcja::aPolZmTyp)})},
      {"the last command",
       {0, 2, 0},
       nullptr,
       p({A(TAkcja::aUsunPol), A(TAkcja::aPolWGore), A(TAkcja::aPolZmTyp)})},
      {"a comment takes no conditions, actions or macro",
       {0, 1, 0},
       nullptr,
       i({A(TAkcja::aUsunPol), A(TAkcja::aPolWGore), A(TAkcja::aPolWDol), A(TAkcja::aPolZmTyp),
          A(TAkcja::aUsunAllWar), A(TAkcja::aUsunAllRozk), K::Kopiuj, K::Eksportuj})},
      {"a condition", {1, 0, 0}, nullptr, p({A(TAkcja::aUsunWar), A(TAkcja::aWarZmTyp)})},
      {"the first action", {2, 0, 0}, nullptr, p({A(TAkcja::aUsunRozk), A(TAkcja::aRozkWDol), A(TAkcja::aRozkZmTyp)})},
      {"the last action", {2, 0, 1}, nullptr, p({A(TAkcja::aUsunRozk), A(TAkcja::aRozkWGore), A(TAkcja::aRozkZmTyp)})},
      {"after an edit: save and undo",
       {0, 2, 0},
       [](TModelFake& f) { f.m.Wykonaj(TAkcja::aPolWGore); },
       p({A(TAkcja::aUsunPol), A(TAkcja::aPolWGore), A(TAkcja::aPolWDol), A(TAkcja::aPolZmTyp),
          A(TAkcja::aZapisz), K::Cofnij})},
      {"after the undo: redo, nothing to save",
       {0, 2, 0},
       [](TModelFake& f) {
         f.m.Wykonaj(TAkcja::aPolWGore);
         f.m.Cofnij();
       },
       p({A(TAkcja::aUsunPol), A(TAkcja::aPolWGore), A(TAkcja::aPolZmTyp), K::Ponow})},
  };
  for (const TStanMenu& c : przypadki) {
    SCOPED_TRACE(c.nazwa);
    // A new model for each row keeps the edits and undo history of one case from enabling items in
    // the next.
    TModelFake f;
    f.Start(Dane());
    f.Wybierz(c.wybrany);
    // Runs after the selection, because the edit acts on the current item, and before the menu is
    // read.
    if (c.potem) c.potem(f);
    std::vector<K> oczekiwane = c.wlaczone;
    // Wlaczone returns a sorted list, so this side needs the same order, and binary_search below
    // requires it too.
    std::sort(oczekiwane.begin(), oczekiwane.end());
    EXPECT_EQ(Wlaczone(f.m), oczekiwane);
    // The toolbar shows the same state; its macro button follows the macro item.
    const vk::TStanOkna s = vk::StanOkna(f.m);
    for (const std::optional<K>& b : vk::PrzyciskiPaska()) {
      if (!b) continue;
      // Makra heads a submenu and is therefore not collected as a command; aMakroKey stands in for
      // it in the expected list.
      const K k = *b == K::Makra ? A(TAkcja::aMakroKey) : *b;
      EXPECT_EQ(vk::Wlaczona(*b, s), std::binary_search(oczekiwane.begin(), oczekiwane.end(), k))
          << rvxml::ToUtf8(vk::TekstKomendy(*b));
    }
  }
}

TEST(Akcje, ThePopupMenuHoldsEveryToolbarButtonUnderTheCurrentItemsTitle) {
  TModelFake f;
  f.Start(Dane());
  f.Wybierz({1, 0, 0});
  const std::vector<vk::TPozycjaMenu> m = vk::MenuPodreczne(f.m);
  // The title is read from m[0] below, so the size is asserted first.
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m[0].rodzaj, vk::TPozycjaMenu::TRodzaj::Tytul);
  // The title must equal the text of the current node in the model, here the condition of the
  // first command.
  EXPECT_EQ(m[0].tekst, f.m.Elementy()[f.m.BiezNode().node].tekst);
  EXPECT_FALSE(m[0].tekst.empty());
  EXPECT_FALSE(m[0].wlaczona);
  // The keyboard reaches the toolbar's buttons through the menu.
  std::vector<K> w, wszystkie;
  Zbierz(m, w, wszystkie);
  for (const std::optional<K>& b : vk::PrzyciskiPaska()) {
    if (!b) continue;
    if (*b == K::Makra) {
      // The macro button corresponds to a submenu, so its row is looked up by kind and command
      // together. That submenu must offer as many entries as the separately built macro menu.
      const auto makra = std::find_if(m.begin(), m.end(), [](const vk::TPozycjaMenu& p) {
        return p.rodzaj == vk::TPozycjaMenu::TRodzaj::Podmenu && p.komenda == K::Makra;
      });
      // Asserted rather than expected, because the iterator is dereferenced next.
      ASSERT_NE(makra, m.end());
      EXPECT_EQ(makra->podmenu.size(), vk::MenuMakr(vk::StanOkna(f.m)).size());
      continue;
    }
    EXPECT_NE(std::find(wszystkie.begin(), wszystkie.end(), *b), wszystkie.end())
        << rvxml::ToUtf8(vk::TekstKomendy(*b));
  }
  // No command twice.
  std::sort(wszystkie.begin(), wszystkie.end());
  // Sorting has put equal commands side by side, which adjacent_find needs to see a repeat.
  // Commands inside submenus count as well, since Zbierz descended into them.
  EXPECT_EQ(std::adjacent_find(wszystkie.begin(), wszystkie.end()), wszystkie.end());
}

// ---------------------------------------------------------------- keys

enum TPoziom { Nic, Pol, War, Rozk };

// Builds the least that a current item needs: the default for Nic, otherwise a node, its command
// and, for a condition or an action, an index. The node number 5 is arbitrary, as the functions
// given this value receive no model to look it up in.
TBiezNode Biez(TPoziom p) {
  TBiezNode b;
  if (p == Nic) return b;
  b.node = 5;
  b.pol = 0;
  b.typ = p == Pol ? tnPol : p == War ? tnWar : tnRozk;
  if (p == War) b.war = 0;
  if (p == Rozk) b.rozk = 0;
  return b;
}

using vk::mAlt;
using vk::mCtrl;
using vk::mShift;
using vk::TMiejsceFokusu;
constexpr TMiejsceFokusu Drzewo = TMiejsceFokusu::Drzewo, Szukaj = TMiejsceFokusu::PoleSzukania,
                         Tekst = TMiejsceFokusu::PoleTekstowe, Inne = TMiejsceFokusu::Inne;
constexpr int Konf = vk::ZakladkaKonfiguracji, Polec = vk::ZakladkaPolecen, OProg = vk::ZakladkaOProgramie;

struct TPrzypadekKlawisza {
  const char* nazwa;
  vk::TSkrot klawisz;
  vk::TKontekst gdzie;
  TPoziom poziom;
  // Empty means that the key starts no command here, as with Ctrl+Z in a text box, where it
  // belongs to the box.
  std::optional<vk::TTrasa> trasa;
};

// A route of the window itself: it has no tree key and is not marked as the tree's.
vk::TTrasa Okna(K k) { return {k, std::nullopt, false}; }
// A route of the tree carries the action already chosen for the item's level together with the
// kind of key that led to it.
vk::TTrasa Drzewa(TAkcja a, TKlawiszDrzewa k) { return {A(a), k, true}; }

// Modifiers are part of the match: Ctrl+N adds a command while Ctrl+Shift+N does nothing. AltGr
// reaches Windows programs as Ctrl+Alt, so that pair must not start an accelerator, or letters
// typed with it would be lost. A few keys are looser: Ctrl+Enter acts like Enter on the tree, and
// Shift+Alt+F4 still closes.
TEST(Akcje, EveryKeyGoesWhereTheTableSaysAndOnlyWhereItCanBeSeen) {
  using TKD = TKlawiszDrzewa;
  // Tab and focus both count. Del with {Polec, Drzewo} on a condition gives aUsunWar, but with
  // {Polec, Inne} or {OProg, Drzewo} it gives nothing, since the tree must have the focus and its
  // tab must show. Ins also depends on the level: it adds a command with nothing current, an
  // action on a command or an action, and a condition on a condition.
  const TPrzypadekKlawisza przypadki[] = {
      // Accelerators: from every tab and control, text boxes included.
      {"Ctrl+N on the settings tab", {'N', mCtrl}, {Konf, Inne}, Nic, Okna(A(TAkcja::aDodajPol))},
      {"Ctrl+S in a page's text box", {'S', mCtrl}, {Polec, Tekst}, Pol, Okna(A(TAkcja::aZapisz))},
      {"AltGr+S types a letter", {'S', mCtrl | mAlt}, {Polec, Tekst}, Pol, std::nullopt},
      {"Ctrl+Shift+N is no accelerator", {'N', mCtrl | mShift}, {Polec, Drzewo}, Pol, std::nullopt},
      {"Ctrl+F", {'F', mCtrl}, {OProg, Inne}, Nic, Okna(K::Szukaj)},
      {"Ctrl+H", {'H', mCtrl}, {Polec, Drzewo}, Pol, Okna(K::Historia)},
      {"Ctrl+Tab", {vk::VkTab, mCtrl}, {Polec, Drzewo}, Pol, Okna(K::NastepnaZakladka)},
      {"Ctrl+Shift+Tab", {vk::VkTab, mCtrl | mShift}, {OProg, Inne}, Nic, Okna(K::PoprzedniaZakladka)},
      {"Ctrl+PgDn", {vk::VkPgDn, mCtrl}, {Konf, Tekst}, Nic, Okna(K::NastepnaZakladka)},
      {"Ctrl+PgUp", {vk::VkPgUp, mCtrl}, {Konf, Tekst}, Nic, Okna(K::PoprzedniaZakladka)},
      {"Alt+F4 on the tree", {vk::VkF4, mAlt}, {Polec, Drzewo}, Pol, Okna(K::Zamknij)},
      {"Shift+Alt+F4 in a text box", {vk::VkF4, mAlt | mShift}, {Konf, Tekst}, Nic, Okna(K::Zamknij)},
      // Undo and redo: the tree and the pages' lists, not text boxes.
      {"Ctrl+Z on the tree", {'Z', mCtrl}, {Polec, Drzewo}, War, Okna(K::Cofnij)},
      {"Ctrl+Z on a page's list", {'Z', mCtrl}, {Polec, Inne}, War, Okna(K::Cofnij)},
      {"Ctrl+Z in a text box is the box's", {'Z', mCtrl}, {Polec, Tekst}, War, std::nullopt},
      {"Ctrl+Z in the search box is the box's", {'Z', mCtrl}, {Polec, Szukaj}, War, std::nullopt},
      {"Ctrl+Z on the about tab", {'Z', mCtrl}, {OProg, Inne}, Pol, std::nullopt},
      {"Ctrl+Alt+Z", {'Z', mCtrl | mAlt}, {Polec, Drzewo}, Pol, std::nullopt},
      {"Ctrl+Y", {'Y', mCtrl}, {Polec, Drzewo}, Pol, Okna(K::Ponow)},
      {"Ctrl+Shift+Z", {'Z', mCtrl | mShift}, {Polec, Inne}, Pol, Okna(K::Ponow)},
      // Copy and paste of whole commands: the tree only.
      {"Ctrl+C on the tree", {'C', mCtrl}, {Polec, Drzewo}, Rozk, Okna(K::Kopiuj)},
      {"Ctrl+V on the tree", {'V', mCtrl}, {Polec, Drzewo}, Nic, Okna(K::Wklej)},
      {"Ctrl+C on a page's list", {'C', mCtrl}, {Polec, Inne}, Pol, std::nullopt},
      {"Ctrl+V in a text box", {'V', mCtrl}, {Polec, Tekst}, Pol, std::nullopt},
      // The search box.
      {"Esc clears the search", {vk::VkEsc, 0}, {Polec, Szukaj}, Pol, Okna(K::WyczyscSzukanie)},
      {"Enter goes to the tree", {vk::VkEnter, 0}, {Polec, Szukaj}, Pol, Okna(K::DoDrzewa)},
      {"Down goes to the tree", {vk::VkDol, 0}, {Polec, Szukaj}, Pol, Okna(K::DoDrzewa)},
      {"Ctrl+Down stays in the box", {vk::VkDol, mCtrl}, {Polec, Szukaj}, Pol, std::nullopt},
      {"Esc on the tree", {vk::VkEsc, 0}, {Polec, Drzewo}, Pol, std::nullopt},
      // The tree's keys, by the current item's level.
      {"Enter on a command", {vk::VkEnter, 0}, {Polec, Drzewo}, Pol, Drzewa(TAkcja::aPolZmTyp, TKD::Enter)},
      {"Enter on a condition", {vk::VkEnter, 0}, {Polec, Drzewo}, War, Drzewa(TAkcja::aWarZmTyp, TKD::Enter)},
      {"Ctrl+Enter on an action", {vk::VkEnter, mCtrl}, {Polec, Drzewo}, Rozk, Drzewa(TAkcja::aRozkZmTyp, TKD::Enter)},
      {"Enter with nothing current", {vk::VkEnter, 0}, {Polec, Drzewo}, Nic, std::nullopt},
      {"Ctrl+Up on a command", {vk::VkGora, mCtrl}, {Polec, Drzewo}, Pol, Drzewa(TAkcja::aPolWGore, TKD::CtrlGora)},
      {"Ctrl+Down on an action", {vk::VkDol, mCtrl}, {Polec, Drzewo}, Rozk, Drzewa(TAkcja::aRozkWDol, TKD::CtrlDol)},
      {"Ctrl+Up on a condition", {vk::VkGora, mCtrl}, {Polec, Drzewo}, War, std::nullopt},
      {"Ctrl+Shift+Up", {vk::VkGora, mCtrl | mShift}, {Polec, Drzewo}, Pol, std::nullopt},
      {"Up alone moves in the tree", {vk::VkGora, 0}, {Polec, Drzewo}, Pol, std::nullopt},
      {"Ins with nothing current", {vk::VkIns, 0}, {Polec, Drzewo}, Nic, Drzewa(TAkcja::aDodajPol, TKD::Wstaw)},
      {"Ins on a command", {vk::VkIns, 0}, {Polec, Drzewo}, Pol, Drzewa(TAkcja::aDodajRozk, TKD::Wstaw)},
      {"Ins on a condition", {vk::VkIns, 0}, {Polec, Drzewo}, War, Drzewa(TAkcja::aDodajWar, TKD::Wstaw)},
      {"numeric + on an action", {vk::VkPlus, 0}, {Polec, Drzewo}, Rozk, Drzewa(TAkcja::aDodajRozk, TKD::Wstaw)},
      {"Del on a command", {vk::VkDel, 0}, {Polec, Drzewo}, Pol, Drzewa(TAkcja::aUsunPol, TKD::Usun)},
      {"Del on a condition", {vk::VkDel, 0}, {Polec, Drzewo}, War, Drzewa(TAkcja::aUsunWar, TKD::Usun)},
      {"numeric - on an action", {vk::VkMinus, 0}, {Polec, Drzewo}, Rozk, Drzewa(TAkcja::aUsunRozk, TKD::Usun)},
      {"Del with nothing current", {vk::VkDel, 0}, {Polec, Drzewo}, Nic, std::nullopt},
      {"Del on a page's list", {vk::VkDel, 0}, {Polec, Inne}, Pol, std::nullopt},
      {"Shift+F10 on the tree", {vk::VkF10, mShift}, {Polec, Drzewo}, Pol, vk::TTrasa{K::Menu, std::nullopt, true}},
      // A hidden tree (another tab shows) takes none of its keys.
      {"Del in the hidden tree under the about tab", {vk::VkDel, 0}, {OProg, Drzewo}, Pol, std::nullopt},
      {"Enter in the hidden tree under the settings", {vk::VkEnter, 0}, {Konf, Drzewo}, Pol, std::nullopt},
      {"Ins in the hidden tree", {vk::VkIns, 0}, {OProg, Drzewo}, Nic, std::nullopt},
      {"Shift+F10 in the hidden tree", {vk::VkF10, mShift}, {OProg, Drzewo}, Pol, std::nullopt},
      {"Ctrl+C in the hidden tree", {'C', mCtrl}, {OProg, Drzewo}, Pol, std::nullopt},
  };
  for (const TPrzypadekKlawisza& c : przypadki) {
    // The level alone is turned into a current item, so a row's result cannot depend on the
    // contents of any model.
    EXPECT_EQ(vk::Trasa(c.klawisz, c.gdzie, Biez(c.poziom)), c.trasa) << c.nazwa;
  }
}

// The lookup here runs the other way round from the routing test: from a command and a level to
// the keys. With nothing current aDodajPol gives "Ctrl+N, Ins"; on a condition it gives "Ctrl+N",
// because Ins adds a condition there.
TEST(Akcje, MenuItemsNameTheKeysThatDoThemWhereTheMenuOpens) {
  struct T {
    K komenda;
    TPoziom poziom;
    std::u16string tekst;
  };
  // An empty text means that no key does the command at that level. aUsunPol has Del on a command
  // but nothing on an action, where Del removes the action instead.
  const T przypadki[] = {
      {A(TAkcja::aDodajPol), Nic, u"Ctrl+N, Ins"},
      {A(TAkcja::aDodajPol), War, u"Ctrl+N"},
      {A(TAkcja::aUsunPol), Pol, u"Del"},
      {A(TAkcja::aUsunPol), Rozk, u""},
      {A(TAkcja::aPolWGore), Pol, u"Ctrl+\u2191"},
      {A(TAkcja::aRozkWDol), Rozk, u"Ctrl+\u2193"},
      {A(TAkcja::aPolZmTyp), Pol, u"Enter"},
      {A(TAkcja::aWarZmTyp), War, u"Enter"},
      {A(TAkcja::aDodajWar), War, u"Ins"},
      {A(TAkcja::aDodajWar), Pol, u""},
      {A(TAkcja::aDodajRozk), Pol, u"Ins"},
      {A(TAkcja::aDodajRozk), Rozk, u"Ins"},
      {A(TAkcja::aUsunAllRozk), Rozk, u""},
      {A(TAkcja::aMakroKey), Pol, u""},
      {A(TAkcja::aZapisz), Nic, u"Ctrl+S"},
      {K::Cofnij, Pol, u"Ctrl+Z"},
      {K::Ponow, Pol, u"Ctrl+Y"},
      {K::Kopiuj, Pol, u"Ctrl+C"},
      {K::Wklej, Nic, u"Ctrl+V"},
      {K::Eksportuj, Pol, u""},
      {K::Historia, Nic, u"Ctrl+H"},
  };
  for (const T& c : przypadki) {
    EXPECT_EQ(rvxml::ToUtf8(vk::TekstSkrotu(c.komenda, Biez(c.poziom))), rvxml::ToUtf8(c.tekst))
        << rvxml::ToUtf8(vk::TekstKomendy(c.komenda)) << " at level " << c.poziom;
  }
  // The menu carries them beside the captions, disabled items too (the first
  // command cannot move up).
  TModelFake f;
  f.Start(Dane());
  f.Wybierz({0, 0, 0});
  std::vector<std::string> menu;
  for (const vk::TPozycjaMenu& p : vk::MenuPodreczne(f.m)) {
    // Rows without a key text are left out, and submenus are not entered, so the list holds
    // top-level commands alone.
    if (p.rodzaj == vk::TPozycjaMenu::TRodzaj::Komenda && !p.skrot.empty()) {
      menu.push_back(rvxml::ToUtf8(p.tekst + u"\t" + p.skrot));
    }
  }
  // Unlike the lists of enabled commands, this one is not sorted, so moving a row within the menu
  // fails here. Each entry joins caption and keys with a tab.
  EXPECT_EQ(menu, (std::vector<std::string>{
                      "Dodaj polecenie\tCtrl+N", "Usuń polecenie\tDel", "Polecenie w górę\tCtrl+↑", "Polecenie w dół\tCtrl+↓",
                      "Zmień typ polecenia\tEnter", "Dodaj rozkaz\tIns", "Cofnij\tCtrl+Z", "Ponów\tCtrl+Y",
                      "Kopiuj polecenie\tCtrl+C", "Wklej polecenie\tCtrl+V", "Historia zdarzeń…\tCtrl+H",
                      "Zapisz\tCtrl+S"}));
  // The toolbar's hints name the keys of undo and redo only: the others' keys
  // depend on the item current.
  EXPECT_EQ(rvxml::ToUtf8(vk::Podpowiedz(K::Cofnij)), "Cofnij (Ctrl+Z)");
  EXPECT_EQ(rvxml::ToUtf8(vk::Podpowiedz(K::Ponow)), "Ponów (Ctrl+Y)");
  EXPECT_EQ(rvxml::ToUtf8(vk::Podpowiedz(K::Makra)), "Makra");
  EXPECT_EQ(rvxml::ToUtf8(vk::Podpowiedz(A(TAkcja::aUsunPol))), "Usuń polecenie");
}

}  // namespace
}  // namespace vorn::test

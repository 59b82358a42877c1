// Finding commands: folding of case and Polish letters, which commands a text
// shows, and the filtered tree's items mapped back to the data's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configurator/vk_Szukaj.h"
#include "tests/configurator/model_fake.h"
#include "tests/wspolne/rekordy.h"

namespace vorn::test {
namespace {

TEST(Szukaj, FoldsCaseAndPolishLetters) {
  EXPECT_EQ(ZlozDoSzukania(u"\u017C\u00F3\u0142w"), u"zolw");  // żółw
  EXPECT_EQ(ZlozDoSzukania(u"\u017B\u00D3\u0141W"), u"zolw");  // ŻÓŁW
  EXPECT_EQ(ZlozDoSzukania(u"\u0104\u0106\u0118\u0141\u0143\u00D3\u015A\u0179\u017B"), u"acelnoszz");
  EXPECT_EQ(ZlozDoSzukania(u"\u0105\u0107\u0119\u0142\u0144\u00F3\u015B\u017A\u017C"), u"acelnoszz");
  // Other letters and signs stay as they are.
  EXPECT_EQ(ZlozDoSzukania(u"F5 (116) \u00DF\u00E9-_"), u"f5 (116) \u00DF\u00E9-_");
}

// 0: key F5 running a program; 1: a comment "Żółw"; 2: message 7 with an IfVar
// on "licznik" and a SetVar; 3: a procedure "Start".
TWszystkieDane Dane() {
  return DaneZ({KlawiszP(0x74, 0, {Uruchom(u"C:\\Programy\\Notatnik.exe")}), KomentarzP(u"\u017B\u00F3\u0142w"),
                KomunikatP(7, {UstawZmienna(u"Gotowe")}, {JesliZmienna(u"licznik")}), ProceduraP(u"Start", {})});
}

TEST(Szukaj, ShowsTheCommandsWhoseWordsContainTheText) {
  const TWszystkieDane d = Dane();
  const struct {
    std::u16string tekst;
    std::vector<bool> pokaz;
  } przypadki[] = {
      {u"", {true, true, true, true}},
      {u"zolw", {false, true, false, false}},          // comment text, folded
      {u"\u017B\u00F3\u0141W", {false, true, false, false}},
      {u"f5", {true, false, false, false}},            // key name
      {u"notatnik", {true, false, false, false}},      // an action's caption
      {u"run", {true, false, false, false}},           // an action's kind name
      {u"LICZNIK", {false, false, true, false}},       // a condition's caption
      {u"ifvar", {false, false, true, false}},         // a condition's kind name
      {u"gotowe", {false, false, true, false}},
      {u"procedure", {false, false, false, true}},     // the command's kind name
      {u"start", {false, false, false, true}},
      {u"key", {true, false, false, false}},
      {u"nic takiego", {false, false, false, false}},
      // The texts are searched one by one: no match across two of them.
      {u"notatnik.exe\nrun", {false, false, false, false}},
      // Not the fixed words every key, message or procedure row carries.
      {u"dziala", {false, false, false, false}},
      {u"ab", {false, false, false, false}},
      {u"gdyKompZabl", {false, false, false, false}},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(FiltrujPolecenia(d, p.tekst), p.pokaz) << rvxml::ToUtf8(p.tekst);
  }
}

// The picture and text actions are found by what the user wrote, not by the
// window settings every such row shows ("5s; x:Lewo, y:Góra (0,0)").
TEST(Szukaj, PopupActionsByTheirPathAndText) {
  const TWszystkieDane d = DaneZ({KlawiszP(0x41, 0, {Napis(u"Dzie\u0144 dobry")}),
                                  KlawiszP(0x42, 0, {Obrazek(u"C:\\obrazy\\kot.bmp")})});
  EXPECT_EQ(FiltrujPolecenia(d, u"dzien"), (std::vector<bool>{true, false}));
  EXPECT_EQ(FiltrujPolecenia(d, u"kot"), (std::vector<bool>{false, true}));
  EXPECT_EQ(FiltrujPolecenia(d, u"lewo"), (std::vector<bool>{false, false}));
  EXPECT_EQ(FiltrujPolecenia(d, u"writeonscreen"), (std::vector<bool>{true, false}));
}

TEST(Szukaj, ASearchThatFindsNothingSaysSo) {
  const TWszystkieDane d = Dane();
  TSzukanie s;
  s.Ustaw(u"", d, {});
  EXPECT_EQ(s.TekstBrakuWynikow(), u"");
  s.Ustaw(u"start", d, {});
  EXPECT_EQ(s.TekstBrakuWynikow(), u"");
  s.Ustaw(u"xyz", d, {});
  EXPECT_EQ(rvxml::ToUtf8(s.TekstBrakuWynikow()), "Nie znaleziono poleceń zawierających „xyz”.");
}

// The filtered tree holds each shown command with its children, parents point
// into the filtered list, and every item leads back to the full tree's item.
TEST(Szukaj, FilteredTreeMapsBothWays) {
  TModelFake f;
  f.Start(Dane());
  TSzukanie s;
  s.Ustaw(u"A", f.m.Dane(), f.m.Elementy());  // everything but the comment "Żółw"
  ASSERT_TRUE(s.Aktywne());
  EXPECT_EQ(s.LiczbaWidocznych(), 3);
  EXPECT_FALSE(s.Widoczne(1));
  const TDrzewoFiltru& d = s.Drzewo();
  const TElementyDrzewa& pelne = f.m.Elementy();
  ASSERT_EQ(d.elementy.size(), pelne.size() - 1);
  for (std::size_t i = 0; i < d.elementy.size(); ++i) {
    const TElement p = d.DoPelnego(static_cast<TElement>(i));
    ASSERT_NE(p, BrakElementu);
    EXPECT_EQ(d.elementy[i].dane, pelne[static_cast<std::size_t>(p)].dane) << i;
    EXPECT_EQ(d.ZPelnego(p), static_cast<TElement>(i));
    const TElement r = d.elementy[i].rodzic;
    if (r != BrakElementu) {
      EXPECT_EQ(d.DoPelnego(r), pelne[static_cast<std::size_t>(p)].rodzic) << i;
    }
  }
  EXPECT_EQ(d.ZPelnego(f.m.ElementPolecenia(1)), BrakElementu);
  EXPECT_EQ(d.DoPelnego(-1), BrakElementu);
  EXPECT_EQ(d.DoPelnego(static_cast<TElement>(d.elementy.size())), BrakElementu);
  EXPECT_EQ(d.ZPelnego(static_cast<TElement>(pelne.size())), BrakElementu);
}

// An edit through the filtered view works on the data's indices: deleting the
// second shown command deletes data command 2 (not 1), and the same search
// over the rebuilt tree still maps correctly.
TEST(Szukaj, EditsThroughTheFilterHitTheDataIndices) {
  TModelFake f;
  f.Start(Dane());
  TSzukanie s;
  s.Ustaw(u"zolw", f.m.Dane(), f.m.Elementy());
  ASSERT_EQ(s.Drzewo().elementy.size(), 1u);  // only the comment, no children
  s.Ustaw(u"a", f.m.Dane(), f.m.Elementy());  // "Notatnik", "IfVar"/"SetVar", "Start"
  ASSERT_EQ(s.LiczbaWidocznych(), 3);
  // Items shown: 0 key, 1 its Run, 2 message, 3 its IfVar, 4 its SetVar, 5 procedure.
  const TElement widoczny = 2;
  f.m.WybierzNode(s.Drzewo().DoPelnego(widoczny));
  ASSERT_EQ(f.m.BiezNode().pol, 2);
  f.m.UsunPol();
  ASSERT_EQ(f.m.Dane().Pol.size(), 3u);
  EXPECT_EQ(f.m.Dane().Pol[1].kl.typ, tkKoment);
  EXPECT_EQ(f.m.Dane().Pol[2].kl.typ, tkProc);
  s.Odswiez(f.m.Dane(), f.m.Elementy());
  EXPECT_EQ(s.LiczbaWidocznych(), 2);
  EXPECT_TRUE(s.Widoczne(0));
  EXPECT_FALSE(s.Widoczne(1));
  EXPECT_TRUE(s.Widoczne(2));
  // Esc: the whole tree again, item for item.
  s.Wyczysc(f.m.Dane(), f.m.Elementy());
  EXPECT_FALSE(s.Aktywne());
  EXPECT_EQ(s.Drzewo().elementy, f.m.Elementy());
}

}  // namespace
}  // namespace vorn::test

// The editor model beyond single edits: field edits as undo steps, undo back to
// the saved state, warnings shown with the current item, and commands moving
// between configurations through the clipboard text and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/v_daneXml_tekst.h"
#include "configurator/vk_Konflikty.h"
#include "configurator/vk_Schowek.h"
#include "tests/configurator/model_fake.h"
#include "tests/support/folder_testu.h"
#include "tests/wspolne/rekordy.h"

namespace vorn::test {
namespace {

TPolecenie Wiadomosc(int msg) { return KomunikatP(msg, {UstawZmienna(u"x", msg)}); }

TWszystkieDane Dwa() {
  TWszystkieDane d;
  d.Pol = {Wiadomosc(1), Wiadomosc(2)};
  return d;
}

// The page writes a field of the current record and reports it, as the Win32
// pages do.
void ZmienWartosc(TModelFake& f, int wartosc, std::u16string_view pole = u"se_sv_Wart") {
  f.m.pRozk()->sv_Wart = wartosc;
  f.m.PoZmianiePola(pole);
}

TEST(Historia, FieldEditsAreOneStepPerFieldAndUndoReachesTheSavedState) {
  TModelFake f;
  f.Start(Dwa());
  f.Wybierz({2, 1, 0});
  // Typing "345" into one field is one step; another field starts another.
  ZmienWartosc(f, 3);
  ZmienWartosc(f, 34);
  ZmienWartosc(f, 345);
  f.m.pRozk()->sv_Nazwa = u"y";
  f.m.PoZmianiePola(u"e_sv_Nazwa");
  EXPECT_TRUE(f.m.Zmod());
  EXPECT_TRUE(f.akcje[TAkcja::aZapisz]);

  f.m.Cofnij();
  EXPECT_EQ(f.m.Dane().Pol[1].rozk[0].sv_Nazwa, u"x");
  EXPECT_EQ(f.m.Dane().Pol[1].rozk[0].sv_Wart, 345);
  EXPECT_EQ(f.Biezacy(), (TGdzie{2, 1, 0}));
  EXPECT_EQ(f.zmianyDanych, 1);
  // The page shows the restored record.
  EXPECT_GT(f.wypelnienia, 0);
  f.m.Cofnij();
  EXPECT_EQ(f.m.Dane(), Dwa());
  EXPECT_FALSE(f.m.Zmod()) << "back at the data as loaded";
  EXPECT_FALSE(f.akcje.cofnij);

  // Saved in the middle: undo past it is modified, redo back onto it is not.
  f.m.Ponow();
  f.m.Wykonaj(TAkcja::aZapisz);
  EXPECT_FALSE(f.m.Zmod());
  f.m.Cofnij();
  EXPECT_TRUE(f.m.Zmod());
  f.m.Ponow();
  EXPECT_FALSE(f.m.Zmod());
  EXPECT_EQ(f.m.Dane().Pol[1].rozk[0].sv_Wart, 345);
  EXPECT_EQ(f.m.MoznaZamknac(), true);
  EXPECT_EQ(f.pytaniaZamkniecia, 0);

  // A new edit after an undo drops what could be redone.
  f.m.Cofnij();
  ZmienWartosc(f, 7);
  EXPECT_FALSE(f.m.MoznaPonowic());
}

// The settings tab changes its part in place and reports it, as the window
// does; the commands' first copy is only taken when they are about to change.
TEST(Historia, ASettingChangedFirstAndThenACommandBothComeBack) {
  TModelFake f;
  f.Start(Dwa());
  f.m.Konfiguracja().ok_Pokazuj = true;
  f.m.PoZmianiePola({});
  f.Wybierz({2, 1, 0});
  ZmienWartosc(f, 5);
  f.m.Cofnij();
  EXPECT_EQ(f.m.Dane().Pol, Dwa().Pol);
  EXPECT_TRUE(f.m.Dane().konf.ok_Pokazuj);
  f.m.Cofnij();
  EXPECT_EQ(f.m.Dane(), Dwa());
  EXPECT_FALSE(f.m.Zmod());
}

TEST(Historia, UndoAcrossStructuralAndFieldEditsRestoresItemAndTree) {
  TModelFake f;
  f.Start(Dwa());
  f.Wybierz({0, 1, 0});
  f.m.PolWGore();  // step 1: command 2 first
  f.Wybierz({2, 0, 0});
  ZmienWartosc(f, 99);  // step 2: a field of the moved command
  f.Wybierz({0, 1, 0});
  f.m.UsunPol();  // step 3 (the question answers Yes)
  ASSERT_EQ(f.m.Dane().Pol.size(), 1u);

  f.m.Cofnij();
  EXPECT_EQ(f.m.Dane().Pol.size(), 2u);
  EXPECT_EQ(f.Biezacy(), (TGdzie{0, 1, 0})) << "the deleted command is current again";
  EXPECT_EQ(f.drzewo, f.m.Elementy());
  f.m.Cofnij();
  EXPECT_EQ(f.m.Dane().Pol[0].rozk[0].sv_Wart, 2);
  EXPECT_EQ(f.Biezacy(), (TGdzie{2, 0, 0}));
  f.m.Cofnij();
  EXPECT_EQ(f.m.Dane(), Dwa());
  EXPECT_EQ(f.Biezacy(), (TGdzie{0, 1, 0})) << "where the move started";
  EXPECT_FALSE(f.m.Zmod());
  f.m.Ponow();
  f.m.Ponow();
  f.m.Ponow();
  EXPECT_EQ(f.m.Dane().Pol.size(), 1u);
  EXPECT_EQ(f.m.Dane().Pol[0].kl.dm_Msg, 2);
  EXPECT_TRUE(f.m.Zmod());

  // Dragging an action onto the other command returns to the dragged item.
  TModelFake g;
  g.Start(Dwa());
  g.Wybierz({2, 0, 0});
  g.m.Upusc(g.Element({2, 0, 0}), g.Element({0, 1, 0}), false);
  g.Wybierz({0, 0, 0});
  g.m.Cofnij();
  EXPECT_EQ(g.m.Dane(), Dwa());
  EXPECT_EQ(g.Biezacy(), (TGdzie{2, 0, 0}));
}

TEST(Historia, WarningsFollowEditsAndTheCurrentItem) {
  TWszystkieDane d = Dwa();
  TRozkaz wywolanie;
  wywolanie.typ = trProc;
  wywolanie.p_Nazwa = u"Brak";
  d.Pol[0].rozk.push_back(wywolanie);
  TModelFake f;
  f.Start(d);
  f.Wybierz({2, 0, 1});
  EXPECT_EQ(f.opis.ostrzezenie, TekstBrakuProcedury(u"Brak"));
  ASSERT_EQ(f.m.Ostrzezenia().Wszystkie().size(), 1u);

  // A procedure of that name added under another command ends the warning.
  TPolecenie proc;
  proc.kl.typ = tkProc;
  proc.kl.p_Nazwa = u"Brak";
  f.m.DaneDoZmiany().Pol.push_back(proc);
  f.m.PoZmianiePola(u"e_p_Nazwa");
  ASSERT_FALSE(f.ostrzezenia.empty());
  EXPECT_EQ(f.ostrzezenia.back(), u"");
  EXPECT_TRUE(f.m.Ostrzezenia().Wszystkie().empty());
  // Undo brings it back, in the panel too.
  f.m.Cofnij();
  EXPECT_EQ(f.m.Ostrzezenia().Wszystkie().size(), 1u);
  EXPECT_EQ(f.opis.ostrzezenie, TekstBrakuProcedury(u"Brak"));
}

TEST(Schowek, CopyPasteIntoAnotherEditorAfterItsCurrentCommand) {
  TWszystkieDane zrodlo = Dwa();
  zrodlo.Pol[1].kl.dm_Msg = 42;
  TModelFake a;
  a.Start(zrodlo);
  EXPECT_TRUE(a.m.KopiujBiezacePolecenie().empty()) << "nothing current";
  a.Wybierz({2, 1, 0});  // an action: its command is copied
  const std::u16string tekst = a.m.KopiujBiezacePolecenie();
  ASSERT_FALSE(tekst.empty());

  TModelFake b;
  b.Start(Dwa());
  b.Wybierz({0, 0, 0});
  ASSERT_TRUE(b.m.Wklej(tekst));
  ASSERT_EQ(b.m.Dane().Pol.size(), 3u);
  EXPECT_EQ(b.m.Dane().Pol[1], zrodlo.Pol[1]);
  EXPECT_EQ(b.Biezacy(), (TGdzie{0, 1, 0}));
  EXPECT_TRUE(b.m.Zmod());
  b.m.Cofnij();
  EXPECT_EQ(b.m.Dane(), Dwa());

  // Text that is no document of commands changes nothing and says so.
  for (std::u16string_view zly : {std::u16string_view(u"zwykły tekst"), std::u16string_view(u"<Dane/>"),
                                  std::u16string_view(tekst).substr(0, tekst.size() / 2)}) {
    const auto bledy = b.bledy.size();
    EXPECT_FALSE(b.m.Wklej(zly));
    EXPECT_EQ(b.m.Dane(), Dwa());
    ASSERT_EQ(b.bledy.size(), bledy + 1);
    EXPECT_EQ(b.bledy.back(), TekstSchowekBezPolecen);
  }
  EXPECT_FALSE(b.m.Zmod());
}

TEST(Schowek, ExportThenImportAppendsTheCommand) {
  const auto folder = FolderTestu("vorn_schowek_model_");
  const std::u16string plik = (folder / "jedno.dat").u16string();

  TModelFake a;
  a.Start(Dwa());
  a.Wybierz({0, 1, 0});
  ASSERT_TRUE(a.m.Eksportuj(plik));
  EXPECT_FALSE(a.m.Zmod());

  TModelFake b;
  b.Start(Dwa());
  b.Wybierz({0, 0, 0});
  ASSERT_TRUE(b.m.Importuj(plik));
  ASSERT_EQ(b.m.Dane().Pol.size(), 3u);
  EXPECT_EQ(b.m.Dane().Pol[2], Dwa().Pol[1]) << "imports go to the end";
  EXPECT_EQ(b.Biezacy(), (TGdzie{0, 2, 0}));

  EXPECT_FALSE(b.m.Importuj((folder / "brak.dat").u16string()));
  EXPECT_EQ(b.m.Dane().Pol.size(), 3u);
  ASSERT_FALSE(b.bledy.empty());
  EXPECT_EQ(b.bledy.back(), TekstPlikBezPolecen);
  // A file standing where the folder should be: the export says it failed.
  EXPECT_FALSE(a.m.Eksportuj((folder / "jedno.dat" / "ma.dat").u16string()));
  ASSERT_FALSE(a.bledy.empty());
  EXPECT_EQ(a.bledy.back().substr(0, TekstBladEksportu.size()), TekstBladEksportu);
  std::filesystem::remove_all(folder);
}


// A large configuration has its warnings worked out beside the tree's filling;
// they must be the same as the data's own, after every rebuild.
TEST(Historia, WarningsOfALargeConfigurationFollowEditsAsASmallOnes) {
  TWszystkieDane d;
  for (int i = 0; i < 1200; ++i) {
    TPolecenie p;
    p.kl.typ = tkVornMsg;
    p.kl.dm_Msg = i;
    TWarunek w;
    w.typ = twIfVar;
    w.iv_Nazwa = u"Z" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
    p.war.push_back(w);
    TRozkaz r;
    r.typ = trProc;
    r.p_Nazwa = u"Brak";
    p.rozk.push_back(r);
    d.Pol.push_back(p);
  }
  TModelFake f;
  f.Start(d);
  const auto sprawdz = [&](std::size_t oczekiwane) {
    TOstrzezenia wlasne;
    wlasne.Oblicz(f.m.Dane(), {}, nullptr);
    ASSERT_EQ(f.m.Ostrzezenia().Wszystkie().size(), oczekiwane);
    ASSERT_EQ(wlasne.Wszystkie().size(), oczekiwane);
    for (std::size_t i = 0; i < oczekiwane; ++i) {
      const TOstrzezenie& a = f.m.Ostrzezenia().Wszystkie()[i];
      const TOstrzezenie& b = wlasne.Wszystkie()[i];
      ASSERT_EQ(a.Tekst(), b.Tekst()) << i;
      ASSERT_EQ(a.gdzie, b.gdzie) << i;
    }
  };
  sprawdz(2400);
  f.Wybierz({0, 0, 0});
  f.m.UsunPol();
  sprawdz(2398);
  f.m.Cofnij();
  sprawdz(2400);
}

}  // namespace
}  // namespace vorn::test

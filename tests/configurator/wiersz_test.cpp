// The rows of the command tree as the model gives them to the window: which
// texts, faces, colours, background and mark each kind of item shows, and
// that the highlight follows the selection and the current item.
#include <gtest/gtest.h>

#include "common/v_proc.h"
#include "configurator/vk_Wiersz.h"
#include "model_fake.h"

namespace vorn::test {
namespace {

// A comment, then a Key command whose first condition tests a variable no
// action sets (a warning) and whose second does not, and one action.
TWszystkieDane Dane() {
  TWszystkieDane d;
  TPolecenie komentarz;
  komentarz.kl.typ = tkKoment;
  komentarz.kl.kom_Tekst = u"Notatka";
  d.Pol.push_back(komentarz);
  TPolecenie p;
  p.kl.typ = tkKey;
  p.kl.k_Key = {65, 30};
  TWarunek ifVar;
  ifVar.typ = twIfVar;
  ifVar.iv_Nazwa = u"Nikt";
  TWarunek sysKey;
  sysKey.typ = twSysKeyDown;
  p.war = {ifVar, sysKey};
  TRozkaz run;
  run.typ = trRun;
  run.r_Path = u"program.exe";
  p.rozk = {run};
  p.expanded = true;
  d.Pol.push_back(p);
  return d;
}

struct TPrzypadek {
  const char* nazwa;
  TGdzie element;
  bool zaznaczony;  // shown selected by the tree
  TGdzie biezacy;   // the model's current item
  bool komentarz;
  TTloWiersza tlo;
  TColor kolorRodzaju;
  TCzcionkaWiersza czcionkaRodzaju;
  bool ostrzezenie;
};

const TGdzie kNic{};
const TPrzypadek kPrzypadki[] = {
    {"comment", {0, 0, 0}, false, kNic, true, TTloWiersza::Gradient, kKolorCzarny, TCzcionkaWiersza::Gruba, false},
    {"comment current", {0, 0, 0}, false, {0, 0, 0}, true, TTloWiersza::Wyroznienie, kKolorBialy,
     TCzcionkaWiersza::Gruba, false},
    {"command", {0, 1, 0}, false, kNic, false, TTloWiersza::Okno, KolorPoziomu(TPoziom::Polecenie),
     TCzcionkaWiersza::Gruba, false},
    {"command selected", {0, 1, 0}, true, kNic, false, TTloWiersza::Wyroznienie, kKolorBialy,
     TCzcionkaWiersza::Gruba, false},
    {"condition with a warning", {1, 1, 0}, false, kNic, false, TTloWiersza::Okno, KolorPoziomu(TPoziom::Warunek),
     TCzcionkaWiersza::Zwykla, true},
    {"condition without", {1, 1, 1}, false, kNic, false, TTloWiersza::Okno, KolorPoziomu(TPoziom::Warunek),
     TCzcionkaWiersza::Zwykla, false},
    {"condition, another item current", {1, 1, 1}, false, {2, 1, 0}, false, TTloWiersza::Okno,
     KolorPoziomu(TPoziom::Warunek), TCzcionkaWiersza::Zwykla, false},
    {"action current", {2, 1, 0}, false, {2, 1, 0}, false, TTloWiersza::Wyroznienie, kKolorBialy,
     TCzcionkaWiersza::Zwykla, false},
    {"action", {2, 1, 0}, false, kNic, false, TTloWiersza::Okno, KolorPoziomu(TPoziom::Rozkaz),
     TCzcionkaWiersza::Zwykla, false},
};

TEST(WierszDrzewa, SegmentsColoursAndMarksOfEveryKindOfRow) {
  const TWszystkieDane d = Dane();
  for (const TPrzypadek& c : kPrzypadki) {
    SCOPED_TRACE(c.nazwa);
    TModelFake f;
    f.Start(d);
    if (c.biezacy.level >= 0) f.Wybierz(c.biezacy);
    const auto w = WierszDrzewa(f.m, f.Element(c.element), c.zaznaczony);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->komentarz, c.komentarz);
    EXPECT_EQ(w->tlo, c.tlo);
    EXPECT_EQ(w->rodzaj.kolor, c.kolorRodzaju);
    EXPECT_EQ(w->rodzaj.czcionka, c.czcionkaRodzaju);
    EXPECT_EQ(w->ostrzezenie, c.ostrzezenie);

    const TPolecenie& p = d.Pol[static_cast<std::size_t>(c.element.pol)];
    std::u16string nazwa, opis;
    switch (c.element.level) {
      case 0: nazwa = NazwaTypu(p.kl.typ), opis = OpisPolecenia(p.kl); break;
      case 1: nazwa = NazwaTypu(p.war[c.element.ind].typ), opis = OpisWarunku(p.war[c.element.ind]); break;
      default: nazwa = NazwaTypu(p.rozk[c.element.ind].typ), opis = OpisRozkazu(p.rozk[c.element.ind]); break;
    }
    if (c.komentarz) {
      // The comment's text alone: no kind name, no caption after it.
      EXPECT_EQ(w->rodzaj.tekst, opis);
      EXPECT_EQ(w->opis, TSegmentWiersza{});
    } else {
      EXPECT_EQ(w->rodzaj.tekst, nazwa);
      EXPECT_EQ(w->opis, (TSegmentWiersza{u"[" + opis + u"]", kKolorOpisu, TCzcionkaWiersza::Mala}));
    }
  }
}

TEST(WierszDrzewa, ItemsOutsideTheDataHaveNoRow) {
  TModelFake f;
  f.Start(Dane());
  EXPECT_FALSE(WierszDrzewa(f.m, BrakElementu, false).has_value());
  EXPECT_FALSE(WierszDrzewa(f.m, static_cast<TElement>(f.m.Elementy().size()), false).has_value());
  // The tree still holds an item whose condition an edit took away.
  const TElement war = f.Element({1, 1, 1});
  f.m.DaneDoZmiany().Pol[1].war.pop_back();
  EXPECT_FALSE(WierszDrzewa(f.m, war, false).has_value());
}

}  // namespace
}  // namespace vorn::test

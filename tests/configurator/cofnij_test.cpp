// Undo and redo over snapshots: sequences of edits, the item made current
// again, one step per field, the limit of steps and the modified flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "configurator/vk_Cofnij.h"

namespace vorn::test {
namespace {

// A configuration told apart by its commands' message numbers.
TWszystkieDane D(std::vector<int> msg) {
  TWszystkieDane d;
  for (const int m : msg) {
    TPolecenie p;
    p.kl.typ = tkVornMsg;
    p.kl.dm_Msg = m;
    d.Pol.push_back(p);
  }
  return d;
}

TMiejsce M(int pol) { return {tnPol, pol, -1, -1}; }

TEST(Cofnij, UndoAndRedoRestoreDataAndItem) {
  THistoria h;
  h.Zacznij(D({1, 2, 3}), M(0));
  EXPECT_FALSE(h.MoznaCofnac());
  EXPECT_FALSE(h.Cofnij());
  // Delete command 1 (current 1 -> 1), move command 0 down (0 -> 1), add one after (1 -> 2).
  h.Zapamietaj(D({1, 3}), M(1), M(1));
  h.Zapamietaj(D({3, 1}), M(0), M(1));
  h.Zapamietaj(D({3, 1, 9}), M(1), M(2));
  EXPECT_EQ(h.LiczbaKrokowWstecz(), 3u);

  struct {
    bool cofnij;
    std::vector<int> dane;
    int miejsce;
  } const kroki[] = {
      {true, {3, 1}, 1},      // the item current before the add
      {true, {1, 3}, 0},      // before the move
      {true, {1, 2, 3}, 1},   // the deleted command is back and current
      {false, {1, 3}, 1},     // redo: the item current after the delete
      {false, {3, 1}, 1},
      {false, {3, 1, 9}, 2},
  };
  for (std::size_t i = 0; i < std::size(kroki); ++i) {
    const auto s = kroki[i].cofnij ? h.Cofnij() : h.Ponow();
    ASSERT_TRUE(s) << i;
    EXPECT_EQ(s->dane, D(kroki[i].dane)) << i;
    EXPECT_EQ(s->miejsce, M(kroki[i].miejsce)) << i;
  }
  EXPECT_FALSE(h.Ponow());

  // A new edit after undo drops what could be redone.
  ASSERT_TRUE(h.Cofnij());
  h.Zapamietaj(D({3, 1, 7}), M(1), M(2));
  EXPECT_FALSE(h.MoznaPonowic());
  EXPECT_EQ(h.Cofnij()->dane, D({3, 1}));
  EXPECT_EQ(h.Ponow()->dane, D({3, 1, 7}));
}

// Commands with a text long enough to live in a buffer of its own, so a
// command that was moved rather than copied is told by its buffer's address.
TPolecenie Dlugie(int msg, std::u16string tekst = u"Tekst na tyle długi, że ma własny bufor") {
  TPolecenie p;
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = msg;
  TRozkaz r;
  r.typ = trSetClprText;
  r.sct_Tekst = std::move(tekst);
  p.rozk.push_back(r);
  return p;
}

TWszystkieDane Lista(std::vector<TPolecenie> pol) {
  TWszystkieDane d;
  d.Pol = std::move(pol);
  return d;
}

TEST(Cofnij, UndoAndRedoIntoThePresentDataMoveWhatBothStatesShare) {
  const TPolecenie a = Dlugie(1), b = Dlugie(2), c = Dlugie(3), x = Dlugie(9), a2 = Dlugie(1, u"Zmieniony tekst");
  const std::vector<TWszystkieDane> stany = {
      Lista({a, b, c}),       // as loaded
      Lista({a, c}),          // b deleted
      Lista({c, a}),          // c moved up
      Lista({x, c, a}),       // x added first
      Lista({x, c, a2}),      // a's text changed
  };
  THistoria h;
  h.Zacznij(stany[0], M(0));
  for (std::size_t i = 1; i < stany.size(); ++i) h.Zapamietaj(stany[i], M(0), M(static_cast<int>(i)));

  TWszystkieDane dane = stany.back();
  const auto bufor = [&](std::size_t i) { return dane.Pol[i].rozk[0].sct_Tekst.data(); };
  for (std::size_t k = stany.size() - 1; k-- > 0;) {
    SCOPED_TRACE("undo to state " + std::to_string(k));
    std::vector<const char16_t*> przed;
    for (std::size_t i = 0; i < dane.Pol.size(); ++i) przed.push_back(bufor(i));
    ASSERT_EQ(h.Cofnij(dane), M(0));
    EXPECT_EQ(dane, stany[k]);
    // Every command the two states share is the one that was there: at most
    // one command of the present data is copied anew.
    std::size_t zachowane = 0;
    for (std::size_t i = 0; i < dane.Pol.size(); ++i)
      zachowane += std::count(przed.begin(), przed.end(), bufor(i));
    EXPECT_GE(zachowane + 1, std::min(dane.Pol.size(), przed.size()));
  }
  EXPECT_FALSE(h.Cofnij(dane));
  EXPECT_EQ(dane, stany[0]);
  for (std::size_t k = 1; k < stany.size(); ++k) {
    ASSERT_EQ(h.Ponow(dane), M(static_cast<int>(k)));
    EXPECT_EQ(dane, stany[k]) << k;
  }
  EXPECT_FALSE(h.Ponow(dane));

  // Whatever the data held, a step gives exactly the state.
  dane = Lista({x, x, x, x});
  ASSERT_TRUE(h.Cofnij(dane));
  EXPECT_EQ(dane, stany[stany.size() - 2]);
}

TEST(Cofnij, ModifiedFollowsTheSavedState) {
  THistoria h;
  h.Zacznij(D({1}));
  EXPECT_FALSE(h.Zmodyfikowane());
  h.Zapamietaj(D({1, 2}), M(0), M(1));
  EXPECT_TRUE(h.Zmodyfikowane());
  h.Cofnij();
  EXPECT_FALSE(h.Zmodyfikowane());  // back at the data as loaded
  h.Ponow();
  EXPECT_TRUE(h.Zmodyfikowane());
  h.Zapisano();
  EXPECT_FALSE(h.Zmodyfikowane());
  h.Cofnij();
  EXPECT_TRUE(h.Zmodyfikowane());  // before the save
  h.Ponow();
  EXPECT_FALSE(h.Zmodyfikowane());
  // Undo past the save and edit otherwise: the saved state cannot come back.
  h.Cofnij();
  h.Zapamietaj(D({5}), M(0), M(0));
  EXPECT_TRUE(h.Zmodyfikowane());
  h.Cofnij();
  EXPECT_TRUE(h.Zmodyfikowane());
  EXPECT_FALSE(h.MoznaCofnac());
  // An "edit" that changes nothing adds no step, keeps the flag and what can be redone.
  h.Zapisano();
  h.Zapamietaj(D({1}), M(0), M(0));
  EXPECT_FALSE(h.Zmodyfikowane());
  EXPECT_FALSE(h.MoznaCofnac());
  EXPECT_TRUE(h.MoznaPonowic());
}

TEST(Cofnij, TheFirstStateCopiesTheCommandsWhenTheyAreAboutToChange) {
  THistoria h;
  TWszystkieDane dane = D({1, 2});
  dane.konf.pwd_Pwd = u"a";
  h.ZacznijBezKopii(dane.konf, M(1));
  EXPECT_FALSE(h.MoznaCofnac());
  EXPECT_FALSE(h.Zmodyfikowane());
  // The settings changed in place: their first state was taken at the start.
  dane.konf.pwd_Pwd = u"b";
  h.PrzedZmiana(dane);
  dane.Pol[0].kl.dm_Msg = 7;
  h.Zapamietaj(dane, M(1), M(0));
  // Later announcements change nothing.
  h.PrzedZmiana(D({9}));
  dane.Pol.pop_back();
  h.Zapamietaj(dane, M(0), M(0));

  ASSERT_EQ(h.Cofnij(dane), M(0));
  ASSERT_EQ(h.Cofnij(dane), M(1));
  TWszystkieDane pierwsze = D({1, 2});
  pierwsze.konf.pwd_Pwd = u"a";
  EXPECT_EQ(dane, pierwsze);
  EXPECT_FALSE(h.Zmodyfikowane());

  // The same copy made on another thread while the data is only read.
  THistoria wTle;
  wTle.ZacznijBezKopii(dane.konf);
  wTle.KopiujWTle(dane);
  wTle.PrzedZmiana(dane);
  dane.Pol[1].kl.dm_Msg = 8;
  wTle.Zapamietaj(dane, M(1), M(1));
  ASSERT_TRUE(wTle.Cofnij(dane));
  EXPECT_EQ(dane, pierwsze);
  // A new start waits for a copy still reading data about to go away.
  auto krotkie = std::make_unique<TWszystkieDane>(D({1, 2, 3}));
  wTle.ZacznijBezKopii(krotkie->konf);
  wTle.KopiujWTle(*krotkie);
  wTle.ZacznijBezKopii({});
  krotkie.reset();

  // A change nobody announced cannot be undone: the history starts from it.
  THistoria bez;
  bez.ZacznijBezKopii(dane.konf);
  dane.Pol.clear();
  bez.Zapamietaj(dane, M(0), M(0));
  EXPECT_FALSE(bez.MoznaCofnac());
}

TWszystkieDane Tekst(std::u16string kom, std::u16string proc = u"") {
  TWszystkieDane d;
  d.Pol.resize(2);
  d.Pol[0].kl.typ = tkKoment;
  d.Pol[0].kl.kom_Tekst = std::move(kom);
  d.Pol[1].kl.typ = tkProc;
  d.Pol[1].kl.p_Nazwa = std::move(proc);
  return d;
}

TEST(Cofnij, OneStepPerField) {
  THistoria h;
  h.Zacznij(Tekst(u""));
  for (const char16_t* t : {u"a", u"ab", u"abc"}) h.Zapamietaj(Tekst(t), M(0), M(0), u"kom_Tekst");
  EXPECT_EQ(h.LiczbaKrokowWstecz(), 1u);
  // Another field, another step; the same field again after leaving it, another one.
  h.Zapamietaj(Tekst(u"abc", u"P"), M(1), M(1), u"p_Nazwa");
  h.ZakonczPole();
  h.Zapamietaj(Tekst(u"abc", u"PQ"), M(1), M(1), u"p_Nazwa");
  EXPECT_EQ(h.LiczbaKrokowWstecz(), 3u);
  // The same field name on another item is another field.
  h.Zapamietaj(Tekst(u"abcd", u"PQ"), M(0), M(0), u"p_Nazwa");
  EXPECT_EQ(h.LiczbaKrokowWstecz(), 4u);
  EXPECT_EQ(h.Cofnij()->dane, Tekst(u"abc", u"PQ"));
  EXPECT_EQ(h.Cofnij()->dane, Tekst(u"abc", u"P"));
  EXPECT_EQ(h.Cofnij()->dane, Tekst(u"abc"));
  EXPECT_EQ(h.Cofnij()->dane, Tekst(u""));
  EXPECT_FALSE(h.MoznaCofnac());

  // Typing after undo starts a new step, never merges into a redone one.
  h.Ponow();
  h.Zapamietaj(Tekst(u"abcX"), M(0), M(0), u"kom_Tekst");
  EXPECT_EQ(h.LiczbaKrokowWstecz(), 2u);

  // A save in the middle of typing: the saved state stays reachable.
  THistoria z;
  z.Zacznij(Tekst(u""));
  z.Zapamietaj(Tekst(u"a"), M(0), M(0), u"kom_Tekst");
  z.Zapisano();
  z.Zapamietaj(Tekst(u"ab"), M(0), M(0), u"kom_Tekst");
  EXPECT_TRUE(z.Zmodyfikowane());
  z.Cofnij();
  EXPECT_FALSE(z.Zmodyfikowane());

  // Typing back to the value before the field's step leaves no step.
  THistoria w;
  w.Zacznij(Tekst(u"x"));
  w.Zapamietaj(Tekst(u"xy"), M(0), M(0), u"kom_Tekst");
  w.Zapamietaj(Tekst(u"x"), M(0), M(0), u"kom_Tekst");
  EXPECT_FALSE(w.MoznaCofnac());
  EXPECT_FALSE(w.Zmodyfikowane());
}

TEST(Cofnij, KeepsTheLastHundredSteps) {
  THistoria h;
  h.Zacznij(D({0}));
  for (int i = 1; i <= 150; ++i) h.Zapamietaj(D({i}), M(0), M(0));
  int cofniete = 0;
  std::optional<TStanHistorii> s;
  while (auto t = h.Cofnij()) {
    s = t;
    ++cofniete;
  }
  EXPECT_EQ(cofniete, 100);
  EXPECT_EQ(s->dane, D({50}));
  // The state as loaded fell out: no undo makes the data unmodified again.
  EXPECT_TRUE(h.Zmodyfikowane());
  for (int i = 51; i <= 150; ++i) EXPECT_EQ(h.Ponow()->dane, D({i}));

  THistoria maly(3);
  maly.Zacznij(D({0}));
  for (int i = 1; i <= 3; ++i) maly.Zapamietaj(D({i}), M(0), M(0));
  maly.Zapamietaj(D({4}), M(0), M(0));
  EXPECT_EQ(maly.LiczbaKrokowWstecz(), 3u);
}

TEST(Cofnij, CurrentItemFromTheModel) {
  TBiezNode b;
  EXPECT_EQ(MiejsceZ(b), TMiejsce{});
  b.typ = tnWar;
  b.pol = 4;
  b.war = 2;
  b.rozk = 7;  // stale field of another level: not kept
  EXPECT_EQ(MiejsceZ(b), (TMiejsce{tnWar, 4, 2, -1}));
  b.typ = tnRozk;
  EXPECT_EQ(MiejsceZ(b), (TMiejsce{tnRozk, 4, -1, 7}));
}

}  // namespace
}  // namespace vorn::test

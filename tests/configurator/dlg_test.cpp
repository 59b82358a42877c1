// Logic of the four dialogs: key picker in both modes, type selection, window
// settings and the password rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/v_proc.h"
#include "configurator/vk_KeyForm.h"
#include "configurator/vk_PwdForm.h"
#include "configurator/vk_TypSelForm.h"
#include "configurator/vk_UstOkienkaForm.h"
#include "xml/rvXML_text.h"

namespace vorn::test {
namespace {

TKeyCopyData Zd(std::uint32_t vk, bool down) { return {{vk, vk + 0x100}, 0, down}; }

TEST(KeyForm, BothModes) {
  const std::vector<TKeyCopyData> shiftA = {Zd(0xA0, true), Zd('A', true), Zd('A', false), Zd(0xA0, false)};
  struct TPrzypadek {
    bool klawisz;
    std::vector<TKeyCopyData> zdarzenia;
    std::vector<std::u16string> wiersze;
    int zaznaczony;
  } przypadki[] = {
      // The first key pressed stays the choice; key-ups are not listed.
      {true, shiftA, {OpisKlawisza({0xA0, 0x1A0}, true), OpisKlawisza({'A', 'A' + 0x100}, true)}, 0},
      {false,
       {Zd('A', true), Zd('A', false)},
       {OpisKlawisza({'A', 'A' + 0x100}, true) + u" [down]", OpisKlawisza({'A', 'A' + 0x100}, true) + u" [up]"},
       1},
      {true, {Zd('A', false)}, {}, -1},
  };
  for (const auto& p : przypadki) {
    TKeyForm f;
    int zmiany = 0;
    f.PoZmianie = [&] { ++zmiany; };
    f.UstawTyp(p.klawisz);
    EXPECT_EQ(f.Info(), p.klawisz ? TekstKeyFormKlawisz : TekstKeyFormMakro);
    for (const auto& z : p.zdarzenia) f.DodajKlawisz(z);
    std::vector<std::u16string> wiersze;
    for (int i = 0; i < f.LiczbaWierszy(); ++i) wiersze.push_back(f.TekstWiersza(i));
    EXPECT_EQ(wiersze, p.wiersze) << "mode " << p.klawisz;
    EXPECT_EQ(f.Zaznaczony(), p.zaznaczony) << "mode " << p.klawisz;
    EXPECT_GT(zmiany, 0);
    TKey k{1, 2};
    EXPECT_EQ(f.Podaj(&k), p.zaznaczony >= 0);
    if (p.zaznaczony >= 0) EXPECT_EQ(k, f.Fkcd[p.zaznaczony].Key);
    else EXPECT_EQ(k, (TKey{1, 2}));
    EXPECT_FALSE(f.Podaj(nullptr));
  }
}

TEST(KeyForm, ClearStartsAFreshListAndOkFollowsTheUsersSelection) {
  TKeyForm f;
  f.UstawTyp(true);
  f.DodajKlawisz(Zd('A', true));
  f.Wyczysc();
  EXPECT_EQ(f.LiczbaWierszy(), 0);
  EXPECT_EQ(f.Zaznaczony(), -1);
  f.DodajKlawisz(Zd('B', true));
  f.DodajKlawisz(Zd('C', true));
  EXPECT_EQ(f.Zaznaczony(), 0);
  TKey k;
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k.vkCode, static_cast<std::uint32_t>('B'));
  EXPECT_TRUE(f.OkWlaczony());
  f.Zaznacz(-1);
  EXPECT_FALSE(f.OkWlaczony());
  f.Zaznacz(1);
  EXPECT_TRUE(f.OkWlaczony());
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k.vkCode, static_cast<std::uint32_t>('C'));
  f.Zaznacz(7);  // past the rows
  EXPECT_EQ(f.Zaznaczony(), -1);
  EXPECT_FALSE(f.Podaj(&k));
}

TEST(TypSelForm, PreselectionAndDescriptions) {
  std::vector<std::u16string> nazwy;
  std::vector<std::u16string> opisy;
  for (int i = 0; i < LiczbaWartosci<TTypRozkazu>; ++i) {
    nazwy.emplace_back(NazwaTypu(static_cast<TTypRozkazu>(i)));
    opisy.emplace_back(OpisTypu(static_cast<TTypRozkazu>(i)));
  }
  TTypSelForm f;
  f.Ustaw(nazwy, opisy, trCzekaj);
  EXPECT_EQ(f.Podaj(), trCzekaj);
  EXPECT_EQ(f.Pozycje()[f.Podaj()], u"Delay");
  EXPECT_EQ(f.Info(), OpisTypu(trCzekaj));
  EXPECT_FALSE(f.Info().empty());

  f.Ustaw(nazwy, opisy, 200);  // kind from a damaged file
  EXPECT_EQ(f.Podaj(), -1);
  EXPECT_TRUE(f.Info().empty());

  // Fewer descriptions than names: the rest show none.
  f.Ustaw(nazwy, std::span(opisy).first(2), 1);
  EXPECT_EQ(f.Info(), opisy[1]);
  f.Wybierz(5);
  EXPECT_EQ(f.Podaj(), 5);
  EXPECT_TRUE(f.Info().empty());
}

TEST(UstOkienkaForm, ButtonsEnablingAndReadBack) {
  struct TPrzypadek {
    TUstOkienkaH h;
    TUstOkienkaV v;
    int rb;
    bool x, y;
  } przypadki[] = {
      {uhLeft, uvTop, 0, true, true},       {uhCenter, uvBottom, 5, false, true},
      {uhRight, uvCenter, 7, true, false},  {uhCenter, uvCenter, 4, false, false},
      {static_cast<TUstOkienkaH>(3), uvTop, -1, true, true},  // damaged: no button
  };
  for (const auto& p : przypadki) {
    TUstOkienka u{p.h, p.v, {10, 20}, true, 5};
    TUstOkienkaForm f;
    f.Ustaw(u);
    EXPECT_EQ(f.Rb(), p.rb) << int(p.h) << "," << int(p.v);
    EXPECT_EQ(f.XWlaczone(), p.x) << p.rb;
    EXPECT_EQ(f.YWlaczone(), p.y) << p.rb;
    EXPECT_EQ(f.eX, u"10");
    EXPECT_EQ(f.eCzasWysw, u"5");
    EXPECT_TRUE(f.cbTransparent);
    EXPECT_EQ(f.Podaj(), u);  // untouched controls give the settings back
  }

  TUstOkienkaForm f;
  f.Ustaw({uhLeft, uvTop, {3, 4}, false, 0});
  f.KliknijRb(4);
  EXPECT_FALSE(f.XWlaczone());
  EXPECT_FALSE(f.YWlaczone());
  f.KliknijRb(8);
  f.eX = u"abc";  // not a number: keeps the old value
  f.eY = u" -7 ";
  f.eCzasWysw = u"";
  f.cbTransparentWlaczony = false;
  f.cbTransparent = true;  // read even when the box is disabled
  EXPECT_EQ(f.Podaj(), (TUstOkienka{uhRight, uvBottom, {3, -7}, true, 0}));
}

TEST(UstOkienkaForm, TextToInteger) {
  const std::pair<std::u16string_view, std::optional<std::int32_t>> przypadki[] = {
      {u"0", 0},         {u"42", 42},      {u"+5", 5},   {u" 12\t", 12},      {u"-2147483648", INT32_MIN},
      {u"2147483647", INT32_MAX},          {u"2147483648", std::nullopt},       {u"-2147483649", std::nullopt},
      {u"", std::nullopt}, {u"-", std::nullopt}, {u"1a", std::nullopt}, {u"1 2", std::nullopt},
      {u"99999999999999999999", std::nullopt},
  };
  for (const auto& [t, v] : przypadki) EXPECT_EQ(TekstNaInt(t), v) << rvxml::ToUtf8(t);
}

TEST(PwdForm, OkRule) {
  const struct {
    std::u16string_view a, b;
    bool ok;
  } przypadki[] = {
      {u"", u"", true},
      {u"tajne12!", u"tajne12!", true},
      {u"Tajne", u"tajne", false},   // case counts in the comparison
      {u"abc", u"abcd", false},
      {u"ą", u"ą", false},           // Polish letters cannot be typed at the lock
      {u"Ą", u"Ą", false},
      {u"zażółć", u"zażółć", false},
      {u"é", u"é", false},
      {u"Ж", u"Ж", false},
      {u"12€§", u"12€§", true},      // no case: typed the same way
  };
  for (const auto& p : przypadki) {
    TPwdForm f;
    f.ePwd = p.a;
    f.ePwd2 = p.b;
    EXPECT_EQ(f.OkWlaczone(), p.ok) << rvxml::ToUtf8(p.a) << " / " << rvxml::ToUtf8(p.b);
  }
}

}  // namespace
}  // namespace vorn::test

// Logic of the four dialogs: key picker in both modes, type selection, window
// settings and the password rule.
#include <gtest/gtest.h>

#include <algorithm>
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

// Scan codes of a made-up layout, far from any real one, so a test sees where
// each code came from.
struct TKodySkanuFake final : IKodySkanu {
  static constexpr std::uint8_t kBezKodu = 1;  // LBUTTON: no key of the keyboard
  std::uint32_t KodSkanu(std::uint8_t vk) const override { return vk == kBezKodu ? 0u : 0x200u + vk; }
};

std::vector<std::uint8_t> Nazwane(const TKeyForm& f) {
  std::vector<std::uint8_t> k;
  for (int i = 0; i < f.LiczbaNazwanych(); ++i) k.push_back(f.KodNazwanego(i));
  return k;
}

TEST(KeyForm, NamedKeysCarryTheLayoutsScanCode) {
  TKodySkanuFake kody;
  TKeyForm f;
  f.UstawTyp(true);
  const auto wszystkie = NazwaneKody();
  EXPECT_EQ(Nazwane(f), std::vector<std::uint8_t>(wszystkie.begin(), wszystkie.end()));

  // Before the dialog gives it a layout, a named key has no scan code.
  TKey k;
  f.ZaznaczNazwany(f.LiczbaNazwanych() - 1);
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k, (TKey{wszystkie.back(), 0}));

  f.UstawKodySkanu(&kody);
  const int a = static_cast<int>(std::find(wszystkie.begin(), wszystkie.end(), 'A') - wszystkie.begin());
  EXPECT_EQ(f.TekstNazwanego(a), OpisKlawisza({'A', 0x241}, true));
  f.ZaznaczNazwany(a);
  EXPECT_EQ(f.ZaznaczonyNazwany(), a);
  EXPECT_TRUE(f.OkWlaczony());
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k, (TKey{'A', 0x241}));
  f.ZaznaczNazwany(0);
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k, (TKey{TKodySkanuFake::kBezKodu, 0}));

  f.ZaznaczNazwany(-1);
  EXPECT_FALSE(f.OkWlaczony());
  EXPECT_FALSE(f.Podaj(&k));
}

TEST(KeyForm, FilterListsMatchesAndChoosesTheBestOne) {
  const struct {
    std::u16string_view filtr;
    int wybrany;  // vkCode chosen, -1 none
  } przypadki[] = {
      {u"a", 'A'},            // the name itself before ACCEPT, CAPITAL...
      {u" f5 ", 0x74},        // blanks and case do not matter
      {u"shift", 0x10},       // "SHIFT " with its blank
      {u"65", 'A'},           // the code's number
      {u"1", '1'},            // a name before a number (1 is LBUTTON)
      {u"numpad", 0x60},      // the first name starting with it
      {u"lock", 0x90},        // the first containing it: NUMLOCK
      {u"zzz", -1},
  };
  TKodySkanuFake kody;
  for (const auto& p : przypadki) {
    const std::string opis = rvxml::ToUtf8(p.filtr);
    TKeyForm f;
    f.UstawTyp(true);
    f.UstawKodySkanu(&kody);
    f.DodajKlawisz(Zd('Q', true));  // a captured row loses the choice to a match
    f.UstawFiltr(p.filtr);
    const std::u16string szukany = f.Filtr();
    for (const std::uint8_t kod : Nazwane(f)) {
      std::u16string nazwa = NazwaKlawisza(kod);
      EXPECT_TRUE(nazwa.find(szukany) != std::u16string::npos || FormatujLiczbe(kod) == szukany)
          << opis << ": " << int(kod);
    }
    TKey k;
    if (p.wybrany < 0) {
      EXPECT_EQ(f.LiczbaNazwanych(), 0) << opis;
      EXPECT_EQ(f.ZaznaczonyNazwany(), -1) << opis;
      EXPECT_EQ(f.Zaznaczony(), 0) << opis;  // no match: the captured row stays chosen
      ASSERT_TRUE(f.Podaj(&k));
      EXPECT_EQ(k.vkCode, static_cast<std::uint32_t>('Q'));
      continue;
    }
    ASSERT_GE(f.ZaznaczonyNazwany(), 0) << opis;
    EXPECT_EQ(f.KodNazwanego(f.ZaznaczonyNazwany()), p.wybrany) << opis;
    EXPECT_EQ(f.Zaznaczony(), -1) << opis;
    ASSERT_TRUE(f.Podaj(&k)) << opis;
    EXPECT_EQ(k, (TKey{static_cast<std::uint32_t>(p.wybrany), 0x200u + p.wybrany})) << opis;
  }

  // No match leaves no named key chosen; clearing the text shows every key again.
  TKeyForm f;
  f.UstawTyp(true);
  f.UstawFiltr(u"f12");
  f.UstawFiltr(u"f12x");
  EXPECT_FALSE(f.OkWlaczony());
  f.UstawFiltr(u"");
  EXPECT_EQ(f.LiczbaNazwanych(), static_cast<int>(NazwaneKody().size()));
  TKey k;
  EXPECT_FALSE(f.Podaj(&k));
}

// One key is chosen at a time, from either list; presses never take over a choice.
TEST(KeyForm, CapturedRowsAndNamedKeysShareOneChoice) {
  TKodySkanuFake kody;
  TKeyForm f;
  f.UstawTyp(true);
  f.UstawKodySkanu(&kody);
  f.UstawFiltr(u"f5");
  const int f5 = f.ZaznaczonyNazwany();
  f.DodajKlawisz(Zd('A', true));
  EXPECT_EQ(f.Zaznaczony(), -1);
  EXPECT_EQ(f.ZaznaczonyNazwany(), f5);
  TKey k;
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k, (TKey{0x74, 0x274}));

  f.Zaznacz(0);
  EXPECT_EQ(f.ZaznaczonyNazwany(), -1);
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k, (TKey{'A', 'A' + 0x100}));  // the captured scan code, not the layout's

  f.ZaznaczNazwany(f5);
  f.Wyczysc();  // empties the captured rows only
  EXPECT_EQ(f.LiczbaWierszy(), 0);
  ASSERT_TRUE(f.Podaj(&k));
  EXPECT_EQ(k.vkCode, 0x74u);
  f.UstawFiltr(u"");
  EXPECT_EQ(f.KodNazwanego(f.ZaznaczonyNazwany()), 0x74);  // still chosen, now among all
  f.Zaznacz(-1);  // a click beside the captured rows
  EXPECT_TRUE(f.OkWlaczony());
}

TEST(KeyForm, InfoSaysWhenTheEngineWasNotFound) {
  const struct {
    bool klawisz, silnik;
    std::u16string_view info;
  } przypadki[] = {
      {true, true, TekstKeyFormKlawisz},
      {false, true, TekstKeyFormMakro},
      {true, false, TekstKeyFormKlawiszBezSilnika},
      {false, false, TekstKeyFormMakroBezSilnika},
  };
  for (const auto& p : przypadki) {
    // Either order: the editor sets the mode, the dialog port the flag.
    TKeyForm a;
    a.UstawTyp(p.klawisz);
    int zmiany = 0;
    a.PoZmianie = [&] { ++zmiany; };
    a.UstawSilnikZnaleziony(p.silnik);
    TKeyForm b;
    b.UstawSilnikZnaleziony(p.silnik);
    b.UstawTyp(p.klawisz);
    EXPECT_EQ(a.Info(), p.info) << p.klawisz << p.silnik;
    EXPECT_EQ(b.Info(), p.info) << p.klawisz << p.silnik;
    EXPECT_EQ(zmiany, 1);
  }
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

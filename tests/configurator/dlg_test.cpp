// Logic of the four dialogs: key picker in both modes, type selection, window
// settings and the password rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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
    EXPECT_EQ(f.Info(), p.klawisz ? InfoKlawisza() : InfoMakra());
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

// Pressed modifiers with one other key offer a shortcut: the key as trigger
// and one "pressed" condition per modifier, next to the recorded rows.
TEST(KeyForm, ModifiersHeldWithOneKeyOfferAShortcut) {
  const auto k = [](std::uint32_t vk, std::uint32_t scan, bool down) { return TKeyCopyData{{vk, scan}, 0, down}; };
  const auto ctrl = [] {
    TWarunek w;
    w.typ = twIfKeyDown;
    w.ikd_Key = {0x11, 0};
    w.ikd_StanOn = true;
    return w;
  }();
  TWarunek alt = ctrl, shift = ctrl;
  alt.ikd_Key.vkCode = 0x12;
  shift.ikd_Key.vkCode = 0x10;
  TWarunek lctrl;
  lctrl.typ = twSysKeyDown;
  lctrl.skd_KeyDown = kdLCtrl;
  lctrl.skd_StanOn = true;
  TWarunek rwin = lctrl;
  rwin.skd_KeyDown = kdRWin;
  const struct {
    const char* nazwa;
    std::vector<TKeyCopyData> zdarzenia;
    std::optional<std::u16string> skrot;  // the button's text; none: not offered
    TKey klawisz;
    std::vector<TWarunek> warunki;
  } przypadki[] = {
      {"Ctrl+Alt+K",
       {k(0xA2, 0x1D, true), k(0xA4, 0x38, true), k('K', 0x25, true), k('K', 0x25, false), k(0xA4, 0x38, false),
        k(0xA2, 0x1D, false)},
       u"Użyj jako skrót: Ctrl+Alt+K", {'K', 0x25}, {ctrl, alt}},
      {"Shift+F5, Shift repeating while held",
       {k(0xA0, 0x2A, true), k(0xA0, 0x2A, true), k(0xA0, 0x2A, true), k(0x74, 0x3F, true)},
       u"Użyj jako skrót: Shift+F5", {0x74, 0x3F}, {shift}},
      // AltGr comes as a left Ctrl with a scan code of its own and the right Alt.
      {"AltGr+E", {k(0xA2, 0x21D, true), k(0xA5, 0x38, true), k('E', 0x12, true)},
       u"Użyj jako skrót: Ctrl+Alt+E", {'E', 0x12}, {ctrl, alt}},
      {"left Ctrl pressed twice asks for that side",
       {k(0xA2, 0x1D, true), k(0xA2, 0x1D, false), k(0xA2, 0x1D, true), k('K', 0x25, true)},
       u"Użyj jako skrót: LCtrl+K", {'K', 0x25}, {lctrl}},
      {"the Windows key by its side", {k(0x5C, 0x5C, true), k('E', 0x12, true)}, u"Użyj jako skrót: RWin+E",
       {'E', 0x12}, {rwin}},
      {"a modifier alone", {k(0xA2, 0x1D, true), k(0xA2, 0x1D, false)}, std::nullopt, {}, {}},
      {"released before the key", {k(0xA2, 0x1D, true), k(0xA2, 0x1D, false), k('K', 0x25, true)}, std::nullopt,
       {}, {}},
      {"the first key counts", {k(0xA2, 0x1D, true), k('K', 0x25, true), k('L', 0x26, true)},
       u"Użyj jako skrót: Ctrl+K", {'K', 0x25}, {ctrl}},
  };
  for (const auto& p : przypadki) {
    TKeyForm f;
    f.UstawTyp(true);
    f.UstawSkrotDozwolony(true);
    for (const TKeyCopyData& z : p.zdarzenia) f.DodajKlawisz(z);
    // The rows and the first key chosen stay as they were.
    ASSERT_GT(f.LiczbaWierszy(), 0) << p.nazwa;
    EXPECT_EQ(f.Zaznaczony(), 0) << p.nazwa;
    EXPECT_EQ(f.TekstSkrotu(), p.skrot.value_or(u"")) << p.nazwa;
    ASSERT_EQ(f.Skrot().has_value(), p.skrot.has_value()) << p.nazwa;
    if (!f.Skrot()) continue;
    EXPECT_EQ(f.Skrot()->klawisz, p.klawisz) << p.nazwa;
    EXPECT_EQ(f.Skrot()->warunki, p.warunki) << p.nazwa;
    f.WybierzSkrot();
    EXPECT_TRUE(f.SkrotWybrany());
    f.Wyczysc();
    EXPECT_FALSE(f.Skrot().has_value());
    EXPECT_FALSE(f.SkrotWybrany());
  }
  // Keys for a condition or an action are single keys: no shortcut there.
  TKeyForm f;
  f.UstawTyp(true);
  for (const TKeyCopyData& z : przypadki[0].zdarzenia) f.DodajKlawisz(z);
  EXPECT_FALSE(f.Skrot().has_value());
}

// The keyboard's way out of a picker that the engine hands every key to.
TEST(KeyForm, EscAndTabLeadOutInsteadOfBeingRecorded) {
  TKeyForm f;
  f.UstawTyp(true);
  f.DodajKlawisz(Zd(0xA0, true));  // Shift, held
  f.DodajKlawisz(Zd(0x09, true));
  EXPECT_EQ(f.WezPrzejscie(), -1);  // Shift+Tab: back
  EXPECT_EQ(f.WezPrzejscie(), 0);   // taken once
  f.DodajKlawisz(Zd(0xA0, false));
  f.DodajKlawisz(Zd(0x09, true));
  EXPECT_EQ(f.WezPrzejscie(), 1);
  EXPECT_FALSE(f.DoZamkniecia());
  f.DodajKlawisz(Zd(0x1B, true));
  EXPECT_TRUE(f.DoZamkniecia());
  EXPECT_EQ(f.LiczbaWierszy(), 1);  // only Shift was recorded
  EXPECT_EQ(f.TekstWiersza(0).substr(0, 6), u"LSHIFT");

  // A macro records Esc and Tab; Esc again within a second (or held) closes.
  std::uint64_t teraz = 5000;
  TKeyForm m;
  m.UstawTyp(false);
  m.Zegar = [&] { return teraz; };
  for (auto z : {Zd(0x09, true), Zd(0x09, false), Zd(0x1B, true), Zd(0x1B, false)}) m.DodajKlawisz(z);
  EXPECT_EQ(m.LiczbaWierszy(), 4);
  teraz += 1001;
  m.DodajKlawisz(Zd(0x1B, true));
  EXPECT_FALSE(m.DoZamkniecia());
  EXPECT_EQ(m.LiczbaWierszy(), 5);
  teraz += 400;  // held: the key repeats
  m.DodajKlawisz(Zd(0x1B, true));
  EXPECT_TRUE(m.DoZamkniecia());
  EXPECT_EQ(m.LiczbaWierszy(), 5);
}

TEST(KeyForm, InfoSaysWhenTheEngineWasNotFound) {
  const struct {
    bool klawisz, silnik;
    std::u16string info;
  } przypadki[] = {
      {true, true, InfoKlawisza()},
      {false, true, InfoMakra()},
      {true, false, std::u16string(TekstKeyFormKlawiszBezSilnika)},
      {false, false, std::u16string(TekstKeyFormMakroBezSilnika)},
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

TEST(UstOkienkaForm, RefusedTextsKeepTheFieldAndHoldOk) {
  TUstOkienkaForm f;
  f.Ustaw(TUstOkienka{uhRight, uvBottom, {10, 20}, false, 5});
  EXPECT_EQ(f.PierwszeBledne(), std::nullopt);
  f.eCzasWysw = u"99999999999";
  EXPECT_EQ(f.PierwszeBledne(), TPoleUst::Czas);
  EXPECT_EQ(f.Podpowiedz(TPoleUst::Czas), u"Liczba poza zakresem. Dozwolone są liczby od 0 do 4294967.");
  f.eCzasWysw = u"-5";
  EXPECT_EQ(f.PierwszeBledne(), TPoleUst::Czas);
  f.eX = u"abc";
  EXPECT_EQ(f.PierwszeBledne(), TPoleUst::X);
  f.eY = u"4000000000";
  EXPECT_EQ(f.Podaj(), (TUstOkienka{uhRight, uvBottom, {10, 20}, false, 5}));
  // A margin the centred position disables does not hold "OK" back.
  f.KliknijRb(4);
  EXPECT_EQ(f.PierwszeBledne(), TPoleUst::Czas);
  f.eCzasWysw = u"4294967";
  EXPECT_EQ(f.PierwszeBledne(), std::nullopt);
  EXPECT_EQ(f.Podaj(), (TUstOkienka{uhCenter, uvCenter, {10, 20}, false, 4294967}));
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

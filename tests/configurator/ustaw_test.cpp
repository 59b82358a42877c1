// The "Konfiguracja" tab without windows: the check box Tag rule, the enabled
// state that follows ok_Pokazuj and FZmod, and the two dialogs.
#include <gtest/gtest.h>

#include <optional>

#include "common/v_proc.h"
#include "configurator/vk_Ustawienia.h"

namespace {

// The starting values are the ones a first refresh has to overwrite: the save button begins
// enabled and the summary holds "?", so a control the logic forgot to set shows up in a test.
struct TKontrolkiUstFake final : IKontrolkiUstawien {
  bool pokazuj = false, ustWl = true, zapiszWl = true;
  std::u16string opis = u"?";
  // Some controls report a programmatic change of their state as a click.
  TUstawienia* klikPrzyUstawieniu = nullptr;
  void UstawPokazuj(bool z) override {
    pokazuj = z;
    // The click arrives nested, before this call has returned to the logic that set the box. With
    // the pointer null, setting the box reports nothing.
    if (klikPrzyUstawieniu) klikPrzyUstawieniu->KlikPokazuj(z);
  }
  void UstawOpisUst(std::u16string_view t) override { opis = std::u16string(t); }
  void WlaczUst(bool w) override { ustWl = w; }
  void WlaczZapisz(bool w) override { zapiszWl = w; }
};

struct THostUstFake final : IGospodarzUstawien {
  TKonfiguracja konf;
  bool zmod = false;
  int zmody = 0, zapisy = 0;
  // Left empty, the dialog answers Cancel: it returns false and does not touch the caller's
  // settings.
  std::optional<TUstOkienka> ust;
  std::optional<bool> przezroczystosc;
  std::optional<std::u16string> haslo;
  TKonfiguracja& Konfiguracja() override { return konf; }
  void UstawZmod() override {
    zmod = true;
    ++zmody;
  }
  bool Zmod() override { return zmod; }
  void Zapisz() override {
    ++zapisy;
    zmod = false;
  }
  bool EdytujUstOkienka(TUstOkienka& u, bool p) override {
    // Recorded before the Cancel check, so a cancelled dialog still shows how it was opened.
    przezroczystosc = p;
    if (!ust) return false;
    u = *ust;
    return true;
  }
  bool PodajHaslo(std::u16string& h) override {
    if (!haslo) return false;
    h = *haslo;
    return true;
  }
};

struct UstawieniaTest : ::testing::Test {
  // The fakes stand before the logic, which is built from them: they are constructed first and
  // destroyed last.
  TKontrolkiUstFake k;
  THostUstFake h;
  TUstawienia u{k, h};
};

TEST_F(UstawieniaTest, ClickTogglesOnceAndMarksModifiedRefreshDoesNot) {
  k.klikPrzyUstawieniu = &u;
  h.konf.ok_Pokazuj = true;
  h.konf.ok_Ust = {uhRight, uvBottom, {10, 10}, false, 5};
  u.Wyswietl();
  EXPECT_TRUE(k.pokazuj);
  EXPECT_FALSE(h.zmod) << "the refresh's own setting of the box is no click";
  EXPECT_EQ(u.Tag(), 0);
  EXPECT_TRUE(k.ustWl);
  EXPECT_EQ(k.opis, OpisUstOkienka(h.konf.ok_Ust));

  k.pokazuj = false;  // the user unticks the box
  u.KlikPokazuj(false);
  EXPECT_FALSE(h.konf.ok_Pokazuj);
  // A count, not the flag: the echo is still armed, so a change handled twice would give 2.
  EXPECT_EQ(h.zmody, 1);
  EXPECT_FALSE(k.ustWl);
  EXPECT_EQ(k.opis, u"") << "the summary is empty while disabled";
  EXPECT_TRUE(k.zapiszWl);
}

TEST_F(UstawieniaTest, SaveButtonFollowsTheModifiedFlag) {
  u.Wyswietl();
  EXPECT_FALSE(k.zapiszWl);
  // The click goes straight to the logic, past the disabled button, and still must not save.
  u.KlikZapisz();
  EXPECT_EQ(h.zapisy, 0);
  // Setting the fake's flag tells the tab nothing; the button changes only after ZmodZmieniony.
  h.zmod = true;
  u.ZmodZmieniony();
  EXPECT_TRUE(k.zapiszWl);
  u.KlikZapisz();
  EXPECT_EQ(h.zapisy, 1);
  EXPECT_FALSE(k.zapiszWl);
}

TEST_F(UstawieniaTest, WindowSettingsOpenWithoutTransparency) {
  h.konf.ok_Pokazuj = true;
  u.Wyswietl();
  u.KlikEdytuj();  // Cancel
  // An empty optional is not equal to false, so this also fails when the dialog never opened.
  EXPECT_EQ(h.przezroczystosc, false);
  EXPECT_FALSE(h.zmod);
  const TUstOkienka nowe{uhCenter, uvCenter, {0, 0}, false, 2};
  h.ust = nowe;
  u.KlikEdytuj();
  EXPECT_EQ(h.konf.ok_Ust, nowe);
  EXPECT_TRUE(h.zmod);
  EXPECT_EQ(k.opis, OpisUstOkienka(nowe));
}

TEST_F(UstawieniaTest, PasswordReplacedOnlyOnOk) {
  h.konf.pwd_Pwd = u"stare";
  u.KlikHaslo();
  EXPECT_EQ(h.konf.pwd_Pwd, u"stare");
  EXPECT_FALSE(h.zmod);
  h.haslo = u"$H1$nowe";
  u.KlikHaslo();
  // The host's string is stored exactly as returned, prefix included.
  EXPECT_EQ(h.konf.pwd_Pwd, u"$H1$nowe");
  EXPECT_TRUE(h.zmod);
  EXPECT_TRUE(k.zapiszWl);
  // An empty password clears the lock password.
  h.haslo = u"";
  u.KlikHaslo();
  EXPECT_EQ(h.konf.pwd_Pwd, u"");
}

}  // namespace

// The Win32 "Konfiguracja" tab in-process: clicks on its real controls and
// the enabled states that follow the data.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/v_proc.h"
#include "configurator/vk_Okno_win.h"
#include "configurator/vk_Ustawienia_win.h"

namespace {

// UstawZmod only sets the flag and never calls the tab back, so the save button enabled after an
// edit is the tab's own doing.
struct THostUst final : IGospodarzUstawien {
  TKonfiguracja konf;
  bool zmod = false;
  int zapisy = 0;
  std::optional<TUstOkienka> ust;
  std::optional<bool> przezroczystosc;
  std::optional<std::u16string> haslo;
  TUstawieniaWin* tab = nullptr;
  TKonfiguracja& Konfiguracja() override { return konf; }
  void UstawZmod() override { zmod = true; }
  bool Zmod() override { return zmod; }
  void Zapisz() override {
    ++zapisy;
    zmod = false;
  }
  bool EdytujUstOkienka(TUstOkienka& u, bool p) override {
    // Kept even when the dialog is then cancelled by an empty ust.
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

// The parent is a plain window that is never shown. That is enough here: IsWindowEnabled looks at
// the control's own state, not at its visibility, and sent messages need no message loop.
class UstawieniaWin : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs for each test, but the class stays registered for the whole process. A repeated
    // registration fails, its result is ignored, and the window is created from the existing
    // class.
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VornTestUst";
    ::RegisterClassW(&wc);
    okno_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"VornTestUst", L"Ustawienia", WS_OVERLAPPEDWINDOW, 0, 0, 500,
                              340, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // A fatal failure here skips the test body, yet TearDown still runs, with tab_ possibly null.
    ASSERT_NE(okno_, nullptr);
    tab_ = std::make_unique<TUstawieniaWin>(host_);
    ASSERT_TRUE(tab_->Utworz(okno_));
    RECT r{};
    ::GetClientRect(okno_, &r);
    tab_->UstawObszar(r);
    tab_->Pokaz(true);
  }
  void TearDown() override {
    // The tab goes first: destroying the parent also destroys its child windows, which the tab
    // would then outlive.
    tab_.reset();
    ::DestroyWindow(okno_);
  }
  HWND K(std::u16string_view n) {
    HWND h = tab_->Kontrolka(n);
    // This does not stop the test: a missing control is recorded as a failure and the null handle
    // then reads as disabled.
    EXPECT_NE(h, nullptr);
    return h;
  }
  bool Wlaczona(std::u16string_view n) { return ::IsWindowEnabled(K(n)) != FALSE; }

  HWND okno_ = nullptr;
  THostUst host_;
  std::unique_ptr<TUstawieniaWin> tab_;
};

TEST_F(UstawieniaWin, CheckBoxDrivesTheSettingsPanel) {
  host_.konf.ok_Ust = {uhRight, uvBottom, {10, 10}, false, 5};
  tab_->Logika().Wyswietl();
  EXPECT_EQ(::SendMessageW(K(u"cb_konfOk_Pok"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(Wlaczona(u"bb_KonfOk_Zmien"));
  EXPECT_FALSE(Wlaczona(u"l_KonfOk_Poz"));
  EXPECT_EQ(vk::TekstOkna(K(u"l_KonfOk_Poz")), u"");
  EXPECT_FALSE(Wlaczona(u"bbKonf_Zapisz"));
  EXPECT_FALSE(host_.zmod);

  ::SendMessageW(K(u"cb_konfOk_Pok"), BM_CLICK, 0, 0);
  // BM_CLICK is sent, not posted, so the button has notified its parent and the handler has
  // finished by now.
  EXPECT_TRUE(host_.konf.ok_Pokazuj);
  EXPECT_TRUE(host_.zmod);
  EXPECT_TRUE(Wlaczona(u"bb_KonfOk_Zmien"));
  EXPECT_TRUE(Wlaczona(u"l_KonfOk_Poz_Opis"));
  EXPECT_EQ(vk::TekstOkna(K(u"l_KonfOk_Poz")), OpisUstOkienka(host_.konf.ok_Ust));
  EXPECT_TRUE(Wlaczona(u"bbKonf_Zapisz"));

  // The window settings dialog opens without its transparency box.
  host_.ust = TUstOkienka{uhCenter, uvTop, {0, 4}, false, 9};
  ::SendMessageW(K(u"bb_KonfOk_Zmien"), BM_CLICK, 0, 0);
  EXPECT_EQ(host_.przezroczystosc, false);
  EXPECT_EQ(host_.konf.ok_Ust, *host_.ust);
  EXPECT_EQ(vk::TekstOkna(K(u"l_KonfOk_Poz")), OpisUstOkienka(*host_.ust));

  ::SendMessageW(K(u"bbKonf_Zapisz"), BM_CLICK, 0, 0);
  EXPECT_EQ(host_.zapisy, 1);
  // The fake's Zapisz cleared the flag, and the button follows it within the same click.
  EXPECT_FALSE(Wlaczona(u"bbKonf_Zapisz"));
}

TEST_F(UstawieniaWin, PasswordButton) {
  tab_->Logika().Wyswietl();
  ::SendMessageW(K(u"bbKonf_Haslo"), BM_CLICK, 0, 0);
  // haslo is still empty, so PodajHaslo returned false.
  EXPECT_FALSE(host_.zmod) << "Cancel";
  host_.haslo = u"$H1$abc";
  ::SendMessageW(K(u"bbKonf_Haslo"), BM_CLICK, 0, 0);
  EXPECT_EQ(host_.konf.pwd_Pwd, u"$H1$abc");
  EXPECT_TRUE(host_.zmod);
  EXPECT_TRUE(Wlaczona(u"bbKonf_Zapisz"));
}

}  // namespace

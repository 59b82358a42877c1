// The Win32 property pages in-process: real controls created from the page
// table on a host window, driven with the messages a user's typing, list
// choices and clicks produce; the record is read back afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "configurator/vk_Okno_win.h"
#include "configurator/vk_Strony_win.h"

#include <commctrl.h>

namespace {

// Narrows text to ASCII for failure messages and simple comparisons. A code unit from 0x80 up
// becomes one '?', so "Własny" turns into "W?asny"; different non-ASCII texts can therefore come
// out equal.
std::string N(std::u16string_view s) {
  std::string w;
  for (char16_t c : s) w.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return w;
}

// The main form: one record current at a time, the store sequence as the
// editor runs it.
class THost final : public IGospodarzStron {
 public:
  TRekordStrony biez;
  TPolecenia pol;
  // zmod records that a store happened. wypelniam is true only while a page is being filled from
  // the record, and it blocks stores for that time.
  bool zmod = false, wypelniam = false;
  int zapisy = 0;
  // The answer to the key request: empty stands for a cancelled choice, and WybierzKlawisz then
  // leaves the caller's key as it was.
  std::optional<TKey> klawisz;
  // Not owned. It is set in SetUp after the pages are built, because their constructor takes this
  // host first; both the fill and the store go through it.
  TStronyWin* strony = nullptr;

  TRekordStrony Biezacy() override { return biez; }
  bool TylkoDoOdczytu() override { return wypelniam; }
  // The field name is ignored: one changed field stores the whole page. That is why tests also
  // check that untouched fields keep their values.
  void ZapamietajNastawy(std::u16string_view) override {
    // Filling a control can itself raise a change notification. Without this check, merely showing
    // a record would write back half-filled values and set zmod.
    if (biez.Pusty() || wypelniam) return;
    zmod = true;
    ++zapisy;
    strony->Logika().Zapamietaj(biez);
  }
  // The flag must surround the whole fill, and must be down again before the first simulated
  // keystroke, or that keystroke would store nothing.
  void WyswietlNastawy() override {
    wypelniam = true;
    strony->Logika().Wyswietl(biez, pol);
    wypelniam = false;
  }
  bool WybierzKlawisz(TKey& k) override {
    if (!klawisz) return false;
    k = *klawisz;
    return true;
  }
  bool EdytujUstOkienka(TUstOkienka&, bool) override { return false; }
  std::optional<std::u16string> WybierzPlik(TPrzycisk, std::u16string_view) override { return std::nullopt; }
};

// The window is shared by the suite, while the host, the disk types and the pages are new for each
// test. The pages are built on host_ and dyski_, so those are declared earlier and outlive them.
class StronyWin : public ::testing::Test {
 protected:
  // One shown host window for the suite: closing a shown top-level window
  // without a message loop costs Wine seconds.
  static void SetUpTestSuite() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"VornTestPanel";
    ::RegisterClassW(&wc);
    // WS_EX_CONTROLPARENT lets dialog navigation go down into child windows. The window procedure
    // is the system default, so the host window itself adds no behaviour to the pages.
    okno_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"VornTestPanel", L"Strony", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              0, 0, 480, 420, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::ShowWindow(okno_, SW_SHOWNOACTIVATE);
  }
  static void TearDownTestSuite() {
    ::ShowWindow(okno_, SW_HIDE);
    ::DestroyWindow(okno_);
    okno_ = nullptr;
  }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a window
    // and created pages.
    ASSERT_NE(okno_, nullptr);
    strony_ = std::make_unique<TStronyWin>(host_, &dyski_);
    host_.strony = strony_.get();
    ASSERT_TRUE(strony_->Utworz(okno_));
    RECT r{};
    ::GetClientRect(okno_, &r);
    strony_->UstawObszar(r);
  }
  void TearDown() override { strony_.reset(); }

  // Selecting an item: show its page and fill it, as the main form does.
  void Wybierz(TRekordStrony r) {
    // The record holds pointers into the test's own variable, which must outlive its use here.
    // biez goes first, since both the fill and S() read it.
    host_.biez = r;
    strony_->PokazStrone(StronaRekordu(r));
    host_.WyswietlNastawy();
  }
  int S() const { return StronaRekordu(host_.biez); }
  // Looks on the page of the current record only, so a control of another page is reachable only
  // after Wybierz. The check is non-fatal because the function has to return a value.
  HWND K(std::u16string_view nazwa) {
    HWND h = strony_->Kontrolka(S(), nazwa);
    EXPECT_NE(h, nullptr) << N(nazwa);
    return h;
  }

  // ---- what a user does
  static void Pisz(HWND h, std::u16string_view tekst) {
    // SendMessageW returns after the control has handled the character, so the record can be
    // checked straight after typing, with no message loop or focus.
    for (char16_t c : tekst) ::SendMessageW(h, WM_CHAR, c, 1);
  }
  // Replaces the text as a user would: select all, delete, then type. Each character is a separate
  // change, so typing "250" passes through 2 and 25 on the way.
  void Wpisz(std::u16string_view nazwa, std::u16string_view tekst) {
    HWND h = K(nazwa);
    ::SendMessageW(h, EM_SETSEL, 0, -1);
    ::SendMessageW(h, WM_CHAR, VK_BACK, 1);
    Pisz(h, tekst);
  }
  void WpiszDoListy(std::u16string_view nazwa, std::u16string_view tekst) {
    COMBOBOXINFO ci{};
    // GetComboBoxInfo fails unless cbSize is filled in. hwndItem is then the edit field inside the
    // combo box, which is where the typing has to go.
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(::GetComboBoxInfo(K(nazwa), &ci));
    ::SendMessageW(ci.hwndItem, EM_SETSEL, 0, -1);
    ::SendMessageW(ci.hwndItem, WM_CHAR, VK_BACK, 1);
    Pisz(ci.hwndItem, tekst);
  }
  // A closed list moves its selection with the arrow keys and reports each move.
  void WybierzPozycje(std::u16string_view nazwa, int i) {
    HWND h = K(nazwa);
    if (i == 0) {
      ::SendMessageW(h, CB_SETCURSEL, 1, 0);
      ::SendMessageW(h, WM_KEYDOWN, VK_UP, 1);
    } else {
      ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i - 1), 0);
      ::SendMessageW(h, WM_KEYDOWN, VK_DOWN, 1);
    }
    // A fatal failure here leaves only this helper; the calling test carries on.
    ASSERT_EQ(::SendMessageW(h, CB_GETCURSEL, 0, 0), i) << N(nazwa);
  }
  void Kliknij(std::u16string_view nazwa) { ::SendMessageW(K(nazwa), BM_CLICK, 0, 0); }

  static inline HWND okno_ = nullptr;
  THost host_;
  TTypyDyskowWin dyski_;
  std::unique_ptr<TStronyWin> strony_;
};

// The overloads pick the level and fill the matching pointer. The record refers to the caller's
// object without copying it, so edits on the page show up in the test's local variable.
TRekordStrony Rek(TKlawisz& k) { return {TPoziomStrony::Polecenie, &k, nullptr, nullptr}; }
TRekordStrony Rek(TWarunek& w) { return {TPoziomStrony::Warunek, nullptr, &w, nullptr}; }
TRekordStrony Rek(TRozkaz& r) { return {TPoziomStrony::Rozkaz, nullptr, nullptr, &r}; }

// Every control of the table exists on its page; one page shows at a time; the
// tab order is the table's order and captions carry distinct mnemonics.
TEST_F(StronyWin, EveryPageHasItsControlsInTableOrder) {
  for (int s = 0; s < LiczbaStron; ++s) {
    const TStrona& st = Strona(s);
    SCOPED_TRACE(N(st.nazwa));
    HWND strona = strony_->OknoStrony(s);
    ASSERT_NE(strona, nullptr);
    std::vector<HWND> tab;
    // One set per page: the same mnemonic may occur on two pages, since they are not shown
    // together.
    std::set<wchar_t> mnemoniki;
    for (std::size_t i = 0; i < st.kontrolki.size(); ++i) {
      const TKontrolka& k = st.kontrolki[i];
      HWND h = strony_->Kontrolka(s, static_cast<int>(i));
      ASSERT_NE(h, nullptr) << i;
      EXPECT_EQ(::GetParent(h), strona);
      if ((::GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) != 0) tab.push_back(h);
      if (k.rodzaj == TRodzajKontrolki::Etykieta || k.rodzaj == TRodzajKontrolki::Wybor ||
          k.rodzaj == TRodzajKontrolki::Przycisk) {
        const std::u16string t = vk::TekstOkna(h);
        const auto amp = t.find(u'&');
        if (amp != std::u16string::npos && amp + 1 < t.size()) {
          // Upper-cased before the insert, so "&a" and "&A" count as the same mnemonic.
          wchar_t litera = static_cast<wchar_t>(t[amp + 1]);
          ::CharUpperBuffW(&litera, 1);
          EXPECT_TRUE(mnemoniki.insert(litera).second) << N(t);
        }
      }
    }
    // GetNextDlgTabItem walks the page's tab stops in creation order.
    for (std::size_t i = 0; i + 1 < tab.size(); ++i) {
      // tab was gathered in table order, so each stop must lead to the following one. The wrap
      // from the last stop back to the first is not checked.
      EXPECT_EQ(::GetNextDlgTabItem(strona, tab[i], FALSE), tab[i + 1]) << i;
    }
  }
  strony_->PokazStrone(5);
  for (int s = 0; s < LiczbaStron; ++s) {
    // IsWindowVisible also requires visible parents, so this depends on the host window being
    // shown.
    EXPECT_EQ(::IsWindowVisible(strony_->OknoStrony(s)) != FALSE, s == 5) << s;
  }
}

TEST_F(StronyWin, TypedTextAndNumbersReachTheRecord) {
  TRozkaz sv;
  sv.typ = trSetVar;
  sv.sv_Wart = 4;
  Wybierz(Rek(sv));
  EXPECT_EQ(vk::TekstOkna(K(u"e_sv_Wart")), u"4");
  EXPECT_FALSE(host_.zmod) << "showing a record stores nothing";
  // The text goes through "1" and "12", and the letter must neither clear nor alter the stored 12.
  Wpisz(u"e_sv_Wart", u"12x");
  EXPECT_EQ(sv.sv_Wart, 12) << "the letter after 12 changes nothing";
  EXPECT_TRUE(host_.zmod);
  WpiszDoListy(u"cb_sv_Nazwa", u"Licznik");
  EXPECT_EQ(sv.sv_Nazwa, u"Licznik");

  TRozkaz mysz;
  mysz.typ = trMouse;
  mysz.m_Mouse = mrMove;
  Wybierz(Rek(mysz));
  // The lone minus is not yet a number, so the field has to accept it as an intermediate state
  // before -15 can be completed.
  Wpisz(u"e_rMouse_X", u"-15");
  Wpisz(u"e_rMouse_Y", u"300");
  // Y was typed after X, so this also shows that storing the second field keeps the first.
  EXPECT_EQ(mysz.m_pt, (TPoint{-15, 300}));

  TKlawisz kl;
  kl.typ = tkKoment;
  Wybierz(Rek(kl));
  Wpisz(u"e_koment_Tekst", u"Zażółć gęślą jaźń");
  EXPECT_EQ(kl.kom_Tekst, u"Zażółć gęślą jaźń");
}

TEST_F(StronyWin, ListChoicesChecksAndRadioButtons) {
  TRozkaz sbr;
  sbr.typ = trScreenBrightness;
  Wybierz(Rek(sbr));
  WybierzPozycje(u"cb_sbr_ValueAbs", 1);
  EXPECT_TRUE(sbr.sbr_ValueAbs);
  EXPECT_TRUE(host_.zmod);

  TWarunek skd;
  skd.typ = twSysKeyDown;
  Wybierz(Rek(skd));
  // The enum value serves directly as the list index, so the entries must stay in the order of the
  // enum.
  WybierzPozycje(u"cb_skd_SysKey", kdNumLock);
  EXPECT_EQ(skd.skd_KeyDown, kdNumLock);
  const TStrona& st = Strona(S());
  HWND grupa = K(u"rg_skd_StanOn");
  // The radio buttons follow their group box in sibling order: the next window is the first
  // choice, the one after it the second, which sets skd_StanOn. A control inserted between them
  // would break this lookup.
  HWND wcisniety = ::GetWindow(::GetWindow(grupa, GW_HWNDNEXT), GW_HWNDNEXT);
  ASSERT_NE(wcisniety, nullptr);
  EXPECT_EQ(::SendMessageW(::GetWindow(grupa, GW_HWNDNEXT), BM_GETCHECK, 0, 0), BST_CHECKED) << N(st.nazwa);
  ::SendMessageW(wcisniety, BM_CLICK, 0, 0);
  EXPECT_TRUE(skd.skd_StanOn);

  TWarunek ssr;
  ssr.typ = twScreenSaverRunning;
  Wybierz(Rek(ssr));
  Kliknij(u"cb_ssr_Running");
  EXPECT_TRUE(ssr.ssr_Running);
  Kliknij(u"cb_ssr_Running");
  EXPECT_FALSE(ssr.ssr_Running);

  // A name chosen from an editable list is stored, not the text it replaced.
  host_.pol.resize(2);
  // These names must be in place before Wybierz, because the fill hands pol to the page for its
  // list. "Druga" then stands at index 1, while "Brak" matches no entry and is shown as plain
  // text.
  host_.pol[0].kl.typ = tkProc;
  host_.pol[0].kl.p_Nazwa = u"Pierwsza";
  host_.pol[1].kl.typ = tkProc;
  host_.pol[1].kl.p_Nazwa = u"Druga";
  TRozkaz proc;
  proc.typ = trProc;
  proc.p_Nazwa = u"Brak";
  Wybierz(Rek(proc));
  EXPECT_EQ(vk::TekstOkna(K(u"cb_p_Nazwa")), u"Brak");
  WybierzPozycje(u"cb_p_Nazwa", 1);
  EXPECT_EQ(proc.p_Nazwa, u"Druga");
}

TEST_F(StronyWin, SpinEditsStepWithinTheirLimits) {
  TRozkaz cz;
  cz.typ = trCzekaj;
  cz.cz_CzasMS = 65534;
  Wybierz(Rek(cz));
  HWND e = K(u"se_cz_CzasMS");
  // Three steps from 65534: the first reaches 65535 and the other two must stay there instead of
  // wrapping to 0.
  for (int i = 0; i < 3; ++i) ::SendMessageW(e, WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(cz.cz_CzasMS, 65535);
  // Typed past the limit: refused, not cut down; the last number within it stays.
  Wpisz(u"se_cz_CzasMS", u"70000");
  // The digits pass through 7, 70, 700 and 7000; the last 0 would make 70000, over 65535, so 7000
  // remains.
  EXPECT_EQ(cz.cz_CzasMS, 7000);
  // The refusal also attaches the hint to the field that was being typed in.
  EXPECT_EQ(strony_->Podpowiedz().Pole(), e);
  Wpisz(u"se_cz_CzasMS", u"250");
  EXPECT_EQ(cz.cz_CzasMS, 250);

  // A new Interval trigger shows 1 and keeps its 0 until the page is changed.
  TKlawisz in;
  in.typ = tkInterval;
  Wybierz(Rek(in));
  EXPECT_EQ(vk::TekstOkna(K(u"se_k_int_Czas")), u"1");
  EXPECT_EQ(in.int_CzasS, 0);
  ::SendMessageW(K(u"se_k_int_Czas"), WM_KEYDOWN, VK_UP, 1);
  // The step starts from the displayed 1, not from the stored 0, hence 2.
  EXPECT_EQ(in.int_CzasS, 2);
}

TEST_F(StronyWin, EnablingRulesAndOutOfRangeValues) {
  struct TPrzypadek {
    int w2;
    bool wlaczona;
  };
  TRozkaz w2;
  w2.typ = trWinamp2;
  Wybierz(Rek(w2));
  // The cases alternate between disabled and enabled, so every choice after the first has to flip
  // the state and a rule that never reacts cannot pass.
  for (auto p : {TPrzypadek{w2Prev, false}, TPrzypadek{w2Play, true}, TPrzypadek{w2Stop, false},
                 TPrzypadek{w2PlayPause, true}}) {
    WybierzPozycje(u"cb_r_Winamp2", p.w2);
    EXPECT_EQ(::IsWindowEnabled(K(u"e_w2_Path")) != FALSE, p.wlaczona) << p.w2;
    EXPECT_EQ(::IsWindowEnabled(K(u"bb_w2_Przegl")) != FALSE, p.wlaczona) << p.w2;
  }

  TRozkaz mysz;
  mysz.typ = trMouse;
  // A value with no entry in the list, to see that the page neither shows a wrong choice nor
  // replaces the value.
  mysz.m_OperMapKey = static_cast<TOperMapKey>(77);
  Wybierz(Rek(mysz));
  WybierzPozycje(u"cb_rMouse_Rozk", mrWheel);
  EXPECT_FALSE(::IsWindowEnabled(K(u"cb_rMouse_Akcja")));
  EXPECT_FALSE(::IsWindowEnabled(K(u"e_rMouse_X")));
  EXPECT_TRUE(::IsWindowEnabled(K(u"e_rMouse_Wheel")));
  // CB_ERR means that nothing is selected. The store caused by choosing the wheel must take this
  // as "leave the field alone", not as an index.
  EXPECT_EQ(::SendMessageW(K(u"cb_rMouse_Akcja"), CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(mysz.m_OperMapKey, static_cast<TOperMapKey>(77)) << "kept through the store of another field";
}

TEST_F(StronyWin, ColourBoxesOfferNamedColoursAndKeepOthers) {
  TRozkaz wos;
  wos.typ = trWriteOnScreen;
  // The 0xFF high byte marks a system colour and the low byte is its index: 0x0F is 15,
  // COLOR_BTNFACE. The last check of this test resolves it to the real colour.
  wos.wos_KolorTla = static_cast<TColor>(0xFF00000Fu);  // button face
  wos.wos_KolorLiter = 0x123456;                        // no name
  Wybierz(Rek(wos));
  HWND tlo = K(u"cb_wos_KolorTla");
  HWND litery = K(u"cb_wos_KolorLiter");
  wchar_t t[64]{};
  ::SendMessageW(tlo, CB_GETLBTEXT, static_cast<WPARAM>(::SendMessageW(tlo, CB_GETCURSEL, 0, 0)),
                 reinterpret_cast<LPARAM>(t));
  EXPECT_STREQ(t, L"Powierzchnia przycisku");
  ::SendMessageW(litery, CB_GETLBTEXT, static_cast<WPARAM>(::SendMessageW(litery, CB_GETCURSEL, 0, 0)),
                 reinterpret_cast<LPARAM>(t));
  EXPECT_STREQ(t, L"Własny...");
  // The list shows only the custom entry's caption, so the actual colour is kept beside it and
  // asked for by control index.
  EXPECT_EQ(strony_->Kolor(S(), ZnajdzKontrolke(S(), u"cb_wos_KolorLiter")), 0x123456);
  WybierzPozycje(u"cb_wos_KolorTla", 9);  // the tenth standard colour, red
  // Colours are stored as 0x00BBGGRR, so red is 0x0000FF.
  EXPECT_EQ(wos.wos_KolorTla, 0x0000FF);
  EXPECT_EQ(wos.wos_KolorLiter, 0x123456);
  EXPECT_EQ(KolorRGB(static_cast<TColor>(0xFF00000Fu)), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(StronyWin, KeyButtonShowsThePickedKey) {
  // Both buttons receive this same key. The first page displays only the code 65, the second also
  // the 30.
  host_.klawisz = TKey{65, 30};
  TRozkaz mk;
  mk.typ = trMapKey;
  Wybierz(Rek(mk));
  Kliknij(u"R_MapKey_Zmien");
  EXPECT_EQ(mk.k_vkCode, 65u);
  EXPECT_EQ(vk::TekstOkna(K(u"R_MapKey_Wart")), u"A (65)");
  TKlawisz kl;
  Wybierz(Rek(kl));
  Kliknij(u"I_Key_Zmien");
  EXPECT_EQ(vk::TekstOkna(K(u"l_Key_Wart")), u"A (65, 30)");
}

// Answers the next modal system dialog of this thread from a thread timer
// (the dialog's own loop dispatches it): odpowiedz gets the dialog, once.
struct TOdpowiedzDialogu {
  // Static because a timer procedure gets no user pointer. Only one answer can wait at a time;
  // constructing another object replaces it.
  static inline std::function<void(HWND)> odpowiedz;
  static inline int tykniecia = 0;
  // Stores the first visible window of the dialog class through l and returns FALSE to end the
  // enumeration. A dialog that exists but is not yet shown is left for a later tick.
  static BOOL CALLBACK Szukaj(HWND h, LPARAM l) {
    wchar_t klasa[16]{};
    ::GetClassNameW(h, klasa, 16);
    if (std::wstring(klasa) == L"#32770" && ::IsWindowVisible(h)) {
      *reinterpret_cast<HWND*>(l) = h;
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tik(HWND, UINT, UINT_PTR id, DWORD) {
    HWND d = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Szukaj, reinterpret_cast<LPARAM>(&d));
    // Gives up after 200 ticks, about 10 seconds at 50 ms, so the timer does not run on when no
    // dialog appears.
    if (d == nullptr && ++tykniecia < 200) return;
    ::KillTimer(nullptr, id);
    if (d != nullptr && odpowiedz) odpowiedz(d);
  }
  // Must be constructed before the call that opens the dialog, since that call blocks until the
  // dialog closes. The timer belongs to no window, so whichever loop runs on this thread delivers
  // it.
  explicit TOdpowiedzDialogu(std::function<void(HWND)> f) {
    odpowiedz = std::move(f);
    tykniecia = 0;
    ::SetTimer(nullptr, 0, 50, Tik);
  }
};

// The custom entry opens the colour dialog on the current colour; OK keeps
// the dialog's colour, Cancel goes back to the entry chosen before.
TEST_F(StronyWin, CustomColourEntryAsksTheColourDialog) {
  TRozkaz wos;
  wos.typ = trWriteOnScreen;
  wos.wos_KolorTla = 0x0000FF;
  Wybierz(Rek(wos));
  HWND tlo = K(u"cb_wos_KolorTla");
  // The custom entry is the last one in the list.
  const int wlasny = static_cast<int>(::SendMessageW(tlo, CB_GETCOUNT, 0, 0)) - 1;
  {
    // Posted, not sent, so the timer procedure returns before the dialog starts to close.
    TOdpowiedzDialogu a([](HWND d) { ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0); });
    ::SendMessageW(tlo, WM_KEYDOWN, VK_END, 1);
  }
  EXPECT_EQ(::SendMessageW(tlo, CB_GETCURSEL, 0, 0), 9) << "Cancel returns to red";
  EXPECT_EQ(wos.wos_KolorTla, 0x0000FF);
  {
    TOdpowiedzDialogu a([](HWND d) { ::PostMessageW(d, WM_COMMAND, IDOK, 0); });
    // The silent move to the neighbouring entry stores nothing, so the record is still red when
    // Down reaches the custom entry and the dialog opens.
    WybierzPozycje(u"cb_wos_KolorTla", wlasny);
  }
  EXPECT_EQ(::SendMessageW(tlo, CB_GETCURSEL, 0, 0), wlasny);
  EXPECT_EQ(wos.wos_KolorTla, 0x0000FF) << "the dialog started on the current colour";
  EXPECT_TRUE(host_.zmod);
}

TEST_F(StronyWin, FileDialogOffersTheFiltersAndKeepsTheFolder) {
  std::vector<std::wstring> typy;
  TOdpowiedzDialogu a([&typy](HWND d) {
    // The file-type list of the open dialog.
    HWND lista = ::GetDlgItem(d, 0x470);
    const int n = static_cast<int>(::SendMessageW(lista, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      wchar_t t[128]{};
      ::SendMessageW(lista, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t));
      typy.emplace_back(t);
    }
    HWND nazwa = ::GetDlgItem(d, 0x47c);  // the file name box
    // The name box may have either identifier, so the second is tried when the first finds
    // nothing.
    if (nazwa == nullptr) nazwa = ::GetDlgItem(d, 0x480);
    ::SetWindowTextW(nazwa, L"C:\\windows\\system32\\notepad.exe");
    ::PostMessageW(d, WM_COMMAND, IDOK, 0);
  });
  // Passed in as the starting folder and overwritten with the folder of the chosen file.
  std::u16string katalog = u"C:\\windows";
  const auto plik = WybierzPlikWin(okno_, TPrzycisk::PlikProgramu, u"stary.exe", katalog);
  EXPECT_EQ(typy, (std::vector<std::wstring>{L"Pliki wykonywalne", L"Wszystkie pliki"}));
  ASSERT_TRUE(plik);
  EXPECT_EQ(N(*plik), "C:\\windows\\system32\\notepad.exe");
  EXPECT_EQ(N(katalog), "C:\\windows\\system32") << "the folder of the chosen file is kept";
}

// The layout lives in DIP: at 144 DPI every control is half as large again.
TEST_F(StronyWin, LayoutFollowsTheDpi) {
  TRozkaz r;
  r.typ = trRun;
  Wybierz(Rek(r));
  auto rozmiar = [](HWND h) {
    RECT w{};
    ::GetWindowRect(h, &w);
    return SIZE{w.right - w.left, w.bottom - w.top};
  };
  HWND e = K(u"e_r_Run");
  HWND b = K(u"bb_r_Przegl");
  const SIZE e96 = rozmiar(e), b96 = rozmiar(b);
  LOGFONTW f96{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(e, WM_GETFONT, 0, 0)), sizeof f96, &f96);
  // 144 / 96 is 1.5, so a button 80 pixels wide should become 120; the tolerance of 2 allows for
  // rounding of the edges.
  strony_->ZmienDpi(144);
  const SIZE b144 = rozmiar(b), e144 = rozmiar(e);
  EXPECT_NEAR(b144.cx, b96.cx * 3 / 2, 2);
  EXPECT_NEAR(b144.cy, b96.cy * 3 / 2, 2);
  EXPECT_NEAR(e144.cy, e96.cy * 3 / 2, 2);
  LOGFONTW f144{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(e, WM_GETFONT, 0, 0)), sizeof f144, &f144);
  // lfHeight is negative when it gives the character height, so the sizes are compared without
  // sign.
  EXPECT_GT(std::abs(f144.lfHeight), std::abs(f96.lfHeight));
  strony_->ZmienDpi(96);
  // Exact this time: going back to 96 must not carry over rounding from the 144 layout.
  EXPECT_EQ(rozmiar(b).cx, b96.cx);
}

}  // namespace

// Numbers typed for real (SendInput; runs alone: it needs the keyboard focus):
// a page's integer edit and the window settings dialog refuse what the engine
// would read differently, say why in a hint at the field and keep the last
// valid value.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "configurator/vk_UstOkienkaForm_win.h"
#include "tests/configurator/main_okno_win.h"
#include "xml/rvXML_text.h"

namespace vorn::test {
namespace {

// Types the text as key presses: lower-case letters, digits and '-'.
void Pisz(std::string_view tekst) {
  std::vector<INPUT> wej;
  for (char c : tekst) {
    const WORD vk = c >= 'a' && c <= 'z' ? static_cast<WORD>(c - 'a' + 'A')
                    : c == '-'           ? static_cast<WORD>(VK_OEM_MINUS)
                                         : static_cast<WORD>(c);
    wej.push_back(Klawisz(vk, false));
    wej.push_back(Klawisz(vk, true));
  }
  ::SendInput(static_cast<UINT>(wej.size()), wej.data(), sizeof(INPUT));
}

void Nacisnij(WORD vk) { Pisz(std::string(1, static_cast<char>(vk))); }

// Selects the whole text of the focused edit and types over it.
void Zastap(HWND edycja, std::string_view tekst) {
  ::SendMessageW(edycja, EM_SETSEL, 0, -1);
  Pisz(tekst);
}

std::wstring Tekst(HWND h) { return vk::WStr(vk::TekstOkna(h)); }
bool Pokazana(const vk::TPodpowiedzPola& p, HWND pole) {
  return p.Pole() == pole && p.Okno() != nullptr && ::IsWindowVisible(p.Okno());
}

TEST(OknoGlowneLiczby, APageRefusesWhatIsNotANumberInRangeAndPutsTheValueBack) {
  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = tkVornMsg;
  p.expanded = true;
  TRozkaz r;
  r.typ = trSetVar;
  r.sv_Wart = 12;
  p.rozk.push_back(r);
  d.Pol.push_back(p);
  TOknoTestowe t(d, 0, true);
  ASSERT_TRUE(t.ok);
  t.Model().WybierzNode(t.Model().ElementRozkazu(0, 0));
  Pompuj();
  HWND e = t.okno->Strony().Kontrolka(StronaRozkazu(trSetVar), u"e_sv_Wart");
  ASSERT_NE(e, nullptr);
  ::SetForegroundWindow(t.okno->Uchwyt());
  ::SetFocus(e);
  const vk::TPodpowiedzPola& hint = t.okno->Strony().Podpowiedz();
  const auto wartosc = [&] { return t.Model().Dane().Pol[0].rozk[0].sv_Wart; };

  Zastap(e, "abc");
  ASSERT_TRUE(CzekajNa([&] { return Tekst(e) == L"abc"; })) << "typed: " << rvxml::ToUtf8(vk::TekstOkna(e));
  EXPECT_TRUE(Pokazana(hint, e));
  EXPECT_EQ(hint.Tekst(), u"To nie jest liczba ca\u0142kowita. Wpisz liczb\u0119 od -2147483648 do 2147483647.");
  EXPECT_EQ(wartosc(), 12);
  EXPECT_FALSE(t.Model().Zmod());

  Zastap(e, "-42");
  ASSERT_TRUE(CzekajNa([&] { return Tekst(e) == L"-42"; }));
  EXPECT_EQ(hint.Pole(), nullptr);
  EXPECT_EQ(wartosc(), -42);

  // Each key stores what is a number in range; the digit that takes it out
  // of range is refused and the last number stays.
  Pisz("99999999999");
  ASSERT_TRUE(CzekajNa([&] { return Tekst(e) == L"-4299999999999"; }));
  EXPECT_TRUE(Pokazana(hint, e));
  EXPECT_EQ(rvxml::ToUtf8(hint.Tekst()), "Liczba poza zakresem. Dozwolone są liczby od -2147483648 do 2147483647.");
  EXPECT_EQ(wartosc(), -429999999);

  // Leaving the field (Tab through the editor's own loop) shows the value kept.
  Nacisnij(VK_TAB);
  const DWORD koniec = ::GetTickCount() + 3000;
  while (::GetFocus() == e && static_cast<LONG>(koniec - ::GetTickCount()) > 0) {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (t.okno->PrzetworzKomunikat(m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    ::Sleep(5);
  }
  ASSERT_NE(::GetFocus(), e);
  EXPECT_EQ(Tekst(e), L"-429999999");
  EXPECT_EQ(hint.Pole(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(hint.Okno()));
  EXPECT_EQ(t.Zapisane().Pol[0].rozk[0].sv_Wart, 12);  // nothing was saved meanwhile
}

// Steps run one per timer tick inside the dialog's own loop, so Enter goes
// through it; a step returns false to be asked again on the next tick.
struct TKrokiDialogu {
  vk::TUstOkienkaFormWin* d = nullptr;
  std::vector<std::function<bool(HWND)>> kroki;
  std::size_t nastepny = 0;
  int tiki = 0;
};
TKrokiDialogu* g_kroki = nullptr;

void CALLBACK TikDialogu(HWND, UINT, UINT_PTR, DWORD) {
  TKrokiDialogu& k = *g_kroki;
  HWND h = k.d->Uchwyt();
  if (h == nullptr || !::IsWindowVisible(h)) return;
  if (++k.tiki > 500) {  // 5 s: end it, the test fails below
    ::EndDialog(h, IDABORT);
    return;
  }
  if (k.nastepny < k.kroki.size() && k.kroki[k.nastepny](h)) ++k.nastepny;
}

TEST(OknoGlowneLiczby, WindowSettingsKeepOkUntilTheTimeIsANumberInRange) {
  TWszystkieDane d;
  TOknoTestowe t(d, 0, true);
  ASSERT_TRUE(t.ok);
  vk::UstawStanFormDialogow(false);
  TUstOkienkaForm f;
  f.Ustaw(TUstOkienka{uhRight, uvBottom, {10, 10}, false, 5});
  vk::TUstOkienkaFormWin dialog(f);
  const auto czas = [](HWND h) { return ::GetDlgItem(h, vk::IdUstCzas); };
  const auto wpisane = [&](const wchar_t* tekst) {
    return [&, tekst](HWND h) { return Tekst(czas(h)) == tekst; };
  };
  int enterTiki = 0;
  TKrokiDialogu k{&dialog, {
      [&](HWND h) {
        ::SetForegroundWindow(h);
        ::SetFocus(czas(h));
        Zastap(czas(h), "99999999999");
        return true;
      },
      wpisane(L"99999999999"),
      [&](HWND h) {
        EXPECT_TRUE(Pokazana(dialog.Podpowiedz(), czas(h)));
        EXPECT_EQ(rvxml::ToUtf8(dialog.Podpowiedz().Tekst()),
                  "Liczba poza zakresem. Dozwolone są liczby od 0 do 4294967.");
        Nacisnij(VK_RETURN);
        return true;
      },
      // Enter does not close it: the field keeps the focus and the hint.
      [&](HWND) { return ++enterTiki >= 20; },
      [&](HWND h) {
        EXPECT_EQ(::GetFocus(), czas(h));
        EXPECT_TRUE(Pokazana(dialog.Podpowiedz(), czas(h)));
        Zastap(czas(h), "-5");
        return true;
      },
      wpisane(L"-5"),
      [&](HWND h) {
        EXPECT_TRUE(Pokazana(dialog.Podpowiedz(), czas(h)));
        Zastap(czas(h), "30");
        return true;
      },
      wpisane(L"30"),
      [&](HWND) {
        EXPECT_EQ(dialog.Podpowiedz().Pole(), nullptr);
        Nacisnij(VK_RETURN);
        return true;
      },
  }};
  g_kroki = &k;
  const UINT_PTR zegar = ::SetTimer(nullptr, 0, 10, &TikDialogu);
  const bool ok = dialog.PokazModalnie(t.okno->Uchwyt());
  ::KillTimer(nullptr, zegar);
  g_kroki = nullptr;
  EXPECT_EQ(k.nastepny, k.kroki.size()) << "closed before its steps ran";
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.Podaj(), (TUstOkienka{uhRight, uvBottom, {10, 10}, false, 30}));
}

}  // namespace
}  // namespace vorn::test

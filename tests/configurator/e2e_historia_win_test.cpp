// The history window with the real engine. The engine answers only a window
// of the VornKonfig.exe beside it, so the scenario runs in a copy of this test
// program named VornKonfig.exe in the engine's folder (the child), which the
// parent starts with a filter for it and waits for with a bound.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "common/v_daneXml.h"
#include "common/v_id.h"
#include "configurator/vk_Historia_win.h"
#include "tests/configurator/e2e_konfig_win.h"
#include "tests/configurator/main_okno_win.h"
#include "tests/wine/engine_e2e.h"

namespace vorn {
namespace {

using test::JestemKonfigiem;
using test::Klawisz;

constexpr DWORD kDzieckoMs = 30000;  // the whole child program
constexpr DWORD kKrokMs = 6000;      // one step: the window asks every second

std::wstring Komorka(HWND lista, int wiersz, int kolumna) {
  wchar_t b[512] = {};
  ListView_GetItemText(lista, wiersz, kolumna, b, 512);
  return b;
}

// The first row whose event column begins with poczatek, or -1.
int Wiersz(HWND lista, const std::wstring& poczatek) {
  const int n = ListView_GetItemCount(lista);
  for (int i = 0; i < n; ++i)
    if (Komorka(lista, i, 1).starts_with(poczatek)) return i;
  return -1;
}

std::wstring Wszystko(HWND lista) {
  std::wstring s;
  for (int i = 0; i < ListView_GetItemCount(lista); ++i)
    s += Komorka(lista, i, 1) + L" | " + Komorka(lista, i, 3) + L"\n";
  return s;
}

constexpr WORD VkWyzwalacz = VK_F19;
// As the injected key carries it (the keyboard layout decides).
std::uint32_t ScanWyzwalacza() { return ::MapVirtualKeyW(VkWyzwalacz, MAPVK_VK_TO_VSC); }

// ---------------------------------------------------------------- the child

TEST(HistoriaWKonfigu, TriggerWithAFailedConditionIsShownTypingIsNot) {
  if (!JestemKonfigiem()) GTEST_SKIP() << "runs as VornKonfig.exe beside an engine (EditorHistoryWithEngine starts it)";
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  TVornID id;
  ASSERT_TRUE(CzytajID(id)) << "no engine record";
  const std::wstring vorn = test::VornObok();
  std::vector<std::int32_t> wybrane;
  const std::u16string vorn16(vorn.begin(), vorn.end());
  TWszystkieDane dane;  // the editor's commands: those of the file
  CzytajPlikDanych(dane, vorn16);
  vk::PokazHistorieZdarzen(
      nullptr, TSilnik{id.IdWatku, vorn16}, [&](std::int32_t p) { wybrane.push_back(p); },
      [&]() -> const TPolecenia& { return dane.Pol; });
  HWND okno = ::FindWindowW(vk::KlasaHistoriiZdarzen, nullptr);
  ASSERT_NE(okno, nullptr);
  HWND lista = ::GetDlgItem(okno, vk::IdListyHistorii);
  // The engine answered: its start (OnProgInit) is there.
  ASSERT_TRUE(test::CzekajNa([&] { return Wiersz(lista, L"Zdarzenie OnProgInit") >= 0; }, kKrokMs))
      << "no answer from the engine; rows:\n" << Wszystko(lista);

  // The trigger, then ordinary typing; the sync message after them is handled
  // after the keys, so once it shows, so would they.
  std::vector<INPUT> wej = {Klawisz(VkWyzwalacz, false), Klawisz(VkWyzwalacz, true), Klawisz('Q', false),
                            Klawisz('Q', true),          Klawisz('W', false),        Klawisz('W', true)};
  ASSERT_EQ(::SendInput(static_cast<UINT>(wej.size()), wej.data(), sizeof(INPUT)), wej.size());
  ::PostThreadMessageW(id.IdWatku, WmVornKomunikat, static_cast<WPARAM>(e2e::KomunikatSynchro), 0);
  const std::wstring synchro = L"Komunikat " + std::to_wstring(e2e::KomunikatSynchro);
  ASSERT_TRUE(test::CzekajNa([&] { return Wiersz(lista, synchro) >= 0; }, kKrokMs))
      << "the sync message never showed; rows:\n" << Wszystko(lista);

  const int w = Wiersz(lista, L"F19 (130, " + std::to_wstring(ScanWyzwalacza()) + L") wci\u015Bni\u0119ty");
  ASSERT_GE(w, 0) << "the trigger's key-down is missing; rows:\n" << Wszystko(lista);
  EXPECT_EQ(Komorka(lista, w, 2), L"przepuszczony");
  EXPECT_NE(Komorka(lista, w, 3).find(L"nie spe\u0142niono warunku"), std::wstring::npos) << Wszystko(lista);
  EXPECT_NE(Komorka(lista, w, 3).find(L"warunek 1 (IfVar)"), std::wstring::npos) << Wszystko(lista);
  EXPECT_LT(Wiersz(lista, L"Q ("), 0) << "typing was recorded:\n" << Wszystko(lista);
  EXPECT_LT(Wiersz(lista, L"W ("), 0) << "typing was recorded:\n" << Wszystko(lista);

  // A double click leads to the command as the file numbers it (the comment
  // before it counts, though the engine dropped it).
  RECT r{};
  ASSERT_TRUE(ListView_GetItemRect(lista, w, &r, LVIR_LABEL));
  ::SendMessageW(lista, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2));
  test::Pompuj();
  ASSERT_EQ(wybrane.size(), 1u);
  ASSERT_GE(wybrane[0], 1);
  ASSERT_LT(static_cast<std::size_t>(wybrane[0]), dane.Pol.size());
  EXPECT_EQ(dane.Pol[wybrane[0]].kl.typ, tkKey);
  EXPECT_EQ(dane.Pol[wybrane[0]].kl.k_Key.vkCode, VkWyzwalacz);
  EXPECT_EQ(dane.Pol[wybrane[0] - 1].kl.typ, tkKoment);

  // A command pasted before it and saved: the engine reloads, the old row
  // says it is of an earlier configuration and leads nowhere, the new one
  // leads to the command where it is now.
  const std::int32_t dawny = wybrane[0];
  dane.Pol.insert(dane.Pol.begin() + dawny, e2e::PKomunikat(55, {}));
  ZapiszPlikDanych(dane, vorn16);
  const auto wiersze = [&](const std::wstring& poczatek) {
    std::vector<int> out;
    for (int i = 0; i < ListView_GetItemCount(lista); ++i)
      if (Komorka(lista, i, 1).starts_with(poczatek)) out.push_back(i);
    return out;
  };
  ::PostThreadMessageW(id.IdWatku, WmVornPrzeladuj, 0, 0);
  // Input reaches the engine's hook before its posted messages: the press
  // waits until the reload has armed the engine again (its start event anew).
  ASSERT_TRUE(test::CzekajNa([&] { return wiersze(L"Zdarzenie OnProgInit").size() == 2; }, kKrokMs))
      << "no reload; rows:\n" << Wszystko(lista);
  ASSERT_EQ(::SendInput(2, wej.data(), sizeof(INPUT)), 2u);
  ::PostThreadMessageW(id.IdWatku, WmVornKomunikat, static_cast<WPARAM>(e2e::KomunikatSynchro), 0);
  const std::wstring f19 = L"F19 (130, " + std::to_wstring(ScanWyzwalacza()) + L") wci\u015Bni\u0119ty";
  ASSERT_TRUE(test::CzekajNa([&] { return wiersze(f19).size() == 2 && wiersze(synchro).size() == 2; }, kKrokMs))
      << "the second press never showed; rows:\n" << Wszystko(lista);
  const int nowy = wiersze(f19)[0], stary = wiersze(f19)[1];
  EXPECT_NE(Komorka(lista, stary, 3).find(L"wcze\u015Bniejsza konfiguracja"), std::wstring::npos) << Wszystko(lista);
  EXPECT_EQ(Komorka(lista, nowy, 3).find(L"wcze\u015Bniejsza konfiguracja"), std::wstring::npos) << Wszystko(lista);
  const auto dwuklik = [&](int wiersz) {
    RECT r{};
    ASSERT_TRUE(ListView_GetItemRect(lista, wiersz, &r, LVIR_LABEL));
    ::SendMessageW(lista, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2));
    test::Pompuj();
  };
  wybrane.clear();
  dwuklik(stary);
  EXPECT_TRUE(wybrane.empty()) << "the old row led to the pasted command";
  wchar_t stan[256] = {};
  ::GetWindowTextW(::GetDlgItem(okno, vk::IdStanuHistorii), stan, 256);
  EXPECT_NE(std::wstring(stan).find(L"usuni\u0119te albo przeniesione"), std::wstring::npos)
      << "status: " << std::string(stan, stan + wcslen(stan));
  dwuklik(nowy);
  EXPECT_EQ(wybrane, std::vector<std::int32_t>{dawny + 1});
  ::DestroyWindow(okno);
}

// ---------------------------------------------------------------- the parent

TEST(EditorHistoryWithEngine, TriggerWithAFailedConditionIsNamedAndTypingIsNotRecorded) {
  if (JestemKonfigiem()) GTEST_SKIP() << "the child runs only its own scenario";
  ASSERT_TRUE(e2e::BrakSilnika());
  TPolecenie komentarz;
  komentarz.kl.typ = tkKoment;
  TPolecenie wyzwalacz = test::KlawiszP(VkWyzwalacz, ScanWyzwalacza(), {test::Schowek(u"nigdy")});
  wyzwalacz.war = {test::JesliZmienna(u"TRYB", tpRow, 1)};  // never set
  e2e::TSilnikTestowy silnik(e2e::Konfiguracja({komentarz, wyzwalacz}));
  ASSERT_TRUE(silnik.Start());
  test::UruchomJakoKonfig(silnik, L"HistoriaWKonfigu.*", kDzieckoMs);
  EXPECT_TRUE(silnik.Zamknij());
}

}  // namespace
}  // namespace vorn

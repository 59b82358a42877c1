// The window "Historia zdarzeń" with records given to it as the engine gives
// them (WM_COPYDATA): the rows, the status line, the choice of a command by
// double click and Enter, and Esc.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/v_WM.h"
#include "configurator/vk_Historia.h"
#include "configurator/vk_Historia_win.h"
#include "tests/configurator/main_okno_win.h"
#include "tests/wspolne/rekordy.h"

namespace vorn::test {
namespace {

std::wstring Tekst(HWND lista, int wiersz, int kolumna) {
  wchar_t bufor[512] = {};
  ListView_GetItemText(lista, wiersz, kolumna, bufor, 512);
  return bufor;
}

std::wstring TekstOkna(HWND h) {
  wchar_t bufor[512] = {};
  ::GetWindowTextW(h, bufor, 512);
  return bufor;
}

LRESULT Wyslij(HWND h, std::uintptr_t znacznik, const std::vector<std::uint8_t>& dane) {
  COPYDATASTRUCT cds{};
  cds.dwData = znacznik;
  cds.cbData = static_cast<DWORD>(dane.size());
  cds.lpData = const_cast<std::uint8_t*>(dane.data());
  return ::SendMessageW(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
}

TRekordHistorii Rekord(std::uint32_t numer, std::uint32_t vk, std::int32_t polecenie) {
  TRekordHistorii r;
  r.numer = numer;
  r.pokolenie = 1;
  r.czas = 1000 * numer;
  r.zrodlo = TZrodloHistorii::Klawisz;
  r.wartosc = vk;
  r.down = true;
  r.werdykt = TWerdyktHistorii::Zablokowany;
  if (polecenie >= 0) {
    r.powod = TPowodHistorii::Uruchomione;
    r.kandydaci[r.liczba++] = {polecenie, 0, 0, TWynikKandydata::Uruchomiony};
  }
  return r;
}

TEST(HistoriaOkno, RowsStatusChoiceAndEsc) {
  std::vector<std::int32_t> wybrane;
  // The editor's commands: 0 and 4 are those the records name.
  TPolecenia pol = {KlawiszP(67, 0, {}), KlawiszP(1, 0, {}), KlawiszP(2, 0, {}), KlawiszP(3, 0, {}), KlawiszP(65, 0, {})};
  const auto polecenia = [&]() -> const TPolecenia& { return pol; };
  vk::PokazHistorieZdarzen(nullptr, TSilnik{}, [&](std::int32_t p) { wybrane.push_back(p); }, polecenia);
  HWND h = ::FindWindowW(vk::KlasaHistoriiZdarzen, nullptr);
  ASSERT_NE(nullptr, h);
  HWND lista = ::GetDlgItem(h, vk::IdListyHistorii);
  ASSERT_NE(nullptr, lista);
  EXPECT_EQ(L"Historia zdarze\u0144", TekstOkna(h));
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(vk::TekstSilnikNieDziala)),
            TekstOkna(::GetDlgItem(h, vk::IdStanuHistorii)));
  EXPECT_EQ(0, ListView_GetItemCount(lista));

  // Oldest first as given; shown newest first. Record 2 names no command.
  const TRekordHistorii rekordy[] = {Rekord(1, 65, 4), Rekord(2, 66, -1), Rekord(3, 67, 0)};
  EXPECT_EQ(FALSE, Wyslij(h, 0, SpakujHistorie(rekordy, 3000, 1)));  // a capture record's tag
  EXPECT_EQ(0, ListView_GetItemCount(lista));
  EXPECT_EQ(TRUE, Wyslij(h, ZnacznikHistorii, SpakujHistorie(rekordy, 3000, 1)));
  ASSERT_EQ(3, ListView_GetItemCount(lista));
  const std::wstring oczekiwane[3][3] = {
      {L"C (67, 0) wci\u015Bni\u0119ty", L"zablokowany", L"Polecenie nr 1 (Key)"},
      {L"B (66, 0) wci\u015Bni\u0119ty", L"zablokowany", L"\u017Badne polecenie nie ma tego wyzwalacza"},
      {L"A (65, 0) wci\u015Bni\u0119ty", L"zablokowany", L"Polecenie nr 5 (Key)"},
  };
  for (int w = 0; w < 3; ++w)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(oczekiwane[w][k], Tekst(lista, w, k + 1)) << "row " << w << " column " << k + 1;
  EXPECT_EQ(12u, Tekst(lista, 0, 0).size()) << "HH:MM:SS.mmm";
  EXPECT_EQ(L"", TekstOkna(::GetDlgItem(h, vk::IdStanuHistorii)));

  // Double click on each row: the command's index in the file, or nothing.
  const struct {
    int wiersz;
    std::vector<std::int32_t> wybrane;
  } klikniecia[] = {{0, {0}}, {1, {}}, {2, {4}}};
  for (const auto& k : klikniecia) {
    wybrane.clear();
    RECT r{};
    ASSERT_TRUE(ListView_GetItemRect(lista, k.wiersz, &r, LVIR_LABEL));
    ::SendMessageW(lista, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2));
    Pompuj();
    EXPECT_EQ(k.wybrane, wybrane) << "row " << k.wiersz;
  }

  // Enter on the selected row, through the window's own keyboard handling.
  wybrane.clear();
  ListView_SetItemState(lista, -1, 0, LVIS_SELECTED);
  ListView_SetItemState(lista, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ::PostMessageW(lista, WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_TRUE(CzekajNa([&] { return !wybrane.empty(); }, 2000));
  EXPECT_EQ((std::vector<std::int32_t>{4}), wybrane);

  // The same records again change nothing, the selection stays.
  EXPECT_EQ(TRUE, Wyslij(h, ZnacznikHistorii, SpakujHistorie(rekordy, 3000, 1)));
  EXPECT_EQ(2, ListView_GetNextItem(lista, -1, LVNI_SELECTED));
  // A newer record keeps the selected one selected where it moved.
  const TRekordHistorii nowsze[] = {Rekord(1, 65, 4), Rekord(2, 66, -1), Rekord(3, 67, 0), Rekord(4, 68, 2)};
  EXPECT_EQ(TRUE, Wyslij(h, ZnacznikHistorii, SpakujHistorie(nowsze, 4000, 1)));
  EXPECT_EQ(4, ListView_GetItemCount(lista));
  EXPECT_EQ(3, ListView_GetNextItem(lista, -1, LVNI_SELECTED));

  // The editor moved command 4 away: its row leads nowhere and says why.
  const auto dwuklik = [&](int wiersz) {
    wybrane.clear();
    RECT r{};
    ASSERT_TRUE(ListView_GetItemRect(lista, wiersz, &r, LVIR_LABEL));
    ::SendMessageW(lista, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2));
    Pompuj();
  };
  std::swap(pol[3], pol[4]);
  dwuklik(3);
  EXPECT_TRUE(wybrane.empty());
  EXPECT_EQ(L"Polecenia nr 5 z tego wiersza ju\u017C tam nie ma: zosta\u0142o usuni\u0119te albo przeniesione.",
            TekstOkna(::GetDlgItem(h, vk::IdStanuHistorii)));
  dwuklik(1);
  EXPECT_EQ((std::vector<std::int32_t>{0}), wybrane) << "command 0 is where it was";
  EXPECT_EQ(L"", TekstOkna(::GetDlgItem(h, vk::IdStanuHistorii)));

  // The engine took another configuration: the same rows say they are older.
  EXPECT_EQ(TRUE, Wyslij(h, ZnacznikHistorii, SpakujHistorie(nowsze, 4000, 2)));
  EXPECT_EQ(L"Polecenie nr 1 (Key) \u2013 wcze\u015Bniejsza konfiguracja", Tekst(lista, 1, 3));
  EXPECT_EQ(L"\u017Badne polecenie nie ma tego wyzwalacza", Tekst(lista, 2, 3));

  // Asked again: the open window, not a second one.
  vk::PokazHistorieZdarzen(nullptr, TSilnik{}, [&](std::int32_t p) { wybrane.push_back(p); }, polecenia);
  EXPECT_EQ(h, ::FindWindowW(vk::KlasaHistoriiZdarzen, nullptr));

  ::PostMessageW(lista, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(CzekajNa([] { return ::FindWindowW(vk::KlasaHistoriiZdarzen, nullptr) == nullptr; }, 2000));
  EXPECT_FALSE(::IsWindow(h));
}

}  // namespace
}  // namespace vorn::test

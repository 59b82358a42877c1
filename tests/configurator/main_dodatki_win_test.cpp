// The main window's additions to the command tab, driven by real messages:
// the warnings line beside the page and its edits, undo of a page edit from
// the toolbar, the popup menu's new items, export into a file and import into
// a second editor, the event history window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "configurator/vk_Konflikty.h"
#include "configurator/vk_Strony_win.h"
#include "tests/configurator/main_okno_win.h"
#include "tests/wspolne/rekordy.h"

namespace vorn::test {
namespace {

// 0 VornMsg 5 with a CallProc of "Brak" (no such procedure), 1 VornMsg 6 with
// a SetVar, 2 the procedure "Inna".
TWszystkieDane Dane() {
  return DaneZ({Rozwiniete(KomunikatP(5, {Procedura(u"Brak")})), Rozwiniete(KomunikatP(6, {UstawZmienna(u"x")})),
                ProceduraP(u"Inna", {})});
}

// The test window stays hidden: the line's own style tells.
bool Widoczne(HWND h) { return (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

bool Wlaczony(HWND pasek, int id) { return ::SendMessageW(pasek, TB_ISBUTTONENABLED, id, 0) != 0; }

HWND StronaBiezacego(TOknoTestowe& t) {
  return t.okno->Strony().OknoStrony(StronaRekordu(RekordBiezacy(t.Model())));
}

TEST(OknoGlowneDodatki, WarningLineFollowsTheCurrentItemAndItsEdits) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  vk::TOknoGlowne& o = *t.okno;
  t.Model().WybierzNode(t.Model().ElementRozkazu(0, 0));
  Pompuj();
  EXPECT_TRUE(Widoczne(o.PanelOstrzezen()));
  EXPECT_EQ(vk::TekstOkna(o.PanelOstrzezen()), TekstBrakuProcedury(u"Brak"));
  // The page ends above the line.
  RECT strona{}, linia{};
  ::GetWindowRect(StronaBiezacego(t), &strona);
  ::GetWindowRect(o.PanelOstrzezen(), &linia);
  EXPECT_LE(strona.bottom, linia.top);

  t.Model().WybierzNode(t.Model().ElementRozkazu(1, 0));
  Pompuj();
  EXPECT_FALSE(Widoczne(o.PanelOstrzezen()));

  // Renaming the procedure on its page to the called name ends the warning.
  t.Model().WybierzNode(t.Model().ElementPolecenia(2));
  Pompuj();
  HWND nazwa = ::FindWindowExW(StronaBiezacego(t), nullptr, L"EDIT", nullptr);
  ASSERT_NE(nazwa, nullptr);
  ::SetWindowTextW(nazwa, L"Brak");
  Pompuj();
  EXPECT_EQ(t.Model().Dane().Pol[2].kl.p_Nazwa, u"Brak");
  EXPECT_TRUE(t.Model().Ostrzezenia().Wszystkie().empty());

  // Undo from the toolbar: the name and the warning come back, the data is as loaded.
  ASSERT_TRUE(Wlaczony(o.PasekNarzedzi(), vk::IdCofnij));
  ::SendMessageW(::GetParent(o.PasekNarzedzi()), WM_COMMAND, vk::IdCofnij,
                 reinterpret_cast<LPARAM>(o.PasekNarzedzi()));
  Pompuj();
  EXPECT_EQ(t.Model().Dane().Pol[2].kl.p_Nazwa, u"Inna");
  EXPECT_EQ(t.Model().BiezNode().pol, 2);
  EXPECT_EQ(vk::TekstOkna(::FindWindowExW(StronaBiezacego(t), nullptr, L"EDIT", nullptr)), u"Inna");
  EXPECT_EQ(t.Model().Ostrzezenia().Wszystkie().size(), 1u);
  EXPECT_FALSE(t.Model().Zmod());
  EXPECT_FALSE(Wlaczony(o.PasekNarzedzi(), vk::IdCofnij));
  EXPECT_TRUE(Wlaczony(o.PasekNarzedzi(), vk::IdPonow));
}

TEST(OknoGlowneDodatki, ExportIntoAFileAndImportIntoAnotherEditor) {
  TOknoTestowe a(Dane());
  TOknoTestowe b(Dane());
  ASSERT_TRUE(a.ok && b.ok);
  const std::u16string plik = (a.folder.Sciezka() / L"wspolne.dat").u16string();
  a.okno->WyborPlikuDanych = [&](bool zapis) {
    EXPECT_TRUE(zapis);
    return std::optional<std::u16string>(plik);
  };
  b.okno->WyborPlikuDanych = [&](bool zapis) {
    EXPECT_FALSE(zapis);
    return std::optional<std::u16string>(plik);
  };

  // The menu offers export only with a command current.
  HMENU m = a.okno->ZbudujMenu();
  EXPECT_TRUE(::GetMenuState(m, vk::IdEksportuj, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(::GetMenuState(m, vk::IdImportuj, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(::GetMenuState(m, vk::IdCofnij, MF_BYCOMMAND) & MF_GRAYED);
  ::DestroyMenu(m);

  a.Model().WybierzNode(a.Model().ElementRozkazu(1, 0));
  a.okno->OdpowiedzMenu(vk::IdEksportuj);
  ::SendMessageW(a.Drzewo(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(a.Drzewo()), static_cast<LPARAM>(-1));
  Pompuj();
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(plik)));
  EXPECT_FALSE(a.Model().Zmod());

  b.okno->Wykonaj(vk::IdImportuj);
  Pompuj();
  ASSERT_EQ(b.Model().Dane().Pol.size(), 4u);
  EXPECT_EQ(b.Model().Dane().Pol[3], Dane().Pol[1]);
  EXPECT_EQ(b.Model().BiezNode().pol, 3);
  EXPECT_EQ(::SendMessageW(b.Drzewo(), TVM_GETCOUNT, 0, 0), 7);
  EXPECT_TRUE(b.Model().Zmod());
}

TEST(OknoGlowneDodatki, HistoryWindowOpensOnceFromTheMenu) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  auto historie = [] {
    int n = 0;
    for (HWND h = ::FindWindowExW(nullptr, nullptr, nullptr, L"Historia zdarzeń"); h != nullptr;
         h = ::FindWindowExW(nullptr, h, nullptr, L"Historia zdarzeń")) {
      ++n;
    }
    return n;
  };
  t.okno->OdpowiedzMenu(vk::IdHistoria);
  ::SendMessageW(t.Drzewo(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(t.Drzewo()), static_cast<LPARAM>(-1));
  Pompuj();
  EXPECT_EQ(historie(), 1);
  t.okno->Wykonaj(vk::IdHistoria);
  Pompuj();
  EXPECT_EQ(historie(), 1) << "a second call brings the open window forward";
  HWND h = ::FindWindowExW(nullptr, nullptr, nullptr, L"Historia zdarzeń");
  EXPECT_EQ(::GetWindow(h, GW_OWNER), t.okno->Uchwyt());
}

}  // namespace
}  // namespace vorn::test

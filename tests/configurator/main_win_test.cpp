// The main window driven with real messages: tree, toolbar, keys, pages, save,
// close question, row painting, DPI change and the about tab.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/v_WM.h"
#include "configurator/vk_Strony.h"
#include "tests/configurator/main_okno_win.h"
#include "tests/wspolne/rekordy.h"

namespace vorn::test {
namespace {

// 0 Key A: IfVar; Run, UnblockKey (expanded)
// 1 Comment (collapsed)
// 2 VornMsg 5: SetVar (expanded)
TWszystkieDane Dane() {
  return DaneZ({Rozwiniete(KlawiszP(65, 30, {Uruchom(u"notepad.exe"), Przepusc()}, {JesliZmienna(u"X")})),
                KomentarzP(u"Komentarz testowy"), Rozwiniete(KomunikatP(5, {Typ(trSetVar)}))});
}

// Element numbers count the tree's rows depth first, a command's conditions before its actions:
// command 0 is row 0, its condition row 1, its actions rows 2 and 3, the comment row 4. They fit
// the freshly loaded tree; once a command has moved, a test has to ask the model for the element
// instead.
enum : TElement { ePol0 = 0, eWar0 = 1, eRun = 2, eUnblock = 3, eKoment = 4, ePol2 = 5, eSetVar = 6 };

bool Wlaczony(HWND pasek, TAkcja a) {
  // Toolbar command ids are vk::IdAkcji plus the action's number, so the order of TAkcja decides
  // which button is asked.
  return ::SendMessageW(pasek, TB_ISBUTTONENABLED, static_cast<WPARAM>(vk::IdAkcji + static_cast<int>(a)), 0) != 0;
}

// A left click on a toolbar button, as the mouse makes it.
void Kliknij(HWND pasek, int id) {
  RECT r{};
  // TB_GETITEMRECT takes a button index, not a command id, so the id is translated first. The
  // rectangle is in the toolbar's client coordinates, which the mouse messages also use.
  const auto ind = ::SendMessageW(pasek, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0);
  ::SendMessageW(pasek, TB_GETITEMRECT, static_cast<WPARAM>(ind), reinterpret_cast<LPARAM>(&r));
  const LPARAM p = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::SendMessageW(pasek, WM_MOUSEMOVE, 0, p);
  ::SendMessageW(pasek, WM_LBUTTONDOWN, MK_LBUTTON, p);
  ::SendMessageW(pasek, WM_LBUTTONUP, 0, p);
  Pompuj();
}

// A key press on a window with the given modifiers held in the thread's key state.
void Klawisz(HWND h, WPARAM vk, bool ctrl = false) {
  // A sent WM_KEYDOWN does not change the thread's key state, so a handler that asks GetKeyState
  // for Ctrl would see it up. The state is therefore written by hand before the key goes out.
  BYTE stan[256] = {};
  ::GetKeyboardState(stan);
  // The high bit, 0x80, marks a key as held down.
  stan[VK_CONTROL] = ctrl ? 0x80 : 0;
  stan[VK_LCONTROL] = ctrl ? 0x80 : 0;
  ::SetKeyboardState(stan);
  // The scan code goes into bits 16 to 23 of lParam and the repeat count 1 into the low word. The
  // key-up message also sets bits 30 and 31, "was down" and "being released". A scan code of 0x53
  // gives 0x00530001 and then 0xC0530001.
  const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  ::SendMessageW(h, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
  ::SendMessageW(h, WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
  // The key state table outlives this call, so Ctrl is released again; otherwise the next plain
  // key would be taken for a Ctrl combination.
  stan[VK_CONTROL] = 0;
  stan[VK_LCONTROL] = 0;
  ::SetKeyboardState(stan);
  Pompuj();
}

// Selecting by TVGN_CARET makes the tree send its selection notifications, so the model, toolbar
// and page follow as they do after a user's choice.
void Wybierz(TOknoTestowe& t, TElement e) {
  ::SendMessageW(t.Drzewo(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(t.okno->Drzewo().Pozycja(e)));
  Pompuj();
}

std::wstring Tekst(HWND h) {
  // The buffer starts zeroed, so a window without text, or a failed call, gives an empty string.
  // Text beyond 511 characters is cut.
  wchar_t b[512] = {};
  ::GetWindowTextW(h, b, 512);
  return b;
}

TEST(OknoGlowne, StartShowsTheTreeOfTheFileWithNothingSelected) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(Tekst(t.okno->Uchwyt()), L"VornKonf");
  EXPECT_EQ(t.okno->AktywnaZakladka(), 1);
  // The style bit tells whether this panel itself is shown. IsWindowVisible would also need its
  // parents to be visible.
  EXPECT_TRUE(::GetWindowLongPtrW(::GetParent(t.Drzewo()), GWL_STYLE) & WS_VISIBLE) << "tab Polecenia shown";
  // The count covers rows under collapsed items too: elements 0 to 6 make 7.
  EXPECT_EQ(::SendMessageW(t.Drzewo(), TVM_GETCOUNT, 0, 0), 7);
  EXPECT_EQ(::SendMessageW(t.Drzewo(), TVM_GETNEXTITEM, TVGN_CARET, 0), 0);
  // Expanded commands show their children, the collapsed comment has none to show.
  for (auto [e, rozwiniety] : {std::pair{ePol0, true}, std::pair{ePol2, true}}) {
    // Only the bits named in the mask are meaningful in the answer, hence the test against
    // TVIS_EXPANDED below.
    const auto stan = ::SendMessageW(t.Drzewo(), TVM_GETITEMSTATE,
                                     reinterpret_cast<WPARAM>(t.okno->Drzewo().Pozycja(e)), TVIS_EXPANDED);
    EXPECT_EQ((stan & TVIS_EXPANDED) != 0, rozwiniety) << "item " << e;
  }
  wchar_t b[64] = {};
  TVITEMW it{};
  // With TVIF_TEXT the tree copies the label into the caller's buffer, so pszText and cchTextMax
  // have to be set before the call.
  it.mask = TVIF_TEXT | TVIF_IMAGE;
  it.hItem = t.okno->Drzewo().Pozycja(eRun);
  it.pszText = b;
  it.cchTextMax = 64;
  ::SendMessageW(t.Drzewo(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  EXPECT_EQ(std::wstring(b), L"Run");
  EXPECT_EQ(it.iImage, 2);
  HWND pasek = t.okno->PasekNarzedzi();
  EXPECT_TRUE(Wlaczony(pasek, TAkcja::aDodajPol));
  // Removing and adding parts need a current item, and saving needs a change; right after loading
  // there is neither.
  for (TAkcja a : {TAkcja::aUsunPol, TAkcja::aDodajWar, TAkcja::aUsunAllRozk, TAkcja::aZapisz}) {
    EXPECT_FALSE(Wlaczony(pasek, a)) << static_cast<int>(a);
  }
  EXPECT_FALSE(t.Model().Zmod());
}

// Which toolbar buttons a selected item enables.
TEST(OknoGlowne, ToolbarFollowsTheCurrentItem) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  struct TPrzypadek {
    TElement e;
    std::vector<TAkcja> wlaczone;
  };
  using enum TAkcja;
  // The whole list is checked for every case, so an action left out of a case's set is expected to
  // be disabled, not merely ignored.
  const std::vector<TAkcja> wszystkie = {aUsunPol, aPolWGore,    aPolWDol,    aPolZmTyp,  aDodajWar,
                                         aUsunWar, aUsunAllWar,  aWarZmTyp,   aDodajRozk, aUsunRozk,
                                         aUsunAllRozk, aRozkWGore, aRozkWDol, aRozkZmTyp};
  // Moving up is off for the first command or action and moving down for the last: Run, action 0
  // of 2, can go down, UnblockKey can go up. A comment takes no new conditions or actions. The two
  // "remove all" actions stay on even where there is nothing of their kind, as on the comment.
  const TPrzypadek przypadki[] = {
      {ePol0, {aUsunPol, aPolWDol, aPolZmTyp, aDodajWar, aUsunAllWar, aDodajRozk, aUsunAllRozk}},
      {eKoment, {aUsunPol, aPolWGore, aPolWDol, aPolZmTyp, aUsunAllWar, aUsunAllRozk}},
      {ePol2, {aUsunPol, aPolWGore, aPolZmTyp, aDodajWar, aUsunAllWar, aDodajRozk, aUsunAllRozk}},
      {eWar0, {aDodajWar, aUsunWar, aUsunAllWar, aWarZmTyp, aDodajRozk, aUsunAllRozk}},
      {eRun, {aDodajWar, aUsunAllWar, aDodajRozk, aUsunRozk, aUsunAllRozk, aRozkWDol, aRozkZmTyp}},
      {eUnblock, {aDodajWar, aUsunAllWar, aDodajRozk, aUsunRozk, aUsunAllRozk, aRozkWGore, aRozkZmTyp}},
  };
  HWND pasek = t.okno->PasekNarzedzi();
  for (const auto& p : przypadki) {
    Wybierz(t, p.e);
    EXPECT_EQ(t.Model().BiezNode().node, p.e);
    for (TAkcja a : wszystkie) {
      const bool oczekiwane = std::find(p.wlaczone.begin(), p.wlaczone.end(), a) != p.wlaczone.end();
      EXPECT_EQ(Wlaczony(pasek, a), oczekiwane) << "item " << p.e << ", action " << static_cast<int>(a);
    }
    // The macro button is expected to follow aDodajWar: on for every case here except the comment.
    EXPECT_EQ(::SendMessageW(pasek, TB_ISBUTTONENABLED, vk::IdMakra, 0) != 0,
              std::find(p.wlaczone.begin(), p.wlaczone.end(), aDodajWar) != p.wlaczone.end())
        << "macro button, item " << p.e;
  }
}

TEST(OknoGlowne, SelectionShowsTitlePageAndDescription) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  Wybierz(t, eRun);
  EXPECT_EQ(Tekst(t.okno->PanelInfo()), L"Uruchamia dany program/plik/polecenie.");
  EXPECT_EQ(t.okno->Strony().AktywnaStrona(), StronaRozkazu(trRun));
  HWND edycja = t.okno->Strony().Kontrolka(StronaRozkazu(trRun), u"e_r_Run");
  ASSERT_NE(edycja, nullptr);
  EXPECT_EQ(Tekst(edycja), L"notepad.exe");
  EXPECT_FALSE(t.Model().Zmod()) << "filling the page is not an edit";
  // Clicking empty space below the rows makes nothing current.
  RECT k{};
  ::GetClientRect(t.Drzewo(), &k);
  // The point lies 3 pixels above the bottom edge, which is below the last row as long as the
  // seven rows do not fill the tree.
  const LPARAM p = MAKELPARAM(k.right / 2, k.bottom - 3);
  ::SendMessageW(t.Drzewo(), WM_LBUTTONDOWN, MK_LBUTTON, p);
  ::SendMessageW(t.Drzewo(), WM_LBUTTONUP, 0, p);
  Pompuj();
  EXPECT_EQ(t.Model().BiezNode().node, BrakElementu);
  EXPECT_EQ(Tekst(t.okno->PanelInfo()), L"");
  EXPECT_EQ(t.okno->Strony().AktywnaStrona(), StronaPusta);
}

TEST(OknoGlowne, TypingIntoAPageEditChangesTheRecordAndMarksModified) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  Wybierz(t, eRun);
  HWND edycja = t.okno->Strony().Kontrolka(StronaRozkazu(trRun), u"e_r_Run");
  ASSERT_NE(edycja, nullptr);
  ::SetFocus(edycja);
  ::SendMessageW(edycja, EM_SETSEL, 0, -1);
  // The whole text is selected, so the first character replaces "notepad.exe" and the others are
  // appended. Every character goes through the edit's own change notification.
  for (wchar_t c : std::wstring(L"calc.exe")) ::SendMessageW(edycja, WM_CHAR, c, 1);
  Pompuj();
  EXPECT_EQ(t.Model().Dane().Pol[0].rozk[0].r_Path, u"calc.exe");
  EXPECT_TRUE(t.Model().Zmod());
  EXPECT_TRUE(Wlaczony(t.okno->PasekNarzedzi(), TAkcja::aZapisz));
}

TEST(OknoGlowne, KeysOnTheTreeMoveAndDelete) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  // Ctrl+Up on the first command: nothing, and nothing modified.
  Wybierz(t, ePol0);
  Klawisz(t.Drzewo(), VK_UP, true);
  // A move that is impossible at the edge must not count as a change, or the user would be asked
  // to save identical data.
  EXPECT_EQ(t.Model().Dane().Pol[0].kl.typ, tkKey);
  EXPECT_FALSE(t.Model().Zmod());
  // Ctrl+Down moves it below the comment and keeps it selected.
  Klawisz(t.Drzewo(), VK_DOWN, true);
  ASSERT_EQ(t.Model().Dane().Pol.size(), 3u);
  EXPECT_EQ(t.Model().Dane().Pol[0].kl.typ, tkKoment);
  EXPECT_EQ(t.Model().Dane().Pol[1].kl.typ, tkKey);
  EXPECT_TRUE(t.Model().Zmod());
  // The move renumbers the rows: the comment is now row 0 and the key command row 1. The element
  // is therefore read from the model, not taken from the constants above.
  const TElement e = t.Model().BiezNode().node;
  ASSERT_NE(e, BrakElementu);
  // Level 0, command index 1: the record that was selected, not the row number it had before.
  EXPECT_EQ(t.Model().Elementy()[e].dane, (TDaneNode{0, 1, 0, 0}));
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(::SendMessageW(t.Drzewo(), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            t.okno->Drzewo().Pozycja(e));

  // Delete on an action asks; No keeps it, Yes removes it and selects its neighbour.
  TSkrzynki skrzynki;
  // Action 0 of command 1 is Run in its new place; eRun no longer names that row.
  Wybierz(t, t.Model().ElementRozkazu(1, 0));
  // The answer is scripted before the key press, because the question is asked while the key
  // message is still being handled.
  skrzynki.Odpowiedz(L"Potwierdzenie", IDNO);
  Klawisz(t.Drzewo(), VK_DELETE);
  EXPECT_EQ(t.Model().Dane().Pol[1].rozk.size(), 2u);
  skrzynki.Odpowiedz(L"Potwierdzenie", IDYES);
  Klawisz(t.Drzewo(), VK_DELETE);
  ASSERT_EQ(t.Model().Dane().Pol[1].rozk.size(), 1u);
  EXPECT_EQ(t.Model().Dane().Pol[1].rozk[0].typ, trUnblockKey);
  // Removing action 0 of 2 moves UnblockKey to index 0, and the selection stays at that index.
  EXPECT_EQ(t.Model().BiezNode().rozk, 0);
  ASSERT_EQ(skrzynki.Widziane().size(), 2u);
  EXPECT_EQ(skrzynki.Widziane()[0].tekst, L"Czy chcesz usunąć zaznaczony rozkaz?");
  EXPECT_TRUE(skrzynki.PlanWykonany());
}

TEST(OknoGlowne, ToolbarClickMovesTheAction) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  Wybierz(t, eRun);
  Kliknij(t.okno->PasekNarzedzi(), vk::IdAkcji + static_cast<int>(TAkcja::aRozkWDol));
  ASSERT_EQ(t.Model().Dane().Pol[0].rozk.size(), 2u);
  EXPECT_EQ(t.Model().Dane().Pol[0].rozk[0].typ, trUnblockKey);
  EXPECT_EQ(t.Model().Dane().Pol[0].rozk[1].typ, trRun);
  // The selection goes with the moved action from index 0 to 1 instead of staying at the old
  // position.
  EXPECT_EQ(t.Model().BiezNode().rozk, 1);
  // Now the last action: "Rozkaz w dół" is off, "Rozkaz w górę" on.
  EXPECT_FALSE(Wlaczony(t.okno->PasekNarzedzi(), TAkcja::aRozkWDol));
  EXPECT_TRUE(Wlaczony(t.okno->PasekNarzedzi(), TAkcja::aRozkWGore));
}

TEST(OknoGlowne, CollapsingACommandFromTheKeyboardIsAnEdit) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  Wybierz(t, ePol2);
  Klawisz(t.Drzewo(), VK_LEFT);
  // The expanded state is part of the command's record, so folding a row changes data that gets
  // saved.
  EXPECT_FALSE(t.Model().Dane().Pol[2].expanded);
  EXPECT_TRUE(t.Model().Zmod());
}

TEST(OknoGlowne, SaveWritesTheFileAndTellsTheEngine) {
  // Declared before the window so that it is destroyed after it; the engine's thread id stays
  // usable for as long as the window can send to it.
  TWatekSilnika silnik;
  TOknoTestowe t(Dane(), silnik.Id());
  ASSERT_TRUE(t.ok);
  Wybierz(t, ePol0);
  Klawisz(t.Drzewo(), VK_DOWN, true);
  ASSERT_TRUE(t.Model().Zmod());
  HWND zapisz = t.okno->Ustawienia().Kontrolka(u"bbKonf_Zapisz");
  ASSERT_NE(zapisz, nullptr);
  EXPECT_TRUE(::IsWindowEnabled(zapisz));
  Kliknij(t.okno->PasekNarzedzi(), vk::IdAkcji + static_cast<int>(TAkcja::aZapisz));
  EXPECT_FALSE(t.Model().Zmod());
  EXPECT_FALSE(Wlaczony(t.okno->PasekNarzedzi(), TAkcja::aZapisz));
  EXPECT_FALSE(::IsWindowEnabled(zapisz)) << "the settings tab's save button follows";
  const TWszystkieDane z = t.Zapisane();
  ASSERT_EQ(z.Pol.size(), 3u);
  EXPECT_EQ(z.Pol[0].kl.typ, tkKoment);
  EXPECT_EQ(z.Pol[1].kl.typ, tkKey);
  // The reload message arrives on another thread, so the test waits for it before comparing the
  // list. Exactly one message is expected.
  ASSERT_TRUE(silnik.Czekaj(1));
  EXPECT_EQ(silnik.Komunikaty(), (std::vector<std::pair<UINT, WPARAM>>{{WmVornPrzeladuj, 0}}));
  // Nothing of the write is left beside vorn.dat.
  for (const auto& p : std::filesystem::directory_iterator(t.folder.Sciezka())) {
    EXPECT_EQ(p.path().filename(), L"vorn.dat");
  }
}

TEST(OknoGlowne, FailedSaveTellsTheUserAndKeepsTheChanges) {
  TWatekSilnika silnik;
  TOknoTestowe t(Dane(), silnik.Id());
  ASSERT_TRUE(t.ok);
  Wybierz(t, ePol0);
  Klawisz(t.Drzewo(), VK_DOWN, true);
  // The file is held open without sharing, as another program could.
  const std::wstring plik = (t.folder.Sciezka() / L"vorn.dat").wstring();
  // Share mode 0 makes every other attempt to open the file fail until this handle is closed.
  HANDLE h = ::CreateFileW(plik.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  {
    TSkrzynki skrzynki;
    skrzynki.Odpowiedz(L"Błąd", IDOK);
    Kliknij(t.okno->PasekNarzedzi(), vk::IdAkcji + static_cast<int>(TAkcja::aZapisz));
    ASSERT_EQ(skrzynki.Widziane().size(), 1u);
    EXPECT_EQ(skrzynki.Widziane()[0].tytul, L"Błąd");
  }
  ::CloseHandle(h);
  // The handle is already closed here, since reading the old file back below would fail while it
  // is held unshared.
  EXPECT_TRUE(t.Model().Zmod());
  EXPECT_TRUE(Wlaczony(t.okno->PasekNarzedzi(), TAkcja::aZapisz));
  // A message that must not come cannot be waited for, so the test allows some time for a wrong
  // one to arrive.
  Pompuj(50);
  EXPECT_TRUE(silnik.Komunikaty().empty()) << "no reload after a failed save";
  EXPECT_EQ(t.Zapisane().Pol[0].kl.typ, tkKey) << "the old file must stay whole";
}

TEST(OknoGlowne, CloseQuestionCancelKeepsTheWindowNoClosesIt) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  Wybierz(t, ePol0);
  Klawisz(t.Drzewo(), VK_DOWN, true);
  TSkrzynki skrzynki;
  // WM_CLOSE is sent, not posted, and returns after the question has been answered, so the answer
  // has to be ready beforehand.
  skrzynki.Odpowiedz(L"VornKonf", IDCANCEL);
  ::SendMessageW(t.okno->Uchwyt(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(t.okno->Uchwyt()));
  EXPECT_TRUE(t.Model().Zmod());
  skrzynki.Odpowiedz(L"VornKonf", IDNO);
  // The handle is kept in a local, so the check after closing does not depend on what the window
  // object returns once its window is gone.
  HWND h = t.okno->Uchwyt();
  ::SendMessageW(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(h));
  ASSERT_EQ(skrzynki.Widziane().size(), 2u);
  EXPECT_EQ(skrzynki.Widziane()[0].tekst, L"Dane zostały zmienione. Czy chcesz zapisać zmiany?");
  EXPECT_EQ(t.Zapisane().Pol[0].kl.typ, tkKey) << "No must not save";
}

TEST(OknoGlowne, CopyDataWithoutAPickerChangesNothing) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  const std::uint8_t rekord[13] = {65, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 1};
  // The same bytes are sent whole and then one byte short; both must be answered with 0 and leave
  // the data alone.
  for (DWORD n : {13u, 12u}) {
    COPYDATASTRUCT cds{0, n, const_cast<std::uint8_t*>(rekord)};
    EXPECT_EQ(::SendMessageW(t.okno->Uchwyt(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 0);
  }
  EXPECT_FALSE(t.Model().Zmod());
  EXPECT_EQ(t.Model().Dane().Pol.size(), 3u);
}

TEST(OknoGlowne, PopupMenuHoldsTheItemTitleAndTheActionsState) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  Wybierz(t, eWar0);
  // The caller owns the returned menu and destroys it below.
  HMENU m = t.okno->ZbudujMenu();
  wchar_t b[64] = {};
  ::GetMenuStringW(m, 0, b, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(b), L"IfVar");
  // The title row is greyed, so it works as a heading and cannot be chosen.
  EXPECT_TRUE(::GetMenuState(m, 0, MF_BYPOSITION) & MF_GRAYED);
  // A search by command also looks into submenus. For an id that is not found GetMenuState returns
  // 0xFFFFFFFF, which has the MF_GRAYED bit set, so expecting "not greyed" also proves that the
  // item exists.
  const auto stan = [&](TAkcja a) {
    return ::GetMenuState(m, static_cast<UINT>(vk::IdAkcji + static_cast<int>(a)), MF_BYCOMMAND);
  };
  EXPECT_FALSE(stan(TAkcja::aUsunWar) & MF_GRAYED);
  EXPECT_TRUE(stan(TAkcja::aUsunPol) & MF_GRAYED);
  EXPECT_FALSE(stan(TAkcja::aMakroKey) & MF_GRAYED) << "the macro item sits in the Makra submenu";
  ::DestroyMenu(m);
  // A right press on an item selects it and runs what the menu returns.
  t.okno->OdpowiedzMenu(vk::IdAkcji + static_cast<int>(TAkcja::aPolWDol));
  RECT r{};
  // TVM_GETITEMRECT reads the item handle from the start of the rectangle it is about to fill, so
  // the handle has to be put there first.
  r = vk::ZadanieProstokata(t.okno->Drzewo().Pozycja(ePol0));
  ::SendMessageW(t.Drzewo(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  ::SendMessageW(t.Drzewo(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.left + 3, (r.top + r.bottom) / 2));
  Pompuj();
  // The condition was current before the press. Command 0 ends up at index 1 because the press
  // selected it first and the scripted choice then moved it down.
  EXPECT_EQ(t.Model().Dane().Pol[1].kl.typ, tkKey);
  EXPECT_TRUE(t.Model().Zmod());
}

// The rows paint themselves: a navy box behind the kind of the current item, the
// level colour on white otherwise, and the comment as a grey-to-white band.
TEST(OknoGlowne, RowsArePaintedWithHighlightAndCommentBand) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  Wybierz(t, eWar0);
  // With tekst true the box covers the label alone, with false the whole row, which the comment's
  // band needs.
  auto prostokat = [&](TElement e, bool tekst) {
    RECT r{};
    r = vk::ZadanieProstokata(t.okno->Drzewo().Pozycja(e));
    ::SendMessageW(t.Drzewo(), TVM_GETITEMRECT, tekst ? TRUE : FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
  };
  const TPiksele p(t.Drzewo());
  const RECT war = prostokat(eWar0, true);
  const RECT run = prostokat(eRun, true);
  const RECT kom = prostokat(eKoment, false);
  // One pixel inside the corner is background rather than lettering. Pixel values are 0xRRGGBB, so
  // 0x000080 is navy.
  EXPECT_EQ(p.Piksel(war.left + 1, war.top + 1), 0x000080u) << "current item: navy box";
  EXPECT_EQ(p.Piksel(run.left + 1, run.top + 1), 0xFFFFFFu) << "other rows: white";
  // The condition's kind text is navy on white somewhere in its box.
  bool granat = false;
  // Scans the first 40 pixels of the Run label over the row's full height; a single navy pixel
  // fails the check.
  for (int x = run.left; x < run.left + 40; ++x) {
    for (int y = run.top; y < run.bottom; ++y) granat = granat || p.Piksel(x, y) == 0x000080u;
  }
  EXPECT_FALSE(granat) << "an action is drawn in maroon, not navy";
  // Sampled near the right edge, away from where the text starts, on the first and last lines of
  // the row.
  const std::uint32_t gora = p.Piksel(kom.right - 3, kom.top);
  const std::uint32_t dol = p.Piksel(kom.right - 3, kom.bottom - 1);
  EXPECT_LT(gora & 0xFF, 0xA0u) << std::hex << gora;
  EXPECT_GT(dol & 0xFF, 0xE8u) << std::hex << dol;
  // Equal green and blue bytes: 0x808080 passes, while navy 0x000080 would satisfy the brightness
  // limit above but fail here.
  EXPECT_EQ((gora >> 8) & 0xFF, gora & 0xFF) << "grey, not coloured";
}

TEST(OknoGlowne, DpiChangeEnlargesRowsAndToolbarImages) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  const auto wiersz96 = ::SendMessageW(t.Drzewo(), TVM_GETITEMHEIGHT, 0, 0);
  RECT r{};
  ::GetWindowRect(t.okno->Uchwyt(), &r);
  // The suggested rectangle keeps the top left corner and grows by 3/2, the ratio of 144 to 96
  // DPI: a width of 800 becomes 1200.
  RECT nowy{r.left, r.top, r.left + (r.right - r.left) * 3 / 2, r.top + (r.bottom - r.top) * 3 / 2};
  ::SendMessageW(t.okno->Uchwyt(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&nowy));
  Pompuj();
  EXPECT_EQ(t.okno->Dpi(), 144u);
  // The limit is 4/3 rather than the full 3/2, leaving room for rounding: a row of 18 pixels has
  // to reach 24, not 27.
  EXPECT_GE(::SendMessageW(t.Drzewo(), TVM_GETITEMHEIGHT, 0, 0), wiersz96 * 4 / 3);
  HIMAGELIST il = reinterpret_cast<HIMAGELIST>(::SendMessageW(t.okno->PasekNarzedzi(), TB_GETIMAGELIST, 0, 0));
  int cx = 0, cy = 0;
  ::ImageList_GetIconSize(il, &cx, &cy);
  // 24 is 16 pixels scaled by 144/96.
  EXPECT_EQ(cx, 24);
  // The tree still fills the panel's height.
  RECT d{};
  ::GetWindowRect(t.Drzewo(), &d);
  // Half of the new window height is a loose limit that leaves room for the toolbar and the other
  // parts around the tree.
  EXPECT_GT(d.bottom - d.top, (nowy.bottom - nowy.top) / 2);
}

TEST(OknoGlowne, AboutTabShowsVersionsAndOpensTheAddresses) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  ::SendMessageW(t.okno->Zakladki(), TCM_SETCURFOCUS, 2, 0);
  // TCM_SETCURFOCUS makes the tab control send its change notification, which TCM_SETCURSEL does
  // not, so the window switches pages as after a click.
  Pompuj();
  EXPECT_EQ(t.okno->AktywnaZakladka(), 2);
  EXPECT_TRUE(::GetWindowLongPtrW(t.okno->OProgramie().Uchwyt(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(::GetWindowLongPtrW(::GetParent(t.Drzewo()), GWL_STYLE) & WS_VISIBLE);
  auto& o = t.okno->OProgramie();
  EXPECT_EQ(Tekst(o.Element(u"lVorn_Nazwa")), L"Vorn");
  EXPECT_EQ(Tekst(o.Element(u"lVornKonf_Nazwa")), L"VornKonf");
  // No Vorn.exe in the folder: both rows show a version that starts with "v".
  EXPECT_EQ(Tekst(o.Element(u"lVornKonf_Wersja")).substr(0, 1), L"v");
  std::vector<std::u16string> otwarte;
  // Replacing the opener before the clicks records the addresses and keeps the test from starting
  // a mail program or browser.
  o.Otworz = [&](const std::u16string& a) { otwarte.push_back(a); };
  for (const char16_t* n : {u"lEmail", u"lWww"}) {
    HWND l = o.Element(n);
    ::SendMessageW(l, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessageW(l, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    Pompuj();
  }
  // The size is asserted first because the checks below index the list.
  ASSERT_EQ(otwarte.size(), 2u);
  // The entries follow the click order: the mail address with its "mailto:" prefix, then the web
  // address unchanged.
  EXPECT_EQ(otwarte[0], u"mailto:" + vk::TOProgramieWin::Email());
  EXPECT_EQ(otwarte[1], vk::TOProgramieWin::Www());
}

}  // namespace
}  // namespace vorn::test

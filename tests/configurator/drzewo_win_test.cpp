// The command tree on the real main window: the filter of found commands and
// its way back to the data, the warning mark in a row's pixels, and the tree
// brought up to date in place (its items against the model's after edits, and
// only the rows that changed repainted).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/configurator/main_okno_win.h"
#include "tests/wspolne/rekordy.h"

namespace vorn::test {
namespace {

// 0 Key A: IfVar licznik; Run żółw.exe (expanded)
// 1 Comment
// 2 VornMsg 5: SetVar licznik (collapsed)
// 3 Key B: SysKeyDown; Run notatnik.exe, UnblockKey (expanded)
// 4 VornMsg 7: Run ŻÓŁW.EXE (expanded)
TWszystkieDane Dane() {
  return DaneZ({Rozwiniete(KlawiszP(65, 30, {Uruchom(u"żółw.exe")}, {JesliZmienna(u"licznik")})),
                KomentarzP(u"Notatka"), KomunikatP(5, {UstawZmienna(u"licznik")}),
                Rozwiniete(KlawiszP(66, 48, {Uruchom(u"notatnik.exe"), Przepusc()}, {TWarunek{}})),
                Rozwiniete(KomunikatP(7, {Uruchom(u"ŻÓŁW.EXE")}))});
}

vk::TDrzewoWin& Widok(TOknoTestowe& t) { return t.okno->Drzewo(); }

std::wstring TekstPozycji(HWND h, HTREEITEM it) {
  wchar_t b[128] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = it;
  tv.pszText = b;
  tv.cchTextMax = 128;
  ::SendMessageW(h, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return b;
}

HTREEITEM Nastepna(HWND h, HTREEITEM it, UINT jak) {
  return reinterpret_cast<HTREEITEM>(::SendMessageW(h, TVM_GETNEXTITEM, jak, reinterpret_cast<LPARAM>(it)));
}

// The tree as it is, one line per item ("  " before children): the full-tree
// item it maps to and its text.
std::string Opis(TOknoTestowe& t) {
  std::ostringstream o;
  HWND h = t.Drzewo();
  auto wiersz = [&](HTREEITEM it, const char* wciecie) {
    const std::wstring w = TekstPozycji(h, it);
    o << wciecie << Widok(t).Element(it) << ' ' << std::string(w.begin(), w.end()) << '\n';
  };
  // A folded command's children are items only once it has been unfolded:
  // the rows a user can see are the command and, when unfolded, its children.
  for (HTREEITEM k = Nastepna(h, nullptr, TVGN_ROOT); k != nullptr; k = Nastepna(h, k, TVGN_NEXT)) {
    wiersz(k, "");
    if (!(::SendMessageW(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(k), TVIS_EXPANDED) & TVIS_EXPANDED)) continue;
    for (HTREEITEM c = Nastepna(h, k, TVGN_CHILD); c != nullptr; c = Nastepna(h, c, TVGN_NEXT)) wiersz(c, "  ");
  }
  return o.str();
}

// What the tree must show: these commands of the model's full tree, in order,
// each with all its conditions and actions when the tree shows it unfolded.
std::string Oczekiwany(TOknoTestowe& t, const std::vector<int>& polecenia) {
  std::ostringstream o;
  const TElementyDrzewa& el = t.Model().Elementy();
  HWND h = t.Drzewo();
  const auto rozwiniety = [&](int pol) {
    HTREEITEM k = Widok(t).Pozycja(t.Model().ElementPolecenia(pol));
    return k != nullptr &&
           (::SendMessageW(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(k), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  };
  for (int pol : polecenia) {
    const bool dzieci = rozwiniety(pol);
    for (std::size_t e = 0; e < el.size(); ++e) {
      if (el[e].dane.pol != pol || (el[e].dane.level != 0 && !dzieci)) continue;
      const std::u16string_view w = el[e].tekst;
      o << (el[e].dane.level == 0 ? "" : "  ") << e << ' ' << std::string(w.begin(), w.end()) << '\n';
    }
  }
  return o.str();
}

std::vector<int> Wszystkie(TOknoTestowe& t) {
  std::vector<int> v;
  for (int i = 0; i < static_cast<int>(t.Model().Dane().Pol.size()); ++i) v.push_back(i);
  return v;
}

HTREEITEM Zaznaczona(TOknoTestowe& t) {
  return reinterpret_cast<HTREEITEM>(::SendMessageW(t.Drzewo(), TVM_GETNEXTITEM, TVGN_CARET, 0));
}

void Klawisz(HWND h, WPARAM vk, bool ctrl = false) {
  BYTE stan[256] = {};
  ::GetKeyboardState(stan);
  stan[VK_CONTROL] = stan[VK_LCONTROL] = ctrl ? 0x80 : 0;
  ::SetKeyboardState(stan);
  const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  ::SendMessageW(h, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
  ::SendMessageW(h, WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
  stan[VK_CONTROL] = stan[VK_LCONTROL] = 0;
  ::SetKeyboardState(stan);
  Pompuj();
}

void ZaznaczPozycje(TOknoTestowe& t, HTREEITEM it) {
  ::SendMessageW(t.Drzewo(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(it));
  Pompuj();
}

// A tree filled from nothing shows every command in order, each unfolded as
// it was saved: folded commands before the first unfolded one, runs of them
// between unfolded ones and after the last, and an unfolded one without
// children (which shows nothing to unfold).
TEST(DrzewoWypelnienie, EveryCommandInOrderFoldedAsSaved) {
  const bool rozwiniete[] = {false, false, true, false, true, true, false, false, false, true, false, true};
  TWszystkieDane d;
  for (int i = 0; i < static_cast<int>(std::size(rozwiniete)); ++i) {
    TPolecenie p = i == 11 ? KomunikatP(i, {}) : KomunikatP(i, {UstawZmienna(u"v")}, {JesliZmienna(u"v")});
    p.expanded = rozwiniete[i];
    d.Pol.push_back(p);
  }
  TOknoTestowe t(d);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(Opis(t), Oczekiwany(t, Wszystkie(t)));
  // Shown from its top.
  EXPECT_EQ(Nastepna(t.Drzewo(), nullptr, TVGN_FIRSTVISIBLE), Widok(t).Pozycja(t.Model().ElementPolecenia(0)));
  for (int i = 0; i < static_cast<int>(std::size(rozwiniete)); ++i) {
    const HTREEITEM k = Widok(t).Pozycja(t.Model().ElementPolecenia(i));
    ASSERT_NE(k, nullptr) << "command " << i;
    const bool pokazane =
        (::SendMessageW(t.Drzewo(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(k), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    EXPECT_EQ(pokazane, rozwiniete[i] && i != 11) << "command " << i;
  }
}

TEST(DrzewoFiltr, ShowsTheFoundCommandsWithChildrenAndEditsReachTheRightData) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  TSkrzynki skrzynki;
  Widok(t).Szukaj(u"ZOLW");
  EXPECT_EQ(Opis(t), Oczekiwany(t, {0, 4}));
  EXPECT_EQ(Widok(t).Szukanie().LiczbaWidocznych(), 2);
  EXPECT_FALSE(t.Model().Zmod()) << "filtering is no edit";
  EXPECT_EQ(t.Model().BiezNode().node, BrakElementu);

  // A row of the filtered tree selects its own data, not the full tree's row
  // at the same place.
  HTREEITEM drugie = Nastepna(t.Drzewo(), Nastepna(t.Drzewo(), nullptr, TVGN_ROOT), TVGN_NEXT);
  ZaznaczPozycje(t, Nastepna(t.Drzewo(), drugie, TVGN_CHILD));
  EXPECT_EQ(t.Model().Elementy()[t.Model().BiezNode().node].dane, (TDaneNode{2, 4, 0, 0}));
  EXPECT_EQ(t.Model().pRozk()->r_Path, u"ŻÓŁW.EXE");

  // Ctrl+Down on the first found command moves it in the data below the
  // comment; it stays found and current.
  ZaznaczPozycje(t, Nastepna(t.Drzewo(), nullptr, TVGN_ROOT));
  Klawisz(t.Drzewo(), VK_DOWN, true);
  ASSERT_EQ(t.Model().Dane().Pol.size(), 5u);
  EXPECT_EQ(t.Model().Dane().Pol[0].kl.typ, tkKoment);
  EXPECT_EQ(t.Model().Dane().Pol[1].rozk[0].r_Path, u"żółw.exe");
  EXPECT_EQ(Opis(t), Oczekiwany(t, {1, 4}));
  EXPECT_EQ(Zaznaczona(t), Widok(t).Pozycja(t.Model().ElementPolecenia(1)));

  // Delete on the second found command removes that one; the command the model
  // makes current then (not found by the text) is shown as well.
  ZaznaczPozycje(t, Widok(t).Pozycja(t.Model().ElementPolecenia(4)));
  skrzynki.Odpowiedz(L"Potwierdzenie", IDYES);
  Klawisz(t.Drzewo(), VK_DELETE);
  ASSERT_EQ(t.Model().Dane().Pol.size(), 4u);
  EXPECT_EQ(t.Model().Dane().Pol[3].kl.k_Key.vkCode, 66u) << "the found command went, not another";
  EXPECT_EQ(t.Model().BiezNode().pol, 3);
  EXPECT_EQ(Opis(t), Oczekiwany(t, {1, 3}));
  EXPECT_EQ(Zaznaczona(t), Widok(t).Pozycja(t.Model().BiezNode().node));
  EXPECT_TRUE(skrzynki.PlanWykonany());

  // A found command that was stored folded is shown folded, and nothing is
  // marked modified by the view's own folding.
  TOknoTestowe u(Dane());
  ASSERT_TRUE(u.ok);
  Widok(u).Szukaj(u"licznik");
  EXPECT_EQ(Opis(u), Oczekiwany(u, {0, 2}));
  const auto stan = ::SendMessageW(u.Drzewo(), TVM_GETITEMSTATE,
                                   reinterpret_cast<WPARAM>(Widok(u).Pozycja(u.Model().ElementPolecenia(2))),
                                   TVIS_EXPANDED);
  EXPECT_EQ(stan & TVIS_EXPANDED, 0u);
  Widok(u).Szukaj(u"");
  EXPECT_FALSE(u.Model().Zmod());
  EXPECT_FALSE(u.Model().Dane().Pol[2].expanded);
}

TEST(DrzewoFiltr, TheCurrentItemStaysShownAndCurrentThroughFilteringAndClearing) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  // A small window, so the current item must be scrolled to.
  ::SetWindowPos(t.Drzewo(), nullptr, 0, 0, 200, 60, SWP_NOMOVE | SWP_NOZORDER);
  const TElement run = t.Model().ElementRozkazu(3, 0);
  ZaznaczPozycje(t, Widok(t).Pozycja(run));
  ASSERT_EQ(t.Model().BiezNode().node, run);

  struct TKrok {
    const char16_t* tekst;
    std::vector<int> pokazane;
  };
  const TKrok kroki[] = {
      {u"zolw", {0, 3, 4}},  // command 3 is not found but holds the current item
      {u"zolwx", {3}},
      {u"", {0, 1, 2, 3, 4}},
  };
  for (const TKrok& k : kroki) {
    SCOPED_TRACE(std::string(k.tekst, k.tekst + std::char_traits<char16_t>::length(k.tekst)));
    Widok(t).Szukaj(k.tekst);
    Pompuj();
    EXPECT_EQ(Opis(t), Oczekiwany(t, k.pokazane));
    EXPECT_EQ(t.Model().BiezNode().node, run);
    EXPECT_EQ(Zaznaczona(t), Widok(t).Pozycja(run));
    EXPECT_FALSE(t.Model().Zmod());
    RECT r{}, k2{};
    r = vk::ZadanieProstokata(Widok(t).Pozycja(run));
    ASSERT_TRUE(::SendMessageW(t.Drzewo(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    ::GetClientRect(t.Drzewo(), &k2);
    EXPECT_TRUE(r.top >= 0 && r.bottom <= k2.bottom) << "current row at " << r.top << ".." << r.bottom
                                                     << ", client height " << k2.bottom;
  }
}

// Pixels of the warning mark's yellow in a row.
int ZolteWiersza(TOknoTestowe& t, const TPiksele& p, TElement e, int* wysokosc = nullptr) {
  RECT r{};
  r = vk::ZadanieProstokata(Widok(t).Pozycja(e));
  if (!::SendMessageW(t.Drzewo(), TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r))) return -1;
  int n = 0, gora = r.bottom, dol = r.top;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (p.Piksel(x, y) == 0xFFC800u) {
        ++n;
        gora = std::min(gora, y);
        dol = std::max(dol, y + 1);
      }
    }
  }
  if (wysokosc != nullptr) *wysokosc = std::max(0, dol - gora);
  return n;
}

TEST(DrzewoOstrzezenia, RowsWithAWarningShowTheMarkAtEveryDpi) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  const TElement ifVar = t.Model().ElementWarunku(0, 0);
  // The SetVar of command 2 sets the variable: no warning yet.
  {
    const TPiksele p(t.Drzewo());
    EXPECT_EQ(ZolteWiersza(t, p, ifVar), 0);
  }
  // The page changes the name to one nothing sets.
  ZaznaczPozycje(t, Widok(t).Pozycja(ifVar));
  t.Model().DaneDoZmiany().Pol[0].war[0].iv_Nazwa = u"nieznana";
  t.Model().PoZmianiePola(u"iv_Nazwa");
  Pompuj();
  ASSERT_FALSE(t.Model().Ostrzezenia().Elementu(t.Model().Elementy()[ifVar].dane).empty());
  int wys96 = 0;
  {
    const TPiksele p(t.Drzewo());
    const struct {
      TElement e;
      bool znak;
    } wiersze[] = {{ifVar, true},
                   {t.Model().ElementPolecenia(0), false},
                   {t.Model().ElementRozkazu(0, 0), false},
                   {t.Model().ElementPolecenia(3), false},
                   {t.Model().ElementRozkazu(3, 0), false}};
    for (const auto& w : wiersze) {
      const int n = ZolteWiersza(t, p, w.e, w.znak ? &wys96 : nullptr);
      if (w.znak) {
        EXPECT_GT(n, 20) << "item " << w.e << ": yellow pixels";
      } else {
        EXPECT_EQ(n, 0) << "item " << w.e << ": yellow pixels";
      }
    }
  }
  EXPECT_GE(wys96, 8);
  // The mark grows with the DPI.
  RECT r{};
  ::GetWindowRect(t.okno->Uchwyt(), &r);
  RECT nowy{r.left, r.top, r.left + (r.right - r.left) * 3 / 2, r.top + (r.bottom - r.top) * 3 / 2};
  ::SendMessageW(t.okno->Uchwyt(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&nowy));
  Pompuj();
  int wys144 = 0;
  const TPiksele p(t.Drzewo());
  EXPECT_GT(ZolteWiersza(t, p, ifVar, &wys144), 40);
  EXPECT_GE(wys144, wys96 * 4 / 3) << "at 96 DPI " << wys96;
}

// Whether the window's pending repaint touches the item's row (the row must be
// shown: see Pokazany).
bool Pokazany(TOknoTestowe& t, TElement e, RECT& r) {
  r = vk::ZadanieProstokata(Widok(t).Pozycja(e));
  return ::SendMessageW(t.Drzewo(), TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r)) != 0;
}

bool DoOdmalowania(TOknoTestowe& t, TElement e) {
  RECT r{};
  if (!Pokazany(t, e, r)) return false;
  HRGN rg = ::CreateRectRgn(0, 0, 0, 0);
  ::GetUpdateRgn(t.Drzewo(), rg, FALSE);
  const bool tak = ::RectInRegion(rg, &r) != FALSE;
  ::DeleteObject(rg);
  return tak;
}

TEST(DrzewoAktualizacja, EditsKeepTheTreeEqualToTheModelFilteredOrNot) {
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  TSkrzynki skrzynki;
  struct TKrok {
    const char* nazwa;
    const char16_t* szukaj;
    std::function<void()> edycja;
  };
  auto wybierz = [&](TElement e) { ZaznaczPozycje(t, Widok(t).Pozycja(e)); };
  const TKrok kroki[] = {
      {"command down past a different shape", u"",
       [&] { wybierz(t.Model().ElementPolecenia(0)); t.Model().PolWDol(); }},
      {"and back up", u"", [&] { t.Model().PolWGore(); }},
      {"action down inside a command", u"",
       [&] { wybierz(t.Model().ElementRozkazu(3, 0)); t.Model().RozkWDol(); }},
      {"command pasted after the current one", u"",
       [&] { wybierz(t.Model().ElementPolecenia(0)); t.Model().Wklej(t.Model().KopiujBiezacePolecenie()); }},
      {"paste undone", u"", [&] { t.Model().Cofnij(); }},
      {"filtered: command moved up", u"exe",
       [&] { wybierz(t.Model().ElementPolecenia(4)); t.Model().PolWGore(); }},
      {"filtered: moved up again past a hidden command", u"exe", [&] { t.Model().PolWGore(); }},
      {"filtered: a hidden command made current and pasted", u"exe",
       [&] {
         t.Model().WybierzNode(t.Model().ElementPolecenia(1));
         t.Model().Wklej(t.Model().KopiujBiezacePolecenie());
       }},
      {"filtered: a found command pasted", u"exe",
       [&] { wybierz(t.Model().ElementPolecenia(0)); t.Model().Wklej(t.Model().KopiujBiezacePolecenie()); }},
      {"filtered: paste undone", u"exe", [&] { t.Model().Cofnij(); }},
      {"filtered: paste redone", u"exe", [&] { t.Model().Ponow(); }},
  };
  for (const TKrok& k : kroki) {
    SCOPED_TRACE(k.nazwa);
    Widok(t).Szukaj(k.szukaj);
    k.edycja();
    Pompuj();
    std::vector<int> pokazane;
    for (int i : Wszystkie(t)) {
      if (Widok(t).Szukanie().Widoczne(i) || !Widok(t).Szukanie().Aktywne() || i == t.Model().BiezNode().pol) {
        pokazane.push_back(i);
      }
    }
    EXPECT_EQ(Opis(t), Oczekiwany(t, pokazane));
    EXPECT_EQ(Zaznaczona(t), Widok(t).Pozycja(t.Model().BiezNode().node));
  }
  EXPECT_EQ(t.Model().Dane().Pol.size(), 7u);
  EXPECT_TRUE(skrzynki.Widziane().empty()) << "no message box expected";
}

// Commands of one shape, every other one folded: moving a folded command past
// an unfolded one repaints the rows of the two and leaves the others (and the
// scroll bar) alone; so does a warning that appears on one row.
TEST(DrzewoAktualizacja, AnEditRepaintsOnlyTheRowsItChanged) {
  TWszystkieDane d;
  for (int i = 0; i < 40; ++i) {
    TPolecenie p = KomunikatP(i, {UstawZmienna(u"v" + std::u16string(i % 3, u'v'))}, {JesliZmienna(u"v")});
    p.expanded = i % 2 == 1;
    d.Pol.push_back(p);
  }
  TOknoTestowe t(d, 0, true);
  ASSERT_TRUE(t.ok);
  // Above the windows of other tests running meanwhile, which would clip the
  // pending repaint.
  ::SetWindowPos(t.okno->Uchwyt(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const HTREEITEM pierwsza = Widok(t).Pozycja(0);
  ZaznaczPozycje(t, Widok(t).Pozycja(t.Model().ElementPolecenia(2)));
  ::UpdateWindow(t.Drzewo());
  SCROLLINFO przed{};
  przed.cbSize = sizeof przed;
  przed.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  ASSERT_TRUE(::GetScrollInfo(t.Drzewo(), SB_VERT, &przed)) << "the rows must not fit";
  // Rows of the first commands that are shown: whether each is to be repainted.
  const auto odmalowane = [&](const std::function<bool(const TDaneNode&)>& zmieniony, const char* krok) {
    for (int pol = 0; pol < 6; ++pol) {
      for (TElement e : {t.Model().ElementPolecenia(pol), t.Model().ElementWarunku(pol, 0),
                         t.Model().ElementRozkazu(pol, 0)}) {
        RECT r{};
        if (!Pokazany(t, e, r)) continue;  // folded away
        EXPECT_EQ(DoOdmalowania(t, e), zmieniony(t.Model().Elementy()[e].dane))
            << krok << ": command " << pol << ", item " << e;
      }
    }
  };
  ::ValidateRect(t.Drzewo(), nullptr);
  t.Model().PolWDol();
  EXPECT_EQ(Opis(t), Oczekiwany(t, Wszystkie(t)));
  EXPECT_EQ(t.Model().Dane().Pol[3].kl.dm_Msg, 2);
  odmalowane([](const TDaneNode& n) { return n.pol == 2 || n.pol == 3; }, "move");
  EXPECT_EQ(Widok(t).Pozycja(0), pierwsza) << "the tree items were reused";
  SCROLLINFO po = przed;
  ASSERT_TRUE(::GetScrollInfo(t.Drzewo(), SB_VERT, &po));
  EXPECT_EQ(po.nMax, przed.nMax);
  EXPECT_EQ(po.nPage, przed.nPage);
  EXPECT_EQ(po.nPos, przed.nPos);
  EXPECT_TRUE(::GetWindowLongPtrW(t.Drzewo(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_FALSE(::GetWindowLongPtrW(t.Drzewo(), GWL_STYLE) & TVS_NOSCROLL);

  // A field edit of a condition that makes it warn: that row alone.
  ZaznaczPozycje(t, Widok(t).Pozycja(t.Model().ElementWarunku(5, 0)));
  ::UpdateWindow(t.Drzewo());
  ::ValidateRect(t.Drzewo(), nullptr);
  t.Model().DaneDoZmiany().Pol[5].war[0].iv_Nazwa = u"nic";
  t.Model().PoZmianiePola(u"iv_Nazwa");
  ASSERT_FALSE(t.Model().Ostrzezenia().Elementu({1, 5, 0, 0}).empty());
  odmalowane([](const TDaneNode& n) { return n == TDaneNode{1, 5, 0, 0}; }, "warning");
}

}  // namespace
}  // namespace vorn::test

// The main window's layout at every DPI and at its smallest: every property
// page, the settings tab and the about tab keep each control inside what can
// be seen, or the page scrolls to it; the size kept at one DPI comes back at
// another in inches and never beyond the work area.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "configurator/vk_Strony.h"
#include "tests/configurator/main_okno_win.h"

namespace vorn::test {
namespace {

// One command of every trigger kind; the first one holds a condition of every
// kind and an action of every kind, so that every page has an item.
TWszystkieDane Dane() {
  TWszystkieDane d;
  for (int k = 0; k <= tkInterval; ++k) {
    TPolecenie p;
    p.kl.typ = static_cast<TTypKlawisza>(k);
    p.kl.k_Key = {65, 30};
    p.kl.kom_Tekst = u"Komentarz";
    p.expanded = true;
    d.Pol.push_back(p);
  }
  for (int w = 0; w <= twScreenSaverRunning; ++w) {
    TWarunek x;
    x.typ = static_cast<TTypWarunku>(w);
    d.Pol[0].war.push_back(x);
  }
  for (int r = 0; r <= trSpotify; ++r) {
    TRozkaz x;
    x.typ = static_cast<TTypRozkazu>(r);
    x.sw_Ust = {uhRight, uvBottom, {10, 10}, true, 5};
    x.wos_Ust = x.sw_Ust;
    x.wos_Tekst = u"Tekst na ekranie";
    d.Pol[0].rozk.push_back(x);
  }
  return d;
}

RECT Prostokat(HWND h, HWND wzgledem) {
  RECT r{};
  ::GetWindowRect(h, &r);
  ::MapWindowPoints(nullptr, wzgledem, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Wewnatrz(const RECT& r, const RECT& w) {
  return r.left >= w.left && r.top >= w.top && r.right <= w.right && r.bottom <= w.bottom;
}

std::string Opis(HWND h) {
  wchar_t k[64] = {}, t[128] = {};
  ::GetClassNameW(h, k, 64);
  ::GetWindowTextW(h, t, 128);
  std::string s;
  const std::wstring w = std::wstring(k) + L" \"" + t + L"\"";
  for (wchar_t c : w) s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return s;
}

std::vector<HWND> Kontrolki(HWND rodzic) {
  std::vector<HWND> k;
  for (HWND h = ::GetWindow(rodzic, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (::IsWindowVisible(h)) k.push_back(h);
  }
  return k;
}

// Scrolls the page with its bars, as the mouse does, until the control lies in
// the view or the bars go no further.
// A control wider than the view (a caption across a page that scrolls
// sideways) is in view with its left edge and its whole height.
bool WWidoku(const RECT& r, const RECT& widok) {
  if (r.right - r.left > widok.right - widok.left) {
    return r.left >= widok.left && r.left < widok.right && r.top >= widok.top && r.bottom <= widok.bottom;
  }
  return Wewnatrz(r, widok);
}

bool PrzewinDo(HWND strona, HWND k) {
  for (int i = 0; i < 400; ++i) {
    RECT widok{};
    ::GetClientRect(strona, &widok);
    const RECT r = Prostokat(k, strona);
    if (WWidoku(r, widok)) return true;
    if (r.bottom > widok.bottom) {
      ::SendMessageW(strona, WM_VSCROLL, SB_LINEDOWN, 0);
    } else if (r.top < widok.top) {
      ::SendMessageW(strona, WM_VSCROLL, SB_LINEUP, 0);
    } else if (r.left >= widok.right || (r.right > widok.right && r.right - r.left <= widok.right)) {
      ::SendMessageW(strona, WM_HSCROLL, SB_LINEDOWN, 0);
    } else {
      ::SendMessageW(strona, WM_HSCROLL, SB_LINEUP, 0);
    }
    const RECT po = Prostokat(k, strona);
    if (::EqualRect(&po, &r)) return false;  // the bars go no further
  }
  return false;
}

// Interactive controls must not lie on each other (a group box holds its
// radio buttons, an up-down sits at the edge of its edit).
void BezNakladania(const std::vector<HWND>& k, HWND rodzic) {
  auto ramka = [](HWND h) {
    wchar_t c[32] = {};
    ::GetClassNameW(h, c, 32);
    const LONG_PTR s = ::GetWindowLongPtrW(h, GWL_STYLE);
    return (lstrcmpiW(c, L"Button") == 0 && (s & 0x0F) == BS_GROUPBOX) || lstrcmpiW(c, UPDOWN_CLASSW) == 0;
  };
  for (std::size_t i = 0; i < k.size(); ++i) {
    if (ramka(k[i])) continue;
    for (std::size_t j = i + 1; j < k.size(); ++j) {
      if (ramka(k[j])) continue;
      RECT a = Prostokat(k[i], rodzic), b = Prostokat(k[j], rodzic), c{};
      EXPECT_FALSE(::IntersectRect(&c, &a, &b)) << Opis(k[i]) << " lies on " << Opis(k[j]);
    }
  }
}

TEST(OknoGlowneUklad, EveryPageAtEveryDpiAtTheSmallestSizeCanShowEveryControl) {
  for (UINT dpi : {96u, 144u, 192u}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    TDpiTestowe d(dpi);
    TOknoTestowe t(Dane(), 0, true);
    ASSERT_TRUE(t.ok);
    HWND okno = t.okno->Uchwyt();
    ASSERT_EQ(t.okno->Dpi(), dpi);
    MINMAXINFO mm{};
    ::SendMessageW(okno, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    const RECT praca = vk::ObszarRoboczy(okno);
    EXPECT_LE(mm.ptMinTrackSize.x, praca.right - praca.left);
    EXPECT_LE(mm.ptMinTrackSize.y, praca.bottom - praca.top);
    // Dragged as small as it goes.
    ::SetWindowPos(okno, nullptr, praca.left, praca.top, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
    Pompuj();
    RECT o{};
    ::GetWindowRect(okno, &o);
    EXPECT_EQ(o.right - o.left, mm.ptMinTrackSize.x);
    EXPECT_EQ(o.bottom - o.top, mm.ptMinTrackSize.y);
    // Unless the screen is too small for it, the widest page fits without scrolling sideways.
    const bool mieszczaSie = mm.ptMinTrackSize.x < praca.right - praca.left;

    auto& strony = t.okno->Strony();
    std::set<int> widziane;
    for (TElement e = BrakElementu; e < static_cast<TElement>(t.Model().Elementy().size()); ++e) {
      t.Model().WybierzNode(e);
      Pompuj();
      const int s = strony.AktywnaStrona();
      if (!widziane.insert(s).second) continue;
      SCOPED_TRACE("page " + std::to_string(s));
      HWND strona = strony.OknoStrony(s);
      HWND panel = ::GetParent(strona);
      RECT kl{};
      ::GetClientRect(panel, &kl);
      const RECT rs = Prostokat(strona, panel);
      EXPECT_TRUE(Wewnatrz(rs, kl)) << "the page lies outside the panel";
      EXPECT_GT(rs.bottom - rs.top, 3 * vk::Skaluj(23, dpi)) << "a few rows of the page show";
      if (mieszczaSie) {
        EXPECT_EQ(::GetWindowLongPtrW(strona, GWL_STYLE) & WS_HSCROLL, 0) << "the page scrolls sideways";
      }
      const std::vector<HWND> k = Kontrolki(strona);
      BezNakladania(k, strona);
      for (HWND h : k) {
        EXPECT_TRUE(PrzewinDo(strona, h)) << Opis(h) << " cannot be brought into view";
        const RECT r = Prostokat(h, strona);
        EXPECT_GT(r.right - r.left, 0) << Opis(h);
      }
      ::SendMessageW(strona, WM_VSCROLL, SB_TOP, 0);
      ::SendMessageW(strona, WM_HSCROLL, SB_TOP, 0);
    }
    EXPECT_EQ(widziane.size(), static_cast<std::size_t>(LiczbaStron));

    // The settings and about tabs need no scrolling at all.
    for (int z : {0, 2}) {
      t.okno->PokazZakladke(z);
      Pompuj();
      HWND tab = z == 0 ? t.okno->Ustawienia().Okno() : t.okno->OProgramie().Uchwyt();
      RECT kl{};
      ::GetClientRect(tab, &kl);
      for (HWND h : Kontrolki(tab)) {
        EXPECT_TRUE(Wewnatrz(Prostokat(h, tab), kl)) << "tab " << z << ": " << Opis(h) << " is cut off";
      }
    }
  }
}

// A size kept at 96 DPI opens as large in inches at 144 DPI, and never beyond
// the work area, wholly on it.
TEST(OknoGlowneUklad, KeptSizeIsScaledFromItsDpiAndStaysInTheWorkArea) {
  TDpiTestowe d(144);
  TOknoTestowe t(Dane());
  ASSERT_TRUE(t.ok);
  HWND okno = t.okno->Uchwyt();
  const RECT praca = vk::ObszarRoboczy(okno);
  RECT o{};
  ::GetWindowRect(okno, &o);
  EXPECT_LE(o.right - o.left, praca.right - praca.left) << "a fresh window is wider than the screen";
  EXPECT_LE(o.bottom - o.top, praca.bottom - praca.top);

  MINMAXINFO mm{};
  ::SendMessageW(okno, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  // As kept at 96 DPI (no smaller than the window goes at 144).
  ::SetWindowPos(okno, nullptr, praca.left + 10, praca.top + 10, 600, 480, SWP_NOZORDER | SWP_NOACTIVATE);
  ::GetWindowRect(okno, &o);
  const LONG w96 = o.right - o.left, h96 = o.bottom - o.top;
  t.okno->PrzywrocRozmiar(96);
  ::GetWindowRect(okno, &o);
  EXPECT_NEAR(o.right - o.left, std::min<LONG>(w96 * 3 / 2, praca.right - praca.left), 1);
  EXPECT_NEAR(o.bottom - o.top, std::min<LONG>(h96 * 3 / 2, praca.bottom - praca.top), 1);

  ::SetWindowPos(okno, nullptr, praca.right - 100, praca.top, 3000, 3000, SWP_NOZORDER | SWP_NOACTIVATE);
  t.okno->PrzywrocRozmiar(144);
  ::GetWindowRect(okno, &o);
  EXPECT_TRUE(Wewnatrz(o, praca)) << o.left << "," << o.top << " " << o.right << "," << o.bottom;
  EXPECT_EQ(o.right - o.left, praca.right - praca.left);

  // Without a known DPI the kept size stays as it is.
  ::SetWindowPos(okno, nullptr, praca.left, praca.top, 1250, 800, SWP_NOZORDER | SWP_NOACTIVATE);
  t.okno->PrzywrocRozmiar(0);
  ::GetWindowRect(okno, &o);
  EXPECT_EQ(o.right - o.left, std::max(mm.ptMinTrackSize.x, std::min<LONG>(1250, praca.right - praca.left)));
}

}  // namespace
}  // namespace vorn::test

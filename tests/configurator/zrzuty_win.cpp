// Screenshots of the editor for the documentation: the real windows and dialogs,
// created in this process on a sample configuration and copied from the
// (private) screen into BMP files (scripts/zrzuty turns them into PNG).
//
//   zrzuty_win <output folder> <vorn.dat> <suffix> [all [<Vorn.exe>]]
//
// The "Polecenia" tab is taken as konfig_polecenia_<suffix>.bmp, and at the
// window's smallest size as konfig_maly_<suffix>.bmp; with "all" the
// other tabs, the tree filtered by a search, a command with a warning and the
// dialogs follow (the DPI run needs only the first). The engine's executable,
// when given, lies beside the configuration, so the about tab shows its version.
// Pictures that are not for the documentation but for a developer to look at go
// to przeglad/ inside the output folder: a few property pages in each run, and
// with "all" the settings tab alone and the caption labels in their kinds.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_def.h"
#include "configurator/vk_KeyForm_win.h"
#include "configurator/vk_MainForm_win.h"
#include "configurator/vk_Strony.h"
#include "configurator/vk_Strony_win.h"
#include "configurator/vk_UstOkienkaForm_win.h"
#include "configurator/vk_def_win.h"
#include "support/RVLabel.h"
#include "tests/wspolne/bmp.h"
#include "tests/wspolne/ekran_win.h"

namespace {

namespace fs = std::filesystem;

void Pompuj(DWORD ms) {
  const DWORD koniec = ::GetTickCount() + ms;
  do {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    ::Sleep(5);
  } while (static_cast<LONG>(koniec - ::GetTickCount()) > 0);
}

// The window's client area as a BMP. Wine's PrintWindow leaves the child
// controls out, so the pixels come from the screen: the display is private and
// the window (or, for a child, its top-level window) is put on top of it, fully
// on screen. The frame is left out: without a window manager nobody draws it.
bool ZapiszOkno(HWND h, const fs::path& plik) {
  HWND gora = ::GetAncestor(h, GA_ROOT);
  ::SetWindowPos(gora, HWND_TOPMOST, 8, 8, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ::RedrawWindow(gora, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pompuj(200);
  RECT r{};
  ::GetClientRect(h, &r);
  ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
  if (r.right <= r.left || r.bottom <= r.top) return false;
  const auto piksele = vorn::test::Zrzut(r);
  return vorn::test::ZapiszBmp(plik, r.right - r.left, r.bottom - r.top,
                               [&](int x, int y) { return piksele[y][x]; });
}

// The sample configuration with one more command that shows a condition and the
// popup text, so the tree holds every level and several kinds.
TWszystkieDane Przyklad(const fs::path& plik) {
  TWszystkieDane d;
  const std::wstring s = plik.wstring();
  CzytajPlikDanych(d, std::u16string(s.begin(), s.end()));
  TPolecenie p;
  p.kl.typ = tkKey;
  p.kl.k_Key = {0x70, 0x3B};  // F1
  TWarunek w;
  w.typ = twSysKeyDown;
  w.skd_StanOn = true;
  p.war.push_back(w);
  TRozkaz r;
  r.typ = trWriteOnScreen;
  r.wos_Tekst = u"Witaj";
  r.wos_KolorTla = 0x00FFFF;
  r.wos_Ust = {uhRight, uvBottom, {10, 10}, true, 5};
  p.rozk.push_back(r);
  d.Pol.push_back(p);
  for (TPolecenie& q : d.Pol) q.expanded = true;
  return d;
}

// A modal dialog of this thread, found by its title by a timer while pokaz
// runs: pictured (its paint comes from the nested pump), then closed.
struct TDialog {
  std::wstring tytul;
  fs::path plik;
  bool zrobiony = false;
  int tiki = 0;
};
TDialog* g_dialog = nullptr;

HWND DialogWatku(const std::wstring& tytul) {
  struct TSzukanie {
    const std::wstring* tytul;
    HWND h;
  } s{&tytul, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM l) -> BOOL {
        auto* s = reinterpret_cast<TSzukanie*>(l);
        wchar_t tekst[128] = {};
        ::GetWindowTextW(h, tekst, 128);
        if (*s->tytul == tekst && ::IsWindowVisible(h)) {
          s->h = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
  return s.h;
}

void CALLBACK TikDialogu(HWND, UINT, UINT_PTR, DWORD) {
  TDialog& d = *g_dialog;
  static bool wToku = false;  // the picture pumps messages: this timer fires again meanwhile
  HWND h = DialogWatku(d.tytul);
  if (h == nullptr || wToku) return;
  // A few ticks for the first paint, then the picture; the bound ends it anyway.
  if (++d.tiki < 20) return;
  wToku = true;
  if (!d.zrobiony) d.zrobiony = ZapiszOkno(h, d.plik);
  wToku = false;
  ::EndDialog(h, IDCANCEL);
}

bool ZrzutDialogu(std::u16string_view tytul, const fs::path& plik, const std::function<void()>& pokaz) {
  TDialog d{vk::WStr(tytul), plik};
  g_dialog = &d;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &TikDialogu);
  pokaz();
  ::KillTimer(nullptr, timer);
  g_dialog = nullptr;
  return d.zrobiony;
}

// Expands every item, so the tree shows all its levels.
void RozwinWszystko(HWND drzewo) {
  for (HTREEITEM i = TreeView_GetRoot(drzewo); i != nullptr; i = TreeView_GetNextSibling(drzewo, i))
    TreeView_Expand(drzewo, i, TVE_EXPAND);
}

// ---------------------------------------------------------------- labels

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// The caption labels in their kinds of fill, rotation and transparency.
bool ZrzutEtykiet(const fs::path& plik) {
  // A checkerboard under them, so a see-through one shows as such.
  HWND rodzic = vorn::test::OknoSzachownicy(280, 150);
  if (rodzic == nullptr) return false;
  struct TOpis {
    int x, y, w, h;
    const char16_t* tekst;
    void (*ustaw)(TRVLabel&);
  } const opisy[] = {
      {10, 10, 200, 22, u"Polecenie: klawisz", [](TRVLabel&) {}},
      {10, 40, 200, 22, u"Warunek (zielony)",
       [](TRVLabel& e) {
         e.UstawKolorTla1(Rgb(0, 128, 0));
         e.UstawKolorTla2(Rgb(220, 255, 220));
         e.UstawTypGradientuTla(tgPoziomy);
       }},
      {10, 70, 200, 30, u"Litery gradientem",
       [](TRVLabel& e) {
         TRVFont f = e.Font();
         f.Rozmiar = 14;
         e.UstawFont(f);
         e.UstawTypGradientuTla(tgBrak);
         e.UstawKolorTla1(Rgb(255, 255, 255));
         e.UstawTypGradientuLiter(tgPionowy);
         e.UstawKolorLiter1(Rgb(255, 0, 0));
         e.UstawKolorLiter2(Rgb(0, 0, 255));
       }},
      {10, 110, 200, 22, u"Przezroczysta",
       [](TRVLabel& e) {
         e.UstawTypGradientuTla(tgBrak);
         e.UstawTransparent(true);
         e.UstawAlignment(taCenter);
       }},
      {230, 10, 25, 105, u"O programie",
       [](TRVLabel& e) {
         e.UstawObrot(ob270);
         e.UstawAlignment(taCenter);
         e.UstawLayout(tlCenter);
       }},
  };
  std::vector<std::unique_ptr<TRVLabel>> etykiety;
  for (const TOpis& o : opisy) {
    auto e = std::make_unique<TRVLabel>();
    e->UstawCaption(o.tekst);
    if (!e->Utworz(rodzic, o.x, o.y, o.w, o.h)) return false;
    o.ustaw(*e);
    etykiety.push_back(std::move(e));
  }
  const bool ok = ZapiszOkno(rodzic, plik);
  etykiety.clear();
  ::DestroyWindow(rodzic);
  return ok;
}

int Uruchom(const fs::path& wyjscie, const fs::path& dane, const std::wstring& przyrostek, bool wszystkie,
            const fs::path& silnik) {
  fs::create_directories(wyjscie / L"przeglad");
  wchar_t t[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, t);
  const fs::path folder = fs::path(t) / (L"vk_zrzuty_" + std::to_wstring(::GetCurrentProcessId()));
  fs::create_directories(folder);
  const std::wstring program = (folder / L"Vorn.exe").wstring();
  const std::u16string program16(program.begin(), program.end());
  ZapiszPlikDanych(Przyklad(dane), program16);
  std::error_code e;
  if (!silnik.empty()) fs::copy_file(silnik, program, fs::copy_options::overwrite_existing, e);

  int bledy = 0;
  auto zrzut = [&](HWND h, const std::wstring& nazwa) {
    Pompuj(300);
    if (!ZapiszOkno(h, wyjscie / (nazwa + L".bmp"))) {
      std::fwprintf(stderr, L"zrzuty: %ls not taken\n", nazwa.c_str());
      ++bledy;
    }
  };
  {
    vk::UstawStanFormDialogow(false);
    vk::TOknoGlowne okno(TSilnik{0, program16}, vk::TOpcjeOkna{.stanFormy = false, .konczyPetle = false});
    if (!okno.Utworz()) {
      std::fputs("zrzuty: the main window was not created\n", stderr);
      return 1;
    }
    okno.Pokaz(SW_SHOWNORMAL);
    Pompuj(300);
    okno.PokazZakladke(1);
    TMainForm& m = okno.Model();
    RozwinWszystko(okno.Drzewo().Uchwyt());
    const int ostatnie = static_cast<int>(m.Dane().Pol.size()) - 1;
    m.WybierzNode(m.ElementRozkazu(ostatnie, 0));
    zrzut(okno.Uchwyt(), L"konfig_polecenia_" + przyrostek);
    // At its smallest the page beside the tree scrolls: the same item there.
    RECT duzy{};
    ::GetWindowRect(okno.Uchwyt(), &duzy);
    ::SetWindowPos(okno.Uchwyt(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
    zrzut(okno.Uchwyt(), L"konfig_maly_" + przyrostek);
    ::SetWindowPos(okno.Uchwyt(), nullptr, 0, 0, duzy.right - duzy.left, duzy.bottom - duzy.top,
                   SWP_NOMOVE | SWP_NOZORDER);
    if (wszystkie) {
      okno.PokazZakladke(0);
      zrzut(okno.Uchwyt(), L"konfig_konfiguracja");
      zrzut(okno.Ustawienia().Okno(), L"przeglad/ustawienia");
      okno.PokazZakladke(2);
      zrzut(okno.Uchwyt(), L"konfig_oprogramie");

      // A search typed without diacritics: it also finds "Vorn działa". The
      // current command stays shown whatever the search, so it is one found.
      okno.PokazZakladke(1);
      m.WybierzNode(m.ElementPolecenia(2));
      ::SetWindowTextW(okno.PoleSzukania(), L"vorn");
      zrzut(okno.Uchwyt(), L"konfig_szukaj");
      ::SetWindowTextW(okno.PoleSzukania(), L"");

      // A second command on the key of an earlier one without conditions: it
      // can never fire, and the editor says which command takes its key.
      TPolecenie zasloniete = m.Dane().Pol[3];
      zasloniete.rozk.resize(1);
      zasloniete.expanded = true;
      m.DaneDoZmiany().Pol.push_back(zasloniete);
      m.OdswiezTV();
      m.WybierzNode(m.ElementPolecenia(static_cast<int>(m.Dane().Pol.size()) - 1));
      zrzut(okno.Uchwyt(), L"konfig_konflikt");
    }
    // Pages of a few kinds at this run's DPI, for a person to look at: those
    // of the sample's last command and a mouse action.
    {
      TPolecenie p = m.Dane().Pol[ostatnie];
      TRozkaz mysz;
      mysz.typ = trMouse;
      mysz.m_Mouse = mrMove;
      p.rozk.push_back(mysz);
      okno.PokazZakladke(1);
      m.DaneDoZmiany().Pol.push_back(p);
      m.OdswiezTV();
      const int n = static_cast<int>(m.Dane().Pol.size()) - 1;
      struct TStrona {
        TElement element;
        int strona;
        const wchar_t* nazwa;
      } const strony[] = {
          {m.ElementPolecenia(n), StronaKlawisza(p.kl.typ), L"klawisz"},
          {m.ElementWarunku(n, 0), StronaWarunku(p.war[0].typ), L"skd"},
          {m.ElementRozkazu(n, 0), StronaRozkazu(p.rozk[0].typ), L"wos"},
          {m.ElementRozkazu(n, 1), StronaRozkazu(trMouse), L"mysz"},
      };
      for (const TStrona& s : strony) {
        m.WybierzNode(s.element);
        zrzut(okno.Strony().OknoStrony(s.strona), L"przeglad/strona_" + std::wstring(s.nazwa) + L"_" + przyrostek);
      }
    }
    ::ShowWindow(okno.Uchwyt(), SW_HIDE);
    Pompuj(100);
  }
  if (wszystkie) {
    TKeyForm f;
    f.UstawTyp(false);
    // A recorded Ctrl+C: the events the engine would send while recording.
    for (const TKeyCopyData& k : {TKeyCopyData{{VK_LCONTROL, 0x1D}, 0, true}, TKeyCopyData{{'C', 0x2E}, 0, true},
                                  TKeyCopyData{{'C', 0x2E}, 0x80, false},
                                  TKeyCopyData{{VK_LCONTROL, 0x1D}, 0x80, false}})
      f.DodajKlawisz(k);
    if (!ZrzutDialogu(TytulKeyForm, wyjscie / L"konfig_makro.bmp", [&] { vk::PokazKeyFormWin(nullptr, f); })) ++bledy;

    // Single-key mode for a command's trigger after Ctrl+Alt+K: the rows, the
    // shortcut offered in one go, and the named keys narrowed by a search.
    TKeyForm k;
    k.UstawTyp(true);
    k.UstawSkrotDozwolony(true);
    for (const TKeyCopyData& z : {TKeyCopyData{{VK_LCONTROL, 0x1D}, 0, true}, TKeyCopyData{{VK_LMENU, 0x38}, 0x20, true},
                                  TKeyCopyData{{'K', 0x25}, 0x20, true}})
      k.DodajKlawisz(z);
    k.UstawFiltr(u"F1");
    if (!ZrzutDialogu(TytulKeyForm, wyjscie / L"konfig_klawisz.bmp", [&] { vk::PokazKeyFormWin(nullptr, k); }))
      ++bledy;

    if (!ZrzutEtykiet(wyjscie / L"przeglad/etykiety.bmp")) ++bledy;

    TUstOkienkaForm u;
    u.Ustaw(TUstOkienka{uhRight, uvBottom, {10, 10}, true, 5});
    if (!ZrzutDialogu(TytulUstOkienkaForm, wyjscie / L"konfig_ust_okna.bmp",
                      [&] { vk::PokazUstOkienkaFormWin(nullptr, u); }))
      ++bledy;
  }
  fs::remove_all(folder, e);
  return bledy == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fputs("usage: zrzuty_win <output folder> <vorn.dat> <suffix> [all [<Vorn.exe>]]\n", stderr);
    return 2;
  }
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  return Uruchom(argv[1], argv[2], argv[3], argc > 4 && std::wstring(argv[4]) == L"all",
                 argc > 5 ? fs::path(argv[5]) : fs::path());
}

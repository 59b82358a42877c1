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
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_def.h"
#include "configurator/vk_KeyForm_win.h"
#include "configurator/vk_MainForm_win.h"
#include "configurator/vk_UstOkienkaForm_win.h"
#include "configurator/vk_def_win.h"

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

// The window's client area as a 24-bit bottom-up BMP. Wine's PrintWindow leaves
// the child controls out, so the pixels come from the screen: the display is
// private and the window is put on top of it, fully on screen. The frame is left
// out: without a window manager nobody draws it.
bool ZapiszBmp(HWND h, const fs::path& plik) {
  ::SetWindowPos(h, HWND_TOPMOST, 8, 8, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pompuj(200);
  RECT r{};
  ::GetClientRect(h, &r);
  ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
  const int w = r.right - r.left, hh = r.bottom - r.top;
  if (w <= 0 || hh <= 0) return false;
  HDC ekran = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(ekran);
  HBITMAP b = ::CreateCompatibleBitmap(ekran, w, hh);
  HGDIOBJ stara = ::SelectObject(dc, b);
  const bool ok = ::BitBlt(dc, 0, 0, w, hh, ekran, r.left, r.top, SRCCOPY | CAPTUREBLT) != FALSE;
  ::SelectObject(dc, stara);

  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = w;
  bih.biHeight = hh;
  bih.biPlanes = 1;
  bih.biBitCount = 24;
  bih.biCompression = BI_RGB;
  const int wiersz = ((w * 3 + 3) / 4) * 4;
  std::vector<char> bity(static_cast<std::size_t>(wiersz) * hh);
  ::GetDIBits(dc, b, 0, hh, bity.data(), reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS);
  ::DeleteObject(b);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, ekran);
  if (!ok) return false;

  BITMAPFILEHEADER bfh{};
  bfh.bfType = 0x4D42;
  bfh.bfOffBits = sizeof bfh + sizeof bih;
  bfh.bfSize = bfh.bfOffBits + static_cast<DWORD>(bity.size());
  std::ofstream f(plik, std::ios::binary);
  f.write(reinterpret_cast<const char*>(&bfh), sizeof bfh);
  f.write(reinterpret_cast<const char*>(&bih), sizeof bih);
  f.write(bity.data(), static_cast<std::streamsize>(bity.size()));
  return static_cast<bool>(f);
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
  if (!d.zrobiony) d.zrobiony = ZapiszBmp(h, d.plik);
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

int Uruchom(const fs::path& wyjscie, const fs::path& dane, const std::wstring& przyrostek, bool wszystkie,
            const fs::path& silnik) {
  fs::create_directories(wyjscie);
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
    if (!ZapiszBmp(h, wyjscie / (nazwa + L".bmp"))) {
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
      m.Dane().Pol.push_back(zasloniete);
      m.OdswiezTV();
      m.WybierzNode(m.ElementPolecenia(static_cast<int>(m.Dane().Pol.size()) - 1));
      zrzut(okno.Uchwyt(), L"konfig_konflikt");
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

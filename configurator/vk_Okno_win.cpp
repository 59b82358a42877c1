#include "configurator/vk_Okno_win.h"

#include <commdlg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vk {

namespace {

UINT g_dpiTestowe = 0;
double g_skala = 1.0;
HWND g_oknoGlowne = nullptr;
constexpr wchar_t kWlasnoscOdbiorcy[] = L"VornOdbiorca";

template <typename F>
F Funkcja(const wchar_t* modul, const char* nazwa) {
  HMODULE m = ::GetModuleHandleW(modul);
  if (m == nullptr) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(m, nazwa)));
}

using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TGetDpiForSystem = UINT(WINAPI*)();
using TSystemParametersInfoForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
using TSetDialogDpiChangeBehavior = BOOL(WINAPI*)(HWND, int, int);
using TSetProcessDpiAwarenessContext = BOOL(WINAPI*)(HANDLE);

const TGetDpiForWindow pGetDpiForWindow = Funkcja<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
const TGetDpiForSystem pGetDpiForSystem = Funkcja<TGetDpiForSystem>(L"user32.dll", "GetDpiForSystem");
const TSystemParametersInfoForDpi pSpiForDpi =
    Funkcja<TSystemParametersInfoForDpi>(L"user32.dll", "SystemParametersInfoForDpi");
const TAdjustWindowRectExForDpi pAdjustForDpi =
    Funkcja<TAdjustWindowRectExForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
const TGetSystemMetricsForDpi pMetricsForDpi =
    Funkcja<TGetSystemMetricsForDpi>(L"user32.dll", "GetSystemMetricsForDpi");

// Every object of this base below h (nested too) takes the new DPI.
BOOL CALLBACK DpiDziecka(HWND h, LPARAM l) {
  const UINT dpi = static_cast<UINT>(l);
  if (TOkno* o = TOkno::Z(h)) {
    if (o->Dpi() != dpi) o->ZastosujDpi(dpi);
  } else if (TDialog* d = TDialog::Z(h)) {
    if (d->Dpi() != dpi) d->ZastosujDpi(dpi);
  }
  return TRUE;
}

void DpiPotomkow(HWND h, UINT dpi) { ::EnumChildWindows(h, DpiDziecka, static_cast<LPARAM>(dpi)); }

}  // namespace

// ---------------------------------------------------------------- text
std::u16string TekstOkna(HWND h) {
  const int n = ::GetWindowTextLengthW(h);
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  const int m = ::GetWindowTextW(h, w.data(), n + 1);
  w.resize(static_cast<size_t>(m < 0 ? 0 : m));
  return U16(w);
}

void UstawTekst(HWND h, std::u16string_view tekst) { ::SetWindowTextW(h, WStr(tekst).c_str()); }

std::optional<std::u16string> WybierzPlikSystemu(HWND wlasciciel, bool zapis, std::u16string_view filtr,
                                                 std::u16string_view nazwa, std::u16string& katalog,
                                                 const wchar_t* rozszerzenie, DWORD flagi) {
  std::wstring f(filtr.begin(), filtr.end());
  std::replace(f.begin(), f.end(), L'|', L'\0');
  f.push_back(L'\0');
  std::wstring plik(std::max<std::size_t>(nazwa.size() + 1, 32768), L'\0');
  std::copy(nazwa.begin(), nazwa.end(), plik.begin());
  const std::wstring start(katalog.begin(), katalog.end());
  OPENFILENAMEW of{};
  of.lStructSize = sizeof of;
  of.hwndOwner = wlasciciel;
  of.lpstrFilter = f.c_str();
  of.nFilterIndex = 1;
  of.lpstrFile = plik.data();
  of.nMaxFile = static_cast<DWORD>(plik.size());
  of.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  of.lpstrDefExt = rozszerzenie;
  of.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | flagi;
  if (!(zapis ? ::GetSaveFileNameW(&of) : ::GetOpenFileNameW(&of))) return std::nullopt;
  std::u16string wynik(U16(plik.c_str()));
  const std::size_t ukosnik = wynik.find_last_of(u"\\/");
  if (ukosnik != std::u16string::npos) katalog = wynik.substr(0, ukosnik);
  return wynik;
}

// ---------------------------------------------------------------- DPI
UINT DpiSystemu() {
  if (g_dpiTestowe != 0) return g_dpiTestowe;
  if (pGetDpiForSystem != nullptr) return pGetDpiForSystem();
  HDC dc = ::GetDC(nullptr);
  const int d = ::GetDeviceCaps(dc, LOGPIXELSY);
  ::ReleaseDC(nullptr, dc);
  return d > 0 ? static_cast<UINT>(d) : 96;
}

UINT DpiOkna(HWND h) {
  if (g_dpiTestowe != 0) return g_dpiTestowe;
  if (h != nullptr && pGetDpiForWindow != nullptr) {
    const UINT d = pGetDpiForWindow(h);
    if (d != 0) return d;
  }
  return DpiSystemu();
}

void UstawDpiTestowe(UINT dpi) { g_dpiTestowe = dpi; }
UINT DpiTestowe() { return g_dpiTestowe; }
void UstawSkaleFormy(double skala) { g_skala = (skala > 0.1 && skala < 10.0) ? skala : 1.0; }
double SkalaFormy() { return g_skala; }

int Skaluj(int dip, UINT dpi) { return static_cast<int>(std::lround(dip * g_skala * dpi / 96.0)); }

int Odskaluj(int px, UINT dpi) {
  const double m = g_skala * (dpi == 0 ? 96u : dpi) / 96.0;
  return static_cast<int>(std::lround(px / m));
}

RECT SkalujProstokat(const RECT& r, UINT dpi) {
  return RECT{Skaluj(r.left, dpi), Skaluj(r.top, dpi), Skaluj(r.right, dpi), Skaluj(r.bottom, dpi)};
}

void WlaczDpiProcesu() {
  auto f = Funkcja<TSetProcessDpiAwarenessContext>(L"user32.dll", "SetProcessDpiAwarenessContext");
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; fails harmlessly when the manifest set it.
  if (f != nullptr) f(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)));
}

void WylaczSkalowanieDialogu(HWND dlg) {
  static const auto f = Funkcja<TSetDialogDpiChangeBehavior>(L"user32.dll", "SetDialogDpiChangeBehavior");
  // DDC_DISABLE_ALL (1) | DDC_DISABLE_RESIZE (2) | DDC_DISABLE_CONTROL_RELAYOUT (4)
  if (f != nullptr) f(dlg, 7, 7);
}

int MetrykaSystemu(int indeks, UINT dpi) {
  if (pMetricsForDpi != nullptr) return pMetricsForDpi(indeks, dpi);
  return ::MulDiv(::GetSystemMetrics(indeks), static_cast<int>(dpi), static_cast<int>(DpiSystemu()));
}

RECT ObszarRoboczy(HWND h) {
  const POINT zero{0, 0};
  HMONITOR m = h != nullptr ? ::MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST)
                            : ::MonitorFromPoint(zero, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (m != nullptr && ::GetMonitorInfoW(m, &mi)) return mi.rcWork;
  RECT r{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

SIZE RozmiarOknaDlaKlienta(int cx, int cy, DWORD styl, DWORD exStyl, bool menu, UINT dpi) {
  RECT r{0, 0, cx, cy};
  if (pAdjustForDpi != nullptr) {
    pAdjustForDpi(&r, styl, menu, exStyl, dpi);
  } else {
    ::AdjustWindowRectEx(&r, styl, menu, exStyl);
  }
  return SIZE{r.right - r.left, r.bottom - r.top};
}

HFONT UtworzCzcionkeDialogu(UINT dpi, bool pogrubiona, int skalaProcent) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  LOGFONTW lf{};
  bool mam = false;
  if (pSpiForDpi != nullptr && pSpiForDpi(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0, dpi)) {
    lf = ncm.lfMessageFont;
    mam = true;
  } else if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
    lf = ncm.lfMessageFont;
    lf.lfHeight = ::MulDiv(lf.lfHeight, static_cast<int>(dpi), static_cast<int>(DpiSystemu()));
    mam = true;
  }
  if (!mam) {
    lf.lfHeight = -::MulDiv(8, static_cast<int>(dpi), 72);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
  }
  // With a test override the system's answer is still at its own DPI.
  if (g_dpiTestowe != 0 && mam && pSpiForDpi == nullptr) {
    lf.lfHeight = ::MulDiv(lf.lfHeight, static_cast<int>(dpi), static_cast<int>(g_dpiTestowe));
  }
  lf.lfHeight = static_cast<LONG>(std::lround(lf.lfHeight * g_skala * skalaProcent / 100.0));
  if (lf.lfHeight == 0) lf.lfHeight = -1;
  if (pogrubiona) lf.lfWeight = FW_BOLD;
  lf.lfQuality = CLEARTYPE_QUALITY;
  return ::CreateFontIndirectW(&lf);
}

TCzcionka::~TCzcionka() {
  if (h_ != nullptr) ::DeleteObject(h_);
}

HFONT TCzcionka::Dla(UINT dpi) {
  if (h_ == nullptr || dpi != dpi_ || skalaFormy_ != g_skala) {
    HFONT nowa = UtworzCzcionkeDialogu(dpi, pogrubiona_, skala_);
    // The old font is freed after the caller has handed out the new one.
    if (h_ != nullptr) stara_.push_back(h_);
    h_ = nowa;
    dpi_ = dpi;
    skalaFormy_ = g_skala;
  }
  return h_;
}

void TCzcionka::ZwolnijStare() {
  for (HFONT f : stara_) ::DeleteObject(f);
  stara_.clear();
}

// ---------------------------------------------------------------- layout
void TUklad::Dodaj(HWND h, const RECT& dip, bool czcionka) { pozycje_.push_back({h, dip, czcionka}); }

void TUklad::Przesun(HWND h, const RECT& dip) {
  for (auto& p : pozycje_) {
    if (p.h == h) {
      p.dip = dip;
      return;
    }
  }
  Dodaj(h, dip);
}

void TUklad::Usun(HWND h) {
  for (size_t i = 0; i < pozycje_.size(); ++i) {
    if (pozycje_[i].h == h) {
      pozycje_.erase(pozycje_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void TUklad::Zastosuj(UINT dpi, HFONT czcionka, POINT przesuniecie) const {
  if (pozycje_.empty()) return;
  HDWP dw = ::BeginDeferWindowPos(static_cast<int>(pozycje_.size()));
  for (const auto& p : pozycje_) {
    if (!::IsWindow(p.h)) continue;
    if (p.czcionka && czcionka != nullptr) ::SendMessageW(p.h, WM_SETFONT, reinterpret_cast<WPARAM>(czcionka), FALSE);
    RECT r = SkalujProstokat(p.dip, dpi);
    ::OffsetRect(&r, -przesuniecie.x, -przesuniecie.y);
    if (dw != nullptr) {
      dw = ::DeferWindowPos(dw, p.h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      ::SetWindowPos(p.h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (dw != nullptr) ::EndDeferWindowPos(dw);
}

// ---------------------------------------------------------------- reflection
void PowiazOdbiorce(HWND k, TOdbiorca* o) {
  if (o == nullptr) {
    ::RemovePropW(k, kWlasnoscOdbiorcy);
  } else {
    ::SetPropW(k, kWlasnoscOdbiorcy, reinterpret_cast<HANDLE>(o));
  }
}

TOdbiorca* OdbiorcaKontrolki(HWND k) {
  return k == nullptr ? nullptr : reinterpret_cast<TOdbiorca*>(::GetPropW(k, kWlasnoscOdbiorcy));
}

bool OdbijPowiadomienie(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik) {
  HWND k = nullptr;
  switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
      k = reinterpret_cast<HWND>(l);
      break;
    case WM_NOTIFY:
      if (l != 0) k = reinterpret_cast<const NMHDR*>(l)->hwndFrom;
      break;
    case WM_DRAWITEM:
      if (w != 0 && l != 0) k = reinterpret_cast<const DRAWITEMSTRUCT*>(l)->hwndItem;
      break;
    default:
      return false;
  }
  TOdbiorca* o = OdbiorcaKontrolki(k);
  return o != nullptr && o->Odbicie(msg, w, l, wynik);
}

// ---------------------------------------------------------------- window base
TOkno::~TOkno() {
  if (h_ != nullptr && ::IsWindow(h_)) {
    ::SetWindowLongPtrW(h_, GWLP_USERDATA, 0);
    ::DestroyWindow(h_);
  }
}

ATOM TOkno::RejestrujKlase(const wchar_t* nazwa, UINT styl, HBRUSH tlo, HICON ikona, HICON ikonaMala) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  if (::GetClassInfoExW(inst, nazwa, &wc)) return 1;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.style = styl;
  wc.lpfnWndProc = &TOkno::Trampolina;
  wc.hInstance = inst;
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = tlo;
  wc.hIcon = ikona;
  wc.hIconSm = ikonaMala;
  wc.lpszClassName = nazwa;
  return ::RegisterClassExW(&wc);
}

HWND TOkno::Utworz(const wchar_t* klasa, const wchar_t* tytul, DWORD styl, DWORD exStyl, int x, int y, int cx,
                   int cy, HWND rodzic, HMENU menu) {
  return ::CreateWindowExW(exStyl, klasa, tytul, styl, x, y, cx, cy, rodzic, menu, ::GetModuleHandleW(nullptr), this);
}

HWND TOkno::UtworzDziecko(const wchar_t* klasa, TOkno& rodzic, const RECT& dip, DWORD styl, DWORD exStyl, int id) {
  dpi_ = rodzic.Dpi();
  const RECT r = SkalujProstokat(dip, dpi_);
  HWND h = Utworz(klasa, L"", styl | WS_CHILD, exStyl, r.left, r.top, r.right - r.left, r.bottom - r.top,
                  rodzic.Uchwyt(), reinterpret_cast<HMENU>(static_cast<intptr_t>(id)));
  if (h != nullptr) rodzic.uklad_.Dodaj(h, dip, false);
  return h;
}

HWND TOkno::Kontrolka(const wchar_t* klasa, const wchar_t* tekst, DWORD styl, const RECT& dip, int id, DWORD exStyl) {
  const RECT r = SkalujProstokat(dip, dpi_);
  HWND k = ::CreateWindowExW(exStyl, klasa, tekst, styl | WS_CHILD, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, h_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
  if (k != nullptr) {
    ::SendMessageW(k, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);
    uklad_.Dodaj(k, dip);
  }
  return k;
}

void TOkno::ZastosujDpi(UINT dpi) {
  dpi_ = dpi;
  uklad_.Zastosuj(dpi_, Czcionka());
  RECT r{};
  ::GetClientRect(h_, &r);
  Rozmiar(r.right, r.bottom);
  PoZmianieDpi();
  czcionka_.ZwolnijStare();
  ::InvalidateRect(h_, nullptr, TRUE);
}

void TOkno::OdswiezUklad() {
  ZastosujDpi(dpi_);
  DpiPotomkow(h_, dpi_);
}

TOkno* TOkno::Z(HWND h) {
  if (h == nullptr) return nullptr;
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(h, GWLP_WNDPROC)) != &TOkno::Trampolina) return nullptr;
  return reinterpret_cast<TOkno*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
}

LRESULT TOkno::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  LRESULT wynik = 0;
  if (OdbijPowiadomienie(msg, w, l, wynik)) return wynik;
  switch (msg) {
    case WM_DPICHANGED: {
      const UINT nowe = LOWORD(w);
      const RECT* r = reinterpret_cast<const RECT*>(l);
      dpi_ = nowe;
      DpiPotomkow(h_, nowe);
      if (r != nullptr) {
        ::SetWindowPos(h_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      ZastosujDpi(nowe);
      return 0;
    }
    case WM_DPICHANGED_AFTERPARENT:
      ZastosujDpi(DpiOkna(h_));
      return 0;
    case WM_SIZE:
      Rozmiar(LOWORD(l), HIWORD(l));
      return 0;
    default:
      return Domyslna(msg, w, l);
  }
}

LRESULT CALLBACK TOkno::Trampolina(HWND h, UINT msg, WPARAM w, LPARAM l) {
  TOkno* o = nullptr;
  if (msg == WM_NCCREATE) {
    o = static_cast<TOkno*>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams);
    ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(o));
    if (o != nullptr) {
      o->h_ = h;
      o->dpi_ = DpiOkna(h);
    }
  } else {
    o = reinterpret_cast<TOkno*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
  }
  if (o == nullptr) return ::DefWindowProcW(h, msg, w, l);
  if (msg == WM_CREATE) {
    o->dpi_ = DpiOkna(h);
    const LRESULT r = o->Obsluz(msg, w, l);
    if (r == -1) return -1;
    return o->PoUtworzeniu() ? 0 : -1;
  }
  if (msg == WM_NCDESTROY) {
    const LRESULT r = o->Obsluz(msg, w, l);
    ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
    o->PoZniszczeniu();
    o->h_ = nullptr;
    return r;
  }
  return o->Obsluz(msg, w, l);
}

// ---------------------------------------------------------------- dialog base
TDialog::~TDialog() {
  if (h_ != nullptr && ::IsWindow(h_)) {
    ::SetWindowLongPtrW(h_, DWLP_USER, 0);
    ::DestroyWindow(h_);
  }
}

namespace {
// An empty template (no controls, no font): sizes come from RozmiarDip.
std::vector<WORD> Szablon(DWORD styl, DWORD exStyl, const std::wstring& tytul) {
  std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
  d->style = styl & ~static_cast<DWORD>(DS_SETFONT);
  d->dwExtendedStyle = exStyl;
  d->cdit = 0;
  t.push_back(0);  // menu
  t.push_back(0);  // class
  for (wchar_t c : tytul) t.push_back(static_cast<WORD>(c));
  t.push_back(0);
  return t;
}
}  // namespace

INT_PTR TDialog::Start(HWND rodzic, bool modalny) {
  modalny_ = modalny;
  DWORD styl = Styl();
  if (!modalny) styl &= ~static_cast<DWORD>(DS_MODALFRAME);
  const std::vector<WORD> t = Szablon(styl, ExStyl(), Tytul());
  const auto* d = reinterpret_cast<const DLGTEMPLATE*>(t.data());
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  const LPARAM ja = reinterpret_cast<LPARAM>(this);
  if (modalny) return ::DialogBoxIndirectParamW(inst, d, rodzic, &TDialog::Trampolina, ja);
  HWND h = ::CreateDialogIndirectParamW(inst, d, rodzic, &TDialog::Trampolina, ja);
  return reinterpret_cast<INT_PTR>(h);
}

INT_PTR TDialog::Modalny(HWND rodzic) { return Start(rodzic, true); }
HWND TDialog::Niemodalny(HWND rodzic) { return reinterpret_cast<HWND>(Start(rodzic, false)); }

HWND TDialog::Kontrolka(const wchar_t* klasa, const wchar_t* tekst, DWORD styl, const RECT& dip, int id,
                        DWORD exStyl) {
  const RECT r = SkalujProstokat(dip, dpi_);
  HWND k = ::CreateWindowExW(exStyl, klasa, tekst, styl | WS_CHILD, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, h_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
  if (k != nullptr) {
    ::SendMessageW(k, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);
    uklad_.Dodaj(k, dip);
  }
  return k;
}

void TDialog::Zamknij(INT_PTR kod) {
  if (h_ == nullptr) return;
  if (modalny_) {
    ::EndDialog(h_, kod);
  } else {
    ::DestroyWindow(h_);
  }
}

void TDialog::ZastosujDpi(UINT dpi) {
  dpi_ = dpi;
  uklad_.Zastosuj(dpi_, Czcionka());
  PoZmianieDpi();
  czcionka_.ZwolnijStare();
  ::InvalidateRect(h_, nullptr, TRUE);
}

void TDialog::OdswiezUklad() {
  ZastosujDpi(dpi_);
  DpiPotomkow(h_, dpi_);
}

TDialog* TDialog::Z(HWND h) {
  if (h == nullptr) return nullptr;
  if (reinterpret_cast<DLGPROC>(::GetWindowLongPtrW(h, DWLP_DLGPROC)) != &TDialog::Trampolina) return nullptr;
  return reinterpret_cast<TDialog*>(::GetWindowLongPtrW(h, DWLP_USER));
}

void TDialog::UstawRozmiarKlienta() {
  const SIZE k = RozmiarDip();
  const DWORD styl = static_cast<DWORD>(::GetWindowLongPtrW(h_, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(::GetWindowLongPtrW(h_, GWL_EXSTYLE));
  if (styl & WS_CHILD) {
    ::SetWindowPos(h_, nullptr, 0, 0, S(k.cx), S(k.cy), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const SIZE o = RozmiarOknaDlaKlienta(S(k.cx), S(k.cy), styl, ex, false, dpi_);
    ::SetWindowPos(h_, nullptr, 0, 0, o.cx, o.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TDialog::Umiesc() {
  if (::GetWindowLongPtrW(h_, GWL_STYLE) & WS_CHILD) return;
  RECT o{};
  ::GetWindowRect(h_, &o);
  HWND w = ::GetWindow(h_, GW_OWNER);
  RECT baza{};
  HMONITOR mon = ::MonitorFromWindow(w != nullptr ? w : h_, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  ::GetMonitorInfoW(mon, &mi);
  if (w != nullptr && ::IsWindowVisible(w) && !::IsIconic(w)) {
    ::GetWindowRect(w, &baza);
  } else {
    baza = mi.rcWork;
  }
  const int cx = o.right - o.left;
  const int cy = o.bottom - o.top;
  int x = baza.left + (baza.right - baza.left - cx) / 2;
  int y = baza.top + (baza.bottom - baza.top - cy) / 2;
  if (x + cx > mi.rcWork.right) x = mi.rcWork.right - cx;
  if (y + cy > mi.rcWork.bottom) y = mi.rcWork.bottom - cy;
  if (x < mi.rcWork.left) x = mi.rcWork.left;
  if (y < mi.rcWork.top) y = mi.rcWork.top;
  ::SetWindowPos(h_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR TDialog::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  LRESULT wynik = 0;
  if (OdbijPowiadomienie(msg, w, l, wynik)) {
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) return static_cast<INT_PTR>(wynik);
    ::SetWindowLongPtrW(h_, DWLP_MSGRESULT, wynik);
    return TRUE;
  }
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
        Zamknij(LOWORD(w));
        return TRUE;
      }
      return FALSE;
    case WM_DPICHANGED: {
      const RECT* r = reinterpret_cast<const RECT*>(l);
      const UINT nowe = LOWORD(w);
      dpi_ = nowe;
      DpiPotomkow(h_, nowe);
      ZastosujDpi(nowe);
      if (r != nullptr) {
        ::SetWindowPos(h_, nullptr, r->left, r->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      UstawRozmiarKlienta();
      return TRUE;
    }
    case WM_DPICHANGED_AFTERPARENT:
      ZastosujDpi(DpiOkna(h_));
      UstawRozmiarKlienta();
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK TDialog::Trampolina(HWND h, UINT msg, WPARAM w, LPARAM l) {
  TDialog* d = nullptr;
  if (msg == WM_INITDIALOG) {
    d = reinterpret_cast<TDialog*>(l);
    ::SetWindowLongPtrW(h, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    d->h_ = h;
    d->dpi_ = DpiOkna(h);
    WylaczSkalowanieDialogu(h);
    d->UstawRozmiarKlienta();
    const BOOL r = d->PrzyInicjacji();
    d->Umiesc();
    return r;
  }
  d = reinterpret_cast<TDialog*>(::GetWindowLongPtrW(h, DWLP_USER));
  if (d == nullptr) return FALSE;
  if (msg == WM_NCDESTROY) {
    const INT_PTR r = d->Obsluz(msg, w, l);
    ::SetWindowLongPtrW(h, DWLP_USER, 0);
    d->h_ = nullptr;
    return r;
  }
  return d->Obsluz(msg, w, l);
}

// ---------------------------------------------------------------- message boxes
void UstawOknoGlowne(HWND h) { g_oknoGlowne = h; }
HWND OknoGlowne() { return g_oknoGlowne; }

int Komunikat(HWND wlasciciel, std::u16string_view tekst, std::u16string_view tytul, UINT typ) {
  return ::MessageBoxW(wlasciciel, WStr(tekst).c_str(), WStr(tytul).c_str(), typ);
}

void PokazBlad(std::u16string_view tekst, HWND wlasciciel, std::u16string_view tytul) {
  Komunikat(wlasciciel != nullptr ? wlasciciel : g_oknoGlowne, tekst, tytul.empty() ? u"Błąd" : tytul,
            MB_OK | MB_ICONERROR);
}

bool PytajTakNie(std::u16string_view tekst, HWND wlasciciel, std::u16string_view tytul) {
  return Komunikat(wlasciciel != nullptr ? wlasciciel : g_oknoGlowne, tekst,
                   tytul.empty() ? u"Potwierdzenie" : tytul, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace vk

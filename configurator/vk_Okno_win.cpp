/*
 * Binds C++ objects to window handles and routes the messages of windows and dialogs to them. Each
 * trampoline stores the object in its window at the first message that carries it, fetches it for
 * later ones and clears h_ at WM_NCDESTROY. Both kinds pass messages through ObsluzWspolne, which
 * tries the bound controls first and then handles DPI changes. Sizes are kept in DIP and scaled by
 * dpi_, so dpi_ has to be set before anything is laid out. A separate list of modeless windows
 * lets the message loop offer them their dialog keys.
 */
#include "configurator/vk_Okno_win.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vk {

namespace {

// Every object of this base below h (nested too) takes the new DPI.
BOOL CALLBACK DpiDziecka(HWND h, LPARAM l) {
  const UINT dpi = static_cast<UINT>(l);
  if (TOknoBazowe* o = TOknoBazowe::Z(h)) {
    if (o->Dpi() != dpi) o->ZastosujDpi(dpi);
  }
  // EnumChildWindows visits nested windows by itself, so no recursion is needed; returning FALSE
  // would end the walk early.
  return TRUE;
}

void DpiPotomkow(HWND h, UINT dpi) { ::EnumChildWindows(h, DpiDziecka, static_cast<LPARAM>(dpi)); }

std::vector<HWND> g_niemodalne;

}  // namespace

// ---------------------------------------------------------------- the base
HWND TOknoBazowe::Kontrolka(const wchar_t* klasa, const wchar_t* tekst, DWORD styl, const RECT& dip, int id,
                            DWORD exStyl) {
  const RECT r = SkalujProstokat(dip, dpi_);
  // For a child window the menu parameter is the control's id, which Element later looks up.
  HWND k = ::CreateWindowExW(exStyl, klasa, tekst, styl | WS_CHILD, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, h_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
  if (k != nullptr) {
    ::SendMessageW(k, WM_SETFONT, reinterpret_cast<WPARAM>(Czcionka()), FALSE);
    // The layout is given the unscaled rectangle, so a later DPI change starts from the original
    // values and not from already rounded pixels.
    uklad_.Dodaj(k, dip);
  }
  return k;
}

void TOknoBazowe::ZastosujDpi(UINT dpi) {
  dpi_ = dpi;
  uklad_.Zastosuj(dpi_, Czcionka());
  RECT r{};
  ::GetClientRect(h_, &r);
  Rozmiar(r.right, r.bottom);
  PoZmianieDpi();
  // Has to come after the layout and PoZmianieDpi: a control goes on using the font handle it got
  // by WM_SETFONT without copying it, so a font may go only when its users have the new one.
  czcionka_.ZwolnijStare();
  ::InvalidateRect(h_, nullptr, TRUE);
}

void TOknoBazowe::OdswiezUklad() {
  ZastosujDpi(dpi_);
  DpiPotomkow(h_, dpi_);
}

TOknoBazowe* TOknoBazowe::Z(HWND h) {
  if (h == nullptr) return nullptr;
  // The procedure is compared before the stored pointer is read, because another class may keep
  // anything in its user data. Each branch casts to the type its trampoline stored and only then
  // converts to the base.
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(h, GWLP_WNDPROC)) == &TOkno::Trampolina)
    return reinterpret_cast<TOkno*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
  if (reinterpret_cast<DLGPROC>(::GetWindowLongPtrW(h, DWLP_DLGPROC)) == &TDialog::Trampolina)
    return reinterpret_cast<TDialog*>(::GetWindowLongPtrW(h, DWLP_USER));
  return nullptr;
}

bool TOknoBazowe::ObsluzWspolne(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik) {
  wynik = 0;
  if (OdbijPowiadomienie(msg, w, l, wynik)) return true;
  switch (msg) {
    case WM_DPICHANGED: {
      // The children first: the window's own layout below may ask them for sizes.
      dpi_ = LOWORD(w);
      DpiPotomkow(h_, dpi_);
      UmiescPoZmianieDpi(reinterpret_cast<const RECT*>(l));
      ZastosujDpi(dpi_);
      return true;
    }
    case WM_DPICHANGED_AFTERPARENT:
      // This message reaches child windows and carries no DPI, so the value is read from the
      // window.
      dpi_ = DpiOkna(h_);
      UmiescPoZmianieDpi(nullptr);
      ZastosujDpi(dpi_);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- windows
TOkno::~TOkno() {
  // The pointer is cleared before the window is destroyed, so the closing messages go to
  // DefWindowProc and no virtual method runs on an object already being destructed.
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
  // The classes registered here share this procedure, which is how Z recognises their windows.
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
  // `this` travels as the creation parameter, which Trampolina picks up at WM_NCCREATE.
  return ::CreateWindowExW(exStyl, klasa, tytul, styl, x, y, cx, cy, rodzic, menu, ::GetModuleHandleW(nullptr), this);
}

void TOkno::UmiescPoZmianieDpi(const RECT* r) {
  // Without a proposed rectangle the parent's DPI changed, and the window stays where its parent
  // puts it.
  if (r == nullptr) return;
  ::SetWindowPos(h_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TOkno::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  LRESULT wynik = 0;
  if (ObsluzWspolne(msg, w, l, wynik)) return wynik;
  if (msg == WM_SIZE) {
    Rozmiar(LOWORD(l), HIWORD(l));
    return 0;
  }
  return Domyslna(msg, w, l);
}

LRESULT CALLBACK TOkno::Trampolina(HWND h, UINT msg, WPARAM w, LPARAM l) {
  TOkno* o = nullptr;
  // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, find no pointer and take the
  // default path below.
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
    // Answering -1 makes the system destroy the window and CreateWindowExW return null, so a false
    // from PoUtworzeniu surfaces as a failed Utworz.
    return o->PoUtworzeniu() ? 0 : -1;
  }
  if (msg == WM_NCDESTROY) {
    // h_ must still be valid here, since Domyslna passes it on. It is also written after
    // PoZniszczeniu, so that method must not delete the object.
    const LRESULT r = o->Obsluz(msg, w, l);
    ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
    UsunOknoNiemodalne(h);
    o->PoZniszczeniu();
    o->h_ = nullptr;
    return r;
  }
  return o->Obsluz(msg, w, l);
}

// ---------------------------------------------------------------- dialogs
TDialog::~TDialog() {
  // As with windows, unbinding first keeps the closing messages away from virtual methods.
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
  // With DS_SETFONT set, the system would look for a font size and name after the caption, and
  // this template has none.
  d->style = styl & ~static_cast<DWORD>(DS_SETFONT);
  d->dwExtendedStyle = exStyl;
  d->cdit = 0;
  t.push_back(0);  // menu
  t.push_back(0);  // class
  // Menu, class and caption follow the 9-word header directly: a caption "Ab" gives 9 + 2 + 2 + 1
  // = 14 words.
  for (wchar_t c : tytul) t.push_back(static_cast<WORD>(c));
  t.push_back(0);
  return t;
}
}  // namespace

INT_PTR TDialog::Modalny(HWND rodzic) {
  const std::vector<WORD> t = Szablon(Styl(), ExStyl(), Tytul());
  // Blocks until the dialog ends; `this` arrives as the lParam of WM_INITDIALOG.
  return ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(t.data()),
                                   rodzic, &TDialog::Trampolina, reinterpret_cast<LPARAM>(this));
}

void TDialog::Zamknij(INT_PTR kod) {
  // EndDialog only marks the dialog as finished, so h_ remains usable until WM_NCDESTROY clears
  // it.
  if (h_ != nullptr) ::EndDialog(h_, kod);
}

void TDialog::UstawRozmiarKlienta() {
  const SIZE k = RozmiarDip();
  const DWORD styl = static_cast<DWORD>(::GetWindowLongPtrW(h_, GWL_STYLE));
  const DWORD ex = static_cast<DWORD>(::GetWindowLongPtrW(h_, GWL_EXSTYLE));
  const SIZE o = RozmiarOknaDlaKlienta(S(k.cx), S(k.cy), styl, ex, false, dpi_);
  ::SetWindowPos(h_, nullptr, 0, 0, o.cx, o.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDialog::UmiescPoZmianieDpi(const RECT* r) {
  if (r != nullptr) ::SetWindowPos(h_, nullptr, r->left, r->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  UstawRozmiarKlienta();
}

void TDialog::Umiesc() {
  RECT o{};
  ::GetWindowRect(h_, &o);
  HWND w = ::GetWindow(h_, GW_OWNER);
  RECT baza{};
  HMONITOR mon = ::MonitorFromWindow(w != nullptr ? w : h_, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  ::GetMonitorInfoW(mon, &mi);
  // A hidden or minimised owner has no useful place to centre on, so the monitor's work area
  // serves instead.
  if (w != nullptr && ::IsWindowVisible(w) && !::IsIconic(w)) {
    ::GetWindowRect(w, &baza);
  } else {
    baza = mi.rcWork;
  }
  const int cx = o.right - o.left;
  const int cy = o.bottom - o.top;
  int x = baza.left + (baza.right - baza.left - cx) / 2;
  int y = baza.top + (baza.bottom - baza.top - cy) / 2;
  // The left and top limits are applied last, so a dialog larger than the work area keeps its
  // top-left corner visible. With a work area of 0 to 1920 and cx = 2000, x goes from -40 to -80
  // and then to 0.
  if (x + cx > mi.rcWork.right) x = mi.rcWork.right - cx;
  if (y + cy > mi.rcWork.bottom) y = mi.rcWork.bottom - cy;
  if (x < mi.rcWork.left) x = mi.rcWork.left;
  if (y < mi.rcWork.top) y = mi.rcWork.top;
  ::SetWindowPos(h_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR TDialog::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  LRESULT wynik = 0;
  if (ObsluzWspolne(msg, w, l, wynik)) {
    // The colour messages answer with the brush itself, the rest through the dialog's result.
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) return static_cast<INT_PTR>(wynik);
    ::SetWindowLongPtrW(h_, DWLP_MSGRESULT, wynik);
    return TRUE;
  }
  // Enter, Esc and the close box also arrive as these two ids through the dialog manager.
  if (msg == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
    Zamknij(LOWORD(w));
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK TDialog::Trampolina(HWND h, UINT msg, WPARAM w, LPARAM l) {
  TDialog* d = nullptr;
  if (msg == WM_INITDIALOG) {
    d = reinterpret_cast<TDialog*>(l);
    ::SetWindowLongPtrW(h, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    d->h_ = h;
    d->dpi_ = DpiOkna(h);
    WylaczSkalowanieDialogu(h);
    // The client area gets its size before the controls are created; Umiesc comes last because it
    // centres the window by its size at that moment.
    d->UstawRozmiarKlienta();
    const BOOL r = d->PrzyInicjacji();
    d->Umiesc();
    return r;
  }
  d = reinterpret_cast<TDialog*>(::GetWindowLongPtrW(h, DWLP_USER));
  // Messages sent before WM_INITDIALOG, such as WM_SETFONT, end here unhandled.
  if (d == nullptr) return FALSE;
  if (msg == WM_NCDESTROY) {
    const INT_PTR r = d->Obsluz(msg, w, l);
    ::SetWindowLongPtrW(h, DWLP_USER, 0);
    d->h_ = nullptr;
    return r;
  }
  return d->Obsluz(msg, w, l);
}

// ---------------------------------------------------------------- modeless windows
void DodajOknoNiemodalne(HWND h) {
  if (h != nullptr && std::find(g_niemodalne.begin(), g_niemodalne.end(), h) == g_niemodalne.end())
    g_niemodalne.push_back(h);
}

void UsunOknoNiemodalne(HWND h) { std::erase(g_niemodalne, h); }

bool KlawiszOknaNiemodalnego(MSG& m) {
  if (g_niemodalne.empty() || m.message < WM_KEYFIRST || m.message > WM_KEYLAST) return false;
  // A key goes to the focus, which lies in the active window: the top-level
  // window above it is the one whose dialog keys these are.
  HWND okno = ::GetAncestor(m.hwnd, GA_ROOT);
  if (okno == nullptr || std::find(g_niemodalne.begin(), g_niemodalne.end(), okno) == g_niemodalne.end())
    return false;
  // On TRUE the message has already been translated and dispatched, so dispatching it again would
  // handle the key twice.
  return ::IsDialogMessageW(okno, &m) != FALSE;
}

}  // namespace vk

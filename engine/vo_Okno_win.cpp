#include "engine/vo_Okno.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr wchar_t kKlasa[] = L"Vorn6Window";
// Posted by a display timer to the popup window when its time is up; wParam is
// the timer's number.
constexpr UINT WmOkienkoCzas = WM_APP + 0x56;

using TUstawWarstwe = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

HWND Okno(void* h) { return static_cast<HWND>(h); }
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// TColor: an RGB value, or a system colour code (negative) resolved now.
COLORREF Kolor(TColor c) {
  if (c < 0) return ::GetSysColor(static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu));
  return static_cast<COLORREF>(c) & 0x00FFFFFFu;
}

bool PlikIstnieje(const std::u16string& plik) {
  const DWORD a = ::GetFileAttributesW(W(plik));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A 32-bit top-down picture whose pixels the engine can read.
HBITMAP NowyObrazek(std::int32_t w, std::int32_t h, void** piksele) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, piksele, nullptr, 0);
}

// The face the system shows its dialogs in: what the font substitution table
// gives for "MS Shell Dlg 2", or the old dialog face when it gives nothing.
std::wstring CzcionkaDialogow() {
  wchar_t nazwa[LF_FACESIZE] = {};
  DWORD bajty = sizeof nazwa;
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                     L"MS Shell Dlg 2", RRF_RT_REG_SZ, nullptr, nazwa, &bajty) == ERROR_SUCCESS &&
      nazwa[0] != L'\0') {
    return nazwa;
  }
  return L"MS Sans Serif";
}

LRESULT CALLBACK ProceduraOkienka(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(l);
    ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  if (auto* popup = reinterpret_cast<TPopupWin*>(::GetWindowLongPtrW(h, GWLP_USERDATA)))
    return popup->Obsluz(h, msg, w, l);
  return ::DefWindowProcW(h, msg, w, l);
}

}  // namespace

struct TObrazOkienka {
  HBITMAP bitmapa;
};

// ---------------------------------------------------------------- display timer

// The display timer: a thread that checks the elapsed time every few
// milliseconds and, when it is up, posts WmOkienkoCzas to the popup window, so
// the hiding runs on the main thread. Stopped, it ends without a word. The
// object lives as long as the popup holds it or its thread runs.
class TOkienkoThread {
 public:
  static std::shared_ptr<TOkienkoThread> Create(std::uint32_t ACzas, HWND okno, std::uint32_t numer) {
    auto t = std::shared_ptr<TOkienkoThread>(new TOkienkoThread(ACzas, okno, numer));
    if (t->stop_ == nullptr) return t;  // a timer that cannot be stopped never starts
    auto* wlasny = new std::shared_ptr<TOkienkoThread>(t);
    HANDLE watek = ::CreateThread(nullptr, 0, Start, wlasny, 0, nullptr);
    if (watek == nullptr) {
      delete wlasny;
    } else {
      ::CloseHandle(watek);
    }
    return t;
  }
  ~TOkienkoThread() {
    if (stop_ != nullptr) ::CloseHandle(stop_);
  }
  TOkienkoThread(const TOkienkoThread&) = delete;
  TOkienkoThread& operator=(const TOkienkoThread&) = delete;

  bool Zeruj(std::uint32_t ANowyCzas) { return licznik_.Zeruj(ANowyCzas); }
  void Zatrzymaj() {
    if (stop_ != nullptr) ::SetEvent(stop_);
  }

  void Execute() {
    for (;;) {
      if (licznik_.Sprawdz(::GetTickCount())) {
        ::PostMessageW(okno_, WmOkienkoCzas, numer_, 0);
        return;
      }
      if (::WaitForSingleObject(stop_, 5) != WAIT_TIMEOUT) return;
    }
  }

 private:
  TOkienkoThread(std::uint32_t ACzas, HWND okno, std::uint32_t numer)
      : licznik_(ACzas), okno_(okno), numer_(numer), stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  static DWORD WINAPI Start(LPVOID p) {
    std::unique_ptr<std::shared_ptr<TOkienkoThread>> wlasny(static_cast<std::shared_ptr<TOkienkoThread>*>(p));
    (*wlasny)->Execute();
    return 0;
  }

  TLicznikOkienka licznik_;
  HWND okno_;
  std::uint32_t numer_;
  HANDLE stop_;
};

// ---------------------------------------------------------------- the popup

TPopupWin::TPopupWin() {
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ProceduraOkienka;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kKlasa;
  ::RegisterClassW(&wc);  // a second engine object in the same process finds it registered

  // Looked up by name: a system without layered windows still shows popups, opaque.
  if (HMODULE user32 = ::LoadLibraryW(L"user32.dll")) {
    user32_ = user32;
    ustawWarstwe_ = reinterpret_cast<void*>(::GetProcAddress(user32, "SetLayeredWindowAttributes"));
  }
}

TPopupWin::~TPopupWin() {
  UkryjOkienko();
  if (user32_ != nullptr) ::FreeLibrary(static_cast<HMODULE>(user32_));
}

void TPopupWin::PokazObrazek(const std::u16string& plik, const TUstOkienka& ust, bool uzytkownika) {
  if (plik.empty() || !PlikIstnieje(plik)) return;
  const bool ikony = silnik_ != nullptr && silnik_->Dane().konf.ok_Pokazuj;
  // Nothing to load for a show that would be refused anyway.
  if (!okienko_.MoznaPokazac(uzytkownika, ikony)) return;
  HBITMAP bmp = static_cast<HBITMAP>(
      ::LoadImageW(nullptr, W(plik), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (bmp == nullptr) return;
  BITMAP b{};
  if (::GetObjectW(bmp, sizeof b, &b) == sizeof b && b.bmWidth > 0 && b.bmHeight != 0) {
    okienko_.Pokaz(TObrazOkienka{bmp}, b.bmWidth, std::abs(b.bmHeight), ust, uzytkownika, ikony);
  }
  ::DeleteObject(bmp);
}

void TPopupWin::PokazNapis(const std::u16string& tekst, TColor kolorTla, TColor kolorLiter, const TUstOkienka& ust,
                           bool uzytkownika) {
  if (tekst.empty()) return;
  const bool ikony = silnik_ != nullptr && silnik_->Dane().konf.ok_Pokazuj;
  if (!okienko_.MoznaPokazac(uzytkownika, ikony)) return;
  const bool przezroczysty = ust.Transparent || !uzytkownika;

  HDC ekran = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(ekran);
  const int wysokosc = -::MulDiv(8, ::GetDeviceCaps(ekran, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, ekran);
  if (dc == nullptr) return;
  HFONT czcionka = ::CreateFontW(wysokosc, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 CzcionkaDialogow().c_str());
  HGDIOBJ staraCzcionka = ::SelectObject(dc, czcionka);
  const int dlugosc = static_cast<int>(tekst.size());
  SIZE rozmiar{};
  ::GetTextExtentPoint32W(dc, W(tekst), dlugosc, &rozmiar);
  const TUkladNapisu u = UkladNapisu(rozmiar.cx, rozmiar.cy, przezroczysty);

  void* piksele = nullptr;
  HBITMAP bmp = NowyObrazek(u.W, u.H, &piksele);
  if (bmp != nullptr) {
    HGDIOBJ staryObrazek = ::SelectObject(dc, bmp);
    RECT calosc{0, 0, u.W, u.H};
    ::FillRect(dc, &calosc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HBRUSH tlo = ::CreateSolidBrush(Kolor(kolorTla));
    RECT r{u.tlo.Left, u.tlo.Top, u.tlo.Right, u.tlo.Bottom};
    ::FillRect(dc, &r, tlo);
    ::DeleteObject(tlo);
    if (u.ramka) {
      HBRUSH ramka = ::CreateSolidBrush(Kolor(kolorLiter));
      ::FrameRect(dc, &calosc, ramka);
      ::DeleteObject(ramka);
    }
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, Kolor(kolorTla));
    ::SetTextColor(dc, Kolor(kolorLiter));
    ::TextOutW(dc, u.tekst.X, u.tekst.Y, W(tekst), dlugosc);
    ::GdiFlush();
    ::SelectObject(dc, staryObrazek);
  }
  ::SelectObject(dc, staraCzcionka);
  ::DeleteObject(czcionka);
  ::DeleteDC(dc);
  if (bmp == nullptr) return;

  okienko_.Pokaz(TObrazOkienka{bmp}, u.W, u.H, ust, uzytkownika, ikony);
  ::DeleteObject(bmp);
}

void TPopupWin::PokazIkone(const std::u16string& nazwaPliku) {
  if (silnik_ == nullptr) return;
  PokazObrazek(silnik_->SciezkaIkon + nazwaPliku, silnik_->Dane().konf.ok_Ust, false);
}

void TPopupWin::UkryjOkienko() { okienko_.Ukryj(); }

std::intptr_t TPopupWin::Obsluz(void* okno, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) {
  HWND h = Okno(okno);
  switch (msg) {
    case WM_PAINT:
      if (obrazek_ != nullptr) {
        HDC dc = ::GetDC(h);
        HDC zrodlo = ::CreateCompatibleDC(dc);
        HGDIOBJ stary = ::SelectObject(zrodlo, obrazek_);
        ::BitBlt(dc, 0, 0, w_, h_, zrodlo, 0, 0, SRCCOPY);
        ::SelectObject(zrodlo, stary);
        ::DeleteDC(zrodlo);
        ::ReleaseDC(h, dc);
      }
      break;
    case WM_MOUSEACTIVATE:
      // A click on the popup leaves the active window and its focus alone.
      return MA_NOACTIVATE;
    case WM_DESTROY:
      // Destroyed from outside (by another program): the popup
      // forgets the window, its picture and its timer, and the next show
      // creates a new one.
      if (okno_ == h) {
        okno_ = nullptr;
        ZwolnijObrazek();
        okienko_.Ukryj();
      }
      return 0;
    case WmOkienkoCzas:
      okienko_.CzasMinal(static_cast<std::uint32_t>(w));
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(h, msg, w, l);
}

// ---------------------------------------------------------------- what TOkienko asks for

TProstokat TPopupWin::Pulpit() {
  RECT r{};
  ::GetWindowRect(::GetDesktopWindow(), &r);
  return TProstokat{r.left, r.top, r.right, r.bottom};
}

bool TPopupWin::OknoIstnieje() { return okno_ != nullptr; }

bool TPopupWin::UmiescOkno(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (okno_ != nullptr) {
    ::MoveWindow(Okno(okno_), x, y, w, h, TRUE);
  } else {
    // Never activated: the keys the user types next belong to the program they
    // were typing in, and conditions that ask for the foreground program must
    // not find the engine's own popup there.
    okno_ = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kKlasa, L"", WS_POPUP, x, y, w, h,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (okno_ == nullptr) return false;
  }
  w_ = w;
  h_ = h;
  return true;
}

void TPopupWin::Wyswietl(const TObrazOkienka& obraz, bool przezroczyste) {
  HWND h = Okno(okno_);
  // The stored picture, at the size of what it is to hold.
  if (obrazek_ != nullptr) {
    BITMAP b{};
    ::GetObjectW(obrazek_, sizeof b, &b);
    if (b.bmWidth != w_ || b.bmHeight != h_) ZwolnijObrazek();
  }
  if (obrazek_ == nullptr) {
    void* piksele = nullptr;
    obrazek_ = NowyObrazek(w_, h_, &piksele);
    piksele_ = static_cast<const std::uint32_t*>(piksele);
  }
  if (obrazek_ != nullptr) {
    HDC cel = ::CreateCompatibleDC(nullptr);
    HDC zrodlo = ::CreateCompatibleDC(nullptr);
    HGDIOBJ staryCel = ::SelectObject(cel, obrazek_);
    HGDIOBJ stareZrodlo = ::SelectObject(zrodlo, obraz.bitmapa);
    ::BitBlt(cel, 0, 0, w_, h_, zrodlo, 0, 0, SRCCOPY);
    ::SelectObject(zrodlo, stareZrodlo);
    ::SelectObject(cel, staryCel);
    ::DeleteDC(zrodlo);
    ::DeleteDC(cel);
    ::GdiFlush();
  }

  LONG_PTR styl = ::GetWindowLongPtrW(h, GWL_EXSTYLE);
  const auto ustawWarstwe = reinterpret_cast<TUstawWarstwe>(ustawWarstwe_);
  if (przezroczyste && ustawWarstwe != nullptr && piksele_ != nullptr) {
    const std::uint32_t p = piksele_[static_cast<std::size_t>(h_ - 1) * static_cast<std::size_t>(w_)];
    const COLORREF klucz = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    ::SetWindowLongPtrW(h, GWL_EXSTYLE, styl | WS_EX_LAYERED);
    ustawWarstwe(h, klucz, 255, LWA_COLORKEY);
  } else {
    ::SetWindowLongPtrW(h, GWL_EXSTYLE, styl & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
  }
  styl = ::GetWindowLongPtrW(h, GWL_EXSTYLE);
  ::SetWindowLongPtrW(h, GWL_EXSTYLE, styl | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);

  ::ShowWindow(h, SW_SHOWNOACTIVATE);
  ::SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::UpdateWindow(h);
  ::SendMessageW(h, WM_PAINT, 0, 0);
}

void TPopupWin::ZniszczOkno() {
  HWND h = Okno(okno_);
  okno_ = nullptr;  // before WM_DESTROY, which then knows the popup asked for it
  ::ShowWindow(h, SW_HIDE);
  ::DestroyWindow(h);
  ZwolnijObrazek();
}

void TPopupWin::ZwolnijObrazek() {
  if (obrazek_ != nullptr) ::DeleteObject(static_cast<HBITMAP>(obrazek_));
  obrazek_ = nullptr;
  piksele_ = nullptr;
}

void TPopupWin::StartZegara(std::uint32_t ms, std::uint32_t numer) {
  if (zegar_) zegar_->Zatrzymaj();
  zegar_ = TOkienkoThread::Create(ms, Okno(okno_), numer);
}

bool TPopupWin::ZerujZegar(std::uint32_t ms) { return zegar_ && zegar_->Zeruj(ms); }

void TPopupWin::ZatrzymajZegar() {
  if (!zegar_) return;
  zegar_->Zatrzymaj();
  zegar_.reset();
}

/*
 * Wraps a child window around a C++ object and paints it from that object's fields. The window
 * procedure finds the object through the window's user data and hands it each message; setters
 * change a field and ask for a repaint, which ends in RysujDo. RysujDo draws the upright caption
 * off screen, turns it, lays it over the parent's background when transparent, and copies the
 * result out once. The object owns its font and its window, but the parent may destroy the window
 * first, so FOkno is set and cleared by the messages themselves.
 */
#include "support/RVLabel.h"

#include <windows.h>

#include "support/pf_graf_win.h"

namespace {

constexpr wchar_t kKlasa[] = L"VornRVLabel";

HWND Okno(void* h) { return static_cast<HWND>(h); }

// Messages that arrive before WM_NCCREATE, or after the user data is cleared, find no object and
// get the default handling.
LRESULT CALLBACK ProceduraEtykiety(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCCREATE) {
    // lpCreateParams is the this pointer that Utworz gives to CreateWindowExW.
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(l);
    ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  if (auto* etykieta = reinterpret_cast<TRVLabel*>(::GetWindowLongPtrW(h, GWLP_USERDATA)))
    return static_cast<LRESULT>(etykieta->Obsluz(h, msg, w, l));
  return ::DefWindowProcW(h, msg, w, l);
}

// The static result is worked out once, on the first call, and kept: a failed registration is not
// tried again. A class that already exists counts as success.
bool ZarejestrujKlase() {
  static const bool zarejestrowana = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // The text's position depends on the window's size, so a change of either dimension must
    // repaint the whole label.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ProceduraEtykiety;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kKlasa;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return zarejestrowana;
}

// The face of the system's message font, which dialogs use.
std::wstring TwarzKomunikatow() {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof m;
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0) && m.lfMessageFont.lfFaceName[0] != 0)
    return m.lfMessageFont.lfFaceName;
  return L"MS Shell Dlg 2";
}

// Copies the part of the parent that lies under the label, as the parent
// would paint it, into a picture of the label's size.
void TloRodzica(HWND okno, TBitmapa24& cel) {
  const HWND rodzic = ::GetParent(okno);
  if (!rodzic) return;
  // The label's corner in the parent's client coordinates. For a label at (10, 40) the origin
  // below becomes (-10, -40), so the parent's pixel (10, 40) lands on (0, 0) of the picture.
  POINT p{0, 0};
  ::MapWindowPoints(okno, rodzic, &p, 1);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = cel.Szer();
  // A negative height makes the rows run from top to bottom, so row y starts at y * width; at 32
  // bits a pixel the rows need no padding.
  bi.bmiHeader.biHeight = -cel.Wys();
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::uint32_t* piksele = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&piksele), nullptr, 0);
  if (dc && bmp && piksele) {
    const HGDIOBJ stara = ::SelectObject(dc, bmp);
    ::SetViewportOrgEx(dc, -p.x, -p.y, nullptr);
    ::SendMessageW(rodzic, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::SendMessageW(rodzic, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    // GDI may queue its drawing, so the pixels may be read directly only after the GdiFlush above.
    for (int y = 0; y < cel.Wys(); ++y)
      for (int x = 0; x < cel.Szer(); ++x) {
        const std::uint32_t v = piksele[y * cel.Szer() + x];
        // Swaps red and blue, from the DIB's 0x00RRGGBB to 0x00BBGGRR: 0x00112233 becomes
        // 0x00332211.
        cel.UstawPiksel(x, y, ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16));
      }
    ::SelectObject(dc, stara);
  }
  if (bmp) ::DeleteObject(bmp);
  if (dc) ::DeleteDC(dc);
}

}  // namespace

TRVLabel::TRVLabel() = default;

TRVLabel::~TRVLabel() {
  // FOkno is still set only if the window was not destroyed before. Clearing the user data first
  // keeps the messages of DestroyWindow away from an object that is being torn down.
  if (FOkno) {
    ::SetWindowLongPtrW(Okno(FOkno), GWLP_USERDATA, 0);
    ::DestroyWindow(Okno(FOkno));
  }
  if (FCzcionka) ::DeleteObject(static_cast<HFONT>(FCzcionka));
}

bool TRVLabel::Utworz(void* rodzic, std::int32_t x, std::int32_t y, std::int32_t szer, std::int32_t wys,
                      std::int32_t id) {
  // A label has one window at a time: a second call returns false and leaves the first window as
  // it is.
  if (FOkno || !ZarejestrujKlase()) return false;
  // Stored before the window is made, because CreateWindowExW already sends messages that use
  // these fields.
  FX = x;
  FY = y;
  FSzer = szer;
  FWys = wys;
  const HWND h = ::CreateWindowExW(0, kKlasa, reinterpret_cast<const wchar_t*>(FCaption.c_str()),
                                   WS_CHILD | WS_VISIBLE, x, y, szer, wys, Okno(rodzic),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), this);
  if (!h) return false;
  FOkno = h;
  // The font waits for the window, whose DPI it needs.
  OdtworzCzcionke();
  return true;
}

std::uint32_t TRVLabel::DpiOkna() const {
  // A DPI set by UstawDpi wins, then the window's own, then the screen's, and 96 if even that is
  // unknown.
  if (FDpi != 0) return FDpi;
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up at run time, once, because older Windows versions lack this function; a direct
  // import would keep the program from starting there.
  static const auto dpiOkna = reinterpret_cast<TGetDpiForWindow>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (FOkno && dpiOkna) {
    if (const UINT d = dpiOkna(Okno(FOkno))) return d;
  }
  HDC ekran = ::GetDC(nullptr);
  const int d = ::GetDeviceCaps(ekran, LOGPIXELSY);
  ::ReleaseDC(nullptr, ekran);
  return d > 0 ? static_cast<std::uint32_t>(d) : 96u;
}

void TRVLabel::OdtworzCzcionke() {
  const std::uint32_t dpi = DpiOkna();
  LOGFONTW lf{};
  // A negative height asks for the character height without internal leading. 8 points at 96 DPI
  // give 8 * 96 / 72, rounded to 11, so -11; at 144 DPI it is -16.
  lf.lfHeight = -::MulDiv(FFont.Rozmiar, static_cast<int>(dpi), 72);
  lf.lfWeight = FFont.Pogrubiona ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = FFont.Kursywa ? TRUE : FALSE;
  lf.lfUnderline = FFont.Podkreslona ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  const std::wstring twarz =
      FFont.Nazwa.empty() ? TwarzKomunikatow() : std::wstring(FFont.Nazwa.begin(), FFont.Nazwa.end());
  // Cuts a long name to 31 characters and always ends it with a null, as the fixed-size field
  // needs.
  lstrcpynW(lf.lfFaceName, twarz.c_str(), LF_FACESIZE);
  if (FCzcionka) ::DeleteObject(static_cast<HFONT>(FCzcionka));
  FCzcionka = ::CreateFontIndirectW(&lf);
  // Remembered so that RysujDo can tell when the DPI has changed and the font is out of date.
  FDpiCzcionki = dpi;
}

// UpdateWindow sends WM_PAINT before it returns, so a setter called on a visible label paints
// within the call, once for each changed property.
void TRVLabel::Odswiez() {
  if (!FOkno) return;
  ::InvalidateRect(Okno(FOkno), nullptr, FALSE);
  ::UpdateWindow(Okno(FOkno));
}

void TRVLabel::Uniewaznij() {
  if (FOkno) ::InvalidateRect(Okno(FOkno), nullptr, FALSE);
}

// An equal value returns early and costs no repaint. The field is assigned before Odswiez because
// the painting reads it at once.
#define VORN_SETTER(nazwa, typ, pole)     \
  void TRVLabel::nazwa(typ v) {           \
    if (pole == v) return;                \
    pole = v;                             \
    Odswiez();                            \
  }
VORN_SETTER(UstawKolorLiter1, TColor, FKolorLiter1)
VORN_SETTER(UstawKolorLiter2, TColor, FKolorLiter2)
VORN_SETTER(UstawKolorTla1, TColor, FKolorTla1)
VORN_SETTER(UstawKolorTla2, TColor, FKolorTla2)
VORN_SETTER(UstawKolorTransparentL, TColor, FKolorTransparentL)
VORN_SETTER(UstawKolorTransparentT, TColor, FKolorTransparentT)
VORN_SETTER(UstawTypGradientuTla, TPF_TypGradientu, FTypGradientuTla)
VORN_SETTER(UstawTypGradientuLiter, TPF_TypGradientu, FTypGradientuLiter)
VORN_SETTER(UstawPrzesTekstuX, std::int32_t, FPrzesTekstuX)
VORN_SETTER(UstawPrzesTekstuY, std::int32_t, FPrzesTekstuY)
VORN_SETTER(UstawAlignment, TAlignment, FAlignment)
VORN_SETTER(UstawLayout, TTextLayout, FLayout)
VORN_SETTER(UstawWordWrap, bool, FWordWrap)
VORN_SETTER(UstawTransparent, bool, FTransparent)
#undef VORN_SETTER

void TRVLabel::UstawObrot(TPF_BMPObrot o) {
  if (FObrot == o) return;
  FObrot = o;
  Uniewaznij();
}

void TRVLabel::UstawCaption(const std::u16string& s) {
  if (FCaption == s) return;
  FCaption = s;
  // Painting uses FCaption; the window text is a copy kept in step with it.
  if (FOkno) ::SetWindowTextW(Okno(FOkno), reinterpret_cast<const wchar_t*>(FCaption.c_str()));
  Odswiez();
}

void TRVLabel::UstawFont(const TRVFont& f) {
  if (FFont == f) return;
  FFont = f;
  if (FOkno) OdtworzCzcionke();
  Odswiez();
}

void TRVLabel::UstawDpi(std::uint32_t dpi) {
  if (FDpi == dpi) return;
  FDpi = dpi;
  if (FOkno) OdtworzCzcionke();
  Odswiez();
}

void TRVLabel::UstawRozmiar(std::int32_t x, std::int32_t y, std::int32_t szer, std::int32_t wys) {
  FX = x;
  FY = y;
  FSzer = szer;
  FWys = wys;
  // Without a window the numbers still count, since RysujDo takes its size from them, but Utworz
  // replaces them with its own arguments.
  if (FOkno) ::MoveWindow(Okno(FOkno), x, y, szer, wys, TRUE);
}

void TRVLabel::RysujDo(void* dcUchwyt) {
  const HDC dc = static_cast<HDC>(dcUchwyt);
  if (FSzer <= 0 || FWys <= 0) return;
  if (!FCzcionka || FDpiCzcionki != DpiOkna()) OdtworzCzcionke();
  const auto font = static_cast<HFONT>(FCzcionka);

  // The text is drawn upright and turned afterwards, so a quarter turn swaps the sides of the work
  // picture: a label of 65 x 19 at ob90 is drawn as 19 x 65.
  const bool poprzecznie = FObrot == ob90 || FObrot == ob270;
  const std::int32_t szer = poprzecznie ? FWys : FSzer;
  const std::int32_t wys = poprzecznie ? FSzer : FWys;
  const COLORREF kluczT = KolorRGB(FKolorTransparentT);
  TBitmapa24 praca(szer, wys, kluczT);

  SIZE tekst{0, 0};
  {
    // The size is measured in a memory DC, so the caller's DC keeps its own font.
    HDC pomiar = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ stara = ::SelectObject(pomiar, font);
    tekst = RozmiarTekstu(pomiar, FCaption);
    ::SelectObject(pomiar, stara);
    ::DeleteDC(pomiar);
  }
  const TPoint p =
      PozycjaTekstuEtykiety(FAlignment, FLayout, szer, wys, tekst.cx, tekst.cy, FPrzesTekstuX, FPrzesTekstuY);
  // Plain letters take the font's colour; KolorLiter1 counts only when the letters have a
  // gradient.
  const TColor litery1 = FTypGradientuLiter != tgBrak ? FKolorLiter1 : FFont.Kolor;
  // Mind the argument order: the second colour comes before the first, and Y before X.
  RysujTekstGradient(praca, font, FCaption, RECT{0, 0, szer, wys}, FWordWrap, FTransparent, FTypGradientuLiter,
                     FTypGradientuTla, FKolorTransparentT, FKolorTransparentL, FKolorTla2, FKolorTla1, FKolorLiter2,
                     litery1, p.Y, p.X);

  TBitmapa24 obraz;
  if (FObrot == ob0)
    obraz = std::move(praca);
  else
    ObrocBitmape(praca, obraz, FObrot);

  if (FTransparent) {
    // The work colour is see-through: what the parent paints under the label shows there.
    TBitmapa24 tlo(FSzer, FWys, kluczT);
    // Without a window there is no parent to ask, so the key colour stays under the label.
    if (FOkno) TloRodzica(Okno(FOkno), tlo);
    NalozBitmape(tlo, 0, 0, obraz, kluczT);
    obraz = std::move(tlo);
  }
  // One blit of the finished picture: nothing half-drawn reaches the screen.
  RysujBitmape(dc, 0, 0, obraz, nullptr);
}

// Cases that break still reach DefWindowProcW, which creation and destruction need; those that
// return are fully handled here.
std::intptr_t TRVLabel::Obsluz(void* oknoUchwyt, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) {
  const HWND h = Okno(oknoUchwyt);
  switch (msg) {
    case WM_NCCREATE:
      // Set here, not only in Utworz, so that later messages sent during creation already find the
      // handle.
      FOkno = h;
      break;
    case WM_ERASEBKGND:
      // Claims the background is erased: RysujDo covers the whole area, and erasing first would
      // flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = ::BeginPaint(h, &ps);
      RysujDo(dc);
      ::EndPaint(h, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      RysujDo(reinterpret_cast<void*>(w));
      return 0;
    case WM_SIZE:
      FSzer = LOWORD(l);
      FWys = HIWORD(l);
      ::InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_MOVE:
      // The coordinates are signed 16-bit values: x = -5 arrives as 65531, and the cast to short
      // restores -5.
      FX = static_cast<short>(LOWORD(l));
      FY = static_cast<short>(HIWORD(l));
      // A transparent label shows the parent's picture at its old place until it is painted again.
      if (FTransparent) ::InvalidateRect(h, nullptr, FALSE);
      return 0;
    case 0x02E3:  // WM_DPICHANGED_AFTERPARENT
      OdtworzCzcionke();
      ::InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
      // The window may go down with its parent; with FOkno cleared the destructor will not destroy
      // it a second time.
      FOkno = nullptr;
      break;
    default:
      break;
  }
  return ::DefWindowProcW(h, msg, static_cast<WPARAM>(w), static_cast<LPARAM>(l));
}

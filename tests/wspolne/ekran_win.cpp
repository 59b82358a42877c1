/*
 * Turns GDI bitmaps into rows of COLORREF and paints the checkerboard window that such rows can be
 * compared with. A file or a screen rectangle first becomes an HBITMAP, which one shared routine
 * then reads out as 32-bit pixels. The painting goes the other way, from a formula through a
 * 32-bit buffer to the window, and both directions use the same top-down header.
 */
#include "tests/wspolne/ekran_win.h"

#include <cstdint>
#include <cstdlib>

namespace vorn::test {

BITMAPINFO Dib32(int szer, int wys) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = szer;
  // A negative height makes the rows run from the top; with a positive one row 0 would be the
  // bottom row.
  bi.bmiHeader.biHeight = -wys;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  return bi;
}

namespace {

// GetDIBits requires that bmp is not selected into a device context when this is called.
std::vector<std::vector<COLORREF>> Piksele(HDC dc, HBITMAP bmp, int w, int h) {
  BITMAPINFO bi = Dib32(w, h);
  std::vector<std::uint32_t> bity(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  ::GetDIBits(dc, bmp, 0, static_cast<UINT>(h), bity.data(), &bi, DIB_RGB_COLORS);
  std::vector<std::vector<COLORREF>> wynik(static_cast<std::size_t>(h), std::vector<COLORREF>(static_cast<std::size_t>(w)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = bity[static_cast<std::size_t>(y * w + x)];
      // The DIB word has red in bits 16 to 23, a COLORREF has it in the low byte, so red and blue
      // change places.
      wynik[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
  return wynik;
}

}  // namespace

std::vector<std::vector<COLORREF>> CzytajBmp(const std::wstring& plik) {
  HBITMAP bmp = static_cast<HBITMAP>(
      ::LoadImageW(nullptr, plik.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (bmp == nullptr) return {};
  BITMAP b{};
  ::GetObjectW(bmp, sizeof b, &b);
  HDC dc = ::GetDC(nullptr);
  auto wynik = Piksele(dc, bmp, b.bmWidth, std::abs(b.bmHeight));
  ::ReleaseDC(nullptr, dc);
  ::DeleteObject(bmp);
  return wynik;
}

std::vector<std::vector<COLORREF>> Zrzut(RECT r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC ekran = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(ekran);
  HBITMAP bmp = ::CreateCompatibleBitmap(ekran, w, h);
  // The old object is selected back before Piksele runs, which frees bmp for GetDIBits and for
  // deletion.
  HGDIOBJ stary = ::SelectObject(dc, bmp);
  ::BitBlt(dc, 0, 0, w, h, ekran, r.left, r.top, SRCCOPY);
  ::SelectObject(dc, stary);
  auto wynik = Piksele(dc, bmp, w, h);
  ::DeleteObject(bmp);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, ekran);
  return wynik;
}


// Cell numbers are added and their parity picks the colour: (0, 0) gives 0, yellow; (3, 0) gives
// 1, cyan; (3, 3) gives 2, yellow again.
std::uint32_t Szachownica(int x, int y) { return ((x / 3 + y / 3) & 1) ? RGB(0, 255, 255) : RGB(255, 255, 0); }

namespace {

void RysujSzachownice(HWND h, HDC dc) {
  RECT r{};
  ::GetClientRect(h, &r);
  if (r.right <= 0 || r.bottom <= 0) return;
  std::vector<std::uint32_t> bity(static_cast<std::size_t>(r.right) * static_cast<std::size_t>(r.bottom));
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) {
      const COLORREF c = Szachownica(x, y);
      bity[static_cast<std::size_t>(y * r.right + x)] = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
    }
  const BITMAPINFO bi = Dib32(r.right, r.bottom);
  ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(r.right), static_cast<DWORD>(r.bottom), 0, 0, 0,
                      static_cast<UINT>(r.bottom), bity.data(), &bi, DIB_RGB_COLORS);
}

// WM_ERASEBKGND and WM_PRINTCLIENT both carry the device context in wParam, so one branch serves
// them. Returning 1 tells the system that the background is already erased.
LRESULT CALLBACK ProceduraSzachownicy(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
      RysujSzachownice(h, reinterpret_cast<HDC>(w));
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      RysujSzachownice(h, ::BeginPaint(h, &ps));
      ::EndPaint(h, &ps);
      return 0;
    }
    default:
      return ::DefWindowProcW(h, msg, w, l);
  }
}

}  // namespace

HWND OknoSzachownicy(int szer, int wys) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ProceduraSzachownicy;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VornTestSzachownica";
  ::RegisterClassExW(&wc);
  // The window is created by class name, so a second call, whose registration fails because the
  // class exists, still finds it.
  HWND h = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, szer, wys, nullptr, nullptr,
                             wc.hInstance, nullptr);
  if (h == nullptr) return nullptr;
  ::ShowWindow(h, SW_SHOWNOACTIVATE);
  ::UpdateWindow(h);
  return h;
}

}  // namespace vorn::test

/*
 * Carries text to and from the Windows clipboard and opens the file dialog for configuration
 * files. Both clipboard functions open it through OtworzSchowek and close it again before they
 * return, since no other program can open it in the meantime.
 */
#include "configurator/vk_Schowek_win.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

#include "configurator/vk_OknaSystemu_win.h"
#include "configurator/vk_Okno_win.h"

namespace vk {

namespace {

constexpr std::u16string_view FiltrDanych = u"Konfiguracja Vorna (*.dat)|*.dat|Wszystkie pliki (*.*)|*.*|";
constexpr std::u16string_view NazwaEksportu = u"polecenie.dat";

// Another program may hold the clipboard for a moment.
bool OtworzSchowek(HWND wlasciciel) {
  // Ten tries with 10 ms after each failure: a busy clipboard holds the caller for about 100 ms at
  // least, then the call gives up.
  for (int proba = 0; proba < 10; ++proba) {
    if (::OpenClipboard(wlasciciel)) return true;
    ::Sleep(10);
  }
  return false;
}

}  // namespace

std::optional<std::u16string> CzytajSchowek(HWND wlasciciel) {
  if (!OtworzSchowek(wlasciciel)) return std::nullopt;
  std::optional<std::u16string> wynik;
  if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const char16_t*>(::GlobalLock(h))) {
      // The block may be larger than its text, and need not end in NUL.
      const std::size_t n = ::GlobalSize(h) / sizeof(char16_t);
      wynik = std::u16string(p, std::find(p, p + n, u'\0'));
      ::GlobalUnlock(h);
    }
  }
  ::CloseClipboard();
  return wynik;
}

bool ZapiszSchowek(HWND wlasciciel, std::u16string_view tekst) {
  // One character more than the text, for the closing NUL; SetClipboardData requires a movable
  // block.
  HGLOBAL blok = ::GlobalAlloc(GMEM_MOVEABLE, (tekst.size() + 1) * sizeof(char16_t));
  if (blok == nullptr) return false;
  auto* p = static_cast<char16_t*>(::GlobalLock(blok));
  std::memcpy(p, tekst.data(), tekst.size() * sizeof(char16_t));
  p[tekst.size()] = u'\0';
  ::GlobalUnlock(blok);
  // The clipboard is opened only once the block is filled, so a failed allocation leaves its old
  // content in place.
  if (!OtworzSchowek(wlasciciel)) {
    ::GlobalFree(blok);
    return false;
  }
  ::EmptyClipboard();
  const bool ok = ::SetClipboardData(CF_UNICODETEXT, blok) != nullptr;
  ::CloseClipboard();
  if (!ok) ::GlobalFree(blok);  // the clipboard owns it only when it took it
  return ok;
}

std::optional<std::u16string> WybierzPlikDanych(HWND wlasciciel, bool zapis, std::u16string& katalog) {
  return WybierzPlikSystemu(wlasciciel, zapis, FiltrDanych, zapis ? NazwaEksportu : std::u16string_view(), katalog,
                            L"dat", zapis ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
}

}  // namespace vk

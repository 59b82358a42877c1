#include "support/pf_Pliki_win.h"

namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// The system's text of an error, without the line break it ends with.
std::u16string TekstSystemu(DWORD kod) {
  wchar_t* bufor = nullptr;
  const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, kod, 0, reinterpret_cast<wchar_t*>(&bufor), 0, nullptr);
  std::u16string tekst;
  if (n > 0 && bufor != nullptr) tekst.assign(bufor, bufor + n);
  if (bufor != nullptr) ::LocalFree(bufor);
  while (!tekst.empty() && (tekst.back() == u'\n' || tekst.back() == u'\r' || tekst.back() == u' ')) tekst.pop_back();
  if (tekst.empty()) {
    const std::string s = "Error " + std::to_string(kod);
    tekst.assign(s.begin(), s.end());
  }
  return tekst;
}

[[noreturn]] void Rzuc(DWORD kod) { throw TBladPliku(TekstSystemu(kod), kod); }

struct TUchwyt {
  HANDLE h;
  ~TUchwyt() {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

// Another program holds the file for a moment: the engine reloading, a virus
// scanner, a sync client. A file held without delete sharing makes the replace
// fail with "access denied", which a real lack of rights gives as well; trying
// again for a second costs that case nothing.
bool Chwilowy(DWORD kod) {
  return kod == ERROR_SHARING_VIOLATION || kod == ERROR_LOCK_VIOLATION || kod == ERROR_ACCESS_DENIED;
}

// The file opened for reading, sharing it with every other reader and writer;
// INVALID_HANDLE_VALUE when nothing of that name exists.
HANDLE OtworzDoCzytania(const std::u16string& sciezka) {
  const DWORD atr = ::GetFileAttributesW(W(sciezka));
  if (atr == INVALID_FILE_ATTRIBUTES) {
    const DWORD kod = ::GetLastError();
    if (kod == ERROR_FILE_NOT_FOUND || kod == ERROR_PATH_NOT_FOUND) return INVALID_HANDLE_VALUE;
    Rzuc(kod);
  }
  // A folder cannot be opened as a file; the system says so in its own words.
  if (atr & FILE_ATTRIBUTE_DIRECTORY) Rzuc(ERROR_ACCESS_DENIED);
  const HANDLE h = ::CreateFileW(W(sciezka), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD kod = ::GetLastError();
    if (kod != ERROR_FILE_NOT_FOUND) Rzuc(kod);  // else removed in between
  }
  return h;
}

}  // namespace

std::optional<std::string> TPlikiWin::Czytaj(const std::u16string& sciezka) {
  TUchwyt f{OtworzDoCzytania(sciezka)};
  if (f.h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bajty;
  // Room for the whole file at once: growing by doubling would copy it several
  // times into fresh memory. A file that grows meanwhile is still read to its end.
  LARGE_INTEGER rozmiar{};
  if (::GetFileSizeEx(f.h, &rozmiar) && rozmiar.QuadPart > 0 && rozmiar.QuadPart < (LONGLONG{1} << 40))
    bajty.reserve(static_cast<std::size_t>(rozmiar.QuadPart));
  char bufor[65536];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(f.h, bufor, sizeof bufor, &n, nullptr)) Rzuc(::GetLastError());
    if (n == 0) break;
    bajty.append(bufor, n);
  }
  return bajty;
}

std::optional<TTrescPliku> TPlikiWin::CzytajDoWgladu(const std::u16string& sciezka) {
  TUchwyt f{OtworzDoCzytania(sciezka)};
  if (f.h == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER rozmiar{};
  if (!::GetFileSizeEx(f.h, &rozmiar)) Rzuc(::GetLastError());
  // The file's pages as the system holds them: nothing is copied, and pages
  // already in memory cost no fresh memory each. An empty file cannot be
  // mapped, nor one larger than the address space takes.
  if (rozmiar.QuadPart == 0) return TTrescPliku{};
  if (static_cast<ULONGLONG>(rozmiar.QuadPart) >= (ULONGLONG{1} << 40)) return IPliki::CzytajDoWgladu(sciezka);
  // Mapped at exactly the size just read: a file cut short in between is not
  // mapped at all (it is read as usual), and while the view lives the system
  // keeps the file from being cut below it.
  const HANDLE mapa = ::CreateFileMappingW(f.h, nullptr, PAGE_READONLY, static_cast<DWORD>(rozmiar.QuadPart >> 32),
                                           static_cast<DWORD>(rozmiar.QuadPart & 0xFFFFFFFF), nullptr);
  if (mapa == nullptr) return IPliki::CzytajDoWgladu(sciezka);
  const void* widok = ::MapViewOfFile(mapa, FILE_MAP_READ, 0, 0, 0);
  ::CloseHandle(mapa);  // the view keeps the mapping
  if (widok == nullptr) return IPliki::CzytajDoWgladu(sciezka);
  std::shared_ptr<const void> wlasciciel(widok, [](const void* p) { ::UnmapViewOfFile(p); });
  return TTrescPliku{std::string_view(static_cast<const char*>(widok), static_cast<std::size_t>(rozmiar.QuadPart)),
                     std::move(wlasciciel)};
}

std::int64_t TPlikiWin::CzasZapisu(const std::u16string& sciezka) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  if (!::GetFileAttributesExW(W(sciezka), GetFileExInfoStandard, &d)) return 0;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(d.ftLastWriteTime.dwHighDateTime) << 32) |
                                   d.ftLastWriteTime.dwLowDateTime);
}

bool TPlikiWin::JestFolder(const std::u16string& sciezka) {
  const DWORD atr = ::GetFileAttributesW(W(sciezka));
  return atr != INVALID_FILE_ATTRIBUTES && (atr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void TPlikiWin::ZapiszNaDysk(const std::u16string& sciezka, std::string_view bajty, bool tylkoNowy) {
  TUchwyt f{::CreateFileW(W(sciezka), GENERIC_WRITE, 0, nullptr, tylkoNowy ? CREATE_NEW : CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) Rzuc(::GetLastError());
  const char* p = bajty.data();
  std::size_t zostalo = bajty.size();
  while (zostalo > 0) {
    const DWORD kawalek = zostalo > (1u << 30) ? (1u << 30) : static_cast<DWORD>(zostalo);
    DWORD n = 0;
    if (!::WriteFile(f.h, p, kawalek, &n, nullptr) || n == 0) Rzuc(::GetLastError());
    p += n;
    zostalo -= n;
  }
  // Closing leaves the data in the cache; a power cut before the cache reaches
  // the disk would leave the renamed file full of zeros.
  if (!Splucz(f.h)) Rzuc(::GetLastError());
  const HANDLE h = f.h;
  f.h = INVALID_HANDLE_VALUE;
  if (!::CloseHandle(h)) Rzuc(::GetLastError());
}

bool TPlikiWin::Zamien(const std::u16string& nowy, const std::u16string& cel, bool ostatniaProba) {
  if (::MoveFileExW(W(nowy), W(cel), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD kod = ::GetLastError();
  if (!ostatniaProba && Chwilowy(kod)) return false;
  Rzuc(kod);
}

void TPlikiWin::Usun(const std::u16string& sciezka) noexcept { ::DeleteFileW(W(sciezka)); }

void TPlikiWin::Czekaj(unsigned ms) { ::Sleep(ms); }

bool TPlikiWin::Splucz(void* plik) { return ::FlushFileBuffers(static_cast<HANDLE>(plik)) != FALSE; }


IPliki& PlikiSystemuWin() {
  static TPlikiWin pliki;
  return pliki;
}

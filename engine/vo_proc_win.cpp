#include "engine/vo_proc.h"

#include <optional>

#include <winsock2.h>
#include <windows.h>

#include <iphlpapi.h>
#include <mmsystem.h>
#include <tlhelp32.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/vo_rozk.h"

std::u16string NazwaProcesuOkna(TUchwyt okno) {
  HWND h = reinterpret_cast<HWND>(okno);
  if (h == nullptr || !::IsWindow(h)) return {};
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);

  HANDLE migawka = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (migawka == INVALID_HANDLE_VALUE) return {};
  PROCESSENTRY32W wpis{};
  wpis.dwSize = sizeof wpis;
  bool znaleziony = false;
  for (BOOL ok = ::Process32FirstW(migawka, &wpis); ok; ok = ::Process32NextW(migawka, &wpis)) {
    if (wpis.th32ProcessID == pid) {
      znaleziony = true;
      break;
    }
  }
  ::CloseHandle(migawka);
  if (!znaleziony) return {};
  if (pid == 0) return u"System Idle Process";

  // The limited right is granted for far more processes (elevated ones, other
  // sessions) than the right to read a process's memory, and it is all the
  // full image name needs.
  std::u16string wynik;
  if (HANDLE proces = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
    std::wstring bufor(32768, L'\0');
    DWORD n = static_cast<DWORD>(bufor.size());
    if (::QueryFullProcessImageNameW(proces, 0, bufor.data(), &n) && n > 0) {
      wynik.assign(bufor.begin(), bufor.begin() + n);
    }
    ::CloseHandle(proces);
  }
  if (wynik.empty()) {
    const std::size_t n = ::wcsnlen(wpis.szExeFile, MAX_PATH);
    wynik.assign(wpis.szExeFile, wpis.szExeFile + n);
  }
  return wynik;
}

bool CzyWygaszaczPracuje() {
  BOOL pracuje = FALSE;
  return ::SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &pracuje, 0) && pracuje != FALSE;
}

std::u16string LokalnyAdresIP() {
  constexpr ULONG flagi = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  std::vector<unsigned char> bufor(16 * 1024);
  ULONG rozmiar = static_cast<ULONG>(bufor.size());
  ULONG r = ERROR_BUFFER_OVERFLOW;
  // The list may grow between the two calls; a few rounds settle it.
  for (int i = 0; i < 4 && r == ERROR_BUFFER_OVERFLOW; ++i) {
    bufor.resize(rozmiar);
    r = ::GetAdaptersAddresses(AF_INET, flagi, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(bufor.data()),
                               &rozmiar);
  }
  if (r != NO_ERROR) return {};
  for (auto* a = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(bufor.data()); a != nullptr; a = a->Next) {
    if (a->IfType == IF_TYPE_SOFTWARE_LOOPBACK || (a->Flags & IP_ADAPTER_RECEIVE_ONLY) != 0) continue;
    for (const IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u != nullptr; u = u->Next) {
      const SOCKADDR* s = u->Address.lpSockaddr;
      if (s == nullptr || s->sa_family != AF_INET || u->DadState != IpDadStatePreferred) continue;
      const auto* b = reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in*>(s)->sin_addr);
      std::u16string tekst;
      for (int k = 0; k < 4; ++k) {
        if (k > 0) tekst += u'.';
        for (char c : std::to_string(b[k])) tekst += static_cast<char16_t>(c);
      }
      return tekst;
    }
  }
  return {};
}

TServicesWin::~TServicesWin() {
  if (oknoPomocnicze_ != nullptr) ::DestroyWindow(static_cast<HWND>(oknoPomocnicze_));
}

void TServicesWin::SterujCD(const std::u16string& naped, TCDCommand cmd) {
  std::u16string dysk;
  if (!otwarteNapedy_.Przelicz(naped, cmd, dysk, cmd)) return;
  // No wait flags: the door moves on its own time, the action does not wait.
  MCI_OPEN_PARMSW otworz{};
  otworz.lpstrDeviceType = L"CDAudio";
  otworz.lpstrElementName = reinterpret_cast<const wchar_t*>(dysk.c_str());
  const MCIERROR blad =
      ::mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&otworz));
  // A failed open may still leave a number in the record; the commands then go
  // to no device rather than to one that someone else opened.
  const MCIDEVICEID urzadzenie = blad == 0 ? otworz.wDeviceID : 0;
  ::mciSendCommandW(urzadzenie, MCI_SET, cmd == cdcOpen ? MCI_SET_DOOR_OPEN : MCI_SET_DOOR_CLOSED, 0);
  ::mciSendCommandW(urzadzenie, MCI_CLOSE, 0, 0);
}

// The system reads and writes the ramp as one block of 3 × 256 words.
static_assert(sizeof(TRampaGamma) == 3 * 256 * sizeof(WORD));

int TServicesWin::PodajJasnosc() {
  HDC dc = ::GetDC(nullptr);
  if (dc == nullptr) return 0;
  TRampaGamma rampa{};
  // A ramp that cannot be read is taken for the system's own, the identity:
  // a relative step then starts from normal brightness, not from darkness.
  const int jasnosc = ::GetDeviceGammaRamp(dc, rampa.data()) ? JasnoscRampy(rampa) : 100;
  ::ReleaseDC(nullptr, dc);
  return jasnosc;
}

void TServicesWin::UstawJasnosc(int wartosc) {
  HDC dc = ::GetDC(nullptr);
  if (dc == nullptr) return;
  TRampaGamma rampa{};
  ::GetDeviceGammaRamp(dc, rampa.data());
  RampaJasnosci(wartosc, rampa);
  ::SetDeviceGammaRamp(dc, rampa.data());
  ::ReleaseDC(nullptr, dc);
}

bool TServicesWin::SprawdzMaskeIP(const std::u16string& maska, const std::u16string& wartosc, bool neg) {
  return MaskaIPPasuje(LokalnyAdresIP(), maska, wartosc, neg);
}

void TServicesWin::UstawTekstSchowka(const std::u16string& tekst) {
  // A clipboard emptied without an owner window refuses new data.
  if (oknoPomocnicze_ == nullptr) {
    oknoPomocnicze_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
    if (oknoPomocnicze_ == nullptr) return;
  }
  // Another program may hold the clipboard open for a moment (a viewer reading
  // what changed); the text is not dropped for that. The wait stays short: the
  // action may run inside the keyboard hook.
  bool otwarty = false;
  for (int proba = 0; proba < 10 && !otwarty; ++proba) {
    if (proba > 0) ::Sleep(5);
    otwarty = ::OpenClipboard(static_cast<HWND>(oknoPomocnicze_)) != FALSE;
  }
  if (!otwarty) return;
  ::EmptyClipboard();
  const std::size_t bajty = (tekst.size() + 1) * sizeof(char16_t);
  if (HGLOBAL pamiec = ::GlobalAlloc(GMEM_MOVEABLE, bajty)) {
    if (void* p = ::GlobalLock(pamiec)) {
      std::memcpy(p, tekst.c_str(), bajty);
      ::GlobalUnlock(pamiec);
      if (::SetClipboardData(CF_UNICODETEXT, pamiec) == nullptr) ::GlobalFree(pamiec);
    } else {
      ::GlobalFree(pamiec);
    }
  }
  ::CloseClipboard();
}

std::u16string TServicesWin::NazwaProcesuOkna(TUchwyt h) { return ::NazwaProcesuOkna(h); }

bool TServicesWin::CzyProgramAktywny(const std::u16string& sciezka) {
  if (sciezka.empty()) return false;
  HWND h = ::GetForegroundWindow();
  // Dialogs and tool windows count as their program's: climb to the top.
  for (int i = 0; h != nullptr && i < 1000; ++i) {
    HWND wyzej = ::GetParent(h);
    if (wyzej == nullptr) break;
    h = wyzej;
  }
  const std::u16string nazwa = h != nullptr ? ::NazwaProcesuOkna(reinterpret_cast<TUchwyt>(h)) : std::u16string();
  return DuzeAscii(nazwa).find(DuzeAscii(sciezka)) != std::u16string::npos;
}

namespace {

// The volume serial number and file index of a file, opened for no access
// (also a running program's image, also a folder).
std::optional<BY_HANDLE_FILE_INFORMATION> Tozsamosc(const std::u16string& sciezka) {
  HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(sciezka.c_str()), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  if (!ok) return std::nullopt;
  return info;
}

}  // namespace

std::optional<bool> TServicesWin::TenSamPlik(const std::u16string& a, const std::u16string& b) {
  if (a.empty() || b.empty()) return std::nullopt;
  const auto ia = Tozsamosc(a);
  const auto ib = Tozsamosc(b);
  if (!ia || !ib) return std::nullopt;
  return ia->dwVolumeSerialNumber == ib->dwVolumeSerialNumber && ia->nFileIndexHigh == ib->nFileIndexHigh &&
         ia->nFileIndexLow == ib->nFileIndexLow;
}

bool TServicesWin::CzyWygaszaczPracuje() { return ::CzyWygaszaczPracuje(); }

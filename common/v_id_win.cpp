/*
 * Connects the identity record to running processes: the engine side writes its own ids and path
 * into an open file, and the reader side fetches that record to close the engine or to find its
 * executable. A reader starts with CzytajID, and the TVornID it fills is what SciezkaSilnika
 * takes. Paths are compared in the record's ANSI form, because the conversion to it can lose
 * characters and cannot be undone.
 */
#include "common/v_id.h"

#include <windows.h>

#include <string>

#include "common/v_sciezka.h"

std::u16string SciezkaID() {
  wchar_t folder[256];
  const DWORD n = ::GetTempPathW(256, folder);
  // A temporary folder longer than the buffer is not expected; the other programs
  // compute the path the same way, so they would all agree on the folder ".\".
  const std::u16string tekst = (n > 0 && n < 256) ? std::u16string(folder, folder + n) : std::u16string();
  return SciezkaIDWFolderze(tekst);
}

bool CzytajID(TVornID& out) {
  const std::u16string sciezka = SciezkaID();
  const wchar_t* w = reinterpret_cast<const wchar_t*>(sciezka.c_str());
  ::DeleteFileW(w);
  if (::GetFileAttributesW(w) == INVALID_FILE_ATTRIBUTES) return false;
  // FILE_SHARE_WRITE is required: the engine has the file open for writing, and an open that did
  // not share that access would fail with a sharing violation.
  HANDLE h = ::CreateFileW(w, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  TRekordID bufor{};
  DWORD przeczytano = 0;
  const BOOL ok = ::ReadFile(h, bufor.data(), static_cast<DWORD>(bufor.size()), &przeczytano, nullptr);
  ::CloseHandle(h);
  return ok && CzytajRekordID(bufor.data(), przeczytano, out);
}

namespace {

// Text as the engine writes it into the record: the ANSI code page with
// best-fit mapping, cut to the field's 255 bytes.
std::string JakWRekordzie(const std::u16string& s) {
  const wchar_t* w = reinterpret_cast<const wchar_t*>(s.c_str());
  // The first call only measures. It gives 0 for an empty text too, so n > 0 guards the second
  // call.
  const int n = ::WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string a(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(s.size()), a.data(), n, nullptr, nullptr);
  // ZbudujRekordID cuts at the same 255 bytes, so long paths still compare equal in
  // SciezkaSilnika.
  if (a.size() > 255) a.resize(255);
  return a;
}

std::u16string ZAnsi(const std::string& a) {
  const int n = ::MultiByteToWideChar(CP_ACP, 0, a.data(), static_cast<int>(a.size()), nullptr, 0);
  std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 0, L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, a.data(), static_cast<int>(a.size()), w.data(), n);
  return std::u16string(w.begin(), w.end());
}

std::u16string ObrazProcesu(std::uint32_t pid) {
  HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (p == nullptr) return {};
  std::wstring bufor(32768, L'\0');
  DWORD n = static_cast<DWORD>(bufor.size());
  const BOOL ok = ::QueryFullProcessImageNameW(p, 0, bufor.data(), &n);
  ::CloseHandle(p);
  return ok ? std::u16string(bufor.begin(), bufor.begin() + n) : std::u16string();
}

}  // namespace

bool ZapiszID(void* plik) {
  HANDLE h = static_cast<HANDLE>(plik);
  TVornID id;
  id.IdWatku = ::GetCurrentThreadId();
  id.IdProcesu = ::GetCurrentProcessId();
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    // A result equal to the buffer size means the path was cut, so the buffer doubles from 260 up
    // to 33280 before giving up.
    const DWORD n = ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (n < program.size()) {
      program.resize(n);
      break;
    }
    if (program.size() >= 32768) return false;
    program.resize(program.size() * 2);
  }
  id.SciezkaAnsi = JakWRekordzie(std::u16string(program.begin(), program.end()));
  const TRekordID rekord = ZbudujRekordID(id);
  if (::SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  DWORD zapisano = 0;
  return ::WriteFile(h, rekord.data(), static_cast<DWORD>(rekord.size()), &zapisano, nullptr) &&
         zapisano == rekord.size();
}


std::u16string SciezkaSilnika(const TVornID& id) {
  if (id.SciezkaAnsi.empty()) return {};
  const std::u16string zProcesu = ObrazProcesu(id.IdProcesu);
  // A process id can be reused after the engine ends, so the image path counts only if it encodes
  // to the record's text.
  if (!zProcesu.empty() && JakWRekordzie(zProcesu) == id.SciezkaAnsi) return zProcesu;
  // The engine beside the reader: its own folder with the record's file name.
  const std::size_t nazwa = id.SciezkaAnsi.find_last_of("\\/");
  const std::string plik = nazwa == std::string::npos ? id.SciezkaAnsi : id.SciezkaAnsi.substr(nazwa + 1);
  std::u16string obok = SciezkaProgramu();
  const std::size_t folder = obok.find_last_of(u"\\/");
  if (folder != std::u16string::npos) {
    obok.resize(folder + 1);
    obok += ZAnsi(plik);
    // The whole path has to match, folder included; the same file name recorded from another
    // folder is not enough.
    if (JakWRekordzie(obok) == id.SciezkaAnsi) return obok;
  }
  return ZAnsi(id.SciezkaAnsi);
}

void ZamknijDzialajacy() {
  TVornID id;
  // The message goes to the queue of the thread that ran ZapiszID, and the call does not wait for
  // the engine to end.
  if (CzytajID(id)) ::PostThreadMessageW(id.IdWatku, WM_CLOSE, 0, 0);
}

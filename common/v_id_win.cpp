#include "common/v_id.h"

#include <windows.h>

#include <string>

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
  HANDLE h = ::CreateFileW(w, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  TRekordID bufor{};
  DWORD przeczytano = 0;
  const BOOL ok = ::ReadFile(h, bufor.data(), static_cast<DWORD>(bufor.size()), &przeczytano, nullptr);
  ::CloseHandle(h);
  return ok && CzytajRekordID(bufor.data(), przeczytano, out);
}

bool ZapiszID(void* plik) {
  HANDLE h = static_cast<HANDLE>(plik);
  TVornID id;
  id.IdWatku = ::GetCurrentThreadId();
  id.IdProcesu = ::GetCurrentProcessId();
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (n < program.size()) {
      program.resize(n);
      break;
    }
    if (program.size() >= 32768) return false;
    program.resize(program.size() * 2);
  }
  if (!program.empty()) {
    const int ile = ::WideCharToMultiByte(CP_ACP, 0, program.data(), static_cast<int>(program.size()), nullptr, 0,
                                          nullptr, nullptr);
    id.SciezkaAnsi.resize(ile > 0 ? ile : 0);
    if (ile > 0) {
      ::WideCharToMultiByte(CP_ACP, 0, program.data(), static_cast<int>(program.size()), id.SciezkaAnsi.data(), ile,
                            nullptr, nullptr);
    }
  }
  const TRekordID rekord = ZbudujRekordID(id);
  if (::SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  DWORD zapisano = 0;
  return ::WriteFile(h, rekord.data(), static_cast<DWORD>(rekord.size()), &zapisano, nullptr) &&
         zapisano == rekord.size();
}

void ZamknijDzialajacy() {
  TVornID id;
  if (CzytajID(id)) ::PostThreadMessageW(id.IdWatku, WM_CLOSE, 0, 0);
}

// Writes the starter vorn.dat with the configuration writer, or checks one:
//   vorn_startowy FOLDER            writes FOLDER\vorn.dat
//   vorn_startowy /sprawdz FOLDER   reads FOLDER\vorn.dat, which must hold the
//                                   starter configuration and be written back
//                                   byte for byte the same
// Exit code 0 on success; a message on standard error otherwise.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "common/v_daneXml.h"
#include "installer/vorn_startowy.h"

namespace {

std::u16string U16(const wchar_t* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

std::string Bajty(const std::u16string& sciezka) {
  std::ifstream f(reinterpret_cast<const wchar_t*>(sciezka.c_str()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// SciezkaDanych wants a program path; any name inside the folder will do.
std::u16string ProgramW(const std::u16string& folder) { return folder + u"\\Vorn.exe"; }

int Sprawdz(const std::u16string& folder) {
  TWszystkieDane d;
  CzytajPlikDanych(d, ProgramW(folder));
  if (!(d == StartowaKonfiguracja())) {
    std::fputs("vorn.dat does not hold the starter configuration\n", stderr);
    return 1;
  }
  wchar_t tmp[MAX_PATH + 1];
  ::GetTempPathW(MAX_PATH, tmp);
  std::u16string kopia = U16(tmp) + u"vorn_startowy_" + std::u16string(
      reinterpret_cast<const char16_t*>(std::to_wstring(::GetCurrentProcessId()).c_str()));
  ::CreateDirectoryW(reinterpret_cast<const wchar_t*>(kopia.c_str()), nullptr);
  ZapiszPlikDanych(d, ProgramW(kopia));
  const bool rowne = Bajty(SciezkaDanych(ProgramW(folder))) == Bajty(SciezkaDanych(ProgramW(kopia)));
  ::DeleteFileW(reinterpret_cast<const wchar_t*>(SciezkaDanych(ProgramW(kopia)).c_str()));
  ::RemoveDirectoryW(reinterpret_cast<const wchar_t*>(kopia.c_str()));
  if (!rowne) {
    std::fputs("vorn.dat is not written back unchanged\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    if (argc == 3 && std::wstring(argv[1]) == L"/sprawdz") return Sprawdz(U16(argv[2]));
    if (argc == 2) {
      ZapiszPlikDanych(StartowaKonfiguracja(), ProgramW(U16(argv[1])));
      return 0;
    }
    std::fputs("usage: vorn_startowy FOLDER | vorn_startowy /sprawdz FOLDER\n", stderr);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorn_startowy: %s\n", e.what());
    return 1;
  }
}

#pragma once
// Version information of an executable. TVerInfoRes reads the version
// resource through a small port (IZasobWersji), so its logic runs anywhere;
// the Windows port over GetFileVersionInfoW / VerQueryValueW and the
// helpers that take a file name are in the Windows build (VerInfo_win.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

enum TVerInfoType : std::uint8_t {
  viCompanyName,
  viFileDescription,
  viFileVersion,
  viInternalName,
  viLegalCopyright,
  viLegalTrademarks,
  viOriginalFilename,
  viProductName,
  viProductVersion,
  viComments
};

// The string-table key of a predefined kind ("CompanyName", ...).
const char16_t* NazwaKluczaWersji(TVerInfoType v);

struct TVerInfoVer {
  std::uint16_t wMajor = 0;
  std::uint16_t wMinor = 0;
  std::uint16_t wRelease = 0;
  std::uint16_t wBuild = 0;
  bool operator==(const TVerInfoVer&) const = default;
};

// Errors of TVerInfoRes; Komunikat() is the Polish message, what() the same in UTF-8.
class EVerInfoBlad : public std::runtime_error {
 public:
  explicit EVerInfoBlad(const std::u16string& komunikat);
  const std::u16string& Komunikat() const { return FKomunikat; }

 private:
  std::u16string FKomunikat;
};
class ENoVerInfoError : public EVerInfoBlad {
 public:
  using EVerInfoBlad::EVerInfoBlad;
};
class EVerInfoError : public EVerInfoBlad {
 public:
  using EVerInfoBlad::EVerInfoBlad;
};
class eNoFixeVerInfo : public EVerInfoBlad {
 public:
  using EVerInfoBlad::EVerInfoBlad;
};

// The version resource of one file as the system's version API sees it.
class IZasobWersji {
 public:
  virtual ~IZasobWersji() = default;
  virtual const std::u16string& NazwaPliku() const = 0;
  virtual bool Istnieje() = 0;
  // Size of the version information; 0 when the file has none.
  virtual std::uint32_t Rozmiar() = 0;
  // Reads the block; false when that fails.
  virtual bool Wczytaj() = 0;
  // A binary value of the read block ("\\", "\\VarFileInfo\\Translation").
  virtual std::optional<std::vector<std::uint8_t>> Wartosc(const std::u16string& sciezka) = 0;
  // A text value of the read block ("\\StringFileInfo\\041504E2\\CompanyName").
  virtual std::optional<std::u16string> Tekst(const std::u16string& sciezka) = 0;
};

// The fixed file information's fields, read from its little-endian bytes.
struct TStalaInfoWersji {
  std::uint32_t dwFileVersionMS = 0;
  std::uint32_t dwFileVersionLS = 0;
  std::uint32_t dwProductVersionMS = 0;
  std::uint32_t dwProductVersionLS = 0;
  std::uint32_t dwFileFlagsMask = 0;
  std::uint32_t dwFileFlags = 0;
  std::uint32_t dwFileOS = 0;
  std::uint32_t dwFileType = 0;
  std::uint32_t dwFileSubtype = 0;
};

// Texts of the file flags set in both flags and mask, in their display order.
std::vector<std::u16string> TekstyZnacznikow(std::uint32_t flagi, std::uint32_t maska);
// Text of a target-system value.
std::u16string TekstSystemu(std::uint32_t os);
// "%d.%d.%d.%d" of a version's two halves.
std::u16string TekstWersji(std::uint32_t ms, std::uint32_t ls);

class TVerInfoRes {
 public:
  // Reads the version resource through zasob (kept for the string lookups,
  // so it must outlive the object). Throws ENoVerInfoError, EVerInfoError or
  // eNoFixeVerInfo.
  explicit TVerInfoRes(IZasobWersji& zasob);

  const std::u16string& FileName() const { return FFileName; }
  std::u16string FileVersion() const;
  std::u16string ProductVersion() const;
  const std::vector<std::u16string>& FileFlags() const { return FFileFlags; }
  std::u16string FileOS() const;
  const TVerInfoVer& VerInfoVer() const { return FVerInfoVer; }
  const TStalaInfoWersji& FixedInfo() const { return FStala; }
  // Language and code page of the first translation entry.
  std::uint16_t Jezyk() const { return FJezyk; }
  std::uint16_t StronaKodowa() const { return FStronaKodowa; }

  std::u16string GetPreDefKeyString(TVerInfoType AVerKind) const;
  std::u16string GetUserDefKeyString(const std::u16string& AKey) const;

 private:
  IZasobWersji& FZasob;
  std::u16string FFileName;
  TStalaInfoWersji FStala;
  std::uint16_t FJezyk = 0;
  std::uint16_t FStronaKodowa = 0;
  std::vector<std::u16string> FFileFlags;
  TVerInfoVer FVerInfoVer;
};

struct TPF_WersjaPlikuVer {
  std::uint16_t Major = 0;
  std::uint16_t Minor = 0;
  std::uint16_t Release = 0;
  std::uint16_t Build = 0;
  bool operator==(const TPF_WersjaPlikuVer&) const = default;
};

struct TPF_WersjaPliku {
  std::u16string Znaczniki;
  std::u16string FileVersion;
  std::u16string OS;
  std::u16string CompanyName;
  std::u16string FileDescription;
  std::u16string InternalName;
  std::u16string LegalCopyright;
  std::u16string LegalTrademarks;
  std::u16string OriginalFilename;
  std::u16string ProductName;
  std::u16string ProductVersion;
  std::u16string Comments;
  TPF_WersjaPlikuVer Ver;
};

// False when the file does not exist or its version cannot be read (the
// record is then cleared or partly filled); true with the record filled.
bool CzytajWersjePliku(IZasobWersji& zasob, TPF_WersjaPliku& wynik);
// The file version text, or the fallback when it cannot be read.
std::u16string WersjaPlikuTekst(IZasobWersji& zasob, const std::u16string& zastepczy);

// Windows build only (VerInfo_win.cpp): the port over the system's version
// API for a file; the same helpers by file name, where an empty name of
// WersjaPlikuTekst means the program's own executable.
std::unique_ptr<IZasobWersji> ZasobWersjiPliku(const std::u16string& plik);
bool CzytajWersjePliku(const std::u16string& plik, TPF_WersjaPliku& wynik);
std::u16string WersjaPlikuTekst(const std::u16string& plik, const std::u16string& zastepczy);

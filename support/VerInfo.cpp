/*
 * Turns a file's version resource, reached through IZasobWersji, into numbers and display texts.
 * The TVerInfoRes constructor does the reading in a fixed order: size, block, translation, fixed
 * information, each step throwing when it fails. String values are fetched later, on request,
 * under the language and code page found by the constructor. CzytajWersjePliku copies everything
 * into one plain record and turns exceptions into false, and WersjaPlikuTekst builds on it.
 */
#include "support/VerInfo.h"

#include <cstdio>

#include "xml/rvXML_text.h"

namespace {

constexpr char16_t kBrakWersji[] = u"Niedostępna informacja o wersji.";
constexpr char16_t kBrakTlumaczenia[] = u"Brak informacji o wersji językowej.";
constexpr char16_t kBrakStalej[] = u"Brak informacji \"Fixed File Info\"";

// Size of the fixed file information the system defines (13 DWORDs).
constexpr std::size_t kRozmiarStalej = 52;

// Little-endian: bytes 01 00 02 00 give 0x00020001. The caller must make sure that i + 3 is inside
// b. Each byte is widened before the shift so that the top one cannot run into a sign bit.
std::uint32_t Dword(const std::vector<std::uint8_t>& b, std::size_t i) {
  return static_cast<std::uint32_t>(b[i]) | static_cast<std::uint32_t>(b[i + 1]) << 8 |
         static_cast<std::uint32_t>(b[i + 2]) << 16 | static_cast<std::uint32_t>(b[i + 3]) << 24;
}

// Going through unsigned char keeps a byte above 0x7F from being sign-extended into 0xFFxx.
std::u16string Ascii(const char* s) {
  std::u16string w;
  while (*s) w.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s++)));
  return w;
}

}  // namespace

EVerInfoBlad::EVerInfoBlad(const std::u16string& komunikat)
    : std::runtime_error(rvxml::ToUtf8(komunikat)), FKomunikat(komunikat) {}

const char16_t* NazwaKluczaWersji(TVerInfoType v) {
  // Indexed by the enumerator's value, so the order must match TVerInfoType. A value past the end
  // gives an empty key, not a null pointer, because callers build a string from the result.
  static constexpr const char16_t* kNazwy[] = {
      u"CompanyName",      u"FileDescription", u"FileVersion", u"InternalName",   u"LegalCopyright",
      u"LegalTrademarks", u"OriginalFilename", u"ProductName", u"ProductVersion", u"Comments"};
  const auto i = static_cast<std::size_t>(v);
  return i < std::size(kNazwy) ? kNazwy[i] : u"";
}

std::vector<std::u16string> TekstyZnacznikow(std::uint32_t flagi, std::uint32_t maska) {
  struct Znacznik {
    std::uint32_t bit;
    const char16_t* tekst;
  };
  // The order here is the order of the result, not that of the bits. Flags 0x23 with mask 0x3F
  // give "Pre-release", "Wersja specjalna", "Wersja testowa"; with mask 0x3E the last one drops
  // out.
  static constexpr Znacznik kKolejnosc[] = {
      {0x02, u"Pre-release"}, {0x08, u"Wersja prywatna"}, {0x20, u"Wersja specjalna"}, {0x01, u"Wersja testowa"}};
  std::vector<std::u16string> wynik;
  for (const Znacznik& z : kKolejnosc)
    if ((flagi & maska & z.bit) != 0) wynik.emplace_back(z.tekst);
  return wynik;
}

std::u16string TekstSystemu(std::uint32_t os) {
  // The whole value is compared, not its halves, so a combination that is not listed, such as
  // 0x40001, ends in the default text.
  switch (os) {
    case 0x00001: return u"Przeznaczony dla 16-bitowych Windows";
    case 0x00002: return u"Przeznaczony dla 16-bit Protected Mode";
    case 0x00003: return u"Przeznaczony dla 32-bit Protected Mode";
    case 0x00004: return u"Przeznaczony dla 32-bitowych Windows";
    case 0x10000: return u"Przeznaczony dla MS-DOS";
    case 0x10001: return u"Aplikacja DOSowa 16-bitowych Windows";
    case 0x10004: return u"Aplikacja DOSowa Win32 API";
    case 0x20000: return u"Przeznaczony dla 16-bitowego OS/2";
    case 0x20002: return u"Przeznaczona dla 16-bit Protected Mode na 16-bitowym OS/2";
    case 0x30000: return u"Przeznaczony dla 32-bitowego OS/2";
    case 0x30003: return u"Przeznaczona dla 32-bit Protected Mode na 32-bitowym OS/2";
    case 0x40000: return u"Przeznaczony dla Windows NT";
    case 0x40004: return u"Przeznaczona dla Win32 API w Windows NT";
    default: return u"Nieznana platforma systemowa";
  }
}

std::u16string TekstWersji(std::uint32_t ms, std::uint32_t ls) {
  char bufor[48];
  std::snprintf(bufor, sizeof bufor, "%d.%d.%d.%d", static_cast<int>(ms >> 16), static_cast<int>(ms & 0xFFFFu),
                static_cast<int>(ls >> 16), static_cast<int>(ls & 0xFFFFu));
  return Ascii(bufor);
}

TVerInfoRes::TVerInfoRes(IZasobWersji& zasob) : FZasob(zasob), FFileName(zasob.NazwaPliku()) {
  // A file with no version information gets its own exception type, though the message is the same
  // as for a failed read.
  if (FZasob.Rozmiar() == 0) throw ENoVerInfoError(kBrakWersji);
  if (!FZasob.Wczytaj()) throw EVerInfoError(kBrakWersji);

  const auto tlumaczenie = FZasob.Wartosc(u"\\VarFileInfo\\Translation");
  // One entry is two 16-bit words, hence at least 4 bytes. Only the first entry is used: bytes 15
  // 04 E2 04 give language 0x0415 and code page 0x04E2.
  if (!tlumaczenie || tlumaczenie->size() < 4) throw EVerInfoError(kBrakTlumaczenia);
  FJezyk = static_cast<std::uint16_t>((*tlumaczenie)[0] | (*tlumaczenie)[1] << 8);
  FStronaKodowa = static_cast<std::uint16_t>((*tlumaczenie)[2] | (*tlumaczenie)[3] << 8);

  const auto stala = FZasob.Wartosc(u"\\");
  // This check covers the reads below, which go no further than byte 43.
  if (!stala || stala->size() < kRozmiarStalej) throw eNoFixeVerInfo(kBrakStalej);
  const std::vector<std::uint8_t>& b = *stala;
  // Starts at byte 8 because the structure opens with two DWORDs, its signature and its own
  // version, which are not kept.
  FStala.dwFileVersionMS = Dword(b, 8);
  FStala.dwFileVersionLS = Dword(b, 12);
  FStala.dwProductVersionMS = Dword(b, 16);
  FStala.dwProductVersionLS = Dword(b, 20);
  FStala.dwFileFlagsMask = Dword(b, 24);
  FStala.dwFileFlags = Dword(b, 28);
  FStala.dwFileOS = Dword(b, 32);
  FStala.dwFileType = Dword(b, 36);
  FStala.dwFileSubtype = Dword(b, 40);

  // Derived from FStala, so this has to follow the reads above.
  FFileFlags = TekstyZnacznikow(FStala.dwFileFlags, FStala.dwFileFlagsMask);
  FVerInfoVer.wMajor = static_cast<std::uint16_t>(FStala.dwFileVersionMS >> 16);
  FVerInfoVer.wMinor = static_cast<std::uint16_t>(FStala.dwFileVersionMS & 0xFFFFu);
  FVerInfoVer.wRelease = static_cast<std::uint16_t>(FStala.dwFileVersionLS >> 16);
  FVerInfoVer.wBuild = static_cast<std::uint16_t>(FStala.dwFileVersionLS & 0xFFFFu);
}

std::u16string TVerInfoRes::FileVersion() const { return TekstWersji(FStala.dwFileVersionMS, FStala.dwFileVersionLS); }

std::u16string TVerInfoRes::ProductVersion() const {
  return TekstWersji(FStala.dwProductVersionMS, FStala.dwProductVersionLS);
}

std::u16string TVerInfoRes::FileOS() const { return TekstSystemu(FStala.dwFileOS); }

std::u16string TVerInfoRes::GetPreDefKeyString(TVerInfoType AVerKind) const {
  return GetUserDefKeyString(NazwaKluczaWersji(AVerKind));
}

std::u16string TVerInfoRes::GetUserDefKeyString(const std::u16string& AKey) const {
  char jezyk[16];
  // Four upper-case hex digits each, as the string table's name is written: 0x0415 and 0x04E2 make
  // "041504E2". A value the port cannot find comes back as an empty string, so callers cannot tell
  // missing from empty.
  std::snprintf(jezyk, sizeof jezyk, "%04X%04X", static_cast<unsigned>(FJezyk), static_cast<unsigned>(FStronaKodowa));
  return FZasob.Tekst(u"\\StringFileInfo\\" + Ascii(jezyk) + u"\\" + AKey).value_or(std::u16string());
}

bool CzytajWersjePliku(IZasobWersji& zasob, TPF_WersjaPliku& wynik) {
  // For a file that does not exist, wynik stays as the caller passed it; past this point it is
  // reset.
  if (!zasob.Istnieje()) return false;
  wynik = TPF_WersjaPliku{};
  try {
    // The constructor throws if any part is unreadable, so one missing block fails the whole read.
    const TVerInfoRes v(zasob);
    std::u16string znaczniki;
    for (const std::u16string& z : v.FileFlags()) {
      if (!znaczniki.empty()) znaczniki += u", ";
      znaczniki += z;
    }
    wynik.Znaczniki = znaczniki;
    wynik.OS = v.FileOS();
    wynik.FileVersion = v.FileVersion();
    wynik.ProductVersion = v.ProductVersion();
    wynik.CompanyName = v.GetPreDefKeyString(viCompanyName);
    wynik.FileDescription = v.GetPreDefKeyString(viFileDescription);
    wynik.InternalName = v.GetPreDefKeyString(viInternalName);
    wynik.LegalCopyright = v.GetPreDefKeyString(viLegalCopyright);
    wynik.LegalTrademarks = v.GetPreDefKeyString(viLegalTrademarks);
    wynik.OriginalFilename = v.GetPreDefKeyString(viOriginalFilename);
    wynik.ProductName = v.GetPreDefKeyString(viProductName);
    wynik.Comments = v.GetPreDefKeyString(viComments);
    const TVerInfoVer& w = v.VerInfoVer();
    wynik.Ver = {w.wMajor, w.wMinor, w.wRelease, w.wBuild};
    return true;
  } catch (...) {
    return false;
  }
}

std::u16string WersjaPlikuTekst(IZasobWersji& zasob, const std::u16string& zastepczy) {
  TPF_WersjaPliku w;
  return CzytajWersjePliku(zasob, w) ? w.FileVersion : zastepczy;
}

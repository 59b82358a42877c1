/*
 * Checks the reading of version information against a resource held in memory, so no real file is
 * needed. Program() builds a complete one, and the tests then remove or replace single pieces of
 * it. The reader class throws a different error type depending on what is missing, while the
 * helper functions turn the same failures into false or a fallback text. The texts for flags and
 * target systems are also checked directly, and the last test covers the program's identifier and
 * title, which need only a version string.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/VerInfo.h"
#include "support/pf_Global.h"

namespace {

// A version resource as the system's version API would present it.
class TFakeZasob : public IZasobWersji {
 public:
  // The defaults describe an existing file whose block can be read, so a test changes only the
  // piece it wants broken.
  std::u16string plik = u"C:\\prog.exe";
  bool istnieje = true;
  std::uint32_t rozmiar = 100;
  bool wczytaj = true;
  // Both maps are keyed by the full query path, with a single backslash for the fixed information.
  std::map<std::u16string, std::vector<std::uint8_t>> wartosci;
  std::map<std::u16string, std::u16string> teksty;

  const std::u16string& NazwaPliku() const override { return plik; }
  bool Istnieje() override { return istnieje; }
  std::uint32_t Rozmiar() override { return rozmiar; }
  bool Wczytaj() override { return wczytaj; }
  // An absent key gives nullopt, which is how a test makes a piece missing. A found block is
  // returned as a copy, so the reader cannot alter the map.
  std::optional<std::vector<std::uint8_t>> Wartosc(const std::u16string& s) override {
    auto it = wartosci.find(s);
    return it == wartosci.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::u16string> Tekst(const std::u16string& s) override {
    auto it = teksty.find(s);
    return it == teksty.end() ? std::nullopt : std::optional(it->second);
  }
};

// Writes the lowest byte first, as the resource stores it: 0xFEEF04BD becomes BD 04 EF FE. There
// is no bounds check; i + 4 must not exceed the size of b.
void Dword(std::vector<std::uint8_t>& b, std::size_t i, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Fixed information: signature, structure version, file and product version,
// flags mask, flags, OS, type, subtype, date.
std::vector<std::uint8_t> Stala(std::uint32_t fileMS, std::uint32_t fileLS, std::uint32_t prodMS,
                                std::uint32_t prodLS, std::uint32_t maska, std::uint32_t flagi, std::uint32_t os) {
  // The structure is 13 values of 4 bytes, 52 in all. Type, subtype and date, from offset 36 on,
  // stay zero.
  std::vector<std::uint8_t> b(52, 0);
  Dword(b, 0, 0xFEEF04BDu);
  Dword(b, 4, 0x00010000u);
  Dword(b, 8, fileMS);
  Dword(b, 12, fileLS);
  Dword(b, 16, prodMS);
  Dword(b, 20, prodLS);
  Dword(b, 24, maska);
  Dword(b, 28, flagi);
  Dword(b, 32, os);
  return b;
}

TFakeZasob Program() {
  TFakeZasob z;
  // Two translations of four bytes each, as two 16-bit words with the low byte first. The first
  // leads to the key 041504E2 used below, the second to 040904B0.
  z.wartosci[u"\\VarFileInfo\\Translation"] = {0x15, 0x04, 0xE2, 0x04, 0x09, 0x04, 0xB0, 0x04};
  // Each half of a version packs two numbers, the higher word first: 0x00060001 and 0x0002FFFF
  // read as 6.1.2.65535. The last part also shows that the words are taken as unsigned, since a
  // signed one would give -1.
  z.wartosci[u"\\"] = Stala(0x00060001u, 0x0002FFFFu, 0x00070000u, 0x00000003u, 0x3F, 0, 0x40004);
  z.teksty[u"\\StringFileInfo\\041504E2\\CompanyName"] = u"Vorn";
  z.teksty[u"\\StringFileInfo\\041504E2\\Comments"] = u"Uwagi ąę";
  z.teksty[u"\\StringFileInfo\\041504E2\\Własny"] = u"x";
  z.teksty[u"\\StringFileInfo\\040904B0\\ProductName"] = u"second translation only";
  return z;
}

TEST(VerInfoRes, ReadsFixedInformationAndStringsOfTheFirstTranslation) {
  TFakeZasob z = Program();
  const TVerInfoRes v(z);
  EXPECT_EQ(v.FileName(), u"C:\\prog.exe");
  EXPECT_EQ(v.FileVersion(), u"6.1.2.65535");
  EXPECT_EQ(v.ProductVersion(), u"7.0.0.3");
  EXPECT_EQ(v.VerInfoVer(), (TVerInfoVer{6, 1, 2, 65535}));
  EXPECT_EQ(v.FileOS(), u"Przeznaczona dla Win32 API w Windows NT");
  EXPECT_TRUE(v.FileFlags().empty());
  EXPECT_EQ(v.GetPreDefKeyString(viCompanyName), u"Vorn");
  EXPECT_EQ(v.GetPreDefKeyString(viComments), u"Uwagi ąę");
  EXPECT_EQ(v.GetUserDefKeyString(u"Własny"), u"x");
  EXPECT_EQ(v.GetPreDefKeyString(viProductName), u"");  // only in the second translation
  EXPECT_EQ(v.GetPreDefKeyString(viLegalTrademarks), u"");

  TPF_WersjaPliku w;
  // Preset so that the test can tell a field cleared for a missing string from one left untouched.
  w.LegalTrademarks = u"stale";
  ASSERT_TRUE(CzytajWersjePliku(z, w));
  EXPECT_EQ(w.FileVersion, u"6.1.2.65535");
  EXPECT_EQ(w.ProductVersion, u"7.0.0.3");
  EXPECT_EQ(w.CompanyName, u"Vorn");
  EXPECT_EQ(w.Comments, u"Uwagi ąę");
  EXPECT_EQ(w.LegalTrademarks, u"");
  EXPECT_EQ(w.OS, u"Przeznaczona dla Win32 API w Windows NT");
  EXPECT_EQ(w.Znaczniki, u"");
  EXPECT_EQ(w.Ver, (TPF_WersjaPlikuVer{6, 1, 2, 65535}));
  // The version can be read, so the fallback text must not appear.
  EXPECT_EQ(WersjaPlikuTekst(z, u"?"), u"6.1.2.65535");
}

TEST(VerInfoRes, EachMissingPieceRaisesItsErrorAndTheHelpersFallBack) {
  // Each row spoils one piece of a complete resource. The first two share a message, so only the
  // exception type tells an absent block from one that failed to load.
  struct Przypadek {
    const char* co;
    void (*psuj)(TFakeZasob&);
    int rodzaj;  // 0 ENoVerInfoError, 1 EVerInfoError, 2 eNoFixeVerInfo
    std::u16string komunikat;
  } const przypadki[] = {
      {"no version information", [](TFakeZasob& z) { z.rozmiar = 0; }, 0, u"Niedostępna informacja o wersji."},
      {"block not read", [](TFakeZasob& z) { z.wczytaj = false; }, 1, u"Niedostępna informacja o wersji."},
      {"no translation", [](TFakeZasob& z) { z.wartosci.erase(u"\\VarFileInfo\\Translation"); }, 1,
       u"Brak informacji o wersji językowej."},
      {"no fixed information", [](TFakeZasob& z) { z.wartosci.erase(u"\\"); }, 2,
       u"Brak informacji \"Fixed File Info\""},
      {"short fixed information", [](TFakeZasob& z) { z.wartosci[u"\\"].resize(51); }, 2,
       u"Brak informacji \"Fixed File Info\""},
  };
  for (const auto& p : przypadki) {
    SCOPED_TRACE(p.co);
    // Built anew for each row, so the damage does not add up.
    TFakeZasob z = Program();
    p.psuj(z);
    try {
      TVerInfoRes v(z);
      // Reached only if the constructor accepted the damaged resource.
      ADD_FAILURE() << "no exception";
    } catch (const EVerInfoBlad& e) {
      EXPECT_EQ(e.Komunikat(), p.komunikat);
      // The handler catches the common base, so the concrete type is found by casting. The -1 for
      // an unknown type matches no row and fails the check.
      const int rodzaj = dynamic_cast<const ENoVerInfoError*>(&e) ? 0
                         : dynamic_cast<const EVerInfoError*>(&e) ? 1
                         : dynamic_cast<const eNoFixeVerInfo*>(&e) ? 2
                                                                     : -1;
      EXPECT_EQ(rodzaj, p.rodzaj);
    }
    TPF_WersjaPliku w;
    // The same damaged resource goes through the helpers, which must not let the exception out.
    EXPECT_FALSE(CzytajWersjePliku(z, w));
    EXPECT_EQ(WersjaPlikuTekst(z, u"brak"), u"brak");
  }

  TFakeZasob nieistniejacy = Program();
  // Everything else stays intact, so the refusal can only come from the file being reported as
  // absent.
  nieistniejacy.istnieje = false;
  TPF_WersjaPliku w;
  EXPECT_FALSE(CzytajWersjePliku(nieistniejacy, w));
  EXPECT_EQ(WersjaPlikuTekst(nieistniejacy, u"brak"), u"brak");
}

TEST(VerInfoTables, FlagsInDisplayOrderOnlyWhenAlsoInTheMask) {
  // A flag counts only if its bit is set in both values: 0x0B & 0x03 leaves 0x03, which drops the
  // private-build bit 0x08. The texts follow a fixed display order, not the order of the bits,
  // where debug (0x01) comes before pre-release (0x02).
  struct Przypadek {
    std::uint32_t flagi, maska;
    std::vector<std::u16string> teksty;
  } const przypadki[] = {
      {0x3F, 0x3F, {u"Pre-release", u"Wersja prywatna", u"Wersja specjalna", u"Wersja testowa"}},
      {0x03, 0x3F, {u"Pre-release", u"Wersja testowa"}},  // debug pre-release: pre-release first
      {0x0B, 0x03, {u"Pre-release", u"Wersja testowa"}},  // private build masked out
      {0x3F, 0x00, {}},
      {0x14, 0x3F, {}},  // patched and info-inferred have no text
  };
  for (const auto& p : przypadki)
    EXPECT_EQ(TekstyZnacznikow(p.flagi, p.maska), p.teksty) << std::hex << p.flagi << " / " << p.maska;

  TFakeZasob z = Program();
  // The flags and mask of the third row above, now read from the resource bytes and joined into
  // one text with commas.
  z.wartosci[u"\\"] = Stala(0x00060000u, 0, 0, 0, 0x03, 0x0B, 4);
  TPF_WersjaPliku w;
  ASSERT_TRUE(CzytajWersjePliku(z, w));
  EXPECT_EQ(w.Znaczniki, u"Pre-release, Wersja testowa");
  EXPECT_EQ(w.FileVersion, u"6.0.0.0");
}

TEST(VerInfoTables, TargetSystemTexts) {
  // The high word names the system and the low word the layer on top: 0x40004 is Windows NT with
  // Win32. Only listed combinations have a text, so 0x40001 is unknown although both of its halves
  // appear in other rows.
  const std::pair<std::uint32_t, std::u16string> tabela[] = {
      {0x1, u"Przeznaczony dla 16-bitowych Windows"},
      {0x2, u"Przeznaczony dla 16-bit Protected Mode"},
      {0x3, u"Przeznaczony dla 32-bit Protected Mode"},
      {0x4, u"Przeznaczony dla 32-bitowych Windows"},
      {0x10000, u"Przeznaczony dla MS-DOS"},
      {0x10001, u"Aplikacja DOSowa 16-bitowych Windows"},
      {0x10004, u"Aplikacja DOSowa Win32 API"},
      {0x20000, u"Przeznaczony dla 16-bitowego OS/2"},
      {0x20002, u"Przeznaczona dla 16-bit Protected Mode na 16-bitowym OS/2"},
      {0x30000, u"Przeznaczony dla 32-bitowego OS/2"},
      {0x30003, u"Przeznaczona dla 32-bit Protected Mode na 32-bitowym OS/2"},
      {0x40000, u"Przeznaczony dla Windows NT"},
      {0x40004, u"Przeznaczona dla Win32 API w Windows NT"},
      {0x0, u"Nieznana platforma systemowa"},
      {0x40001, u"Nieznana platforma systemowa"},
      {0xFFFFFFFF, u"Nieznana platforma systemowa"},
  };
  for (const auto& [os, tekst] : tabela) EXPECT_EQ(TekstSystemu(os), tekst) << std::hex << os;
}

TEST(GlobalProgramInfo, IdentifierNameAndVersionFormats) {
  Tpf_GlobalProgramInfo p(u"6.0.0.0");
  // The numbers are padded with zeros to 2, 3 and 2 digits. The final dash stays even while the
  // name after it is empty.
  EXPECT_EQ(p.ProgID(), u"00-000-00-");
  EXPECT_EQ(p.NazwaProgramu(), u"");
  p.UstawProgID(3, 45, 7, u"VornKonfig");
  EXPECT_EQ(p.ProgID(), u"03-045-07-VornKonfig");
  p.UstawProgID(255, 65535, 100, u"Ż");
  EXPECT_EQ(p.ProgID(), u"255-65535-100-Ż");  // wider numbers are not cut

  // With no program name set, the name part of the identifier serves as the name.
  EXPECT_EQ(p.NazwaProgramu(), u"Ż");
  EXPECT_EQ(p.NazwaProgramuZWersja(), u"Ż v6.0.0.0");
  p.UstawNazwaProgramu(u"Vorn konfiguracja");
  EXPECT_EQ(p.NazwaProgramuZWersja(), u"Vorn konfiguracja v6.0.0.0");
  // A title set explicitly replaces the composed one, and no version is added to it.
  p.UstawNazwaProgramuZWersja(u"Własny tytuł");
  EXPECT_EQ(p.NazwaProgramuZWersja(), u"Własny tytuł");
  // Setting an empty name brings back the fallback to the identifier's name.
  p.UstawNazwaProgramu(u"");
  EXPECT_EQ(p.NazwaProgramu(), u"Ż");

  // The separator " v" is added even when both the name and the version are empty.
  EXPECT_EQ(Tpf_GlobalProgramInfo(u"").NazwaProgramuZWersja(), u" v");
}

}  // namespace

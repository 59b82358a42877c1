/*
 * Implements the version resource port over the Windows version API and offers the file-name
 * helpers built on it. The port loads the whole block into FBlok, and later lookups point into
 * that buffer and return copies. Until Wczytaj succeeds, lookups return nothing.
 */
#include <windows.h>

#include "common/v_sciezka.h"
#include "support/VerInfo.h"

namespace {

// wchar_t is 16 bits wide on Windows, so the code units match. The pointer is valid only while s
// lives unchanged.
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// The version resource of a file through GetFileVersionInfoW and VerQueryValueW.
class TZasobWersjiWin : public IZasobWersji {
 public:
  explicit TZasobWersjiWin(std::u16string plik) : FPlik(std::move(plik)) {}

  const std::u16string& NazwaPliku() const override { return FPlik; }

  bool Istnieje() override {
    const DWORD a = ::GetFileAttributesW(W(FPlik));
    // A directory does not count as an existing file.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  std::uint32_t Rozmiar() override {
    DWORD uchwyt = 0;
    FRozmiar = ::GetFileVersionInfoSizeW(W(FPlik), &uchwyt);
    return FRozmiar;
  }

  bool Wczytaj() override {
    // Asks for the size itself if Rozmiar has not been called yet or returned 0.
    if (FRozmiar == 0 && Rozmiar() == 0) return false;
    FBlok.assign(FRozmiar, 0);
    if (!::GetFileVersionInfoW(W(FPlik), 0, FRozmiar, FBlok.data())) {
      // An empty block makes Wartosc and Tekst return nullopt.
      FBlok.clear();
      return false;
    }
    return true;
  }

  std::optional<std::vector<std::uint8_t>> Wartosc(const std::u16string& sciezka) override {
    void* p = nullptr;
    UINT dl = 0;
    if (FBlok.empty() || !::VerQueryValueW(FBlok.data(), W(sciezka), &p, &dl) || !p) return std::nullopt;
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::vector<std::uint8_t>(b, b + dl);
  }

  std::optional<std::u16string> Tekst(const std::u16string& sciezka) override {
    void* p = nullptr;
    UINT dl = 0;  // characters, the terminator included
    if (FBlok.empty() || !::VerQueryValueW(FBlok.data(), W(sciezka), &p, &dl) || !p) return std::nullopt;
    const auto* t = static_cast<const wchar_t*>(p);
    // Stops at the first terminator or at dl, whichever comes first: "1.0" with dl 4 gives n = 3.
    std::size_t n = 0;
    while (n < dl && t[n] != L'\0') ++n;
    return std::u16string(reinterpret_cast<const char16_t*>(t), n);
  }

 private:
  std::u16string FPlik;
  DWORD FRozmiar = 0;
  std::vector<std::uint8_t> FBlok;
};

}  // namespace

std::unique_ptr<IZasobWersji> ZasobWersjiPliku(const std::u16string& plik) {
  return std::make_unique<TZasobWersjiWin>(plik);
}

bool CzytajWersjePliku(const std::u16string& plik, TPF_WersjaPliku& wynik) {
  TZasobWersjiWin z(plik);
  // z selects the overload that takes a port, so this does not call itself.
  return CzytajWersjePliku(z, wynik);
}

std::u16string WersjaPlikuTekst(const std::u16string& plik, const std::u16string& zastepczy) {
  TZasobWersjiWin z(plik.empty() ? SciezkaProgramu() : plik);
  return WersjaPlikuTekst(z, zastepczy);
}

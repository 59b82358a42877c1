#pragma once
// Program-wide information: the program's identifier, name and own version.

#include <cstdint>
#include <string>

class Tpf_GlobalProgramInfo {
 public:
  // wersja: the program's own file version (empty when it has none).
  explicit Tpf_GlobalProgramInfo(std::u16string wersja = {});

  std::uint8_t ProgID_Odbiorca = 0;
  std::uint16_t ProgID_Projekt = 0;
  std::uint8_t ProgID_Program = 0;
  std::u16string ProgID_Nazwa;

  void UstawProgID(std::uint8_t AID_Odbiorca, std::uint16_t AID_Projekt, std::uint8_t AID_Program,
                   const std::u16string& AID_Nazwa);

  // "%.2d-%.3d-%.2d-%s" of the three numbers and the name.
  std::u16string ProgID() const;
  // The stored name, or ProgID_Nazwa when none is stored.
  std::u16string NazwaProgramu() const;
  void UstawNazwaProgramu(const std::u16string& s) { FNazwaProgramu = s; }
  // The stored text, or "%s v%s" of NazwaProgramu and Wersja.
  std::u16string NazwaProgramuZWersja() const;
  void UstawNazwaProgramuZWersja(const std::u16string& s) { FNazwaProgramuZWersja = s; }
  const std::u16string& Wersja() const { return FWersja; }

 private:
  std::u16string FNazwaProgramu;
  std::u16string FNazwaProgramuZWersja;
  std::u16string FWersja;
};

// Windows build only (pf_Global_win.cpp): the program's instance, created on
// first use with the version of the program's own executable.
Tpf_GlobalProgramInfo& pf_GlobalProgramInfo();

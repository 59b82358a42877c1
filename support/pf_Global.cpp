/*
 * Builds the program's identifier and display names from the stored parts, falling back to derived
 * texts where no name was set.
 */
#include "support/pf_Global.h"

#include <cstdio>
#include <utility>

Tpf_GlobalProgramInfo::Tpf_GlobalProgramInfo(std::u16string wersja) : FWersja(std::move(wersja)) {}

void Tpf_GlobalProgramInfo::UstawProgID(std::uint8_t AID_Odbiorca, std::uint16_t AID_Projekt,
                                        std::uint8_t AID_Program, const std::u16string& AID_Nazwa) {
  ProgID_Odbiorca = AID_Odbiorca;
  ProgID_Projekt = AID_Projekt;
  ProgID_Program = AID_Program;
  ProgID_Nazwa = AID_Nazwa;
}

std::u16string Tpf_GlobalProgramInfo::ProgID() const {
  char bufor[32];
  // The precision pads with zeros but never cuts: 1, 23 and 4 give "01-023-04-", while 255 keeps
  // its three digits.
  std::snprintf(bufor, sizeof bufor, "%.2d-%.3d-%.2d-", static_cast<int>(ProgID_Odbiorca),
                static_cast<int>(ProgID_Projekt), static_cast<int>(ProgID_Program));
  std::u16string wynik;
  for (const char* p = bufor; *p; ++p) wynik.push_back(static_cast<char16_t>(*p));
  return wynik + ProgID_Nazwa;
}

std::u16string Tpf_GlobalProgramInfo::NazwaProgramu() const {
  return FNazwaProgramu.empty() ? ProgID_Nazwa : FNazwaProgramu;
}

std::u16string Tpf_GlobalProgramInfo::NazwaProgramuZWersja() const {
  // A stored text wins outright; otherwise an empty version still leaves the " v" at the end.
  if (!FNazwaProgramuZWersja.empty()) return FNazwaProgramuZWersja;
  return NazwaProgramu() + u" v" + FWersja;
}

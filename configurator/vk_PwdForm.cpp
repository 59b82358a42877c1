#include "configurator/vk_PwdForm.h"

#include <array>
#include <bitset>

#include "xml/rvXML_text.h"

namespace {

// Characters that are the upper-case form of another character: the locale's
// lower-casing changes them. Built once from the same one-to-one mapping the
// upper-casing uses, so both directions agree.
const std::bitset<0x10000>& MajaMalaLitere() {
  static const std::bitset<0x10000> tabela = [] {
    std::u16string wszystkie;
    wszystkie.reserve(0x10000);
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
      // A lone surrogate has no case; keep the text well formed.
      wszystkie.push_back(c >= 0xD800 && c <= 0xDFFF ? u' ' : static_cast<char16_t>(c));
    }
    const std::u16string gorne = rvxml::UpperCaseSimple(wszystkie);
    std::bitset<0x10000> t;
    for (std::size_t i = 0; i < gorne.size() && i < wszystkie.size(); ++i) {
      if (gorne[i] != wszystkie[i]) t.set(gorne[i]);
    }
    return t;
  }();
  return tabela;
}

bool ZnakBezWielkosci(char16_t c) {
  if (c < 0x80) return true;  // plain conversions handle ASCII the same way
  const char16_t s[1] = {c};
  if (rvxml::UpperCaseSimple(std::u16string_view(s, 1)) != std::u16string_view(s, 1)) return false;
  return !MajaMalaLitere().test(c);
}

}  // namespace

bool TPwdForm::HasloDozwolone(std::u16string_view haslo, std::u16string_view powtorzone) {
  if (haslo != powtorzone) return false;
  for (char16_t c : haslo) {
    if (!ZnakBezWielkosci(c)) return false;
  }
  return true;
}

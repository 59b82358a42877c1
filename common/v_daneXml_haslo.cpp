/*
 * Turns a password into its stored form and checks typed text against either stored form.
 * KodujHaslo upper-cases, draws a salt, hashes and writes the fields; RozbierzHash takes such a
 * text apart, and SprawdzHaslo hashes the typed text again with the salt and iteration count found
 * there. A value without the marker goes through DekodujHaslo and is compared as text. Nothing is
 * kept between calls. A marked value that does not parse matches nothing and has length 0.
 */
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/v_crypto.h"
#include "common/v_daneXml.h"
#include "common/v_random.h"
#include "xml/rvXML_text.h"

namespace {

constexpr std::size_t DlugoscSkrotu = 32;
// No real password is this long; a bigger number in a file is damage.
constexpr std::uint32_t MaksDlugoscHasla = 1024;

constexpr char16_t CyfryHex[] = u"0123456789ABCDEF";

int WartoscHex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

void DopiszHex(std::u16string& out, std::uint8_t b) {
  out += CyfryHex[b >> 4];
  out += CyfryHex[b & 0x0F];
}

// Strict: an even number of digits, nothing else.
std::optional<std::vector<std::uint8_t>> BajtyZHex(std::u16string_view hex) {
  // An empty field is refused too, so a parsed salt has at least one byte.
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = WartoscHex(hex[i]);
    const int lo = WartoscHex(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

// Decimal 1..maks, digits only.
std::optional<std::uint32_t> LiczbaDziesietna(std::u16string_view t, std::uint32_t maks) {
  // Ten digits reach at most 9999999999, which fits 64 bits, so v cannot overflow before the range
  // check below.
  if (t.empty() || t.size() > 10) return std::nullopt;
  std::uint64_t v = 0;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  if (v < 1 || v > maks) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

// Low byte first by shifting, whatever the machine's byte order: u'A' gives 41 00. Stored hashes
// depend on this order.
std::vector<std::uint8_t> Utf16LE(std::u16string_view t) {
  std::vector<std::uint8_t> out;
  out.reserve(t.size() * 2);
  for (char16_t c : t) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

struct THasloHash {
  std::uint32_t iteracje = 0;
  std::uint32_t dlugosc = 0;
  std::vector<std::uint8_t> sol;
  std::vector<std::uint8_t> skrot;
};

bool CzyHash(std::u16string_view zapisane) { return zapisane.starts_with(ZnacznikHasla); }

// Call only after CzyHash: substr counts on the marker being there.
std::optional<THasloHash> RozbierzHash(std::u16string_view zapisane) {
  std::u16string_view reszta = zapisane.substr(ZnacznikHasla.size());
  std::u16string_view pola[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t p = reszta.find(u'$');
    // Only the fourth field may, and must, run to the end: "10000$4$AB" fails at i = 2 with no '$'
    // left, and a fourth '$' fails at i = 3.
    if ((p == std::u16string_view::npos) != (i == 3)) return std::nullopt;
    pola[i] = reszta.substr(0, p);
    if (p != std::u16string_view::npos) reszta.remove_prefix(p + 1);
  }
  THasloHash h;
  const auto iteracje = LiczbaDziesietna(pola[0], MaksIteracjeHasla);
  const auto dlugosc = LiczbaDziesietna(pola[1], MaksDlugoscHasla);
  auto sol = BajtyZHex(pola[2]);
  auto skrot = BajtyZHex(pola[3]);
  if (!iteracje || !dlugosc || !sol || !skrot || skrot->size() != DlugoscSkrotu) return std::nullopt;
  h.iteracje = *iteracje;
  h.dlugosc = *dlugosc;
  h.sol = std::move(*sol);
  h.skrot = std::move(*skrot);
  return h;
}

// Hashes the text as given; upper-casing is left to the caller.
std::array<std::uint8_t, DlugoscSkrotu> Skrot(std::u16string_view haslo, std::span<const std::uint8_t> sol,
                                              std::uint32_t iteracje) {
  std::array<std::uint8_t, DlugoscSkrotu> out{};
  vcrypto::Pbkdf2HmacSha256(Utf16LE(haslo), sol, iteracje, out);
  return out;
}

bool RowneStaloczasowo(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  char16_t roznica = 0;
  // Differences gather in roznica, so the loop passes over every unit wherever the first mismatch
  // lies.
  for (std::size_t i = 0; i < a.size(); ++i) roznica |= static_cast<char16_t>(a[i] ^ b[i]);
  return roznica == 0;
}

}  // namespace

std::u16string KodujHaslo(std::u16string_view haslo) {
  if (haslo.empty()) return {};
  const std::u16string duze = rvxml::UpperCaseSimple(haslo);
  std::array<std::uint8_t, DlugoscSoliHasla> sol;
  LosoweBajty(sol);
  const auto skrot = Skrot(duze, sol, IteracjeHasla);

  std::u16string out(ZnacznikHasla);
  for (char c : std::to_string(IteracjeHasla)) out += static_cast<char16_t>(c);
  out += u'$';
  // The length of the upper-cased text, the one hashed, since SprawdzHaslo compares it with the
  // size of what was typed.
  for (char c : std::to_string(duze.size())) out += static_cast<char16_t>(c);
  out += u'$';
  for (std::uint8_t b : sol) DopiszHex(out, b);
  out += u'$';
  for (std::uint8_t b : skrot) DopiszHex(out, b);
  return out;
}

bool SprawdzHaslo(std::u16string_view zapisane, std::u16string_view wpisane) {
  if (zapisane.empty()) return false;
  if (CzyHash(zapisane)) {
    const auto h = RozbierzHash(zapisane);
    // The length is checked first, so a wrong one costs no key derivation of up to 1000000
    // iterations.
    if (!h || wpisane.size() != h->dlugosc) return false;
    const auto skrot = Skrot(wpisane, h->sol, h->iteracje);
    return vcrypto::EqualConstantTime(skrot, h->skrot);
  }
  const std::u16string haslo = rvxml::UpperCaseSimple(DekodujHaslo(zapisane));
  return !haslo.empty() && RowneStaloczasowo(haslo, wpisane);
}

int DlugoscHasla(std::u16string_view zapisane) {
  if (zapisane.empty()) return 0;
  if (CzyHash(zapisane)) {
    const auto h = RozbierzHash(zapisane);
    return h ? static_cast<int>(h->dlugosc) : 0;
  }
  // Upper-cased as in SprawdzHaslo, so this is the length of the text compared there.
  return static_cast<int>(rvxml::UpperCaseSimple(DekodujHaslo(zapisane)).size());
}

std::uint8_t HexNaBajt(std::u16string_view text) {
  // Only the last two characters count; upper- and lower-case digits are alike.
  if (text.size() > 2) text.remove_prefix(text.size() - 2);
  // A lone digit is the low half: "7" gives 7, and empty text gives 0.
  const int hi = text.size() == 2 ? WartoscHex(text[0]) : 0;
  const int lo = text.empty() ? 0 : WartoscHex(text.back());
  if (hi < 0 || lo < 0) return 0;
  return static_cast<std::uint8_t>(hi * 16 + lo);
}

std::u16string DekodujHaslo(std::u16string_view hex) {
  std::string bajty;
  bajty.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    // For example "1B" is 0x1B, and 0x1B xor 0x5A is 0x41, the letter A. A pair with a wrong digit
    // counts as 0 and so becomes 0x5A.
    bajty += static_cast<char>(HexNaBajt(hex.substr(i, 2)) ^ MaskaHasla);
  }
  return rvxml::DecodeAnsi(bajty);
}

std::u16string KodujHasloStare(std::u16string_view haslo) {
  const std::string bajty = rvxml::EncodeAnsi(haslo);
  std::u16string out;
  out.reserve(bajty.size() * 2);
  for (char b : bajty) DopiszHex(out, static_cast<std::uint8_t>(static_cast<std::uint8_t>(b) ^ MaskaHasla));
  return out;
}

/*
 * Checks SHA-256, HMAC-SHA-256, PBKDF2, the byte comparison and the random byte source against
 * known results. Several tests are tables: a row holds the input bytes and the expected digest in
 * lowercase hex, a loop runs the function under test on it, and Hex turns the binary result into
 * text so that a failure prints both sides readably. Bajty and Powtorz build the inputs. The same
 * million-byte message is hashed in one call and in pieces, while the random source is judged by
 * properties of its output, as it has no fixed answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/v_crypto.h"
#include "common/v_random.h"

namespace {

// Takes the length from the view, so no terminating zero is added and zero bytes inside a
// std::string are kept.
std::vector<std::uint8_t> Bajty(std::string_view s) { return {s.begin(), s.end()}; }

std::vector<std::uint8_t> Powtorz(std::uint8_t b, std::size_t n) { return std::vector<std::uint8_t>(n, b); }

// Two digits per byte, high half first: 0xba gives "ba". The digits must stay lowercase because
// the expected strings are compared exactly.
std::string Hex(std::span<const std::uint8_t> d) {
  static const char cyfry[] = "0123456789abcdef";
  std::string s;
  for (std::uint8_t b : d) {
    s += cyfry[b >> 4];
    s += cyfry[b & 15];
  }
  return s;
}

struct PrzypadekSha {
  const char* opis;
  std::vector<std::uint8_t> dane;
  // A plain C string is enough here: the other side of EXPECT_EQ is a std::string, so contents are
  // compared and not pointers.
  const char* oczekiwany;
};

TEST(Sha256, KnownDigests) {
  const PrzypadekSha przypadki[] = {
      {"abc", Bajty("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"empty", {}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"448-bit message", Bajty("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"896-bit message",
       Bajty("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrs"
             "tnopqrstu"),
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      // Lengths around the padding boundary: the length field fits in the last
      // block up to 55 bytes, from 56 on it needs one more.
      {"55 x a", Powtorz('a', 55), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {"63 x a", Powtorz('a', 63), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {"64 x a", Powtorz('a', 64), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {"119 x a", Powtorz('a', 119), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {"one million x a", Powtorz('a', 1000000), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(Hex(vcrypto::Sha256Of(p.dane)), p.oczekiwany) << p.opis;
  }
}

TEST(Sha256, PiecewiseUpdateMatchesOneCall) {
  const std::vector<std::uint8_t> dane = Powtorz('a', 1000000);
  // Piece sizes on both sides of the 64-byte block: 64 divides the million bytes evenly into 15625
  // pieces, 63 and 65 shift the block boundary with each call, and 997 spans several blocks at
  // once.
  for (std::size_t kawalek : {1u, 7u, 63u, 64u, 65u, 997u}) {
    vcrypto::Sha256 h;
    for (std::size_t i = 0; i < dane.size(); i += kawalek) {
      // The last piece may be shorter and subspan must not reach past the end: with 997 the final
      // call gets 9 bytes.
      h.Update(std::span(dane).subspan(i, std::min(kawalek, dane.size() - i)));
    }
    EXPECT_EQ(Hex(h.Final()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0")
        << "pieces of " << kawalek;
  }
}

struct PrzypadekHmac {
  const char* opis;
  std::vector<std::uint8_t> klucz;
  std::vector<std::uint8_t> dane;
  const char* oczekiwany;
};

TEST(HmacSha256, Rfc4231) {
  std::vector<std::uint8_t> klucz4;
  // The key is the 25 bytes 0x01 to 0x19.
  for (int i = 1; i <= 25; ++i) klucz4.push_back(static_cast<std::uint8_t>(i));
  const PrzypadekHmac przypadki[] = {
      {"case 1", Powtorz(0x0b, 20), Bajty("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"case 2", Bajty("Jefe"), Bajty("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"case 3", Powtorz(0xaa, 20), Powtorz(0xdd, 50),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"case 4", klucz4, Powtorz(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"case 6 (key longer than a block)", Powtorz(0xaa, 131),
       Bajty("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"case 7 (key and data longer than a block)", Powtorz(0xaa, 131),
       Bajty("This is a test using a larger than block-size key and a larger than block-size data. The key needs "
             "to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& p : przypadki) {
    EXPECT_EQ(Hex(vcrypto::HmacSha256Of(p.klucz, p.dane)), p.oczekiwany) << p.opis;
  }
}

TEST(HmacSha256, KeyedObjectIsReusable) {
  // The object is const and keeps only the key between calls. If the first message left something
  // behind in it, the second result would differ.
  const vcrypto::HmacSha256 mac(Bajty("Jefe"));
  const auto pierwszy = mac.Mac(Bajty("what do ya want for nothing?"));
  const auto drugi = mac.Mac(Bajty("what do ya want for nothing?"));
  EXPECT_EQ(Hex(pierwszy), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(Hex(drugi), Hex(pierwszy));
}

struct PrzypadekPbkdf2 {
  // A std::string and not a C string, because one row has a zero byte inside the password and the
  // salt; a C string would end at "pass".
  std::string haslo;
  std::string sol;
  std::uint32_t iteracje;
  // Bytes of output wanted. A digest has 32, so 40 takes one whole block and 8 bytes of a second,
  // and 64 takes two whole blocks.
  std::size_t dlugosc;
  const char* oczekiwany;
};

TEST(Pbkdf2HmacSha256, PublishedVectors) {
  using namespace std::string_literals;
  const PrzypadekPbkdf2 przypadki[] = {
      {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
      {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
      {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
      // Output longer than one digest: the second block is truncated.
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {"pass\0word"s, "sa\0lt"s, 4096, 16, "89b69d0516f829893c696226650a8687"},
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30b"
       "d509112041d3a19783"},
  };
  for (const auto& p : przypadki) {
    // The size of the buffer tells the function how much to derive, so it has to be set before the
    // call.
    std::vector<std::uint8_t> wynik(p.dlugosc);
    vcrypto::Pbkdf2HmacSha256(Bajty(p.haslo), Bajty(p.sol), p.iteracje, wynik);
    EXPECT_EQ(Hex(wynik), p.oczekiwany) << "P=" << p.haslo << " S=" << p.sol << " c=" << p.iteracje;
  }
}

TEST(EqualConstantTime, ComparesWholeContent) {
  const auto a = Bajty("abcdef");
  EXPECT_TRUE(vcrypto::EqualConstantTime(a, Bajty("abcdef")));
  EXPECT_FALSE(vcrypto::EqualConstantTime(a, Bajty("abcdeg")));  // last byte only
  EXPECT_FALSE(vcrypto::EqualConstantTime(a, Bajty("bbcdef")));  // first byte only
  // The shorter text is a prefix of the longer one, so the difference in length alone must make
  // them unequal.
  EXPECT_FALSE(vcrypto::EqualConstantTime(a, Bajty("abcde")));
}

TEST(LosoweBajty, FillsTheWholeBufferDifferentlyEachTime) {
  std::vector<std::uint8_t> a(64), b(64);
  LosoweBajty(a);
  LosoweBajty(b);
  // Two independent 64-byte results coincide with a chance of 1 in 2^512, so equality means the
  // source repeated itself.
  EXPECT_NE(a, b);
  // 64 zero bytes from a working source are practically impossible; a buffer the
  // call forgot to fill would stay zero.
  EXPECT_NE(a, std::vector<std::uint8_t>(64, 0));
  // The second half is checked apart: had only the first 32 bytes been filled, both comparisons
  // above would still pass.
  EXPECT_NE(std::vector<std::uint8_t>(a.begin() + 32, a.end()), std::vector<std::uint8_t>(32, 0));
}

}  // namespace

/*
 * Computes SHA-256 digests, and on top of them HMAC-SHA-256, PBKDF2 key derivation and a
 * comparison of byte strings that does not stop at the first difference. A hash takes its input in
 * pieces of any size: whole blocks go straight into the running state, and a remainder waits in
 * the buffer for the next piece or for the padding. The HMAC object absorbs its key once and then
 * works on copies of the two prepared hashes, so one object can serve many messages. PBKDF2 relies
 * on that, running its rounds through a shortcut for 32-byte messages.
 */
#include "common/v_crypto.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vcrypto {
namespace {

constexpr std::uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must stay between 1 and 31, since a shift by 32 is undefined; the calls here use 2 to 25.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256()
    : FState{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

// Reads exactly 64 bytes and changes only FState; counting and buffering are left to the caller.
void Sha256::Compress(const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
           (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
  }
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = FState[0], b = FState[1], c = FState[2], d = FState[3];
  std::uint32_t e = FState[4], f = FState[5], g = FState[6], h = FState[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    const std::uint32_t ch = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + ch + K[i] + w[i];
    const std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + maj;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding to the old state, rather than replacing it, chains each block to those before it. The
  // sums wrap modulo 2^32 by design.
  FState[0] += a;
  FState[1] += b;
  FState[2] += c;
  FState[3] += d;
  FState[4] += e;
  FState[5] += f;
  FState[6] += g;
  FState[7] += h;
}

void Sha256::Update(std::span<const std::uint8_t> data) {
  const std::uint8_t* p = data.data();
  std::size_t n = data.size();
  FLength += n;
  if (FBuffered > 0) {
    const std::size_t take = std::min(n, BlockSize - FBuffered);
    std::memcpy(FBuffer.data() + FBuffered, p, take);
    FBuffered += take;
    p += take;
    n -= take;
    if (FBuffered < BlockSize) return;
    Compress(FBuffer.data());
    FBuffered = 0;
  }
  for (; n >= BlockSize; p += BlockSize, n -= BlockSize) Compress(p);
  // FBuffered is 0 here, so the remainder goes to the buffer's start: 70 bytes given to a fresh
  // hash compress one block and leave 6.
  if (n > 0) {
    std::memcpy(FBuffer.data(), p, n);
    FBuffered = n;
  }
}

Sha256Digest Sha256::Final() {
  // Taken before the padding goes through Update, which adds to FLength too. The padding also
  // changes the state, so the object cannot go on hashing the same message afterwards.
  const std::uint64_t bits = FLength * 8;
  std::uint8_t pad[BlockSize * 2] = {0x80};
  // One 0x80 byte, zeros up to 56 mod 64, then the length in 8 bytes.
  const std::size_t padLen = (FBuffered < 56 ? 56 - FBuffered : 120 - FBuffered);
  // The length is written big-endian and ends exactly on a block boundary. With 3 bytes buffered
  // padLen is 53 and 3 + 53 + 8 = 64; with 60 buffered the length no longer fits, so padLen is 60
  // and the total is 128.
  for (int i = 0; i < 8; ++i) pad[padLen + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Update(std::span<const std::uint8_t>(pad, padLen + 8));
  return Digest();
}

Sha256Digest Sha256::Digest() const {
  Sha256Digest out;
  for (int i = 0; i < 8; ++i) {
    out[4 * i] = static_cast<std::uint8_t>(FState[i] >> 24);
    out[4 * i + 1] = static_cast<std::uint8_t>(FState[i] >> 16);
    out[4 * i + 2] = static_cast<std::uint8_t>(FState[i] >> 8);
    out[4 * i + 3] = static_cast<std::uint8_t>(FState[i]);
  }
  return out;
}

// Valid only when exactly one 64-byte block has been hashed and nothing is buffered, because the
// length is fixed at (64 + 32) * 8 = 768 bits. The tail, its padding and the length then fit in
// one block, and this object stays unchanged.
Sha256Digest Sha256::FinishAfterOneBlock(const Sha256Digest& tail) const {
  Sha256 h = *this;
  std::uint8_t block[BlockSize] = {};
  std::copy(tail.begin(), tail.end(), block);
  block[32] = 0x80;
  constexpr std::uint64_t bits = (BlockSize + 32) * 8;
  for (int i = 0; i < 8; ++i) block[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  h.Compress(block);
  return h.Digest();
}

Sha256Digest Sha256Of(std::span<const std::uint8_t> data) {
  Sha256 h;
  h.Update(data);
  return h.Final();
}

HmacSha256::HmacSha256(std::span<const std::uint8_t> key) {
  std::array<std::uint8_t, Sha256::BlockSize> k{};
  // A key over 64 bytes is replaced by its digest; a shorter one keeps the zeros after it.
  if (key.size() > Sha256::BlockSize) {
    const Sha256Digest d = Sha256Of(key);
    std::copy(d.begin(), d.end(), k.begin());
  } else {
    std::copy(key.begin(), key.end(), k.begin());
  }
  std::array<std::uint8_t, Sha256::BlockSize> pad;
  for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = k[i] ^ 0x36;
  FInner.Update(pad);
  for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = k[i] ^ 0x5c;
  FOuter.Update(pad);
}

Sha256Digest HmacSha256::Mac(std::span<const std::uint8_t> data) const {
  Sha256 inner = FInner;
  inner.Update(data);
  const Sha256Digest innerDigest = inner.Final();
  Sha256 outer = FOuter;
  outer.Update(innerDigest);
  return outer.Final();
}

// Gives what Mac gives for the same 32 bytes, without the buffering. The constructor leaves both
// hashes exactly one block in, as FinishAfterOneBlock needs.
Sha256Digest HmacSha256::MacDigest(const Sha256Digest& data) const {
  return FOuter.FinishAfterOneBlock(FInner.FinishAfterOneBlock(data));
}

Sha256Digest HmacSha256Of(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
  return HmacSha256(key).Mac(data);
}

void Pbkdf2HmacSha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out) {
  const HmacSha256 prf(password);
  std::uint32_t blockIndex = 1;
  // Each pass yields up to 32 bytes, numbered from 1: a 40-byte output takes 32 from block 1 and 8
  // from block 2.
  for (std::size_t done = 0; done < out.size(); ++blockIndex) {
    // U1 = PRF(P, S || INT(i)); T = U1 ^ U2 ^ ... ^ Uc
    std::uint8_t be[4] = {static_cast<std::uint8_t>(blockIndex >> 24), static_cast<std::uint8_t>(blockIndex >> 16),
                          static_cast<std::uint8_t>(blockIndex >> 8), static_cast<std::uint8_t>(blockIndex)};
    std::vector<std::uint8_t> msg;
    msg.reserve(salt.size() + 4);
    msg.insert(msg.end(), salt.begin(), salt.end());
    msg.insert(msg.end(), be, be + 4);
    Sha256Digest u = prf.Mac(msg);
    Sha256Digest t = u;
    // Starts at 1 because U1 is already in t. U1 needs Mac, as the salt may have any length; later
    // inputs are digests, so MacDigest fits.
    for (std::uint32_t i = 1; i < iterations; ++i) {
      u = prf.MacDigest(u);
      for (std::size_t j = 0; j < t.size(); ++j) t[j] ^= u[j];
    }
    const std::size_t take = std::min(t.size(), out.size() - done);
    std::copy_n(t.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(done));
    done += take;
  }
}

bool EqualConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  std::uint8_t diff = 0;
  // Differences are gathered with OR instead of returning early, so the running time does not tell
  // where the first mismatch lies. Unequal lengths do return at once.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace vcrypto

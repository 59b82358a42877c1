// SHA-256, HMAC-SHA-256 and PBKDF2-HMAC-SHA-256, enough to keep the lock
// password as a salted one-way hash. Portable, no platform calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vcrypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  static constexpr std::size_t BlockSize = 64;

  Sha256();
  void Update(std::span<const std::uint8_t> data);
  // Finishes the hash; the object must be reset (assigned a fresh one) before reuse.
  Sha256Digest Final();

 private:
  friend class HmacSha256;
  void Compress(const std::uint8_t* block);
  Sha256Digest Digest() const;
  // Final() of a state that has taken exactly one block, continued by a 32-byte
  // message: one compression, without touching this object.
  Sha256Digest FinishAfterOneBlock(const Sha256Digest& tail) const;

  std::array<std::uint32_t, 8> FState;
  std::array<std::uint8_t, BlockSize> FBuffer{};
  std::size_t FBuffered = 0;
  std::uint64_t FLength = 0;  // bytes hashed so far
};

Sha256Digest Sha256Of(std::span<const std::uint8_t> data);

// HMAC keyed once and reused for many messages (what PBKDF2 needs).
class HmacSha256 {
 public:
  explicit HmacSha256(std::span<const std::uint8_t> key);
  Sha256Digest Mac(std::span<const std::uint8_t> data) const;
  // The same for a 32-byte message (PBKDF2's inner loop), two compressions in all.
  Sha256Digest MacDigest(const Sha256Digest& data) const;

 private:
  Sha256 FInner;  // state after the key xor ipad block
  Sha256 FOuter;  // state after the key xor opad block
};

Sha256Digest HmacSha256Of(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);

// Fills out (any length) with the derived key; iterations >= 1.
void Pbkdf2HmacSha256(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out);

// Compares without an early exit, so the time taken says nothing about where
// the first difference lies. Sizes are not secret.
bool EqualConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace vcrypto

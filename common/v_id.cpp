/*
 * Converts a TVornID to and from the packed identity record and forms the file's path, without any
 * system call; ZbudujRekordID and CzytajRekordID rely on the same byte offsets.
 */
#include "common/v_id.h"

#include <algorithm>

namespace {

void ZapiszSlowo(TRekordID& r, std::size_t gdzie, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) r[gdzie + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t CzytajSlowo(const std::uint8_t* d) {
  return static_cast<std::uint32_t>(d[0]) | static_cast<std::uint32_t>(d[1]) << 8 |
         static_cast<std::uint32_t>(d[2]) << 16 | static_cast<std::uint32_t>(d[3]) << 24;
}

}  // namespace

TRekordID ZbudujRekordID(const TVornID& id) {
  TRekordID r{};
  r[0] = static_cast<std::uint8_t>(MagiaID & 0xFF);
  r[1] = static_cast<std::uint8_t>(MagiaID >> 8);
  ZapiszSlowo(r, 3, id.IdWatku);
  ZapiszSlowo(r, 7, id.IdProcesu);
  // A 300-byte path gives n = 255, the most that r[11] can hold; 12 + 255 = 267 then ends exactly
  // at RozmiarID.
  const std::size_t n = std::min<std::size_t>(id.SciezkaAnsi.size(), 255);
  r[11] = static_cast<std::uint8_t>(n);
  std::copy_n(id.SciezkaAnsi.begin(), n, r.begin() + 12);
  return r;
}

bool CzytajRekordID(const std::uint8_t* dane, std::size_t n, TVornID& out) {
  // Both checks come before the first store, so a false answer leaves out unchanged.
  if (dane == nullptr || n != RozmiarID) return false;
  if ((dane[0] | dane[1] << 8) != MagiaID) return false;
  out.IdWatku = CzytajSlowo(dane + 3);
  out.IdProcesu = CzytajSlowo(dane + 7);
  out.SciezkaAnsi.assign(reinterpret_cast<const char*>(dane + 12), dane[11]);
  return true;
}

std::u16string SciezkaIDWFolderze(std::u16string_view folder) {
  std::u16string s(folder);
  if (s.empty() || s.back() != u'\\') s += u'\\';
  s += NazwaPlikuID;
  return s;
}

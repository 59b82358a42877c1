// The key record as the configurator receives it with WM_COPYDATA.
//
// Only exactly 13 bytes are a record; everything else is refused and leaves the
// output alone. A record read and packed again gives the same bytes, except that
// any non-zero down byte is a key-down and packs as 1. The same bytes also serve
// as a record to send: it must come back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/v_WM.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TKeyCopyData untouched{TKey{0xAAAAAAAAu, 0xBBBBBBBBu}, 0xCCCCCCCCu, true};
  TKeyCopyData r = untouched;
  const bool ok = RozpakujKeyCopyData(data, size, r);
  FUZZ_CHECK(ok == (size == RozmiarKeyCopyData), std::to_string(size));
  if (!ok) {
    FUZZ_CHECK(r == untouched, "a refused record changed the output");
  } else {
    const TKeyCopyDataBajty again = SpakujKeyCopyData(r);
    FUZZ_CHECK(std::equal(again.begin(), again.begin() + 12, data));
    FUZZ_CHECK(again[12] == (data[12] != 0 ? 1 : 0));
    FUZZ_CHECK(r.down == (data[12] != 0));
  }
  // A null buffer is never a record, whatever size it claims.
  FUZZ_CHECK(!RozpakujKeyCopyData(nullptr, size, r));

  if (size >= RozmiarKeyCopyData) {
    TKeyCopyData sent;
    sent.Key.vkCode = static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16) | std::uint32_t{data[3]} << 24;
    sent.Key.ScanCode = static_cast<std::uint32_t>(data[4] | data[5] << 8 | data[6] << 16) | std::uint32_t{data[7]} << 24;
    sent.flags = static_cast<std::uint32_t>(data[8] | data[9] << 8 | data[10] << 16) | std::uint32_t{data[11]} << 24;
    sent.down = data[12] & 1;
    const TKeyCopyDataBajty bytes = SpakujKeyCopyData(sent);
    TKeyCopyData received;
    FUZZ_CHECK(RozpakujKeyCopyData(bytes.data(), bytes.size(), received));
    FUZZ_CHECK(received == sent);
  }
  return 0;
}

// The identity record reader on arbitrary file contents.
//
// A record is taken only when it is exactly 267 bytes long and begins with "VO";
// what is taken must be what the bytes say (the writer's record of it matches
// them in every field that carries meaning), and the configuration path the
// configurator derives from it must stay a path to vorn.dat. The same bytes
// also serve as an identity to write: it must come back unchanged, with its
// path cut to 255 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/v_daneXml.h"
#include "common/v_id.h"
#include "fuzz/fuzz_support.h"
#include "xml/rvXML_text.h"

namespace {

std::uint32_t Word(const std::uint8_t* d) {
  return static_cast<std::uint32_t>(d[0]) | static_cast<std::uint32_t>(d[1]) << 8 |
         static_cast<std::uint32_t>(d[2]) << 16 | static_cast<std::uint32_t>(d[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TVornID id;
  id.SciezkaAnsi = "unchanged";
  const bool ok = CzytajRekordID(data, size, id);
  const bool expected = size == RozmiarID && data[0] == 'V' && data[1] == 'O';
  FUZZ_CHECK(ok == expected, std::to_string(size));
  if (!ok) {
    FUZZ_CHECK(id.SciezkaAnsi == "unchanged", "a refused record changed the output");
  } else {
    FUZZ_CHECK(id.IdWatku == Word(data + 3));
    FUZZ_CHECK(id.IdProcesu == Word(data + 7));
    FUZZ_CHECK(id.SciezkaAnsi.size() == data[11]);
    FUZZ_CHECK(std::memcmp(id.SciezkaAnsi.data(), data + 12, id.SciezkaAnsi.size()) == 0);
    const TRekordID again = ZbudujRekordID(id);
    FUZZ_CHECK(std::equal(again.begin(), again.begin() + 2, data));
    FUZZ_CHECK(std::equal(again.begin() + 3, again.begin() + 12 + data[11], data + 3));
    FUZZ_CHECK(std::all_of(again.begin() + 12 + data[11], again.end(), [](std::uint8_t b) { return b == 0; }));

    // The configurator looks for vorn.dat in the folder of that path.
    for (unsigned cp : {1250u, 1251u, 1252u, rvxml::kCodePageUtf8}) {
      rvxml::SetSystemAnsiCodePage(cp);
      const std::u16string path = rvxml::DecodeAnsi(id.SciezkaAnsi);
      if (path.empty()) continue;  // the configurator then uses its own folder
      const std::u16string dat = SciezkaDanych(path);
      FUZZ_CHECK(dat.ends_with(u"vorn.dat") && dat.size() <= path.size() + 8, fuzz::Show(path));
    }
  }

  // The bytes as an identity to write: thread, process, then the path.
  TVornID source;
  if (size >= 8) {
    source.IdWatku = Word(data);
    source.IdProcesu = Word(data + 4);
    source.SciezkaAnsi.assign(reinterpret_cast<const char*>(data + 8), size - 8);
  }
  const TRekordID record = ZbudujRekordID(source);
  TVornID back;
  FUZZ_CHECK(CzytajRekordID(record.data(), record.size(), back));
  TVornID cut = source;
  if (cut.SciezkaAnsi.size() > 255) cut.SciezkaAnsi.resize(255);
  FUZZ_CHECK(back == cut);
  FUZZ_CHECK(record[2] == 0, "the reserved byte is 0");
  return 0;
}

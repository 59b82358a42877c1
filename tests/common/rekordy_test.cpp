// The two binary records that cross between the programs: the identity record
// read from the identity file (by the configurator, the sender and a second
// engine) and the key record the configurator receives with WM_COPYDATA. Both
// come from outside the reader's control; anything but the exact record is
// refused without touching the output.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "common/v_id.h"

namespace {

// Checks reading and writing of two fixed-size binary records against bytes laid out by hand. In
// the identity record the two magic letters come first, then a reserved byte, the thread number at
// 3, the process number at 7, the path length at 11 and the path from 12. Rekord builds it without
// the code under test, so a layout error shared by writer and reader still shows. A path passed to
// it must not exceed 255 bytes, because its length is stored in one byte.
std::vector<std::uint8_t> Rekord(const std::string& sciezka, const char* magia = "VO", std::uint8_t zarezerwowany = 0) {
  std::vector<std::uint8_t> r(RozmiarID, 0);
  r[0] = static_cast<std::uint8_t>(magia[0]);
  r[1] = static_cast<std::uint8_t>(magia[1]);
  r[2] = zarezerwowany;
  const std::uint8_t watek[] = {0x78, 0x56, 0x34, 0x12};  // 0x12345678
  const std::uint8_t proces[] = {0xFF, 0xFF, 0xFF, 0xFF};
  std::memcpy(r.data() + 3, watek, 4);
  std::memcpy(r.data() + 7, proces, 4);
  r[11] = static_cast<std::uint8_t>(sciezka.size());
  std::memcpy(r.data() + 12, sciezka.data(), sciezka.size());
  return r;
}

TEST(RekordID, OnlyAWholeRecordWithTheMagicIsTaken) {
  const std::string sciezka = "C:\\Program Files\\Vorn\\Vorn.exe";
  const std::vector<std::uint8_t> dobry = Rekord(sciezka);
  // Takes the record by value, so dobry stays whole for the other rows.
  auto bez = [](std::vector<std::uint8_t> r, std::size_t n) {
    r.resize(n);
    return r;
  };
  auto dluzszy = [&] {
    std::vector<std::uint8_t> r = dobry;
    r.push_back(0);
    return r;
  };
  auto smieci = [&] {
    // The reader must ignore the reserved byte and return all 255 path bytes unchanged, even
    // though 0xB3 is not ASCII.
    std::vector<std::uint8_t> r = Rekord(std::string(255, '\xB3'), "VO", 0xEE);
    r[11] = 255;
    return r;
  };
  const struct {
    const char* opis;
    std::vector<std::uint8_t> bajty;
    bool przyjety;
    std::string sciezka;
  } przypadki[] = {
      {"the record", dobry, true, sciezka},
      {"truncated by one byte", bez(dobry, RozmiarID - 1), false, ""},
      {"only the magic", bez(dobry, 2), false, ""},
      {"empty file", {}, false, ""},
      {"one byte too long", dluzszy(), false, ""},
      {"foreign magic", Rekord(sciezka, "OV"), false, ""},
      {"magic in lower case", Rekord(sciezka, "vo"), false, ""},
      {"empty path", Rekord(""), true, ""},
      {"full path field, reserved byte set", smieci(), true, std::string(255, '\xB3')},
  };
  for (const auto& p : przypadki) {
    SCOPED_TRACE(p.opis);
    TVornID id;
    // This marker text shows whether a refused record wrote to the output.
    id.SciezkaAnsi = "bez zmian";
    EXPECT_EQ(CzytajRekordID(p.bajty.data(), p.bajty.size(), id), p.przyjety);
    if (p.przyjety) {
      EXPECT_EQ(id.IdWatku, 0x12345678u);
      EXPECT_EQ(id.IdProcesu, 0xFFFFFFFFu);
      EXPECT_EQ(id.SciezkaAnsi, p.sciezka);
    } else {
      EXPECT_EQ(id.SciezkaAnsi, "bez zmian");
    }
  }
  TVornID id;
  EXPECT_FALSE(CzytajRekordID(nullptr, RozmiarID, id));
}

TEST(RekordID, WrittenRecordReadsBackWithThePathCutTo255Bytes) {
  // 255 is the longest path that fits; 256 and 400 are cut to it. A path of 30 ends at byte 41, so
  // zeros are expected from 42 on.
  for (const std::size_t dlugosc : {std::size_t{0}, std::size_t{30}, std::size_t{255}, std::size_t{256}, std::size_t{400}}) {
    TVornID id{7, 8, std::string(dlugosc, 'a')};
    const TRekordID r = ZbudujRekordID(id);
    EXPECT_EQ(r[0], 'V');
    EXPECT_EQ(r[1], 'O');
    EXPECT_EQ(r[2], 0);
    for (std::size_t i = 12 + std::min<std::size_t>(dlugosc, 255); i < r.size(); ++i) ASSERT_EQ(r[i], 0) << i;
    TVornID z;
    ASSERT_TRUE(CzytajRekordID(r.data(), r.size(), z));
    // The expected value gets the same cut, since id still holds the full path.
    id.SciezkaAnsi.resize(std::min<std::size_t>(dlugosc, 255));
    EXPECT_EQ(z, id) << dlugosc;
  }
}

TEST(RekordID, PathInTheTemporaryFolder) {
  // The separator is added when the folder lacks one, so both spellings give the same path.
  EXPECT_EQ(SciezkaIDWFolderze(u"C:\\Temp\\"), u"C:\\Temp\\VornID_6.nodelete");
  EXPECT_EQ(SciezkaIDWFolderze(u"C:\\Temp"), u"C:\\Temp\\VornID_6.nodelete");
  EXPECT_EQ(SciezkaIDWFolderze(u""), u"\\VornID_6.nodelete");
}

TEST(RekordKlawisza, OnlyThirteenBytesAreARecord) {
  // Three little-endian 32-bit fields, 0x41, 0x1E and 0x80000001, and the down byte: 4 + 4 + 4 + 1
  // = 13 bytes.
  const std::vector<std::uint8_t> wcisniety = {0x41, 0, 0, 0, 0x1E, 0, 0, 0, 0x01, 0, 0, 0x80, 1};
  auto z = [&](std::size_t n, std::uint8_t down) {
    std::vector<std::uint8_t> r = wcisniety;
    r.resize(n, 0);
    // Byte 12 exists from a length of 13 up; writing it in the 12-byte case would go past the end.
    if (n > 12) r[12] = down;
    return r;
  };
  // These values differ from the valid record's, so even a partial write to a refused output is
  // noticed.
  const TKeyCopyData nietkniety{TKey{9, 9}, 9, false};
  const struct {
    const char* opis;
    std::vector<std::uint8_t> bajty;
    bool przyjety;
    bool down;
  } przypadki[] = {
      {"key-down", wcisniety, true, true},
      {"key-up", z(13, 0), true, false},
      {"any other down byte is a key-down", z(13, 7), true, true},
      {"12 bytes", z(12, 0), false, false},
      {"14 bytes", z(14, 1), false, false},
      {"nothing", {}, false, false},
  };
  for (const auto& p : przypadki) {
    SCOPED_TRACE(p.opis);
    TKeyCopyData r = nietkniety;
    EXPECT_EQ(RozpakujKeyCopyData(p.bajty.data(), p.bajty.size(), r), p.przyjety);
    if (p.przyjety) {
      EXPECT_EQ(r, (TKeyCopyData{TKey{0x41, 0x1E}, 0x80000001u, p.down}));
    } else {
      EXPECT_EQ(r, nietkniety);
    }
  }
  TKeyCopyData r = nietkniety;
  EXPECT_FALSE(RozpakujKeyCopyData(nullptr, RozmiarKeyCopyData, r));
  EXPECT_EQ(r, nietkniety);
}

TEST(RekordKlawisza, PackedLittleEndianWithDownAsOneByte) {
  // The first two fields have four different bytes each, so a swapped byte order cannot pass:
  // 0x01020304 is stored as 4, 3, 2, 1.
  const TKeyCopyData r{TKey{0x01020304u, 0xA0B0C0D0u}, 0xFFFFFFFEu, true};
  const TKeyCopyDataBajty b = SpakujKeyCopyData(r);
  const TKeyCopyDataBajty oczekiwane = {4, 3, 2, 1, 0xD0, 0xC0, 0xB0, 0xA0, 0xFE, 0xFF, 0xFF, 0xFF, 1};
  EXPECT_EQ(b, oczekiwane);
  TKeyCopyData z;
  ASSERT_TRUE(RozpakujKeyCopyData(b.data(), b.size(), z));
  EXPECT_EQ(z, r);
  EXPECT_EQ(SpakujKeyCopyData(TKeyCopyData{TKey{1, 2}, 3, false})[12], 0);
}

}  // namespace

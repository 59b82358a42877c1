// Whole-file reads and writes of the document library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "xml/rvXML_file.h"
#include "xml/rvXML_text.h"
#include "tests/support/folder_testu.h"

namespace {

using namespace rvxml;
namespace fs = std::filesystem;

// Fixture that gives each test a folder of its own in dir_ and removes it with its contents
// afterwards, so tests can leave behind whatever they write.
class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FolderTestu("rvxml_file_");
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failed removal there instead of throwing out of
    // TearDown; the code is ignored, so a leftover folder does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The UTF-16 path of name inside the test's folder.
  std::u16string Path(std::u16string_view name) const { return (dir_ / fs::path(name)).u16string(); }
  // Goes through a standard stream, so a file set up here does not depend on WriteFileBytes, which
  // is under test.
  void PutFile(const fs::path& p, const std::string& bytes) const {
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(FileIo, WritesAndReadsBytesUnchanged) {
  // Line ends, a zero and Ctrl-Z would all be altered by a text-mode stream.
  const std::string bytes("\xFF\xFE<\0a\r\n\x1A\n\r", 10);
  // The last name lies outside the 16-bit range and takes two UTF-16 units, so a path conversion
  // that works unit by unit would break it.
  const std::u16string names[] = {u"plain.xml", u"zażółć gęślą.xml", u"\U0001F600.dat"};
  for (const std::u16string& name : names) {
    const std::u16string p = Path(name);
    WriteFileBytes(p, bytes);
    EXPECT_TRUE(FileExists(p)) << ToUtf8(name);
    EXPECT_EQ(ReadFileBytes(p), bytes) << ToUtf8(name);
  }
}

TEST_F(FileIo, ReadsEmptyAndLargeFiles) {
  // An empty file must read as an empty string; nullopt is kept for a missing one.
  WriteFileBytes(Path(u"empty"), "");
  EXPECT_EQ(ReadFileBytes(Path(u"empty")), std::string());

  std::string big(3 * 1024 * 1024 + 7, '\0');
  // i * 31 alone repeats every 256 bytes; adding i / 4099 shifts the pattern along the file, so a
  // lost or swapped block shows up.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + i / 4099);
  WriteFileBytes(Path(u"big"), big);
  const auto read = ReadFileBytes(Path(u"big"));
  ASSERT_TRUE(read.has_value());
  // Compared inside EXPECT_TRUE so that a mismatch prints two sizes, not 3 MiB of bytes.
  EXPECT_TRUE(*read == big) << "read " << read->size() << " bytes of " << big.size();
}

TEST_F(FileIo, WriteCreatesFoldersAndTruncates) {
  const std::u16string p = Path(u"a/b/ć/vorn.dat");
  WriteFileBytes(p, "a longer first content");
  // Without truncation the file would read "shortger first content".
  WriteFileBytes(p, "short");
  EXPECT_EQ(ReadFileBytes(p), std::string("short"));
}

TEST_F(FileIo, MissingFilesAndFolders) {
  EXPECT_EQ(ReadFileBytes(Path(u"missing.xml")), std::nullopt);
  EXPECT_EQ(ReadFileBytes(Path(u"no/such/folder/x.xml")), std::nullopt);
  EXPECT_FALSE(FileExists(Path(u"missing.xml")));
  fs::create_directories(dir_ / "folder");
  EXPECT_FALSE(FileExists(Path(u"folder")));
}

TEST_F(FileIo, FailuresThrowNamingThePath) {
  fs::create_directories(dir_ / "folder");
  PutFile(dir_ / "file", "x");
  struct Case {
    const char* what;
    std::u16string path;
    bool write;
  };
  const Case cases[] = {
      {"reading a folder", Path(u"folder"), false},
      {"writing over a folder", Path(u"folder"), true},
      {"writing below a file", Path(u"file/ż.xml"), true},
  };
  for (const Case& c : cases) {
    try {
      if (c.write)
        WriteFileBytes(c.path, "data");
      else
        ReadFileBytes(c.path);
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const std::system_error& e) {
      EXPECT_NE(e.code().value(), 0) << c.what;
      EXPECT_NE(std::string(e.what()).find(ToUtf8(c.path)), std::string::npos) << c.what << ": " << e.what();
    }
  }
  EXPECT_EQ(ReadFileBytes(Path(u"file")), std::string("x"));  // the failed writes left it alone
}

}  // namespace

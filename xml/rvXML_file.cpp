// Whole-file reads and writes. The C stream functions are used because they open
// files with sharing for other readers and writers on Windows as well, and report
// failures through errno, which goes into the std::system_error thrown.
#include "xml/rvXML_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "xml/rvXML_text.h"

namespace rvxml {

namespace fs = std::filesystem;

namespace {

std::FILE* OpenFile(const fs::path& path, bool forWriting) {
#ifdef _WIN32
  return _wfopen(path.c_str(), forWriting ? L"wb" : L"rb");
#else
  return std::fopen(path.c_str(), forWriting ? "wb" : "rb");
#endif
}

[[noreturn]] void Fail(int err, const char* what, const std::u16string& path) {
  throw std::system_error(err != 0 ? err : EIO, std::generic_category(),
                          std::string(what) + " \"" + ToUtf8(path) + "\"");
}

bool IsMissing(const fs::path& path) {
  std::error_code ec;
  return fs::status(path, ec).type() == fs::file_type::not_found;
}

struct FileCloser {
  std::FILE* f;
  ~FileCloser() {
    if (f != nullptr) std::fclose(f);
  }
};

}  // namespace

bool FileExists(const std::u16string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(fs::path(path), ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

std::optional<std::string> ReadFileBytes(const std::u16string& path) {
  const fs::path p(path);
  if (IsMissing(p)) return std::nullopt;
  errno = 0;
  std::FILE* f = OpenFile(p, false);
  if (f == nullptr) {
    const int err = errno;
    if (err == ENOENT && IsMissing(p)) return std::nullopt;  // removed in between
    Fail(err, "Cannot open file for reading", path);
  }
  FileCloser closer{f};

  // Read in one piece when the size is known; the loop also takes what a growing
  // file adds meanwhile.
  std::error_code ec;
  const std::uintmax_t expected = fs::file_size(p, ec);
  std::string data;
  std::size_t used = 0;
  std::size_t capacity = (!ec && expected < (std::uintmax_t{1} << 40)) ? static_cast<std::size_t>(expected) + 1 : 65536;
  for (;;) {
    data.resize(used + capacity);
    errno = 0;
    const std::size_t got = std::fread(data.data() + used, 1, capacity, f);
    used += got;
    if (got < capacity) {
      if (std::ferror(f)) Fail(errno, "Cannot read file", path);
      break;
    }
    capacity = std::max<std::size_t>(65536, used / 2);
  }
  data.resize(used);
  return data;
}

void WriteFileBytes(const std::u16string& path, std::string_view bytes) {
  const fs::path p(path);
  if (p.has_parent_path()) {
    std::error_code ignored;
    fs::create_directories(p.parent_path(), ignored);
  }
  errno = 0;
  std::FILE* f = OpenFile(p, true);
  if (f == nullptr) Fail(errno, "Cannot create file", path);
  errno = 0;
  const std::size_t put = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  if (put != bytes.size()) {
    const int err = errno;
    std::fclose(f);
    Fail(err, "Cannot write file", path);
  }
  errno = 0;
  if (std::fclose(f) != 0) Fail(errno, "Cannot write file", path);
}

}  // namespace rvxml

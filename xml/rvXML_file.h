// Whole-file reads and writes for the document library. Paths are UTF-16 and go to
// the system as wide paths on Windows and as UTF-8 elsewhere. Every failure except
// a missing file on reading throws std::system_error naming the path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>  // what the functions throw

namespace rvxml {

bool FileExists(const std::u16string& path);
// The file's bytes; nullopt when it does not exist. Opened for reading with sharing
// for other readers and writers.
std::optional<std::string> ReadFileBytes(const std::u16string& path);
// Creates missing parent folders (ignoring failure there), then creates or truncates
// the file and writes bytes.
void WriteFileBytes(const std::u16string& path, std::string_view bytes);

}  // namespace rvxml

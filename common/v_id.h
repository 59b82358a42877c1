// The engine's identity file: how the configurator, the sender and a second copy
// of the engine find the running engine.
//
// The engine holds "VornID_6.nodelete" in the temporary folder open for its whole
// run, shared for reading and writing but not for deletion. A reader therefore
// first tries to delete the file: that fails while the engine lives and removes a
// file left behind by an engine that was killed.
//
// The record is 267 packed little-endian bytes:
//   0   2  magic "VO" (the word 20310)
//   2   1  reserved, 0
//   3   4  id of the engine's main thread (target of its thread messages)
//   7   4  id of the engine's process
//   11  256 length byte n (0..255), then n bytes of the executable's full path in
//           the system ANSI code page; the rest is zeros
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t RozmiarID = 267;
inline constexpr std::uint16_t MagiaID = 20310;  // "VO" read as a little-endian word
inline constexpr std::u16string_view NazwaPlikuID = u"VornID_6.nodelete";
inline constexpr std::u16string_view NazwaMuteksu = u"Vorn6 - unikalny tekst";

struct TVornID {
  std::uint32_t IdWatku = 0;
  std::uint32_t IdProcesu = 0;
  std::string SciezkaAnsi;  // executable path in the ANSI code page, at most 255 bytes
  bool operator==(const TVornID&) const = default;
};

using TRekordID = std::array<std::uint8_t, RozmiarID>;

// The record of id; a longer path is cut to its first 255 bytes.
TRekordID ZbudujRekordID(const TVornID& id);

// True when exactly RozmiarID bytes were read and they begin with the magic.
// A length byte is taken as it is (the path field has room for 255 bytes).
bool CzytajRekordID(const std::uint8_t* dane, std::size_t n, TVornID& out);

// The identity file's path inside folder: a '\' is appended unless the folder
// text already ends with one, then the file name.
std::u16string SciezkaIDWFolderze(std::u16string_view folder);

// ---------------------------------------------------------------- Windows only

// The identity path in the user's temporary folder.
std::u16string SciezkaID();

// The reader protocol: delete what can be deleted, then read the record of the
// engine that still holds the file. False: no engine runs (or the file is not
// an identity record).
bool CzytajID(TVornID& out);

// Writes the record of the running process (this thread, this process, this
// executable) at position 0 of the open file plik (a HANDLE). False on failure.
bool ZapiszID(void* plik);

// Posts WM_CLOSE to the engine named by the identity file; nothing when no engine runs.
void ZamknijDzialajacy();

// The engine's executable as UTF-16. The record's path went through the ANSI
// code page with best-fit mapping ("Paweł" may read "Pawel", "Дом" "???"), so
// the path is taken from the engine's process when that process still runs
// the program the record names, else from the reader's own folder when the
// engine lies there; only failing both is the record's text decoded.
std::u16string SciezkaSilnika(const TVornID& id);

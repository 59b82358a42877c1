// The configuration file vorn.dat and the lock password it carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/v_def.h"

// ---------------------------------------------------------------- the file

// Folder of programPath (the running program's executable when empty) with its
// trailing separator, followed by "vorn.dat". Both '\' and '/' separate folders.
std::u16string SciezkaDanych(std::u16string_view programPath);

// Replaces dane.konf and dane.Pol with what the file holds. A missing file gives
// an empty configuration and a file broken part way gives what was read before
// the fault; fields not found take their defaults. Errors of the file system
// other than a missing file throw (std::system_error), leaving dane unchanged.
void CzytajPlikDanych(TWszystkieDane& dane, std::u16string_view programPath);

// Writes the whole configuration, replacing the file and creating missing
// folders. Errors throw; a partly written file may remain.
void ZapiszPlikDanych(const TWszystkieDane& dane, std::u16string_view programPath);

// ---------------------------------------------------------------- the password
//
// konf.pwd_Pwd holds one of:
//
//  - empty: no password;
//  - the salted hash written by KodujHaslo:
//        "$H1$" iterations "$" length "$" salt "$" hash
//    iterations and length in decimal (length = password length in UTF-16 code
//    units), salt and hash in upper-case hexadecimal. The hash is
//    PBKDF2-HMAC-SHA-256 over the UTF-16LE bytes of the password upper-cased with
//    rvxml::UpperCaseSimple, 32 bytes long. Nothing turns it back into the password.
//    The length is kept so the engine knows how many keys to look at;
//  - anything else: the old reversible form, hexadecimal digit pairs of the
//    password's ANSI bytes each XOR-ed with MaskaHasla. Hand-made files still
//    carry it; hexadecimal text never begins with '$', so the two cannot be confused.

inline constexpr std::u16string_view ZnacznikHasla = u"$H1$";
inline constexpr std::uint32_t IteracjeHasla = 10000;
// A stored value asking for more is treated as damaged: the engine hashes while
// a key waits in the input hook and must not stall the whole desktop.
inline constexpr std::uint32_t MaksIteracjeHasla = 1000000;
inline constexpr std::size_t DlugoscSoliHasla = 16;
// The mask of the old form; every engine and configurator must agree on it.
inline constexpr std::uint8_t MaskaHasla = 0x5A;

// The stored form of a password; empty for an empty password. Each call draws a
// new salt, so two encodings of the same password differ. Throws
// std::system_error when the system's random source fails.
std::u16string KodujHaslo(std::u16string_view haslo);

// Whether typed (code units as the keyboard hook reports them: virtual-key
// codes, i.e. upper-case letters and digits) is exactly the password. Typed
// text is compared as it is, not upper-cased: a numeric-pad key has the code of
// a lower-case letter and must not count as that letter.
bool SprawdzHaslo(std::u16string_view zapisane, std::u16string_view wpisane);

// Length L of the password in UTF-16 code units; 0 = no password, also for a
// damaged stored value that could never be matched. The engine compares the last
// L key-downs with SprawdzHaslo.
int DlugoscHasla(std::u16string_view zapisane);

// The old reversible form: decodes pairs of hexadecimal digits (a last odd
// digit is ignored) into ANSI bytes and those into text. Meaningless for the
// hashed form.
std::u16string DekodujHaslo(std::u16string_view hex);

// One byte from the last two characters of text ("0" put in front of shorter
// text); 0 when either is not a hexadecimal digit.
std::uint8_t HexNaBajt(std::u16string_view text);

// The old reversible form of a password. Only for tests and tools that need to
// produce old files; the editor always stores KodujHaslo.
std::u16string KodujHasloStare(std::u16string_view haslo);

// Commands shared between configurations: copy and paste through the
// clipboard as text in vorn.dat's layout, export of a command to a file in
// that layout and import of every command of another vorn.dat.
//
// Only commands move: the settings and the password of the other document are
// never taken. Text or a file that is not such a document, or one without any
// command, changes nothing and gives the error text the caller shows with
// PokazBlad.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/v_def.h"

inline constexpr std::u16string_view TekstSchowekBezPolecen = u"Schowek nie zawiera polece\u0144 Vorna.";
inline constexpr std::u16string_view TekstPlikBezPolecen = u"Plik nie zawiera polece\u0144 Vorna.";
// Followed by a line break and the system's reason.
inline constexpr std::u16string_view TekstBladOdczytu = u"Nie uda\u0142o si\u0119 odczyta\u0107 pliku.";
inline constexpr std::u16string_view TekstBladEksportu = u"Nie uda\u0142o si\u0119 zapisa\u0107 pliku.";

// The clipboard text of command pol (with its conditions and actions): a whole
// vorn.dat document holding that one command and default settings. Empty when
// pol is not a command of dane.
std::u16string KopiujPolecenie(const TWszystkieDane& dane, int pol);

// Result of a paste or an import.
struct TWynikWstawienia {
  bool ok = false;
  std::int32_t pierwszy = -1;  // data index of the first command put in
  std::int32_t liczba = 0;     // commands put in (0 for a document without any)
  std::u16string blad;         // ok == false: the text for PokazBlad
};

// Paste: the commands of tekst go after command biezacy (the current item's
// command; -1 or out of range: at the end). On error dane is unchanged.
TWynikWstawienia WklejPolecenia(TWszystkieDane& dane, int biezacy, std::u16string_view tekst);

// Import: every command of the file at sciezka goes at the end. On error dane
// is unchanged.
TWynikWstawienia ImportujPolecenia(TWszystkieDane& dane, const std::u16string& sciezka);

// Export of command pol to a file in vorn.dat's layout and encoding. Empty on
// success, else the text for PokazBlad.
std::u16string EksportujPolecenie(const TWszystkieDane& dane, int pol, const std::u16string& sciezka);

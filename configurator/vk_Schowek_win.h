// The system's side of sharing commands: the clipboard's text and the file
// dialogs of export and import.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// Unicode text on the clipboard; nullopt when it holds none or is busy.
std::optional<std::u16string> CzytajSchowek(HWND wlasciciel);
// Replaces the clipboard's content with the text; false when it is busy.
bool ZapiszSchowek(HWND wlasciciel, std::u16string_view tekst);

// File dialog for a configuration file: save (export) or open (import).
// katalog: the folder to start in, updated with the chosen file's folder.
std::optional<std::u16string> WybierzPlikDanych(HWND wlasciciel, bool zapis, std::u16string& katalog);

}  // namespace vk

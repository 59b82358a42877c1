// The system's own boxes the editor opens: message boxes and the file dialog.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// Message boxes. Owner: the given window, else the main window set by
// UstawOknoGlowne; title: the given one, else "Błąd" / "Potwierdzenie".
void UstawOknoGlowne(HWND h);
HWND OknoGlowne();
void PokazBlad(std::u16string_view tekst, HWND wlasciciel = nullptr, std::u16string_view tytul = {});
// True exactly when the user answers Yes.
bool PytajTakNie(std::u16string_view tekst, HWND wlasciciel = nullptr, std::u16string_view tytul = {});
// A box with an own title (the start and close boxes use "VornKonf").
int Komunikat(HWND wlasciciel, std::u16string_view tekst, std::u16string_view tytul, UINT typ);

// The system's open (zapis false) or save dialog. filtr: description and
// pattern pairs separated by '|'; nazwa: the initial file name; katalog: the
// folder to start in, updated with the chosen file's folder; rozszerzenie: the
// extension a typed name without one gets (or null); flagi: OFN_ flags added
// to the common ones.
std::optional<std::u16string> WybierzPlikSystemu(HWND wlasciciel, bool zapis, std::u16string_view filtr,
                                                 std::u16string_view nazwa, std::u16string& katalog,
                                                 const wchar_t* rozszerzenie, DWORD flagi);

}  // namespace vk

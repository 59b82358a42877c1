/*
 * Wraps the system's message boxes and its file dialog, converting between UTF-16 string types on
 * the way. The error and question boxes share the main window's handle as their fallback owner, so
 * UstawOknoGlowne has to run before they can use it.
 */
#include "configurator/vk_OknaSystemu_win.h"

#include <commdlg.h>

#include <algorithm>

#include "configurator/vk_Tekst_win.h"

namespace vk {

namespace {
HWND g_oknoGlowne = nullptr;
}  // namespace

void UstawOknoGlowne(HWND h) { g_oknoGlowne = h; }
HWND OknoGlowne() { return g_oknoGlowne; }

int Komunikat(HWND wlasciciel, std::u16string_view tekst, std::u16string_view tytul, UINT typ) {
  return ::MessageBoxW(wlasciciel, WStr(tekst).c_str(), WStr(tytul).c_str(), typ);
}

void PokazBlad(std::u16string_view tekst, HWND wlasciciel, std::u16string_view tytul) {
  Komunikat(wlasciciel != nullptr ? wlasciciel : g_oknoGlowne, tekst, tytul.empty() ? u"Błąd" : tytul,
            MB_OK | MB_ICONERROR);
}

bool PytajTakNie(std::u16string_view tekst, HWND wlasciciel, std::u16string_view tytul) {
  return Komunikat(wlasciciel != nullptr ? wlasciciel : g_oknoGlowne, tekst,
                   tytul.empty() ? u"Potwierdzenie" : tytul, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::optional<std::u16string> WybierzPlikSystemu(HWND wlasciciel, bool zapis, std::u16string_view filtr,
                                                 std::u16string_view nazwa, std::u16string& katalog,
                                                 const wchar_t* rozszerzenie, DWORD flagi) {
  std::wstring f(filtr.begin(), filtr.end());
  // The dialog wants zero-separated strings ended by an empty one: "A|*.a" becomes A, 0, *.a, 0,
  // and the zero that c_str() adds closes the list.
  std::replace(f.begin(), f.end(), L'|', L'\0');
  f.push_back(L'\0');
  // One buffer carries the initial name in and the chosen path out, hence the generous minimum;
  // size() + 1 keeps the ending zero for longer names.
  std::wstring plik(std::max<std::size_t>(nazwa.size() + 1, 32768), L'\0');
  std::copy(nazwa.begin(), nazwa.end(), plik.begin());
  const std::wstring start(katalog.begin(), katalog.end());
  OPENFILENAMEW of{};
  of.lStructSize = sizeof of;
  of.hwndOwner = wlasciciel;
  of.lpstrFilter = f.c_str();
  of.nFilterIndex = 1;
  of.lpstrFile = plik.data();
  of.nMaxFile = static_cast<DWORD>(plik.size());
  of.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  of.lpstrDefExt = rozszerzenie;
  // OFN_NOCHANGEDIR keeps browsing from moving the process's current directory, which would
  // redirect relative paths.
  of.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | flagi;
  // Cancelling and a dialog error both end here, with katalog left untouched.
  if (!(zapis ? ::GetSaveFileNameW(&of) : ::GetOpenFileNameW(&of))) return std::nullopt;
  std::u16string wynik(U16(plik.c_str()));
  const std::size_t ukosnik = wynik.find_last_of(u"\\/");
  if (ukosnik != std::u16string::npos) katalog = wynik.substr(0, ukosnik);
  return wynik;
}

}  // namespace vk

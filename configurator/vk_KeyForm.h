// The key picker and macro recorder without its window: the captured events, the
// list's rows and selection, the list of named keys to choose from, and the state
// of "OK".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_def.h"

using TKeyCopyDataTab = std::vector<TKeyCopyData>;

inline constexpr std::u16string_view TytulKeyForm = u"Key";
inline constexpr std::u16string_view TekstKeyFormNaglowek = u"Kody wciskanych klawiszy:";
inline constexpr std::u16string_view TekstKeyFormKlawisz = u"Wybierz klawisz na liście i kliknij OK.";
inline constexpr std::u16string_view TekstKeyFormMakro = u"Po zarestrowaniu makra wciśnij OK.";
// While the engine hands every key to the picker, the keyboard's way out.
inline constexpr std::u16string_view TekstKeyFormKlawiszWyjscie = u" Esc zamyka, Tab przechodzi dalej.";
inline constexpr std::u16string_view TekstKeyFormMakroWyjscie = u" Esc dwa razy w ciągu sekundy zamyka okno.";
inline std::u16string InfoKlawisza() { return std::u16string(TekstKeyFormKlawisz) + std::u16string(TekstKeyFormKlawiszWyjscie); }
inline std::u16string InfoMakra() { return std::u16string(TekstKeyFormMakro) + std::u16string(TekstKeyFormMakroWyjscie); }
// A macro's second Esc within this time closes the picker; a held Esc repeats faster.
inline constexpr std::uint64_t CzasDwochEscMs = 1000;
// Without a running engine no press reaches the picker.
inline constexpr std::u16string_view TekstKeyFormKlawiszBezSilnika =
    u"Vorn nie działa – wciśnięte klawisze nie dotrą. Wybierz klawisz z listy.";
inline constexpr std::u16string_view TekstKeyFormMakroBezSilnika =
    u"Vorn nie działa – wciśnięte klawisze nie dotrą, makra nie da się nagrać.";
inline constexpr std::u16string_view TekstWyczysc = u"Wyczyść";
inline constexpr std::u16string_view TekstKeyFormNazwane = u"&Wszystkie klawisze:";
inline constexpr std::u16string_view TekstKeyFormFiltr = u"&Szukaj:";
inline constexpr std::u16string_view TekstUzyjSkrotu = u"Użyj jako skrót: ";

// Modifiers held with one other key, as a command takes them: the key as its
// trigger and one "pressed" condition per modifier. A modifier counts on
// either side (Ctrl, Alt, Shift) unless its one side was pressed twice; the
// Windows keys have no either-side code and always count by side.
struct TSkrot {
  TKey klawisz;
  std::vector<TWarunek> warunki;
  std::u16string nazwa;  // "Ctrl+Alt+K"
};

// Scan code of a virtual key in the keyboard layout of the moment. The engine
// matches virtual-key AND scan code, so a key chosen by name must carry the scan
// code that the hook reports for a real press of it, and that depends on the
// layout (the Win32 side asks the system; tests fake it).
class IKodySkanu {
 public:
  virtual ~IKodySkanu() = default;
  // 0 when the layout has no key for it (mouse buttons, most unused codes).
  virtual std::uint32_t KodSkanu(std::uint8_t vk) const = 0;
};

class TKeyForm {
 public:
  TKeyForm();

  // Single-key mode (true) or macro mode (false), with its information text.
  void UstawTyp(bool klawisz);
  bool Klawisz() const { return FKlawisz; }
  // Whether the editor found the engine at start; without it the information
  // text says that presses cannot arrive. Default true. Also called with
  // false when the engine stops while the picker is open.
  void UstawSilnikZnaleziony(bool znaleziony);
  bool SilnikZnaleziony() const { return FSilnik; }
  const std::u16string& Info() const { return FInfo; }
  // Where the scan codes of named keys come from; nullptr: none known (0).
  void UstawKodySkanu(const IKodySkanu* kody) { FKodySkanu = kody; }

  // One event from the engine. Single-key mode drops key-ups and selects the
  // first key only while nothing is chosen; macro mode keeps everything and
  // selects the last row. The keyboard's way out is not recorded: in
  // single-key mode Esc asks to close the picker and Tab (Shift+Tab) to move
  // the focus on (back); in a macro a second Esc within CzasDwochEscMs asks to
  // close it.
  void DodajKlawisz(const TKeyCopyData& kcd);
  // What the keyboard asked for, taken once by the dialog: close it (as
  // "Anuluj"); move the focus by +1 / -1 (0: no move).
  bool DoZamkniecia() const { return FZamknij; }
  int WezPrzejscie() {
    const int p = FPrzejscie;
    FPrzejscie = 0;
    return p;
  }
  // The time of each event, in ms (tests replace it).
  std::function<std::uint64_t()> Zegar;

  // Whether the engine should hand keys over now: not while the search field
  // has the focus, so that typing goes into it. Calls Przechwytywanie on a change.
  void UstawPrzechwytywanie(bool przechwytuj);
  bool Przechwytuje() const { return FPrzechwytuje; }
  std::function<void(bool)> Przechwytywanie;
  // Copies the chosen key (a captured row or a named key) into *pk; false when
  // pk is null or nothing is chosen.
  bool Podaj(TKey* pk) const;

  // "Wyczyść": no events, no rows, no row selected (a named key stays chosen).
  void Wyczysc();
  // The user picked a row (click, mouse press or key in the list); -1 = none.
  // "OK" then follows whether a key is chosen.
  void Zaznacz(int wiersz);
  int Zaznaczony() const { return FZaznaczony; }
  bool OkWlaczony() const { return FOk; }

  int LiczbaWierszy() const { return static_cast<int>(Fkcd.size()); }
  // Long key text of the row's event, in macro mode followed by " [down]" / " [up]".
  std::u16string TekstWiersza(int wiersz) const;

  // ---- a shortcut (single-key mode, for a command's trigger only)
  void UstawSkrotDozwolony(bool dozwolony);
  // The first key pressed while modifiers were held; none before such a
  // press, for a modifier alone, or when the picker does not offer it.
  const std::optional<TSkrot>& Skrot() const { return FSkrot; }
  // "Użyj jako skrót: Ctrl+Alt+K"; empty without a shortcut.
  std::u16string TekstSkrotu() const;
  // The user took the shortcut (the dialog then closes with OK).
  void WybierzSkrot() { FSkrotWybrany = FSkrot.has_value(); }
  bool SkrotWybrany() const { return FSkrotWybrany; }

  // ---- named keys (single-key mode): every code of the key-name table that
  // the filter lets through, in code order.
  // Letter case and blanks around the text do not matter; a name containing
  // the text passes, and so does the code whose decimal number is the text. A
  // non-empty filter chooses its best match (the name itself, else the code of
  // that number, else the first name that starts with it, else the first that
  // contains it), so typing a name and Enter gives that key; with no match
  // nothing named stays chosen.
  void UstawFiltr(std::u16string_view filtr);
  const std::u16string& Filtr() const { return FFiltr; }
  int LiczbaNazwanych() const { return static_cast<int>(FNazwane.size()); }
  std::uint8_t KodNazwanego(int i) const;
  // "A (65, 30)": name, virtual-key code and scan code.
  std::u16string TekstNazwanego(int i) const;
  // The user picked a named key by its index in the filtered list; -1 = none.
  void ZaznaczNazwany(int i);
  // Index of the chosen named key in the filtered list, -1 when none is chosen.
  int ZaznaczonyNazwany() const;

  // The captured events in arrival order.
  TKeyCopyDataTab Fkcd;
  // Called after every change of rows, selection, filter or "OK" (the dialog repaints).
  std::function<void()> PoZmianie;

 private:
  void Zmiana() const;
  void UstawInfo();
  void SledzModyfikatory(const TKeyCopyData& kcd);
  TKey KluczNazwanego(std::uint8_t kod) const;

  bool FKlawisz = true;
  bool FSilnik = true;
  std::u16string FInfo;
  int FZaznaczony = -1;
  // The chosen named key's code, -1 for none; never together with a row.
  int FNazwany = -1;
  bool FOk = true;
  std::u16string FFiltr;
  std::vector<std::uint8_t> FNazwane;
  const IKodySkanu* FKodySkanu = nullptr;
  bool FZamknij = false;
  int FPrzejscie = 0;
  std::uint64_t FOstatniEsc = 0;
  bool FBylEsc = false;
  bool FPrzechwytuje = true;
  bool FSkrotDozwolony = false;
  std::optional<TSkrot> FSkrot;
  bool FSkrotWybrany = false;
  // Keys held now (low byte of the code) and how often each modifier went down.
  std::vector<std::uint8_t> FWcisniete;
  std::uint8_t FNacisniecia[256] = {};
};

// The key picker and macro recorder without its window: the captured events, the
// list's rows and selection, the list of named keys to choose from, and the state
// of "OK".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_def.h"

using TKeyCopyDataTab = std::vector<TKeyCopyData>;

inline constexpr std::u16string_view TytulKeyForm = u"Key";
inline constexpr std::u16string_view TekstKeyFormNaglowek = u"Kody wciskanych klawiszy:";
inline constexpr std::u16string_view TekstKeyFormKlawisz = u"Wybierz klawisz na liście i kliknij OK.";
inline constexpr std::u16string_view TekstKeyFormMakro = u"Po zarestrowaniu makra wciśnij OK.";
// Without a running engine no press reaches the picker.
inline constexpr std::u16string_view TekstKeyFormKlawiszBezSilnika =
    u"Vorn nie działa – wciśnięte klawisze nie dotrą. Wybierz klawisz z listy.";
inline constexpr std::u16string_view TekstKeyFormMakroBezSilnika =
    u"Vorn nie działa – wciśnięte klawisze nie dotrą, makra nie da się nagrać.";
inline constexpr std::u16string_view TekstWyczysc = u"Wyczyść";
inline constexpr std::u16string_view TekstKeyFormNazwane = u"&Wszystkie klawisze:";
inline constexpr std::u16string_view TekstKeyFormFiltr = u"&Szukaj:";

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
  // text says that presses cannot arrive. Default true.
  void UstawSilnikZnaleziony(bool znaleziony);
  bool SilnikZnaleziony() const { return FSilnik; }
  const std::u16string& Info() const { return FInfo; }
  // Where the scan codes of named keys come from; nullptr: none known (0).
  void UstawKodySkanu(const IKodySkanu* kody) { FKodySkanu = kody; }

  // One event from the engine. Single-key mode drops key-ups and selects the
  // first key only while nothing is chosen; macro mode keeps everything and
  // selects the last row.
  void DodajKlawisz(const TKeyCopyData& kcd);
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
};

// Types of the configuration editor shared by its model, its views and dialogs:
// the tree items, the current item, the edit actions and the editor's fixed texts.
// Portable (no <windows.h>).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_def.h"

// ---------------------------------------------------------------- new records

// A new action: every field zero or empty but its kind, except where zeros
// cannot be read: a WriteOnScreen action gets the colours the file reader
// gives a missing value (white background, black letters) instead of black on
// black.
inline constexpr TColor KolorTlaNowegoNapisu = 0xFFFFFF;
inline constexpr TColor KolorLiterNowegoNapisu = 0x000000;
inline void UstawDomyslneNapisu(TRozkaz& r) {
  r.wos_KolorTla = KolorTlaNowegoNapisu;
  r.wos_KolorLiter = KolorLiterNowegoNapisu;
}
inline TRozkaz NowyRozkaz(TTypRozkazu typ) {
  TRozkaz r;
  r.typ = typ;
  if (typ == trWriteOnScreen) UstawDomyslneNapisu(r);
  return r;
}

// ---------------------------------------------------------------- tree items

// Level of a tree item.
enum TTypNode : std::uint8_t { tnPol, tnWar, tnRozk };

// What a tree item stands for. The fields that do not apply to the level are 0.
struct TDaneNode {
  std::int32_t level = 0;  // 0 command, 1 condition, 2 action
  std::int32_t pol = 0;    // index in Pol
  std::int32_t rozk = 0;   // index in the command's rozk (actions only)
  std::int32_t war = 0;    // index in the command's war (conditions only)
  bool operator==(const TDaneNode&) const = default;
};

// Handle of a tree item: its index in the model's item list; BrakElementu = none.
// Handles are valid until the next rebuild of the tree.
using TElement = std::int32_t;
inline constexpr TElement BrakElementu = -1;

// One item of the tree as the model builds it. Items come in display order: a
// command, then its conditions, then its actions, then the next command.
struct TElementDrzewa {
  TDaneNode dane;
  TElement rodzic = BrakElementu;  // owning command item for conditions and actions
  std::int32_t obrazek = 0;        // 0 command, 1 condition, 2 action
  // The kind name (NazwaTypu), which lives as long as the program; also the
  // title of the tree's popup menu.
  std::u16string_view tekst;
  bool rozwiniety = false;         // command items: shown expanded
  bool operator==(const TElementDrzewa&) const = default;
};

using TElementyDrzewa = std::vector<TElementDrzewa>;

// The current item. Kept as indices into the data rather than pointers, so a
// change of the arrays can never leave it pointing at freed records; the model's
// pKl()/pWar()/pRozk() turn it into pointers that are checked every time.
struct TBiezNode {
  TTypNode typ = tnPol;
  std::int32_t pol = -1;   // owning command (pKl); -1 = none
  std::int32_t war = -1;   // current condition (pWar); -1 unless typ == tnWar
  std::int32_t rozk = -1;  // current action (pRozk); -1 unless typ == tnRozk
  TElement node = BrakElementu;  // the current item; BrakElementu = nothing current
  bool polFirst = false;
  bool polLast = false;
  bool rozkFirst = false;
  bool rozkLast = false;
  // True while a property page is filled from the record: control events then
  // must not write back.
  bool ReadOnly = false;
  bool operator==(const TBiezNode&) const = default;
};

// ---------------------------------------------------------------- edit actions

enum class TAkcja : std::uint8_t {
  aDodajPol,
  aUsunPol,
  aPolWGore,
  aPolWDol,
  aPolZmTyp,
  aDodajWar,
  aUsunWar,
  aUsunAllWar,
  aWarZmTyp,
  aDodajRozk,
  aUsunRozk,
  aUsunAllRozk,
  aRozkWGore,
  aRozkWDol,
  aRozkZmTyp,
  aMakroKey,
  aZapisz,
};
inline constexpr std::size_t LiczbaAkcji = static_cast<std::size_t>(TAkcja::aZapisz) + 1;

struct TOpisAkcji {
  TAkcja akcja;
  std::u16string_view tekst;  // caption and hint
  std::int32_t obrazek;       // index in the action image list; -1 = none
};

// In TAkcja order.
inline constexpr std::array<TOpisAkcji, LiczbaAkcji> OpisyAkcji = {{
    {TAkcja::aDodajPol, u"Dodaj polecenie", 0},
    {TAkcja::aUsunPol, u"Usuń polecenie", 1},
    {TAkcja::aPolWGore, u"Polecenie w górę", 3},
    {TAkcja::aPolWDol, u"Polecenie w dół", 2},
    {TAkcja::aPolZmTyp, u"Zmień typ polecenia", 11},
    {TAkcja::aDodajWar, u"Dodaj warunek", 9},
    {TAkcja::aUsunWar, u"Usuń warunek", 10},
    {TAkcja::aUsunAllWar, u"Usuń wszystkie warunki", 15},
    {TAkcja::aWarZmTyp, u"Zmień typ warunku", 13},
    {TAkcja::aDodajRozk, u"Dodaj rozkaz", 4},
    {TAkcja::aUsunRozk, u"Usuń rozkaz", 5},
    {TAkcja::aUsunAllRozk, u"Usuń wszystkie rozkazy", 16},
    {TAkcja::aRozkWGore, u"Rozkaz w górę", 7},
    {TAkcja::aRozkWDol, u"Rozkaz w dół", 6},
    {TAkcja::aRozkZmTyp, u"Zmień typ rozkazu", 12},
    {TAkcja::aMakroKey, u"Zarejestruj makro klawiszy", -1},
    {TAkcja::aZapisz, u"Zapisz", 8},
}};

constexpr const TOpisAkcji& OpisAkcji(TAkcja a) { return OpisyAkcji[static_cast<std::size_t>(a)]; }

// Enabled state of every action, indexed by TAkcja.
struct TStanAkcji {
  std::array<bool, LiczbaAkcji> wlaczona{};
  bool cofnij = false;  // undo and redo, beside the edit actions
  bool ponow = false;
  bool operator[](TAkcja a) const { return wlaczona[static_cast<std::size_t>(a)]; }
  bool& operator[](TAkcja a) { return wlaczona[static_cast<std::size_t>(a)]; }
  bool operator==(const TStanAkcji&) const = default;
};

// Image and hint of the toolbar button that opens the macro menu.
inline constexpr std::int32_t ObrazekMakra = 14;
inline constexpr std::u16string_view TekstMakra = u"Makra";

// Keys of the tree that edit (they act on the current item without looking at
// the enabled state of the actions).
enum class TKlawiszDrzewa : std::uint8_t {
  Enter,     // change the kind
  CtrlGora,  // Ctrl+Up, no other modifier
  CtrlDol,   // Ctrl+Down, no other modifier
  Wstaw,     // Insert or numeric +
  Usun,      // Delete or numeric -
};

// Answers of the close question.
enum class TOdpowiedz : std::uint8_t { Tak, Nie, Anuluj };

// ---------------------------------------------------------------- texts

inline constexpr std::u16string_view TytulProgramu = u"VornKonf";
inline constexpr std::u16string_view TytulBledu = u"Błąd";
inline constexpr std::u16string_view TytulPytania = u"Potwierdzenie";
inline constexpr std::u16string_view TekstBrakSilnika =
    u"Vorn.exe nie jest uruchomiony! Pewne funkcje programu nie będą działać prawidłowo!";
inline constexpr std::u16string_view TekstZapiszZmiany = u"Dane zostały zmienione. Czy chcesz zapisać zmiany?";
inline constexpr std::u16string_view TekstUsunPol = u"Czy chcesz usunąć zaznaczone polecenie?";
inline constexpr std::u16string_view TekstUsunWar = u"Czy chcesz usunąć zaznaczony warunek?";
inline constexpr std::u16string_view TekstUsunRozk = u"Czy chcesz usunąć zaznaczony rozkaz?";
inline constexpr std::u16string_view TekstUsunAllWar = u"Czy chcesz usunąć wszystkie warunki z tego polecenia?";
inline constexpr std::u16string_view TekstUsunAllRozk = u"Czy chcesz usunąć wszystkie rozkazy z tego polecenia?";
inline constexpr std::u16string_view TekstProcWProc = u"Nie można wywoływać procedur w procedurach!";
inline constexpr std::u16string_view TekstNieWybrano = u"Nie wybrano elementu.";
inline constexpr std::u16string_view TekstZapisz = u"Zapisz i zastosuj zmiany";
// Shown when vorn.dat could not be written; the reason follows on the next line.
inline constexpr std::u16string_view TekstBladZapisu = u"Nie udało się zapisać pliku konfiguracji.";

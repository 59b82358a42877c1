// What the main window offers to do, as data: every command of the window with
// its caption, picture and enabled state, the popup menu and the toolbar built
// from them, and one table of keys that says which key does which command
// where. The window only turns these into menus, buttons and calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/vk_def.h"

class TMainForm;

namespace vk {

// The commands of the main window: the edit actions first, in TAkcja order,
// then the window's own.
enum class TKomenda : std::uint8_t {
  // ... the LiczbaAkcji edit actions
  Makra = LiczbaAkcji,  // the toolbar button that opens the macro menu
  NastepnaZakladka,
  PoprzedniaZakladka,
  Cofnij,
  Ponow,
  Kopiuj,
  Wklej,
  Eksportuj,
  Importuj,
  Historia,
  Szukaj,           // to the search box
  WyczyscSzukanie,  // the search box empties: the tree shows everything again
  DoDrzewa,         // from the search box on to the commands found
  Menu,             // the popup menu at the current item
  Zamknij,
};
inline constexpr std::size_t LiczbaKomend = static_cast<std::size_t>(TKomenda::Zamknij) + 1;

constexpr TKomenda KomendaAkcji(TAkcja a) { return static_cast<TKomenda>(a); }
constexpr std::optional<TAkcja> AkcjaKomendy(TKomenda k) {
  if (static_cast<std::size_t>(k) >= LiczbaAkcji) return std::nullopt;
  return static_cast<TAkcja>(k);
}

inline constexpr std::u16string_view TekstCofnij = u"Cofnij";
inline constexpr std::u16string_view TekstPonow = u"Ponów";
inline constexpr std::u16string_view TekstKopiuj = u"Kopiuj polecenie";
inline constexpr std::u16string_view TekstWklej = u"Wklej polecenie";
inline constexpr std::u16string_view TekstEksportuj = u"Eksportuj zaznaczone polecenie…";
inline constexpr std::u16string_view TekstImportuj = u"Importuj polecenia…";
inline constexpr std::u16string_view TekstHistoria = u"Historia zdarzeń…";
inline constexpr std::u16string_view TekstSzukaj = u"Szukaj poleceń (Ctrl+F)";

// Pictures of the undo and redo buttons and items.
inline constexpr std::int32_t ObrazekCofnij = 17;
inline constexpr std::int32_t ObrazekPonow = 18;

// The tabs of the main window.
inline constexpr int ZakladkaKonfiguracji = 0;
inline constexpr int ZakladkaPolecen = 1;
inline constexpr int ZakladkaOProgramie = 2;

// Caption (menu item, toolbar hint) and picture (-1: none) of a command.
std::u16string_view TekstKomendy(TKomenda k);
std::int32_t ObrazekKomendy(TKomenda k);

// The tab a command shows before it runs (-1: it runs on any tab): an edit of
// the tree is made where the tree can be seen.
int ZakladkaKomendy(TKomenda k);

// ---------------------------------------------------------------- state

// What the enabled states are read from.
struct TStanOkna {
  TStanAkcji akcje;
  TBiezNode biez;
  bool jestPolecenie = false;  // an item is current, whose command copy and export take
};
TStanOkna StanOkna(const TMainForm& m);
bool Wlaczona(TKomenda k, const TStanOkna& s);

// ---------------------------------------------------------------- keys

// Virtual-key codes the table uses (the system's numbering); letters are their
// capitals.
inline constexpr std::uint16_t VkTab = 0x09, VkEnter = 0x0D, VkEsc = 0x1B, VkPgUp = 0x21, VkPgDn = 0x22,
                               VkGora = 0x26, VkDol = 0x28, VkIns = 0x2D, VkDel = 0x2E, VkPlus = 0x6B,
                               VkMinus = 0x6D, VkF4 = 0x73, VkF10 = 0x79;

enum TModyfikator : std::uint8_t { mCtrl = 1, mShift = 2, mAlt = 4 };

struct TSkrot {
  std::uint16_t kod = 0;
  std::uint8_t mod = 0;  // TModyfikator bits held
  bool operator==(const TSkrot&) const = default;
};

// Where the key was pressed.
enum class TMiejsceFokusu : std::uint8_t {
  Drzewo,
  PoleSzukania,
  PoleTekstowe,  // any other text box: Ctrl+Z, C, V keep their meaning for the text there
  Inne,
};

struct TKontekst {
  int zakladka = ZakladkaPolecen;  // the tab shown
  TMiejsceFokusu miejsce = TMiejsceFokusu::Inne;
};

// What a key does now. A key of the tree is handled by the tree itself and acts
// on its current item whatever the enabled state of the action it stands for.
struct TTrasa {
  TKomenda komenda;
  std::optional<TKlawiszDrzewa> klawiszDrzewa;
  bool drzewo = false;  // handled by the tree (its keys and its menu key)
  bool operator==(const TTrasa&) const = default;
};

std::optional<TTrasa> Trasa(const TSkrot& k, const TKontekst& c, const TBiezNode& b);

// The action a key of the tree does on the current item b; none when the key
// means nothing at its level.
std::optional<TAkcja> AkcjaKlawiszaDrzewa(TKlawiszDrzewa k, const TBiezNode& b);

// The keys shown beside a command's menu item while b is current, e.g.
// "Ctrl+N, Ins"; empty when no key does it now.
std::u16string TekstSkrotu(TKomenda k, const TBiezNode& b);
// The toolbar button's hint: its caption, with its key for undo and redo.
std::u16string Podpowiedz(TKomenda k);

// ---------------------------------------------------------------- menus and toolbar

struct TPozycjaMenu {
  enum class TRodzaj : std::uint8_t { Komenda, Tytul, Separator, Podmenu };
  TRodzaj rodzaj = TRodzaj::Komenda;
  TKomenda komenda = TKomenda::Menu;  // of a Komenda item
  std::u16string tekst;
  std::u16string skrot;  // shown after the caption, right-aligned
  bool wlaczona = true;
  std::int32_t obrazek = -1;
  std::vector<TPozycjaMenu> podmenu;
};

// The tree's popup menu: the current item's caption (tytul) as its title, then
// every edit action, undo and redo, the clipboard and file commands.
std::vector<TPozycjaMenu> MenuPodreczne(const TStanOkna& s, std::u16string_view tytul);
// The same for the model's state and current item.
std::vector<TPozycjaMenu> MenuPodreczne(const TMainForm& m);
// The menu of the toolbar's "Makra" button.
std::vector<TPozycjaMenu> MenuMakr(const TStanOkna& s);
// The toolbar's buttons in order; none is a separator.
std::span<const std::optional<TKomenda>> PrzyciskiPaska();

}  // namespace vk

// The property pages of the editor: one description per page drives both the
// controls the Win32 layer creates and the transfer between a record and those
// controls, so a new field is one more row in the page table (vk_Strony.cpp).
//
// The page layer never touches windows: it talks to the controls through
// IKontrolkiStron (the Win32 pages implement it, tests fake it) and to the main
// form through IGospodarzStron (store sequence, key picker, window settings,
// file dialogs).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_def.h"
#include "configurator/vk_Liczba.h"
#include "configurator/vk_MainForm.h"

// The record description (common/v_opis.h), which the page table reads.
template <class R>
struct TPole;
enum class TTypPola : std::uint8_t;

// ---------------------------------------------------------------- page indices

inline constexpr int LiczbaStron = 32;
inline constexpr int StronaPusta = 0;  // nothing current

// Page of a kind: the page that lists the kind among those it shows. A kind
// outside its enumeration (a damaged file) gets the empty page.
int StronaKlawisza(TTypKlawisza typ);
int StronaWarunku(TTypWarunku typ);
int StronaRozkazu(TTypRozkazu typ);

// ---------------------------------------------------------------- the record a page edits

enum class TPoziomStrony : std::uint8_t { Brak, Polecenie, Warunek, Rozkaz };

// The current item as the pages see it: the trigger of a command, a condition
// or an action. The pointers go into the arrays of the edited data and are
// valid until the next structural edit (which always shows the page again).
struct TRekordStrony {
  TPoziomStrony poziom = TPoziomStrony::Brak;
  TKlawisz* kl = nullptr;   // Polecenie: the trigger of the current command
  TWarunek* war = nullptr;  // Warunek
  TRozkaz* rozk = nullptr;  // Rozkaz
  bool Pusty() const {
    return poziom == TPoziomStrony::Brak || (poziom == TPoziomStrony::Polecenie && !kl) ||
           (poziom == TPoziomStrony::Warunek && !war) || (poziom == TPoziomStrony::Rozkaz && !rozk);
  }
};

// Page of the record's kind; the empty page when the record is empty.
int StronaRekordu(const TRekordStrony& r);

// ---------------------------------------------------------------- page description

enum class TRodzajKontrolki : std::uint8_t {
  Etykieta,         // static caption ("Klawisz:")
  Notka,            // word-wrapped static text, maybe coloured
  Opis,             // label whose text is derived from the record (key name, window settings, event)
  Edycja,           // single-line edit
  Spin,             // edit with an up-down control and limits
  Lista,            // drop-down list
  ListaEdytowalna,  // editable combo box
  Wybor,            // check box
  Radio,            // radio group (caption = group title, pozycje = the buttons)
  Kolor,            // colour box
  Przycisk,         // push button (browse, key picker, window settings)
};

// How a control's value and its field meet.
enum class TKonwersja : std::uint8_t {
  Brak,      // not bound to a field
  Tekst,     // text field = the control's text as typed
  Liczba,    // integer field = decimal text within the limits; a refused text keeps the field
  Spin,      // the same, with an up-down control that stays within the limits
  Indeks,    // enumeration ordinal = list index; outside the table: no selection, no write-back
  Logiczna,  // Boolean = list/radio index 1 or a ticked check box
  Dysk,      // drive letter = "A" + list index ("A" with no selection)
  Kolor,     // colour = the colour box's colour
};

// Where a list's items come from.
enum class TZrodloListy : std::uint8_t {
  Stale,      // TKontrolka::pozycje, filled once
  Zmienne,    // variable names of the whole data, refilled on every show
  Procedury,  // names of the procedure commands, refilled on every show
  Dyski,      // A: .. Z:, CD-ROM drives marked through ITypyDyskow
};

// What a push button does.
enum class TPrzycisk : std::uint8_t {
  Brak,
  PlikProgramu,  // file dialog "od" for the edit right before the button
  PlikObrazka,   // picture dialog "odPict" for the edit right before the button
  Klawisz,       // key picker in single-key mode for the page's key field
  UstOkienka,    // window settings dialog for the page's settings field
};

class IGospodarzStron;

// What follows the store sequence when the user changed the control (besides
// the page's enabling rules that read it).
enum class TPoZmianie : std::uint8_t { Nic, Odswiez };

enum class TKolorTekstu : std::uint8_t { Zwykly, Niebieski, Czerwony };

// The field a control edits, named by its element in the record description
// (common/v_opis.h) and found there for the kinds of its page when the page
// table is built, so the file and the pages reach a member the same way.
// Integer fields of every width (enumerations, Booleans, drive letter,
// colours) go through Liczba; text fields through Tekst.
struct TPoleRekordu {
  std::u16string_view element;
  const TPole<TKlawisz>* kl = nullptr;
  const TPole<TWarunek>* war = nullptr;
  const TPole<TRozkaz>* rozk = nullptr;

  // Whether the element was found in the description of the page's kinds.
  bool Opisane() const { return kl || war || rozk; }
  TTypPola Typ() const;
  std::int64_t CzytajLiczbe(const TRekordStrony& r) const;
  void ZapiszLiczbe(TRekordStrony& r, std::int64_t v) const;
  TTekst* Tekst(const TRekordStrony& r) const;
};

struct TKontrolka {
  TRodzajKontrolki rodzaj = TRodzajKontrolki::Etykieta;
  std::u16string_view nazwa;  // component name ("se_dm_Msg"); empty for plain labels
  std::u16string_view tekst;  // caption of labels, check boxes, buttons, radio groups
  TKonwersja konw = TKonwersja::Brak;
  TPoleRekordu pole;
  std::span<const std::u16string_view> pozycje;  // list and radio items (Stale)
  TZrodloListy zrodlo = TZrodloListy::Stale;
  std::int32_t min = 0, max = 0;  // limits of an integer field; min == max: any 32-bit number
  TPoZmianie poZmianie = TPoZmianie::Nic;
  // Opis labels: the text shown for the record.
  std::u16string (*opis)(const TRekordStrony&) = nullptr;
  TPrzycisk przycisk = TPrzycisk::Brak;
  // Klawisz / UstOkienka buttons: runs the dialog on the record's field and
  // writes the result into the record; true on OK.
  bool (*dialog)(TRekordStrony&, IGospodarzStron&) = nullptr;
  TKolorTekstu kolor = TKolorTekstu::Zwykly;
  bool obok = false;         // on the row of the previous control, to its right
  bool stalaCzcionka = false;  // fixed-pitch font (the drive list)
  std::int16_t szerokosc = 0;  // width in DIPs; 0 = the rest of the row
  bool Edytowalna() const { return konw != TKonwersja::Brak; }
  bool Liczbowa() const { return konw == TKonwersja::Liczba || konw == TKonwersja::Spin; }
  TZakresLiczby Zakres() const { return min == max ? TZakresLiczby{} : TZakresLiczby{min, max}; }
};

// An enabling rule: the control named kontrolka is enabled while the list
// named zrodlo (on the same page) has one of the items whose bits are set in
// gdy selected; no selection, or another item, disables it.
struct TRegulaWlaczenia {
  std::u16string_view kontrolka;
  std::u16string_view zrodlo;
  std::uint32_t gdy = 0;
};

struct TStrona {
  std::u16string_view nazwa;  // internal caption ("k_Key"), never shown
  TPoziomStrony poziom = TPoziomStrony::Brak;
  std::span<const std::uint8_t> typy;  // the kinds of its level the page shows
  std::span<const TKontrolka> kontrolki;
  std::span<const TRegulaWlaczenia> reguly{};
  bool Pokazuje(TPoziomStrony p, std::uint8_t typ) const;
};

// All pages by index (LiczbaStron entries).
std::span<const TStrona> Strony();
const TStrona& Strona(int indeks);
// Index of the control named nazwa on a page; -1 when there is none.
int ZnajdzKontrolke(int strona, std::u16string_view nazwa);

// The word-wrapped note under the locked box, for keys and mouse buttons.
extern const std::u16string_view NotkaKompZablKlawisz;
extern const std::u16string_view NotkaKompZablPrzycisk;

// ---------------------------------------------------------------- ports

// The controls of all pages, addressed by page and control index. Setters
// never report a change back: only what the user does reaches TStrony::Zmiana.
class IKontrolkiStron {
 public:
  virtual ~IKontrolkiStron() = default;
  // Edits (spin edits too), editable lists, labels.
  virtual std::u16string Tekst(int strona, int k) const = 0;
  virtual void UstawTekst(int strona, int k, std::u16string_view tekst) = 0;
  // Lists: item index or -1; radio groups: button index or -1; check boxes: 0/1.
  virtual int Wybor(int strona, int k) const = 0;
  virtual void UstawWybor(int strona, int k, int indeks) = 0;
  // Spin edits: the value and its text (the value read back is the text's).
  virtual void UstawLiczbe(int strona, int k, std::int32_t wartosc) = 0;
  // Colour boxes.
  virtual TColor Kolor(int strona, int k) const = 0;
  virtual void UstawKolor(int strona, int k, TColor kolor) = 0;
  // Items of a list whose items depend on the data (keeps the edit text of an
  // editable list untouched; the caller sets it afterwards).
  virtual void UstawPozycje(int strona, int k, const std::vector<std::u16string>& pozycje) = 0;
  // Enabled state; a disabled edit or list also shows the button-face background.
  virtual void Wlacz(int strona, int k, bool wlaczona) = 0;
  // A hint at the control, in sight while the user types (why a number was
  // refused); empty: hide it.
  virtual void PokazPodpowiedz(int strona, int k, std::u16string_view tekst) = 0;
};

// The main form as the pages need it.
class IGospodarzStron {
 public:
  virtual ~IGospodarzStron() = default;
  // The current item; an empty record when nothing is current.
  virtual TRekordStrony Biezacy() = 0;
  // True while the page is being filled from the record (FBiezNode.ReadOnly).
  virtual bool TylkoDoOdczytu() = 0;
  // The store sequence (TMainForm::ZapiszStrone): nothing when no item is
  // current or read-only; else TStrony::Zapamietaj on the current record, the
  // modified flag, the undo step and the warnings (the tree repainted).
  // pole: the name of the control the user changed (one undo step per field).
  virtual void ZapamietajNastawy(std::u16string_view pole) = 0;
  // Refill the current page: read-only on, TStrony::Wyswietl, read-only off.
  virtual void WyswietlNastawy() = 0;
  // Key picker in single-key mode on klawisz; true on OK.
  virtual bool WybierzKlawisz(TKey& klawisz) = 0;
  // The same for the current command's trigger, where the picker also offers
  // a shortcut (the key with its modifiers as conditions); the host makes
  // that edit itself, shows it and returns false.
  virtual bool WybierzKlawiszPolecenia(TKey& klawisz) { return WybierzKlawisz(klawisz); }
  // Window settings dialog on ust; true on OK.
  virtual bool EdytujUstOkienka(TUstOkienka& ust, bool przezroczystosc) = 0;
  // File dialog of the given kind (PlikProgramu / PlikObrazka) with nazwa as
  // the initial file name; the chosen path, nothing on Cancel.
  virtual std::optional<std::u16string> WybierzPlik(TPrzycisk rodzaj, std::u16string_view nazwa) = 0;
};


// ---------------------------------------------------------------- transfer

// Items of the dependent lists, in the order shown.
std::vector<std::u16string> NazwyZmiennych(const TPolecenia& pol);
std::vector<std::u16string> NazwyProcedur(const TPolecenia& pol);
// Drive types come from the model's port; without one no drive is a CD drive.
std::vector<std::u16string> PozycjeDyskow(ITypyDyskow* dyski);
// List index of a stored drive letter (lower case as upper; anything else 0).
int IndeksDysku(char16_t dysk);

// File dialog filters in the form "text|pattern|text|pattern".
extern const std::u16string_view FiltrProgramow;  // dialog "od"
extern const std::u16string_view FiltrObrazkow;   // dialog "odPict"

class TStrony {
 public:
  TStrony(IKontrolkiStron& kontrolki, ITypyDyskow* dyski);

  // Fills the fixed lists of every page, or of one page, once (call after
  // creating the controls).
  void WypelnijListy();
  void WypelnijListy(int strona);
  // WyswietlNastawy: the record's fields into the controls of its page, the
  // dependent lists and labels, then the enabling rules. Nothing for an empty record.
  void Wyswietl(const TRekordStrony& r, const TPolecenia& pol);
  // ZapamietajNastawy's copy: every field of the record's kind from the
  // controls of its page. Nothing for an empty record.
  void Zapamietaj(TRekordStrony& r) const;
  // The user changed control k of page strona (edit text, list choice, spin,
  // colour, check box or radio click): the host's store sequence and what
  // the page table says follows it.
  void Zmiana(int strona, int k, IGospodarzStron& host);
  // Control k of page strona lost the focus: a number the reader refuses
  // gives way to the field's value again, and its hint goes.
  void KoniecEdycji(int strona, int k, IGospodarzStron& host);
  // The user pressed push button k of page strona.
  void Klik(int strona, int k, IGospodarzStron& host);

  // The enabling rules of page strona, from its controls; with zrodlo set,
  // only those that read that control.
  void ZastosujReguly(int strona, int zrodlo = -1);

 private:
  void Nastepstwo(int strona, int k, IGospodarzStron& host);
  IKontrolkiStron& FKontrolki;
  ITypyDyskow* FDyski;
};

// ---------------------------------------------------------------- the model's side (vk_Strony_model.cpp)

// The current item of the model as a page record, to be changed.
TRekordStrony RekordBiezacy(TMainForm& model);
// The same only to be read (filling the pages): the data counts as unchanged.
TRekordStrony RekordDoOdczytu(const TMainForm& model);

// The pages joined to the model: the host every set of pages (the Win32 ones,
// the tests' fakes) calls back, so the store sequence, the read-only filling
// and the dialogs run the same way wherever the pages are shown.
class TStronyModelu final : public IGospodarzStron {
 public:
  explicit TStronyModelu(TMainForm& model) : FModel(model) {}
  // The pages this host serves; set once they exist, before the first item is shown.
  void Podlacz(TStrony& strony) { FStrony = &strony; }
  // IWidok::WypelnijStrone: the current record's fields into its page (the
  // model has made the item read-only meanwhile).
  void Wypelnij();
  // The file dialog belongs to the window; unset: Cancel.
  std::function<std::optional<std::u16string>(TPrzycisk, std::u16string_view)> NaWyborPliku;

  TRekordStrony Biezacy() override { return RekordBiezacy(FModel); }
  bool TylkoDoOdczytu() override { return FModel.BiezNode().ReadOnly; }
  void ZapamietajNastawy(std::u16string_view pole) override;
  void WyswietlNastawy() override { FModel.WyswietlBiezacy(); }
  bool WybierzKlawisz(TKey& klawisz) override { return FModel.WybierzKlawisz(klawisz); }
  bool WybierzKlawiszPolecenia(TKey& klawisz) override { return FModel.WybierzKlawiszPolecenia(klawisz); }
  bool EdytujUstOkienka(TUstOkienka& ust, bool przezroczystosc) override {
    return FModel.EdytujUstOkienka(ust, przezroczystosc);
  }
  std::optional<std::u16string> WybierzPlik(TPrzycisk rodzaj, std::u16string_view nazwa) override {
    return NaWyborPliku ? NaWyborPliku(rodzaj, nazwa) : std::nullopt;
  }

 private:
  TMainForm& FModel;
  TStrony* FStrony = nullptr;
};

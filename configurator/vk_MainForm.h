// The main form of the editor without its window: the edited data, the command
// tree as a list of items, the current item, every structural edit, the enabled
// state of the edit actions, saving, the close question and the engine link.
//
// The model reaches the world only through the ports below; the Win32 layer
// implements them and forwards its events (selection, keys, drops, expansion,
// WM_COPYDATA) to the model's methods. Tests fake the ports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_def.h"
#include "configurator/vk_Cofnij.h"
#include "configurator/vk_Konflikty.h"
#include "configurator/vk_PlikDanych.h"
#include "configurator/vk_def.h"

class TKeyForm;
class TTypSelForm;
class TUstOkienkaForm;
class TPwdForm;
class IPliki;
class TStrony;
struct TWynikWstawienia;

// ---------------------------------------------------------------- ports

// Title, its colour and the information text shown with the current item's page.
struct TOpisBiezacego {
  std::u16string tytul;  // kind name; empty with no item
  std::optional<TColor> kolorTytulu;  // level colour; none = keep the previous colour
  std::u16string info;   // kind description; empty with no item
  std::u16string ostrzezenie;  // the item's warnings, one per line; empty when none
  int strona = 0;  // the page of the item's kind; the empty page 0 with no item
};

// The tree view and the panel beside it.
class IWidok {
 public:
  virtual ~IWidok() = default;
  // Replace every item with these (redrawing off meanwhile), expanding the command
  // items marked rozwiniety; afterwards nothing is selected. Selection events the
  // view raises meanwhile reach the model, which ignores them while rebuilding.
  virtual void Odbuduj(const TElementyDrzewa& elementy) = 0;
  // Select the item (BrakElementu clears the selection). The view may report the
  // change back through TMainForm::PoZmianieZaznaczenia.
  virtual void Zaznacz(TElement e) = 0;
  // Repaint the tree.
  virtual void Odswiez() = 0;
  // Show page opis.strona, the page of the current item (the empty page "Nie
  // wybrano elementu." when nothing is current), its title and information text.
  virtual void PokazStrone(const TBiezNode& b, const TOpisBiezacego& opis) = 0;
  // Copy the current record's fields into its page. Called with b.ReadOnly set.
  virtual void WypelnijStrone(const TBiezNode& b) = 0;
  // The enabled state of the actions changed (toolbar, menu, save button).
  virtual void PokazAkcje(const TStanAkcji& stan) = 0;
  // The warnings were computed again (after every edit): repaint the marks and
  // show tekst, the current item's warnings, beside its page.
  virtual void PokazOstrzezenia(std::u16string_view tekst) { (void)tekst; }
  // The whole configuration was replaced (undo, redo): every view of its
  // settings shows them again.
  virtual void PoZmianieDanych() {}
};

// Message boxes. PokazBlad / PytajTakNie have the titles "Błąd" / "Potwierdzenie";
// the other two are titled "VornKonf".
class IKomunikaty {
 public:
  virtual ~IKomunikaty() = default;
  virtual void PokazBlad(std::u16string_view tekst) = 0;
  virtual bool PytajTakNie(std::u16string_view tekst) = 0;  // true = Yes
  // The close question: question icon, Yes/No/Cancel, owned by the main window.
  virtual TOdpowiedz PytajZapiszZmiany(std::u16string_view tekst) = 0;
  // The start box: error icon, OK, no owner window.
  virtual void PokazStart(std::u16string_view tekst) = 0;
  // A note: information icon, OK, titled "VornKonf".
  virtual void PokazInfo(std::u16string_view tekst) = 0;
};

// The four modal dialogs. Each shows the logic object it is given (filled by the
// caller) and returns true for OK; the caller reads the object afterwards.
class IDialogi {
 public:
  virtual ~IDialogi() = default;
  // The picker of either mode. While it is shown, WM_COPYDATA reaches it through
  // TMainForm::OdbierzCopyData; the dialog repaints on TKeyForm's change callback.
  virtual bool PokazKeyForm(TKeyForm& f) = 0;
  virtual bool PokazTypSelForm(TTypSelForm& f) = 0;
  virtual bool PokazUstOkienkaForm(TUstOkienkaForm& f) = 0;
  virtual bool PokazPwdForm(TPwdForm& f) = 0;
};

// Thread messages to the engine (PostThreadMessage to the thread of the engine
// record; failures are ignored).
class ILaczeSilnika {
 public:
  virtual ~ILaczeSilnika() = default;
  virtual void Wyslij(std::uint32_t msg, std::uintptr_t wParam) = 0;
};

// Writes vorn.dat. Throws on failure.
class IZapisDanych {
 public:
  virtual ~IZapisDanych() = default;
  virtual void Zapisz(const TWszystkieDane& dane, std::u16string_view sciezkaProgramu) = 0;
};

// The writer the editor uses: the file is written beside vorn.dat, put on the
// disk and then moved over it in one step (ZapiszBezpiecznie). The folder is
// never created: a folder that is missing is not the one the engine reads.
class TZapisPrzezPlikTymczasowy final : public IZapisDanych {
 public:
  explicit TZapisPrzezPlikTymczasowy(IPliki& pliki) : pliki_(pliki) {}
  void Zapisz(const TWszystkieDane& dane, std::u16string_view sciezkaProgramu) override;

 private:
  IPliki& pliki_;
};

// Drive letters the system reports as CD-ROM drives (the drive list of the CD action).
class ITypyDyskow {
 public:
  virtual ~ITypyDyskow() = default;
  virtual bool JestCD(char16_t litera) = 0;  // 'A'..'Z'
};

struct TPorty {
  IWidok* widok = nullptr;
  IKomunikaty* komunikaty = nullptr;
  IDialogi* dialogi = nullptr;
  ILaczeSilnika* silnik = nullptr;
  IZapisDanych* zapis = nullptr;
  ITypyDyskow* dyski = nullptr;  // may stay null; nothing is then a CD drive
  IIstnieniePlikow* pliki = nullptr;  // may stay null: the file system is asked
  IPliki* system = nullptr;  // reading vorn.dat; may stay null: PlikiSystemu()
};

// The three kind lists of the type selection dialog.
enum class TListaTypow : std::uint8_t { Polecenia, Warunki, Rozkazy };

// ---------------------------------------------------------------- the model

class TMainForm {
 public:
  // Every port but dyski must be set; they must outlive the model.
  explicit TMainForm(const TPorty& porty);
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;
  ~TMainForm();

  // Creation: nothing current, the empty page, FZmod false, FDane loaded from the
  // vorn.dat that belongs to sciezkaProgramu (the engine's executable, or empty
  // for the editor's own folder), the tree built with nothing selected. A damaged
  // or unreadable file leaves its message in KomunikatWczytania.
  void Utworz(std::u16string_view sciezkaProgramu);
  // Starts reading that file on another thread, so that it is read while the
  // windows are made; Utworz with the same path then takes what was read.
  // Until then nothing may ask about the file (KomunikatWczytania, PlikDanych).
  void ZacznijWczytywanie(std::u16string_view sciezkaProgramu);
  // The same without a file (tests, benchmarks): takes dane as loaded; saves
  // then check nothing.
  void UtworzZDanych(TWszystkieDane dane, std::u16string_view sciezkaProgramu = {});
  // The main window is on the screen with the data: what can wait until the
  // user sees it starts now.
  void PoPokazaniu();
  // What the user must hear about the file read by Utworz; empty: nothing.
  const std::u16string& KomunikatWczytania() const { return FPlik.Komunikat(); }
  const TPlikDanych& PlikDanych() const { return FPlik; }
  // The file could not be read: nothing may be edited or saved.
  bool TylkoDoOdczytu() const { return FPlik.Stan() == TStanPlikuDanych::Nieczytelny; }

  // ---- state
  const TWszystkieDane& Dane() const { return FDane; }
  // For whoever changes fields in place and then calls UstawZmod or
  // PoZmianiePola: the undo history keeps the data as it was first.
  TWszystkieDane& DaneDoZmiany() { return Zmieniane(); }
  // The settings tab's part, changed in place the same way; the undo history
  // has its own copy of it from the start.
  TKonfiguracja& Konfiguracja() { return FDaneZmienne.konf; }
  const TBiezNode& BiezNode() const { return FBiezNode; }
  bool Zmod() const { return FZmod; }
  bool OdswiezamTV() const { return FOdswiezamTV; }
  const TElementyDrzewa& Elementy() const { return FElementy; }
  const TStanAkcji& Akcje() const { return FAkcje; }
  const std::u16string& SciezkaProgramu() const { return FSciezka; }
  ITypyDyskow* Dyski() const { return porty_.dyski; }
  // What can never work as written, computed again after every edit.
  const TOstrzezenia& Ostrzezenia() const { return FOstrzezenia; }
  // The earlier command a warning of the current item names (its data index);
  // -1 when there is none. PrzejdzDoWczesniejszego selects it.
  std::int32_t WczesniejszeBiezacego() const;
  void PrzejdzDoWczesniejszego();

  // The records of the current item, looked up from its indices; nullptr when
  // there is none (or the indices no longer fit the data). The writable ones
  // are for changing them, as DaneDoZmiany.
  TPolecenie* pKl();
  TWarunek* pWar();
  TRozkaz* pRozk();
  const TPolecenie* pKl() const;
  const TWarunek* pWar() const;
  const TRozkaz* pRozk() const;

  // The item of a command / condition / action; BrakElementu when there is none.
  TElement ElementPolecenia(int pol) const;
  TElement ElementWarunku(int pol, int war) const;
  TElement ElementRozkazu(int pol, int rozk) const;

  // ---- operations other parts use
  void OdswiezTV();
  void WybierzNode(TElement e);
  void UstawBiezacy(TElement e);
  void UstawAkcje();
  void UstawZmod();
  // Saves; false when the file could not be written (the user was told, FZmod stays).
  bool ZapiszDane();

  // ---- edit actions (toolbar, menu). Wykonaj runs one whatever its enabled state;
  // the views only offer enabled ones.
  void Wykonaj(TAkcja a);
  void DodajPol();
  void UsunPol();
  void PolWGore();
  void PolWDol();
  void PolZmTyp();
  void DodajWar();
  void UsunWar();
  void UsunAllWar();
  void WarZmTyp();
  void DodajRozk();
  void UsunRozk();
  void UsunAllRozk();
  void RozkWGore();
  void RozkWDol();
  void RozkZmTyp();
  void NagrajMakro();

  // ---- events of the tree view (all ignored while FOdswiezamTV)
  void PoZmianieZaznaczenia(TElement e);
  void KlawiszDrzewa(TKlawiszDrzewa k);
  // Whether a drop on cel would be accepted while dragging (an item under the
  // pointer and an item selected).
  bool MoznaUpuscic(TElement cel) const;
  // Drop of the selected item zrodlo on cel; kopiuj = Ctrl held.
  void Upusc(TElement zrodlo, TElement cel, bool kopiuj);
  void PoRozwinieciu(TElement e, bool rozwiniety);

  // ---- dialogs run by the form
  bool WybierzKlawisz(TKey& k);
  // The picker for the current command's trigger, which also offers the
  // shortcut of modifiers held with one key. A key chosen: in k, true. The
  // shortcut chosen: the command gets the key and one pressed-modifier
  // condition per modifier as one edit, shown at once; false, nothing is left
  // for the caller to store.
  bool WybierzKlawiszPolecenia(TKey& k);
  bool WybierzTyp(std::uint8_t& wybr, TListaTypow lista);
  bool EdytujUstOkienka(TUstOkienka& ust, bool przezroczystosc);
  // The encoded password (empty for an empty one) in haslo; false on Cancel.
  bool PodajHaslo(std::u16string& haslo);

  // ---- engine link
  void UstawUchwytOkna(std::uintptr_t h) { FUchwyt = h; }
  void Vorn_GetKey(std::uintptr_t h);
  // WM_COPYDATA: the data block of the message. Ignored unless a key picker is
  // open and the block holds at least one 13-byte record.
  void OdbierzCopyData(const void* dane, std::size_t rozmiar);
  bool KeyFormOtwarty() const { return FKeyForm != nullptr; }

  // ---- undo and redo: every structural edit and every committed field edit is
  // a step; undo gives back the data, the tree, the current item and its page.
  bool MoznaCofnac() const { return FHistoria.MoznaCofnac(); }
  bool MoznaPonowic() const { return FHistoria.MoznaPonowic(); }
  void Cofnij();
  void Ponow();
  // A page control or a setting changed FDane in place. pole names the field
  // (the control's name; consecutive changes of one field of one item are one
  // step); empty: a step of its own.
  void PoZmianiePola(std::u16string_view pole);
  // The field lost the focus: its next change is a new step.
  void KoniecPola() { FHistoria.ZakonczPole(); }

  // ---- the property pages (vk_Strony_model.cpp)
  // The page of the current item's kind; the empty page with nothing current.
  int StronaBiezacego() const;
  // Fill the current item's page again, read-only meanwhile so that nothing
  // the controls report while being filled is stored (IWidok::WypelnijStrone).
  void WyswietlBiezacy() { PokazBiezacy(); }
  // The store sequence after the user changed page control pole: the page's
  // fields into the current record, the modified flag and the undo step (one
  // per field), the warnings shown again. Nothing with no item current or
  // while the page is being filled.
  void ZapiszStrone(const TStrony& strony, std::u16string_view pole);

  // ---- commands shared between files (vorn.dat's layout)
  // Whether an item is current, whose command copy and export take.
  bool JestBiezacePolecenie() const;
  // The clipboard text of the current item's command; empty with nothing current.
  std::u16string KopiujBiezacePolecenie() const;
  // The commands of tekst go after the current item's command (at the end with
  // nothing current). False: nothing changed and the user was told.
  bool Wklej(std::u16string_view tekst);
  // Every command of another vorn.dat at the end; false as for Wklej.
  bool Importuj(const std::u16string& sciezka);
  // The current item's command into a file; false: the user was told.
  bool Eksportuj(const std::u16string& sciezka);

  // ---- closing
  // The close question when the data changed; true when the window may close.
  bool MoznaZamknac();
  // The main window is being destroyed: a picker still registered releases the keyboard.
  void PrzyZniszczeniu();

 private:
  struct TOdswiezanie;

  void PoEdycji(TElement (TMainForm::*szukaj)(int, int) const, int pol, int ind);
  void PoEdycjiPolecenia(int pol);
  void PokazBiezacy();
  void ObliczOstrzezenia();
  IIstnieniePlikow* PlikiOstrzezen();
  bool RegulaProcedury(int pol, TTypRozkazu typ);
  void PrzesunPolecenie(int pol, int o);
  void PrzesunRozkaz(int pol, int rozk, int o);
  bool UruchomKeyForm(TKeyForm& f);
  void ZapiszKrok(std::u16string_view pole);
  // The data for a change: FDane is only read, so that every change passes
  // here first and the undo history copies the commands only when the first
  // one is made.
  TWszystkieDane& Zmieniane();
  // After undo or redo changed the data: the tree, the item, the actions.
  void PoPrzywroceniu(const TMiejsce& miejsce);
  TElement ElementMiejsca(const TMiejsce& m) const;
  bool PoWstawieniu(const TWynikWstawienia& w);

  TPorty porty_;
  TPlikDanych FPlik;
  std::u16string FSciezkaWczytywania;
  std::future<TWszystkieDane> FWczytywanie;  // only FPlik is touched by its thread
  TWszystkieDane FDaneZmienne;
  const TWszystkieDane& FDane = FDaneZmienne;
  TBiezNode FBiezNode;
  bool FZmod = false;
  bool FOdswiezamTV = false;
  TElementyDrzewa FElementy;
  std::vector<TElement> FElementPolecenia;  // item of each command
  TStanAkcji FAkcje;
  std::u16string FSciezka;
  std::uintptr_t FUchwyt = 0;
  TKeyForm* FKeyForm = nullptr;  // the open picker, registered for WM_COPYDATA
  TIstnieniePlikowStd FPlikiStd;
  TOstrzezenia FOstrzezenia;
  THistoria FHistoria;
  // The item current before the structural edit being made (taken when the
  // edit rebuilds the tree); unset outside such an edit.
  std::optional<TMiejsce> FMiejscePrzed;
};

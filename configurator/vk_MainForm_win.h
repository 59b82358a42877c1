// The main window "VornKonf": the tabs "Konfiguracja", "Polecenia" and
// "O programie", the toolbar and popup menu of the edit actions, the command
// tree, and the right-hand panel with the title, the property page and the
// information text. It implements the model's ports and hands every event of its
// controls to the model.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/vk_Akcje.h"
#include "configurator/vk_Drzewo_win.h"
#include "configurator/vk_Dialogi_win.h"
#include "configurator/vk_MainForm.h"
#include "configurator/vk_OProgramie_win.h"
#include "configurator/vk_Okno_win.h"
#include "configurator/vk_Strony_win.h"
#include "configurator/vk_Ustawienia_win.h"
#include "configurator/vk_var.h"
#include "support/pf_Pliki.h"

class TRVLabel;
class TRVStorageOkno;

namespace vk {

struct TOpcjeOkna {
  // Keep placement, scale and the active tab in the form-state file beside the
  // executable (off in tests, which must not leave files beside themselves).
  bool stanFormy = true;
  // Destroying the window ends the thread's message loop.
  bool konczyPetle = true;
};

// The window class of the main window, by which a second editor finds the first.
inline constexpr wchar_t KlasaOknaGlownego[] = L"TVornKonfMainForm";

// The command id of every command of the window (menu items, toolbar buttons)
// is IdAkcji + TKomenda.
inline constexpr int IdAkcji = 1000;
constexpr int IdKomendy(TKomenda k) { return IdAkcji + static_cast<int>(k); }
inline constexpr int IdTytulMenu = IdAkcji - 1;  // the disabled title item of the popup menu
inline constexpr int IdMakra = IdKomendy(TKomenda::Makra);
inline constexpr int IdNastepnaZakladka = IdKomendy(TKomenda::NastepnaZakladka);
inline constexpr int IdPoprzedniaZakladka = IdKomendy(TKomenda::PoprzedniaZakladka);
inline constexpr int IdCofnij = IdKomendy(TKomenda::Cofnij);
inline constexpr int IdPonow = IdKomendy(TKomenda::Ponow);
inline constexpr int IdKopiuj = IdKomendy(TKomenda::Kopiuj);
inline constexpr int IdWklej = IdKomendy(TKomenda::Wklej);
inline constexpr int IdEksportuj = IdKomendy(TKomenda::Eksportuj);
inline constexpr int IdImportuj = IdKomendy(TKomenda::Importuj);
inline constexpr int IdHistoria = IdKomendy(TKomenda::Historia);
inline constexpr int IdSzukaj = IdKomendy(TKomenda::Szukaj);

// "Przejdź do nr N", the button beside a warning that names command N.
std::u16string TekstSkoku(int numer);

class TOknoGlowne final : public TOkno,
                          private IWidok,
                          private IKomunikaty,
                          private ILaczeSilnika,
                          private IGospodarzUstawien {
 public:
  TOknoGlowne(TSilnik silnik, TOpcjeOkna opcje = {});
  ~TOknoGlowne() override;

  // Creates the window (hidden), loads vorn.dat of the engine (or beside the
  // editor) and builds the tree. False when the window could not be created.
  bool Utworz();
  // Shows the window (placement from the form-state file when kept).
  void Pokaz(int nCmdShow);
  // Once the window is on the screen: what the user must hear about the
  // configuration file as it was read (damaged, unreadable); nothing otherwise.
  void PokazKomunikatWczytania();
  // After the form-state read: the kept size scaled from the DPI it was kept
  // at (0: not known), within the work area and not below the minimum.
  void PrzywrocRozmiar(int dpiZapisane);
  // The thread's loop calls this for every message before dispatching it:
  // accelerators and the dialog keys (Tab, mnemonics).
  bool PrzetworzKomunikat(MSG& m);

  TMainForm& Model() { return *model_; }
  TDrzewoWin& Drzewo() { return *drzewo_; }
  TStronyWin& Strony() { return *strony_; }
  TUstawieniaWin& Ustawienia() { return *ustawienia_; }
  TOProgramieWin& OProgramie() { return oProgramie_; }
  HWND Zakladki() const { return tab_; }
  HWND PasekNarzedzi() const { return toolbar_; }
  HWND PanelInfo() const { return info_; }
  // The line of the current item's warnings above the information text;
  // hidden when it has none.
  HWND PanelOstrzezen() const { return ostrz_; }
  // The button beside a warning that names an earlier command: selects it.
  HWND PrzyciskSkoku() const { return skok_; }
  // The line above the tree when the search finds nothing.
  HWND BrakWynikow() const { return brakWynikow_; }
  HWND PoleSzukania() const { return szukaj_; }
  HWND Tytul() const;
  int AktywnaZakladka() const { return zakladka_; }
  void PokazZakladke(int i);
  // What the popup menu would hold now (built as it is before it opens).
  HMENU ZbudujMenu();
  // The command id the next popup menu returns instead of tracking it (tests): 0 = track.
  void OdpowiedzMenu(int id) { odpowiedzMenu_ = id; }
  // Runs a command of the window as its menu, toolbar or keys would.
  void Wykonaj(int id) { Komenda(id); }
  // The file chosen for an export (zapis) or import; the file dialog unless a
  // test puts its answer here.
  std::function<std::optional<std::u16string>(bool zapis)> WyborPlikuDanych;

 protected:
  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l) override;
  bool PoUtworzeniu() override;
  void Rozmiar(int cx, int cy) override;
  void PoZmianieDpi() override;
  void PoZniszczeniu() override;

 private:
  class TPanel;  // the "Polecenia" tab's panel: toolbar, tree, right-hand panel

  // IWidok
  void Odbuduj(const TElementyDrzewa& elementy) override;
  void Zaznacz(TElement e) override;
  void Odswiez() override;
  void PokazStrone(const TBiezNode& b, const TOpisBiezacego& opis) override;
  void WypelnijStrone(const TBiezNode& b) override;
  void PokazAkcje(const TStanAkcji& stan) override;
  void PokazOstrzezenia(std::u16string_view tekst) override;
  // Shows or hides the line of a search that finds nothing; true when the
  // panel was laid out again.
  bool PokazBrakWynikow();
  void PoZmianieDanych() override;
  // IKomunikaty
  void PokazBlad(std::u16string_view tekst) override;
  bool PytajTakNie(std::u16string_view tekst) override;
  TOdpowiedz PytajZapiszZmiany(std::u16string_view tekst) override;
  void PokazStart(std::u16string_view tekst) override;
  void PokazInfo(std::u16string_view tekst) override;
  // ILaczeSilnika
  void Wyslij(std::uint32_t msg, std::uintptr_t wParam) override;
  // IGospodarzUstawien
  TKonfiguracja& Konfiguracja() override;
  bool EdytujUstOkienka(TUstOkienka& ust, bool przezroczystosc) override;
  void UstawZmod() override;
  bool Zmod() override;
  void Zapisz() override;
  bool PodajHaslo(std::u16string& haslo) override;

  // The size the window can shrink to at its DPI: the toolbar's row, the tree
  // beside the widest page; never more than the work area of its monitor.
  SIZE RozmiarMinimalny();
  // Pixels the page panel needs: the widest page and a vertical scroll bar.
  int SzerokoscStron();
  // The control a shown tab gives the focus to.
  HWND FokusZakladki() const;
  void PrzywrocFokus();
  void UtworzPasek();
  void UstawObrazkiPaska();
  void PokazMenu(POINT ekran);
  // Builds a menu from its items; the caller destroys it.
  HMENU UtworzMenu(const std::vector<TPozycjaMenu>& pozycje);
  // Opens a popup menu and runs what is chosen.
  void OtworzMenu(HMENU m, POINT ekran, UINT flagi);
  void UlozPanel();
  void Komenda(int id);
  void Komenda(TKomenda k);
  // Where a key pressed on h acts.
  TKontekst KontekstKlawisza(HWND h) const;
  void Kopiuj();
  void Wklej();
  void Eksportuj();
  void Importuj();
  void PokazHistorie();

  TSilnik silnik_;
  TOpcjeOkna opcje_;
  TZapisPrzezPlikTymczasowy zapis_{PlikiSystemu()};
  TDialogiForm dialogi_{h_};
  TTypyDyskowWin dyski_;
  std::unique_ptr<TMainForm> model_;
  std::unique_ptr<TDrzewoWin> drzewo_;
  std::unique_ptr<TStronyModelu> gospodarzStron_;  // the pages' host: the model's side of them
  std::unique_ptr<TStronyWin> strony_;
  std::unique_ptr<TUstawieniaWin> ustawienia_;
  TOProgramieWin oProgramie_;
  std::unique_ptr<TPanel> panel_;
  std::unique_ptr<TRVLabel> tytul_;
  std::unique_ptr<TRVStorageOkno> stor_;
  HWND tab_ = nullptr, toolbar_ = nullptr, info_ = nullptr, ostrz_ = nullptr, szukaj_ = nullptr;
  HWND skok_ = nullptr, brakWynikow_ = nullptr;
  HIMAGELIST obrazkiPaska_ = nullptr;
  int zakladka_ = 1;
  int dpiZapisane_ = 0;    // the DPI of the kept size (0: not known)
  HWND fokus_ = nullptr;   // the control that had the focus when the window was left
  static constexpr int MinDrzewo = 200;  // DIP
  // What the "Konfiguracja" and "O programie" tabs hold, in DIP.
  static constexpr SIZE MinZakladka{528, 344};
  int odpowiedzMenu_ = 0;
  std::u16string katalogProgramow_, katalogObrazkow_, katalogDanych_;
};

}  // namespace vk

// Shared Win32 base of the editor's windows and dialogs, the DPI helpers and the
// message boxes. Layouts are written in DPI-independent units (96 per inch); every
// position goes through Skaluj, which also applies the form scale of the storage.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// ---- text at the Win32 boundary
inline const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::wstring WStr(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
inline std::u16string U16(std::wstring_view s) { return std::u16string(s.begin(), s.end()); }
std::u16string TekstOkna(HWND h);
void UstawTekst(HWND h, std::u16string_view tekst);

// The system's open (zapis false) or save dialog. filtr: description and
// pattern pairs separated by '|'; nazwa: the initial file name; katalog: the
// folder to start in, updated with the chosen file's folder; rozszerzenie: the
// extension a typed name without one gets (or null); flagi: OFN_ flags added
// to the common ones.
std::optional<std::u16string> WybierzPlikSystemu(HWND wlasciciel, bool zapis, std::u16string_view filtr,
                                                 std::u16string_view nazwa, std::u16string& katalog,
                                                 const wchar_t* rozszerzenie, DWORD flagi);

// ---- DPI
// The DPI a window is shown at: GetDpiForWindow where the system has it (looked up
// at run time), the screen's logical DPI otherwise; a test override wins over both.
UINT DpiOkna(HWND h);
UINT DpiSystemu();
// 0 switches the override off.
void UstawDpiTestowe(UINT dpi);
UINT DpiTestowe();
// The storage's form scale (1.0 = as designed); multiplies every DIP length.
void UstawSkaleFormy(double skala);
double SkalaFormy();
// DIP -> pixels at dpi, with the form scale; rounds half away from zero.
int Skaluj(int dip, UINT dpi);
RECT SkalujProstokat(const RECT& dip, UINT dpi);  // left/top/right/bottom in DIP
// Pixels -> DIP (inverse of Skaluj, for storing sizes the user made).
int Odskaluj(int px, UINT dpi);
// Per-monitor awareness for the process where the manifest could not give it.
void WlaczDpiProcesu();
// Dialogs whose layout this code redoes itself: stop the system from rescaling
// them as well (the function is missing from older systems and from Wine).
void WylaczSkalowanieDialogu(HWND dlg);
// Window rectangle for a client area of the given size at dpi.
SIZE RozmiarOknaDlaKlienta(int cxKlienta, int cyKlienta, DWORD styl, DWORD exStyl, bool menu, UINT dpi);
int MetrykaSystemu(int indeks, UINT dpi);
// The work area of the monitor the window lies on (the primary one for null).
RECT ObszarRoboczy(HWND h);

// The system's dialog (message) font at a DPI, from SystemParametersInfoForDpi
// where it exists, else NONCLIENTMETRICS scaled from the system DPI. Caller owns it.
HFONT UtworzCzcionkeDialogu(UINT dpi, bool pogrubiona = false, int skalaProcent = 100);
// A font kept per window and recreated only when the DPI changes.
class TCzcionka {
 public:
  TCzcionka() = default;
  explicit TCzcionka(bool pogrubiona, int skalaProcent = 100) : pogrubiona_(pogrubiona), skala_(skalaProcent) {}
  TCzcionka(const TCzcionka&) = delete;
  TCzcionka& operator=(const TCzcionka&) = delete;
  ~TCzcionka();
  HFONT Dla(UINT dpi);  // the font at dpi (created on first use and on a change)
  HFONT Uchwyt() const { return h_; }
  // Fonts replaced by a DPI change, freed once the controls hold the new one.
  void ZwolnijStare();
 private:
  HFONT h_ = nullptr;
  UINT dpi_ = 0;
  double skalaFormy_ = 0;
  std::vector<HFONT> stara_;
  bool pogrubiona_ = false;
  int skala_ = 100;
};

// Controls placed in DIP; Zastosuj moves them and sets their font again after a
// DPI change (or when the form scale changes).
class TUklad {
 public:
  struct TPozycja {
    HWND h;
    RECT dip;
    bool czcionka;
  };
  void Dodaj(HWND h, const RECT& dip, bool czcionka = true);
  void Przesun(HWND h, const RECT& dip);  // new DIP place of a known control (or adds it)
  void Usun(HWND h);
  void Wyczysc() { pozycje_.clear(); }
  // przesuniecie: pixels subtracted from every place (a scrolled view); a null
  // font leaves the controls' fonts as they are.
  void Zastosuj(UINT dpi, HFONT czcionka, POINT przesuniecie = {0, 0}) const;
  const std::vector<TPozycja>& Pozycje() const { return pozycje_; }
 private:
  std::vector<TPozycja> pozycje_;
};

// ---- reflection: WM_COMMAND / WM_NOTIFY / WM_DRAWITEM / WM_CTLCOLOR* that a
// control sends to its parent go first to the C++ object bound to the control.
class TOdbiorca {
 public:
  virtual ~TOdbiorca() = default;
  // Return true when handled; wynik is then the parent's answer.
  virtual bool Odbicie(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik) = 0;
};
void PowiazOdbiorce(HWND kontrolka, TOdbiorca* odbiorca);  // nullptr unbinds
TOdbiorca* OdbiorcaKontrolki(HWND kontrolka);
// What a parent calls with each message; true when a bound control took it.
bool OdbijPowiadomienie(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik);

// ---- window base: one trampoline binds the object at WM_NCCREATE.
class TOkno {
 public:
  TOkno() = default;
  TOkno(const TOkno&) = delete;
  TOkno& operator=(const TOkno&) = delete;
  virtual ~TOkno();

  // Registers the class once per process: the atom, or 1 when the class was
  // registered before; 0 when registering failed.
  static ATOM RejestrujKlase(const wchar_t* nazwa, UINT styl = CS_HREDRAW | CS_VREDRAW,
                             HBRUSH tlo = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), HICON ikona = nullptr,
                             HICON ikonaMala = nullptr);
  // Position/size in pixels (CW_USEDEFAULT allowed); the object outlives the window.
  HWND Utworz(const wchar_t* klasa, const wchar_t* tytul, DWORD styl, DWORD exStyl, int x, int y, int cx, int cy,
              HWND rodzic, HMENU menuLubId = nullptr);
  // A child window placed in DIP of the parent's layout.
  HWND UtworzDziecko(const wchar_t* klasa, TOkno& rodzic, const RECT& dip, DWORD styl, DWORD exStyl = 0, int id = 0);

  HWND Uchwyt() const { return h_; }
  UINT Dpi() const { return dpi_; }
  int S(int dip) const { return Skaluj(dip, dpi_); }
  HFONT Czcionka() { return czcionka_.Dla(dpi_); }
  TUklad& Uklad() { return uklad_; }
  // A control of the layout, created with the window font and a DIP place.
  HWND Kontrolka(const wchar_t* klasa, const wchar_t* tekst, DWORD styl, const RECT& dip, int id = 0,
                 DWORD exStyl = 0);
  // Redoes fonts and places of this window and every window of these bases below
  // it (after a form-scale change).
  void OdswiezUklad();
  // The window is now shown at dpi: fonts, DIP layout, Rozmiar, PoZmianieDpi.
  void ZastosujDpi(UINT dpi);

  static TOkno* Z(HWND h);  // the object bound to a window of this base (or nullptr)

 protected:
  // Default: reflection, WM_DPICHANGED, then DefWindowProc.
  virtual LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l);
  // After WM_CREATE of the base (the window exists, dpi known); return false to fail.
  virtual bool PoUtworzeniu() { return true; }
  // After the layout was applied again at a new DPI; derived windows place the rest.
  virtual void PoZmianieDpi() {}
  // WM_SIZE helper for windows that lay out by hand.
  virtual void Rozmiar(int /*cx*/, int /*cy*/) {}
  // Last message the object sees; the handle is cleared after it.
  virtual void PoZniszczeniu() {}
  LRESULT Domyslna(UINT msg, WPARAM w, LPARAM l) { return ::DefWindowProcW(h_, msg, w, l); }

  HWND h_ = nullptr;
  UINT dpi_ = 96;
  TCzcionka czcionka_;
  TUklad uklad_;

 private:
  static LRESULT CALLBACK Trampolina(HWND h, UINT msg, WPARAM w, LPARAM l);
};

// ---- dialog base: `this` stored at WM_INITDIALOG, every message to one handler.
// The dialog template is built in memory (no resources); controls are created in
// PrzyInicjacji with Kontrolka in DIP and laid out again at a DPI change.
class TDialog {
 public:
  TDialog() = default;
  TDialog(const TDialog&) = delete;
  TDialog& operator=(const TDialog&) = delete;
  virtual ~TDialog();

  // Modal: returns the EndDialog code (IDOK/IDCANCEL...), or -1 when it could not open.
  INT_PTR Modalny(HWND rodzic);
  // Modeless (tests, child panels: a Styl with WS_CHILD | DS_CONTROL).
  HWND Niemodalny(HWND rodzic);

  HWND Uchwyt() const { return h_; }
  UINT Dpi() const { return dpi_; }
  int S(int dip) const { return Skaluj(dip, dpi_); }
  HFONT Czcionka() { return czcionka_.Dla(dpi_); }
  HWND Element(int id) const { return ::GetDlgItem(h_, id); }
  HWND Kontrolka(const wchar_t* klasa, const wchar_t* tekst, DWORD styl, const RECT& dip, int id = 0,
                 DWORD exStyl = 0);
  void Zamknij(INT_PTR kod);  // EndDialog or DestroyWindow for a modeless one
  void OdswiezUklad();
  void ZastosujDpi(UINT dpi);
  static TDialog* Z(HWND h);

 protected:
  // The dialog's caption, client size in DIP and styles.
  virtual std::wstring Tytul() const { return L""; }
  virtual SIZE RozmiarDip() const = 0;
  virtual DWORD Styl() const { return DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU; }
  virtual DWORD ExStyl() const { return WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT; }
  // Create controls and fill them; return what WM_INITDIALOG returns (TRUE: default focus).
  virtual BOOL PrzyInicjacji() = 0;
  // Every message after WM_INITDIALOG; return TRUE when handled (results of
  // WM_NOTIFY and the like go through DWLP_MSGRESULT). The default reflects
  // notifications, closes on IDOK/IDCANCEL and lays out again at a DPI change.
  virtual INT_PTR Obsluz(UINT msg, WPARAM w, LPARAM l);
  virtual void PoZmianieDpi() {}
  // Places the dialog when it opens (default: centred over the owner at the client size).
  virtual void Umiesc();
  // Sizes the window for RozmiarDip at the current DPI.
  void UstawRozmiarKlienta();

  HWND h_ = nullptr;
  UINT dpi_ = 96;
  bool modalny_ = false;
  TCzcionka czcionka_;
  TUklad uklad_;

 private:
  INT_PTR Start(HWND rodzic, bool modalny);
  static INT_PTR CALLBACK Trampolina(HWND h, UINT msg, WPARAM w, LPARAM l);
};

// ---- message boxes of the editor. Owner: the given window, else the main window
// set by UstawOknoGlowne; title: the given one, else "Błąd" / "Potwierdzenie".
void UstawOknoGlowne(HWND h);
HWND OknoGlowne();
void PokazBlad(std::u16string_view tekst, HWND wlasciciel = nullptr, std::u16string_view tytul = {});
// True exactly when the user answers Yes.
bool PytajTakNie(std::u16string_view tekst, HWND wlasciciel = nullptr, std::u16string_view tytul = {});
// A box with an own title (the start and close boxes use "VornKonf").
int Komunikat(HWND wlasciciel, std::u16string_view tekst, std::u16string_view tytul, UINT typ);

}  // namespace vk

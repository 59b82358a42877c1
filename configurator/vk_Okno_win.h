// The one base of the editor's windows and dialogs: the object bound to its
// window, the DIP layout of its controls and the window's DPI. Two thin kinds
// sit on it, one per procedure the system calls: TOkno for windows of a
// registered class, TDialog for dialogs built from an in-memory template. Each
// binds `this` in its trampoline at the first message that carries it, and an
// object is found from a handle only when the handle's procedure is ours.
#pragma once

#include <windows.h>

#include <string>

#include "configurator/vk_Czcionka_win.h"
#include "configurator/vk_Dpi_win.h"
#include "configurator/vk_Odbicie_win.h"
#include "configurator/vk_Tekst_win.h"
#include "configurator/vk_Uklad_win.h"

namespace vk {

class TOknoBazowe {
 public:
  TOknoBazowe(const TOknoBazowe&) = delete;
  TOknoBazowe& operator=(const TOknoBazowe&) = delete;
  virtual ~TOknoBazowe() = default;

  HWND Uchwyt() const { return h_; }
  UINT Dpi() const { return dpi_; }
  int S(int dip) const { return Skaluj(dip, dpi_); }
  HFONT Czcionka() { return czcionka_.Dla(dpi_); }
  HWND Element(int id) const { return ::GetDlgItem(h_, id); }
  // A control of the layout, created with the window font and a DIP place.
  HWND Kontrolka(const wchar_t* klasa, const wchar_t* tekst, DWORD styl, const RECT& dip, int id = 0,
                 DWORD exStyl = 0);
  // Redoes fonts and places of this window and every window of this base below
  // it (after a form-scale change).
  void OdswiezUklad();
  // The window is now shown at dpi: fonts, DIP layout, Rozmiar, PoZmianieDpi.
  void ZastosujDpi(UINT dpi);

  // The object bound to a window or dialog of this base (or nullptr).
  static TOknoBazowe* Z(HWND h);

 protected:
  TOknoBazowe() = default;

  // Reflected notifications and the DPI messages, answered alike by both kinds;
  // true when taken, wynik is then the answer.
  bool ObsluzWspolne(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik);
  // At a DPI change of the top-level window, before the layout is redone: where
  // the window goes (proponowany: the system's rectangle, null when the parent's
  // DPI changed).
  virtual void UmiescPoZmianieDpi(const RECT* proponowany) = 0;
  // After the layout was applied again at a new DPI; derived windows place the rest.
  virtual void PoZmianieDpi() {}
  // The client area's size; windows that lay out by hand place their controls.
  virtual void Rozmiar(int /*cx*/, int /*cy*/) {}

  HWND h_ = nullptr;
  UINT dpi_ = 96;
  TCzcionka czcionka_;
  TUklad uklad_;
};

// ---- a window of a registered class.
class TOkno : public TOknoBazowe {
 public:
  TOkno() = default;
  ~TOkno() override;

  // Registers the class once per process: the atom, or 1 when the class was
  // registered before; 0 when registering failed.
  static ATOM RejestrujKlase(const wchar_t* nazwa, UINT styl = CS_HREDRAW | CS_VREDRAW,
                             HBRUSH tlo = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), HICON ikona = nullptr,
                             HICON ikonaMala = nullptr);
  // Position/size in pixels (CW_USEDEFAULT allowed); the object outlives the window.
  HWND Utworz(const wchar_t* klasa, const wchar_t* tytul, DWORD styl, DWORD exStyl, int x, int y, int cx, int cy,
              HWND rodzic, HMENU menuLubId = nullptr);

 protected:
  // Default: reflection, the DPI messages, WM_SIZE to Rozmiar, then DefWindowProc.
  virtual LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l);
  // After WM_CREATE of the base (the window exists, dpi known); return false to fail.
  virtual bool PoUtworzeniu() { return true; }
  // Last message the object sees; the handle is cleared after it.
  virtual void PoZniszczeniu() {}
  LRESULT Domyslna(UINT msg, WPARAM w, LPARAM l) { return ::DefWindowProcW(h_, msg, w, l); }
  // A window takes the rectangle the system proposes.
  void UmiescPoZmianieDpi(const RECT* proponowany) override;

 private:
  friend class TOknoBazowe;
  static LRESULT CALLBACK Trampolina(HWND h, UINT msg, WPARAM w, LPARAM l);
};

// ---- a modal dialog: `this` stored at WM_INITDIALOG, every message to one
// handler. The template is built in memory (no resources); controls are created
// in PrzyInicjacji with Kontrolka in DIP and laid out again at a DPI change.
class TDialog : public TOknoBazowe {
 public:
  TDialog() = default;
  ~TDialog() override;

  // Returns the EndDialog code (IDOK/IDCANCEL...), or -1 when it could not open.
  INT_PTR Modalny(HWND rodzic);
  void Zamknij(INT_PTR kod);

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
  // Places the dialog when it opens (default: centred over the owner at the client size).
  virtual void Umiesc();
  // Sizes the window for RozmiarDip at the current DPI.
  void UstawRozmiarKlienta();
  // A dialog keeps its own client size: it moves to the proposed corner only.
  void UmiescPoZmianieDpi(const RECT* proponowany) override;

 private:
  friend class TOknoBazowe;
  static INT_PTR CALLBACK Trampolina(HWND h, UINT msg, WPARAM w, LPARAM l);
};

// ---- modeless top-level windows. The thread's loop has no dialog of its own
// for them, so it hands their keys (Tab, Enter, Esc, mnemonics) to the dialog
// manager here before anything else sees them.
void DodajOknoNiemodalne(HWND h);
void UsunOknoNiemodalne(HWND h);
// True when a key of a registered window was taken; the loop then skips it.
bool KlawiszOknaNiemodalnego(MSG& m);

}  // namespace vk

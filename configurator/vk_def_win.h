// Win32 frame shared by the editor's four modal dialogs: a fixed-size window
// with a framed panel above "OK" and "Anuluj", the system dialog font, a layout
// in DIP, and the form-state storage section of the dialog.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "configurator/vk_Okno_win.h"

class TRVStorageOkno;

namespace vk {

// Whether the dialogs keep their placement in the form-state file (tests switch
// it off so that they leave no file beside themselves).
void UstawStanFormDialogow(bool zachowuj);

class TFormaDialogu : public TDialog {
 public:
  ~TFormaDialogu() override;

  // Modal over wlasciciel; true when the dialog closed with "OK".
  bool PokazModalnie(HWND wlasciciel);

 protected:
  // sekcja: the storage section ("KeyForm", ...); tytul: the caption;
  // rozmiar: client size in DIP; panelDol: bottom of the framed panel in DIP.
  TFormaDialogu(std::u16string_view sekcja, std::u16string_view tytul, SIZE rozmiar);

  std::wstring Tytul() const override { return tytul_; }
  SIZE RozmiarDip() const override { return rozmiar_; }
  DWORD Styl() const override { return DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU; }
  void Umiesc() override;
  INT_PTR Obsluz(UINT msg, WPARAM w, LPARAM l) override;

  // The frame around the controls and the two buttons; call from PrzyInicjacji
  // after the controls (tab order follows creation order).
  void UtworzRamkeIPrzyciski();
  // "OK": may refuse (return false) to keep the dialog open.
  virtual bool PrzyOk() { return true; }
  // WM_COMMAND of the dialog's own controls; true when handled.
  virtual bool Komenda(int /*id*/, int /*kod*/, HWND /*kontrolka*/) { return false; }
  // Closes with kod, writing the storage first.
  void Zakoncz(INT_PTR kod);

  HWND ok_ = nullptr;
  HWND anuluj_ = nullptr;

 private:
  std::u16string sekcja_;
  std::wstring tytul_;
  SIZE rozmiar_;
  std::unique_ptr<TRVStorageOkno> stor_;
};

// A label, edit, button... in DIP with the dialog font: shorthand for the dialogs.
inline constexpr DWORD StylEtykiety = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
inline constexpr DWORD StylEdycji = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

}  // namespace vk

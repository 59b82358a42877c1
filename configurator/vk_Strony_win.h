// The Win32 property pages: every page of vk_Strony.h as a child window of the
// main form's property panel, its controls created from the page table and laid
// out in DIPs for the window's DPI. The pages implement IKontrolkiStron and
// pass what the user does to TStrony, which calls back the main form through
// IGospodarzStron.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "configurator/vk_Podpowiedz_win.h"
#include "configurator/vk_Strony.h"
#include "support/pf_graf_win.h"  // KolorRGB

// Drive types from the system (GetDriveTypeW).
class TTypyDyskowWin final : public ITypyDyskow {
 public:
  bool JestCD(char16_t litera) override;
};

// The open-file dialog of a browse button: filter of its kind, nazwa as the
// initial file name, start folder katalog (updated to the chosen file's folder
// on OK, so the main form's storage keeps it as "od.InitialDir" /
// "odPict.InitialDir"). The chosen path, nothing on Cancel.
std::optional<std::u16string> WybierzPlikWin(HWND wlasciciel, TPrzycisk rodzaj, std::u16string_view nazwa,
                                             std::u16string& katalog);

// Colours a colour box offers, with readable names: the standard sixteen, the
// extended ones and the system colours (negative values); the custom entry
// ("Własny...") is added by the box itself and opens the colour dialog.
struct TNazwanyKolor {
  TColor kolor;
  const wchar_t* nazwa;
};
std::span<const TNazwanyKolor> KoloryPola();

class TStronyWin final : public IKontrolkiStron {
 public:
  // dyski may be null (then no drive is marked as a CD drive).
  TStronyWin(IGospodarzStron& host, ITypyDyskow* dyski);
  ~TStronyWin() override;
  TStronyWin(const TStronyWin&) = delete;
  TStronyWin& operator=(const TStronyWin&) = delete;

  // Creates all pages (hidden) as children of panel, fills the fixed lists and
  // shows the empty page. false when a window could not be created.
  bool Utworz(HWND panel);
  // Where the pages sit in the panel's client area, in pixels; lays them out again.
  void UstawObszar(const RECT& obszar);
  // The window's DPI changed (WM_DPICHANGED of the top-level window): new fonts, new layout.
  void ZmienDpi(UINT dpi);

  // Shows page strona and hides the others.
  void PokazStrone(int strona);
  int AktywnaStrona() const { return FAktywna; }

  // The width in DIP a page needs for its controls at the present DPI (its
  // captions measured in the dialog font), and the widest page's. A panel
  // narrower than that scrolls the page sideways.
  int SzerokoscStrony(int strona);
  int SzerokoscStron();
  // Scrolls the shown page so that the control with the focus (when it is on
  // the page) can be seen; the keyboard calls it after moving the focus.
  void PokazFokus();
  // Scrolls page strona so that control k of it can be seen.
  void PokazKontrolke(int strona, HWND k);

  // A text field or list of a page lost the focus: its next change is an edit
  // of its own (the undo history ends the field's step).
  std::function<void()> NaKoniecPola;

  // WyswietlNastawy / the copy of ZapamietajNastawy on the current record.
  TStrony& Logika() { return *FLogika; }

  HWND OknoStrony(int strona) const;
  HWND Kontrolka(int strona, int k) const;
  HWND Kontrolka(int strona, std::u16string_view nazwa) const;

  // IKontrolkiStron
  std::u16string Tekst(int strona, int k) const override;
  void UstawTekst(int strona, int k, std::u16string_view tekst) override;
  int Wybor(int strona, int k) const override;
  void UstawWybor(int strona, int k, int indeks) override;
  void UstawLiczbe(int strona, int k, std::int32_t wartosc) override;
  TColor Kolor(int strona, int k) const override;
  void UstawKolor(int strona, int k, TColor kolor) override;
  void UstawPozycje(int strona, int k, const std::vector<std::u16string>& pozycje) override;
  void Wlacz(int strona, int k, bool wlaczona) override;
  void PokazPodpowiedz(int strona, int k, std::u16string_view tekst) override;
  // The hint of the field whose number was refused.
  const vk::TPodpowiedzPola& Podpowiedz() const { return FPodpowiedz; }

  struct TStronaWin;  // one page window and its controls (vk_Strony_win.cpp)

 private:
  friend struct TStronaWin;

  IGospodarzStron& FHost;
  std::unique_ptr<TStrony> FLogika;
  HWND FPanel = nullptr;
  RECT FObszar{};
  int FAktywna = -1;
  bool FUstawiam = false;  // programmatic change in progress: no notifications
  std::vector<int> FSzerokosci;  // SzerokoscStrony by page, measured at FDpiSzerokosci
  UINT FDpiSzerokosci = 0;
  double FSkalaSzerokosci = 0;
  std::vector<std::unique_ptr<TStronaWin>> FStrony;
  vk::TPodpowiedzPola FPodpowiedz;
};

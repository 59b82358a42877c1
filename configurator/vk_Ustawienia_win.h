// The Win32 "Konfiguracja" tab: three framed panels created on the tab's host
// window given by the main form, laid out in DIPs for the window's DPI.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>

#include "configurator/vk_Ustawienia.h"

class TUstawieniaWin final : public IKontrolkiUstawien {
 public:
  explicit TUstawieniaWin(IGospodarzUstawien& host);
  ~TUstawieniaWin() override;
  TUstawieniaWin(const TUstawieniaWin&) = delete;
  TUstawieniaWin& operator=(const TUstawieniaWin&) = delete;

  // Creates the tab's panel as a child of rodzic (hidden until Pokaz).
  bool Utworz(HWND rodzic);
  void UstawObszar(const RECT& obszar);  // pixels in rodzic's client area
  void ZmienDpi(UINT dpi);
  void Pokaz(bool widoczny);
  HWND Okno() const { return FOkno; }
  // Control by its component name ("cb_konfOk_Pok", "bb_KonfOk_Zmien",
  // "bbKonf_Zapisz", "bbKonf_Haslo", "l_KonfOk_Poz", "l_KonfOk_Poz_Opis").
  HWND Kontrolka(std::u16string_view nazwa) const;

  TUstawienia& Logika() { return *FLogika; }

  // IKontrolkiUstawien
  void UstawPokazuj(bool zaznaczone) override;
  void UstawOpisUst(std::u16string_view tekst) override;
  void WlaczUst(bool wlaczone) override;
  void WlaczZapisz(bool wlaczony) override;

 private:
  static LRESULT CALLBACK Procedura(HWND h, UINT msg, WPARAM w, LPARAM l);
  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l);
  void Uloz();
  void UtworzCzcionki();

  IGospodarzUstawien& FHost;
  std::unique_ptr<TUstawienia> FLogika;
  HWND FOkno = nullptr;
  RECT FObszar{};
  UINT FDpi = 96;
  HFONT FCzcionka = nullptr, FCzcionkaPogrubiona = nullptr;
  struct TElement {
    const char16_t* nazwa;
    HWND h;
  };
  TElement FEl[16]{};
  int FIleEl = 0;
};

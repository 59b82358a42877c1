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
  HWND Okno() const;
  // Control by its component name ("cb_konfOk_Pok", "bb_KonfOk_Zmien",
  // "bbKonf_Zapisz", "bbKonf_Haslo", "l_KonfOk_Poz", "l_KonfOk_Poz_Opis").
  HWND Kontrolka(std::u16string_view nazwa) const;

  TUstawienia& Logika() { return *FLogika; }

  // IKontrolkiUstawien
  void UstawPokazuj(bool zaznaczone) override;
  void UstawOpisUst(std::u16string_view tekst) override;
  void WlaczUst(bool wlaczone) override;
  void WlaczZapisz(bool wlaczony) override;

  struct TOknoUst;  // the tab's window (vk_Ustawienia_win.cpp)

 private:
  std::unique_ptr<TUstawienia> FLogika;
  std::unique_ptr<TOknoUst> FOkno;
};

// The engine's popup window on Windows (vo_Okno_win.cpp): one window of class
// "Vorn6Window" that shows a BMP picture or a line of text, and its display
// timer. The rules (placement, priority, timer restarts) are TOkienko's; this
// class gives them a window, pictures and a timer thread.
//
// Created and used on the engine's main thread only. The window's messages,
// the end of a display time among them, arrive through that thread's message
// loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/vo_Okno_uklad.h"
#include "engine/vo_def.h"
#include "engine/vo_var.h"

class TOkienkoThread;

class TPopupWin final : public IPopup, private ISystemOkienka {
 public:
  // Registers the window class and looks up SetLayeredWindowAttributes.
  TPopupWin();
  // Hides the popup and releases user32.dll.
  ~TPopupWin() override;
  TPopupWin(const TPopupWin&) = delete;
  TPopupWin& operator=(const TPopupWin&) = delete;

  // The engine whose icon folder and icon settings (konf.ok_Pokazuj, konf.ok_Ust)
  // PokazIkone uses; without one no icon is shown.
  void UstawSilnik(const TStanSilnika* silnik) { silnik_ = silnik; }

  void PokazObrazek(const std::u16string& plik, const TUstOkienka& ust, bool uzytkownika) override;
  void PokazNapis(const std::u16string& tekst, TColor kolorTla, TColor kolorLiter, const TUstOkienka& ust,
                  bool uzytkownika) override;
  void PokazIkone(const std::u16string& nazwaPliku) override;
  void UkryjOkienko() override;

  // The window procedure of the class.
  std::intptr_t Obsluz(void* okno, std::uint32_t msg, std::uintptr_t w, std::intptr_t l);

 private:
  TProstokat Pulpit() override;
  bool OknoIstnieje() override;
  bool UmiescOkno(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  void Wyswietl(const TObrazOkienka& obraz, bool przezroczyste) override;
  void ZniszczOkno() override;
  void StartZegara(std::uint32_t ms, std::uint32_t numer) override;
  bool ZerujZegar(std::uint32_t ms) override;
  void ZatrzymajZegar() override;

  void ZwolnijObrazek();

  const TStanSilnika* silnik_ = nullptr;
  TOkienko okienko_{*this};
  void* user32_ = nullptr;
  void* ustawWarstwe_ = nullptr;  // SetLayeredWindowAttributes, or null
  void* okno_ = nullptr;          // HWND
  void* obrazek_ = nullptr;       // the stored picture: a 32-bit top-down DIB section
  const std::uint32_t* piksele_ = nullptr;
  std::int32_t w_ = 0;
  std::int32_t h_ = 0;
  std::shared_ptr<TOkienkoThread> zegar_;
};

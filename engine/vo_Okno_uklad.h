// The popup window's rules without the window: where it goes, how a text
// becomes a picture, which show may replace which, and the display timer.
// The Windows layer (vo_Okno_win.cpp) supplies the window, the pictures and the
// timer thread through ISystemOkienka.
#pragma once

#include <cstdint>
#include <mutex>

#include "common/v_def.h"
#include "engine/vo_def.h"

// The top-left corner of a w × h popup on a screen whose right and bottom edges
// are ws and hs. Centring ignores the margin; a picture larger than the screen
// gets negative coordinates when centred or anchored right or bottom.
TPoint PolozenieOkienka(const TUstOkienka& ust, std::int32_t ws, std::int32_t hs, std::int32_t w, std::int32_t h);

// A text of szer × wys pixels as a picture W × H: four pixels of room on the
// left and right, three above and below. Opaque: the background fills it all and
// a one-pixel outline in the letter colour goes round it. Transparent: no
// outline, and the right column and the bottom row stay white, so the
// bottom-left pixel (the colour key) is white whatever the background.
struct TUkladNapisu {
  std::int32_t W = 0;
  std::int32_t H = 0;
  TProstokat tlo;       // filled with the background colour; Right and Bottom excluded
  bool ramka = false;   // outline round the whole picture
  TPoint tekst{4, 3};   // top-left corner of the text
  bool operator==(const TUkladNapisu&) const = default;
};
TUkladNapisu UkladNapisu(std::int32_t szerTekstu, std::int32_t wysTekstu, bool przezroczysty);

// ---------------------------------------------------------------- display timer

// The countdown of one display time, shared by the timer thread (Sprawdz) and
// the main thread (Zeruj). Once it has reported the end it stays ended: a restart
// that comes too late fails, and the caller starts a new timer instead of
// reviving one whose end is already on its way to the main thread.
class TLicznikOkienka {
 public:
  explicit TLicznikOkienka(std::uint32_t ms) : FCzas(ms) {}

  // Counting starts again at the next check, with the new duration. False when
  // the time has already run out.
  bool Zeruj(std::uint32_t ms);
  // One check at tick count teraz; true exactly once, when the time is up.
  // The difference is taken modulo 2^32, so the counter's wrap does no harm.
  bool Sprawdz(std::uint32_t teraz);

 private:
  std::mutex m_;
  std::uint32_t FCzas;
  bool FInit = true;
  std::uint32_t start_ = 0;
  bool minal_ = false;
};

// ---------------------------------------------------------------- the popup's state

// A picture as the system layer holds it; the rules only pass it on.
struct TObrazOkienka;

class ISystemOkienka {
 public:
  virtual ~ISystemOkienka() = default;
  // The desktop window's rectangle (the primary screen, task bar included).
  virtual TProstokat Pulpit() = 0;
  virtual bool OknoIstnieje() = 0;
  // Moves and resizes the window with repainting, or creates it hidden; false
  // when no window exists afterwards.
  virtual bool UmiescOkno(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
  // Copies the picture into the window's own stored picture, makes the pixels of
  // its bottom-left colour see-through when przezroczyste, and shows the window
  // on top of the others.
  virtual void Wyswietl(const TObrazOkienka& obraz, bool przezroczyste) = 0;
  // Hides and destroys the window and releases the stored picture.
  virtual void ZniszczOkno() = 0;
  // A new display timer of ms milliseconds; at its end the main thread calls
  // TOkienko::CzasMinal(numer).
  virtual void StartZegara(std::uint32_t ms, std::uint32_t numer) = 0;
  // Restarts the running timer with ms; false when it has already run out.
  virtual bool ZerujZegar(std::uint32_t ms) = 0;
  // Tells the running timer to end without hiding anything.
  virtual void ZatrzymajZegar() = 0;
};

// The state of the one popup, on the engine's main thread.
class TOkienko {
 public:
  explicit TOkienko(ISystemOkienka& system) : s_(system) {}

  // Whether a picture for this show would be shown at all: icons need
  // ikonyWlaczone (konf.ok_Pokazuj) and never replace a visible user popup.
  bool MoznaPokazac(bool uzytkownika, bool ikonyWlaczone);
  // Shows a w × h picture with the settings ust; an icon (uzytkownika false) is
  // always transparent.
  void Pokaz(const TObrazOkienka& obraz, std::int32_t w, std::int32_t h, TUstOkienka ust, bool uzytkownika,
             bool ikonyWlaczone);
  // Stops the timer and removes the window.
  void Ukryj();
  // The timer numer has run out. A timer that was stopped or replaced is no
  // longer the popup's and changes nothing.
  void CzasMinal(std::uint32_t numer);

  bool Uzytkownika() const { return uzytkownika_; }
  bool ZegarDziala() const { return zegar_; }

 private:
  ISystemOkienka& s_;
  bool uzytkownika_ = false;  // counts only while a window exists
  bool zegar_ = false;
  std::uint32_t numerZegara_ = 0;
};

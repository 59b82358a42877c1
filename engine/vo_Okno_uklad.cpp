/*
 * Places the popup, sizes text pictures and decides when a popup is shown, replaced or timed out.
 * Pokaz asks MoznaPokazac, places and shows the window through ISystemOkienka, then restarts,
 * starts or stops the timer. A new timer gets a new number, which CzasMinal compares before hiding
 * anything. TLicznikOkienka does the counting and guards its state with a mutex.
 */
#include "engine/vo_Okno_uklad.h"

#include <algorithm>

namespace {
// The margins come from the file and may be any 32-bit number: the position is
// worked out in 64 bits and held to the 32-bit range (as far off the screen as
// a window can go).
std::int32_t W32Bitach(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

TPoint PolozenieOkienka(const TUstOkienka& ust, std::int32_t ws, std::int32_t hs, std::int32_t w, std::int32_t h) {
  TPoint p;
  switch (ust.pozH) {
    case uhCenter: p.X = W32Bitach((std::int64_t{ws} - w) / 2); break;
    // On a screen 1920 wide, a width of 200 and a margin of 10 give X 1710.
    case uhRight: p.X = W32Bitach(std::int64_t{ws} - w - ust.margines.X); break;
    default: p.X = ust.margines.X; break;
  }
  switch (ust.pozV) {
    case uvCenter: p.Y = W32Bitach((std::int64_t{hs} - h) / 2); break;
    case uvBottom: p.Y = W32Bitach(std::int64_t{hs} - h - ust.margines.Y); break;
    default: p.Y = ust.margines.Y; break;
  }
  return p;
}

TUkladNapisu UkladNapisu(std::int32_t szerTekstu, std::int32_t wysTekstu, bool przezroczysty) {
  TUkladNapisu u;
  // A text of 100 by 16 becomes a picture of 108 by 22; when transparent, tlo ends at 107 and 21.
  u.W = szerTekstu + 8;
  u.H = wysTekstu + 6;
  u.ramka = !przezroczysty;
  u.tlo = przezroczysty ? TProstokat{0, 0, u.W - 1, u.H - 1} : TProstokat{0, 0, u.W, u.H};
  return u;
}

bool TLicznikOkienka::Zeruj(std::uint32_t ms) {
  std::lock_guard<std::mutex> l(m_);
  if (minal_) return false;
  FInit = true;
  FCzas = ms;
  return true;
}

bool TLicznikOkienka::Sprawdz(std::uint32_t teraz) {
  std::lock_guard<std::mutex> l(m_);
  if (minal_) return false;
  if (FInit) {
    FInit = false;
    start_ = teraz;
  }
  // Across the wrap, start_ 0xFFFFFF00 and teraz 0x00000100 still give 512 ms.
  if (static_cast<std::uint32_t>(teraz - start_) < FCzas) return false;
  minal_ = true;
  return true;
}

bool TOkienko::MoznaPokazac(bool uzytkownika, bool ikonyWlaczone) {
  if (uzytkownika) return true;
  if (!ikonyWlaczone) return false;
  // Ukryj leaves uzytkownika_ set, so the window check is what lets icons in again.
  return !(uzytkownika_ && s_.OknoIstnieje());
}

void TOkienko::Pokaz(const TObrazOkienka& obraz, std::int32_t w, std::int32_t h, TUstOkienka ust, bool uzytkownika,
                     bool ikonyWlaczone) {
  if (!MoznaPokazac(uzytkownika, ikonyWlaczone)) return;
  if (!uzytkownika) ust.Transparent = true;
  uzytkownika_ = uzytkownika;

  const TProstokat pulpit = s_.Pulpit();
  const TPoint p = PolozenieOkienka(ust, pulpit.Right, pulpit.Bottom, w, h);
  if (!s_.UmiescOkno(p.X, p.Y, w, h)) {
    // This also stops a timer left from the previous show.
    Ukryj();
    return;
  }
  s_.Wyswietl(obraz, ust.Transparent);

  if (ust.CzasWysw != 0) {
    // The seconds as the unsigned count of milliseconds the timer takes.
    const std::uint32_t ms = static_cast<std::uint32_t>(ust.CzasWysw) * 1000u;
    // A successful restart keeps the old number, so the running timer's end still counts.
    if (zegar_ && s_.ZerujZegar(ms)) return;
    zegar_ = true;
    s_.StartZegara(ms, ++numerZegara_);
  } else if (zegar_) {
    zegar_ = false;
    s_.ZatrzymajZegar();
  }
}

void TOkienko::Ukryj() {
  if (zegar_) {
    zegar_ = false;
    s_.ZatrzymajZegar();
  }
  if (s_.OknoIstnieje()) s_.ZniszczOkno();
}

void TOkienko::CzasMinal(std::uint32_t numer) {
  if (!zegar_ || numer != numerZegara_) return;
  // Cleared first so that Ukryj does not stop a timer that has already ended.
  zegar_ = false;
  Ukryj();
}

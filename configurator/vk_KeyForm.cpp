/*
 * Collects key events from the engine and works out which key, macro or shortcut the user means.
 * DodajKlawisz first filters out the keys that steer the dialog, then updates the held keys, then
 * records the event. A choice is either a captured row or a named key, and choosing one clears the
 * other; Podaj reads whichever is set. Changes are reported through PoZmianie, so the dialog only
 * has to read the state again.
 */
#include "configurator/vk_KeyForm.h"

#include <algorithm>
#include <chrono>

#include "common/v_proc.h"

namespace {

constexpr std::uint8_t KodEsc = 0x1B;
constexpr std::uint8_t KodTab = 0x09;

// Folds ASCII letters only; Polish letters pass through unchanged.
char16_t Duza(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

std::u16string_view BezBialych(std::u16string_view t) {
  while (!t.empty() && (t.front() == u' ' || t.front() == u'\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == u' ' || t.back() == u'\t')) t.remove_suffix(1);
  return t;
}

// The modifier groups in the order a shortcut names them, with their codes by side.
struct TGrupa {
  std::uint8_t lewy, prawy;
  std::uint8_t obojetny;  // the either-side code; 0: none (Win)
  TTypKeyDown kdLewy, kdPrawy;
  std::u16string_view nazwa, nazwaLewego, nazwaPrawego;  // either side, left, right
};
// The table's order fixes the order in the shortcut's name: Shift, then Ctrl, then K still gives
// "Ctrl+Shift+K".
constexpr TGrupa Grupy[] = {
    {0xA2, 0xA3, 0x11, kdLCtrl, kdRCtrl, u"Ctrl", u"LCtrl", u"RCtrl"},
    {0xA4, 0xA5, 0x12, kdLAlt, kdRAlt, u"Alt", u"LAlt", u"RAlt"},
    {0xA0, 0xA1, 0x10, kdLShift, kdRShift, u"Shift", u"LShift", u"RShift"},
    {0x5B, 0x5C, 0, kdLWin, kdRWin, u"Win", u"LWin", u"RWin"},
};

// The side a code stands for (a generic Ctrl, Alt or Shift as the left one).
const TGrupa* Grupa(std::uint8_t kod, bool* prawy) {
  for (const TGrupa& g : Grupy) {
    // The test for 0 matters: the Win row has no either-side code, and without it a key code of 0
    // would count as Win.
    if (kod == g.lewy || kod == g.prawy || (g.obojetny != 0 && kod == g.obojetny)) {
      *prawy = kod == g.prawy;
      return &g;
    }
  }
  return nullptr;
}

TWarunek Wcisniety(TTypKeyDown kd) {
  TWarunek w;
  w.typ = twSysKeyDown;
  w.skd_KeyDown = kd;
  w.skd_StanOn = true;
  return w;
}

TWarunek Wcisniety(std::uint8_t vk) {
  TWarunek w;
  w.typ = twIfKeyDown;
  w.ikd_Key = {vk, 0};
  w.ikd_StanOn = true;
  return w;
}

}  // namespace

TKeyForm::TKeyForm() {
  const auto kody = NazwaneKody();
  FNazwane.assign(kody.begin(), kody.end());
  UstawInfo();
  // A steady clock, so setting the system time cannot stretch or shrink the gap between two Esc
  // presses.
  Zegar = [] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  };
}

void TKeyForm::UstawTyp(bool klawisz) {
  FKlawisz = klawisz;
  UstawInfo();
  Zmiana();
}

void TKeyForm::UstawSilnikZnaleziony(bool znaleziony) {
  FSilnik = znaleziony;
  UstawInfo();
  Zmiana();
}

void TKeyForm::UstawInfo() {
  // Without the engine the hints about Esc and Tab are left out too, as those presses would not
  // arrive through it.
  if (!FSilnik) {
    FInfo = FKlawisz ? TekstKeyFormKlawiszBezSilnika : TekstKeyFormMakroBezSilnika;
    return;
  }
  FInfo = FKlawisz ? TekstKeyFormKlawisz : TekstKeyFormMakro;
  FInfo += FKlawisz ? TekstKeyFormKlawiszWyjscie : TekstKeyFormMakroWyjscie;
}

void TKeyForm::UstawPrzechwytywanie(bool przechwytuj) {
  // Repeated calls with the same value stop here, so the callback hears of real changes only.
  if (przechwytuj == FPrzechwytuje) return;
  FPrzechwytuje = przechwytuj;
  if (Przechwytywanie) Przechwytywanie(przechwytuj);
}

void TKeyForm::UstawSkrotDozwolony(bool dozwolony) {
  FSkrotDozwolony = dozwolony;
  // A shortcut already found is withdrawn together with the permission.
  if (!dozwolony) FSkrot.reset();
  Zmiana();
}

std::u16string TKeyForm::TekstSkrotu() const {
  if (!FSkrot) return {};
  return std::u16string(TekstUzyjSkrotu) + FSkrot->nazwa;
}

// Keeps the list of held keys and, at the first ordinary key pressed with modifiers down, builds
// the shortcut. It must see releases as well, or a modifier let go would still count as held.
void TKeyForm::SledzModyfikatory(const TKeyCopyData& kcd) {
  const auto kod = static_cast<std::uint8_t>(kcd.Key.vkCode & 0xFFu);
  const auto it = std::find(FWcisniete.begin(), FWcisniete.end(), kod);
  bool prawy = false;
  const TGrupa* grupa = Grupa(kod, &prawy);
  if (!kcd.down) {
    if (it != FWcisniete.end()) FWcisniete.erase(it);
    return;
  }
  if (it != FWcisniete.end()) return;  // the key repeats while held
  FWcisniete.push_back(kod);
  if (grupa != nullptr) {
    // Stops at 255: wrapping round to 0 would forget that the side was pressed twice.
    if (FNacisniecia[kod] < 255) ++FNacisniecia[kod];
    return;
  }
  // The first shortcut stays until Wyczysc or UstawSkrotDozwolony(false) drops it; macros never
  // get one.
  if (FSkrot || !FKlawisz || !FSkrotDozwolony) return;
  TSkrot s;
  // Left Ctrl pressed once and held, then K, gives "Ctrl+K" with the either-side code 0x11.
  // Pressed twice and held the second time, its count is 2 and the result is "LCtrl+K". With both
  // sides held the counts do not matter and it is "Ctrl+K" again.
  for (const TGrupa& g : Grupy) {
    bool lewy = false, prawyW = false;
    for (const std::uint8_t w : FWcisniete) {
      bool p = false;
      if (Grupa(w, &p) == &g) (p ? prawyW : lewy) = true;
    }
    if (!lewy && !prawyW) continue;
    // One side pressed twice (and only that side held) asks for that side.
    const bool strona = lewy != prawyW && FNacisniecia[prawyW ? g.prawy : g.lewy] >= 2;
    if (!s.nazwa.empty()) s.nazwa += u'+';
    if (strona || g.obojetny == 0) {
      // Matters for Win with both sides held: there is no either-side code, so the left one is
      // taken.
      const bool tylkoPrawy = prawyW && !lewy;
      s.warunki.push_back(Wcisniety(tylkoPrawy ? g.kdPrawy : g.kdLewy));
      s.nazwa += tylkoPrawy ? g.nazwaPrawego : g.nazwaLewego;
    } else {
      s.warunki.push_back(Wcisniety(g.obojetny));
      s.nazwa += g.nazwa;
    }
  }
  // No modifier was held, so a plain key leaves FSkrot empty and a later combination can still
  // fill it.
  if (s.warunki.empty()) return;
  s.klawisz = kcd.Key;
  s.nazwa += u'+';
  const std::u16string nazwa(BezBialych(NazwaKlawisza(kod)));
  // A key without a name appears as its decimal code.
  s.nazwa += nazwa.empty() ? FormatujLiczbe(kod) : nazwa;
  FSkrot = std::move(s);
}

void TKeyForm::DodajKlawisz(const TKeyCopyData& kcd) {
  const auto kod = static_cast<std::uint8_t>(kcd.Key.vkCode & 0xFFu);
  // Returns before SledzModyfikatory, so neither key enters the held list or becomes part of a
  // shortcut. Their releases go on, find nothing to remove and are dropped.
  if (FKlawisz && kcd.down && (kod == KodEsc || kod == KodTab)) {
    // The keyboard's way around the picker, never a key to pick (both are on
    // the list of named keys).
    if (kod == KodEsc) FZamknij = true;
    else FPrzejscie = std::find_if(FWcisniete.begin(), FWcisniete.end(), [](std::uint8_t w) {
                        return w == 0xA0 || w == 0xA1 || w == 0x10;
                      }) != FWcisniete.end() ? -1 : 1;
    Zmiana();
    return;
  }
  if (!FKlawisz && kcd.down && kod == KodEsc) {
    const std::uint64_t teraz = Zegar ? Zegar() : 0;
    // Esc at 5000 ms and again at 5800 closes, as 800 is within 1000. At 6200 the gap is 1200, so
    // that press is recorded and starts a new wait. FBylEsc keeps the very first Esc from being
    // measured against the initial 0.
    if (FBylEsc && teraz - FOstatniEsc <= CzasDwochEscMs) {
      FZamknij = true;
      Zmiana();
      return;
    }
    FBylEsc = true;
    FOstatniEsc = teraz;
  }
  // Has to run before key-ups are dropped on the next line, because releases empty the held list.
  SledzModyfikatory(kcd);
  if (FKlawisz && !kcd.down) return;
  Fkcd.push_back(kcd);
  if (FKlawisz) {
    // The first key pressed is the choice; later keys do not move the
    // selection, nor does a press take over a key chosen from the names.
    if (FZaznaczony < 0 && FNazwany < 0) {
      FZaznaczony = 0;
      FOk = true;
    }
  } else {
    FZaznaczony = LiczbaWierszy() - 1;
  }
  Zmiana();
}

bool TKeyForm::Podaj(TKey* pk) const {
  if (pk == nullptr) return false;
  // A named key is looked at first; its scan code is asked for now, so it follows the layout at
  // the time of the call.
  if (FNazwany >= 0) {
    *pk = KluczNazwanego(static_cast<std::uint8_t>(FNazwany));
    return true;
  }
  // Leaves *pk untouched when nothing is chosen.
  if (FZaznaczony < 0 || FZaznaczony >= LiczbaWierszy()) return false;
  pk->vkCode = Fkcd[FZaznaczony].Key.vkCode;
  pk->ScanCode = Fkcd[FZaznaczony].Key.ScanCode;
  return true;
}

void TKeyForm::Wyczysc() {
  Fkcd.clear();
  FZaznaczony = -1;
  FSkrot.reset();
  FSkrotWybrany = false;
  // Press counts start again, so a side has to be pressed twice anew. FWcisniete is kept, since
  // clearing the list does not release the keys still held.
  std::fill(std::begin(FNacisniecia), std::end(FNacisniecia), std::uint8_t{0});
  Zmiana();
}

void TKeyForm::Zaznacz(int wiersz) {
  // An index out of range counts as no row; a named key chosen earlier then stays, and with it
  // "OK".
  FZaznaczony = wiersz >= 0 && wiersz < LiczbaWierszy() ? wiersz : -1;
  if (FZaznaczony >= 0) FNazwany = -1;
  FOk = FZaznaczony >= 0 || FNazwany >= 0;
  Zmiana();
}

std::u16string TKeyForm::TekstWiersza(int wiersz) const {
  if (wiersz < 0 || wiersz >= LiczbaWierszy()) return {};
  const TKeyCopyData& k = Fkcd[wiersz];
  std::u16string t = OpisKlawisza(k.Key, true);
  if (!FKlawisz) t += k.down ? u" [down]" : u" [up]";
  return t;
}

// ---------------------------------------------------------------- named keys

void TKeyForm::UstawFiltr(std::u16string_view filtr) {
  std::u16string szukany(BezBialych(filtr));
  // Only the typed text is turned into capitals; names are compared as the table gives them.
  for (char16_t& c : szukany) c = Duza(c);
  FFiltr = szukany;
  FNazwane.clear();
  // Ranks of the best match: 0 the name itself, 1 the code's number, 2 a name
  // starting with the text, 3 one containing it.
  int najlepszy = -1;
  int ranga = 4;
  for (const std::uint8_t kod : NazwaneKody()) {
    const std::u16string nazwa(BezBialych(NazwaKlawisza(kod)));
    const std::size_t poz = nazwa.find(szukany);
    const bool numer = FormatujLiczbe(kod) == szukany;
    // An empty text is found at position 0 of every name, so an empty filter lets all codes
    // through.
    if (poz == std::u16string::npos && !numer) continue;
    FNazwane.push_back(kod);
    const int r = nazwa == szukany ? 0 : numer ? 1 : poz == 0 ? 2 : 3;
    // Strictly less, so the first code wins among equals. Typing "a" searches for "A": a name that
    // is exactly "A" has rank 0 and beats earlier codes that merely contain the letter.
    if (r < ranga) {
      ranga = r;
      najlepszy = kod;
    }
  }
  // Emptying the filter leaves the present choice alone.
  if (!szukany.empty()) {
    if (najlepszy >= 0) {
      FNazwany = najlepszy;
      FZaznaczony = -1;
    } else {
      FNazwany = -1;  // a hidden key is no choice
    }
    FOk = FZaznaczony >= 0 || FNazwany >= 0;
  }
  Zmiana();
}

std::uint8_t TKeyForm::KodNazwanego(int i) const {
  return i >= 0 && i < LiczbaNazwanych() ? FNazwane[static_cast<std::size_t>(i)] : 0;
}

TKey TKeyForm::KluczNazwanego(std::uint8_t kod) const {
  return TKey{kod, FKodySkanu != nullptr ? FKodySkanu->KodSkanu(kod) : 0u};
}

std::u16string TKeyForm::TekstNazwanego(int i) const {
  if (i < 0 || i >= LiczbaNazwanych()) return {};
  return OpisKlawisza(KluczNazwanego(FNazwane[static_cast<std::size_t>(i)]), true);
}

void TKeyForm::ZaznaczNazwany(int i) {
  if (i >= 0 && i < LiczbaNazwanych()) {
    // Stores the code, not the index, so the choice survives when the filter rearranges the list.
    FNazwany = FNazwane[static_cast<std::size_t>(i)];
    FZaznaczony = -1;
  } else {
    FNazwany = -1;
  }
  FOk = FZaznaczony >= 0 || FNazwany >= 0;
  Zmiana();
}

int TKeyForm::ZaznaczonyNazwany() const {
  if (FNazwany < 0) return -1;
  const auto it = std::find(FNazwane.begin(), FNazwane.end(), static_cast<std::uint8_t>(FNazwany));
  // The chosen code may be absent from the filtered list; then there is no row to mark.
  return it == FNazwane.end() ? -1 : static_cast<int>(it - FNazwane.begin());
}

void TKeyForm::Zmiana() const {
  if (PoZmianie) PoZmianie();
}

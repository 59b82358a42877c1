#include "configurator/vk_KeyForm.h"

#include <algorithm>

#include "common/v_proc.h"

namespace {

char16_t Duza(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

std::u16string_view BezBialych(std::u16string_view t) {
  while (!t.empty() && (t.front() == u' ' || t.front() == u'\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == u' ' || t.back() == u'\t')) t.remove_suffix(1);
  return t;
}

}  // namespace

TKeyForm::TKeyForm() {
  const auto kody = NazwaneKody();
  FNazwane.assign(kody.begin(), kody.end());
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
  if (FKlawisz) FInfo = FSilnik ? TekstKeyFormKlawisz : TekstKeyFormKlawiszBezSilnika;
  else FInfo = FSilnik ? TekstKeyFormMakro : TekstKeyFormMakroBezSilnika;
}

void TKeyForm::DodajKlawisz(const TKeyCopyData& kcd) {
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
  if (FNazwany >= 0) {
    *pk = KluczNazwanego(static_cast<std::uint8_t>(FNazwany));
    return true;
  }
  if (FZaznaczony < 0 || FZaznaczony >= LiczbaWierszy()) return false;
  pk->vkCode = Fkcd[FZaznaczony].Key.vkCode;
  pk->ScanCode = Fkcd[FZaznaczony].Key.ScanCode;
  return true;
}

void TKeyForm::Wyczysc() {
  Fkcd.clear();
  FZaznaczony = -1;
  Zmiana();
}

void TKeyForm::Zaznacz(int wiersz) {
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
    if (poz == std::u16string::npos && !numer) continue;
    FNazwane.push_back(kod);
    const int r = nazwa == szukany ? 0 : numer ? 1 : poz == 0 ? 2 : 3;
    if (r < ranga) {
      ranga = r;
      najlepszy = kod;
    }
  }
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
  return it == FNazwane.end() ? -1 : static_cast<int>(it - FNazwane.begin());
}

void TKeyForm::Zmiana() const {
  if (PoZmianie) PoZmianie();
}

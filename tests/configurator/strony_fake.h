// Fakes of the page controls and the main form for the page tests: the
// controls keep their values like real ones (a list index outside its items
// selects nothing, a spin edit stays within its limits) and the "user"
// helpers change a control and report it, as a window would.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/v_proc.h"
#include "configurator/vk_Strony.h"

struct TKontrolkaFake {
  std::u16string tekst;
  int wybor = -1;
  std::int32_t liczba = 0;
  TColor kolor = 0;
  std::vector<std::u16string> pozycje;
  bool wlaczona = true;
  std::u16string podpowiedz;  // the hint shown at the control; empty: none
};

class TKontrolkiFake final : public IKontrolkiStron {
 public:
  TKontrolkaFake& K(int s, int k) { return FK[{s, k}]; }
  const TKontrolkaFake& K(int s, int k) const {
    static const TKontrolkaFake pusta;
    auto it = FK.find({s, k});
    return it == FK.end() ? pusta : it->second;
  }

  std::u16string Tekst(int s, int k) const override { return K(s, k).tekst; }
  void UstawTekst(int s, int k, std::u16string_view t) override { K(s, k).tekst = std::u16string(t); }
  int Wybor(int s, int k) const override { return K(s, k).wybor; }
  void UstawWybor(int s, int k, int i) override {
    const auto& kk = Strona(s).kontrolki[k];
    const int n = kk.rodzaj == TRodzajKontrolki::Wybor ? 2 : static_cast<int>(K(s, k).pozycje.size());
    K(s, k).wybor = i >= 0 && i < n ? i : -1;
  }
  void UstawLiczbe(int s, int k, std::int32_t v) override {
    const auto& kk = Strona(s).kontrolki[k];
    if (kk.min != kk.max) v = std::max(kk.min, std::min(kk.max, v));
    K(s, k).liczba = v;
    K(s, k).tekst = FormatujLiczbe(v);
  }
  TColor Kolor(int s, int k) const override { return K(s, k).kolor; }
  void UstawKolor(int s, int k, TColor c) override { K(s, k).kolor = c; }
  void UstawPozycje(int s, int k, const std::vector<std::u16string>& p) override {
    K(s, k).pozycje = p;
    if (K(s, k).wybor >= static_cast<int>(p.size())) K(s, k).wybor = -1;
  }
  void Wlacz(int s, int k, bool w) override { K(s, k).wlaczona = w; }
  void PokazPodpowiedz(int s, int k, std::u16string_view t) override { K(s, k).podpowiedz = std::u16string(t); }

 private:
  std::map<std::pair<int, int>, TKontrolkaFake> FK;
};

class TDyskiFake final : public ITypyDyskow {
 public:
  std::u16string cd;
  bool JestCD(char16_t l) override { return cd.find(l) != std::u16string::npos; }
};

// The main form: data, current item, modified flag, dialogs answered from the test.
class TGospodarzFake final : public IGospodarzStron {
 public:
  TGospodarzFake() : strony(kontrolki, &dyski) { strony.WypelnijListy(); }

  TKontrolkiFake kontrolki;
  TDyskiFake dyski;
  TStrony strony;
  TPolecenia pol;
  TRekordStrony biez;
  bool readOnly = false;
  bool zmod = false;
  int zapisy = 0, odswiezenia = 0;
  std::optional<TKey> klawisz;               // the key picker's answer; none = Cancel
  std::optional<TUstOkienka> ust;            // the window settings dialog's answer
  std::optional<bool> przezroczystosc;       // what the settings dialog was opened with
  std::optional<std::u16string> plik;        // the file dialog's answer
  std::optional<std::pair<TPrzycisk, std::u16string>> plikPytanie;

  // Make an item current and show its page, as selecting it in the tree does.
  void Wybierz(TRekordStrony r) {
    biez = r;
    WyswietlNastawy();
  }

  int S() const { return StronaRekordu(biez); }
  int Nr(std::u16string_view nazwa) const { return ZnajdzKontrolke(S(), nazwa); }
  TKontrolkaFake& K(std::u16string_view nazwa) { return kontrolki.K(S(), Nr(nazwa)); }

  // What the user does on the current page.
  void Wpisz(std::u16string_view nazwa, std::u16string_view tekst) {
    K(nazwa).tekst = std::u16string(tekst);
    strony.Zmiana(S(), Nr(nazwa), *this);
  }
  void WybierzPozycje(std::u16string_view nazwa, int i) {
    K(nazwa).wybor = i;
    strony.Zmiana(S(), Nr(nazwa), *this);
  }
  void UstawSpin(std::u16string_view nazwa, std::int32_t v) {
    kontrolki.UstawLiczbe(S(), Nr(nazwa), v);
    strony.Zmiana(S(), Nr(nazwa), *this);
  }
  void WybierzKolor(std::u16string_view nazwa, TColor c) {
    K(nazwa).kolor = c;
    strony.Zmiana(S(), Nr(nazwa), *this);
  }
  void Kliknij(std::u16string_view nazwa) {
    auto& k = Strona(S()).kontrolki[Nr(nazwa)];
    if (k.rodzaj == TRodzajKontrolki::Wybor) {
      K(nazwa).wybor = K(nazwa).wybor == 1 ? 0 : 1;
      strony.Zmiana(S(), Nr(nazwa), *this);
    } else {
      strony.Klik(S(), Nr(nazwa), *this);
    }
  }

  // IGospodarzStron
  TRekordStrony Biezacy() override { return biez; }
  bool TylkoDoOdczytu() override { return readOnly; }
  void ZapamietajNastawy(std::u16string_view) override {
    if (biez.Pusty() || readOnly) return;
    zmod = true;
    strony.Zapamietaj(biez);
    ++zapisy;
  }
  void WyswietlNastawy() override {
    readOnly = true;
    strony.Wyswietl(biez, pol);
    readOnly = false;
    ++odswiezenia;
  }
  bool WybierzKlawisz(TKey& k) override {
    if (!klawisz) return false;
    k = *klawisz;
    return true;
  }
  bool EdytujUstOkienka(TUstOkienka& u, bool p) override {
    przezroczystosc = p;
    if (!ust) return false;
    u = *ust;
    return true;
  }
  std::optional<std::u16string> WybierzPlik(TPrzycisk rodzaj, std::u16string_view nazwa) override {
    plikPytanie = {rodzaj, std::u16string(nazwa)};
    return plik;
  }
};

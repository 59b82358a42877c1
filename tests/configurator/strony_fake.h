// Fakes of the page controls and the main form for the page tests: the
// controls keep their values like real ones (a list index outside its items
// selects nothing, a spin edit stays within its limits) and the "user"
// helpers change a control and report it, as a window would.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/v_proc.h"
#include "configurator/vk_Strony.h"
#include "tests/configurator/model_fake.h"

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
  // Called after a setter, as a control that reports its own filling would.
  std::function<void(int s, int k)> poUstawieniu;

  TKontrolkaFake& K(int s, int k) { return FK[{s, k}]; }
  const TKontrolkaFake& K(int s, int k) const {
    static const TKontrolkaFake pusta;
    auto it = FK.find({s, k});
    return it == FK.end() ? pusta : it->second;
  }

  std::u16string Tekst(int s, int k) const override { return K(s, k).tekst; }
  void UstawTekst(int s, int k, std::u16string_view t) override {
    K(s, k).tekst = std::u16string(t);
    Zglos(s, k);
  }
  int Wybor(int s, int k) const override { return K(s, k).wybor; }
  void UstawWybor(int s, int k, int i) override {
    const auto& kk = Strona(s).kontrolki[k];
    const int n = kk.rodzaj == TRodzajKontrolki::Wybor ? 2 : static_cast<int>(K(s, k).pozycje.size());
    K(s, k).wybor = i >= 0 && i < n ? i : -1;
    Zglos(s, k);
  }
  void UstawLiczbe(int s, int k, std::int32_t v) override {
    const auto& kk = Strona(s).kontrolki[k];
    if (kk.min != kk.max) v = std::max(kk.min, std::min(kk.max, v));
    K(s, k).liczba = v;
    K(s, k).tekst = FormatujLiczbe(v);
    Zglos(s, k);
  }
  TColor Kolor(int s, int k) const override { return K(s, k).kolor; }
  void UstawKolor(int s, int k, TColor c) override {
    K(s, k).kolor = c;
    Zglos(s, k);
  }
  void UstawPozycje(int s, int k, const std::vector<std::u16string>& p) override {
    K(s, k).pozycje = p;
    if (K(s, k).wybor >= static_cast<int>(p.size())) K(s, k).wybor = -1;
  }
  void Wlacz(int s, int k, bool w) override { K(s, k).wlaczona = w; }
  void PokazPodpowiedz(int s, int k, std::u16string_view t) override { K(s, k).podpowiedz = std::u16string(t); }

 private:
  void Zglos(int s, int k) {
    if (poUstawieniu) poUstawieniu(s, k);
  }
  std::map<std::pair<int, int>, TKontrolkaFake> FK;
};

class TDyskiFake final : public ITypyDyskow {
 public:
  std::u16string cd;
  bool JestCD(char16_t l) override { return cd.find(l) != std::u16string::npos; }
};

// The editor without its windows: the model with its ports faked
// (model_fake.h), the pages on fake controls, and between them the host the
// editor's window uses, so a page edit runs the model's own store sequence.
// Dialogs answer from the test.
class TEdytorFake final : public vorn::test::TModelFake {
 public:
  TEdytorFake() {
    strony.WypelnijListy();
    host.Podlacz(strony);
    host.NaWyborPliku = [this](TPrzycisk rodzaj, std::u16string_view nazwa) {
      plikPytanie = {rodzaj, std::u16string(nazwa)};
      return plik;
    };
    keyForm = [this](TKeyForm& f) {
      if (!klawisz) return false;
      f.DodajKlawisz({*klawisz, 0, true});
      return true;
    };
    ustOkienkaForm = [this](TUstOkienkaForm& f) {
      przezroczystosc = f.cbTransparentWlaczony;
      if (!ust) return false;
      f.Ustaw(*ust);
      return true;
    };
  }

  TKontrolkiFake kontrolki;
  TDyskiFake dyski;
  TStrony strony{kontrolki, &dyski};
  TStronyModelu host{m};
  TPolecenia pol;  // the other commands of the data (the dependent lists name theirs)
  std::optional<TKey> klawisz;               // the key picker's answer; none = Cancel
  std::optional<TUstOkienka> ust;            // the window settings dialog's answer
  std::optional<bool> przezroczystosc;       // what the settings dialog was opened with
  std::optional<std::u16string> plik;        // the file dialog's answer
  std::optional<std::pair<TPrzycisk, std::u16string>> plikPytanie;

  // The data becomes pol and one more command holding the record, which is
  // selected as a click in the tree selects it. The record in the model's
  // data, valid until the next Pokaz.
  TKlawisz& Pokaz(const TKlawisz& k) {
    TPolecenie p;
    p.kl = k;
    Zacznij(std::move(p), 0);
    return m.pKl()->kl;
  }
  TWarunek& Pokaz(const TWarunek& w) {
    TPolecenie p;
    p.war = {w};
    Zacznij(std::move(p), 1);
    return *m.pWar();
  }
  TRozkaz& Pokaz(const TRozkaz& r) {
    TPolecenie p;
    p.rozk = {r};
    Zacznij(std::move(p), 2);
    return *m.pRozk();
  }

  // The page the model shows, and its controls.
  int S() { return m.StronaBiezacego(); }
  int Nr(std::u16string_view nazwa) { return ZnajdzKontrolke(S(), nazwa); }
  TKontrolkaFake& K(std::u16string_view nazwa) { return kontrolki.K(S(), Nr(nazwa)); }
  // Store sequences run: each shows the item's warnings again.
  int Zapisy() const { return static_cast<int>(ostrzezenia.size()); }

  // What the user does on the current page.
  void Wpisz(std::u16string_view nazwa, std::u16string_view tekst) {
    K(nazwa).tekst = std::u16string(tekst);
    strony.Zmiana(S(), Nr(nazwa), host);
  }
  void WybierzPozycje(std::u16string_view nazwa, int i) {
    K(nazwa).wybor = i;
    strony.Zmiana(S(), Nr(nazwa), host);
  }
  void UstawSpin(std::u16string_view nazwa, std::int32_t v) {
    kontrolki.UstawLiczbe(S(), Nr(nazwa), v);
    strony.Zmiana(S(), Nr(nazwa), host);
  }
  void WybierzKolor(std::u16string_view nazwa, TColor c) {
    K(nazwa).kolor = c;
    strony.Zmiana(S(), Nr(nazwa), host);
  }
  void Kliknij(std::u16string_view nazwa) {
    auto& k = Strona(S()).kontrolki[Nr(nazwa)];
    if (k.rodzaj == TRodzajKontrolki::Wybor) {
      K(nazwa).wybor = K(nazwa).wybor == 1 ? 0 : 1;
      strony.Zmiana(S(), Nr(nazwa), host);
    } else {
      strony.Klik(S(), Nr(nazwa), host);
    }
  }
  void Opusc(std::u16string_view nazwa) {
    strony.KoniecEdycji(S(), Nr(nazwa), host);
    m.KoniecPola();
  }

  // IWidok: the model fills the page through the host, as the window does.
  void WypelnijStrone(const TBiezNode& b) override {
    TModelFake::WypelnijStrone(b);
    host.Wypelnij();
  }

 private:
  void Zacznij(TPolecenie p, int level) {
    p.expanded = true;
    TWszystkieDane d;
    d.Pol = pol;
    d.Pol.push_back(std::move(p));
    Start(std::move(d));
    Wybierz({level, static_cast<int>(pol.size()), 0});
    ostrzezenia.clear();
  }
};

// The editor model wired to fakes of all its ports: the view records what it is
// told, message boxes and dialogs answer from scripts, the engine link and the
// writer record their calls.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "configurator/vk_KeyForm.h"
#include "configurator/vk_MainForm.h"
#include "configurator/vk_PwdForm.h"
#include "configurator/vk_TypSelForm.h"
#include "configurator/vk_UstOkienkaForm.h"
#include "xml/rvXML_text.h"


inline void PrintTo(const TElementDrzewa& e, std::ostream* o) {
  *o << "{level " << e.dane.level << " pol " << e.dane.pol << " war " << e.dane.war << " rozk " << e.dane.rozk
     << " parent " << e.rodzic << " image " << e.obrazek << " '" << rvxml::ToUtf8(e.tekst) << "'"
     << (e.rozwiniety ? " expanded}" : "}");
}

// Commands with their kinds and the numbers that tell the records apart.
inline void PrintTo(const TWszystkieDane& d, std::ostream* o) {
  for (const TPolecenie& p : d.Pol) {
    *o << "\n  [" << int(p.kl.typ) << " msg " << p.kl.dm_Msg << (p.expanded ? " +" : "") << "] war:";
    for (const TWarunek& w : p.war) *o << " " << int(w.typ) << "/" << w.iv_Wart;
    *o << " rozk:";
    for (const TRozkaz& r : p.rozk) *o << " " << int(r.typ) << "/" << r.sv_Wart << "/" << r.k_vkCode;
  }
}

namespace vorn::test {

// Where the selection is: level (-1 none, 0 command, 1 condition, 2 action),
// command index and condition/action index.
struct TGdzie {
  int level = -1;
  int pol = 0;
  int ind = 0;
  bool operator==(const TGdzie&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const TGdzie& g) {
  return o << "{level " << g.level << ", pol " << g.pol << ", ind " << g.ind << "}";
}

struct TModelFake : IWidok, IKomunikaty, IDialogi, ILaczeSilnika, IZapisDanych {
  // ---- view
  int odbudowy = 0;
  TElementyDrzewa drzewo;
  TElement zaznaczony = BrakElementu;
  TStanAkcji akcje;
  TOpisBiezacego opis;
  int wypelnienia = 0;
  bool tylkoOdczytPrzyWypelnianiu = true;

  void Odbuduj(const TElementyDrzewa& e) override {
    ++odbudowy;
    drzewo = e;
    zaznaczony = BrakElementu;
  }
  void Zaznacz(TElement e) override {
    zaznaczony = e;
    // As the real tree view: a selection change is reported back.
    (model ? *model : m).PoZmianieZaznaczenia(e);
  }
  void Odswiez() override {}
  void PokazStrone(const TBiezNode&, const TOpisBiezacego& o) override { opis = o; }
  void WypelnijStrone(const TBiezNode& b) override {
    ++wypelnienia;
    tylkoOdczytPrzyWypelnianiu = tylkoOdczytPrzyWypelnianiu && b.ReadOnly;
  }
  void PokazAkcje(const TStanAkcji& s) override { akcje = s; }
  std::vector<std::u16string> ostrzezenia;  // every PokazOstrzezenia text
  int zmianyDanych = 0;
  void PokazOstrzezenia(std::u16string_view t) override { ostrzezenia.emplace_back(t); }
  void PoZmianieDanych() override { ++zmianyDanych; }

  // ---- message boxes
  std::deque<bool> odpowiedziTakNie;  // empty: Yes
  std::vector<std::u16string> pytania;
  std::vector<std::u16string> bledy;
  TOdpowiedz odpowiedzZamkniecia = TOdpowiedz::Anuluj;
  int pytaniaZamkniecia = 0;
  int startowe = 0;

  void PokazBlad(std::u16string_view t) override { bledy.emplace_back(t); }
  bool PytajTakNie(std::u16string_view t) override {
    pytania.emplace_back(t);
    if (odpowiedziTakNie.empty()) return true;
    const bool o = odpowiedziTakNie.front();
    odpowiedziTakNie.pop_front();
    return o;
  }
  TOdpowiedz PytajZapiszZmiany(std::u16string_view) override {
    ++pytaniaZamkniecia;
    return odpowiedzZamkniecia;
  }
  void PokazStart(std::u16string_view) override { ++startowe; }
  std::vector<std::u16string> informacje;
  void PokazInfo(std::u16string_view t) override { informacje.emplace_back(t); }

  // ---- dialogs
  // Type selection: the item chosen on OK; nullopt = Cancel. Unset: OK with the preselection.
  std::deque<std::optional<int>> typy;
  std::vector<int> wstepnieWybrane;  // preselected item of every opened type dialog
  std::function<bool(TKeyForm&)> keyForm = [](TKeyForm&) { return false; };
  std::function<bool(TUstOkienkaForm&)> ustOkienkaForm = [](TUstOkienkaForm&) { return false; };
  std::function<bool(TPwdForm&)> pwdForm = [](TPwdForm&) { return false; };

  bool PokazKeyForm(TKeyForm& f) override { return keyForm(f); }
  bool PokazTypSelForm(TTypSelForm& f) override {
    wstepnieWybrane.push_back(f.Podaj());
    if (typy.empty()) return true;
    const std::optional<int> t = typy.front();
    typy.pop_front();
    if (!t) return false;
    f.Wybierz(*t);
    return true;
  }
  bool PokazUstOkienkaForm(TUstOkienkaForm& f) override { return ustOkienkaForm(f); }
  bool PokazPwdForm(TPwdForm& f) override { return pwdForm(f); }

  // ---- engine and writer
  std::vector<std::pair<std::uint32_t, std::uintptr_t>> wyslane;
  void Wyslij(std::uint32_t msg, std::uintptr_t w) override { wyslane.emplace_back(msg, w); }

  bool zapisZawodzi = false;
  std::vector<TWszystkieDane> zapisane;
  IZapisDanych* zapisPrawdziwy = nullptr;  // set: saves go to this writer
  void Zapisz(const TWszystkieDane& d, std::u16string_view sciezka) override {
    if (zapisZawodzi) throw std::runtime_error("disk full");
    if (zapisPrawdziwy) zapisPrawdziwy->Zapisz(d, sciezka);
    zapisane.push_back(d);
  }

  TPorty Porty() { return {this, this, this, this, this, nullptr}; }

  TMainForm m{Porty()};
  TMainForm* model = nullptr;  // another model this fake's view reports to

  // ---- helpers
  void Start(TWszystkieDane d) { m.UtworzZDanych(std::move(d)); }
  TElement Element(const TGdzie& g) const {
    switch (g.level) {
      case 0: return m.ElementPolecenia(g.pol);
      case 1: return m.ElementWarunku(g.pol, g.ind);
      case 2: return m.ElementRozkazu(g.pol, g.ind);
      default: return BrakElementu;
    }
  }
  void Wybierz(const TGdzie& g) { m.WybierzNode(Element(g)); }
  TGdzie Biezacy() const {
    const TBiezNode& b = m.BiezNode();
    if (b.node == BrakElementu) return {};
    return {static_cast<int>(b.typ), b.pol, b.typ == tnWar ? b.war : b.typ == tnRozk ? b.rozk : 0};
  }
};

}  // namespace vorn::test

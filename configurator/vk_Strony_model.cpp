// The pages' side of the model: the current item as a page record, its page,
// and the host the pages call back. Apart from vk_Strony.cpp so the page table
// links without the model.
#include "configurator/vk_Strony.h"

namespace {

// The record over the model's const or writable accessors; the writable ones
// tell the undo history that the data is about to change. The record's
// pointers are writable either way: one made from the const accessors is
// only ever read.
template <class Model>
TRekordStrony Rekord(Model& model) {
  TRekordStrony r;
  const TBiezNode& b = model.BiezNode();
  if (b.node == BrakElementu) return r;
  auto* p = model.pKl();
  if (!p) return r;
  switch (b.typ) {
    case tnPol:
      r.poziom = TPoziomStrony::Polecenie;
      r.kl = const_cast<TKlawisz*>(&p->kl);
      break;
    case tnWar:
      r.war = const_cast<TWarunek*>(model.pWar());
      if (r.war) r.poziom = TPoziomStrony::Warunek;
      break;
    case tnRozk:
      r.rozk = const_cast<TRozkaz*>(model.pRozk());
      if (r.rozk) r.poziom = TPoziomStrony::Rozkaz;
      break;
  }
  return r;
}

}  // namespace

TRekordStrony RekordBiezacy(TMainForm& model) { return Rekord(model); }

TRekordStrony RekordDoOdczytu(const TMainForm& model) { return Rekord(model); }

int TMainForm::StronaBiezacego() const { return StronaRekordu(RekordDoOdczytu(*this)); }

void TMainForm::ZapiszStrone(const TStrony& strony, std::u16string_view pole) {
  if (FBiezNode.node == BrakElementu || FBiezNode.ReadOnly) return;
  TRekordStrony r = RekordBiezacy(*this);
  if (r.Pusty()) return;
  strony.Zapamietaj(r);
  // After the copy, so the undo step holds the new value.
  PoZmianiePola(pole);
}

void TStronyModelu::Wypelnij() {
  if (FStrony) FStrony->Wyswietl(RekordDoOdczytu(FModel), FModel.Dane().Pol);
}

void TStronyModelu::ZapamietajNastawy(std::u16string_view pole) {
  if (FStrony) FModel.ZapiszStrone(*FStrony, pole);
}

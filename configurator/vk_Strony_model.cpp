// The pages' side of the model: the current item as a page record, its page,
// and the host the pages call back. Apart from vk_Strony.cpp so the page table
// links without the model.
#include "configurator/vk_Strony.h"

TRekordStrony RekordBiezacy(TMainForm& model) {
  TRekordStrony r;
  const TBiezNode& b = model.BiezNode();
  if (b.node == BrakElementu) return r;
  TPolecenie* p = model.pKl();
  if (!p) return r;
  switch (b.typ) {
    case tnPol:
      r.poziom = TPoziomStrony::Polecenie;
      r.kl = &p->kl;
      break;
    case tnWar:
      r.war = model.pWar();
      if (r.war) r.poziom = TPoziomStrony::Warunek;
      break;
    case tnRozk:
      r.rozk = model.pRozk();
      if (r.rozk) r.poziom = TPoziomStrony::Rozkaz;
      break;
  }
  return r;
}

int TMainForm::StronaBiezacego() { return StronaRekordu(RekordBiezacy(*this)); }

void TMainForm::ZapiszStrone(const TStrony& strony, std::u16string_view pole) {
  if (FBiezNode.node == BrakElementu || FBiezNode.ReadOnly) return;
  TRekordStrony r = RekordBiezacy(*this);
  if (r.Pusty()) return;
  strony.Zapamietaj(r);
  // After the copy, so the undo step holds the new value.
  PoZmianiePola(pole);
}

void TStronyModelu::Wypelnij() {
  if (FStrony) FStrony->Wyswietl(RekordBiezacy(FModel), FModel.Dane().Pol);
}

void TStronyModelu::ZapamietajNastawy(std::u16string_view pole) {
  if (FStrony) FModel.ZapiszStrone(*FStrony, pole);
}

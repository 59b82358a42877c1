// The pages' view of the model's current item; apart from vk_Strony.cpp so the
// page table links without the model.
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


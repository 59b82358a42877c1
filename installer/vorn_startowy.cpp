/*
 * Builds the starter command list in memory and returns it by value, touching no file. Each
 * working command is appended right after the comment command that describes it, so the push_back
 * order is the order of the list. The /sprawdz mode compares a file read back with a fresh call,
 * so the texts and settings here are what it checks against.
 */
#include "installer/vorn_startowy.h"

namespace {

TPolecenie Komentarz(std::u16string tekst) {
  TPolecenie p;
  p.kl.typ = tkKoment;
  p.kl.kom_Tekst = std::move(tekst);
  return p;
}

TRozkaz Napis(std::u16string tekst, std::int32_t sekundy) {
  TRozkaz r;
  r.typ = trWriteOnScreen;
  r.wos_Tekst = std::move(tekst);
  r.wos_KolorTla = 0x00E1FFFF;  // pale yellow, 0x00BBGGRR
  r.wos_KolorLiter = 0x00000000;
  // The same corner and margins as d.konf.ok_Ust below; the two are set apart, so change both to
  // keep them together.
  r.wos_Ust.pozH = uhRight;
  r.wos_Ust.pozV = uvBottom;
  r.wos_Ust.margines = TPoint{20, 60};
  r.wos_Ust.CzasWysw = sekundy;
  return r;
}

}  // namespace

TWszystkieDane StartowaKonfiguracja() {
  TWszystkieDane d;
  d.konf.ok_Pokazuj = true;
  d.konf.ok_Ust.pozH = uhRight;
  d.konf.ok_Ust.pozV = uvBottom;
  d.konf.ok_Ust.margines = TPoint{20, 60};
  d.konf.ok_Ust.CzasWysw = 3;

  d.Pol.push_back(Komentarz(
      u"Przykładowe polecenia. Zmień je albo usuń w programie VornKonfig; ten plik zapisuje tylko on."));

  d.Pol.push_back(Komentarz(u"\"VornMsg 1\" (skrót, Harmonogram zadań) pokazuje napis w rogu ekranu."));
  {
    TPolecenie p;
    p.kl.typ = tkVornMsg;
    p.kl.dm_Msg = 1;
    p.rozk.push_back(Napis(u"Vorn działa. To polecenie wywołał VornMsg 1.", 4));
    p.expanded = true;
    d.Pol.push_back(std::move(p));
  }

  d.Pol.push_back(Komentarz(
      u"Ctrl+Alt+F12 pokazuje napis; dzięki UnblockKey klawisz trafia też do programu, w którym piszesz."));
  {
    TPolecenie p;
    p.kl.typ = tkKey;
    p.kl.k_Key = TKey{123, 88};  // F12
    TWarunek ctrl;
    ctrl.typ = twSysKeyDown;
    ctrl.skd_KeyDown = kdLCtrl;
    ctrl.skd_StanOn = true;
    TWarunek alt;
    alt.typ = twSysKeyDown;
    alt.skd_KeyDown = kdLAlt;
    alt.skd_StanOn = true;
    p.war = {ctrl, alt};
    TRozkaz przepusc;
    przepusc.typ = trUnblockKey;
    // This action keeps the promise that no key is taken from other programs.
    p.rozk.push_back(przepusc);
    p.rozk.push_back(Napis(u"Ctrl+Alt+F12: Vorn widzi ten skrót.", 3));
    p.expanded = true;
    d.Pol.push_back(std::move(p));
  }

  d.Pol.push_back(Komentarz(u"\"VornMsg 2\" kładzie tekst do schowka, np. podpis do wklejenia."));
  {
    TPolecenie p;
    p.kl.typ = tkVornMsg;
    // VornMsg fires every command with a matching number, so this must differ from the 1 used
    // above or both would run.
    p.kl.dm_Msg = 2;
    TRozkaz schowek;
    schowek.typ = trSetClprText;
    schowek.sct_Tekst = u"Pozdrawiam serdecznie";
    p.rozk.push_back(schowek);
    p.rozk.push_back(Napis(u"Tekst jest w schowku.", 2));
    d.Pol.push_back(std::move(p));
  }
  return d;
}

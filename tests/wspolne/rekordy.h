// Builders of commands, conditions and actions for the tests of the engine,
// the editor and the file format: one call per record with the fields a test
// cares about, everything else at its default.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "common/v_def.h"

namespace vorn::test {

// The record arguments are taken by value and moved in, so a caller may pass temporaries or keep
// its own copy. zablok goes to DzialajGdyKompBl of the trigger, not of the command.
inline TPolecenie KlawiszP(std::uint32_t vk, std::uint32_t scan, TRozkazy rozk, TWarunki war = {}, bool zablok = false) {
  TPolecenie p;
  p.kl.typ = tkKey;
  p.kl.k_Key = {vk, scan};
  p.kl.DzialajGdyKompBl = zablok;
  p.rozk = std::move(rozk);
  p.war = std::move(war);
  return p;
}
inline TPolecenie MyszP(TKeyMouse m, TRozkazy rozk, TWarunki war = {}, bool zablok = false) {
  TPolecenie p;
  p.kl.typ = tkMouse;
  p.kl.m_Mouse = m;
  p.kl.DzialajGdyKompBl = zablok;
  p.rozk = std::move(rozk);
  p.war = std::move(war);
  return p;
}
inline TPolecenie KomunikatP(std::int32_t n, TRozkazy rozk, TWarunki war = {}, bool zablok = false) {
  TPolecenie p;
  p.kl.typ = tkVornMsg;
  p.kl.dm_Msg = n;
  p.kl.DzialajGdyKompBl = zablok;
  p.rozk = std::move(rozk);
  p.war = std::move(war);
  return p;
}
// There is no zablok parameter here: DzialajGdyKompBl keeps the default of the record.
inline TPolecenie ZdarzenieP(TTypEventu e, TRozkazy rozk, TWarunki war = {}) {
  TPolecenie p;
  p.kl.typ = tkEvent;
  p.kl.e_TypEventu = e;
  p.rozk = std::move(rozk);
  p.war = std::move(war);
  return p;
}
inline TPolecenie ProceduraP(std::u16string nazwa, TRozkazy rozk, TWarunki war = {}, bool zablok = false) {
  TPolecenie p;
  p.kl.typ = tkProc;
  p.kl.p_Nazwa = std::move(nazwa);
  p.kl.DzialajGdyKompBl = zablok;
  p.rozk = std::move(rozk);
  p.war = std::move(war);
  return p;
}
// Takes neither conditions nor zablok; a test that needs them sets war or kl.DzialajGdyKompBl on
// the result.
inline TPolecenie IdleP(std::int32_t s, TRozkazy rozk) {
  TPolecenie p;
  p.kl.typ = tkUserIdle;
  p.kl.i_CzasS = s;
  p.rozk = std::move(rozk);
  return p;
}
// The seconds go to int_CzasS, a different field from the i_CzasS that tkUserIdle uses.
inline TPolecenie InterwalP(std::int32_t s, TRozkazy rozk, bool zablok = false) {
  TPolecenie p;
  p.kl.typ = tkInterval;
  p.kl.int_CzasS = s;
  p.kl.DzialajGdyKompBl = zablok;
  p.rozk = std::move(rozk);
  return p;
}
// Only the text is filled in, so the command has the default rozk and war.
inline TPolecenie KomentarzP(std::u16string tekst = u"note") {
  TPolecenie p;
  p.kl.typ = tkKoment;
  p.kl.kom_Tekst = std::move(tekst);
  return p;
}

// The k_ fields go with trMapKey and the sk_ fields with trMapSysKey. A new builder must fill the
// set that matches its typ, or the value lands in fields meant for another action.
inline TRozkaz MapKey(std::uint32_t vk, TOperMapKey op = tmkAuto) {
  TRozkaz r;
  r.typ = trMapKey;
  r.k_vkCode = vk;
  r.k_OperMapKey = op;
  return r;
}
inline TRozkaz SysKey(TTypKeySpec k, TOperMapKey op = tmkAuto) {
  TRozkaz r;
  r.typ = trMapSysKey;
  r.sk_TypKeySpec = k;
  r.sk_OperMapKey = op;
  return r;
}
// For actions that need nothing beyond their type; the two builders below rest on it.
inline TRozkaz Typ(TTypRozkazu t) {
  TRozkaz r;
  r.typ = t;
  return r;
}
inline TRozkaz Przepusc() { return Typ(trUnblockKey); }
inline TRozkaz Blokuj() { return Typ(trCompBlock); }
inline TRozkaz Uruchom(std::u16string sciezka) {
  TRozkaz r;
  r.typ = trRun;
  r.r_Path = std::move(sciezka);
  return r;
}
// The default of 0 matches the one in JesliZmienna, so a test can leave the number out on both
// sides.
inline TRozkaz UstawZmienna(std::u16string nazwa, std::int32_t w = 0) {
  TRozkaz r;
  r.typ = trSetVar;
  r.sv_Nazwa = std::move(nazwa);
  r.sv_Wart = w;
  return r;
}
inline TRozkaz Procedura(std::u16string nazwa) {
  TRozkaz r;
  r.typ = trProc;
  r.p_Nazwa = std::move(nazwa);
  return r;
}
inline TRozkaz Schowek(std::u16string t) {
  TRozkaz r;
  r.typ = trSetClprText;
  r.sct_Tekst = std::move(t);
  return r;
}

inline TRozkaz Obrazek(std::u16string sciezka) {
  TRozkaz r;
  r.typ = trShowWindow;
  r.sw_Path = std::move(sciezka);
  return r;
}
inline TRozkaz Napis(std::u16string tekst) {
  TRozkaz r;
  r.typ = trWriteOnScreen;
  r.wos_Tekst = std::move(tekst);
  return r;
}

// With only a name given, the condition is tpRow against 0.
inline TWarunek JesliZmienna(std::u16string nazwa, TTypPorownania por = tpRow, std::int32_t w = 0) {
  TWarunek c;
  c.typ = twIfVar;
  c.iv_Nazwa = std::move(nazwa);
  c.iv_Por = por;
  c.iv_Wart = w;
  return c;
}
inline TWarunek JesliZablokowany(bool b) {
  TWarunek c;
  c.typ = twIfCompBlocked;
  c.icb_Blocked = b;
  return c;
}
inline TWarunek JesliProgram(std::u16string s) {
  TWarunek c;
  c.typ = twIfProgram;
  c.ip_Path = std::move(s);
  return c;
}

// Sets the type alone; the fields that belong to that type stay at their defaults unless the test
// fills them.
inline TWarunek Warunek(TTypWarunku t) {
  TWarunek c;
  c.typ = t;
  return c;
}

// A command shown with its conditions and actions unfolded in the editor's tree.
inline TPolecenie Rozwiniete(TPolecenie p) {
  // Works on its own copy, so it can wrap any builder's result in place, as in
  // Rozwiniete(KlawiszP(...)).
  p.expanded = true;
  return p;
}

// Only Pol is replaced; all other settings are those of a default TWszystkieDane.
inline TWszystkieDane DaneZ(TPolecenia pol) {
  TWszystkieDane d;
  d.Pol = std::move(pol);
  return d;
}

}  // namespace vorn::test

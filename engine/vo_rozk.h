// The engine core: trigger matching, the computer lock, conditions, actions,
// variables and the triggers that do not come from input. Everything runs on
// the engine's main thread and reaches the system only through the ports of
// vo_def.h.
//
// The program around it:
//   start-up   Zaladuj(dane) ... identity file, mutex ... Uzbroj()
//   hooks      HookKlawiatury / HookMyszy for every event with code 0
//   messages   ObsluzKomunikat for 1025..1030 (1026 reloads through IHost)
//   watcher    NowyLicznikBezczynnosci when IHost::UruchomIdle is called
//   about 1/s  StrazHakow.Sprawdz(...) and reinstall the hooks when it says so
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_daneXml.h"
#include "common/v_def.h"
#include "engine/vo_def.h"
#include "engine/vo_idle.h"
#include "engine/vo_var.h"

class TSilnik : public TStanSilnika {
 public:
  explicit TSilnik(const TPorty& porty);
  TSilnik(const TSilnik&) = delete;
  TSilnik& operator=(const TSilnik&) = delete;

  // ---- life cycle

  // FolderProgramu and SciezkaIkon from the full path of the engine's executable.
  void UstawSciezkeProgramu(std::u16string_view sciezkaExe);
  // Start-up: takes the configuration and removes its comment commands.
  void Zaladuj(TWszystkieDane dane);
  // Empties the variables, installs the hooks, fires teInit, restarts the idle watcher.
  void Uzbroj();
  // Message 1026: hides the popup, removes the hooks, stops the watcher, loads
  // vorn.dat again (comments stay) and arms. A reload that leaves no password
  // releases an engaged lock, without teCompUnblock: nobody typed anything.
  void Przeladuj();
  // The handler of thread messages 1025..1030; false for any other number.
  bool ObsluzKomunikat(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

  // ---- hooks

  TWerdykt HookKlawiatury(std::uint32_t message, std::uint32_t vkCode, std::uint32_t scanCode, std::uint32_t flags,
                          std::uintptr_t extraInfo);
  // mouseData exactly as the event carries it (the wheel delta in its high word).
  TWerdykt HookMyszy(std::uint32_t message, std::uint32_t mouseData, std::uintptr_t extraInfo);

  bool PotrzebnaMysz() const;
  bool CzyPrzechwytywanie();
  // The matchers; true = pass the event on. DopasujKlawisz matches afresh;
  // the keyboard hook pairs each key-up with its key-down (ParujKlawisz).
  bool DopasujKlawisz(std::uint32_t message, std::uint32_t vkCode, std::uint32_t scanCode);
  bool ParujKlawisz(std::uint32_t message, std::uint32_t vkCode, std::uint32_t scanCode);
  bool DopasujMysz(std::uint32_t message, std::uint32_t mouseData);

  // ---- conditions and actions

  bool SprawdzWarunki(const TWarunki& war);
  bool WykonajRozkazy(bool flaga, const TRozkazy& rozk, bool down, bool procedury);
  bool WykonajRozkaz(bool flaga, const TRozkaz& r, bool down, bool procedury);
  void NacisnijKlawisz(std::uint8_t vk, bool extended, bool down, TOperMapKey oper);
  bool WywolajProcedure(bool flaga, std::u16string_view nazwa, bool down);
  void SterujWinampem(const TRozkaz& r);
  void SterujSpotify(TSpotifySter ster);
  void OknoNaMonitor(TWindowToMonitor tryb);
  void Czekaj(std::uint32_t ms);
  // trCompBlock.
  void Zablokuj();

  // ---- variables and the other triggers

  // The variable, or nullptr. The pointer is valid until the next call that may
  // create a variable; never keep it across actions.
  TVar* ZnajdzZmienna(std::u16string_view nazwa, bool utworz);
  void WywolajZdarzenie(TTypEventu e);
  void WywolajKomunikat(std::int32_t n);
  void WywolajBezczynnosc(std::uintptr_t indeks);
  void WywolajInterwal(std::uintptr_t indeks);
  void BudujListeIdle();
  void BudujListeInterwalow();
  // The tick logic for a new idle watcher over the current lists.
  TLicznikBezczynnosci NowyLicznikBezczynnosci(bool wygaszacz) const;

 private:
  void UstawDane(TWszystkieDane dane, std::vector<std::int32_t> numeryWPliku = {});
  void ZwolnijBlokadeBezHasla();
  void WpiszZnakHasla(std::uint32_t vkCode);
  bool WarunekSpelniony(const TWarunek& w);
  // The first command for the key whose conditions hold, or -1 with the
  // verdict for the key in przepusc. A key that is some command's trigger is
  // recorded in the history (outside the lock); zapis gets the record's number,
  // else 0.
  std::int32_t ZnajdzKlawisz(std::uint32_t vkCode, std::uint32_t scanCode, bool down, bool& przepusc,
                             std::uint64_t& zapis);
  // The index of the first condition that does not hold, or -1 when all do.
  std::int32_t PierwszyNiespelniony(const TWarunki& war);
  TRekordHistorii NowyRekord(TZrodloHistorii zrodlo, std::uint32_t wartosc) const;
  // Runs, in list order, the commands of a trigger that fires them all
  // (messages, events, idle, interval) and records what became of each.
  void UruchomWszystkie(TZrodloHistorii zrodlo, std::uint32_t wartosc, const TKonfiguracjaSilnika& konf,
                        std::span<const std::int32_t> indeksy, bool zablokowane);
  // The window belongs to VornKonfig.exe beside this engine.
  bool KonfiguratorObok(TUchwyt okno);
  void Uruchom(const TPolecenie& p);  // down pass, then up pass, for non-input triggers
  // Starts a program or document; a start the shell dropped is recorded.
  void Otworz(const std::u16string& sciezka, bool pulpit);
  void Mysz(const TRozkaz& r, bool down);
  std::uintptr_t Znacznik() const { return ZnacznikWejscia(glebokosc_ + 1); }
  // Whether an event of that depth is still matched (MaksZdarzenZagniezdzonych).
  bool WLimicieZagniezdzenia(int glebokosc);

  TPorty porty_;
};

// ---- helpers without engine state

// The most PBKDF2 iterations of a stored password hash the engine accepts. The
// hash is computed inside the keyboard hook on every key-down once the lock has
// as many keys as the password; the system allows a hook a few hundred
// milliseconds at most, and the whole desktop's input waits meanwhile. At the
// editor's IteracjeHasla one check already takes a few milliseconds (see the
// engine benchmark), so that is where the cap stays.
inline constexpr std::uint32_t MaksIteracjeHaslaSilnika = 10000;
static_assert(IteracjeHasla <= MaksIteracjeHaslaSilnika, "the engine must take what the editor writes");
// L of the lock password as the engine uses it: DlugoscHasla, but 0 (no lock
// possible, nothing ever matches) for a hash asking for more iterations than
// MaksIteracjeHaslaSilnika, as for any other damaged value.
int DlugoscHaslaSilnika(std::u16string_view zapisane);

// Removes the comment commands (tkKoment), keeping the order of the others.
void UsunKomentarze(TPolecenia& pol);
// Some command has a mouse trigger or some action locks the computer.
bool PotrzebnaMysz(const TPolecenia& pol);
// Upper-cases the ASCII letters a to z only.
std::u16string DuzeAscii(std::u16string_view s);
TIndeksPolecen BudujIndeks(const TPolecenia& pol);
// What the history says of command i of konf: ran (niespelniony < 0) or the
// first condition that failed.
TKandydatHistorii KandydatHistorii(const TKonfiguracjaSilnika& konf, std::int32_t i, std::int32_t niespelniony);

// The new placement for trWindowToMonitor; false when the mode finds no monitor
// (the placement is then left as it was and nothing is to be written).
bool ObliczOknoNaMonitor(TWindowToMonitor tryb, const std::vector<TProstokat>& obszary, TUmiejscowienie& p);

// Winamp's WM_COMMAND identifier (0 for w2PlayPause or an unknown value) and
// the picture shown for it (empty when there is none).
std::uint32_t KomendaWinampa(TRozk_Winamp2 w);
std::u16string_view ObrazekWinampa(TRozk_Winamp2 w);
// The application command sent to Spotify (0 for an unknown value).
std::uint32_t KomendaSpotify(TSpotifySter s);
// "E:" for e or E.
std::u16string TekstNapedu(char16_t dysk);

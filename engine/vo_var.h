// The engine's state. One TSilnik (vo_rozk.h) holds all of it, so a test can
// start from a fresh engine; the program keeps exactly one, owned by its main
// thread. Hook handles, the idle watcher thread, the identity file and the
// mutex belong to the program around the core.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/v_def.h"
#include "engine/vo_def.h"
#include "engine/vo_historia.h"
#include "engine/vo_straz.h"

// Where each trigger leads: the indices into Pol of the commands that can fire
// on it, in list order. Built with every configuration, so matching costs the
// same whether Pol holds ten commands or ten thousand.
struct TIndeksPolecen {
  static constexpr std::uint64_t Klucz(std::uint32_t vkCode, std::uint32_t scanCode) {
    return (static_cast<std::uint64_t>(vkCode) << 32) | scanCode;
  }
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> klawisze;  // tkKey by Klucz
  // The virtual-key codes below 256 that some key command has: most keys the
  // user types have no command, and they leave without a hash lookup.
  std::bitset<256> uzyteVk;
  std::array<std::vector<std::int32_t>, LiczbaWartosci<TKeyMouse>> mysz;   // tkMouse by m_Mouse
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> komunikaty;  // tkVornMsg by dm_Msg
  std::array<std::vector<std::int32_t>, LiczbaWartosci<TTypEventu>> zdarzenia;  // tkEvent
  std::unordered_map<std::u16string, std::vector<std::int32_t>> procedury;  // tkProc by ASCII upper-cased name
  bool potrzebnaMysz = false;
};

// A loaded configuration with what is derived from it. Never changed once built:
// a command that is running keeps its configuration alive, so a reload while
// actions run cannot pull the commands from under them.
struct TKonfiguracjaSilnika {
  TWszystkieDane dane;
  TIndeksPolecen indeks;
  int dlugoscHasla = 0;  // L of the lock password; 0 = none
  // The index in the file of each command of Pol (comment commands are dropped
  // at start-up, but the editor numbers them); empty: the same index.
  std::vector<std::int32_t> numeryWPliku;
  std::uint64_t pokolenie = 0;  // counts the configurations the engine took, from 1
  std::int32_t NumerWPliku(std::int32_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < numeryWPliku.size() ? numeryWPliku[static_cast<std::size_t>(i)] : i;
  }
};

class TStanSilnika {
 public:
  // The configuration: settings konf and the command list Pol.
  const TWszystkieDane& Dane() const { return konf_->dane; }

  TUchwyt OknoPrzechwytu = 0;  // configurator window receiving captured keys; 0 = no capture
  std::u16string FolderProgramu;  // folder of the engine's executable, with its separator
  std::u16string SciezkaIkon;     // FolderProgramu + "Ikony\"
  TListaVar ListaZmiennych;
  bool KompBlokowany = false;
  std::int32_t PozycjaHasla = 1;  // 1-based; past the password's length = typed completely
  std::vector<TIdleDana> ListaIdle;
  std::vector<TIntervalDana> ListaInterwalow;
  TStrazHakow StrazHakow;
  THistoria Historia;  // the last decisions about the commands' triggers

 protected:
  std::shared_ptr<const TKonfiguracjaSilnika> konf_ = std::make_shared<TKonfiguracjaSilnika>();
  std::u16string wpisane_;        // the last key-downs while locked, at most L of them
  int glebokosc_ = 0;             // nesting depth of the event being handled
  int zagniezdzone_ = 0;          // synthesized events matched since the last outside event
  bool blokowanieTrwa_ = false;   // the teCompBlock commands are running
  bool bezHistorii_ = false;      // the key belongs to the password typed at the lock

  // A key held down, by TIndeksPolecen::Klucz: the command that ran its
  // key-down (-1 = none) and whether the system was given the key-down. The
  // key-up goes to the same command with the same verdict, whatever the
  // conditions or a reload say by then, so nothing the down pressed stays
  // pressed and no key the system saw go down is kept from coming up.
  struct TWcisniety {
    std::uint64_t klucz = 0;
    // The configuration of that command, kept alive until the key-up has run
    // its up pass, also when a reload replaced it meanwhile; empty when the
    // key-down ran nothing.
    std::shared_ptr<const TKonfiguracjaSilnika> konf;
    std::int32_t polecenie = -1;
    bool przepuszczony = false;
    bool wHistorii = false;  // the key-down was recorded, so its key-up is too
  };
  // Few keys are held at once: a short list, searched from the front, that
  // does not allocate once it has grown to the keys of the user's hands.
  std::vector<TWcisniety> wcisniete_;
  std::uint64_t pokolenie_ = 0;  // the last configuration's TKonfiguracjaSilnika::pokolenie
};

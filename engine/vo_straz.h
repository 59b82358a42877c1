// Watching the low-level hooks. The system skips a hook that does not answer in
// time and, after a few such time-outs, removes it without telling anyone; from
// then on no command fires. The guard notices that input reaches the system
// while the hooks see none of it, and asks for the hooks to be installed again.
//
// Use: the core calls Zdarzenie for every event a hook delivers and Zalozono
// after each installation; the program calls Sprawdz about once a second and
// reinstalls both hooks when it answers true (then calls Zalozono). All of it
// on the engine's main thread, the thread that owns the hooks.
//
// The system's last-input tick does not say which device moved. While no mouse
// hook is installed, mouse input would look like keys the keyboard hook missed,
// so the program says so (wyjasnione) when the cursor has moved since the
// previous check; and while both hooks are installed, one working hook covers
// for a dead one until its own device rests for a few seconds.
#pragma once

#include <cstdint>
#include <optional>

class TStrazHakow {
 public:
  // The hooks must have seen nothing for this long after the unseen input...
  static constexpr std::uint32_t CiszaMs = 3000;
  // ...and the unseen input must be at least this old: a hook call may still be
  // waiting in the queue behind the check itself.
  static constexpr std::uint32_t ZwlokaMs = 1000;

  void Zdarzenie(std::uint32_t tick);
  void Zalozono(std::uint32_t tick);

  // now: the tick count; ostatnieWejscie: the system's last-input tick.
  // wyjasnione: the input since the previous check may come from a device that
  // has no hook installed (the cursor moved while there is no mouse hook); such
  // a check gathers no evidence against the hooks.
  // True = remove and install the hooks again now.
  bool Sprawdz(std::uint32_t now, std::uint32_t ostatnieWejscie, bool wyjasnione = false);

 private:
  std::uint32_t ostatnio_ = 0;                // last event seen, or the installation
  std::optional<std::uint32_t> niewidziane_;  // first check that saw input the hooks missed
};

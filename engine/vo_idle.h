// The idle watcher's arithmetic, free of threads and of the system: the thread
// around it samples the screen saver and the idle time once a second, calls
// Tick and posts what Tick returns to the engine's main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "common/v_def.h"
#include "engine/vo_def.h"

// Milliseconds since the last input: the tick count minus the tick of the last
// input, as a 32-bit difference (correct across the wrap of the tick count).
// A last input later than "now" (input between the two readings, or a tick
// given by another program's synthesized input) is no idle time at all; as an
// unsigned difference it would be about 49.7 days and fire every idle command
// while the user types. Differences from 2^31 up count as such negative ones.
constexpr std::uint32_t CzasBezczynnosci(std::uint32_t teraz, std::uint32_t ostatnieWejscie) {
  const std::uint32_t roznica = teraz - ostatnieWejscie;
  return roznica >= 0x80000000u ? 0u : roznica;
}

class TLicznikBezczynnosci {
 public:
  // Copies what it needs from the commands (the idle thresholds and the interval
  // lengths), so the thread never reads the configuration. The lists must index
  // into pol. wygaszacz is the screen saver state at the start: it fires nothing.
  TLicznikBezczynnosci(const TPolecenia& pol, const std::vector<TIdleDana>& idle,
                       const std::vector<TIntervalDana>& interwaly, bool wygaszacz);

  // One tick (one second): the screen saver state now and the idle time now.
  // Appends the messages to post, in the order they must be posted.
  void Tick(bool wygaszaczTeraz, std::uint32_t bezczynnoscMs, std::vector<TKomunikatWatku>& out);

  // The countdowns as they are after the last tick.
  const std::vector<TIntervalDana>& Interwaly() const { return interwaly_; }

 private:
  struct TIdle {
    std::int32_t polInd;
    std::int64_t progMs;  // threshold in ms; <= 0 never fires
  };
  std::vector<TIdle> idle_;
  std::vector<TIntervalDana> interwaly_;
  std::vector<std::int32_t> dlugosci_;  // int_CzasS of each interval entry
  bool wygaszacz_;
  std::uint32_t poprzednia_ = 0;  // idle time at the previous tick
};

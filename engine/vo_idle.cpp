/*
 * Turns periodic samples into messages for the engine. The constructor drops entries whose command
 * index is out of range, and Tick then compares each sample with the state the previous one left.
 */
#include "engine/vo_idle.h"

TLicznikBezczynnosci::TLicznikBezczynnosci(const TPolecenia& pol, const std::vector<TIdleDana>& idle,
                                           const std::vector<TIntervalDana>& interwaly, bool wygaszacz)
    : wygaszacz_(wygaszacz) {
  const auto wPol = [&](std::int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < pol.size(); };
  for (const TIdleDana& d : idle)
    if (wPol(d.polInd))
      idle_.push_back(TIdle{d.polInd, static_cast<std::int64_t>(pol[static_cast<std::size_t>(d.polInd)].kl.i_CzasS) * 1000});
  for (const TIntervalDana& d : interwaly) {
    if (!wPol(d.polInd)) continue;
    interwaly_.push_back(d);
    // Grows in step with interwaly_, since Tick reads both with one index.
    dlugosci_.push_back(pol[static_cast<std::size_t>(d.polInd)].kl.int_CzasS);
  }
}

void TLicznikBezczynnosci::Tick(bool wygaszaczTeraz, std::uint32_t bezczynnoscMs, std::vector<TKomunikatWatku>& out) {
  if (wygaszaczTeraz != wygaszacz_) {
    wygaszacz_ = wygaszaczTeraz;
    out.push_back({WmVornWygaszacz, wygaszaczTeraz ? 0u : 1u});
  }
  for (std::size_t i = 0; i < interwaly_.size(); ++i) {
    TIntervalDana& d = interwaly_[i];
    // With length 3, a message is followed by three silent ticks.
    if (d.czasLeft <= 0) {
      d.czasLeft = dlugosci_[i];
      out.push_back({WmVornInterwal, static_cast<std::uintptr_t>(d.polInd)});
    } else {
      --d.czasLeft;
    }
  }
  // Input since the last tick: a new period of inactivity begins.
  if (bezczynnoscMs < poprzednia_) poprzednia_ = 0;
  const std::int64_t d = bezczynnoscMs;
  // Fires only on crossing: with a threshold of 5000, going from 4200 to 5200 fires, and 6200
  // after that does not.
  for (const TIdle& e : idle_)
    if (static_cast<std::int64_t>(poprzednia_) < e.progMs && e.progMs <= d)
      out.push_back({WmVornBezczynnosc, static_cast<std::uintptr_t>(e.polInd)});
  poprzednia_ = bezczynnoscMs;
}

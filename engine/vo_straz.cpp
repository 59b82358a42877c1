/*
 * Decides when the hooks look dead: Zdarzenie clears the evidence, and Sprawdz starts timing at
 * the first unexplained input they missed.
 */
#include "engine/vo_straz.h"

namespace {
// Ticks wrap after 49.7 days; compare them by their distance.
bool Pozniej(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }
}  // namespace

void TStrazHakow::Zdarzenie(std::uint32_t tick) {
  ostatnio_ = tick;
  niewidziane_.reset();
}

void TStrazHakow::Zalozono(std::uint32_t tick) { Zdarzenie(tick); }

bool TStrazHakow::Sprawdz(std::uint32_t now, std::uint32_t ostatnieWejscie, bool wyjasnione) {
  if (!Pozniej(ostatnieWejscie, ostatnio_)) {
    niewidziane_.reset();
    return false;
  }
  if (!niewidziane_) {
    if (wyjasnione) return false;
    niewidziane_ = now;
  }
  // With the last event at 1000 and missed input first noticed at 3500, this turns true at 4500.
  return now - *niewidziane_ >= ZwlokaMs && now - ostatnio_ >= CiszaMs;
}

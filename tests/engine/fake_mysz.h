// What the system makes of a synthesized mouse event: the hook message that the
// fakes feed back into the engine, as SendInput's events come back through the
// low-level mouse hook. 0 for flags that give no hook message here.
#pragma once

#include <cstdint>

#include "engine/vo_def.h"

inline std::uint32_t KomunikatZdarzeniaMyszy(std::uint32_t flags) {
  switch (flags) {
    case MeMove: return WmMouseMove;
    case MeLeftDown: return WmLButtonDown;
    case MeLeftUp: return WmLButtonUp;
    case MeRightDown: return WmRButtonDown;
    case MeRightUp: return WmRButtonUp;
    case MeMiddleDown: return WmMButtonDown;
    case MeMiddleUp: return WmMButtonUp;
    case MeWheel: return WmMouseWheel;
    default: return 0;
  }
}

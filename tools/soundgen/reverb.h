// A small Schroeder-style room (parallel damped combs, then allpasses) and a plain echo.
#pragma once

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

struct ReverbRoom {
  double size = 0.8;     // feedback of the combs, below 1
  double damping = 0.4;  // high-frequency loss inside the combs, 0..1
  double wet = 0.25;
  double spread = 1.0;  // 0 gives both channels the same tail
};

// Adds a room to `audio` (mono or stereo; a mono input gets a mono tail). When `circular`, the room runs
// twice around the buffer so the tail of the end rings into the start of a loop.
void addRoom(Audio& audio, const ReverbRoom& settings, bool circular);

// Feedback echo: `delay` s, `feedback` per repeat, `mix` of the echoes added to the dry sound.
void addEcho(Mono& buffer, double delay, double feedback, double mix);

}  // namespace kh::soundgen

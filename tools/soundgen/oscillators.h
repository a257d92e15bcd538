// Sound sources: decaying partials, noise, and plucked strings.
#pragma once

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

// One sine partial added into `out` from sample `start`: a linear attack of `attack` s, then exponential
// decay with time constant `tau` s (tau <= 0: no decay), for `length` samples at most.
void addPartial(Mono& out, std::size_t start, std::size_t length, double hz, double amp, double attack,
                double tau, double phase = 0.0);

// A sine whose frequency glides exponentially from `fromHz` to `toHz` with time constant `glide` s.
void addGlide(Mono& out, std::size_t start, std::size_t length, double fromHz, double toHz, double glide,
              double amp);

Mono whiteNoise(std::size_t length, Rng& rng);

// Karplus-Strong string: noise burst through a tuned delay loop with a damping average.
// `brightness` in (0, 1] softens the burst; `decay` is the level left after one second.
Mono pluckString(double hz, double seconds, double brightness, double decay, Rng& rng);

}  // namespace kh::soundgen

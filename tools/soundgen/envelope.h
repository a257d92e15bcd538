// Amplitude shapes applied to a whole voice buffer.
#pragma once

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

// Linear rise over `attack` s, then exponential fall with time constant `tau` s.
void shapeDecay(Mono& buffer, double attack, double tau);

// A smooth swell: sin^2 rise to full level at `peakAt` (0..1 of the length), sin^2 fall to zero at the end.
void shapeSwell(Mono& buffer, double peakAt);

}  // namespace kh::soundgen

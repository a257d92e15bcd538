// Voices for the music loops; each returns one note as a mono buffer starting at its onset.
#pragma once

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

// Soft felt piano: slightly stretched partials, two detuned strings, duller as it decays.
Mono pianoNote(double midi, double seconds, double velocity);
// Warm pad: a few detuned soft partials with a slow swell in and out.
Mono padNote(double midi, double seconds, double attack, double release);
// Music box / celesta tine: a pure tone with short inharmonic shimmer.
Mono musicBoxNote(double midi, double velocity);
// Nylon-like plucked string by Karplus-Strong, with a soft body filter.
Mono guitarNote(double midi, double velocity, std::uint32_t seed);
// A drone lasting exactly one loop: harmonics tuned to whole cycles with slow, looping swells.
Mono droneLoop(double midi, std::size_t frames, double brightness);
// Wind for one loop: filtered noise with a slowly wandering band and strength, seamless at its wrap.
Mono windLoop(std::size_t frames, std::uint32_t seed);

}  // namespace kh::soundgen

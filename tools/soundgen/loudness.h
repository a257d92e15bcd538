// Mixing, fades and loudness: every sound leaves here at its kind's loudness and under the same peak.
#pragma once

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

// Peak ceiling of every sound, and the loudness every effect is brought to (both dBFS).
inline constexpr double kPeakCeilingDb = -3.0;
inline constexpr double kEffectLoudnessDb = -17.0;
inline constexpr double kMusicLoudnessDb = -24.0;
// The ear sums a short sound over roughly this long (s).
inline constexpr double kLoudnessWindow = 0.15;

void addInto(Mono& out, const Mono& in, std::size_t at, double gain);
// Adds a mono voice into a stereo buffer with an equal-power pan (-1 left .. 1 right).
void addPanned(Audio& out, const Mono& in, std::size_t at, double gain, double pan);
void scale(Mono& buffer, double gain);
// Raised-cosine ramps over the first and last `seconds`.
void fadeEdges(Mono& buffer, double fadeIn, double fadeOut);

double peakDb(const Audio& audio);
// Loudness as the ear hears a short sound: the loudest window of kLoudnessWindow, weighted against low
// rumble.
double loudnessDb(const Audio& audio);

// Brings an effect to kEffectLoudnessDb, pulling down further where its peak would pass the ceiling.
void normaliseEffect(Audio& audio);
// Brings a music loop to kMusicLoudnessDb of plain RMS, under the same peak ceiling.
void normaliseMusic(Audio& audio);

// Rounds off samples above part of `ceiling` so none reaches past it.
void limitPeaks(Mono& buffer, double ceiling);

}  // namespace kh::soundgen

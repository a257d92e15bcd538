/*
 * Mixes mono voices into buffers, shapes their edges and sets final levels. Measuring is kept
 * apart from changing: the normalise functions turn decibel readings into gains. Effects are
 * judged by their loudest short window and may have peaks rounded off, while music is judged by
 * its overall RMS and gets one plain gain. Silence reads as -200 dB, which avoids the logarithm of
 * zero.
 */
#include "tools/soundgen/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/filters.h"

namespace kh::soundgen {
namespace {

double toDb(double v) { return v > 0.0 ? 20.0 * std::log10(v) : -200.0; }
double fromDb(double db) { return std::pow(10.0, db / 20.0); }

void scaleAll(Audio& audio, double gain) {
  for (Mono& c : audio.channels) scale(c, gain);
}

double rmsDb(const Audio& audio) {
  double sum = 0.0;
  std::size_t n = 0;
  for (const Mono& c : audio.channels) {
    for (float s : c) sum += static_cast<double>(s) * s;
    n += c.size();
  }
  return n ? toDb(std::sqrt(sum / static_cast<double>(n))) : -200.0;
}

}  // namespace

void addInto(Mono& out, const Mono& in, std::size_t at, double gain) {
  // Input past the end is dropped; without this return the unsigned subtraction below would wrap
  // around.
  if (at >= out.size()) return;
  std::size_t n = std::min(in.size(), out.size() - at);
  for (std::size_t i = 0; i < n; ++i) out[at + i] += static_cast<float>(in[i] * gain);
}

void addPanned(Audio& out, const Mono& in, std::size_t at, double gain, double pan) {
  // Centre gives 45 degrees, where the factor of root two makes both sides 1.0; hard right gives 0
  // and about 1.41.
  double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
  addInto(out.channels[0], in, at, gain * std::cos(angle) * std::numbers::sqrt2);
  addInto(out.channels[1], in, at, gain * std::sin(angle) * std::numbers::sqrt2);
}

void scale(Mono& buffer, double gain) {
  for (float& s : buffer) s = static_cast<float>(s * gain);
}

void fadeEdges(Mono& buffer, double fadeIn, double fadeOut) {
  std::size_t n = buffer.size();
  // A fade of 0 s skips its loop, so nothing is divided by zero.
  std::size_t in = std::min(n, samplesFor(fadeIn)), out = std::min(n, samplesFor(fadeOut));
  for (std::size_t i = 0; i < in; ++i) {
    buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
  }
  for (std::size_t i = 0; i < out; ++i) {
    buffer[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
  }
}

double peakDb(const Audio& audio) {
  float peak = 0.0f;
  for (const Mono& c : audio.channels) {
    for (float s : c) peak = std::max(peak, std::fabs(s));
  }
  return toDb(peak);
}

double loudnessDb(const Audio& audio) {
  std::size_t frames = audio.frames();
  if (frames == 0) return -200.0;
  Mono power(frames);
  for (const Mono& c : audio.channels) {
    // The ear hears a low thunk as quieter than a bright blip of equal energy.
    Biquad weight(Biquad::Kind::highpass, 120.0, 0.7);
    for (std::size_t i = 0; i < frames; ++i) {
      double w = weight.process(c[i]);
      power[i] += static_cast<float>(w * w);
    }
  }
  std::size_t window = std::min(frames, samplesFor(kLoudnessWindow));
  double sum = 0.0, best = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    sum += power[i];
    // The newest sample has entered the running sum, and the one a window back leaves it. A sound
    // shorter than the window is averaged over its own length.
    if (i >= window) sum -= power[i - window];
    best = std::max(best, sum);
  }
  return toDb(std::sqrt(best / static_cast<double>(window * audio.channels.size())));
}

void normaliseEffect(Audio& audio) {
  // Loudness first; where that pushes single peaks over the ceiling they are rounded off, which costs a
  // little loudness, so a few rounds settle both.
  double ceiling = fromDb(kPeakCeilingDb);
  for (int round = 0; round < 4; ++round) {
    scaleAll(audio, fromDb(kEffectLoudnessDb - loudnessDb(audio)));
    for (Mono& c : audio.channels) limitPeaks(c, ceiling);
  }
  scaleAll(audio, std::min(1.0, fromDb(kPeakCeilingDb - peakDb(audio))));
}

void limitPeaks(Mono& buffer, double ceiling) {
  // Soft knee from 60% of the ceiling: below it nothing changes, above it samples bend towards the ceiling.
  double knee = 0.6 * ceiling, room = ceiling - knee;
  for (float& s : buffer) {
    double a = std::fabs(s);
    if (a <= knee) continue;
    // With a ceiling of 0.708 the knee is 0.425, so a sample of 1.0 becomes about 0.698. The curve
    // starts with slope 1, so there is no corner at the knee.
    double bent = knee + room * std::tanh((a - knee) / room);
    s = static_cast<float>(s < 0 ? -bent : bent);
  }
}

void normaliseMusic(Audio& audio) {
  double gain = fromDb(kMusicLoudnessDb - rmsDb(audio));
  // The smaller gain wins: at -30 dB RMS with a -6 dB peak, 6 dB is wanted but 3 dB allowed, so
  // the loop ends at -27 dB.
  gain = std::min(gain, fromDb(kPeakCeilingDb - peakDb(audio)));
  scaleAll(audio, gain);
}

}  // namespace kh::soundgen

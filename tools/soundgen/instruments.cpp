/*
 * Synthesises the music voices from sums of partials, a plucked string or filtered noise. The note
 * voices end with fadeEdges, so a note cut while still ringing stops at silence. droneLoop and
 * windLoop instead fill exactly the frames of a loop: their tones and slow movements go through a
 * whole number of cycles, so the end leads back into the start. They must therefore be given the
 * loop's real frame count.
 */
#include "tools/soundgen/instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/envelope.h"
#include "tools/soundgen/filters.h"
#include "tools/soundgen/loudness.h"
#include "tools/soundgen/loop_builder.h"
#include "tools/soundgen/oscillators.h"

namespace kh::soundgen {

Mono pianoNote(double midi, double seconds, double velocity) {
  Mono out(samplesFor(seconds));
  double hz = midiToHz(midi);
  // Higher notes die away sooner: 1.6 s at 262 Hz, about 1.26 s an octave up.
  double tau = 1.6 * std::pow(262.0 / hz, 0.35);
  const double stretch = 0.0003;
  for (int k = 1; k <= 7; ++k) {
    double f = hz * k * std::sqrt(1.0 + stretch * k * k);
    // Above the third partial velocity counts twice, so soft notes are duller as well as quieter:
    // at 0.5 the fourth partial gets a quarter of its full level, the second a half.
    double amp = velocity * std::pow(static_cast<double>(k), -1.4) * (k > 3 ? velocity : 1.0);
    double partialTau = tau / (1.0 + 0.7 * (k - 1));
    addPartial(out, 0, out.size(), f, amp * 0.6, 0.004, partialTau, 0.3 * k);
    // The second string, 0.08% sharp and decaying a little faster, beats slowly against the first.
    addPartial(out, 0, out.size(), f * 1.0008, amp * 0.4, 0.004, partialTau * 0.9, 0.7 * k);
  }
  fadeEdges(out, 0.0, 0.25);
  return out;
}

Mono padNote(double midi, double seconds, double attack, double release) {
  Mono out(samplesFor(seconds));
  double hz = midiToHz(midi);
  const double detune[] = {-0.004, 0.0, 0.0035};
  const double amps[] = {1.0, 0.3, 0.1};
  for (int d = 0; d < 3; ++d) {
    for (int k = 0; k < 3; ++k) {
      addPartial(out, 0, out.size(), hz * (k + 1) * (1.0 + detune[d]), amps[k] / 3.0, 0.0, 0.0, 1.1 * d + k);
    }
  }
  fadeEdges(out, attack, release);
  return out;
}

Mono musicBoxNote(double midi, double velocity) {
  Mono out(samplesFor(2.4));
  double hz = midiToHz(midi);
  addPartial(out, 0, out.size(), hz, velocity, 0.0015, 0.9);
  addPartial(out, 0, out.size(), hz * 2.0, velocity * 0.08, 0.0015, 0.35);
  addPartial(out, 0, out.size(), hz * 4.0, velocity * 0.12, 0.001, 0.09);
  addPartial(out, 0, out.size(), hz * 6.27, velocity * 0.05, 0.001, 0.035);
  fadeEdges(out, 0.0, 0.3);
  return out;
}

Mono guitarNote(double midi, double velocity, std::uint32_t seed) {
  Rng rng(seed);
  Mono out = pluckString(midiToHz(midi), 3.2, 0.18 + 0.2 * velocity, 0.18, rng);
  // Two gentle lowpass stages: a thumb on nylon, not a pick on steel.
  Biquad body(Biquad::Kind::lowpass, 2000.0, 0.6), felt(Biquad::Kind::lowpass, 3000.0, 0.6);
  for (float& s : out) s = static_cast<float>(felt.process(body.process(s)) * velocity);
  fadeEdges(out, 0.002, 0.4);
  return out;
}

Mono droneLoop(double midi, std::size_t frames, double brightness) {
  Mono out(frames);
  double seconds = static_cast<double>(frames) / kRate;
  double hz = midiToHz(midi);
  for (int k = 1; k <= 6; ++k) {
    Mono partial(frames);
    double amp = std::pow(static_cast<double>(k), -1.6) * (k > 2 ? brightness : 1.0);
    // For a 22.5 s loop and MIDI note 40 (82.41 Hz), the fundamental becomes 1854 cycles and its
    // detuned partner 1858, so they beat four times per loop.
    addPartial(partial, 0, frames, loopHz(hz * k, seconds), amp, 0.0, 0.0);
    addPartial(partial, 0, frames, loopHz(hz * k * 1.002, seconds), amp * 0.5, 0.0, 0.0);
    // Each harmonic swells on its own slow cycle, a whole number of times per loop; the swell is computed
    // every 64 samples and interpolated between, since it moves far slower than that.
    auto swell = [&](std::size_t i) {
      double x = static_cast<double>(i) / frames;
      return 0.65 + 0.35 * std::sin(2.0 * std::numbers::pi * (k % 3 + 1) * x + 1.3 * k);
    };
    for (std::size_t i0 = 0; i0 < frames; i0 += 64) {
      std::size_t i1 = std::min(frames, i0 + 64);
      // In the last block `i1` is `frames`, where the swell is back at its starting value, so the
      // interpolation also meets the seam.
      double a = swell(i0), b = swell(i1);
      for (std::size_t i = i0; i < i1; ++i) {
        double w = a + (b - a) * static_cast<double>(i - i0) / static_cast<double>(i1 - i0);
        partial[i] = static_cast<float>(partial[i] * w);
      }
    }
    addInto(out, partial, 0, 1.0);
  }
  return out;
}

Mono windLoop(std::size_t frames, std::uint32_t seed) {
  Rng rng(seed);
  Mono out = whiteNoise(frames, rng);
  Biquad band(Biquad::Kind::bandpass, 500.0, 0.8);
  Biquad soft(Biquad::Kind::lowpass, 1800.0, 0.7);
  double phase = 0.37 * seed;
  double strength = 0.0;
  runFilter(
      out,
      [&](float s, std::size_t i) {
        // The band and the gusts move slowly: retuning every 32 samples is smooth enough.
        if (i % 32 == 0) {
          // At sample 0 this sets the band and the strength before they are used, so their
          // starting values above never reach the output. The rates of 2, 5 and 3 cycles per loop
          // must stay whole numbers, or the wind would jump at the seam.
          double x = static_cast<double>(i) / frames;
          double wander = 0.7 * std::sin(2.0 * std::numbers::pi * 2.0 * x + phase) +
                          0.3 * std::sin(2.0 * std::numbers::pi * 5.0 * x + 2.0 * phase);
          band.tune(480.0 * std::pow(2.0, wander), 0.9);
          double gust = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 3.0 * x + 0.5 * phase);
          strength = 0.25 + 0.75 * gust * gust;
        }
        return static_cast<float>(soft.process(band.process(s)) * strength);
      },
      true);
  return out;
}

}  // namespace kh::soundgen

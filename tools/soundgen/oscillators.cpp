/*
 * Generates the raw samples that voices are made of. The partial and glide functions add to what
 * the buffer already holds and stop at its end, so calls can be stacked. The noise and string
 * functions return new buffers and draw from the caller's Rng, so the order of calls on it affects
 * the result.
 */
#include "tools/soundgen/oscillators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/filters.h"

namespace kh::soundgen {

void addPartial(Mono& out, std::size_t start, std::size_t length, double hz, double amp, double attack,
                double tau, double phase) {
  // A sine at or above half the sample rate would fold down to a wrong pitch, so it is skipped;
  // callers can stack harmonics without checking.
  if (start >= out.size() || hz <= 0.0 || hz >= kRate / 2.0) return;
  std::size_t attackN = std::max<std::size_t>(1, samplesFor(attack));
  std::size_t n = std::min(length, out.size() - start);
  // Past twelve time constants the partial is below -100 dB.
  if (tau > 0.0) n = std::min(n, attackN + samplesFor(12.0 * tau));
  // Rotating phasor: one complex multiply per sample instead of a sine call.
  double w = 2.0 * std::numbers::pi * hz / kRate;
  // The decay is built into the rotation, so the phasor shrinks as it turns. It runs from the
  // first sample, during the attack as well.
  double r = tau > 0.0 ? std::exp(-1.0 / (tau * kRate)) : 1.0;
  double cr = std::cos(w) * r, sr = std::sin(w) * r;
  double re = std::cos(phase), im = std::sin(phase);
  double level = amp;
  for (std::size_t i = 0; i < n; ++i) {
    double ramp = i < attackN ? static_cast<double>(i) / attackN : 1.0;
    out[start + i] += static_cast<float>(im * level * ramp);
    double nre = re * cr - im * sr;
    im = re * sr + im * cr;
    re = nre;
    if ((i & 1023) == 1023) {
      // Renormalise the phasor against rounding drift, keeping the decay in `level`.
      double mag = std::sqrt(re * re + im * im);
      level *= mag;
      re /= mag;
      im /= mag;
    }
  }
}

void addGlide(Mono& out, std::size_t start, std::size_t length, double fromHz, double toHz, double glide,
              double amp) {
  if (start >= out.size()) return;
  std::size_t n = std::min(length, out.size() - start);
  double k = std::exp(-1.0 / (glide * kRate));
  // Summing the phase step by step keeps the wave continuous while hz changes. After one time
  // constant a glide from 400 to 200 Hz has reached about 274 Hz; glide must be above zero.
  double hz = fromHz, phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    out[start + i] += static_cast<float>(amp * std::sin(phase));
    phase += 2.0 * std::numbers::pi * hz / kRate;
    hz = toHz + (hz - toHz) * k;
  }
}

Mono whiteNoise(std::size_t length, Rng& rng) {
  Mono out(length);
  for (float& s : out) s = rng.bipolar();
  return out;
}

Mono pluckString(double hz, double seconds, double brightness, double decay, Rng& rng) {
  std::size_t n = samplesFor(seconds);
  Mono out(n);
  // The two-point average adds half a sample of delay.
  double period = kRate / hz - 0.5;
  auto len = static_cast<std::size_t>(period);
  // For a period of 100.3 the line holds 101 samples and frac is 0.7, so the read mixes delays of
  // 101 and 100 as 0.3 * 101 + 0.7 * 100 = 100.3.
  double frac = static_cast<double>(len + 1) - period;
  std::vector<double> line(len + 1);
  OnePole soften(brightness);
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = soften.lowpass(rng.bipolar());
  // The averaging loop barely damps a constant offset, so the burst's mean is removed before it
  // can linger under the note.
  double mean = 0.0;
  for (double v : line) mean += v;
  mean /= static_cast<double>(line.size());
  for (double& v : line) v -= mean;
  // The wave makes hz trips per second, so this loss per trip multiplies up to decay after one
  // second: 0.18 at 110 Hz gives about 0.9845.
  double loss = std::pow(decay, 1.0 / hz);
  std::size_t size = line.size(), pos = 0;
  double prev = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // Reading between the oldest and the next oldest sample gives the fractional loop length.
    std::size_t nextPos = pos + 1 == size ? 0 : pos + 1;
    double a = line[pos], b = line[nextPos];
    double y = a + (b - a) * frac;
    out[i] = static_cast<float>(y);
    double fed = loss * 0.5 * (y + prev);
    prev = y;
    line[pos] = fed;
    pos = nextPos;
  }
  return out;
}

}  // namespace kh::soundgen

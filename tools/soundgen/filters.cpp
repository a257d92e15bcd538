/*
 * Recursive filters that remember earlier samples, and the loop that runs one over a buffer.
 * removeDc shows the pattern: its step captures a filter by reference, so the filter's memory
 * carries from the settling pass into the writing pass.
 */
#include "tools/soundgen/filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kh::soundgen {

OnePole OnePole::forCutoff(double hz) {
  return OnePole(1.0 - std::exp(-2.0 * std::numbers::pi * hz / kRate));
}

void Biquad::tune(double hz, double q) {
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = 2.0 * std::numbers::pi * hz / kRate;
  double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  double a0 = 1.0 + alpha;
  switch (kind_) {
    case Kind::lowpass:
      b0_ = (1.0 - cw) / 2.0;
      b1_ = 1.0 - cw;
      b2_ = b0_;
      break;
    case Kind::highpass:
      b0_ = (1.0 + cw) / 2.0;
      b1_ = -(1.0 + cw);
      b2_ = b0_;
      break;
    case Kind::bandpass:
      b0_ = alpha;
      b1_ = 0.0;
      b2_ = -alpha;
      break;
  }
  // Dividing by a0 here spares process that work; the past samples are left alone, so retuning in
  // mid-sound continues without a restart.
  b0_ /= a0;
  b1_ /= a0;
  b2_ /= a0;
  a1_ = -2.0 * cw / a0;
  a2_ = (1.0 - alpha) / a0;
}

double Biquad::process(double x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void runFilter(Mono& buffer, const SampleStep& step, bool circular) {
  if (circular) {
    // The result is dropped, so the second pass reads unfiltered input.
    for (std::size_t i = 0; i < buffer.size(); ++i) step(buffer[i], i);
  }
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = step(buffer[i], i);
}

void removeDc(Mono& buffer, bool circular) {
  Biquad hp(Biquad::Kind::highpass, 20.0, 0.707);
  runFilter(
      buffer, [&hp](float x, std::size_t) { return static_cast<float>(hp.process(x)); }, circular);
}

}  // namespace kh::soundgen

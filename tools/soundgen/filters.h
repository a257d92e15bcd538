// Simple filters: one-pole smoothing, biquads, and running a filter around a loop so its end meets its start.
#pragma once

#include <functional>

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

// One-pole lowpass / highpass; `coeff` in (0, 1], 1 passes everything through the lowpass.
class OnePole {
 public:
  explicit OnePole(double coeff) : coeff_(coeff) {}
  static OnePole forCutoff(double hz);
  double lowpass(double x) { return state_ += coeff_ * (x - state_); }
  double highpass(double x) { return x - lowpass(x); }
  void setCoeff(double coeff) { coeff_ = coeff; }

 private:
  double coeff_;
  double state_ = 0.0;
};

// RBJ biquad, direct form I; the coefficients may be changed per sample for sweeps.
class Biquad {
 public:
  enum class Kind { lowpass, highpass, bandpass };
  Biquad(Kind kind, double hz, double q) : kind_(kind) { tune(hz, q); }
  void tune(double hz, double q);
  double process(double x);

 private:
  Kind kind_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Filters `buffer` in place with a per-sample step of fresh state; when `circular`, the step first runs once
// over the whole buffer to settle, so a looped buffer keeps no seam at its wrap point.
using SampleStep = std::function<float(float, std::size_t)>;
void runFilter(Mono& buffer, const SampleStep& step, bool circular);

// Removes any DC offset with a gentle highpass (about 20 Hz).
void removeDc(Mono& buffer, bool circular);

}  // namespace kh::soundgen

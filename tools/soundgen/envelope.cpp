/*
 * Multiplies a finished voice by a gain curve in place, leaving its length unchanged; the two
 * shapes are independent of each other.
 */
#include "tools/soundgen/envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kh::soundgen {

void shapeDecay(Mono& buffer, double attack, double tau) {
  std::size_t attackN = std::max<std::size_t>(1, samplesFor(attack));
  double k = std::exp(-1.0 / (tau * kRate)), level = 1.0;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    double ramp = i < attackN ? static_cast<double>(i) / attackN : 1.0;
    buffer[i] = static_cast<float>(buffer[i] * ramp * level);
    // The fall waits until the ramp has ended, so a long attack does not eat into the peak level.
    if (i >= attackN) level *= k;
  }
}

void shapeSwell(Mono& buffer, double peakAt) {
  std::size_t n = buffer.size();
  // Clamping keeps the peak inside the buffer, so n - peak is never zero.
  auto peak = static_cast<std::size_t>(std::clamp(peakAt, 0.01, 0.99) * static_cast<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    double x = i < peak ? static_cast<double>(i) / peak : 1.0 - static_cast<double>(i - peak) / (n - peak);
    double s = std::sin(std::numbers::pi / 2.0 * x);
    buffer[i] = static_cast<float>(buffer[i] * s * s);
  }
}

}  // namespace kh::soundgen

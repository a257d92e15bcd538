// Sample buffers and the fixed output format of every generated sound.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kh::soundgen {

inline constexpr int kRate = 44100;

using Mono = std::vector<float>;

// One or two channels of equal length; effects are mono, music loops stereo.
struct Audio {
  std::vector<Mono> channels;
  std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

inline std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

inline double midiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// Deterministic noise source (xorshift32), so every run writes the same bytes.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  float bipolar() { return static_cast<float>(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
  // Uniform in [0, 1).
  float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

 private:
  std::uint32_t state_;
};

}  // namespace kh::soundgen

/*
 * Mixes voices into a stereo buffer longer than the loop, then folds the excess back onto the
 * start.
 */
#include "tools/soundgen/loop_builder.h"

#include <cmath>

#include "tools/soundgen/loudness.h"

namespace kh::soundgen {

LoopBuilder::LoopBuilder(double seconds, double tailSeconds) : frames_(samplesFor(seconds)) {
  std::size_t total = frames_ + samplesFor(tailSeconds);
  buffer_.channels = {Mono(total), Mono(total)};
}

void LoopBuilder::add(const Mono& voice, double atSeconds, double gain, double pan) {
  addPanned(buffer_, voice, samplesFor(atSeconds), gain, pan);
}

Audio LoopBuilder::finish() {
  Audio loop;
  for (const Mono& c : buffer_.channels) {
    Mono out(frames_);
    // The remainder wraps a tail longer than the loop as often as needed.
    for (std::size_t i = 0; i < c.size(); ++i) out[i % frames_] += c[i];
    loop.channels.push_back(std::move(out));
  }
  return loop;
}

// 100.3 Hz over 2 s is 200.6 cycles, rounded to 201, giving 100.5 Hz.
double loopHz(double hz, double loopSeconds) { return std::round(hz * loopSeconds) / loopSeconds; }

}  // namespace kh::soundgen

// A stereo music loop under construction: notes may ring past the end and are wrapped onto the start.
#pragma once

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

class LoopBuilder {
 public:
  LoopBuilder(double seconds, double tailSeconds);
  std::size_t loopFrames() const { return frames_; }
  double seconds() const { return static_cast<double>(frames_) / kRate; }
  void add(const Mono& voice, double atSeconds, double gain, double pan);
  // Folds everything past the loop's end back onto its start and returns exactly one loop.
  Audio finish();

 private:
  std::size_t frames_;
  Audio buffer_;
};

// Frequency moved to the nearest whole number of cycles per loop, so a sustained tone wraps seamlessly.
double loopHz(double hz, double loopSeconds);

}  // namespace kh::soundgen

// Frame statistics of the windowed game, printed at exit with --stats: per drawn frame, the game's own time
// (update and compose) and the time to present it, the time to the first drawn frame and the peak resident
// memory. One line per figure, "name value", so people read it and scripts parse it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace kh {

class FrameStats {
 public:
  // One drawn frame: the game's milliseconds (update and compose) and the present's.
  void frame(double gameMs, double presentMs);
  // Milliseconds from the start of the program to the first drawn frame on screen.
  void firstFrameAt(double ms) { firstFrameMs_ = ms; }
  std::size_t frames() const { return game_.size(); }

  // The figures; `peakResidentMb` is measured by the caller (peakResidentMb() below).
  void print(std::ostream& out, double peakResidentMb) const;

 private:
  std::vector<double> game_, present_;
  double firstFrameMs_ = 0;
};

// The process's peak resident memory so far, in MB.
double peakResidentMb();

}  // namespace kh

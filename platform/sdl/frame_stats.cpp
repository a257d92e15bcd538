#include "platform/sdl/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

namespace kh {

namespace {

// The value at fraction q of the sorted samples (nearest rank); 0 for none.
double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto rank = static_cast<std::size_t>(q * static_cast<double>(v.size()) + 0.999999);
  return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

// A frame slower than this misses a 60 Hz screen refresh.
constexpr double kRefreshMs = 16.7;

}  // namespace

void FrameStats::frame(double gameMs, double presentMs) {
  game_.push_back(gameMs);
  present_.push_back(presentMs);
}

void FrameStats::print(std::ostream& out, double peakMb) const {
  // The first drawn frame pays for the first rasters of everything on screen; its time is a figure of its own.
  std::vector<double> later(game_.begin() + std::min<std::ptrdiff_t>(1, std::ssize(game_)), game_.end());
  std::size_t over = 0;
  for (std::size_t i = 0; i < game_.size(); ++i)
    if (game_[i] + present_[i] > kRefreshMs) ++over;
  auto line = [&](const char* name, double v, int decimals) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %.*f\n", name, decimals, v);
    out << buf;
  };
  line("frames", double(game_.size()), 0);
  line("first_frame_ms", firstFrameMs_, 1);
  line("game_first_ms", game_.empty() ? 0 : game_.front(), 2);
  line("game_median_ms", quantile(later, 0.5), 2);
  line("game_p99_ms", quantile(later, 0.99), 2);
  line("game_max_ms", quantile(later, 1), 2);
  line("present_median_ms", quantile(present_, 0.5), 2);
  line("present_p99_ms", quantile(present_, 0.99), 2);
  line("present_max_ms", quantile(present_, 1), 2);
  line("frames_over_16.7ms", double(over), 0);
  line("peak_rss_mb", peakMb, 1);
  out.flush();
}

double peakResidentMb() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kB on Linux
}

}  // namespace kh

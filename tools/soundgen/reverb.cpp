/*
 * Adds reverb and echo to finished buffers in place, without changing their length. For the room,
 * the channels are averaged into one input that feeds a Tank per channel: six combs side by side,
 * then three allpasses in a row. Each Tank keeps its state between samples, which is what a
 * circular run relies on.
 */
#include "tools/soundgen/reverb.h"

#include <array>

namespace kh::soundgen {
namespace {

// A delay line that feeds back through a one-pole lowpass, so high tones fade sooner. With damping
// 0 the echo returns unfiltered; with damping 1 nothing is fed back and a single echo remains.
class Comb {
 public:
  Comb(std::size_t length, double feedback, double damping)
      : line_(length), feedback_(feedback), damping_(damping) {}
  double process(double x) {
    double y = line_[pos_];
    store_ = y * (1.0 - damping_) + store_ * damping_;
    line_[pos_] = x + store_ * feedback_;
    if (++pos_ == line_.size()) pos_ = 0;
    return y;
  }

 private:
  std::vector<double> line_;
  std::size_t pos_ = 0;
  double feedback_, damping_, store_ = 0.0;
};

class Allpass {
 public:
  explicit Allpass(std::size_t length) : line_(length) {}
  // An input of 1 gives -1 at once, then 1, 0.5, 0.25 and so on, one line length apart.
  double process(double x) {
    double b = line_[pos_];
    double y = b - x;
    line_[pos_] = x + b * 0.5;
    if (++pos_ == line_.size()) pos_ = 0;
    return y;
  }

 private:
  std::vector<double> line_;
  std::size_t pos_ = 0;
};

// Comb and allpass lengths at 44.1 kHz, mutually prime so the echoes do not pile up.
constexpr std::array<std::size_t, 6> kCombs = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr std::array<std::size_t, 3> kAllpasses = {556, 441, 341};

class Tank {
 public:
  Tank(const ReverbRoom& s, std::size_t offset) {
    for (std::size_t len : kCombs) combs_.emplace_back(len + offset, s.size, s.damping);
    for (std::size_t len : kAllpasses) allpasses_.emplace_back(len + offset / 2);
  }
  double process(double x) {
    double sum = 0.0;
    for (Comb& c : combs_) sum += c.process(x * 0.15);
    for (Allpass& a : allpasses_) sum = a.process(sum);
    return sum;
  }

 private:
  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
};

}  // namespace

void addRoom(Audio& audio, const ReverbRoom& settings, bool circular) {
  std::size_t frames = audio.frames();
  std::size_t channels = audio.channels.size();
  std::vector<Tank> tanks;
  // Longer lines in the other channels, by 23 samples in the combs and 11 in the allpasses, make
  // their tails differ although the input is the same.
  for (std::size_t c = 0; c < channels; ++c) tanks.emplace_back(settings, c == 0 ? 0 : 23);
  std::vector<Mono> wet(channels, Mono(frames));
  // The second pass starts with the tanks still ringing from the first and overwrites its output,
  // so the loop's start holds the tail of its end. The audio must stay unchanged until both passes
  // are done.
  int passes = circular ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < frames; ++i) {
      double in = 0.0;
      for (std::size_t c = 0; c < channels; ++c) in += audio.channels[c][i];
      in /= static_cast<double>(channels);
      for (std::size_t c = 0; c < channels; ++c) wet[c][i] = static_cast<float>(tanks[c].process(in));
    }
  }
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::size_t c = 0; c < channels; ++c) {
      double mine = wet[c][i];
      double other = wet[channels - 1 - c][i];
      // The two weights add up to 1: spread 1 keeps the channel's own tail, 0.5 mixes 0.75 with
      // 0.25, and 0 makes both sides equal.
      double tail = mine * (0.5 + 0.5 * settings.spread) + other * (0.5 - 0.5 * settings.spread);
      audio.channels[c][i] += static_cast<float>(tail * settings.wet);
    }
  }
}

void addEcho(Mono& buffer, double delay, double feedback, double mix) {
  std::size_t d = samplesFor(delay);
  // A delay of 0 samples would make each echo read itself, and one as long as the buffer would
  // never sound.
  if (d == 0 || d >= buffer.size()) return;
  Mono echoes(buffer.size());
  for (std::size_t i = d; i < buffer.size(); ++i) {
    // With feedback 0.5 and mix 0.4, an input of 1 returns as 0.4, 0.2 and 0.1 at one, two and
    // three delays.
    echoes[i] = static_cast<float>(buffer[i - d] + echoes[i - d] * feedback);
  }
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] += static_cast<float>(echoes[i] * mix);
}

}  // namespace kh::soundgen

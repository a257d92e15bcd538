/*
 * Builds each effect as a mono buffer from one or more layers: struck partials, pitch glides and
 * filtered noise. Envelopes such as shapeDecay act on a whole buffer, so a layer that needs its
 * own shape is made in a separate buffer and then mixed in with addInto. Random layers take fixed
 * seeds, which keeps a sound the same from run to run. Gains here set the balance between layers,
 * not the final loudness.
 */
#include "tools/soundgen/effects.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/envelope.h"
#include "tools/soundgen/filters.h"
#include "tools/soundgen/loudness.h"
#include "tools/soundgen/oscillators.h"
#include "tools/soundgen/reverb.h"

namespace kh::soundgen {
namespace {

struct Partial {
  double ratio, amp, tau;
};

// A struck voice: partials at ratios of `hz`, each with its own decay.
void addStrike(Mono& out, double at, double hz, double gain, double attack,
               std::initializer_list<Partial> parts) {
  std::size_t start = samplesFor(at);
  for (const Partial& p : parts)
    addPartial(out, start, out.size(), hz * p.ratio, gain * p.amp, attack, p.tau);
}

Mono bandNoise(std::size_t n, double hz, double q, std::uint32_t seed) {
  Rng rng(seed);
  Mono noise = whiteNoise(n, rng);
  Biquad bp(Biquad::Kind::bandpass, hz, q);
  for (float& s : noise) s = static_cast<float>(bp.process(s));
  return noise;
}

// A short modal click: a filtered noise tick and a few metal-like resonances.
void addClick(Mono& out, double at, double gain, double tune, std::uint32_t seed) {
  std::size_t start = samplesFor(at);
  Mono tick = bandNoise(samplesFor(0.004), 3000.0 * tune, 2.0, seed);
  shapeDecay(tick, 0.0003, 0.0008);
  addInto(out, tick, start, gain * 1.5);
  // With `tune` at 1 the resonances lie at 2150, 3461.5, 5224.5 and 430 Hz; the last, low one
  // rings longest, at 14 ms. `tune` moves them and the noise tick together.
  addStrike(out, at, 2150.0 * tune, gain, 0.0003,
            {{1.0, 0.5, 0.010}, {1.61, 0.35, 0.007}, {2.43, 0.2, 0.004}, {0.2, 0.3, 0.014}});
}

}  // namespace

Mono makeButton() {
  std::size_t n = samplesFor(0.09);
  Mono out(n);
  Mono pop(n);
  addGlide(pop, 0, n, 1300.0, 620.0, 0.010, 1.0);
  shapeDecay(pop, 0.0015, 0.016);
  addInto(out, pop, 0, 1.0);
  Mono tick = bandNoise(samplesFor(0.01), 3800.0, 1.5, 11);
  shapeDecay(tick, 0.0005, 0.002);
  addInto(out, tick, 0, 0.35);
  return out;
}

Mono makeButton2() {
  Mono out(samplesFor(0.085));
  addClick(out, 0.0, 1.0, 1.0, 21);
  // The second click comes 26 ms later, quieter and 13% higher, and its own seed keeps its tick
  // from repeating the first one's noise.
  addClick(out, 0.026, 0.45, 1.13, 22);
  return out;
}

Mono makeButton3() {
  Mono out(samplesFor(0.17));
  addStrike(out, 0.0, 1046.5, 0.8, 0.003, {{1.0, 1.0, 0.035}, {2.0, 0.15, 0.02}, {3.0, 0.05, 0.012}});
  addStrike(out, 0.055, 1568.0, 1.0, 0.003, {{1.0, 1.0, 0.05}, {2.0, 0.12, 0.025}, {3.0, 0.04, 0.015}});
  return out;
}

Mono makeTaken() {
  Mono out(samplesFor(0.62));
  const double notes[] = {84, 86, 88, 91, 93, 96};
  for (int i = 0; i < 6; ++i) {
    double hz = midiToHz(notes[i]);
    double gain = 0.6 + 0.08 * i;
    addStrike(out, 0.045 * i, hz, gain, 0.002, {{1.0, 1.0, 0.12}, {2.0, 0.2, 0.05}, {2.76, 0.08, 0.03}});
    // A weaker copy 4 ms late and 0.3% sharp beats against the main strike: about 3 times a second
    // on the first note, near 1046.5 Hz, and twice as fast an octave up.
    addStrike(out, 0.045 * i + 0.004, hz * 1.003, gain * 0.3, 0.002, {{1.0, 1.0, 0.1}});
  }
  addEcho(out, 0.085, 0.3, 0.22);
  return out;
}

Mono makeDrag() {
  std::size_t n = samplesFor(0.32);
  Rng rng(41);
  Mono out = whiteNoise(n, rng);
  Biquad bp(Biquad::Kind::bandpass, 500.0, 1.2);
  Biquad lp(Biquad::Kind::lowpass, 4000.0, 0.7);
  for (std::size_t i = 0; i < n; ++i) {
    double x = static_cast<double>(i) / n;
    // The band centre rises evenly in pitch, from 500 Hz through 1000 Hz at the midpoint towards
    // 2000 Hz at the end; retuning at each sample keeps the sweep smooth.
    bp.tune(500.0 * std::pow(4.0, x), 1.2);
    out[i] = static_cast<float>(lp.process(bp.process(out[i])));
  }
  shapeSwell(out, 0.45);
  return out;
}

Mono makeDrop() {
  std::size_t n = samplesFor(0.75);
  Mono out(n);
  Mono thunk(samplesFor(0.3));
  addGlide(thunk, 0, thunk.size(), 160.0, 58.0, 0.03, 1.0);
  shapeDecay(thunk, 0.002, 0.055);
  addInto(out, thunk, 0, 1.0);
  Rng rng(51);
  Mono knock = whiteNoise(samplesFor(0.05), rng);
  Biquad lp(Biquad::Kind::lowpass, 500.0, 0.7);
  for (float& s : knock) s = static_cast<float>(lp.process(s));
  shapeDecay(knock, 0.001, 0.012);
  addInto(out, knock, 0, 0.9);
  addStrike(out, 0.035, 1318.5, 0.3, 0.002, {{1.0, 1.0, 0.25}, {2.0, 0.2, 0.09}, {3.0, 0.06, 0.05}});
  addStrike(out, 0.06, 1975.5, 0.18, 0.002, {{1.0, 1.0, 0.2}, {2.0, 0.15, 0.07}});
  return out;
}

Mono makeDropFail() {
  Mono out(samplesFor(0.42));
  struct Note {
    double at, hz, length;
  };
  for (const Note& note : {Note{0.0, 233.1, 0.15}, Note{0.17, 196.0, 0.23}}) {
    Mono voice(samplesFor(note.length));
    // A soft square: odd harmonics falling quickly, so it hums rather than rasps.
    const double amps[] = {1.0, 0.28, 0.12, 0.05};
    // Multiples 1, 3, 5 and 7 of the note. The two zeros ask for no attack or decay, so fadeEdges
    // alone shapes the voice.
    for (int k = 0; k < 4; ++k) addPartial(voice, 0, voice.size(), note.hz * (2 * k + 1), amps[k], 0.0, 0.0);
    fadeEdges(voice, 0.012, 0.06);
    addInto(out, voice, samplesFor(note.at), 1.0);
  }
  OnePole lp = OnePole::forCutoff(1400.0);
  for (float& s : out) s = static_cast<float>(lp.lowpass(s));
  return out;
}

Mono makeSlider() {
  std::size_t n = samplesFor(0.72);
  std::size_t slideN = samplesFor(0.6);
  Rng rng(61);
  Mono slide = whiteNoise(slideN, rng);
  Biquad body(Biquad::Kind::bandpass, 260.0, 0.9);
  Biquad hiss(Biquad::Kind::bandpass, 2600.0, 0.8);
  Biquad soften(Biquad::Kind::lowpass, 4500.0, 0.7);
  OnePole bump = OnePole::forCutoff(18.0);
  Rng bumps(62);
  for (std::size_t i = 0; i < slideN; ++i) {
    double t = static_cast<double>(i) / kRate;
    // Rollers passing joints: a steady flutter with a little random roughness.
    double roll = 0.65 + 0.35 * std::pow(std::sin(2.0 * std::numbers::pi * 11.0 * t), 2.0);
    // Noise smoothed at 18 Hz drifts slowly around zero, so `rough` wanders around 1. It has its
    // own generator, which keeps it independent of the noise being filtered.
    double rough = 1.0 + 2.0 * bump.lowpass(bumps.bipolar());
    double x = slide[i];
    slide[i] = static_cast<float>((body.process(x) + soften.process(hiss.process(x)) * 0.12) * roll * rough);
  }
  fadeEdges(slide, 0.08, 0.12);
  Mono out(n);
  addInto(out, slide, 0, 1.0);
  // The stop lands 20 ms before the slide ends, when the 0.12 s fade has already brought it down
  // to about 7%.
  addStrike(out, 0.58, 170.0, 0.5, 0.002, {{1.0, 1.0, 0.035}, {2.9, 0.4, 0.015}});
  return out;
}

Mono makeWin() {
  std::size_t n = samplesFor(1.7);
  Mono out(n);
  const double arp[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    addStrike(out, 0.11 * i, midiToHz(arp[i]), 0.7, 0.004,
              {{1.0, 1.0, 0.3}, {2.0, 0.4, 0.15}, {3.0, 0.2, 0.08}, {4.0, 0.1, 0.05}});
  }
  const double chord[] = {72, 76, 79, 84, 88};
  // The chord is spread by 12 ms a note, from 0.46 s to 0.508 s. Its 1.002 partial lies next to
  // the fundamental and makes the tone beat slowly.
  for (int i = 0; i < 5; ++i) {
    addStrike(out, 0.46 + 0.012 * i, midiToHz(chord[i]), 0.45, 0.006,
              {{1.0, 1.0, 0.6}, {2.0, 0.35, 0.3}, {3.0, 0.15, 0.15}, {1.002, 0.5, 0.5}});
  }
  addStrike(out, 0.5, midiToHz(96), 0.2, 0.002, {{1.0, 1.0, 0.25}});
  addStrike(out, 0.58, midiToHz(100), 0.15, 0.002, {{1.0, 1.0, 0.22}});
  Audio wet{{out}};
  addRoom(wet, ReverbRoom{0.78, 0.35, 0.22, 0.0}, false);
  out = wet.channels[0];
  // The fade follows the room so that the reverberation, too, reaches silence at the end of the
  // buffer.
  fadeEdges(out, 0.0, 0.3);
  return out;
}

}  // namespace kh::soundgen

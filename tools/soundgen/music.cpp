/*
 * Composes four music loops from tables of chords and melody notes. Each maker turns bars and
 * beats into seconds, synthesises voices, adds them to a LoopBuilder and hands it to finishLoop.
 * Notes near the end ring into the builder's tail, which is folded onto the start, so the tail
 * must be long enough for the voices still sounding there. Three of the makers share repeated
 * notes through a NoteCache; the cabin loop makes each pluck anew.
 */
#include "tools/soundgen/music.h"

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "tools/soundgen/filters.h"
#include "tools/soundgen/instruments.h"
#include "tools/soundgen/levels.h"
#include "tools/soundgen/loop_builder.h"
#include "tools/soundgen/reverb.h"

namespace kh::soundgen {
namespace {

// Pitches are MIDI note numbers. The study loop indexes `tones` up to 3, so its chords need at
// least four of them.
struct Chord {
  int bass;
  std::vector<int> tones;
};

// `bar` and `beat` count from zero: in the study loop, with beats of 0.75 s, bar 4 beat 1.5 starts
// at 12 + 1.125 = 13.125 s.
struct Note {
  int bar;
  double beat;
  int midi;
};

// Identical notes recur all through a loop; each is synthesised once.
class NoteCache {
 public:
  // The key must hold whatever changes the result of `make`, with `kind` telling instruments apart
  // and unused slots set to 0. `make` runs only on a miss. The returned reference stays valid as
  // more notes are added, because std::map does not move its entries.
  const Mono& get(int kind, double midi, double a, double b, const std::function<Mono()>& make) {
    auto key = std::make_tuple(kind, midi, a, b);
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, make()).first;
    return it->second;
  }

 private:
  std::map<std::tuple<int, double, double, double>, Mono> notes_;
};

Audio finishLoop(LoopBuilder& loop, const RoomSettings& room) {
  // The order matters: the tail is folded in before the room and the DC filter treat the sound as
  // a circle, and loudness is set last because both can change the level.
  Audio audio = loop.finish();
  addRoom(audio, room, true);
  for (Mono& c : audio.channels) removeDc(c, true);
  normaliseMusic(audio);
  return audio;
}

}  // namespace

Audio makeStudyLoop() {
  const double beat = 60.0 / 80.0, bar = 4 * beat;
  const std::vector<Chord> chords = {{38, {57, 60, 64, 65}}, {34, {53, 57, 62, 65}}, {43, {57, 58, 62, 65}},
                                     {45, {55, 57, 62, 64}}, {38, {57, 60, 64, 65}}, {41, {53, 57, 60, 64}},
                                     {43, {58, 62, 65, 69}}, {45, {55, 61, 64, 67}}};
  const std::vector<Note> melody = {
      {0, 0, 76}, {0, 1.5, 77}, {0, 3, 76}, {1, 0, 74},   {1, 2, 72},   {2, 0, 74}, {2, 1.5, 70},
      {2, 3, 69}, {3, 0, 69},   {3, 3, 64}, {4, 0, 76},   {4, 1.5, 77}, {4, 3, 81}, {5, 0, 76},
      {5, 2, 72}, {5, 3, 74},   {6, 0, 74}, {6, 1.5, 77}, {6, 3, 74},   {7, 0, 73}, {7, 2, 76}};
  // Eight bars of 3 s make 24 s. The last voice to end is an arpeggio note at 25.75 s, well inside
  // the 4 s tail.
  LoopBuilder loop(8 * bar, 4.0);
  NoteCache cache;
  auto piano = [&](int midi, double seconds, double velocity) -> const Mono& {
    return cache.get(0, midi, seconds, velocity, [=] { return pianoNote(midi, seconds, velocity); });
  };
  // Arpeggio steps in eighths: which chord tone each plays, rising then falling back.
  const int steps[][2] = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 1}};
  for (std::size_t b = 0; b < chords.size(); ++b) {
    double t0 = b * bar;
    const Chord& c = chords[b];
    loop.add(piano(c.bass, 3.5, 0.8), t0, 0.9, -0.1);
    loop.add(piano(c.bass + 12, 3.0, 0.5), t0 + 2 * beat, 0.5, -0.1);
    for (const auto& step : steps) {
      int tone = c.tones[static_cast<std::size_t>(step[1])];
      double pan = -0.4 + 0.2 * step[1];
      // Odd steps fall between the beats and are struck a little harder, 0.50 against 0.45.
      loop.add(piano(tone, 2.5, 0.45 + 0.05 * (step[0] % 2)), t0 + step[0] * beat / 2, 0.55, pan);
    }
    for (std::size_t i = 0; i < c.tones.size(); ++i) {
      double pan = (i % 2 ? 0.6 : -0.6);
      int tone = c.tones[i];
      // The pad lasts the bar plus its 1.6 s release, so it fades out while the next chord's pad
      // swells in. Its length is fixed within this loop, so kind and pitch are enough of a key.
      const Mono& pad = cache.get(1, tone, 0, 0, [=] { return padNote(tone, bar + 1.6, 1.2, 1.6); });
      loop.add(pad, t0, 0.16, pan);
    }
  }
  for (const Note& n : melody) loop.add(piano(n.midi, 3.0, 0.6), n.bar * bar + n.beat * beat, 0.7, 0.25);
  return finishLoop(loop, RoomSettings{0.82, 0.45, 0.3, 0.9});
}

Audio makeLibraryLoop() {
  const double beat = 60.0 / 96.0, bar = 3 * beat;
  const std::vector<std::vector<int>> chords = {{64, 67, 71}, {64, 67, 72}, {64, 69, 72}, {63, 66, 69},
                                                {64, 67, 71}, {62, 67, 71}, {64, 69, 72}, {63, 66, 69},
                                                {64, 67, 72}, {62, 67, 71}, {64, 69, 72}, {63, 66, 71}};
  const std::vector<Note> melody = {
      {0, 0, 79}, {0, 1, 78}, {0, 2, 76},  {1, 0, 76},  {1, 2, 79},  {2, 0, 81},  {2, 1, 79},   {2, 2, 76},
      {3, 0, 78}, {3, 2, 75}, {4, 0, 71},  {4, 1, 76},  {4, 2, 79},  {5, 0, 83},  {5, 1.5, 81}, {5, 2, 79},
      {6, 0, 81}, {6, 2, 84}, {7, 0, 83},  {7, 1, 78},  {7, 2, 75},  {8, 0, 76},  {8, 1, 79},   {8, 2, 84},
      {9, 0, 83}, {9, 2, 79}, {10, 0, 81}, {10, 1, 76}, {10, 2, 72}, {11, 0, 75}, {11, 1, 78},  {11, 2, 71}};
  LoopBuilder loop(12 * bar, 3.0);
  NoteCache cache;
  auto box = [&](int midi, double velocity) -> const Mono& {
    return cache.get(0, midi, velocity, 0, [=] { return musicBoxNote(midi, velocity); });
  };
  for (std::size_t b = 0; b < chords.size(); ++b) {
    double t0 = b * bar;
    for (int i = 0; i < 3; ++i) {
      int tone = chords[b][static_cast<std::size_t>(i)];
      // The lowest tone waits half a beat, so the three fall at 0.5, 1 and 2 beats into the bar
      // and leave the downbeat to the melody.
      loop.add(box(tone, 0.5), t0 + i * beat + (i ? 0.0 : beat / 2), 0.4, -0.45 + 0.2 * i);
    }
  }
  for (const Note& n : melody) loop.add(box(n.midi, 0.8), n.bar * bar + n.beat * beat, 0.7, 0.3);
  // The drones must take the builder's own frame count: they start at 0 and fill the loop exactly,
  // so nothing of them falls into the tail.
  std::size_t frames = loop.loopFrames();
  loop.add(droneLoop(40, frames, 0.5), 0.0, 0.35, -0.3);
  loop.add(droneLoop(47, frames, 0.4), 0.0, 0.25, 0.3);
  loop.add(droneLoop(52, frames, 0.3), 0.0, 0.08, 0.0);
  return finishLoop(loop, RoomSettings{0.86, 0.5, 0.35, 1.0});
}

Audio makeCabinLoop() {
  const double beat = 60.0 / 69.0, bar = 4 * beat;
  struct Shape {
    int bass, alt;
    int treble[3];
  };
  const Shape g{43, 50, {59, 62, 67}}, c{48, 55, {62, 64, 67}}, em{40, 47, {59, 62, 67}},
      d{50, 45, {57, 62, 66}};
  const std::vector<Shape> bars = {g, c, em, c, g, c, em, d};
  const std::vector<Note> melody = {{4, 0, 74}, {4, 2, 71}, {5, 0, 76}, {5, 2.5, 74},
                                    {6, 0, 71}, {6, 2, 67}, {7, 0, 69}, {7, 2, 66}};
  LoopBuilder loop(8 * bar, 3.5);
  // `feel` is drawn twice per pluck, timing before velocity, and `seed` goes up once per pluck:
  // the accompaniment takes 100 to 163 and the melody 164 to 171. Adding or reordering plucks
  // therefore changes how later ones sound.
  Rng feel(71);
  std::uint32_t seed = 100;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const Shape& s = bars[b];
    // Thumb on the beats alternating root and fifth, fingers between them.
    const int pattern[8] = {s.bass, s.treble[0], s.alt, s.treble[1], s.bass, s.treble[2], s.alt, s.treble[1]};
    for (int e = 0; e < 8; ++e) {
      double at = b * bar + e * beat / 2 + 0.006 * feel.bipolar();
      bool thumb = e % 2 == 0;
      double velocity = (thumb ? 0.75 : 0.55) + 0.08 * feel.bipolar();
      double pan = thumb ? -0.25 : 0.2 + 0.1 * (e % 3);
      loop.add(guitarNote(pattern[e], velocity, seed++), at, thumb ? 0.9 : 0.7, pan);
    }
  }
  for (const Note& n : melody) {
    loop.add(guitarNote(n.midi, 0.8, seed++), n.bar * bar + n.beat * beat, 0.8, 0.35);
  }
  std::size_t frames = loop.loopFrames();
  // Different seeds give the two sides separate noise and gust phases, so the wind sounds wide.
  loop.add(windLoop(frames, 7), 0.0, 0.65, -0.8);
  loop.add(windLoop(frames, 8), 0.0, 0.65, 0.8);
  return finishLoop(loop, RoomSettings{0.7, 0.55, 0.18, 0.8});
}

Audio makeMuseumLoop() {
  const double beat = 60.0 / 66.0, bar = 4 * beat;
  const std::vector<Chord> chords = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {40, {55, 59, 64}},
                                     {45, {57, 60, 64}}, {38, {57, 62, 65}}, {40, {56, 59, 64}}, {40, {56, 59, 62}}};
  // A few slow piano notes high above the pads, like footsteps in an empty hall.
  const std::vector<Note> melody = {{0, 1, 76}, {0, 3, 72}, {1, 2, 77}, {2, 1, 79}, {2, 3, 76}, {3, 2, 71},
                                    {4, 1, 76}, {4, 3, 81}, {5, 2, 77}, {6, 1, 76}, {6, 3, 74}, {7, 2, 71}};
  LoopBuilder loop(8 * bar, 4.5);
  NoteCache cache;
  auto piano = [&](int midi, double seconds, double velocity) -> const Mono& {
    return cache.get(0, midi, seconds, velocity, [=] { return pianoNote(midi, seconds, velocity); });
  };
  for (std::size_t b = 0; b < chords.size(); ++b) {
    double t0 = b * bar;
    const Chord& c = chords[b];
    loop.add(piano(c.bass, 4.0, 0.6), t0, 0.7, -0.15);
    for (std::size_t i = 0; i < c.tones.size(); ++i) {
      int tone = c.tones[i];
      // Each pad's 2 s release begins where the next bar starts.
      const Mono& pad = cache.get(1, tone, 0, 0, [=] { return padNote(tone, bar + 2.0, 1.8, 2.0); });
      loop.add(pad, t0, 0.14, i % 2 ? 0.55 : -0.55);
    }
  }
  for (const Note& n : melody) loop.add(piano(n.midi, 3.5, 0.5), n.bar * bar + n.beat * beat, 0.6, 0.3);
  // The museum's clock ticks softly on every beat, a music box note an octave up.
  for (int k = 0; k < 8 * 4; ++k)
    loop.add(cache.get(2, 93, 0.2, 0, [] { return musicBoxNote(93, 0.2); }), k * beat, 0.08, k % 2 ? 0.5 : -0.5);
  std::size_t frames = loop.loopFrames();
  loop.add(droneLoop(33, frames, 0.3), 0.0, 0.3, 0.0);
  return finishLoop(loop, RoomSettings{0.9, 0.4, 0.4, 1.0});
}

}  // namespace kh::soundgen

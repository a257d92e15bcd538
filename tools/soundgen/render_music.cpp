/*
 * Renders a MusicScore by placing each part's sound at its time in a shared LoopBuilder, then
 * finishing the mix as a whole. Voices that play notes go through addNotes, with a NoteCache
 * shared by the parts of one render; drone and wind are added once, at the full length of the
 * loop. Room, DC removal and loudness follow in that order on the finished stereo loop.
 */
#include "tools/soundgen/render_music.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "tools/soundgen/filters.h"
#include "tools/soundgen/instruments.h"
#include "tools/soundgen/loop_builder.h"
#include "tools/soundgen/loudness.h"
#include "tools/soundgen/reverb.h"

namespace kh::soundgen {
namespace {

// Identical notes recur all through a loop; each is synthesised once.
class NoteCache {
 public:
  using Key = std::tuple<Voice, int, double, double, double>;
  // Runs make only when the key is new. The returned reference stays good while later notes are
  // added, because a std::map does not move its entries.
  const Mono& get(const Key& key, const std::function<Mono()>& make) {
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, make()).first;
    return it->second;
  }

 private:
  std::map<Key, Mono> notes_;
};

void addNotes(LoopBuilder& loop, const MusicScore& score, const MusicPart& part, NoteCache& cache) {
  Rng feel(part.feelSeed);
  bool humanised = part.timingJitter > 0.0 || part.velocityJitter > 0.0;
  std::uint32_t seed = part.seed;
  for (const MusicNote& n : part.notes) {
    // Bar 2, beat 1.5 at 80 bpm with 4 beats starts at 2 * 3 + 1.5 * 0.75 = 7.125 s.
    double at = n.bar * score.barSeconds() + n.beat * score.beatSeconds();
    double velocity = n.velocity;
    // Both numbers are drawn for each note even if one jitter is 0, so adding velocity jitter
    // leaves the timing of the notes as it was.
    if (humanised) {
      at += part.timingJitter * feel.bipolar();
      velocity = std::max(0.0, velocity + part.velocityJitter * feel.bipolar());
    }
    // A note pulled ahead of the loop's start sounds at its end instead, and rings on into the start.
    if (at < 0.0) at += score.seconds();
    double midi = n.midi, seconds = n.seconds;
    switch (part.voice) {
      case Voice::piano:
        // The key must hold everything the note function is given, or different notes would share
        // one sound. Fields a voice does not use are set to 0.
        loop.add(cache.get({part.voice, n.midi, seconds, velocity, 0.0},
                           [=] { return pianoNote(midi, seconds, velocity); }),
                 at, n.gain, n.pan);
        break;
      case Voice::pad: {
        double attack = part.attack, release = part.release;
        loop.add(cache.get({part.voice, n.midi, seconds, attack, release},
                           [=] { return padNote(midi, seconds, attack, release); }),
                 at, n.gain, n.pan);
        break;
      }
      case Voice::musicbox:
        loop.add(cache.get({part.voice, n.midi, velocity, 0.0, 0.0}, [=] { return musicBoxNote(midi, velocity); }),
                 at, n.gain, n.pan);
        break;
      case Voice::guitar:
        // Every pluck has noise of its own, so no two sound quite alike.
        loop.add(guitarNote(midi, velocity, seed++), at, n.gain, n.pan);
        break;
      case Voice::drone:
      case Voice::wind:
        break;
    }
  }
}

}  // namespace

Audio renderMusic(const MusicScore& score) {
  LoopBuilder loop(score.seconds(), score.tail);
  NoteCache cache;
  for (const MusicPart& part : score.parts) {
    if (part.voice == Voice::drone) {
      loop.add(droneLoop(part.droneMidi, loop.loopFrames(), part.brightness), 0.0, part.gain, part.pan);
    } else if (part.voice == Voice::wind) {
      loop.add(windLoop(loop.loopFrames(), part.seed), 0.0, part.gain, part.pan);
    } else {
      addNotes(loop, score, part, cache);
    }
  }
  Audio audio = loop.finish();
  // The room runs circular so that its tail carries over the loop's joint. It adds to the level,
  // so the loudness is set after it.
  addRoom(audio, ReverbRoom{score.room.size, score.room.damping, score.room.wet, score.room.spread}, true);
  for (Mono& c : audio.channels) removeDc(c, true);
  normaliseMusic(audio);
  return audio;
}

}  // namespace kh::soundgen

// A level's music loop as data (levels/<folder>/music.json, docs/music.md): tempo, bars, chords, the parts
// that play over them with the generator's voices, and the room. Read and checked here; rendered by
// render_music.h. Depends on nothing but the JSON library, so level checks can read the format too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kh::soundgen {

enum class Voice { piano, pad, musicbox, guitar, drone, wind };

// Voice by its name in the format ("piano", "pad", "musicbox", "guitar", "drone", "wind"), and back.
std::optional<Voice> voiceNamed(const std::string& name);
const char* voiceName(Voice voice);
// Whether a voice plays notes (the others sound for the whole loop).
bool playsNotes(Voice voice);

struct MusicChord {
  std::optional<int> bass;  // MIDI note
  std::vector<int> tones;   // MIDI notes, addressed by index from a part's steps
};

// One note of a part: written out (a "notes" part) or made from a step over the bar's chord.
struct MusicNote {
  int bar = 0;
  double beat = 0.0;
  int midi = 60;
  double velocity = 0.6;
  double gain = 0.7;
  double pan = 0.0;
  double seconds = 3.0;  // piano: how long it rings; pad: how long it sounds
};

struct MusicPart {
  std::string label;  // "melody", "bass", ... for messages and readers; not used in the sound
  Voice voice = Voice::piano;
  std::vector<MusicNote> notes;  // in the order written, every bar's steps before the next bar's
  double attack = 1.2, release = 1.6;  // pad swell in and out (s)
  std::uint32_t seed = 1;              // guitar: the first note's noise seed, one more for each note; wind: its seed
  double timingJitter = 0.0, velocityJitter = 0.0;  // humanise: up to this much either way (s, velocity)
  std::uint32_t feelSeed = 1;
  int droneMidi = 40;        // drone: the note it holds
  double brightness = 0.5;   // drone: weight of the upper harmonics
  double gain = 0.7, pan = 0.0;  // drone and wind
};

struct MusicRoom {
  double size = 0.8, damping = 0.4, wet = 0.25, spread = 1.0;
};

struct MusicScore {
  std::string name;  // the loop's sound name: a level's settings "music", the WAV's file name
  double tempo = 90.0;  // beats per minute
  int beatsPerBar = 4;
  int bars = 8;
  double tail = 3.0;  // seconds a note may ring past the end, folded onto the start
  MusicRoom room;
  std::vector<MusicChord> chords;  // one per bar, repeating when the loop has more bars
  std::vector<MusicPart> parts;

  double beatSeconds() const { return 60.0 / tempo; }
  double barSeconds() const { return beatsPerBar * beatSeconds(); }
  double seconds() const { return bars * barSeconds(); }
};

// Checks and reads a music description; on a fault returns nothing and sets `error` to the first fault with
// its place ("parts[2].steps[1].tone: ...").
std::optional<MusicScore> parseMusic(const nlohmann::json& doc, std::string& error);
// Reads a music.json file; `error` starts with the file's path.
std::optional<MusicScore> readMusicFile(const std::filesystem::path& file, std::string& error);

// The folder file a level's loop is described in.
inline constexpr const char* kMusicFile = "music.json";
// The loop the engine plays for a level that names none; the build makes it from button 1's level.
inline constexpr const char* kDefaultMusic = "bgsnd";

// A name usable as a sound name and file name: letters, digits, '_' and '-'.
bool plainSoundName(const std::string& name);
// A note as MIDI: a number 0 to 127 or a name such as "C4" (60), "F#3", "Bb2".
std::optional<int> noteNamed(const std::string& name);

}  // namespace kh::soundgen

// The music description format: what it reads, the faults it names with their places, how the generator's
// command line asks for loops, and what the renderer makes of a description.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tools/soundgen/catalog.h"
#include "tools/soundgen/music_score.h"
#include "tools/soundgen/render_music.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using soundgen::MusicScore;

// Builds the valid two-bar document that most tests here start from and then change. Each call
// parses it afresh, so an edit in one test or case can't reach another. It lasts 4 s: 2 bars of 4
// beats at 120 beats a minute. Other tests lean on its details: the second chord has no bass, the
// only part is written as notes rather than steps, and its name is "tune". Changing any of these
// shifts the numbers and messages expected below.
json smallLoop() {
  return json::parse(R"({
    "name": "tune", "tempo": 120, "beatsPerBar": 4, "bars": 2,
    "chords": [{"bass": "C2", "tones": ["C4", "E4", "G4"]}, {"tones": ["A3", "C4", "E4"]}],
    "parts": [{"part": "melody", "instrument": "piano", "notes": [[0, 0, "C5"], [1, 2.5, 72, 0.4]]}]
  })");
}

TEST(MusicScore, NoteNames) {
  // Octaves start at C and C4 is 60, so F#3 is 48 + 6 = 54. A flat stays with its written octave:
  // Cb4 is 60 - 1 = 59. C-1 and G9 are the two ends of the range, 0 and 127.
  const std::pair<const char*, int> named[] = {{"C4", 60}, {"c4", 60}, {"F#3", 54}, {"Bb2", 46}, {"Cb4", 59},
                                               {"C-1", 0}, {"G9", 127}, {"A4", 69}};
  for (auto [name, midi] : named) EXPECT_EQ(soundgen::noteNamed(name), midi) << name;
  // G#9 would be 128, one past the top. The others have a wrong letter, no octave, no letter, two
  // accidentals or no text.
  for (const char* bad : {"G#9", "H2", "C10", "C", "4", "C#b4", ""})
    EXPECT_EQ(soundgen::noteNamed(bad), std::nullopt) << bad;
}

TEST(MusicScore, StepsPlayEveryBarOnThatBarsChord) {
  json doc = smallLoop();
  doc["bars"] = 3;  // the two chords repeat: the third bar plays the first again
  // Replaces the whole part rather than adding to it, since a part with both notes and steps is
  // refused.
  doc["parts"][0] = json::parse(R"({"instrument": "guitar", "velocity": 0.5, "steps": [
    {"beat": 0, "tone": 0},
    {"beat": 1.5, "tone": 2, "transpose": 12, "velocity": 0.9, "pan": -0.5}]})");
  std::string error;
  auto score = soundgen::parseMusic(doc, error);
  ASSERT_TRUE(score) << error;
  const auto& notes = score->parts[0].notes;
  // Stops the test here on a wrong count, because the loop below indexes the six-entry `midi` by
  // note.
  ASSERT_EQ(notes.size(), 6u);
  // Two steps a bar, in bar order. Bar 0 gives C4 = 60 and G4 + 12 = 79, bar 1 gives A3 = 57 and
  // E4 + 12 = 76, and bar 2 is back on the first chord.
  const int midi[] = {60, 79, 57, 76, 60, 79};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].bar, static_cast<int>(i / 2));
    EXPECT_EQ(notes[i].midi, midi[i]) << i;
    EXPECT_EQ(notes[i].velocity, i % 2 ? 0.9 : 0.5) << "a step's own velocity over the part's";
    EXPECT_EQ(notes[i].pan, i % 2 ? -0.5 : 0.0);
  }
  EXPECT_EQ(notes[1].beat, 1.5);
  // 3 bars of 4 beats at 120 a minute: 12 × 0.5 s.
  EXPECT_DOUBLE_EQ(score->seconds(), 6.0);
}

TEST(MusicScore, FaultsNameTheirPlace) {
  // `spoil` breaks a good document in one respect; `expect` is a piece of the message that must
  // come back, not all of it.
  struct Case {
    std::function<void(json&)> spoil;
    const char* expect;
  };
  // Bars count from 0, so bar 2 is outside a two-bar loop, and beat 4 is already the next bar.
  // Tempo 30 and 64 bars are each within range but together last 64 × 4 × 2 = 512 s, which only
  // the check on length catches.
  const Case cases[] = {
      {[](json& d) { d = json::array(); }, "document: must be an object"},
      {[](json& d) { d.erase("name"); }, "name: needs the loop's sound name"},
      {[](json& d) { d["name"] = "a/b"; }, "name: \"a/b\" must be letters, digits"},
      {[](json& d) { d["tempi"] = 90; }, "document: unknown key \"tempi\""},
      {[](json& d) { d["tempo"] = 500; }, "tempo: 500 is not 30 to 240"},
      {[](json& d) { d["bars"] = 0; }, "bars: 0 is not 1 to 64"},
      {[](json& d) { d["bars"] = 2.5; }, "bars: must be a whole number"},
      {[](json& d) { d["tempo"] = 30, d["bars"] = 64; }, "bars: the loop is 512 s long; it must be 1 to 60 s"},
      {[](json& d) { d["room"]["size"] = 1; }, "room.size: 1 is not 0 to 0.98"},
      {[](json& d) { d["chords"][1]["tones"] = json::array(); }, "chords[1].tones: needs a list"},
      {[](json& d) { d["parts"] = json::array(); }, "parts: needs a list of one or more parts"},
      {[](json& d) { d["parts"][0]["instrument"] = "banjo"; }, "parts[0].instrument: \"banjo\" is not one of"},
      {[](json& d) { d["parts"][0]["notes"][1][0] = 2; }, "parts[0].notes[1].bar: 2 is not 0 to 1"},
      {[](json& d) { d["parts"][0]["notes"][0][1] = 4; }, "parts[0].notes[0].beat: 4 is not in the bar (0 up to 4)"},
      {[](json& d) { d["parts"][0]["notes"][0][2] = "X9"; }, "parts[0].notes[0].note: \"X9\" is not a note"},
      {[](json& d) { d["parts"][0]["notes"][0] = {0, 0}; }, "parts[0].notes[0]: must be [bar, beat, note]"},
      {[](json& d) { d["parts"][0]["steps"] = json::array(); }, "parts[0]: needs either \"notes\" or \"steps\""},
      {[](json& d) { d["parts"][0]["seed"] = 3; }, "parts[0].seed: only a guitar or wind takes a seed"},
      {[](json& d) { d["parts"][0]["instrument"] = "pad", d["parts"][0]["velocity"] = 0.5; },
       "parts[0].velocity: a pad has no velocity"},
      {[](json& d) { d["parts"][0]["instrument"] = "musicbox", d["parts"][0]["seconds"] = 2; },
       "parts[0].seconds: a musicbox note has a length of its own"},
      {[](json& d) { d["parts"][0] = {{"instrument", "drone"}}; }, "parts[0]: a drone needs the \"note\" it holds"},
      {[](json& d) { d["parts"][0] = {{"instrument", "wind"}, {"seed", -1}}; },
       "parts[0].seed: must be a whole number 0 to 4294967295"},
      {[](json& d) { d["parts"][0] = json::parse(R"({"instrument": "piano", "steps": [{"beat": 0, "tone": 3}]})"); },
       "parts[0].steps[0].tone: tone 3, and chords[0] has 3 tones"},
      {[](json& d) { d["parts"][0] = json::parse(R"({"instrument": "piano", "steps": [{"beat": 0, "tone": "bass"}]})"); },
       "parts[0].steps[0].tone: \"bass\", and chords[1] has no bass"},
      {[](json& d) {
         // Dropping the chords isn't a fault by itself, as a part made of notes does without them;
         // the part must also be turned into steps.
         d.erase("chords");
         d["parts"][0] = json::parse(R"({"instrument": "piano", "steps": [{"beat": 0, "tone": 0}]})");
       },
       "parts[0].steps: steps play chord notes, and the loop has no \"chords\""},
  };
  for (const Case& c : cases) {
    json doc = smallLoop();
    c.spoil(doc);
    std::string error;
    EXPECT_FALSE(soundgen::parseMusic(doc, error)) << c.expect;
    EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
  }
  // The unspoiled document must parse, or the refusals above could come from the fixture instead
  // of the edits.
  std::string error;
  EXPECT_TRUE(soundgen::parseMusic(smallLoop(), error)) << error;
}

// A scratch folder for one test, gone afterwards.
struct Scratch {
  // The process id keeps parallel runs apart, but two of these alive in one process would share
  // the folder, and the first destroyed would empty it for both.
  fs::path dir = fs::temp_directory_path() / ("kh-music-score-" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(dir / name) << text;
    return dir / name;
  }
};

TEST(MusicScore, ReadingAFileNamesIt) {
  Scratch s;
  // Shared by all three reads; the exact comparisons hold only if each failure replaces the text
  // left by the one before.
  std::string error;
  EXPECT_FALSE(soundgen::readMusicFile(s.dir / "none.json", error));
  EXPECT_EQ(error, (s.dir / "none.json").string() + ": cannot be read");
  EXPECT_FALSE(soundgen::readMusicFile(s.write("bad.json", "{\"name\": "), error));
  EXPECT_EQ(error.rfind((s.dir / "bad.json").string() + ": not valid JSON", 0), 0u) << error;
  // The empty parts list is a fault too, yet the message expected is the tempo's alone.
  EXPECT_FALSE(soundgen::readMusicFile(s.write("no_tempo.json", R"({"name": "x", "bars": 2, "parts": []})"), error));
  EXPECT_EQ(error, (s.dir / "no_tempo.json").string() + ": tempo: needs the beats per minute");
}

TEST(SoundgenLoops, CommandLineRequests) {
  struct Case {
    const char* arg;
    bool ok, copies;
  };
  // The right side is either a .json file to render or the plain name of another loop to copy.
  // "button" is refused as a loop name; the generator writes a button.wav of its own, as the next
  // test shows.
  const Case cases[] = {{"cabin=levels/a/music.json", true, false},
                        {"bgsnd=cabin", true, true},
                        {"cabin", false, false},
                        {"=levels/a/music.json", false, false},
                        {"a/b=x.json", false, false},
                        {"bgsnd=", false, false},
                        {"bgsnd=ca/bin", false, false},
                        {"button=x.json", false, false}};
  for (const Case& c : cases) {
    std::string error;
    auto r = soundgen::parseLoopRequest(c.arg, error);
    EXPECT_EQ(r.has_value(), c.ok) << c.arg << ": " << error;
    if (r) {
      EXPECT_EQ(r->copies(), c.copies) << c.arg;
    } else {
      EXPECT_NE(error.find(c.arg), std::string::npos) << "names the argument: " << error;
    }
  }
}

TEST(SoundgenLoops, EachFaultyRequestIsNamedAndTheRestWritten) {
  Scratch s;
  json good = smallLoop();
  fs::path tune = s.write("tune.json", good.dump());
  fs::path other = s.write("other.json", good.dump());
  // Both files hold a loop named "tune", so asking for one as "renamed" must fail. "again" copies
  // a loop that was made, while "orphan" copies one whose own request failed, which adds a third
  // fault.
  std::vector<soundgen::LoopRequest> loops = {{"tune", tune.string()},
                                              {"renamed", other.string()},
                                              {"missing", (s.dir / "missing.json").string()},
                                              {"again", "tune"},
                                              {"orphan", "missing"}};
  auto faults = soundgen::writeSounds(s.dir.string(), loops);
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0], other.string() + ": name: the loop is \"tune\", not \"renamed\"");
  EXPECT_EQ(faults[1], (s.dir / "missing.json").string() + ": cannot be read");
  EXPECT_EQ(faults[2], "orphan=missing: missing is not a loop made in this run");
  EXPECT_TRUE(fs::exists(s.dir / "tune.wav"));
  EXPECT_TRUE(fs::exists(s.dir / "again.wav"));
  // Not requested above: the built-in sounds are written even when some loops fail.
  EXPECT_TRUE(fs::exists(s.dir / "button.wav"));
  for (const char* absent : {"renamed.wav", "missing.wav", "orphan.wav"})
    EXPECT_FALSE(fs::exists(s.dir / absent)) << absent;
}

// Root mean square over frames `from` up to but not including `to`. The range must not be empty,
// or the division is by zero, and must lie within `c`.
double rms(const soundgen::Mono& c, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(c[i]) * c[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// A pluck the humanising pulls ahead of the loop's start is heard at the loop's end, ringing on into the start.
TEST(RenderMusic, ANotePulledAheadOfTheStartSoundsAtTheEnd) {
  // The same seed as in the document below. If the generator's sequence changes, this fails first
  // and another seed with a negative first draw is needed.
  ASSERT_LT(soundgen::Rng(71).bipolar(), 0.0f) << "the fixture's first nudge is earlier";
  json doc = json::parse(R"({"name": "one", "tempo": 60, "bars": 1, "room": {"wet": 0},
    "parts": [{"instrument": "guitar", "humanise": {"timing": 0.006, "seed": 71}, "notes": [[0, 0, "G3"]]}]})");
  std::string error;
  auto score = soundgen::parseMusic(doc, error);
  ASSERT_TRUE(score) << error;
  soundgen::Audio a = soundgen::renderMusic(*score);
  ASSERT_EQ(a.channels.size(), 2u);
  // 4 s at 44100 frames a second. The early note and its ringing tail must fold into the loop, not
  // lengthen it.
  ASSERT_EQ(a.frames(), 4u * 44100u) << "one bar of four beats at 60";
  const auto& left = a.channels[0];
  // Whole-number division gives 44 frames, slightly under a millisecond, so the windows below are
  // approximate.
  std::size_t n = left.size(), ms = 441 / 10;
  EXPECT_GT(rms(left, n - 2 * ms, n), 0.01) << "the pluck's onset, just before the wrap";
  EXPECT_GT(rms(left, 0, 100 * ms), 0.02) << "rings on from the start";
  // Shows that the sound in the last 2 ms is a new onset and not the old tail; the window stops 10
  // ms short of the end to leave the onset out.
  EXPECT_LT(rms(left, n - 500 * ms, n - 10 * ms), 0.01) << "the string has died away long before";
}

}  // namespace
}  // namespace kh

/*
 * Generates the whole sound catalogue once into a temporary folder, decodes the WAV files back to
 * float samples and measures length, peak, loudness and loop seams on them. Repeatability, the
 * build's own copies and the bgsnd alias are compared as raw bytes instead. The loops to make are
 * derived from the shipped level index, so a change to that index changes what is generated here.
 * The playback tests feed the same folder to SdlSound, whose driver is picked through an
 * environment variable that has to be set before the object is constructed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "level_engine/level_index.h"
#include "platform/sdl/sdl_sound.h"
#include "tools/soundgen/catalog.h"
#include "tools/soundgen/loudness.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using soundgen::Audio;

// A file that cannot be opened reads as an empty vector, not as an error; readWav then reports it
// through its size check.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Walks from the highest byte down, so the little-endian bytes 44 AC (hex) become 0xAC44, which is
// 44100. The caller must make sure that at + bytes lies within b, since indexing is unchecked.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Reads back a generated file, checking it is the 16-bit 44.1 kHz PCM the game expects.
Audio readWav(const fs::path& path) {
  auto b = readBytes(path);
  Audio audio;
  EXPECT_GE(b.size(), 44u) << path;
  // EXPECT_GE does not leave the function, so this return keeps the header reads below from
  // running past the end. The caller gets an Audio without channels.
  if (b.size() < 44) return audio;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le(b, 20, 2), 1u) << "PCM";
  EXPECT_EQ(le(b, 24, 4), 44100u);
  EXPECT_EQ(le(b, 34, 2), 16u);
  // Finding the data tag at byte 36 fixes the header at 44 bytes with no extra chunks, which the
  // sample loop below relies on.
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  std::size_t channels = le(b, 22, 2), bytes = le(b, 40, 4);
  EXPECT_EQ(bytes + 44, b.size());
  audio.channels.assign(channels, {});
  // Samples are interleaved: in a stereo file offset 44 goes to channel 0, 46 to channel 1 and 48
  // to channel 0 again.
  for (std::size_t i = 44; i + 1 < b.size(); i += 2) {
    // The narrowing cast restores the sign: the bytes FF FF read as 65535 and become -1.
    auto s = static_cast<std::int16_t>(le(b, i, 2));
    audio.channels[((i - 44) / 2) % channels].push_back(static_cast<float>(s) / 32767.0f);
  }
  return audio;
}

double seconds(const Audio& a) { return static_cast<double>(a.frames()) / 44100.0; }

// Sums in double so that small offsets survive over a long loop. The channel must not be empty, as
// the sum is divided by its size.
double meanOf(const soundgen::Mono& c) {
  double sum = 0.0;
  for (float s : c) sum += s;
  return sum / static_cast<double>(c.size());
}

// Read on the first call and kept for the process. A failed read is reported by that first call
// only, and an empty index is handed out from then on.
const LevelIndex& shippedIndex() {
  static const LevelIndex index = [] {
    std::string error;
    auto read = readLevelIndex(fs::path(KEYHOLE_TEST_DIR).parent_path() / "levels" / "index.json", error);
    EXPECT_TRUE(read) << error;
    return read.value_or(LevelIndex{});
  }();
  return index;
}

// The loops the build makes, as it asks for them: each music of the level index from its folder's music.json,
// and bgsnd as the loop of button 1's level.
std::vector<soundgen::LoopRequest> shippedLoops() {
  std::vector<soundgen::LoopRequest> loops;
  for (const LevelEntry& e : shippedIndex().levels) {
    bool known = false;
    // Levels may share a music, so each name is requested once, in the order in which the index
    // first mentions it.
    for (const auto& l : loops) known = known || l.name == e.music;
    if (!known) loops.push_back({e.music, (shippedIndex().folderOf(e) / "music.json").string()});
  }
  // The second field here is the name of another loop, not a path to a music.json. It is added
  // last, and the comparison of distinct loops leaves out the last name for that reason.
  if (const LevelEntry* first = shippedIndex().forButton(1)) loops.push_back({"bgsnd", first->music});
  return loops;
}

std::vector<std::string> loopNames() {
  std::vector<std::string> names;
  for (const auto& l : shippedLoops()) names.push_back(l.name);
  return names;
}

// Every sound is generated once for the suite, into a folder, and read back from the files.
class SoundgenTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running side by side from overwriting
  // each other's files. Names that could not be written are kept in failed_ for a test to check,
  // as the setup itself does not stop on them.
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("keyhole-soundgen-" + std::to_string(::getpid())));
    fs::create_directories(*dir_);
    failed_ = new std::vector<std::string>(soundgen::writeSounds(dir_->string(), shippedLoops()));
    sounds_ = new std::map<std::string, Audio>;
    for (const auto& names : {soundgen::effectNames(), loopNames()}) {
      for (const auto& name : names) (*sounds_)[name] = readWav(*dir_ / (name + ".wav"));
    }
  }
  static void TearDownTestSuite() {
    // The folder goes first, because its path is still needed for that.
    fs::remove_all(*dir_);
    delete dir_;
    delete failed_;
    delete sounds_;
  }
  static const Audio& sound(const std::string& name) { return sounds_->at(name); }

  // Static because gtest builds a new fixture object for each test while the generated sounds are
  // shared. They are valid only between suite setup and teardown.
  static fs::path* dir_;
  static std::vector<std::string>* failed_;
  static std::map<std::string, Audio>* sounds_;
};

fs::path* SoundgenTest::dir_ = nullptr;
std::vector<std::string>* SoundgenTest::failed_ = nullptr;
std::map<std::string, Audio>* SoundgenTest::sounds_ = nullptr;

// The ceiling plus the rounding of 16-bit samples.
const double kCeiling = std::pow(10.0, soundgen::kPeakCeilingDb / 20.0) + 1e-4;

TEST_F(SoundgenTest, EffectsAreShortCleanAndEquallyLoud) {
  EXPECT_EQ(*failed_, std::vector<std::string>{});
  // Each bound starts at the far end of the scale, so the first effect replaces both as long as
  // its loudness lies between -200 and 0 dB.
  double quietest = 0.0, loudest = -200.0;
  for (const auto& name : soundgen::effectNames()) {
    SCOPED_TRACE(name);
    const Audio& a = sound(name);
    ASSERT_EQ(a.channels.size(), 1u);
    EXPECT_GE(seconds(a), 0.05);
    EXPECT_LE(seconds(a), name == "win" ? 2.0 : 1.2);
    const auto& c = a.channels[0];
    float peak = 0.0f;
    for (float s : c) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, kCeiling) << "clips past the ceiling";
    EXPECT_GT(peak, 0.1f) << "nearly silent";
    EXPECT_LT(std::fabs(c.front()), 1e-3) << "clicks on start";
    EXPECT_LT(std::fabs(c.back()), 1e-3) << "clicks when it ends";
    EXPECT_LT(std::fabs(meanOf(c)), 2e-3) << "DC offset";
    double loudness = soundgen::loudnessDb(a);
    quietest = std::min(quietest, loudness);
    loudest = std::max(loudest, loudness);
  }
  // Compares the extremes over the whole catalogue, so two effects more than 1 dB apart fail even
  // if their neighbours in the list are close.
  EXPECT_LE(loudest - quietest, 1.0) << "effects differ in loudness";
}

TEST_F(SoundgenTest, MusicLoopsJoinTheirStartWithoutAClick) {
  ASSERT_EQ(loopNames(), (std::vector<std::string>{"cabin", "lighthouse", "clockshop", "nighttrain", "apothecary",
                                                   "museum", "bgsnd"}));
  for (const auto& name : loopNames()) {
    SCOPED_TRACE(name);
    const Audio& a = sound(name);
    ASSERT_EQ(a.channels.size(), 2u);
    EXPECT_GE(seconds(a), 16.0);
    EXPECT_LE(seconds(a), 30.0);
    for (const auto& c : a.channels) {
      double sumSteps = 0.0, energy = 0.0;
      float peak = 0.0f;
      for (std::size_t i = 0; i < c.size(); ++i) {
        // The first sample has no predecessor, so there are size - 1 steps, the divisor used for
        // the mean.
        if (i) sumSteps += std::fabs(c[i] - c[i - 1]);
        energy += static_cast<double>(c[i]) * c[i];
        peak = std::max(peak, std::fabs(c[i]));
      }
      double meanStep = sumSteps / static_cast<double>(c.size() - 1);
      EXPECT_LE(peak, kCeiling);
      EXPECT_GT(std::sqrt(energy / static_cast<double>(c.size())), 0.01) << "nearly silent";
      // The limit scales with the loop's own movement: with a mean step of 0.01, the last and
      // first samples may lie up to 0.04 apart. A fixed limit would judge quiet and loud loops
      // differently.
      EXPECT_LE(std::fabs(c.front() - c.back()), 4.0 * meanStep) << "a jump where the loop wraps";
      EXPECT_LT(std::fabs(meanOf(c)), 2e-3) << "DC offset";
    }
  }
  EXPECT_EQ(readBytes(*dir_ / "bgsnd.wav"), readBytes(*dir_ / "cabin.wav")) << "bgsnd is button 1's loop";
  auto names = loopNames();
  // Both bounds stop before the last name, bgsnd, which equals cabin by design and would fail the
  // check.
  for (std::size_t i = 0; i + 1 < names.size(); ++i)
    for (std::size_t j = i + 1; j + 1 < names.size(); ++j)
      EXPECT_NE(readBytes(*dir_ / (names[i] + ".wav")), readBytes(*dir_ / (names[j] + ".wav"))) << names[i] << " " << names[j];
}

// The build's own sounds folder holds what the generator makes from the index: every level's loop, up to date.
TEST_F(SoundgenTest, TheBuildWritesTheLoopOfEveryLevelOfTheIndex) {
  fs::path built = fs::path(KEYHOLE_BUILD_DIR) / "assets" / "sounds";
  for (const LevelEntry& e : shippedIndex().levels) {
    SCOPED_TRACE("button " + std::to_string(e.button) + ": " + e.music);
    // Existence is asserted first because two missing files would both read as empty and compare
    // equal.
    ASSERT_TRUE(fs::exists(built / (e.music + ".wav")));
    EXPECT_EQ(readBytes(built / (e.music + ".wav")), readBytes(*dir_ / (e.music + ".wav")));
  }
  EXPECT_EQ(readBytes(built / "bgsnd.wav"), readBytes(*dir_ / "bgsnd.wav"));
}

TEST_F(SoundgenTest, GeneratingAgainGivesTheSameBytes) {
  fs::path again = *dir_ / "again";
  fs::create_directories(again);
  EXPECT_EQ(soundgen::writeSounds(again.string(), shippedLoops()), std::vector<std::string>{});
  for (const auto& entry : fs::directory_iterator(*dir_)) {
    // The second run's folder lies inside the first, so the iteration meets it as a directory and
    // has to pass over it. Suite teardown removes both together.
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(readBytes(entry.path()), readBytes(again / entry.path().filename()));
  }
}

TEST(SoundgenCatalog, UnknownNameIsRefused) {
  EXPECT_THROW(soundgen::renderEffect("no_such_sound"), std::invalid_argument);
}

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriver {
 public:
  explicit AudioDriver(const char* driver) {
    // The value is copied at once, since setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    ::setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriver() {
    // An empty old_ stands for a variable that was not set, so it is removed instead of being set
    // to an empty string.
    if (old_.empty()) {
      ::unsetenv("SDL_AUDIODRIVER");
    } else {
      ::setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

TEST_F(SoundgenTest, SdlSoundPlaysOnTheDummyDriver) {
  AudioDriver driver("dummy");
  std::vector<std::string> log;
  {
    // The callback holds a reference to log, so log is declared outside this block and outlives
    // the sound object.
    SdlSound sound([&log](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(sound.hasDevice()) << (log.empty() ? "" : log[0]);
    sound.setSoundFolder(dir_->string());
    sound.play("button");
    sound.play("drop");
    sound.play("no_such_sound");
    sound.play("no_such_sound");
    ASSERT_EQ(log.size(), 1u) << "an unknown name is logged once";
    EXPECT_NE(log[0].find("no_such_sound"), std::string::npos);

    EXPECT_FALSE(sound.musicPlaying());
    int first = sound.startMusic("cabin", 1500, 0);
    EXPECT_GE(first, 0);
    EXPECT_TRUE(sound.musicPlaying());
    // Started while the first loop still plays, so the two must hold different channels. Stopping
    // one has to leave musicPlaying true until the other is stopped too.
    int second = sound.startMusic("lighthouse", 30000, 2);
    EXPECT_NE(first, second);
    sound.stopChannel(first);
    EXPECT_TRUE(sound.musicPlaying());
    sound.stopChannel(second);
    EXPECT_FALSE(sound.musicPlaying());

    sound.startMusic("clockshop", 0, -1);
    sound.play("win");
    sound.stopAll();
    EXPECT_FALSE(sound.musicPlaying());

    EXPECT_LT(sound.startMusic("no_such_music", 0, 0), 0);
    EXPECT_FALSE(sound.musicPlaying());

    sound.setSoundFolder((*dir_ / "missing").string());
    sound.play("button");
    // One line each for no_such_sound, no_such_music and button. The last had played from the old
    // folder, so changing the folder must make names be looked up afresh.
    EXPECT_EQ(log.size(), 3u);
  }
}

TEST_F(SoundgenTest, SdlSoundMusicWithPassesEndsByItself) {
  AudioDriver driver("dummy");
  SdlSound sound([](const std::string&) {});
  ASSERT_TRUE(sound.hasDevice());
  sound.setSoundFolder(dir_->string());
  // A 90 ms sound as a two-pass loop; the dummy device consumes audio in real time.
  sound.startMusic("button", 0, 2);
  // Polls for at most 500 times 10 ms, about five seconds, and leaves as soon as the music ends,
  // so only a failure takes the full time.
  for (int i = 0; i < 500 && sound.musicPlaying(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(sound.musicPlaying());
}

TEST(SdlSoundNoDevice, LogsOnceAndStaysSilent) {
  AudioDriver driver("no_such_driver");
  std::vector<std::string> log;
  SdlSound sound([&log](const std::string& line) { log.push_back(line); });
  EXPECT_FALSE(sound.hasDevice());
  sound.setSoundFolder("/nonexistent");
  sound.play("button");
  EXPECT_LT(sound.startMusic("bgsnd", 0, 0), 0);
  EXPECT_FALSE(sound.musicPlaying());
  sound.stopChannel(1);
  sound.stopAll();
  // The single line covers the whole life of the object: the later play and startMusic calls fail
  // without adding their own.
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace kh

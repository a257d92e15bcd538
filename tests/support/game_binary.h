// The built game run as a player's copy would be, headless on a driver script, and the script lines that bring
// it from start-up into a level.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kh {

// Whether the game binary the tests run is built. A test that needs it fails without it, naming it (never
// skips, so a build that lost the binary cannot pass): ASSERT_TRUE(gameBinaryBuilt()).
inline ::testing::AssertionResult gameBinaryBuilt() {
  if (std::filesystem::is_regular_file(KEYHOLE_BINARY)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the game binary " << KEYHOLE_BINARY
                                       << " is not built: build the target keyhole (./dev build)";
}

struct GameRun {
  int rc = -1;
  // Everything it printed, and the lines of that which are JSON (the dumps), in order.
  std::string output;
  std::vector<nlohmann::json> lines;
};

// For a test of the walkthrough videos: skips in the sanitizer and fuzz builds, which make none on purpose, and
// fails in any other build that makes none (ffmpeg was not found when it was configured).
#define KH_NEEDS_WALKTHROUGH_VIDEOS()                                                                          \
  do {                                                                                                         \
    if (!KEYHOLE_VIDEOS) {                                                                                     \
      ASSERT_FALSE(KEYHOLE_VIDEOS_WANTED) << "this build makes no walkthrough videos: ffmpeg was not found "   \
                                             "when it was configured; install ffmpeg (./dev installs it)";     \
      GTEST_SKIP() << "the sanitizer and fuzz builds make no walkthrough videos";                              \
    }                                                                                                          \
  } while (0)

// Writes `script` to `dir`/play.khs and runs the game on it with its data in `dir`/data. `env` (NAME='value' ...)
// is set for the game and `args` passed to it; with `withLog` its log (standard error) is read too.
inline GameRun playScript(const std::filesystem::path& dir, const std::string& script, const std::string& env = {},
                          bool withLog = false, const std::string& args = {}) {
  GameRun r;
  if (!gameBinaryBuilt()) {
    ADD_FAILURE() << gameBinaryBuilt().message();
    return r;
  }
  if (!(std::ofstream(dir / "play.khs") << script)) return r;
  std::string cmd = (env.empty() ? "" : env + " ") + "'" + KEYHOLE_BINARY + "' --headless --data '" +
                    (dir / "data").string() + "' --script '" + (dir / "play.khs").string() + "'" + (args.empty() ? "" : " " + args) +
                    (withLog ? " 2>&1" : "");
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[8192];
  std::string line;
  while (std::fgets(buf, sizeof buf, p)) {
    line += buf;
    if (line.back() != '\n') continue;
    r.output += line;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) r.lines.push_back(j);
    line.clear();
  }
  r.rc = ::pclose(p);
  return r;
}

// Script lines: from start-up through the title page and level select to level N's start page.
inline std::string openLevelScript(int n) {
  return "wait 3300\ntap play_btnm\nwait 50\ntap S" + std::to_string(n) + "\nrate later\nframes 2\nwait 10\n";
}
// From the start page through the instructions into "s1", as a new game or resuming the save.
inline const std::string kNewGameScript = "tap play_btn\nwait 700\ntap next_btn\nwait 800\n";
inline const std::string kResumeScript = "tap resume_btn\nwait 700\ntap next_btn\nwait 800\n";

}  // namespace kh

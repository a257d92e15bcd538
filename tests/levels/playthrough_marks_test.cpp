// Every level of the index played through its own playthrough script, from the title page to the win page, with
// the state checked at each of the script's marks; then again with a crash at its resume point, the level
// resumed from its save, and the rest of the script played to the win page with the marks after it checked; and
// twice over, to the same output byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "level_engine/level_index.h"
#include "support/level_script.h"
#include "support/playthrough_marks.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<LevelEntry> indexLevels() {
  std::string error;
  auto index = readLevelIndex(fs::path(KEYHOLE_TEST_DIR) / "../levels/index.json", error);
  EXPECT_TRUE(index) << error;
  return index ? index->distinctLevels() : std::vector<LevelEntry>{};
}

// Checks the dumps of `run` of `script` against the marks, `first` the index of the first mark the script holds.
void checkMarks(const std::string& folder, const GameRun& run, const std::string& script,
                const std::vector<PlaythroughMark>& marks, std::size_t first) {
  std::vector<json> dumps, inspects;
  split(run, dumps, inspects);
  std::vector<bool> atMark = dumpsAfterMarks(script);
  ASSERT_EQ(dumps.size(), atMark.size()) << folder << ": the run stopped early\n" << run.output;
  std::size_t k = first;
  bool mismatched = false;
  for (std::size_t i = 0; i < dumps.size(); ++i) {
    if (!atMark[i]) continue;
    ASSERT_LT(k, marks.size());
    for (const std::string& m : markMismatches(marks[k].expected, dumps[i]["level"])) {
      ADD_FAILURE() << folder << ": mark " << marks[k].name << ": " << m;
      mismatched = true;
    }
    ++k;
  }
  if (mismatched)
    std::cout << "if the level is meant to show that now, record its marks with ./dev golden levels/" << folder
              << "/playthrough.khs\n";
  ASSERT_FALSE(dumps.empty());
  EXPECT_EQ(dumps.back()["page"], "game") << folder;
}

// The last dump at or after the win page: the level is won when some dump shows "gover".
bool reachesWinPage(const GameRun& run) {
  for (const json& l : run.lines)
    if (l.contains("level") && l["level"].is_object() && l["level"].value("label", "") == "gover") return true;
  return false;
}

TEST(PlaythroughMarks, EveryLevelPlaysToItsWinPageThroughItsMarks) {
  for (const LevelEntry& e : indexLevels()) {
    MarkedPlaythrough p = readMarks(levelPlaythrough(e.folder));
    EXPECT_TRUE(p.faults.empty()) << e.folder << ": " << p.faults.front();
    EXPECT_FALSE(p.marks.empty()) << e.folder << ": the playthrough has no marks";
    GameRun run = playIn("marks", e.folder, p.script + "dump\n");
    EXPECT_EQ(run.rc, 0) << e.folder << "\n" << run.output;
    checkMarks(e.folder, run, p.script + "dump\n", p.marks, 0);
    EXPECT_TRUE(reachesWinPage(run)) << e.folder << ": the win page was never on show";
  }
}

TEST(PlaythroughMarks, ACrashAtTheResumePointLosesNothing) {
  for (const LevelEntry& e : indexLevels()) {
    MarkedPlaythrough p = readMarks(levelPlaythrough(e.folder));
    ASSERT_FALSE(p.toResume.empty()) << e.folder << ": the playthrough has no # resume line";
    // A save falls every 1200 ms of play: the crash comes after one has.
    std::string script = p.toResume + "wait 1300\ncrash\n" + openLevelScript(p.button) + kResumeScript + p.afterResume +
                         "dump\n";
    GameRun run = playIn("marks-resume", e.folder, script);
    EXPECT_EQ(run.rc, 0) << e.folder << "\n" << run.output;
    checkMarks(e.folder, run, script, p.marks, 0);
    EXPECT_TRUE(reachesWinPage(run)) << e.folder << ": the resumed game never reached the win page";
  }
}

// The first line at which two outputs part, with that line of each; empty when they are the same.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream as(a), bs(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    bool ga = bool(std::getline(as, la)), gb = bool(std::getline(bs, lb));
    if (!ga && !gb) return {};
    if (ga != gb || la != lb)
      return "line " + std::to_string(n) + "\nfirst run:  " + (ga ? la : "(ended)") + "\nsecond run: " + (gb ? lb : "(ended)");
  }
}

// The game is deterministic: each level's playthrough, played twice in fresh data folders, prints the same
// dumps, stores and log, byte for byte.
TEST(PlaythroughMarks, EveryLevelPlaysTheSameTwice) {
  for (const LevelEntry& e : indexLevels()) {
    MarkedPlaythrough p = readMarks(levelPlaythrough(e.folder));
    const std::string script = p.script + "dump\nstore level " + std::to_string(p.button) + "\nstore room1\nlog\n";
    GameRun first = playIn("twice-1", e.folder, script);
    GameRun second = playIn("twice-2", e.folder, script);
    ASSERT_EQ(first.rc, 0) << e.folder << "\n" << first.output;
    EXPECT_TRUE(reachesWinPage(first)) << e.folder << ": the playthrough never reached the win page";
    EXPECT_GT(first.lines.size(), p.marks.size()) << e.folder << ": a dump at each mark and the stores";
    EXPECT_EQ(second.rc, 0) << e.folder;
    EXPECT_TRUE(first.output == second.output)
        << e.folder << ": the second run differs from the first at " << firstDifference(first.output, second.output);
  }
}

}  // namespace
}  // namespace kh

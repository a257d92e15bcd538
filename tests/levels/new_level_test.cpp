// A new level added as data alone: a level set whose index maps button 4 to a folder written by the skeleton
// (levels/new_level.py), and the game, levelcheck, the playthrough marks, the random player and the walkthrough
// builder take it with no other change; a save that button 4 wrote for Level A is set aside, not resumed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/level_script.h"
#include "support/playthrough_marks.h"
#include "support/command.h"
#include "support/test_dir.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Error output is folded into the captured text, so an assertion that prints `out` also shows what
// the command wrote to stderr.
int run(const std::string& cmd, std::string* out = nullptr) {
  CommandRun r = runCommand(cmd + " 2>&1");
  if (out) *out = r.output;
  // The status is a wait status, so the exit code has to be unpacked. A status of -1 is passed
  // through first, since WEXITSTATUS would turn it into 255.
  return r.status == -1 ? -1 : WEXITSTATUS(r.status);
}

// Each test gets its own level set: three linked shipped levels, a freshly written fourth and an
// index over them.
class NewLevel : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshTestDir("new-level");
    set_ = dir_ / "levels";
    fs::create_directories(set_);
    const fs::path shipped = fs::path(KEYHOLE_TEST_DIR) / "../levels";
    // A relative link target would be resolved from the link's own folder, so the path is made
    // absolute first. canonical() throws if a shipped folder is missing.
    for (const char* folder : {"a", "b", "c"}) fs::create_directory_symlink(fs::canonical(shipped / folder), set_ / folder);
    // A fatal failure here ends SetUp, and gtest then skips the test body.
    ASSERT_EQ(run("python3 '" + (shipped / "new_level.py").string() + "' shed 4 --title 'The shed' --into '" +
                  set_.string() + "'"),
              0);
    json index = {{"levels", json::array()}};
    // Folders b and c serve two buttons each, and the document number follows the folder, not the
    // button: button 5 opens b with level-2.json, button 4 opens shed with level-4.json.
    const char* folders[] = {"a", "b", "c", "shed", "b", "c"};
    for (int b = 1; b <= 6; ++b) {
      std::string f = folders[b - 1];
      int doc = f == "shed" ? 4 : (f == "a" ? 1 : f == "b" ? 2 : 3);
      json e = {{"button", b}, {"folder", f}, {"document", "level-" + std::to_string(doc) + ".json"},
                {"title", f}, {"music", "bgsnd"}, {"walkthrough", "level-" + std::to_string(doc) + ".mp4"}};
      // Names the folder that unnamed saves under button 4 belong to; the set-aside test expects
      // it in the log.
      if (b == 4) e["formerSaves"] = "a";
      index["levels"].push_back(e);
    }
    // The temporary stream closes at the end of this statement, so the index is complete on disk
    // before a test starts the game.
    std::ofstream(set_ / "index.json") << index.dump(1);
  }

  // A file that can't be opened gives an empty string, not an error.
  std::string script() const {
    std::ifstream in(set_ / "shed/playthrough.khs");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_, set_;
};

TEST_F(NewLevel, TheSkeletonPassesTheCheckerAndPlaysToItsWinPage) {
  std::string out;
  EXPECT_EQ(run("'" + std::string(KEYHOLE_BUILD_DIR) + "/levelcheck' --solve --shipped '" +
                (set_ / "shed/level-4.json").string() + "'", &out), 0) << out;

  MarkedPlaythrough p = readMarks(script());
  ASSERT_EQ(p.button, 4);
  ASSERT_EQ(p.marks.size(), 3u);
  GameRun r = playScript(dir_, p.script, {}, false, "--levels '" + set_.string() + "'");
  ASSERT_EQ(r.rc, 0) << r.output;
  std::vector<json> dumps, inspects;
  split(r, dumps, inspects);
  // Dump i is compared with mark i, so the counts must agree before the loop indexes p.marks.
  ASSERT_EQ(dumps.size(), 3u) << r.output;
  for (std::size_t i = 0; i < dumps.size(); ++i)
    for (const std::string& m : markMismatches(p.marks[i].expected, dumps[i]["level"]))
      ADD_FAILURE() << "mark " << p.marks[i].name << ": " << m;
}

TEST_F(NewLevel, TheRandomPlayerAndTheWalkthroughBuilderTakeIt) {
  std::string out;
  EXPECT_EQ(run("'" + std::string(KEYHOLE_BUILD_DIR) + "/keyhole-monkey' --seed 3 --runs 1 --events 400 --level 4 --quiet --levels '" +
                set_.string() + "' --out '" + dir_.string() + "'", &out), 0) << out;
  KH_NEEDS_WALKTHROUGH_VIDEOS();
  const fs::path video = dir_ / "level-4.mp4";
  EXPECT_EQ(run("'" + std::string(KEYHOLE_BUILD_DIR) + "/keyhole-walkthrough' '" + (set_ / "shed/playthrough.khs").string() +
                "' '" + video.string() + "' --levels '" + set_.string() + "'", &out), 0) << out;
  // file_size throws on a missing file, so absence counts as 0 bytes and fails as a plain
  // mismatch.
  EXPECT_GT(fs::exists(video) ? fs::file_size(video) : 0, 1000u);
}

// The old flags are put in the store before the restart, so the level opens with them already
// there.
TEST_F(NewLevel, ASaveOfTheLevelTheButtonPlayedBeforeIsSetAside) {
  // Button 4 played Level A before saves named their level: its save holds Level A's flags and no name.
  GameRun r = playScript(dir_,
                         "put level 4 Arr [\"\",1]\nput level 4 ArrT [\"\",true,true,true]\nrestart\n" +
                             openLevelScript(4) + "wait 300\ndump\nstore level 4\nlog\n",
                         {}, true, "--levels '" + set_.string() + "'");
  ASSERT_EQ(r.rc, 0) << r.output;
  EXPECT_NE(r.output.find("level save: the save of level 4 belongs to a (before saves named their level), not shed/1; "
                          "set aside as"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("mynew~a"), std::string::npos) << r.output;
  std::vector<json> dumps, inspects;
  split(r, dumps, inspects);
  // back() on an empty vector is undefined, so this check has to stop the test.
  ASSERT_FALSE(dumps.empty());
  EXPECT_EQ(dumps.back()["level"]["saved"], false);
}

}  // namespace
}  // namespace kh

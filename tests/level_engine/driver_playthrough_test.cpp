// A level on the engine played through the real game and its headless driver, with the real widget kinds:
// level select, start page, take, a save that survives `crash`, resume, a drop that completes the level, the
// win page and play-again. The game reads its levels from a folder set up here (`--levels`); the fixture
// is played as level 2 (level 1 is Level A), while its document names level 1: the host's number names the save.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_binary.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(DriverPlaythrough, StartToWinWithACrashBetween) {
  ASSERT_TRUE(gameBinaryBuilt());
  fs::path dir = fs::temp_directory_path() / ("kh-engine-driver-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels" / "test");
  fs::create_directory_symlink(fs::path(KEYHOLE_TEST_DIR).parent_path() / "art", dir / "art");
  fs::copy_file(fs::path(KEYHOLE_TEST_DIR) / "fixtures/levels/engine/driver/level-1.json",
                dir / "levels/test/level-2.json");
  std::string script = openLevelScript(2) + "dump\n" + kNewGameScript +
                       "tap obj_mc1\nwait 2500\ndump\n"  // taken, and saved
                       "store level 2\ncrash\n" +
                       openLevelScript(2) + kResumeScript + "dump\n" +
                       "tap arw2\nwait 10\ndrag obj1 board1\nwait 400\ndump\n"  // the drop completes the level
                       "store level 2\ntap playAgain\nwait 700\ndump\n";
  GameRun r = playScript(dir, script, {}, false, "--levels '" + (dir / "levels/test").string() + "'");
  fs::remove_all(dir);
  const std::vector<json>& out = r.lines;
  const std::string& all = r.output;
  ASSERT_EQ(r.rc, 0) << all;
  ASSERT_EQ(out.size(), 7u) << all;
  EXPECT_EQ(out[0]["level"]["label"], "start");
  EXPECT_EQ(out[0]["level"]["saved"], false);
  EXPECT_EQ(out[1]["level"]["inventory"], json::parse("[[1]]"));
  EXPECT_EQ(out[1]["level"]["saved"], true);
  EXPECT_EQ(out[2]["onArr"], json::parse(R"(["", ["", 1]])")) << "the save is level 2's";
  // After the crash: the start page offered resume, and the resumed game holds the item.
  EXPECT_EQ(out[3]["level"]["label"], "s1");
  EXPECT_EQ(out[3]["level"]["inventory"], json::parse("[[1]]"));
  EXPECT_EQ(out[3]["level"]["t"], json::parse("[1]"));
  EXPECT_EQ(out[4]["level"]["label"], "gover");
  EXPECT_EQ(out[4]["events"]["sounds"], json::parse(R"(["button2", "drag", "drop", "win"])"));
  EXPECT_EQ(out[5], json::object()) << "completion leaves no save";
  EXPECT_EQ(out[6]["level"]["label"], "start");
  EXPECT_EQ(out[6]["level"]["t"], json::array());
}

}  // namespace
}  // namespace kh

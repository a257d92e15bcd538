// Level saves as the player meets them: each level number keeps its own save, and an orderly exit right
// after a take keeps the item although the periodic save had not yet run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_binary.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(LevelSaves, EachNumberHasItsOwnSaveAndAnOrderlyExitKeepsTheLastTake) {
  ASSERT_TRUE(gameBinaryBuilt());
  fs::path dir = fs::temp_directory_path() / ("kh-level-saves-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Level 4 plays Level D: on the bunk, take the ticket and, while it still flies to its slot, leave the
  // application in order.
  std::string script = openLevelScript(4) + kNewGameScript + "tap pMc12\nwait 900\ntap obj_mc1\nwait 10\nrestart\n" +
                       "store level 1\n" + openLevelScript(4) + "dump\n" + kResumeScript + "dump\n";
  GameRun r = playScript(dir, script);
  fs::remove_all(dir);
  ASSERT_EQ(r.rc, 0) << r.output;
  ASSERT_EQ(r.lines.size(), 3u) << r.output;
  EXPECT_EQ(r.lines[0], json::object()) << "level 1 has no save of its own";
  EXPECT_EQ(r.lines[1]["lev"], 4);
  EXPECT_EQ(r.lines[1]["level"]["saved"], true);
  EXPECT_EQ(r.lines[2]["level"]["inventory"], json::parse("[[1]]")) << r.output;
  EXPECT_EQ(r.lines[2]["level"]["t"], json::parse("[1]"));
}

}  // namespace
}  // namespace kh

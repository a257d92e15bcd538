// Each level plays its own music loop, named after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/game_binary.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

// Each button from 1 to 6 gets a game run of its own that ends in a single dump, so the music
// events compared are those of one level's start. The whole array is compared, so a second start
// would fail the case as well.
TEST(LevelMusic, EachLevelStartsItsOwnLoop) {
  struct Case {
    int button;
    const char* loop;
  };
  for (Case c : {Case{1, "cabin"}, Case{2, "lighthouse"}, Case{3, "clockshop"}, Case{4, "nighttrain"},
                 Case{5, "apothecary"}, Case{6, "museum"}}) {
    fs::path dir =
        fs::temp_directory_path() / ("kh-music-" + std::to_string(c.button) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    GameRun r = playScript(dir, openLevelScript(c.button) + kNewGameScript + "dump\n");
    // Removed before the assertions, since a failing ASSERT leaves the test at once.
    fs::remove_all(dir);
    ASSERT_EQ(r.rc, 0) << r.output;
    ASSERT_EQ(r.lines.size(), 1u) << r.output;
    EXPECT_EQ(r.lines[0]["events"]["music"], nlohmann::json::array({std::string("start ") + c.loop + " at 1 x10000"}))
        << "level button " << c.button;
  }
}

}  // namespace
}  // namespace kh

// Every shipped level with a playthrough script has its walkthrough video made by the build, and the game opens
// that video from the level's options panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "support/game_binary.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

TEST(WalkthroughVideos, EachLevelsVideoIsMadeAndOpensFromTheGame) {
  KH_NEEDS_WALKTHROUGH_VIDEOS();
  int levels = 0;
  for (auto& entry : fs::directory_iterator(fs::path(KEYHOLE_TEST_DIR) / "../levels")) {
    if (!fs::exists(entry.path() / "playthrough.khs")) continue;
    for (auto& doc : fs::directory_iterator(entry.path())) {
      // A level document: "level-" a digit ".json".
      std::string name = doc.path().filename().string();
      if (name.size() != 12 || name.rfind("level-", 0) != 0 || !std::isdigit(static_cast<unsigned char>(name[6])) ||
          name.compare(7, 5, ".json") != 0)
        continue;
      ++levels;
      std::string stem = doc.path().stem().string(), n = name.substr(6, 1);
      fs::path video = fs::path(KEYHOLE_BUILD_DIR) / "assets" / "walkthroughs" / (stem + ".mp4");
      EXPECT_TRUE(fs::is_regular_file(video) && fs::file_size(video) > 10000) << video;
      fs::path dir = fs::temp_directory_path() / ("kh-videos-" + n + "-" + std::to_string(::getpid()));
      fs::create_directories(dir);
      GameRun r = playScript(dir, "put room1 Walkthrough_" + n + " true\nrestart\n" + openLevelScript(std::stoi(n)) +
                                      "tap Menu_bt\ntap walk_bt\ndump\n");
      fs::remove_all(dir);
      ASSERT_EQ(r.rc, 0) << r.output;
      ASSERT_EQ(r.lines.size(), 1u) << r.output;
      EXPECT_EQ(r.lines[0]["events"]["urls"], nlohmann::json::array({"file:" + stem + ".mp4"})) << name;
    }
  }
  EXPECT_GE(levels, 1);
}

}  // namespace
}  // namespace kh

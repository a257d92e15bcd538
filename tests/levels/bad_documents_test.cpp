// Level A's document damaged in ways no checker of the level's references looks for: the level checker and the
// game refuse it with the place named, and the game goes on running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level_engine/level_check.h"
#include "level_engine/level_kinds.h"
#include "support/game_binary.h"
#include "support/test_dir.h"
#include "widgets/widget_kinds.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Level A's document with a list a million deep in the settings of the game clip's first child.
std::string deeplyNestedLevelA() {
  std::ifstream in(fs::path(KEYHOLE_TEST_DIR) / "../levels/a/level-1.json");
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str());
  json& kid = doc["root"]["children"][0]["children"][0];
  kid["settings"]["deep"] = "@DEEP@";
  std::string out = doc.dump();
  out.replace(out.find("\"@DEEP@\""), 8, std::string(1000000, '[') + std::string(1000000, ']'));
  return out;
}

TEST(BadLevelDocuments, DeepNestingIsRefusedByTheCheckerAndTheGame) {
  fs::path dir = freshTestDir("bad-docs");
  std::ofstream(dir / "level-1.json") << deeplyNestedLevelA();
  const std::string place = "root.children[0].children[0].settings.deep[0]";

  KindRegistry kinds;
  registerEngineKinds(kinds);
  registerWidgetKinds(kinds);
  auto faults = checkLevelFile(dir / "level-1.json", kinds);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find(place), std::string::npos) << faults[0];

  ASSERT_TRUE(gameBinaryBuilt());
  GameRun r = playScript(dir, openLevelScript(1) + "wait 500\ndump\n", {}, false, "--levels '" + dir.string() + "'");
  fs::remove_all(dir);
  ASSERT_EQ(r.rc, 0) << r.output;
  ASSERT_EQ(r.lines.size(), 1u) << r.output;
  EXPECT_EQ(r.lines[0]["level"], nullptr);
  bool refused = false;
  for (const auto& line : r.lines[0]["events"]["log"])
    refused = refused || line.get<std::string>().find(place) != std::string::npos;
  EXPECT_TRUE(refused) << r.lines[0]["events"]["log"];
}

}  // namespace
}  // namespace kh

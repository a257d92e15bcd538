// A level on the engine played through the real game and its headless driver, with the real widget kinds:
// level select, start page, take, a save that survives `crash`, resume, a drop that completes the level, the
// win page and play-again. The game reads its levels from $KEYHOLE_ASSETS/levels/test, set up here; the fixture
// is played as level 2 (level 1 is Level A), while its document names level 1: the host's number names the save.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(DriverPlaythrough, StartToWinWithACrashBetween) {
  if (!fs::exists(KEYHOLE_BINARY)) GTEST_SKIP() << "the game binary is not built";
  fs::path dir = fs::temp_directory_path() / ("kh-engine-driver-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels" / "test");
  fs::create_directory_symlink(fs::path(KEYHOLE_TEST_DIR).parent_path() / "art", dir / "art");
  fs::copy_file(fs::path(KEYHOLE_TEST_DIR) / "fixtures/levels/engine/driver/level-1.json",
                dir / "levels/test/level-2.json");
  std::ofstream(dir / "play.khs") << R"(
wait 3300
tap play_btnm
wait 50
tap S2
rate later
frames 2
wait 10
dump
tap play_btn
wait 700
tap next_btn
wait 800
tap obj_mc1
wait 2500
dump
store level 2
crash
wait 3300
tap play_btnm
wait 50
tap S2
rate later
frames 2
wait 10
tap resume_btn
wait 700
tap next_btn
wait 800
dump
tap arw2
wait 10
drag obj1 board1
wait 400
dump
store level 2
tap playAgain
wait 700
dump
)";
  std::string cmd = "KEYHOLE_ASSETS='" + dir.string() + "' '" + KEYHOLE_BINARY + "' --headless --data '" +
                    (dir / "data").string() + "' --script '" + (dir / "play.khs").string() + "'";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<json> out;
  std::string line, all;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) {
    line += buf;
    if (line.back() != '\n') continue;
    all += line;
    json j = json::parse(line, nullptr, false);
    if (!j.is_discarded()) out.push_back(j);
    line.clear();
  }
  int rc = ::pclose(p);
  fs::remove_all(dir);
  ASSERT_EQ(rc, 0) << all;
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

// The game binary copied out of the build tree: with no data beside it, it says where it looked and exits with
// an error; KEYHOLE_ASSETS points it at the data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/command.h"
#include "support/game_binary.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

TEST(InstalledCopy, WithoutDataItSaysWhereItLookedAndKeyholeAssetsFindsIt) {
  ASSERT_TRUE(gameBinaryBuilt());
  // A hard link runs the same file from another folder, as a copy would (and /proc/self/exe names the link).
  fs::path dir = fs::path(KEYHOLE_BUILD_DIR) / "tests" / "installed-copy" / "bin";
  fs::remove_all(dir.parent_path());
  fs::create_directories(dir);
  std::error_code ec;
  fs::create_hard_link(KEYHOLE_BINARY, dir / "keyhole", ec);
  if (ec) fs::copy_file(KEYHOLE_BINARY, dir / "keyhole");
  const std::string bin = "'" + (dir / "keyhole").string() + "'";

  auto [rc, out] = runCommand("printf 'dump\\n' | " + bin + " --headless --data " + (dir.parent_path() / "data").string() +
                              " 2>&1");
  EXPECT_NE(rc, 0);
  EXPECT_NE(out.find("cannot find the game's data"), std::string::npos) << out;
  EXPECT_NE(out.find((dir.parent_path() / "share" / "keyhole").string()), std::string::npos) << out;
  EXPECT_NE(out.find("KEYHOLE_ASSETS"), std::string::npos) << out;

  const std::string source = fs::path(KEYHOLE_TEST_DIR).parent_path().string();
  CommandRun found = runCommand("printf 'wait 100\\ndump\\n' | KEYHOLE_ASSETS='" + source + "' " + bin +
                                " --headless --data " + (dir.parent_path() / "data").string() + " 2>&1");
  EXPECT_EQ(found.status, 0) << found.output;
  EXPECT_NE(found.output.find("\"page\""), std::string::npos) << found.output;
  fs::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace kh

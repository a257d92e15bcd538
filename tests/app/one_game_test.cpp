// One game per data folder: a second copy started on a folder in use says so and ends without opening or
// writing the stores; once the first has ended, a game starts there again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/game_binary.h"
#include "support/test_dir.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

std::string bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OneGamePerFolder, ASecondCopyIsRefusedAndTouchesNoStore) {
  ASSERT_TRUE(gameBinaryBuilt());
  fs::path dir = freshTestDir("one-game");
  fs::path data = dir / "data";
  // The first game plays from a pipe and waits on it.
  std::string first = std::string("'") + KEYHOLE_BINARY + "' --headless --data '" + data.string() +
                      "' --script - >/dev/null 2>&1";
  FILE* game = ::popen(first.c_str(), "w");
  ASSERT_TRUE(game);
  std::fputs("put room1 coinPoint 77\n", game);
  std::fflush(game);
  // The put is committed once the file holds it; the game then waits, holding the folder.
  for (int i = 0; i < 200 && bytes(data / "keyhole.db-wal").find("coinPoint") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string db = bytes(data / "keyhole.db"), wal = bytes(data / "keyhole.db-wal");
  ASSERT_NE(wal.find("coinPoint"), std::string::npos);

  GameRun second = playScript(dir, "put room1 coinPoint 5\ndump\n", {}, true);
  EXPECT_TRUE(WIFEXITED(second.rc) && WEXITSTATUS(second.rc) == 1) << second.rc;
  EXPECT_NE(second.output.find("Keyhole is already running."), std::string::npos) << second.output;
  EXPECT_TRUE(second.lines.empty()) << second.output;
  EXPECT_EQ(bytes(data / "keyhole.db"), db);
  EXPECT_EQ(bytes(data / "keyhole.db-wal"), wal);

  ::pclose(game);
  GameRun after = playScript(dir, "store room1\n");
  ASSERT_EQ(after.rc, 0) << after.output;
  ASSERT_EQ(after.lines.size(), 1u) << after.output;
  EXPECT_EQ(after.lines[0]["coinPoint"], 77);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kh

/*
 * Feeds scripts to the headless driver, with the demo app in place of the game, and checks the
 * exit code and the printed text. Each run has its own streams and an empty data folder, so no
 * script sees what another one saved. The tests cover faulty lines, repeatable output and what
 * survives a crash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/demo_app.h"
#include "platform/headless/driver.h"

namespace kh {
namespace {

class DriverTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time apart.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kh-driver-" + std::to_string(::getpid()));
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::pair<int, std::string> run(const std::string& script) {
    // Without this, the second run of a script would start from the first one's saved data.
    std::filesystem::remove_all(dir);
    AppOptions opts;
    opts.dataDir = dir.string();
    std::ostringstream out;
    std::istringstream in(script);
    Driver driver([](Stage& s, const AppOptions& o) { return std::make_unique<DemoApp>(s, o); }, opts, out);
    int rc = driver.run(in);
    return {rc, out.str()};
  }
};

TEST_F(DriverTest, MalformedLinesPrintErrorAndExitTwo) {
  for (const char* line : {"jump 3", "wait", "wait soon", "wait -5", "tap", "tap nowhere_btn", "tap 3,x",
                           "key home", "net sideways", "app sleep", "rate maybe", "consent accept", "ad close",
                           "goto s1", "store room2", "store level x", "put room1 k", "put room1 k {bad",
                           "inspect nothing_here", "dump now"}) {
    auto [rc, out] = run(std::string("dump\n") + line + "\ndump\n");
    EXPECT_EQ(rc, 2) << line;
    EXPECT_EQ(out.rfind("error: ", 0) == std::string::npos, true) << line;
    // One dump before the fault, the error line, and nothing after it.
    auto errorAt = out.find("\nerror: ");
    ASSERT_NE(errorAt, std::string::npos) << line << "\n" << out;
    // errorAt is the line break before the message, so the search starts one past it. The next
    // break has to be the last character, which proves that the second dump never ran.
    EXPECT_EQ(out.find('\n', errorAt + 1), out.size() - 1) << line;
  }
}

TEST_F(DriverTest, SameScriptGivesSameOutput) {
  const char* script = "wait 250\ntap play_btnm\nframes 5\ndump\ninspect spinner\nstore room1\n";
  auto first = run(script);
  auto second = run(script);
  // Two runs that fail alike would also match, so the exit code is checked too.
  EXPECT_EQ(first.first, 0);
  EXPECT_EQ(first.second, second.second);
}

TEST_F(DriverTest, CrashLosesOnlyWhatWasNotFlushed) {
  // The demo flushes its tap count on every third tap.
  auto [rc, out] = run("tap play_btnm\ntap play_btnm\ntap play_btnm\ntap play_btnm\ncrash\nstore room1\n"
                       "tap play_btnm\nrestart\nstore room1\n");
  EXPECT_EQ(rc, 0);
  // Four taps flush at 3, and the crash loses the fourth. One more tap makes 4, which is no third
  // tap, yet the restart keeps it.
  EXPECT_NE(out.find("{\"demoTaps\":3}\n{\"demoTaps\":4}"), std::string::npos) << out;
}

}  // namespace
}  // namespace kh

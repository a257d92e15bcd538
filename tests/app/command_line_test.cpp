// The command line: the window and the headless driver take the same service options.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"

namespace kh {
namespace {

// Callers list only the options; "keyhole" goes in front because the first argument stands for the
// program name. The array has no closing null pointer as a real argv has, so its count is the only
// mark of its end.
CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "keyhole");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, TheWindowTakesTheServiceOptions) {
  CommandLine c = parse({"--net", "down", "--ads", "fail", "--consent", "required", "--today", "3"});
  // Stops here on a parse error, since the fields below would then say little.
  ASSERT_EQ(c.error, "");
  EXPECT_FALSE(c.headless);
  EXPECT_TRUE(c.netGiven);
  EXPECT_FALSE(c.app.netUp);
  EXPECT_EQ(c.app.ads, "fail");
  EXPECT_TRUE(c.app.consentRequired);
  EXPECT_TRUE(c.todayGiven);
  EXPECT_EQ(c.app.today, 3);
}

TEST(CommandLine, WithoutThemTheWindowProbesAndReadsTheDate) {
  CommandLine c = parse({"--window", "1200x720", "--offline"});
  ASSERT_EQ(c.error, "");
  EXPECT_FALSE(c.netGiven);
  EXPECT_FALSE(c.todayGiven);
  EXPECT_EQ(c.width, 1200);
  EXPECT_EQ(c.height, 720);
  EXPECT_TRUE(c.offline);
}

TEST(CommandLine, BadValuesAreRefusedWithAReason) {
  // Messages are compared whole, so rewording one in the parser means changing it here. "32" is
  // just past the range, and "4x" must not be read as 4.
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
      {{"--net", "sideways"}, "--net takes up or down"},
      {{"--ads"}, "--ads needs a value"},
      {{"--today", "32"}, "--today takes a day of the month, 1 to 31"},
      {{"--today", "4x"}, "--today takes a day of the month, 1 to 31"},
      {{"--window", "800x480x2"}, "--window takes WIDTHxHEIGHT"},
      {{"--offline", "--net", "down"}, "--offline and --net cannot be given together"},
      {{"--headless", "--stats"}, "--stats and --record are for the window"},
      {{"--record"}, "--record needs a value"},
      {{"--fast"}, "unknown option --fast"},
  };
  // The label is only the first option, so both --today rows fail under the same name.
  for (const auto& [args, why] : cases) EXPECT_EQ(parse(args).error, why) << args[0];
}

}  // namespace
}  // namespace kh

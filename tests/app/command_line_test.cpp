// The command line: the window and the headless driver take the same service options.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace kh {
namespace {

// Puts a program name in front, as `argv[0]` would be. The list is taken by value, so the caller's
// rows stay unchanged.
CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "keyhole");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, TheWindowTakesTheServiceOptions) {
  CommandLine c = parse({"--net", "down", "--ads", "fail", "--consent", "required", "--today", "3"});
  ASSERT_EQ(c.error, "");
  EXPECT_FALSE(c.headless);
  EXPECT_TRUE(c.netGiven);
  EXPECT_FALSE(c.app.netUp);
  EXPECT_EQ(c.app.ads, "fail");
  EXPECT_TRUE(c.app.consentRequired);
  EXPECT_TRUE(c.todayGiven);
  EXPECT_EQ(c.app.today, 3);
}

// `--offline` does not count as a given `--net`: `netGiven` stays false and the choice is carried
// by `offline` alone.
TEST(CommandLine, WithoutThemTheWindowProbesAndReadsTheDate) {
  CommandLine c = parse({"--window", "1200x720", "--offline"});
  ASSERT_EQ(c.error, "");
  EXPECT_FALSE(c.netGiven);
  EXPECT_FALSE(c.todayGiven);
  EXPECT_EQ(c.width, 1200);
  EXPECT_EQ(c.height, 720);
  EXPECT_TRUE(c.offline);
}

// Reasons are compared word for word, so rewording a message means changing its row. "32" is one
// past the range, and "4x" shows that trailing characters spoil a number.
TEST(CommandLine, BadValuesAreRefusedWithAReason) {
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
  for (const auto& [args, why] : cases) EXPECT_EQ(parse(args).error, why) << args[0];
}

TEST(CommandLine, HelpAndVersionAnswerWhateverElseTheLineHolds) {
  for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
           {"--help"}, {"-h"}, {"--net", "sideways", "--help"}, {"--headless", "--stats", "--help"}}) {
    // A bad option earlier in the line, such as `--net sideways`, must leave no error once help is
    // asked for.
    CommandLine c = parse(args);
    EXPECT_EQ(c.error, "") << args.back();
    EXPECT_TRUE(c.help) << args.back();
  }
  // `--window` expects a value, yet `--version` right after it must still be seen as an option.
  CommandLine v = parse({"--window", "--version"});
  EXPECT_EQ(v.error, "");
  EXPECT_TRUE(v.version);
  // Searching backwards from position 0 can match only at 0, so this tests the prefix.
  EXPECT_EQ(versionText().rfind("keyhole ", 0), 0u);
}

// Every option --help lists is one the parser takes, and the README's list gives it too.
TEST(CommandLine, HelpListsWhatTheParserAndTheReadmeKnow) {
  std::ifstream in(std::string(KEYHOLE_TEST_DIR) + "/../README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  ASSERT_FALSE(readme.str().empty());
  std::string help = commandLineHelp();
  for (const OptionHelp& o : commandLineOptions()) {
    std::string value = o.value;
    // Takes the first alternative: a value written "up|down" becomes "up", and one without a bar
    // stays whole. The placeholders below need a real sample to parse.
    value = value.substr(0, value.find('|'));
    if (value == "WxH") value = "800x480";
    if (value == "DAY") value = "3";
    std::vector<const char*> args = {o.flag};
    // `args` keeps a pointer into `value`, so `value` must not change between here and the parse.
    if (!value.empty()) args.push_back(value.c_str());
    EXPECT_EQ(parse(args).error, "") << o.flag;
    std::string line = std::string(o.flag) + (*o.value ? std::string(" ") + o.value : std::string());
    // The trailing space makes the match cover the whole entry, so a longer option with the same
    // beginning cannot stand in for it.
    EXPECT_NE(help.find("  " + line + " "), std::string::npos) << line;
    EXPECT_NE(readme.str().find("    " + line + " "), std::string::npos) << line << " is missing from README.md";
  }
}

}  // namespace
}  // namespace kh

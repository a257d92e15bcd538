// The game's command line, read in one place for the window and the headless driver.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contract/driven_app.h"

namespace kh {

struct CommandLine {
  bool headless = false, demo = false, fullscreen = false, offline = false;
  // --help and --version: print and exit, whatever else the line holds.
  bool help = false, version = false;
  // Headless the script defaults to standard input; the window plays one only when given.
  std::string data, script;
  // The window: its input written as a script; frame statistics at exit.
  std::string record;
  bool stats = false;
  int width = 1280, height = 768;
  AppOptions app;
  // The window probes the real network and reads the real date unless these were given.
  bool netGiven = false, todayGiven = false;
  std::string error;  // set when the line cannot be used; the rest is then meaningless
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage text, for a line that failed.
std::string commandLineUsage();

// One option: its flag, the value it takes ("" for none) and a line on what it does.
struct OptionHelp {
  const char* flag;
  const char* value;
  const char* what;
};
// Every option the game takes, in the order --help lists them.
const std::vector<OptionHelp>& commandLineOptions();
// --help: the usage and a line for every option.
std::string commandLineHelp();
// --version: "keyhole VERSION".
std::string versionText();

}  // namespace kh

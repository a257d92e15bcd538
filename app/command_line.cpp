/*
 * Turns the argument words into a CommandLine and builds the texts that describe them. Parsing
 * takes two passes: the first looks just for help and version requests and ends the work if it
 * finds one, the second walks the words in order and stores their values. The first problem stops
 * the second pass with `error` filled, and rules that involve two options are tested once that
 * pass is over. The usage text and the option table are separate from the parser's comparisons, so
 * a new option has to be entered in all three places.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kh {

// Word 0, the program's own name, is skipped. When an option with a value is repeated, the last
// value wins.
CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  // Works on `c` by reference but returns a copy, so a caller gets the error together with
  // whatever was stored before it.
  auto fail = [&c](const std::string& why) {
    c.error = why;
    return c;
  };
  // --help and --version answer whatever else the line holds.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    c.help = c.help || a == "--help" || a == "-h";
    c.version = c.version || a == "--version";
  }
  if (c.help || c.version) return c;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      c.headless = true;
    } else if (a == "--demo") {
      c.demo = true;
    } else if (a == "--fullscreen") {
      c.fullscreen = true;
    } else if (a == "--offline") {
      c.offline = true;
    } else if (a == "--stats") {
      c.stats = true;
    } else if (a == "--data" || a == "--script" || a == "--net" || a == "--ads" || a == "--consent" ||
               a == "--today" || a == "--window" || a == "--levels" || a == "--record") {
      // The next word is taken as the value whatever it looks like, which lets `--script -`
      // through. The index moves on with it, so the loop doesn't read the value again as an
      // option.
      if (i + 1 >= argc) return fail(a + " needs a value");
      std::string s = argv[++i];
      // Kept outside `app` because the default folder depends on the mode: main() fills in
      // `dataDir` later, differently for the headless run and the window.
      if (a == "--data") c.data = s;
      if (a == "--script") c.script = s;
      if (a == "--record") c.record = s;
      if (a == "--levels") c.app.levelsDir = s;
      if (a == "--net") {
        if (s != "up" && s != "down") return fail("--net takes up or down");
        c.app.netUp = s == "up";
        c.netGiven = true;
      }
      if (a == "--ads") {
        if (s != "test" && s != "fail" && s != "none") return fail("--ads takes test, fail or none");
        c.app.ads = s;
      }
      if (a == "--consent") {
        if (s != "required" && s != "not-required") return fail("--consent takes required or not-required");
        c.app.consentRequired = s == "required";
      }
      if (a == "--today") {
        char* end = nullptr;
        long d = std::strtol(s.c_str(), &end, 10);
        // `end` stops at the first character that is not part of the number, so "15" leaves it on
        // the terminator and passes, while "15th" leaves it on the "t" and fails. A number too
        // large for a long comes back as an extreme value, which the range test turns down.
        if (s.empty() || *end || d < 1 || d > 31) return fail("--today takes a day of the month, 1 to 31");
        c.app.today = static_cast<int>(d);
        c.todayGiven = true;
      }
      if (a == "--window") {
        char extra = 0;
        // The third conversion is there to catch trailing text: "1280x768" converts two fields and
        // passes, "1280x768p" converts three and "1280" just one, so both fail. The size is
        // written straight into `c`, even when the test then fails.
        if (std::sscanf(s.c_str(), "%dx%d%c", &c.width, &c.height, &extra) != 2 || c.width < 80 || c.height < 48)
          return fail("--window takes WIDTHxHEIGHT");
      }
    } else {
      return fail("unknown option " + a);
    }
  }
  // Tested after the loop so that the order of the two options makes no difference.
  if (c.offline && c.netGiven) return fail("--offline and --net cannot be given together");
  if (c.headless && (c.stats || !c.record.empty())) return fail("--stats and --record are for the window");
  return c;
}

std::string commandLineUsage() {
  return "usage: keyhole [--demo] [--data DIR] [--levels DIR] [--window WxH] [--fullscreen] [--offline]\n"
         "               [--net up|down] [--ads test|fail|none] [--consent required|not-required] [--today DAY]\n"
         "               [--script FILE|-] [--record FILE] [--stats]\n"
         "       keyhole --headless [--demo] [--data DIR] [--levels DIR] [--script FILE|-] [--net up|down]\n"
         "               [--ads test|fail|none] [--consent required|not-required] [--today DAY]\n"
         "       keyhole --help | --version\n";
}

const std::vector<OptionHelp>& commandLineOptions() {
  // Built on the first call and kept until the program ends, so the returned reference stays good.
  // An option without a value must hold "" here, not null, since commandLineHelp() reads the first
  // character of `value`.
  static const std::vector<OptionHelp> options = {
      {"--headless", "", "run on a virtual clock with no window and no sound, playing a driver script"},
      {"--demo", "", "show the small demo screen that exercises the runtime on its own"},
      {"--data", "DIR", "where the saves live (default: the per-user data folder; headless ./keyhole-data)"},
      {"--levels", "DIR", "play the level-N.json files of another folder instead of the installed levels"},
      {"--window", "WxH", "the window's size in pixels (default 1280x768)"},
      {"--fullscreen", "", "open full screen"},
      {"--offline", "", "report the network as reachable without probing it"},
      {"--net", "up|down", "probes give this answer instead of probing the network"},
      {"--ads", "test|fail|none", "house adverts, adverts that fail to load, or no advertising"},
      {"--consent", "required|not-required", "whether the advertising consent form shows"},
      {"--today", "DAY", "the day of the month the daily spin compares, 1 to 31"},
      {"--script", "FILE|-", "play a driver script (- reads standard input; headless default)"},
      {"--record", "FILE", "write the window session's input as a driver script"},
      {"--stats", "", "print frame timing and memory figures when the window closes"},
      {"--help", "", "print this help and exit"},
      {"--version", "", "print the version and exit"},
  };
  return options;
}

std::string commandLineHelp() {
  std::string s = commandLineUsage() + "\nOptions:\n";
  for (const OptionHelp& o : commandLineOptions()) {
    std::string left = std::string("  ") + o.flag + (*o.value ? std::string(" ") + o.value : std::string());
    // Pads the left part to 36 columns so the descriptions line up, and keeps at least two spaces
    // after a longer one. The consent line is 33 characters long and gets three spaces; one of 35
    // would grow to 37 and push its description out of line.
    left.resize(std::max<std::size_t>(left.size() + 2, 36), ' ');
    s += left + o.what + "\n";
  }
  s += "\nEnvironment:\n"
       "  KEYHOLE_ASSETS                    the folder that holds the game's data (art/, levels/, sounds/),\n"
       "                                    in place of the one found beside the game\n";
  return s;
}

std::string versionText() { return std::string("keyhole ") + KEYHOLE_VERSION + "\n"; }

}  // namespace kh

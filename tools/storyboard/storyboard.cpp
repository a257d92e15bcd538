// Storyboard: plays the game headless through the driver and writes a PNG of every page, panel and scene it
// can reach into a folder, named after what it shows. The shots are data (shots.txt): a name and the driver
// commands that reach it. Then each level of the level index is opened on its first room, and every label of a
// loaded level's game clip is shot too. With --sheets it writes the close-up sheets instead (sheets.h).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_factory.h"
#include "level_engine/level_index.h"
#include "platform/headless/driver.h"
#include "tools/storyboard/sheets.h"

namespace {

struct Shot {
  std::string name;
  std::vector<std::string> commands;
};

// Each line: NAME: COMMAND; COMMAND; ...  (# starts a comment). Every shot starts from a fresh game.
std::vector<Shot> readShots(const std::string& path, std::string& error) {
  std::vector<Shot> shots;
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return shots;
  }
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    auto colon = line.find(':');
    if (colon == std::string::npos) {
      error = path + ":" + std::to_string(n) + ": expected NAME: COMMANDS";
      return {};
    }
    Shot s;
    s.name = line.substr(0, colon);
    s.name.erase(0, s.name.find_first_not_of(" \t"));
    s.name.erase(s.name.find_last_not_of(" \t") + 1);
    std::stringstream rest(line.substr(colon + 1));
    for (std::string c; std::getline(rest, c, ';');)
      if (c.find_first_not_of(" \t") != std::string::npos) s.commands.push_back(c);
    shots.push_back(std::move(s));
  }
  return shots;
}

struct Session {
  std::ostringstream out;
  std::unique_ptr<kh::Driver> driver;
  explicit Session(const std::string& data) {
    std::filesystem::remove_all(data);
    kh::AppOptions opts;
    opts.dataDir = data;
    driver = std::make_unique<kh::Driver>(kh::gameFactory(), opts, out);
  }
  bool run(const std::string& line) { return driver->runLine(line); }
  // The output of the last command, one line.
  std::string last() {
    std::string s = out.str();
    out.str("");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc < 2 ? "" : argv[1];
  // An option it does not know (--help among them) is never taken for the folder to write into.
  bool help = first == "--help" || first == "-h";
  if (argc < 2 || help || (first.starts_with("-") && first != "--sheets") || (first == "--sheets" && argc < 3)) {
    (help ? std::cout : std::cerr)
        << "usage: keyhole-storyboard OUTDIR [SHOTS]\n"
           "       keyhole-storyboard --sheets OUTDIR [LEVEL...]   (LEVEL: a level folder or button)\n";
    return help ? 0 : 2;
  }
  if (std::string(argv[1]) == "--sheets") return kh::makeSheets(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  std::filesystem::path outDir = argv[1];
  std::string shotsFile = argc > 2 ? argv[2] : std::string(KEYHOLE_SOURCE_DIR) + "/tools/storyboard/shots.txt";
  std::filesystem::create_directories(outDir);
  std::string error;
  auto shots = readShots(shotsFile, error);
  if (!error.empty()) {
    std::cerr << "storyboard: " << error << "\n";
    return 2;
  }
  // Every level of the index, from the title page into its first room by its own button.
  kh::LevelIndex index;
  if (auto read = kh::readLevelIndex(kh::shippedLevelIndex(), error)) index = *read;
  else std::cerr << "storyboard: " << error << "\n";
  for (const kh::LevelEntry& e : index.distinctLevels()) {
    const std::string b = std::to_string(e.button);
    shots.push_back({"level" + b + "_room",
                     {"wait 5000", "tap play_btnm", "wait 1000", "tap S" + b, "wait 1500", "rate later", "wait 1000",
                      "tap play_btn", "wait 1000", "tap next_btn", "wait 1500"}});
  }
  std::string data = (outDir / ".data").string();
  int written = 0, failed = 0;
  std::set<std::string> levelsShot;
  for (auto& shot : shots) {
    Session s(data);
    bool ok = true;
    for (auto& c : shot.commands) {
      if (!s.run(c)) {
        std::cerr << "storyboard: " << shot.name << ": \"" << c << "\" failed: " << s.last() << "\n";
        ok = false;
        break;
      }
    }
    if (!ok) {
      ++failed;
      continue;
    }
    std::string png = (outDir / (shot.name + ".png")).string();
    if (s.run("screenshot " + png)) ++written;
    // On a level, shoot every label of its game clip once per level number.
    s.run("dump");
    auto dump = nlohmann::json::parse(s.last(), nullptr, false);
    if (dump.is_discarded() || !dump["level"].is_object() || !dump["level"]["labels"].is_object()) continue;
    std::string lev = dump["lev"].is_number() ? std::to_string(dump["lev"].get<int>()) : "x";
    if (!levelsShot.insert(lev).second) continue;
    // Each label from a fresh game brought to the same place, so no shot inherits another's state.
    for (auto& [label, frame] : dump["level"]["labels"].items()) {
      (void)frame;
      Session fresh(data + "-label");
      bool reached = true;
      for (auto& c : shot.commands) reached = reached && fresh.run(c);
      if (!reached || !fresh.run("goto " + label) || !fresh.run("wait 700")) {
        std::cerr << "storyboard: level " << lev << " label " << label << ": " << fresh.last() << "\n";
        ++failed;
        continue;
      }
      if (fresh.run("screenshot " + (outDir / ("level" + lev + "_" + label + ".png")).string())) ++written;
    }
  }
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(data + "-label");
  std::cout << "storyboard: wrote " << written << " PNGs to " << outDir.string()
            << (failed ? ", " + std::to_string(failed) + " shots failed" : std::string()) << "\n";
  return failed ? 1 : 0;
}

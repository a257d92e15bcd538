// A level's own playthrough script (levels/<x>/playthrough.khs) and the pieces its tests cut from it and read
// from its dumps.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_binary.h"

namespace kh {

// The playthrough script of the level in levels/`folder`; empty when there is none.
inline std::string levelPlaythrough(const std::string& folder) {
  std::ifstream in(std::filesystem::path(KEYHOLE_TEST_DIR) / ".." / "levels" / folder / "playthrough.khs");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The script up to and including the first line that starts with `line`, and what follows it.
inline std::string upTo(const std::string& script, const std::string& line) {
  auto at = script.find("\n" + line);
  if (at == std::string::npos) return "error: the playthrough has no line " + line + "\n";
  return script.substr(0, script.find('\n', at + 1) + 1);
}
inline std::string after(const std::string& script, const std::string& line) {
  return script.substr(upTo(script, line).size());
}
// The script up to the first line that starts with `line`, without it.
inline std::string before(const std::string& script, const std::string& line) {
  std::string s = upTo(script, line);
  return s.substr(0, s.rfind('\n', s.size() - 2) + 1);
}

// Runs `script` in a fresh data folder of its own, named after the test's `prefix` and `name`.
inline GameRun playIn(const std::string& prefix, const std::string& name, const std::string& script) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kh-" + prefix + "-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  GameRun r = playScript(dir, script, {}, true);
  fs::remove_all(dir);
  return r;
}

// Each slot's texts as "count/size" ("/" for an empty one).
inline std::vector<std::string> slotTexts(const nlohmann::json& level) {
  std::vector<std::string> out;
  for (auto& s : level["slotText"]) out.push_back(s["txt"].get<std::string>() + "/" + s["txt1"].get<std::string>());
  return out;
}

inline bool has(const nlohmann::json& list, const nlohmann::json& v) {
  for (auto& e : list)
    if (e == v) return true;
  return false;
}

// The dumps of a run and the other JSON lines it printed (inspections), each in order.
inline void split(const GameRun& r, std::vector<nlohmann::json>& dumps, std::vector<nlohmann::json>& inspects) {
  for (auto& l : r.lines) (l.contains("events") ? dumps : inspects).push_back(l);
}

// Script lines: `n` taps on `target`, each followed by a wait of `waitMs`.
inline std::string taps(const std::string& target, int n, int waitMs) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "tap " + target + "\nwait " + std::to_string(waitMs) + "\n";
  return out;
}

}  // namespace kh

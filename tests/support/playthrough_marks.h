// A level's playthrough script read with its marks: `# mark NAME {JSON}` lines give the state expected at that
// point (a part of the dump's `level` object), and a `# resume` line the calm point in the first room where a
// test may crash the game and resume the level from its save.
#pragma once

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_binary.h"

namespace kh {

struct PlaythroughMark {
  std::string name;
  nlohmann::json expected;  // keys of the dump's `level` object and their values
};

struct MarkedPlaythrough {
  int button = 0;                     // the level button the script opens (its first `tap SN`)
  std::string script;                 // the script with a `dump` after each mark
  std::string toResume, afterResume;  // the marked script cut at its `# resume` line (empty when it has none)
  std::vector<PlaythroughMark> marks; // in order
  std::vector<std::string> faults;    // marks that do not read
};

// The script with a `dump` after each mark that has none, its marks and its resume point. A mark's JSON may be
// left out: it then names its dump and checks nothing.
inline MarkedPlaythrough readMarks(const std::string& text) {
  MarkedPlaythrough p;
  static const std::regex mark(R"(#\s*mark\s+(\S+)\s*(\{.*\})?\s*)");
  static const std::regex button(R"(tap\s+S([0-9]+)\s*)");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string out;
  bool resumed = false;
  std::smatch m;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    out += line + "\n";
    if (!p.button && std::regex_match(line, m, button)) p.button = std::stoi(m[1]);
    if (std::regex_match(line, m, mark)) {
      auto expected = m[2].matched ? nlohmann::json::parse(m[2].str(), nullptr, false) : nlohmann::json::object();
      if (!expected.is_object()) p.faults.push_back("mark " + m[1].str() + ": not a JSON object");
      else p.marks.push_back({m[1].str(), expected});
      if (i + 1 >= lines.size() || lines[i + 1] != "dump") out += "dump\n";
    } else if (line.rfind("# resume", 0) == 0 && !resumed) {
      resumed = true;
      p.toResume = out;
      out.clear();
    }
  }
  if (resumed) p.afterResume = out;
  p.script = resumed ? p.toResume + out : out;
  return p;
}

// For each `dump` line of a script, whether it follows a mark line.
inline std::vector<bool> dumpsAfterMarks(const std::string& script) {
  std::vector<bool> out;
  std::istringstream in(script);
  std::string line;
  bool mark = false;
  static const std::regex markLine(R"(#\s*mark\s+\S+.*)");
  while (std::getline(in, line)) {
    if (line == "dump") out.push_back(mark);
    mark = std::regex_match(line, markLine);
  }
  return out;
}

// The dumps of a run of `script`, by the name of the mark just before their `dump` line; a dump with no mark
// before it is not named. A name given twice keeps its first dump.
using MarkedDumps = std::map<std::string, nlohmann::json>;
inline MarkedDumps dumpsByMark(const GameRun& run, const std::string& script) {
  MarkedDumps out;
  std::vector<nlohmann::json> dumps;
  for (const auto& l : run.lines)
    if (l.contains("events")) dumps.push_back(l);
  static const std::regex markLine(R"(#\s*mark\s+(\S+).*)");
  std::istringstream in(script);
  std::string line, name;
  std::size_t k = 0;
  std::smatch m;
  while (std::getline(in, line)) {
    if (line == "dump") {
      if (!name.empty() && k < dumps.size()) out.emplace(name, dumps[k]);
      ++k;
    }
    name = std::regex_match(line, m, markLine) ? m[1].str() : std::string();
  }
  return out;
}

// The keys of `expected` that `level` does not match, one text each; a group is compared on the members given.
inline std::vector<std::string> markMismatches(const nlohmann::json& expected, const nlohmann::json& level) {
  std::vector<std::string> out;
  for (auto& [key, want] : expected.items()) {
    const nlohmann::json& got = level.contains(key) ? level[key] : nlohmann::json();
    if (key == "groups" && want.is_object() && got.is_object()) {
      for (auto& [group, fields] : want.items())
        for (auto& [field, value] : fields.items())
          if (!got.contains(group) || got[group].value(field, nlohmann::json()) != value)
            out.push_back("groups." + group + "." + field + ": want " + value.dump() + ", got " +
                          (got.contains(group) ? got[group].value(field, nlohmann::json()).dump() : "nothing"));
    } else if (got != want) {
      out.push_back(key + ": want " + want.dump() + ", got " + got.dump());
    }
  }
  return out;
}

}  // namespace kh

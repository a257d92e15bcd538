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

// Each dump a marked script prints carries "mark": the mark it was taken for, or null.
inline MarkedPlaythrough readMarks(const std::string& text) {
  MarkedPlaythrough p;
  static const std::regex mark(R"(#\s*mark\s+(\S+)\s*(\{.*\})\s*)");
  static const std::regex button(R"(tap\s+S([0-9]+)\s*)");
  std::istringstream in(text);
  std::string line, out;
  bool resumed = false;
  std::smatch m;
  while (std::getline(in, line)) {
    out += line + "\n";
    if (!p.button && std::regex_match(line, m, button)) p.button = std::stoi(m[1]);
    if (std::regex_match(line, m, mark)) {
      auto expected = nlohmann::json::parse(m[2].str(), nullptr, false);
      if (!expected.is_object()) p.faults.push_back("mark " + m[1].str() + ": not a JSON object");
      else p.marks.push_back({m[1].str(), expected});
      out += "dump\n";
    } else if (line.rfind("# resume", 0) == 0 && !resumed) {
      resumed = true;
      p.toResume = out;
      out.clear();
    }
  }
  if (resumed) p.afterResume = out;
  p.script = p.toResume + out;
  if (!resumed) p.script = out;
  return p;
}

// The dumps of a run of a marked script at its marks, in order: a dump follows each mark line, so these are the
// dumps whose lines in the script came right after a mark. `all` is every dump of the run, `marksBefore[i]`
// whether dump i follows a mark.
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

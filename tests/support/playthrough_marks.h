// A level's playthrough script read with its marks: `# mark NAME {JSON}` lines give the state expected at that
// point (a part of the dump's `level` object), and a `# resume` line the calm point in the first room where a
// test may crash the game and resume the level from its save.
#pragma once

#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/game_binary.h"
#include "support/level_script.h"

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

// The playthrough broken off `waitMs` after its line `at` (`how`: "crash" or "restart"), the level opened again
// by the lines `open` and resumed from its save, then played on to its end: mark "start" is the level's start
// page after the break, "resumed" the room the save resumes in.
inline std::string resumedAt(const std::string& script, const std::string& at, int waitMs, const std::string& how,
                             const std::string& open) {
  return upTo(script, at) + "wait " + std::to_string(waitMs) + "\n" + how + "\n" + open + "# mark start\ndump\n" +
         kResumeScript + "# mark resumed\ndump\n" + after(script, at);
}

// After the break the start page offers the save, and the level resumes in the first room with its `keys` as
// they were at mark `before`.
inline void expectResumedAsAt(const MarkedDumps& d, const std::string& before, const std::vector<std::string>& keys) {
  const nlohmann::json& start = d.at("start")["level"];
  EXPECT_EQ(start["label"], "start");
  EXPECT_EQ(start["saved"], true);
  const nlohmann::json& was = d.at(before)["level"];
  const nlohmann::json& resumed = d.at("resumed")["level"];
  EXPECT_EQ(resumed["label"], "s1");
  for (const std::string& key : keys) EXPECT_EQ(resumed[key], was[key]) << key;
}

// How many lines a run prints: `dumps` and `inspects` exactly, where given, and at least `leastDumps` dumps.
struct Printing {
  std::optional<std::size_t> dumps = std::nullopt, inspects = std::nullopt;
  std::size_t leastDumps = 0;
};

// A test of one level (levels/`folder`), played through the real game from its playthrough script.
class LevelScriptTest : public ::testing::Test {
 protected:
  // `mark`, when given, is a line the tests cut the script at, which it must hold.
  explicit LevelScriptTest(const std::string& folder, const std::string& mark = {})
      : script(levelPlaythrough(folder)), folder_(folder), mark_(mark) {}
  void SetUp() override {
    ASSERT_TRUE(gameBinaryBuilt());
    ASSERT_FALSE(script.empty()) << "levels/" << folder_ << "/playthrough.khs is missing";
    if (!mark_.empty()) {
      ASSERT_NE(script.find("\n" + mark_), std::string::npos)
          << "levels/" << folder_ << "/playthrough.khs has no line " << mark_;
    }
  }

  // Plays `s` in a data folder of its own.
  GameRun play(const std::string& name, const std::string& s) const { return playIn("level" + folder_, name, s); }

  // Plays `s` into `run`, and its dumps and inspections into `dumps` and `inspects`: it must end well and print
  // what `printing` says, or the failure shows the run's output.
  ::testing::AssertionResult played(const std::string& name, const std::string& s, Printing printing = {}) {
    run = play(name, s);
    dumps.clear();
    inspects.clear();
    split(run, dumps, inspects);
    auto fault = [this](const std::string& what) { return ::testing::AssertionFailure() << what << "\n" << run.output; };
    if (run.rc != 0) return fault("the run ended with " + std::to_string(run.rc));
    if (printing.dumps && dumps.size() != *printing.dumps)
      return fault(std::to_string(dumps.size()) + " dumps, not " + std::to_string(*printing.dumps));
    if (printing.inspects && inspects.size() != *printing.inspects)
      return fault(std::to_string(inspects.size()) + " inspections, not " + std::to_string(*printing.inspects));
    if (dumps.size() < printing.leastDumps)
      return fault(std::to_string(dumps.size()) + " dumps, fewer than " + std::to_string(printing.leastDumps));
    return ::testing::AssertionSuccess();
  }

  // Plays `s` into `run` and its dumps by mark into `marks`: it must end well and print `lines` JSON lines.
  ::testing::AssertionResult playedMarks(const std::string& name, const std::string& s, std::size_t lines) {
    run = play(name, s);
    marks = dumpsByMark(run, s);
    if (run.rc != 0)
      return ::testing::AssertionFailure() << "the run ended with " << run.rc << "\n" << run.output;
    if (run.lines.size() != lines)
      return ::testing::AssertionFailure() << run.lines.size() << " lines, not " << lines << "\n" << run.output;
    return ::testing::AssertionSuccess();
  }

  std::string script;
  GameRun run;
  std::vector<nlohmann::json> dumps, inspects;
  MarkedDumps marks;

 private:
  std::string folder_, mark_;
};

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

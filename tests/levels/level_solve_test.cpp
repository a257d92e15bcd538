// The level checker's stricter checks and its solver, run as authors run them (build/levelcheck): the tiny
// fixture level broken in one place at a time fails with that place named; the shipped levels of the index
// pass and print the chain of steps that wins them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "level_engine/level_index.h"
#include "support/command.h"
#include "support/test_dir.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Checked {
  // Stays -1 when the command could not be run, which matches neither the 0 nor the 1 the tests
  // expect.
  int rc = -1;
  std::string output;
};

// Joins stderr to stdout, so a test finds the text it looks for whichever stream it was written
// to. The arguments go to the shell as they are, so callers put quotes round paths.
Checked levelcheck(const std::string& args) {
  Checked c;
  CommandRun r = runCommand(std::string("'") + KEYHOLE_BUILD_DIR + "/levelcheck' " + args + " 2>&1");
  c.output = r.output;
  if (r.status != -1) c.rc = WEXITSTATUS(r.status);
  return c;
}

// A file that cannot be opened leaves the text empty, and json::parse throws on empty text, so the
// test fails here instead of going on with an empty document.
json readJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

const fs::path kTiny = fs::path(KEYHOLE_TEST_DIR) / "fixtures/levels/tiny";

// The tiny level with `change` made to its document and `hints` as its hint pages, checked.
Checked checkTiny(const std::function<void(json&)>& change, const json& hints = readJson(kTiny / "hints-1.json")) {
  // The change is made to a copy read anew on each call and written to a test directory, so the
  // fixture stays as it is and no case sees another's break.
  fs::path dir = freshTestDir("solve");
  json doc = readJson(kTiny / "level-1.json");
  change(doc);
  // Each unnamed stream is destroyed at the end of its statement, which flushes and closes the
  // file before the checker reads it.
  std::ofstream(dir / "level-1.json") << doc.dump();
  std::ofstream(dir / "hints-1.json") << hints.dump();
  return levelcheck("--solve '" + (dir / "level-1.json").string() + "'");
}

// Returns a reference into the document, so an assignment through it edits the document itself;
// the document must therefore not be const.
json& game(json& doc) { return doc["root"]["children"][0]; }

// The empty change shows that the fixture passes when rewritten through checkTiny, so a failure in
// the broken cases comes from their change.
TEST(LevelSolve, TheTinyLevelIsWonByItsChain) {
  Checked c = checkTiny([](json&) {});
  EXPECT_EQ(c.rc, 0) << c.output;
  EXPECT_NE(c.output.find("step 1: s1: take item 1 (obj_mc1)"), std::string::npos) << c.output;
  EXPECT_NE(c.output.find("step 2: s1: go to s2"), std::string::npos) << c.output;
  EXPECT_NE(c.output.find("step 3: s2: drop item 1 on chest"), std::string::npos) << c.output;
}

TEST(LevelSolve, EachBreakFailsWithItsPlaceNamed) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    json hints;
    const char* fault;
  };
  const json hints = readJson(kTiny / "hints-1.json");
  const Case cases[] = {
      {"an item placed in no holder",
       [](json& d) {
         // The total goes up together with the new object, so the item is counted while no holder
         // gives it.
         game(d)["settings"]["totalObject"] = 2;
         game(d)["children"][1]["children"].push_back(
             {{"name", "obj_mc2"}, {"x", 300}, {"y", 100}, {"art", {{"rect", {-10, -10, 20, 20}}, {"fill", "#ffffff"}}}});
       },
       hints, "item 2 can never be taken"},
      {"a lock whose gate nothing sets",
       [](json& d) {
         // The lock's one target, 2, lies within its two symbols, so the gate seen_c9 is what
         // keeps it shut.
         game(d)["children"][1]["children"].push_back(
             {{"kind", "code_lock"}, {"name", "lock9"}, {"x", 100}, {"y", 60}, {"frames", 5}, {"labels", {{"end", 5}}},
              {"settings", {{"targets", {2}}, {"solved", "code_c9"}, {"gates", {"seen_c9"}}, {"symbols", {"A", "B"}},
                            {"layout", {{"x", 20}, {"y", 20}, {"size", 40}}}}}});
       },
       hints, "lock lock9 (code_c9) can never open"},
      {"a chest that takes an item no one has",
       [](json& d) { game(d)["children"][1]["children"][1]["settings"]["item"] = 1; game(d)["settings"]["drops"] = json::array(); },
       hints, "the win page can never be reached"},
      {"a hint page for a scene the level lacks", [](json&) {},
       json::parse(R"({"pages": [{"label": "s7", "title": "Gone", "steps": ["Look."]}]})"),
       "a hint page for \"s7\", which is no label of the level"},
      {"clues set on a frame with no scene",
       [](json& d) { game(d)["settings"]["clues"] = {{"18", {1}}}; }, hints, "frame 18 holds no scene of the level"},
  };
  for (const Case& c : cases) {
    Checked r = checkTiny(c.change, c.hints);
    // Exactly 1 is asked for, not just any failure: a checker that could not be run gives -1 and
    // must not pass for a fault found.
    EXPECT_EQ(r.rc, 1) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find(c.fault), std::string::npos) << c.what << "\n" << r.output;
  }
}

// The same fixture is checked twice, first as it stands and then with a goal that cannot be met.
TEST(LevelSolve, ABalanceOpensWithTheFewestItemsThatMeetItsGoalAndNeverWithoutOne) {
  const fs::path scales = fs::path(KEYHOLE_TEST_DIR) / "fixtures/levels/balance/level.json";
  Checked c = levelcheck("--solve '" + scales.string() + "'");
  EXPECT_EQ(c.rc, 0) << c.output;
  EXPECT_NE(c.output.find("s1: balance scales with item 1 right, item 2 right, item 3 left"), std::string::npos)
      << c.output;

  fs::path dir = freshTestDir("solve-balance");
  json doc = readJson(scales);
  // With 4 asked for on both sides no placing of the items opens the scales. The fault carries on
  // to what lies behind them, so item 4 is reported as well as the lock.
  game(doc)["children"][0]["children"][2]["settings"]["goal"] = {{"left", 4}, {"right", 4}};
  std::ofstream(dir / "level.json") << doc.dump();
  c = levelcheck("--solve '" + (dir / "level.json").string() + "'");
  EXPECT_EQ(c.rc, 1) << c.output;
  EXPECT_NE(c.output.find("lock scales (code_c1) can never open"), std::string::npos) << c.output;
  EXPECT_NE(c.output.find("item 4 can never be taken"), std::string::npos) << c.output;
}

// The index is read first, and the test stops there if that fails, since the loop dereferences the
// result. Inside the loop the checks are EXPECTs, so one bad level does not hide the others.
TEST(LevelSolve, EveryLevelOfTheIndexIsWonWithEveryItemAndLock) {
  std::string error;
  auto index = readLevelIndex(fs::path(KEYHOLE_TEST_DIR) / "../levels/index.json", error);
  ASSERT_TRUE(index) << error;
  for (const LevelEntry& e : index->distinctLevels()) {
    Checked c = levelcheck("--solve --shipped '" + index->documentOf(e).string() + "'");
    // The index says what the document says: the title level select shows and the loop the level plays.
    json doc = readJson(index->documentOf(e));
    // A reference into doc, which has to outlive it; doc is not const because game() takes it by
    // plain reference.
    const json& settings = game(doc)["settings"];
    EXPECT_EQ(settings.value("title", ""), e.title) << e.folder;
    // A level that names no music counts as playing "bgsnd", so its index entry must say "bgsnd"
    // too.
    EXPECT_EQ(settings.value("music", "bgsnd"), e.music) << e.folder;
    EXPECT_EQ(c.rc, 0) << e.folder << "\n" << c.output;
    // Exit code 0 alone would not show that a solution was printed, so the chain's first step,
    // taken in s1, is looked for too.
    EXPECT_NE(c.output.find(": step 1: s1: "), std::string::npos) << e.folder << "\n" << c.output;
  }
}

}  // namespace
}  // namespace kh

/*
 * Runs the level checks on the fixture level, first as it stands and then with one fault at a time
 * edited into its parsed JSON. The test class reads the document and registers the kinds before
 * each test, and its accessors return references, so an edit lands in the document the check is
 * given. Each case pairs a small editing function with the fault text it must bring. The document
 * is put back before the next case, so faults never add up, and the level on disk is not touched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "fixture_kinds.h"
#include "harness.h"
#include "level_engine/level_check.h"
#include "level_engine/level_kinds.h"

namespace kh {
namespace {

using nlohmann::json;

// The members are public because the case functions reach them through a plain LevelCheck
// reference, which protected access would not allow from a test body.
class LevelCheck : public ::testing::Test {
 public:
  KindRegistry kinds;
  json doc;
  // The fixture's own folder goes to the checks along with the document, so the art it names is
  // looked for beside the real file even when the JSON was edited in memory.
  std::filesystem::path folder = std::filesystem::path(EngineRun::fixturePath()).parent_path();
  void SetUp() override {
    // The bar test calls SetUp again on the same registry, so registering a kind twice must stay
    // harmless.
    registerEngineKinds(kinds);
    registerFixtureKinds(kinds);
    std::ifstream in(EngineRun::fixturePath());
    doc = json::parse(in);
  }
  // The game clip is the root's first child, which is why the expected places below begin with
  // root.children[0].
  json& game() { return doc["root"]["children"][0]; }
  json& settings() { return game()["settings"]; }
};

// Comparing with an empty list, not just asking whether it is empty, makes a failure print the
// faults.
TEST_F(LevelCheck, FixtureLevelIsSound) { EXPECT_EQ(checkLevel(doc, folder, kinds), std::vector<std::string>{}); }

TEST_F(LevelCheck, WhatTakesTapsOrIsAClueMustStayClearOfTheBars) {
  EXPECT_EQ(checkBarZones(doc, folder, kinds), std::vector<std::string>{}) << "the fixture level keeps clear";
  struct Case {
    std::function<void(LevelCheck&)> move;
    const char* expect;
  };
  const Case cases[] = {
      {[](LevelCheck& t) { t.game()["children"][1]["children"][4]["x"] = 100; },
       "scene s2: room2.arw64 takes taps under the shell's option bar"},
      {[](LevelCheck& t) { t.game()["children"][0]["children"][2]["y"] = 450; },
       "scene s1: room1.arw2 takes taps under the advert banner"},
      {[](LevelCheck& t) { t.game()["children"][6]["children"][2]["art"]["box"] = json::array({400, 436, 300, 40}); },
       "scene s44: inner44.clue is a clue picture under the advert banner"},
  };
  for (const Case& c : cases) {
    // Parses the file afresh to undo the last case's move; without it the second case would report
    // two faults and fail the count.
    SetUp();
    c.move(*this);
    auto faults = checkBarZones(doc, folder, kinds);
    // Exactly one fault is due because the unmoved level has none; the assertion also guards the
    // read of faults[0].
    ASSERT_EQ(faults.size(), 1u) << c.expect;
    EXPECT_EQ(faults[0], c.expect);
  }
}

TEST_F(LevelCheck, BrokenReferencesAreNamedWithTheirPlace) {
  // Here expect is only a fragment, searched for in all the faults joined together, since one edit
  // may upset more than one rule.
  struct Case {
    std::function<void(LevelCheck&)> breakIt;
    const char* expect;
  };
  // Several values sit one step past what is allowed: clue 71 against a range of 1 to 70, s44 on
  // frame 80 where 79 is required, s92 on 78 where 77 is. Others have the wrong JSON type, such as
  // a number for a kind or a text for drops, and must come back as faults, not as an exception
  // that ends the test.
  std::vector<Case> cases = {
      {[](LevelCheck& t) { t.settings()["drops"][0]["target"] = "nothing"; },
       "root.children[0].settings.drops[0]: target \"nothing\" is not placed"},
      {[](LevelCheck& t) { t.settings()["drops"][1]["scene"] = "s9"; },
       "settings.drops[1]: label \"s9\" is not a label"},
      {[](LevelCheck& t) { t.settings()["closeUps"][0]["item"] = 9; }, "settings.closeUps[0]: item 9 is not 1 to"},
      {[](LevelCheck& t) { t.settings()["closeUps"][0]["window"] = "s12"; }, "a close-up opens an inner window"},
      {[](LevelCheck& t) { t.settings()["totalObject"] = 60; }, "totalObject must be"},
      {[](LevelCheck& t) { t.settings()["clues"]["29"] = json::array({1}); },
       "settings.clues.29: frame 29 is not a scripted scene frame"},
      {[](LevelCheck& t) { t.settings()["clues"]["18"] = json::array({71}); }, "clue 71 is not 1 to 70"},
      {[](LevelCheck& t) { t.game()["labels"]["s44"] = 80; }, "\"s44\" must be on frame 79"},
      {[](LevelCheck& t) { t.game()["labels"]["s92"] = 78; }, "\"s92\" must be on frame 77"},
      {[](LevelCheck& t) { t.game()["children"][0]["children"][2]["name"] = "arw7"; },
       "root.children[0].children[0].children[2]: label \"s7\" is not a label"},
      {[](LevelCheck& t) { t.game()["children"][0]["children"][4]["children"][0]["name"] = "obj_mc12"; },
       "children[4].children[0]: world item obj_mc12 names no item"},
      {[](LevelCheck& t) { t.settings()["items"]["3"] = json{{"svg", "missing.svg"}, {"box", {0, 0, 1, 1}}}; },
       "art file not found"},
      {[](LevelCheck& t) { t.settings()["groups"][0]["group"] = "zull"; }, "unknown group \"zull\""},
      {[](LevelCheck& t) { t.game()["children"][0]["kind"] = 5; }, "document: "},
      {[](LevelCheck& t) { t.settings()["drops"] = "none"; }, "drops must be a list"},
      {[](LevelCheck& t) { t.settings()["captions"] = json{{"scenes", {{"s9", {{"refused", "No."}}}}}}; },
       "settings.captions.scenes: label \"s9\" is not a label"},
      {[](LevelCheck& t) { t.settings()["captions"] = json{{"things", {{"ghost", {{"needs", "Boo."}}}}}}; },
       "settings.captions.things: \"ghost\" is not placed"},
      {[](LevelCheck& t) { t.settings()["captions"] = json{{"refused", std::string(60, 'x')}}; },
       "captions.refused: a caption must be a text of 1 to"},
      {[](LevelCheck& t) { t.settings()["captions"] = json{{"things", {{"box1", {{"said", "Hm."}}}}}}; },
       "captions.things.box1.said: unknown caption"},
      {[](LevelCheck& t) { t.settings()["captions"] = json{{"needs", ""}}; }, "captions.needs: a caption must be"},
      {[](LevelCheck& t) { t.settings()["names"] = json{{"9", "Ninth"}}; }, "settings.names.9: a name's key must be"},
      {[](LevelCheck& t) { t.settings()["looks"] = json{{"9", json::array()}}; }, "settings.looks.9: a look's key must be"},
      {[](LevelCheck& t) { t.settings()["looks"] = json::parse(R"({"1": [{"when": ["h99"], "art": {"rect": [0, 0, 4, 4]}}]})"); },
       "looks.1[0].when: when must list flags of the level's families"},
      {[](LevelCheck& t) { t.settings()["looks"] = json::parse(R"({"1": [{"when": "h1", "art": {"rect": [0, 0, 4, 4]}}]})"); },
       "looks.1[0].when: when must list flags"},
      {[](LevelCheck& t) { t.settings()["looks"] = json::parse(R"({"1": [{"when": ["h1"]}]})"); },
       "looks.1[0]: a look must be {\"when\""},
      {[](LevelCheck& t) { t.settings()["looks"] = json::parse(R"({"1": [{"when": ["h1"], "art": {"svg": "gone.svg", "box": [0, 0, 4, 4]}}]})"); },
       "art file not found"},
      {[](LevelCheck& t) {
         // Both edits are needed: the look itself is well formed, and the fault comes from item 2
         // no longer having a picture in items.
         t.settings()["items"].erase("2");
         t.settings()["looks"] = json::parse(R"({"2": [{"when": ["h1"], "art": {"rect": [0, 0, 4, 4]}}]})");
       },
       "settings.looks.2: item 2 has looks but no picture in items"},
  };
  // A copy of the sound document, assigned back before each edit, saves reading the file again.
  json original = doc;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    doc = original;
    cases[i].breakIt(*this);
    auto faults = checkLevel(doc, folder, kinds);
    std::string all;
    for (auto& f : faults) all += f + "\n";
    // The case number and the full list of faults are printed on failure, as the fragment alone
    // would not show which edit went unnoticed.
    EXPECT_NE(all.find(cases[i].expect), std::string::npos) << "case " << i << ":\n" << all;
  }
}

}  // namespace
}  // namespace kh

// Level A, the lakeside cabin, played through the real game and its headless driver by the level's playthrough
// script (levels/a/playthrough.khs: taps, drags and waits only) from the title page through every lock, board
// and door to the win page and play-again; a second game that restarts the application in the middle, resumes
// from the level's save and finishes; and an edge case of the lantern's panes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/level_script.h"
#include "support/playthrough_marks.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Level select, level 1, its start page.
const std::string kOpenLevel = openLevelScript(1);
// The playthrough script's mark after the trunk, back in the first room.
const std::string kMidway = "# Midway.";

json inv(const char* s) { return json::parse(s); }

json slots(std::initializer_list<std::pair<const char*, const char*>> texts) {
  json a = json::array();
  for (auto& [txt, txt1] : texts) a.push_back({{"txt", txt}, {"txt1", txt1}});
  return a;
}

// The dumps of the first half, checked in both runs.
void checkFirstHalf(const MarkedDumps& d) {
  const json& taken = d.at("taken")["level"];
  EXPECT_EQ(taken["label"], "s3");
  EXPECT_EQ(taken["t"], inv("[1, 2, 3, 5, 6, 7, 8, 9, 11]"));
  EXPECT_EQ(taken["door"], inv("[1]"));
  EXPECT_EQ(taken["code_c"], inv("[1]"));
  EXPECT_EQ(taken["seen_c"], inv("[1, 4, 5, 6, 7, 10]")) << "the loft shows the calendar's numbers";
  EXPECT_EQ(taken["inventory"], inv("[[2, 1, 3], [6, 5, 9, 7, 8], [11]]"));
  EXPECT_EQ(taken["slotText"], slots({{"3", "4"}, {"5", "5"}, {"1", "2"}}));
  EXPECT_EQ(taken["groups"]["bull"]["Count"], 5);

  const json& window = d.at("window")["level"];
  EXPECT_EQ(window["label"], "s44");
  EXPECT_EQ(window["innerWindow"], true);
  EXPECT_EQ(d.at("window")["events"]["sounds"], inv(R"(["drag"])"));

  // Four panes in: the lantern's slot counts the one pane still held, as every group's slot does.
  const json& four = d.at("four-panes")["level"];
  EXPECT_EQ(four["inventory"], inv("[[2, 1, 3], [5], [11]]"));
  EXPECT_EQ(four["slotText"], slots({{"3", "4"}, {"1", "5"}, {"1", "2"}}));
  EXPECT_EQ(four["groups"]["bull"]["Count"], 5) << "the group's own counter is the rules', and stays";
  EXPECT_EQ(four["h"], inv("[6, 7, 8, 9]"));

  // The fifth: the group is cleared and the lit lantern (item 14) is in the inventory.
  const json& lit = d.at("lit")["level"];
  EXPECT_EQ(lit["inventory"], inv("[[2, 1, 3], [11], [14]]"));
  EXPECT_EQ(lit["groups"]["bull"], json({{"Count", 0}, {"Pos", 0}, {"Var", 0}, {"num", 0}}));
  EXPECT_TRUE(has(lit["seen_c"], 2));
  EXPECT_EQ(lit["h"], inv("[5, 6, 7, 8, 9]"));

  const json& refused = d.at("refused");
  EXPECT_EQ(refused["level"]["label"], "s44");
  EXPECT_EQ(refused["level"]["inventory"], lit["inventory"]);
  EXPECT_EQ(refused["events"]["sounds"], inv(R"(["drag", "dropfail"])"));
  const json& closeUp = d.at("close-up");
  EXPECT_EQ(closeUp["level"]["label"], "s44");
  EXPECT_EQ(closeUp["events"]["sounds"], inv(R"(["drag"])"));
  const json& closed = d.at("closed")["level"];
  EXPECT_EQ(closed["label"], "s3") << "closing the window goes back to where it was opened";
  EXPECT_EQ(closed["inventory"], lit["inventory"]);

  // The symbol drawer opens on the lantern's code, uses the lantern up and gives the fourth piece of the trunk.
  const json& drawer = d.at("drawer")["level"];
  EXPECT_EQ(drawer["label"], "s26");
  EXPECT_EQ(drawer["code_c"], inv("[1, 2]"));
  EXPECT_EQ(drawer["inventory"], inv("[[2, 1, 3, 4], [11]]"));
  EXPECT_EQ(drawer["slotText"], slots({{"4", "4"}, {"1", "2"}}));

  const json& first = d.at("first")["level"];
  EXPECT_EQ(first["slotText"], slots({{"3", "4"}, {"1", "2"}}));
  const json& trunk = d.at("trunk")["level"];
  EXPECT_EQ(trunk["inventory"], inv("[[11]]")) << "the trunk gives nothing back";
  EXPECT_EQ(trunk["groups"]["cull"]["Count"], 0);
  EXPECT_EQ(trunk["h"], inv("[1, 2, 3, 4, 5, 6, 7, 8, 9]"));
  EXPECT_TRUE(has(trunk["seen_c"], 3));
}

void checkSecondHalf(const MarkedDumps& d) {
  const json& box = d.at("box")["level"];
  EXPECT_EQ(box["label"], "s25");
  EXPECT_EQ(box["code_c"], inv("[1, 2, 3]"));
  EXPECT_EQ(box["inventory"], inv("[[13]]"));
  EXPECT_EQ(box["groups"]["dull"]["Count"], 0);

  const json& cupboard = d.at("cupboard")["level"];
  EXPECT_EQ(cupboard["code_c"], inv("[1, 2, 3, 8]"));
  EXPECT_EQ(cupboard["inventory"], inv("[[13]]")) << "the dice lock takes nothing from the column";
  EXPECT_TRUE(has(cupboard["seen_c"], 9));

  const json& lamp = d.at("lamp")["level"];
  EXPECT_EQ(lamp["inventory"], json::array());
  EXPECT_TRUE(has(lamp["h"], 12) && has(lamp["h"], 13));
  EXPECT_FALSE(has(lamp["seen_c"], 11)) << "the notes are not read before they are tapped";
  EXPECT_TRUE(has(d.at("notes")["level"]["seen_c"], 11));

  const json& won = d.at("won");
  EXPECT_EQ(won["level"]["label"], "gover");
  EXPECT_EQ(won["level"]["code_c"], inv("[1, 2, 3, 8, 10, 11]"));
  bool win = false;
  for (auto& s : won["events"]["sounds"]) win = win || s == "win";
  EXPECT_TRUE(win);

  const json& again = d.at("again")["level"];
  EXPECT_EQ(again["label"], "start");
  EXPECT_EQ(again["t"], json::array());
  EXPECT_EQ(again["inventory"], json::array());
  EXPECT_EQ(again["saved"], false);
}

class LevelAPlaythrough : public LevelScriptTest {
 protected:
  LevelAPlaythrough() : LevelScriptTest("a", kMidway) {}
};

TEST_F(LevelAPlaythrough, FromTheTitlePageToTheWinPageAndPlayAgain) {
  ASSERT_TRUE(playedMarks("full", script + "store level 1\n", 17));
  checkFirstHalf(marks);
  checkSecondHalf(marks);
  EXPECT_EQ(run.lines.back(), json::object()) << "the win leaves no save";
}

TEST_F(LevelAPlaythrough, RestartsMidwayResumesAndFinishes) {
  // After the trunk, one more save falls (every 1.2 s); then the application is closed and made again.
  ASSERT_TRUE(playedMarks("resume", resumedAt(script, kMidway, 1300, "restart", kOpenLevel), 18));
  checkFirstHalf(marks);
  // Resumed: in the first room with every flag, the groups and the inventory as they were.
  expectResumedAsAt(marks, "trunk", {"slotText", "t", "h", "seen_c", "code_c", "groups"});
  EXPECT_EQ(marks.at("resumed")["level"]["inventory"], inv("[[11]]"));
  checkSecondHalf(marks);
}

TEST_F(LevelAPlaythrough, FourPanesAreDraggedNotOpenedAndEveryDropIsRefused) {
  // Panes 6, 9, 7 and 8 share one slot; without the fifth a press drags one, and it goes back to the slot.
  GameRun r = play("four", kOpenLevel + kNewGameScript +
                           "tap pMc14\nwait 10\ntap obj_mc6\nwait 800\ntap bck_btn\nwait 10\n"
                           "tap arw2\nwait 10\ntap obj_mc9\nwait 1300\n"
                           "tap pMc18\nwait 10\ntap obj_mc7\nwait 800\ntap bck_btn\nwait 10\n"
                           "tap arw3\nwait 10\ntap pMc22\nwait 10\ntap obj_mc8\nwait 800\ndump\n"
                           "tap ref1\nwait 10\ndump\n"
                           "drag ref1 200,265\nwait 10\ndump\n");
  ASSERT_EQ(r.rc, 0) << r.output;
  ASSERT_EQ(r.lines.size(), 3u) << r.output;
  EXPECT_EQ(r.lines[0]["level"]["inventory"], inv("[[6, 9, 7, 8]]"));
  EXPECT_EQ(r.lines[0]["level"]["slotText"], slots({{"4", "5"}}));
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(r.lines[i]["level"]["label"], "s22");
    EXPECT_EQ(r.lines[i]["level"]["inventory"], inv("[[6, 9, 7, 8]]"));
    EXPECT_EQ(r.lines[i]["level"]["h"], json::array());
    EXPECT_EQ(r.lines[i]["events"]["sounds"], inv(R"(["drag", "dropfail"])"));
  }
}

}  // namespace
}  // namespace kh

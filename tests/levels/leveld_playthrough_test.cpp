// Level D, the night train: the edge cases of its own puzzles, each played from the start of the level's
// playthrough script (levels/d/playthrough.khs) up to where it matters. (The whole script, crashed midway and
// resumed, is played by the playthrough marks test.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/level_script.h"

namespace kh {
namespace {

using nlohmann::json;

GameRun play(const std::string& name, const std::string& script) { return playIn("leveld", name, script); }

const json& last(const GameRun& r) {
  static const json none;
  return r.lines.empty() ? none : r.lines.back()["level"];
}

std::string taps(const std::string& target, int n) { return kh::taps(target, n, 50); }

const std::string kLevers = taps("D_lock_c3.b1", 2) + taps("D_lock_c3.b3", 3) + taps("D_lock_c3.b4", 1) + "wait 1500\n";

TEST(LevelD, TheLeversStayShutUntilTheFusesTheFireAndTheBrakeAreSeenTo) {
  const std::string script = levelPlaythrough("d");
  ASSERT_FALSE(script.empty());
  // In the cab with everything held but nothing fitted: the letter's code on the levers opens nothing.
  GameRun early = play("levers-early", before(script, "tap pMc28") + "tap pMc31\nwait 50\n" + kLevers + "dump\n");
  ASSERT_EQ(early.rc, 0) << early.output;
  EXPECT_EQ(last(early)["label"], "s31");
  EXPECT_FALSE(has(last(early)["code_c"], 3)) << early.output;
  // Everything fitted, the same code then starts the train.
  GameRun ready = play("levers-ready", before(script, "tap pMc31") + "tap pMc31\nwait 50\n" + kLevers + "wait 3000\ndump\n");
  ASSERT_EQ(ready.rc, 0) << ready.output;
  EXPECT_EQ(last(ready)["label"], "gover");
}

TEST(LevelD, TheTorchLightsInTheOpenCabinetAndGoesToTheColumnAsOneItemThatDrags) {
  const std::string script = levelPlaythrough("d");
  // Before the wash cabinet is opened: the battery from the bar, let go on the shut door, reaches no torch.
  std::string battery = before(script, "tap pMc15") +
                        "tap arw2\nwait 800\ntap pMc22\nwait 50\ntap obj_mc15\nwait 1300\ntap bck_btn\nwait 50\n"
                        "tap arw1\nwait 800\ntap pMc15\nwait 50\n";
  GameRun r = play("torch", battery + "drag panel_mc.obj15 D_door1.leaf\nwait 1200\ndump\n" +
                                "tap D_door1.leaf\nwait 900\ndrag panel_mc.obj15 board_torch\nwait 1200\n"
                                "tap obj_mc6\nwait 1300\ntap panel_mc.obj6\nwait 300\ndump\n");
  ASSERT_EQ(r.rc, 0) << r.output;
  ASSERT_GE(r.lines.size(), 2u) << r.output;
  const json& shut = r.lines[r.lines.size() - 2]["level"];
  EXPECT_FALSE(has(shut["h"], 15)) << shut;
  EXPECT_TRUE(has(shut["t"], 15)) << "the battery is still held";
  // Open, the torch takes it and lights; taken, it is one item, and a press on it opens nothing.
  const json& lit = last(r);
  EXPECT_TRUE(has(lit["h"], 15));
  EXPECT_TRUE(has(lit["inventory"], json::array({6}))) << lit;
  EXPECT_FALSE(has(lit["inventory"], json::array({15}))) << lit;
  EXPECT_EQ(lit["innerWindow"], false) << "the lit torch has no close-up, so it drags";
}

// Once the wash cabinet's door is open it takes no more taps, so what stands behind it has its say: the soap, the
// towel and the torch's tail cap each answer a tap with their own words.
TEST(LevelD, TheThingsInTheOpenCabinetSayTheirWords) {
  const std::string script = levelPlaythrough("d");
  std::string say;
  for (const char* thing : {"soap", "towel", "cap"})
    say += std::string("tap ") + thing + "\nwait 20\ninspect bubble.txt\nwait 2700\n";
  GameRun r = play("cabinet-words", before(script, "tap pMc15") + "tap pMc15\nwait 50\ntap D_door1.leaf\nwait 900\n" + say);
  ASSERT_EQ(r.rc, 0) << r.output;
  std::vector<std::string> said;
  for (const json& line : r.lines)
    if (line.contains("text")) said.push_back(line["text"]);
  EXPECT_EQ(said, (std::vector<std::string>{"A bar of soap. Nothing hides under it.", "A clean towel, neatly folded.",
                                            "The torch's tail cap: a battery goes in first."}))
      << r.output;
}

// A lock gated on a clue opens for a player who read the clue in any view that shows it readably.
TEST(LevelD, TheBellsAndTheTillOpenForCluesReadInTheRoomAndOnTheTable) {
  const std::string script = levelPlaythrough("d");
  std::string order = taps("D_count_c4.c1", 2) + taps("D_count_c4.c2", 4) + taps("D_count_c4.c3", 1) +
                      taps("D_count_c4.c4", 3) + "wait 1000\ndump\n";
  // The order pad read on the table only, its own close-up never opened.
  GameRun bells = play("bells-table", before(script, "tap pMc18") + "tap bck_btn\nwait 50\ntap pMc19\nwait 50\n" + order);
  ASSERT_EQ(bells.rc, 0) << bells.output;
  EXPECT_TRUE(has(last(bells)["code_c"], 4)) << last(bells);
  // The dining car's clock read on the wall only, its close-up never opened.
  std::string till = taps("D_lock_c2.b1", 1) + taps("D_lock_c2.b2", 1) + taps("D_lock_c2.b3", 4) + "wait 1200\ndump\n";
  GameRun clock = play("till-room", before(script, "tap pMc21") + "tap pMc20\nwait 50\n" + till);
  ASSERT_EQ(clock.rc, 0) << clock.output;
  EXPECT_TRUE(has(last(clock)["code_c"], 2)) << last(clock);
}

TEST(LevelD, ThePicturePuzzleResumesWhereItsTilesWereLeft) {
  const std::string script = levelPlaythrough("d");
  // Five of the fourteen slides, a crash after the periodic save, then the other nine after the resume.
  const std::string slides = "tap D_slide_c5.t";
  std::string upToPuzzle = upTo(script, "tap pMc16") + "wait 50\n";
  std::string first, rest;
  int k = 0;
  for (int t : {6, 2, 3, 6, 8, 5, 2, 3, 6, 8, 5, 2, 3, 6})
    (k++ < 5 ? first : rest) += slides + std::to_string(t) + "\nwait 200\n";
  GameRun r = play("puzzle", upToPuzzle + first + "wait 1300\ncrash\n" + openLevelScript(4) + kResumeScript +
                                 "tap pMc16\nwait 700\n" + rest + "wait 1200\ndump\n");
  ASSERT_EQ(r.rc, 0) << r.output;
  EXPECT_EQ(last(r)["label"], "s16");
  EXPECT_TRUE(has(last(r)["code_c"], 5)) << "the resumed tiles were where the first five slides left them";
  EXPECT_EQ(last(r)["tiles"]["D_slide_c5"], json::parse("[1, 2, 3, 4, 5, 6, 7, 8, 0]"));
}

TEST(LevelD, ABellRungTooOftenSpoilsTheVisitUntilTheBellsAreLeft) {
  const std::string script = levelPlaythrough("d");
  std::string toBells = upTo(script, "tap pMc19") + "wait 50\n";
  std::string order = taps("D_count_c4.c1", 2) + taps("D_count_c4.c2", 4) + taps("D_count_c4.c3", 1) +
                      taps("D_count_c4.c4", 3) + "wait 1000\n";
  GameRun r = play("bells", toBells + taps("D_count_c4.c1", 3) + order + "dump\n" + "tap bck_btn\nwait 800\n" +
                                "tap pMc19\nwait 800\n" + order + "dump\n");
  ASSERT_EQ(r.rc, 0) << r.output;
  ASSERT_GE(r.lines.size(), 2u) << r.output;
  EXPECT_FALSE(has(r.lines[r.lines.size() - 2]["level"]["code_c"], 4)) << "three teas for two";
  EXPECT_TRUE(has(last(r)["code_c"], 4)) << "rung right on a fresh visit";
}

}  // namespace
}  // namespace kh

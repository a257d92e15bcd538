// Level D, the night train: the edge cases of its own puzzles, each played from the start of the level's
// playthrough script (levels/d/playthrough.khs) up to where it matters. (The whole script, crashed midway and
// resumed, is played by the playthrough marks test.)
#include <gtest/gtest.h>

#include <string>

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

TEST(LevelD, TheTorchIsUsedUpOnlyOnceItsLitTorchIsTaken) {
  const std::string script = levelPlaythrough("d");
  // The battery goes in; the window is closed before the lit torch is taken: the torch stays in the column.
  std::string upToBattery = upTo(script, "drag panel_mc.obj15 board_torch") + "wait 1200\n";
  GameRun closed = play("torch", upToBattery + "tap close_btn\nwait 300\ndump\n" +
                                     "tap panel_mc.pre_mc\nwait 400\ntap panel_mc.obj6\nwait 300\n" +
                                     "tap obj_mc16\nwait 1300\ntap close_btn\nwait 300\ndump\n");
  ASSERT_EQ(closed.rc, 0) << closed.output;
  ASSERT_GE(closed.lines.size(), 2u) << closed.output;  // after the script's own dumps
  const json& before = closed.lines[closed.lines.size() - 2]["level"];
  EXPECT_TRUE(has(before["h"], 15)) << "the battery is in";
  EXPECT_TRUE(has(before["t"], 6));
  EXPECT_FALSE(has(before["t"], 16));
  EXPECT_TRUE(has(before["inventory"], json::array({6}))) << before;
  // Opened again, it gives the lit torch, and only then is the torch used up.
  const json& after = closed.lines.back()["level"];
  EXPECT_TRUE(has(after["inventory"], json::array({16}))) << after;
  EXPECT_FALSE(has(after["inventory"], json::array({6}))) << after;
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

// Level B, the lighthouse, played through the real game and its headless driver: the level's own playthrough
// script (levels/b/playthrough.khs, taps, drags and waits only) from level button 2 to the win page and
// play-again; the same game crashed halfway, resumed and finished; and the level's edge cases, each played from
// the start of the script up to where it matters.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/level_script.h"
#include "support/playthrough_marks.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Slots = std::vector<std::string>;

const std::string kHalfway = "# halfway";

json list(const char* s) { return json::parse(s); }

std::string taps(const std::string& target, int n) { return kh::taps(target, n, 10); }

// Presses each button of a cycling lock until it shows its target frame (buttons start on frame 1).
std::string dial(const std::string& lock, const std::vector<int>& targets) {
  std::string s;
  for (std::size_t i = 0; i < targets.size(); ++i) s += taps(lock + ".b" + std::to_string(i + 1), targets[i] - 1);
  return s;
}

// The dumps up to the halfway mark: the clock and its leaf, the three lamp glasses on their shared slot, the
// ladder, the signal box and the blue tin used up in their windows.
void checkFirstHalf(const MarkedDumps& d) {
  EXPECT_EQ(d.at("cupboard")["level"]["door"], list("[1]")) << "the cupboard is open";
  EXPECT_EQ(d.at("cupboard")["level"]["seen_c"], list("[1, 4, 5]"));
  EXPECT_EQ(d.at("cupboard")["level"]["inventory"], list("[[1], [6]]"));
  EXPECT_EQ(d.at("leaf")["level"]["h"], list("[1]"));
  EXPECT_TRUE(has(d.at("leaf")["level"]["seen_c"], 2)) << "the leaf has fallen";
  EXPECT_EQ(d.at("leaf")["level"]["inventory"], list("[[6], [2]]"));

  // The three glasses share one slot, which counts those still held as each is placed.
  EXPECT_EQ(d.at("glasses-3")["level"]["inventory"], list("[[6], [3], [9, 10, 11], [12], [4]]"));
  EXPECT_EQ(slotTexts(d.at("glasses-3")["level"]), (Slots{"/", "/", "3/3", "1/3", "/"}));
  EXPECT_EQ(d.at("glasses-3")["level"]["code_c"], list("[3, 7]"));
  EXPECT_EQ(d.at("glasses-3")["level"]["seen_c"], list("[1, 2, 3, 4, 5, 6, 7]"));
  EXPECT_EQ(d.at("glasses-2")["level"]["inventory"], list("[[6], [3], [9, 10], [12], [4]]")) << "the blue glass was on top";
  EXPECT_EQ(slotTexts(d.at("glasses-2")["level"]), (Slots{"/", "/", "2/3", "1/3", "/"}));
  EXPECT_EQ(slotTexts(d.at("glasses-1")["level"]), (Slots{"/", "/", "1/3", "1/3", "/"}));
  EXPECT_EQ(d.at("glasses-placed")["level"]["inventory"], list("[[6], [3], [12], [4]]")) << "the last glass placed, the slot is gone";
  EXPECT_EQ(slotTexts(d.at("glasses-placed")["level"]), (Slots{"/", "/", "1/3", "/"}));
  EXPECT_EQ(d.at("glasses-placed")["level"]["seen_c"], list("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]"));

  EXPECT_EQ(d.at("ladder")["level"]["label"], "s1");
  EXPECT_TRUE(has(d.at("ladder")["level"]["h"], 4) && has(d.at("ladder")["level"]["seen_c"], 12)) << "the ladder is down";
  EXPECT_EQ(d.at("crate")["level"]["inventory"], list("[[3], [12, 13], [17]]"));
  EXPECT_EQ(slotTexts(d.at("crate")["level"]), (Slots{"/", "2/3", "/"}));

  // The signal box opens its window, is used up by its lock and gives the small key.
  EXPECT_EQ(d.at("signal-window")["level"]["label"], "s44");
  EXPECT_EQ(d.at("signal-window")["level"]["innerWindow"], true);
  EXPECT_EQ(d.at("signal-key")["level"]["code_c"], list("[1, 3, 7]"));
  EXPECT_EQ(d.at("signal-key")["level"]["inventory"], list("[[3], [12, 13], [7]]"));
  EXPECT_EQ(d.at("window-closed")["level"]["label"], "s6") << "closing the window goes back to where it was opened";
  // The tin, closed once its token is taken, is used up.
  EXPECT_EQ(d.at("tin")["level"]["inventory"], list("[[12, 13], [18]]"));
  EXPECT_TRUE(has(d.at("tin")["level"]["t"], 18));
}

// The marks from the flag mast to the last flower placed, in order.
const char* const kSecondHalf[] = {"mast", "bells-3", "bells-2", "bells-1", "bells-placed", "strongbox",
                                   "flowers-4", "flowers-3", "flowers-2", "flowers-1", "flowers-placed"};

// The dumps from the flag mast to play-again.
void checkSecondHalf(const MarkedDumps& d) {
  auto level = [&](std::size_t i) -> const json& { return d.at(kSecondHalf[i])["level"]; };
  EXPECT_EQ(level(0)["label"], "s33");
  EXPECT_EQ(level(0)["seen_c"], list("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]"));
  EXPECT_EQ(level(1)["code_c"], list("[1, 3, 7, 11]"));
  EXPECT_EQ(level(1)["inventory"], list("[[12, 13, 14]]"));
  // The bells count down to an empty slot.
  EXPECT_EQ(level(2)["label"], "s35") << "the nest leads to the crow's nest once the ladder is down";
  EXPECT_EQ(slotTexts(level(1)), (Slots{"3/3"}));
  EXPECT_EQ(slotTexts(level(2)), (Slots{"2/3"}));
  EXPECT_EQ(slotTexts(level(3)), (Slots{"1/3"}));
  EXPECT_EQ(level(4)["inventory"], json::array());
  EXPECT_EQ(level(4)["groups"]["cull"]["Count"], 0);
  // The strongbox is used up by its lock and gives the seeds.
  EXPECT_EQ(level(5)["label"], "s46");
  EXPECT_EQ(level(5)["code_c"], list("[1, 3, 7, 11, 13]"));
  EXPECT_EQ(level(5)["inventory"], list("[[15]]"));
  // The plant gives its four flowers at once; the vase takes them counting down.
  EXPECT_EQ(level(6)["inventory"], list("[[19, 20, 21, 22]]"));
  EXPECT_EQ(slotTexts(level(6)), (Slots{"4/4"}));
  EXPECT_EQ(slotTexts(level(7)), (Slots{"3/4"}));
  EXPECT_EQ(slotTexts(level(8)), (Slots{"2/4"}));
  EXPECT_EQ(slotTexts(level(9)), (Slots{"1/4"}));
  EXPECT_EQ(level(10)["inventory"], json::array());
  EXPECT_TRUE(has(level(10)["seen_c"], 14));

  const json& won = d.at("won");
  EXPECT_EQ(won["level"]["label"], "gover");
  EXPECT_EQ(won["level"]["code_c"], list("[1, 3, 7, 11, 13, 14]"));
  EXPECT_EQ(won["level"]["door"], list("[1, 2, 3]"));
  EXPECT_TRUE(has(won["events"]["sounds"], "win"));
  const json& again = d.at("again")["level"];
  EXPECT_EQ(again["label"], "start");
  EXPECT_EQ(again["t"], json::array());
  EXPECT_EQ(again["inventory"], json::array());
}

class LevelBPlaythrough : public LevelScriptTest {
 protected:
  LevelBPlaythrough() : LevelScriptTest("b", kHalfway) {}
};

TEST_F(LevelBPlaythrough, FromTheLevelButtonToTheWinPageAndPlayAgain) {
  ASSERT_TRUE(playedMarks("full", script, 26));
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    if (i == 24) continue;  // the store dump after the win
    EXPECT_EQ(run.lines[i]["lev"], 2) << "dump " << i;
  }
  checkFirstHalf(marks);
  checkSecondHalf(marks);
  EXPECT_EQ(run.lines[24], json::object()) << "the win leaves no save";
}

TEST_F(LevelBPlaythrough, CrashesHalfwayResumesAndFinishes) {
  // A periodic save falls after the tin; then the application is dropped and made again.
  ASSERT_TRUE(playedMarks("crash", resumedAt(script, kHalfway, 1300, "crash", openLevelScript(2)), 28));
  checkFirstHalf(marks);
  expectResumedAsAt(marks, "tin", {"t", "h", "seen_c", "code_c", "door", "inventory", "slotText", "groups"});
  checkSecondHalf(marks);
}

// The tin: closed before its key is in, or with its token still inside, it stays in the inventory; closed once
// the token is taken it is used up.
TEST_F(LevelBPlaythrough, TheTinIsUsedUpOnlyOnceItsTokenIsTaken) {
  ASSERT_TRUE(played("tin", upTo(script, "# the blue tin") +
                                "tap ref1\nwait 10\ntap close_btn\nwait 400\ndump\n"
                                "tap ref1\nwait 10\ndrag ref3 board12\nwait 800\ntap close_btn\nwait 400\ndump\n"
                                "tap ref1\nwait 10\ninspect board12\ntap obj_mc18\nwait 800\ntap close_btn\nwait 400\ndump\n",
                                {.dumps = 14, .inspects = 1}));
  EXPECT_EQ(dumps[11]["level"]["inventory"], list("[[3], [12, 13], [7]]")) << "closed empty, the tin stays";
  const json& open = dumps[12]["level"];
  EXPECT_EQ(open["h"], list("[1, 2, 4, 5, 6, 7, 9, 10, 11]"));
  EXPECT_EQ(open["inventory"], list("[[3], [12, 13]]")) << "closed with its token inside, the tin stays";
  EXPECT_FALSE(has(open["t"], 18));
  EXPECT_EQ(inspects[0]["frame"], 20) << "opened again, the tin rests open";
  EXPECT_EQ(dumps[13]["level"]["inventory"], list("[[12, 13], [18]]"));
}

// The nest only says "put the ladder" until the ladder is down; then it leads to the crow's nest.
TEST_F(LevelBPlaythrough, TheNestLeadsOnOnlyOnceTheLadderIsDown) {
  ASSERT_TRUE(played("nest", upTo(script, "# down to the rocks") +
                                 "tap arw4\nwait 10\ntap arw3\nwait 10\ntap arw2\nwait 10\ntap arw1\nwait 10\n"
                                 "tap nest\nwait 10\ndump\ninspect B_nest_prompt.hintbox\n"
                                 "drag ref4 ladder\nwait 300\ntap nest\nwait 10\ndump\n"
                                 "wait 1500\ntap nest\nwait 10\ndump\n", {.dumps = 9, .inspects = 1}));
  EXPECT_EQ(dumps[6]["level"]["label"], "s1");
  EXPECT_EQ(inspects[0]["text"], "Too high to climb: the rope ladder is rolled up.");
  EXPECT_EQ(dumps[7]["level"]["label"], "s1") << "the ladder still unrolling does not lead on yet";
  EXPECT_EQ(dumps[8]["level"]["label"], "s35");
}

// A tap on the rolled ladder says what brings it down and goes nowhere; once the ladder is down the roll has left
// the scene, so nothing invisible is left there to take a tap.
TEST_F(LevelBPlaythrough, TheRolledLadderSaysWhatBringsItDown) {
  ASSERT_TRUE(played("ladder", upTo(script, "# down to the rocks") +
                                   "tap arw4\nwait 10\ntap arw3\nwait 10\ntap arw2\nwait 10\ntap arw1\nwait 10\n"
                                   "tap ladder.rolled\nwait 10\ndump\ninspect B_ladder_prompt.hintbox\n"
                                   "drag ref4 ladder\nwait 1800\ninspect ladder.rolled\n", {.inspects = 2}));
  EXPECT_EQ(dumps.back()["level"]["label"], "s1");
  EXPECT_EQ(inspects[0]["text"], "Out of reach: something with a hook?");
  const json& roll = inspects[1]["bounds"];
  EXPECT_LT(roll[0].get<double>() + roll[2].get<double>(), 0) << roll.dump();
}

// The magnifier outlines the rolled ladder, which takes the boat hook and no tap, round the roll itself rather
// than round its drop area reaching up into the nest; once the ladder is down it is outlined no more.
TEST_F(LevelBPlaythrough, TheMagnifierOutlinesTheRolledLadderUntilItIsDown) {
  std::string toRocks = upTo(script, "# down to the rocks") + "tap arw4\nwait 10\ntap arw3\nwait 10\ntap arw2\nwait 10\n"
                                                             "tap arw1\nwait 10\n";
  ASSERT_TRUE(played("magnifier", toRocks + "inspect ladder.rolled\ntap reveal\nwait 10\ninspect revealMarks\n"
                                            "drag ref4 ladder\nwait 1800\ntap reveal\nwait 10\ninspect revealMarks\n",
                                            {.inspects = 3}));
  const json& roll = inspects[0]["bounds"];
  auto marksRoll = [&roll](const json& marks) {
    for (auto& m : marks["children"]) {
      bool same = true;
      for (int i = 0; i < 4; ++i)
        same = same && std::abs(m["bounds"][i].get<double>() - (roll[i].get<double>() + (i < 2 ? -4 : 8))) < 1;
      if (same) return true;
    }
    return false;
  };
  EXPECT_TRUE(marksRoll(inspects[1])) << inspects[1].dump();
  EXPECT_FALSE(marksRoll(inspects[2])) << inspects[2].dump();
}

// A receptacle takes only its own item: the lens is refused by the clock that gave it, the crank by the
// telescope; nothing changes but the sound.
TEST_F(LevelBPlaythrough, EachReceptacleRefusesEveryItemButItsOwn) {
  ASSERT_TRUE(played("refuse", upTo(script, "tap obj_mc2") + "wait 800\ndrag ref2 board1\nwait 100\ndump\n"
                                                             "tap bck_btn\nwait 10\ntap arw3\nwait 10\ntap pMc14\nwait 10\n"
                                                             "drag ref1 board2\nwait 100\ndump\n",
                     {.dumps = 3, .inspects = 0}));
  for (std::size_t i : {1u, 2u}) {
    const json& level = dumps[i]["level"];
    EXPECT_EQ(level["h"], list("[1]")) << i;
    EXPECT_EQ(level["inventory"], list("[[6], [2]]")) << i;
    EXPECT_TRUE(has(dumps[i]["events"]["sounds"], "dropfail")) << i;
  }
  EXPECT_FALSE(has(dumps[2]["level"]["seen_c"], 3)) << "the telescope shows nothing without its lens";
}

// The clock's leaf, come back to after it has fallen, rests open at once and still offers the lens until taken.
TEST_F(LevelBPlaythrough, TheLeafRestsOpenOnALaterVisit) {
  ASSERT_TRUE(played("leaf", upTo(script, "drag ref1 board1") + "wait 1400\ntap bck_btn\nwait 10\ntap pMc13\nwait 10\n"
                                                                 "inspect board1.leaf\ndump\ntap obj_mc2\nwait 800\ndump\n",
                                                                 {.dumps = 3, .inspects = 1}));
  EXPECT_EQ(inspects[0]["frame"], 34);
  EXPECT_EQ(dumps[1]["level"]["t"], list("[1, 6]"));
  EXPECT_EQ(dumps[2]["level"]["t"], list("[1, 2, 6]"));
  EXPECT_EQ(dumps[2]["level"]["inventory"], list("[[6], [2]]"));
}

// The rooms show the things to count as their close-ups do (gulls, fish, stars, shells), so walking through them
// marks those clues: the signal desk opens on the right taps with no close-up seen on the way.
TEST_F(LevelBPlaythrough, TheSignalDeskOpensOnTheCountsItsRoomsShow) {
  ASSERT_TRUE(played("gated", openLevelScript(2) + kNewGameScript +
                                "tap arw2\nwait 10\ntap arw3\nwait 10\ntap arw4\nwait 10\ndump\ntap pMc25\nwait 10\n" +
                                taps("B_count_c7.c1", 5) + taps("B_count_c7.c2", 7) + taps("B_count_c7.c3", 2) +
                                taps("B_count_c7.c4", 4) + "wait 300\ndump\n",
                     {.dumps = 2, .inspects = 0}));
  EXPECT_EQ(dumps[0]["level"]["seen_c"], list("[4, 5, 6, 7]"));
  EXPECT_EQ(dumps[1]["level"]["label"], "s25");
  EXPECT_EQ(dumps[1]["level"]["code_c"], list("[7]"));
  EXPECT_EQ(dumps[1]["level"]["t"], json::array());
}

// The LAMP dials take the right code but open nothing while their plate reads NOT READY (lamps lit, flags not up
// yet); with the flags up the plate reads READY before a dial is turned.
TEST_F(LevelBPlaythrough, TheLampDialsSayNotReadyAndStayShutUntilTheFlagsAreUp) {
  ASSERT_TRUE(played("lamp-early", upTo(script, "# down to the rocks") + "tap arw4\nwait 10\ntap pMc34\nwait 10\n" +
                                       dial("B_lock_c11", {10, 9, 5}) + "wait 300\ninspect dials_ready\ndump\n",
                     {.inspects = 1}));
  EXPECT_EQ(inspects[0]["frame"], 1) << "NOT READY";
  EXPECT_FALSE(has(dumps.back()["level"]["code_c"], 11));
  EXPECT_FALSE(has(dumps.back()["level"]["t"], 14));
  ASSERT_TRUE(played("lamp-ready", upTo(script, "tap pMc34") + "wait 10\ninspect dials_ready\n", {.inspects = 1}));
  EXPECT_EQ(inspects[0]["frame"], 2) << "READY";
}

// A window lock that uses up the item opening its window leaves no prize behind: closed before the prize is
// taken, or dropped by a crash between the solve and the take, the prize is in the inventory.
struct WindowLock {
  const char* name;
  const char* from;      // the playthrough line up to which the script is played
  std::string open;      // the press on the item opening the window, and solving its lock
  int opener, prize;
};

TEST_F(LevelBPlaythrough, AWindowLockNeverStrandsItsPrize) {
  const WindowLock locks[] = {
      {"signalbox", "# the signal box", "tap ref3\nwait 10\n" + taps("B_count_c1.c1", 5) + taps("B_count_c1.c2", 4) +
                                            taps("B_count_c1.c3", 2) + taps("B_count_c1.c4", 1),
       17, 7},
      {"strongbox", "# the iron strongbox", "tap ref1\nwait 10\n" + dial("B_lock_c13", {4, 3, 7, 8}), 16, 15},
  };
  for (const WindowLock& w : locks) {
    std::string solved = upTo(script, w.from) + w.open + "wait 600\n";
    for (bool crash : {false, true}) {
      std::string name = std::string(w.name) + (crash ? "-crash" : "-close");
      GameRun r = play(name, solved + (crash ? "wait 1300\ncrash\n" + openLevelScript(2) + kResumeScript
                                             : std::string("tap close_btn\nwait 400\n")) +
                                 "dump\n");
      ASSERT_EQ(r.rc, 0) << name << r.output;
      ASSERT_FALSE(r.lines.empty()) << name << r.output;
      const json& level = r.lines.back()["level"];
      EXPECT_FALSE(level["innerWindow"].get<bool>()) << name;
      EXPECT_TRUE(has(level["t"], w.prize)) << name;
      bool held = false, opener = false;
      for (auto& slot : level["inventory"]) {
        held = held || has(slot, w.prize);
        opener = opener || has(slot, w.opener);
      }
      EXPECT_TRUE(held) << name << ": the prize is in the inventory";
      EXPECT_FALSE(opener) << name << ": the lock used up the item opening its window";
    }
  }
}

}  // namespace
}  // namespace kh

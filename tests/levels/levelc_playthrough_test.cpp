// Level C, the clockmaker's shop, played through the real game and its headless driver: the level's own
// playthrough script (levels/c/playthrough.khs, taps, drags and waits only) from level button 3 to the win page
// and play-again; the same game crashed midway, resumed and finished; and the level's edge cases, each played
// from the start of the script up to where it matters.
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

const std::string kMidway = "# Midway.";

json list(const char* s) { return json::parse(s); }

// The dumps of the playthrough's first half, up to the music box: where the player stands, what is held, and
// the groups' slots.
void checkFirstHalf(const MarkedDumps& d) {
  EXPECT_EQ(d.at("cabinet")["level"]["door"], list("[1]")) << "the wall cabinet is open";
  EXPECT_EQ(d.at("cabinet")["level"]["seen_c"], list("[1]"));
  EXPECT_EQ(d.at("cabinet")["level"]["inventory"], list("[[1], [3]]"));

  // The hour hand on the handless clock: it rests on its second frame with no prize yet.
  EXPECT_EQ(d.at("hour-hand")["level"]["label"], "s44");
  EXPECT_EQ(d.at("hour-hand")["level"]["h"], list("[1]"));
  EXPECT_EQ(d.at("hour-hand")["level"]["inventory"], list("[[3], [2]]"));
  // Both hands: the clock gave the little key and, closed after the take, is used up.
  EXPECT_EQ(d.at("both-hands")["level"]["label"], "s19") << "closing the window goes back to where it was opened";
  EXPECT_EQ(d.at("both-hands")["level"]["inventory"], list("[[4]]"));

  EXPECT_EQ(d.at("small-gear")["level"]["h"], list("[1, 2, 4, 5]"));
  EXPECT_EQ(d.at("small-gear")["level"]["inventory"], list("[[6], [12]]"));
  EXPECT_EQ(slotTexts(d.at("small-gear")["level"]), (std::vector<std::string>{"/", "1/2"})) << "the small gear starts the bull slot";

  EXPECT_EQ(d.at("drawers")["level"]["inventory"], list("[[12], [8], [14, 15]]"));
  EXPECT_EQ(slotTexts(d.at("drawers")["level"]), (std::vector<std::string>{"1/2", "/", "2/3"}));
  EXPECT_EQ(d.at("drawers")["level"]["door"], list("[1, 3]"));

  // The watch is used up by its lock and gives the egg; the egg, closed after its music box is taken, is used up.
  EXPECT_EQ(d.at("watch")["level"]["code_c"], list("[1]"));
  EXPECT_EQ(d.at("watch")["level"]["inventory"], list("[[12], [14, 15], [9]]"));
  EXPECT_EQ(d.at("egg")["level"]["door"], list("[1, 2, 3]"));
  EXPECT_EQ(d.at("egg")["level"]["inventory"], list("[[12], [14, 15], [10]]"));
  // The music box marks its clue on opening and, solved, is used up and gives the big gear.
  EXPECT_EQ(d.at("music-box")["level"]["label"], "s47");
  EXPECT_EQ(d.at("music-box")["level"]["seen_c"], list("[1, 2]"));
  EXPECT_EQ(d.at("big-gear")["level"]["code_c"], list("[1, 2]"));
  EXPECT_EQ(d.at("big-gear")["level"]["inventory"], list("[[12, 11], [14, 15]]"));
  EXPECT_EQ(slotTexts(d.at("big-gear")["level"]), (std::vector<std::string>{"2/2", "2/3"}));
  EXPECT_EQ(d.at("big-gear")["level"]["t"], list("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15]"));
}

// The marks from the gear train to the last hand placed, in order.
const char* const kSecondHalf[] = {"gear-train", "bull-placed", "weights-2", "weights-1", "tall-clock",
                                   "theatre",    "hands-3",     "hands-2",   "hands-1"};

// The dumps from the gear train to play-again.
void checkSecondHalf(const MarkedDumps& d) {
  auto slots = [&](std::size_t i) { return slotTexts(d.at(kSecondHalf[i])["level"]); };
  using S = std::vector<std::string>;
  // Each group counts down per member placed, to an empty slot.
  EXPECT_EQ(slots(0), (S{"1/2", "2/3"}));
  EXPECT_EQ(d.at("bull-placed")["level"]["groups"]["bull"]["Var"], 0);
  EXPECT_EQ(d.at("bull-placed")["level"]["inventory"], list("[[14, 15, 13], [18]]"));
  EXPECT_EQ(slots(1), (S{"3/3", "/"}));
  EXPECT_EQ(slots(2), (S{"2/3", "/"}));
  EXPECT_EQ(slots(3), (S{"1/3", "/"}));
  EXPECT_EQ(d.at("tall-clock")["level"]["inventory"], list("[[18], [16], [17]]")) << "the tall clock gives two items";
  EXPECT_EQ(d.at("tall-clock")["level"]["groups"]["cull"]["Count"], 0);

  // The winding key starts the theatre: clue 3, and no item.
  const json& theatre = d.at("theatre")["level"];
  EXPECT_EQ(theatre["label"], "s28");
  EXPECT_EQ(theatre["seen_c"], list("[1, 2, 3]"));
  EXPECT_EQ(theatre["inventory"], list("[[19, 20]]"));
  EXPECT_EQ(d.at("hands-3")["level"]["code_c"], list("[1, 2, 3]"));
  EXPECT_EQ(slotTexts(d.at("hands-3")["level"]), (S{"3/3"}));
  EXPECT_EQ(slots(7), (S{"2/3"}));
  EXPECT_EQ(slots(8), (S{"1/3"}));

  const json& won = d.at("won");
  EXPECT_EQ(won["level"]["label"], "gover");
  EXPECT_EQ(won["level"]["inventory"], json::array());
  EXPECT_EQ(won["level"]["saved"], false) << "the win leaves no save";
  EXPECT_TRUE(has(won["events"]["sounds"], "win"));

  const json& again = d.at("again")["level"];
  EXPECT_EQ(again["label"], "start");
  EXPECT_EQ(again["t"], json::array());
  EXPECT_EQ(again["inventory"], json::array());
  EXPECT_EQ(again["groups"]["dull"]["num"], 0);
}

class LevelCPlaythrough : public LevelScriptTest {
 protected:
  LevelCPlaythrough() : LevelScriptTest("c", kMidway) {}
};

TEST_F(LevelCPlaythrough, FromTheLevelButtonToTheWinPageAndPlayAgain) {
  ASSERT_TRUE(playedMarks("full", script, 20));
  for (auto& d : run.lines) EXPECT_EQ(d["lev"], 3);
  checkFirstHalf(marks);
  checkSecondHalf(marks);
}

TEST_F(LevelCPlaythrough, CrashesMidwayResumesAndFinishes) {
  // Two periodic saves fall after the music box; then the application is dropped and made again.
  ASSERT_TRUE(playedMarks("crash", resumedAt(script, kMidway, 2500, "crash", openLevelScript(3)), 22));
  checkFirstHalf(marks);
  expectResumedAsAt(marks, "big-gear", {"t", "h", "seen_c", "code_c", "door", "inventory", "slotText"});
  const json& before = marks.at("big-gear")["level"];
  const json& resumed = marks.at("resumed")["level"];
  for (const char* g : {"bull", "cull"})
    for (const char* f : {"Count", "num"}) EXPECT_EQ(resumed["groups"][g][f], before["groups"][g][f]) << g << f;
  checkSecondHalf(marks);
}

// The handless clock: the minute hand is refused before the hour hand; the hour hand alone gives nothing; closed
// before its prize is taken the clock stays, opened again it still holds the prize, closed after the take it
// is used up.
TEST_F(LevelCPlaythrough, TheHandlessClockTakesItsHandsInOrderAndIsUsedUpOnlyOnceItsKeyIsTaken) {
  ASSERT_TRUE(played("clock", upTo(script, "tap panel_mc.obj3") +
                                  "drag panel_mc.obj2 board1\nwait 100\ninspect board1\ndump\n"
                                  "drag panel_mc.obj1 board1\nwait 100\ninspect board1\ndump\n"
                                  "drag panel_mc.obj2 board1\nwait 800\ntap close_btn\nwait 50\ndump\n"
                                  "tap panel_mc.obj3\nwait 50\ninspect board1\ntap obj_mc4\nwait 1300\ntap close_btn\nwait 50\n"
                                  "dump\n", {.dumps = 5, .inspects = 3}));
  const json& refused = dumps[1];
  EXPECT_EQ(inspects[0]["frame"], 1);
  EXPECT_EQ(refused["level"]["h"], json::array()) << "the minute hand cannot go on before the hour hand";
  EXPECT_EQ(refused["level"]["inventory"], list("[[1], [3], [2]]"));
  EXPECT_TRUE(has(refused["events"]["sounds"], "dropfail"));
  EXPECT_EQ(inspects[1]["frame"], 2);
  EXPECT_EQ(dumps[2]["level"]["h"], list("[1]"));
  EXPECT_FALSE(has(dumps[2]["level"]["t"], 4));
  EXPECT_EQ(dumps[2]["level"]["inventory"], list("[[3], [2]]")) << "the hour hand alone gives no prize";
  // Closed with the key still in the clock: the clock stays, shown again.
  EXPECT_EQ(dumps[3]["level"]["label"], "s19");
  EXPECT_EQ(dumps[3]["level"]["inventory"], list("[[3]]"));
  EXPECT_EQ(dumps[3]["level"]["h"], list("[1, 2]"));
  EXPECT_EQ(inspects[2]["frame"], 15) << "opened again, the clock rests open";
  EXPECT_EQ(dumps[4]["level"]["inventory"], list("[[4]]")) << "closed after the take, the clock is used up";
}

// Nothing the player tries goes by in silence: the minute hand refused by the clock says why, the brass key let go
// on the bench drawer in the room points to its close-up, a tap on the locked drawer there says what it wants, and
// a prop that takes nothing (the bench's vise) says its own words.
TEST_F(LevelCPlaythrough, RefusalsAndWantingThingsSayWhy) {
  const std::string toClock = upTo(script, "tap panel_mc.obj3");
  std::string toDrawer = upTo(script, "tap pMc15").substr(toClock.size());
  toDrawer.erase(toDrawer.size() - std::string("tap pMc15\n").size());
  ASSERT_TRUE(played("captions", toClock + "drag panel_mc.obj2 board1\nwait 20\ninspect bubble.txt\n" + toDrawer +
                                     "drag panel_mc.obj4 pMc15\nwait 20\ninspect bubble.txt\n"
                                     "tap pMc15\nwait 50\ntap 400,300\nwait 20\ninspect bubble.txt\n"
                                     "tap bck_btn\nwait 50\ntap pMc19\nwait 50\ntap bench_vise\nwait 20\ninspect bubble.txt\n",
                                     {.inspects = 4}));
  EXPECT_EQ(inspects[0]["text"], "Only the clock's own hands fit it.");
  EXPECT_EQ(inspects[1]["text"], "Take a closer look.");
  EXPECT_EQ(inspects[2]["text"], "The drawer is locked.");
  EXPECT_EQ(inspects[3]["text"], "The vise holds nothing.");
}

// In the watch's close-up a tap on the egg it gave, in the column, closes the watch and opens the egg; the
// watch, its egg taken, is used up by its close.
TEST_F(LevelCPlaythrough, ATapOnAnotherCloseUpItemInAWindowSwitchesToIt) {
  ASSERT_TRUE(played("switch", upTo(script, "tap obj_mc9") + "wait 1300\ndump\ntap panel_mc.obj9\nwait 50\ndump\n",
  {.leastDumps = 1}));
  const json& level = dumps.back()["level"];
  EXPECT_EQ(level["label"], "s46");
  EXPECT_TRUE(level["innerWindow"]);
  EXPECT_EQ(level["inventory"], list("[[12], [14, 15], [9]]"));
  EXPECT_FALSE(has(dumps.back()["events"]["sounds"], "dropfail")) << "a switch, not a refusal";
}

// The enamel egg behaves the same with its music box.
TEST_F(LevelCPlaythrough, TheEggIsUsedUpOnlyOnceItsMusicBoxIsTaken) {
  std::string toEgg = upTo(script, "tap panel_mc.obj9");
  ASSERT_TRUE(played("egg", toEgg + "tap C_door2\nwait 1400\ntap close_btn\nwait 50\ndump\n"
                                    "tap panel_mc.obj9\nwait 50\ninspect C_door2\ntap obj_mc10\nwait 1300\ntap close_btn\n"
                                    "wait 50\ndump\n", {.dumps = 8, .inspects = 1}));
  const json& early = dumps[6]["level"];
  EXPECT_EQ(early["door"], list("[1, 2, 3]"));
  EXPECT_FALSE(has(early["t"], 10));
  EXPECT_EQ(early["inventory"], list("[[12], [14, 15], [9]]")) << "closed before the take, the egg stays";
  EXPECT_EQ(inspects[0]["frame"], 35) << "opened again, the egg rests open";
  EXPECT_EQ(dumps[7]["level"]["inventory"], list("[[12], [14, 15], [10]]"));
}

// The theatre rests on its second frame with clue 3 marked and nothing to take, its film running from frame 12
// to 500 and again from 12 on the next visit.
TEST_F(LevelCPlaythrough, TheTheatreShowsItsFilmOnEveryVisitAndGivesNoItem) {
  ASSERT_TRUE(played("theatre", upTo(script, "drag panel_mc.obj17 board10") +
                                    "wait 100\ninspect board10\nwait 16500\ninspect board10.channel\n"
                                    "tap bck_btn\nwait 50\ntap pMc28\nwait 100\ninspect board10.channel\n",
                                    {.inspects = 3}));
  EXPECT_EQ(inspects[0]["frame"], 2);
  EXPECT_EQ(inspects[1]["frame"], 500) << "the film stops on its last frame, every card shown";
  EXPECT_GE(inspects[2]["frame"], 12);
  EXPECT_LT(inspects[2]["frame"], 30) << "a later visit plays the film again";
}

// The two window locks use up the item that opens their window, so their prizes are never left behind: the watch
// closed before its egg is taken gives the egg; the music box solved and the game crashed before its gear is
// taken gives the gear on resume, and the level still plays to its end.
TEST_F(LevelCPlaythrough, AWindowLocksPrizeGoesToTheInventoryWhenLeftBehind) {
  GameRun closed = play("watch", before(script, "tap obj_mc9") + "tap close_btn\nwait 1500\ndump\n");
  ASSERT_EQ(closed.rc, 0) << closed.output;
  const json& left = closed.lines.back()["level"];
  EXPECT_EQ(left["code_c"], list("[1]"));
  EXPECT_TRUE(has(left["t"], 9));
  EXPECT_EQ(left["inventory"], list("[[12], [14, 15], [9]]")) << "the egg comes along, the watch is used up";

  GameRun crashed = play("music-box", before(script, "tap obj_mc11") + "wait 2500\ncrash\n" + openLevelScript(3) + kResumeScript + "dump\n" +
                                          after(script, kMidway));
  ASSERT_EQ(crashed.rc, 0) << crashed.output;
  std::vector<json> dumps, inspects;
  split(crashed, dumps, inspects);
  ASSERT_EQ(dumps.size(), 8u + 1 + 11) << crashed.output;
  const json& resumed = dumps[8]["level"];
  EXPECT_EQ(resumed["code_c"], list("[1, 2]"));
  EXPECT_TRUE(has(resumed["t"], 11));
  EXPECT_EQ(resumed["inventory"], list("[[12, 11], [14, 15]]")) << "the gear joins the small one";
  EXPECT_EQ(dumps[18]["level"]["label"], "gover");
}

}  // namespace
}  // namespace kh

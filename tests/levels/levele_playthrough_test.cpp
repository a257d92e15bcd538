// Level E, the apothecary: the edge cases of its own puzzles, each played through the real game from the start
// of its playthrough script (levels/e/playthrough.khs) up to where it matters. The whole script, its marks and
// its resume point are played by the playthrough test of every level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/playthrough_marks.h"

namespace kh {
namespace {

using nlohmann::json;

class LevelEPlaythrough : public LevelScriptTest {
 protected:
  LevelEPlaythrough() : LevelScriptTest("e") {}
};

json list(const char* s) { return json::parse(s); }

// The pans' heights on the stage: the lower pan carries more.
double panY(const json& scales, const std::string& pan) {
  for (auto& k : scales["children"])
    if (k["name"] == pan) return k["bounds"][1].get<double>();
  return 0;
}

// The scales take only what has a weight; the 8-dram weight against the 7-dram seed tips them its way and opens
// nothing; what lies in the pans is still there on a later visit.
TEST_F(LevelEPlaythrough, TheScalesTakeOnlyWeightsAndTheHeavyWeightOpensNothing) {
  ASSERT_TRUE(played("scales", upTo(script, "# mark herbs") +
                                   "tap pMc14\nwait 50\n"
                                   "drag panel_mc.obj10 scales.pan1\nwait 300\ndump\n"
                                   "tap nex_mc\nwait 600\ndrag panel_mc.obj5 scales.pan1\nwait 300\n"
                                   "tap nex_mc\nwait 600\ndrag panel_mc.obj4 scales.pan2\nwait 2000\ndump\ninspect scales\n"
                                   "tap bck_btn\nwait 50\ntap pMc14\nwait 50\ninspect scales\n", {.inspects = 2}));
  const json& refused = dumps[dumps.size() - 2]["level"];
  EXPECT_FALSE(has(refused["h"], 10)) << "the matches have no weight";
  EXPECT_EQ(refused["inventory"][1], list("[10]"));
  const json& heavy = dumps.back()["level"];
  EXPECT_TRUE(has(heavy["h"], 5) && has(heavy["h"], 4));
  EXPECT_FALSE(has(heavy["code_c"], 2)) << "8 drams do not balance 7";
  for (const json& scales : inspects) {
    EXPECT_EQ(scales["frame"], 1);
    EXPECT_GT(panY(scales, "pan2"), panY(scales, "pan1") + 10) << "the heavier right pan hangs lower";
  }
}

// The still takes its three herbs first, then the flame, then the flask: the matches and the flask dropped before
// their turn stay in the inventory.
TEST_F(LevelEPlaythrough, TheStillTakesItsHerbsThenTheFlameThenTheFlask) {
  ASSERT_TRUE(played("still", upTo(script, "# mark cellar") +
                                  "tap pMc20\nwait 50\n"
                                  "drag panel_mc.obj10 still\nwait 300\n"
                                  "tap nex_mc\nwait 600\ndrag panel_mc.obj11 still\nwait 300\ndump\n"
                                  "tap pre_mc\nwait 600\ndrag panel_mc.obj9 still\nwait 600\ndrag panel_mc.obj8 still\nwait 600\n"
                                  "drag panel_mc.obj7 still\nwait 800\n"
                                  "tap nex_mc\nwait 600\ndrag panel_mc.obj11 still\nwait 300\ndump\n",
                                  {.leastDumps = 2}));
  const json& early = dumps[dumps.size() - 2]["level"];
  EXPECT_FALSE(has(early["h"], 10));
  EXPECT_FALSE(has(early["h"], 11));
  const json& herbs = dumps.back()["level"];
  EXPECT_TRUE(has(herbs["h"], 7) && has(herbs["h"], 8) && has(herbs["h"], 9));
  EXPECT_FALSE(has(herbs["h"], 11)) << "no flask before the flame";
}

// The loft shows the drying rack's bundles as readably as its close-up, so the herb chest opens on the counts read
// in the room (lavender 3, sage 5, mint 2, thyme 4), whether the pads are tapped quickly or slowly, with the
// rafters' lavender still hanging.
TEST_F(LevelEPlaythrough, TheHerbChestOpensOnTheRacksCountsReadInTheLoft) {
  const int counts[] = {3, 5, 2, 4};
  for (int gap : {50, 500, 900}) {
    std::string taps;
    for (int pad = 1; pad <= 4; ++pad)
      for (int n = 0; n < counts[pad - 1]; ++n)
        taps += "tap E_count_c4.c" + std::to_string(pad) + "\nwait " + std::to_string(gap) + "\n";
    ASSERT_TRUE(played("chest" + std::to_string(gap),
                       upTo(script, "# mark loft") + "tap pMc31\nwait 50\n" + taps + "wait 1500\ndump\n", {.dumps = 3}));
    const json& level = dumps.back()["level"];
    EXPECT_EQ(level["label"], "s31");
    EXPECT_TRUE(has(level["code_c"], 4)) << "taps " << gap << " ms apart, the rack read in the loft";
    EXPECT_FALSE(has(level["t"], 7)) << "the rafters' lavender is still hanging";
  }
}

// The trapdoor and the loft hatch say what holds them until they are opened.
TEST_F(LevelEPlaythrough, TheTrapdoorAndTheHatchSayWhatHoldsThem) {
  ASSERT_TRUE(played("ways", upTo(script, "# mark shop") +
                                 "tap arw2\nwait 50\ntap pMc22\nwait 50\ntap cellar_prompt.nest\nwait 50\ndump\n"
                                 "inspect cellar_prompt.hintbox\ntap bck_btn\nwait 50\n"
                                 "tap pMc25\nwait 50\ntap loft_prompt.nest\nwait 50\ndump\ninspect loft_prompt.hintbox\n",
                                 {.inspects = 2}));
  EXPECT_EQ(dumps[dumps.size() - 2]["level"]["label"], "s22");
  EXPECT_EQ(inspects[0]["text"], "Locked: it needs its key.");
  EXPECT_EQ(dumps.back()["level"]["label"], "s25");
  EXPECT_EQ(inspects[1]["text"], "Too high to reach: something with a hook?");
}

// The back room's ladder, once the hatch is open, takes a tap to climb to the loft; before, the wall under the shut
// hatch says so.
TEST_F(LevelEPlaythrough, TheBackRoomsLadderClimbsToTheLoftOnceItIsDown) {
  ASSERT_TRUE(played("ladder", upTo(script, "# mark shop") +
                                   "tap arw2\nwait 50\ntap ladder_prompt.nest\nwait 50\ndump\ninspect ladder_prompt.hintbox\n" +
                                   "tap arw1\nwait 50\n" + after(upTo(script, "# mark loft"), "# mark shop") +
                                   "tap arw2\nwait 50\ntap ladder_prompt.nest\nwait 50\ndump\n",
                                   {.dumps = 4, .inspects = 1}));
  EXPECT_EQ(dumps[1]["level"]["label"], "s2");
  EXPECT_EQ(inspects[0]["text"], "The loft hatch above is shut.");
  EXPECT_EQ(dumps.back()["level"]["label"], "s3");
}

}  // namespace
}  // namespace kh

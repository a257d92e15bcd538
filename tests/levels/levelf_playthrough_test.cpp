// Level F, the museum after hours: the edge cases of its own puzzles, each played through the real game from the
// start of its playthrough script (levels/f/playthrough.khs) up to where it matters. The whole script, its marks
// and its resume point are played by the playthrough test of every level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/playthrough_marks.h"

namespace kh {
namespace {

using nlohmann::json;

class LevelFPlaythrough : public LevelScriptTest {
 protected:
  LevelFPlaythrough() : LevelScriptTest("f") {}
};

// A child of an inspected clip by name, or null.
const json* childNamed(const json& clip, const std::string& name) {
  for (auto& k : clip["children"])
    if (k["name"] == name) return &k;
  return nullptr;
}

bool glows(const json& board, const std::string& part) {
  const json* p = childNamed(board, part);
  const json* glow = p ? childNamed(*p, "glow") : nullptr;
  return glow && (*glow)["visible"].get<bool>();
}

const char* kWireTaps =
    "tap tile6\nwait 250\ntap tile7\nwait 250\ntap tile7\nwait 250\ntap tile2\nwait 250\ntap tile2\nwait 250\n"
    "tap tile3\nwait 250\ntap tile4\nwait 250\ntap tile4\nwait 250\ntap tile9\nwait 250\ntap tile14\nwait 250\n"
    "tap tile14\nwait 250\ntap tile15\nwait 800\n";

// With the fuse still in the player's hands the joined wire glows to the latch but the panel gives nothing; once
// the fuse is in the hall's fuse box, the panel opens on the next visit, its wire as the player left it.
TEST_F(LevelFPlaythrough, TheJoinedWireOpensThePanelOnlyOnceTheFuseIsIn) {
  std::string unfused = script;
  std::string drop = "drag panel_mc.obj5 fusebox\n";
  unfused.erase(unfused.find(drop), drop.size());
  // The fuse held takes a slot of the column: the dial, taken into the fifth, has moved up to the fourth.
  std::string dial = "tap obj_mc13\nwait 1300\ntap close_btn\nwait 50\n";
  unfused.insert(unfused.find(dial) + dial.size(), "wait 1000\n");
  ASSERT_TRUE(played("unfused", upTo(unfused, "# mark wires-uncovered") + kWireTaps + "dump\ninspect F_wires\n" +
                                    "tap bck_btn\nwait 50\ntap arw1\nwait 50\ntap pMc16\nwait 50\n"
                                    "drag panel_mc.obj5 fusebox\nwait 700\ntap bck_btn\nwait 50\ntap pMc17\nwait 50\n"
                                    "tap arw4\nwait 50\ntap pMc31\nwait 1000\ndump\ninspect F_wires\n",
                                    {.inspects = 2}));
  const json& dark = dumps[dumps.size() - 2]["level"];
  EXPECT_FALSE(has(dark["code_c"], 5)) << "no power, no latch";
  EXPECT_TRUE(glows(inspects[0], "sink")) << "the wire is joined all the same";
  const json& powered = dumps.back()["level"];
  EXPECT_TRUE(has(powered["h"], 5));
  EXPECT_TRUE(has(powered["code_c"], 5));
  EXPECT_TRUE(glows(inspects[1], "tile15") && glows(inspects[1], "sink"));
  EXPECT_FALSE(glows(inspects[1], "tile1")) << "only the joined path glows";
}

// One tap too many on a bird's pad spoils the visit; leaving the case and coming back starts the count again.
TEST_F(LevelFPlaythrough, ATapTooManyOnTheBirdCaseIsUndoneByLeaving) {
  std::string counts = "tap c2\nwait 100\ntap c2\nwait 100\ntap c2\nwait 100\ntap c2\nwait 100\ntap c3\nwait 100\n"
                       "tap c4\nwait 100\ntap c4\nwait 100\ntap c4\nwait 800\n";
  ASSERT_TRUE(played("birds", upTo(script, "tap pMc24") + "wait 50\n" +
                                  "tap c1\nwait 100\ntap c1\nwait 100\ntap c1\nwait 100\n" + counts + "dump\n" +
                                  "tap bck_btn\nwait 50\ntap pMc24\nwait 50\ntap c1\nwait 100\ntap c1\nwait 100\n" + counts +
                                  "dump\n", {.leastDumps = 2}));
  EXPECT_FALSE(has(dumps[dumps.size() - 2]["level"]["code_c"], 2)) << "three owls, not two";
  EXPECT_TRUE(has(dumps.back()["level"]["code_c"], 2));
}

// The wooden box opened and closed without its dial taken stays in the inventory; taken, the box is used up.
TEST_F(LevelFPlaythrough, TheWoodenBoxIsUsedUpOnlyOnceItsDialIsTaken) {
  ASSERT_TRUE(played("box", upTo(script, "tap panel_mc.obj12") + "wait 50\ntap F_door2.lid\nwait 900\n"
                            "tap close_btn\nwait 50\ndump\ntap panel_mc.obj12\nwait 50\ntap obj_mc13\nwait 1300\n"
                            "tap close_btn\nwait 50\ndump\n", {.leastDumps = 2}));
  const json& left = dumps[dumps.size() - 2]["level"];
  EXPECT_TRUE(has(left["door"], 2));
  EXPECT_EQ(left["inventory"].back(), json::parse("[12]")) << "the box still holds the dial";
  const json& taken = dumps.back()["level"];
  EXPECT_EQ(taken["inventory"].back(), json::parse("[13]"));
  for (auto& slot : taken["inventory"]) EXPECT_FALSE(has(slot, 12)) << "the box is used up";
}

// The safe's number wheels stand on it only once its dial is fitted; the code opens it only once both the
// notebook and the sign's small print have been read.
TEST_F(LevelFPlaythrough, TheSafeShowsItsWheelsWithItsDialAndOpensOnTheReadYear) {
  std::string code;
  for (auto [b, k] : {std::pair{1, 1}, {2, 8}, {3, 8}, {4, 7}})
    for (int i = 0; i < k; ++i) code += "tap b" + std::to_string(b) + "\nwait 50\n";
  ASSERT_TRUE(played("safe", before(script, "tap pMc29") + "tap pMc29\nwait 50\ninspect safe\n" +
                                 "drag panel_mc.obj13 safe\nwait 600\ninspect safe\n" + code + "wait 800\ndump\n",
                                 {.inspects = 2}));
  EXPECT_EQ(childNamed(inspects[0], "F_lock_c4"), nullptr) << "no wheels without the dial";
  EXPECT_NE(childNamed(inspects[1], "F_lock_c4"), nullptr);
  EXPECT_FALSE(has(dumps.back()["level"]["code_c"], 4)) << "the sign's small print is not read yet";
}

// A bone goes in wherever on the fossil it is let go: over the body, the tail, a leg or its own outline; all four
// in, the jaw drops the office key. The bones' slot shows the one on top of the column's stack, and a drag takes
// it: the hind leg, then the front leg, the tail and the skull.
TEST_F(LevelFPlaythrough, BonesGoInWhereverTheyAreDroppedOnTheFossil) {
  ASSERT_TRUE(played("fossil", upTo(script, "tap pMc23") + "wait 50\n"
                               "drag panel_mc.obj9 300,200\nwait 900\ndrag panel_mc.obj8 120,260\nwait 900\n"
                               "drag panel_mc.obj7 66,266\nwait 900\ndrag panel_mc.obj6 270,320\nwait 1900\n"
                               "tap obj_mc10\nwait 1300\ndump\n", {.leastDumps = 1}));
  const json& l = dumps.back()["level"];
  for (int bone : {6, 7, 8, 9}) EXPECT_TRUE(has(l["h"], bone)) << "bone " << bone;
  EXPECT_TRUE(has(l["t"], 10)) << "the key dropped from the jaw";
}

}  // namespace
}  // namespace kh

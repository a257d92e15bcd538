// The board of turning tiles: the path search on plain grids, a tap turns one tile a quarter turn with a sound,
// the board opens once the path joins (and only with its gate), and its turns and its solved state come back
// after a visit elsewhere and after a resume.
#include <gtest/gtest.h>

#include "harness.h"
#include "harness_dirs.h"
#include "widgets/tiles.h"

namespace kh {
namespace {

// Whether a tile or terminal shows its glow (hidden, the glow itself is not on display).
bool glows(WidgetRun& run, const std::string& part) {
  Clip* c = run.find(part);
  Clip* glow = c ? c->child("glow") : nullptr;
  return glow && glow->visible();
}

std::string tilesLevel() { return std::string(KEYHOLE_TEST_DIR) + "/fixtures/levels/tiles/level.json"; }

struct GridCase {
  const char* name;
  int cols, rows;
  const char* shapes;
  std::vector<int> turns;
  TileGrid::End start, end;
  bool joined, solvable;
};

class TileGrids : public ::testing::TestWithParam<GridCase> {};

TEST_P(TileGrids, JoinsAndCanBeSolvedAsDrawn) {
  const GridCase& c = GetParam();
  TileGrid g{c.cols, c.rows, c.shapes, c.turns, c.start, c.end};
  EXPECT_EQ(g.joined(), c.joined);
  EXPECT_EQ(g.solvable(), c.solvable);
}

using S = TileGrid::Side;
INSTANTIATE_TEST_SUITE_P(
    Cases, TileGrids,
    ::testing::Values(
        GridCase{"straight_joined", 3, 1, "III", {1, 1, 3}, {0, 0, S::Left}, {2, 0, S::Right}, true, true},
        GridCase{"straight_one_off", 3, 1, "III", {1, 0, 1}, {0, 0, S::Left}, {2, 0, S::Right}, false, true},
        // A corner never joins opposite sides, whatever its turn.
        GridCase{"corner_in_a_row", 3, 1, "ILI", {1, 0, 1}, {0, 0, S::Left}, {2, 0, S::Right}, false, false},
        GridCase{"tee_and_cross_join_any_pair", 2, 2, "TX.T", {0, 0, 0, 0}, {0, 0, S::Left}, {1, 1, S::Down}, false, true},
        GridCase{"blank_blocks", 3, 1, "I.I", {1, 0, 1}, {0, 0, S::Left}, {2, 0, S::Right}, false, false},
        // The end tile must open on its end side, not only be reached.
        GridCase{"reached_but_shut", 2, 1, "IL", {1, 3}, {0, 0, S::Left}, {1, 0, S::Down}, false, true},
        GridCase{"detour_round_a_blank", 3, 2, "IL..LI", {1, 2, 0, 0, 0, 1}, {0, 0, S::Left}, {2, 1, S::Right}, true,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture's board: I L . / . L I from the left of tile1 to the right of tile6; one tap each on tiles 1, 2,
// 5 and 6 joins it.
TEST(TileBoard, EachTapTurnsOneTileWithASoundAndTheJoiningTapOpensIt) {
  WidgetRun run(freshDir("tiles-open"), true, false, tilesLevel());
  run.game->setFlag("seen_c1", true);
  run.show("s1");
  run.takeSounds();
  Clip* board = run.find("tiles1");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->kind(), "T_tiles1");
  EXPECT_DOUBLE_EQ(run.find("tile2")->rotation(), 90);
  EXPECT_FALSE(glows(run, "tile1")) << "tile1 starts shut to the source";

  run.tap("tile1");
  run.wait(40);
  double midway = run.find("tile1")->rotation();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 90) << "the turn is animated";
  run.wait(300);
  EXPECT_DOUBLE_EQ(run.find("tile1")->rotation(), 90);
  EXPECT_TRUE(glows(run, "tile1")) << "joined to the source, it glows";
  for (const char* t : {"tile2", "tile5"}) {
    run.tap(t);
    run.wait(300);
  }
  EXPECT_TRUE(glows(run, "tile5"));
  EXPECT_FALSE(glows(run, "sink"));
  EXPECT_FALSE(run.game->flag("code_c1"));
  run.tap("tile6");
  EXPECT_FALSE(run.game->flag("code_c1")) << "opens once the last turn lands";
  run.wait(300);
  EXPECT_TRUE(run.game->flag("code_c1"));
  EXPECT_TRUE(glows(run, "sink"));
  EXPECT_EQ(run.takeSounds(), std::vector<std::string>(4, "button3"));
  run.wait(400);
  EXPECT_EQ(board->currentFrame(), 10);
  EXPECT_TRUE(run.game->inputEnabled());
  EXPECT_TRUE(run.find("obj_mc1")->armed(PointerEv::Press, "obj_take_fun"));
  run.tap("tile1");
  run.wait(300);
  EXPECT_DOUBLE_EQ(run.find("tile1")->rotation(), 90) << "a solved board turns no more";
}

TEST(TileBoard, AWrongTurnNeedsThreeMoreAndTheGateHoldsAJoinedPathShut) {
  WidgetRun run(freshDir("tiles-wrong"), true, false, tilesLevel());
  run.show("s1");
  for (const char* t : {"tile1", "tile2", "tile2", "tile5", "tile6"}) {
    run.tap(t);
    run.wait(300);
  }
  EXPECT_TRUE(glows(run, "tile2")) << "turned past its place, tile2 still meets tile1";
  EXPECT_FALSE(glows(run, "tile5")) << "but no longer leads down to tile5";
  for (int i = 0; i < 3; ++i) {
    run.tap("tile2");
    run.wait(300);
  }
  EXPECT_TRUE(glows(run, "sink")) << "the path is joined";
  EXPECT_FALSE(run.game->flag("code_c1")) << "but its gate is not set";
  run.game->setFlag("seen_c1", true);
  run.show("s2");
  run.show("s1");
  EXPECT_TRUE(run.game->flag("code_c1")) << "the gate set, the joined board opens on the next visit";
}

TEST(TileBoard, TurnsAndTheSolvedStateComeBackAfterAResume) {
  auto dir = freshDir("tiles-resume");
  {
    WidgetRun run(dir, true, false, tilesLevel());
    run.show("s1");
    for (const char* t : {"tile1", "tile2", "tile2"}) {
      run.tap(t);
      run.wait(300);
    }
    run.show("s2");
    run.show("s1");
    EXPECT_DOUBLE_EQ(run.find("tile2")->rotation(), 270) << "a visit elsewhere keeps the turns";
    run.wait(1300);
  }
  {
    WidgetRun again(dir, true, true, tilesLevel());
    again.show("s1");
    EXPECT_DOUBLE_EQ(again.find("tile1")->rotation(), 90);
    EXPECT_DOUBLE_EQ(again.find("tile2")->rotation(), 270);
    EXPECT_TRUE(glows(again, "tile1"));
    again.game->setFlag("seen_c1", true);
    for (const char* t : {"tile2", "tile2", "tile2", "tile5", "tile6"}) {
      again.tap(t);
      again.wait(300);
    }
    ASSERT_TRUE(again.game->flag("code_c1"));
    again.wait(1300);
  }
  WidgetRun last(dir, true, true, tilesLevel());
  last.show("s1");
  EXPECT_EQ(last.find("tiles1")->currentFrame(), 10);
  EXPECT_TRUE(glows(last, "sink"));
  EXPECT_TRUE(last.find("obj_mc1")->armed(PointerEv::Press, "obj_take_fun"));
}

}  // namespace
}  // namespace kh

// The sliding-tile board: a tap beside the gap slides a tile, any other tap shakes it; in order the board opens
// like a lock; its arrangement and its solved state come back after a resume; bad settings and saved
// arrangements it could never finish are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "harness.h"
#include "harness_dirs.h"
#include "support/widget_refusal.h"
#include "level_engine/level_save.h"
#include "runtime/loader.h"
#include "widgets/slide.h"
#include "widgets/widget_kinds.h"

namespace kh {
namespace {

using nlohmann::json;

// Plays sliding-tile boards from their own fixture level, then checks the rules behind them
// without a level. An arrangement is a list of tile numbers, cell by cell and row by row, with 0
// for the gap; order means 1, 2, 3 and so on with the gap last. The play tests tap tiles, let the
// slide run and compare positions with `cellCentre` or the list the game keeps under the board's
// name. That list goes into the save, so the resume tests reopen the same folder, and the later
// tests check what is accepted from a save or from settings.
std::string slideLevel() { return std::string(KEYHOLE_TEST_DIR) + "/fixtures/levels/slide/level.json"; }

// Frame 1 of the fixture: tiles 80 wide, 4 apart, from the board's origin (200, 60); the gap is cell 6.
Point cellCentre(int cell) { return {200 + (cell % 3) * 84 + 40.0, 60 + (cell / 3) * 84 + 40.0}; }

// Fits the board frame1 of the fixture, whose origin and spacing are built into cellCentre. Cell
// 7, for example, is column 1 of row 2, so its centre is 200+84+40=324 by 60+168+40=268. The
// tolerance of 2 is far below the 84 between cells, so a tile in a neighbouring cell cannot pass.
void expectAt(LevelRun& run, const std::string& tile, int cell) {
  Clip* t = run.find(tile);
  ASSERT_NE(t, nullptr);
  Point p = centreOf(*t), want = cellCentre(cell);
  EXPECT_NEAR(p.x, want.x, 2) << tile << " in cell " << cell;
  EXPECT_NEAR(p.y, want.y, 2) << tile << " in cell " << cell;
}

TEST(SlideBoard, TilesBesideTheGapSlideIntoItAndTheBoardOpensOnceInOrder) {
  WidgetRun run(freshDir("slide-main"), true, false, slideLevel());
  run.takeSounds();
  run.tap("t7");
  // 60 ms into the slide the tile must be between the two cells: cell 7 has its centre at x 324
  // and cell 6 at 240, so anything from 245 to 319 passes.
  run.wait(60);
  Clip* t7 = run.find("t7");
  EXPECT_GT(centreOf(*t7).x, cellCentre(6).x + 5) << "under way";
  EXPECT_LT(centreOf(*t7).x, cellCentre(7).x - 5) << "not there at once";
  run.wait(200);
  expectAt(run, "t7", 6);
  // tiles() gives null for a board that has not moved, so the pointer is tested before it is read,
  // and a null fails the comparison instead of crashing.
  EXPECT_EQ(run.game->tiles("frame1") ? *run.game->tiles("frame1") : std::vector<int>{},
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 8}));
  EXPECT_FALSE(run.game->flag("code_c1"));
  // With the gap now in cell 7, tile 8 slides from 8 to 7 and completes the order. The flag is set
  // by the tap itself, before the slide has had time to run; ten frames then take the board from 2
  // to its rest on 12.
  run.tap("t8");
  Clip* board = run.find("frame1");
  EXPECT_TRUE(run.game->flag("code_c1"));
  EXPECT_EQ(board->currentFrame(), 2);
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(10);
  EXPECT_EQ(board->currentFrame(), 12);
  EXPECT_TRUE(run.game->inputEnabled());
  EXPECT_NEAR(run.find("t9")->alpha(), 1, 1e-6) << "the gap's piece completes the picture";
  EXPECT_TRUE(run.find("obj_mc1")->armed(PointerEv::Press, "obj_take_fun"));
  EXPECT_EQ(run.takeSounds(), (std::vector<std::string>{"slider", "slider"}));
}

TEST(SlideBoard, ATapAwayFromTheGapShakesTheTileAndMovesNothing) {
  WidgetRun run(freshDir("slide-wrong"), true, false, slideLevel());
  run.takeSounds();
  // Just cells 3 and 7 touch the gap in cell 6. Tile 5 in cell 4 is diagonal to it, and tile 8 is
  // in the same row but two cells away: a tap does not push a whole row along.
  for (const char* t : {"t1", "t5", "t8"}) {  // far off, above the gap's neighbour, beside a neighbour
    run.tap(t);
    run.wait(40);
    EXPECT_NE(run.find(t)->rotation(), 0) << t << " shakes";
    run.wait(300);
    EXPECT_EQ(run.find(t)->rotation(), 0) << t;
  }
  expectAt(run, "t1", 0);
  expectAt(run, "t5", 4);
  expectAt(run, "t8", 8);
  EXPECT_EQ(run.game->tiles("frame1"), nullptr) << "nothing moved, nothing kept";
  EXPECT_EQ(run.takeSounds(), std::vector<std::string>(3, "dropfail"));
}

TEST(SlideBoard, InOrderItWaitsForItsGateAndUsesItsItemUp) {
  WidgetRun run(freshDir("slide-gate"), true, false, slideLevel());
  run.show("s2");
  run.take(2);
  // [_ 3 / 2 1] -> [1 2 / 3 _]: 3, 1, 2, 3, 1, 2
  auto solve = [&] {
    // Traced from 0 3 2 1: 3 gives 3 0 2 1, 1 gives 3 1 2 0, 2 gives 3 1 0 2, 3 gives 0 1 3 2, 1
    // gives 1 0 3 2 and 2 gives 1 2 3 0. The wait lets each slide run before the next tap.
    for (const char* t : {"t3", "t1", "t2", "t3", "t1", "t2"}) {
      run.tap(t);
      run.wait(200);
    }
  };
  solve();
  EXPECT_EQ(*run.game->tiles("frame2"), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_FALSE(run.game->flag("code_c2")) << "the gate is shut";
  run.game->setFlag("seen_c2", true);
  // The first solve in reverse. The board already stood in order when the gate opened, so it has
  // to leave that order and come back by a slide for the check to pass.
  for (const char* t : {"t2", "t1", "t3", "t2", "t1", "t3"}) {  // round the square, back to the start
    run.tap(t);
    run.wait(200);
  }
  EXPECT_EQ(*run.game->tiles("frame2"), (std::vector<int>{0, 3, 2, 1}));
  solve();
  EXPECT_TRUE(run.game->flag("code_c2"));
  EXPECT_EQ(run.game->objArr().size(), 1u) << "item 2 is used up";
  run.frames(8);
  // Greater or equal, because the game may have moved on past that frame during the eight frames
  // run.
  EXPECT_GE(run.game->currentFrame(), kCongFrame) << "its rest frame completes the level";
}

TEST(SlideBoard, ArrangementAndSolvedStateComeBackAfterAResume) {
  auto dir = freshDir("slide-resume");
  {
    // Each run sits in its own block so that it ends before the next opens the same folder. The
    // first leaves one slide to be made, the second makes it and takes the prize, and the third
    // must find both.
    WidgetRun run(dir, true, false, slideLevel());
    run.tap("t7");
    run.wait(1300);  // the periodic save
  }
  {
    WidgetRun again(dir, true, true, slideLevel());
    again.show("s1");
    expectAt(again, "t7", 6);
    expectAt(again, "t8", 8);
    again.tap("t8");
    again.frames(12);
    again.take(1);
    again.wait(1300);
  }
  WidgetRun last(dir, true, true, slideLevel());
  last.show("s1");
  EXPECT_EQ(last.find("frame1")->currentFrame(), 12);
  EXPECT_EQ(last.lookup("obj_mc1"), nullptr) << "the prize was taken";
  expectAt(last, "t8", 7);
  last.tap("t8");
  EXPECT_EQ(last.find("t8")->rotation(), 0) << "a solved board takes no slides";
}

TEST(SlideBoard, AViewShowsTheArrangementOfItsBoardAndTakesNoSlides) {
  WidgetRun run(freshDir("slide-view"), true, false, slideLevel());
  run.tap("t7");
  run.wait(300);
  run.show("s3");
  // The view in s3 has the same name as the board in s1, and that name is how it finds the
  // arrangement to show.
  Clip* view = run.find("frame1");
  Clip* t7 = view->child("t7");
  Clip* t8 = view->child("t8");
  // Positions are read within the view, without the stage origin that cellCentre adds: cell 6 is
  // column 0 of row 2, so x is 40 and y is 168+40=208.
  EXPECT_EQ(t7->x(), 40) << "in cell 6, where the board left it";
  EXPECT_EQ(t7->y(), 2 * 84 + 40);
  EXPECT_FALSE(t8->handCursor());
  run.takeSounds();
  // Tile 8 is beside the gap in cell 7, so on the board itself this tap would slide it. In the
  // view it makes neither a slide nor the sound of a refused one.
  run.tap("t8");
  EXPECT_EQ(*run.game->tiles("frame1"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 8})) << "no slide in the view";
  EXPECT_TRUE(run.takeSounds().empty());
}

TEST(SlideBoard, ASavedArrangementItCouldNeverFinishStartsItAgain) {
  struct Case {
    const char* name;
    Value saved;
  };
  // The saved form is the board's name followed by its cells. Swapping tiles 1 and 2 gives a full
  // set that no slides can put in order; the other two are not a full set of nine.
  std::vector<Case> cases = {
      {"two_tiles_swapped", Value(std::vector<Value>{Value("frame1"), 2, 1, 3, 4, 5, 6, 0, 7, 8})},
      {"too_few_cells", Value(std::vector<Value>{Value("frame1"), 1, 2, 0})},
      {"a_tile_twice", Value(std::vector<Value>{Value("frame1"), 1, 1, 3, 4, 5, 6, 0, 7, 8})},
  };
  for (auto& c : cases) {
    auto dir = freshDir(std::string("slide-bad-") + c.name);
    {
      WidgetRun run(dir, true, false, slideLevel());
      run.wait(1300);
      // Written over the periodic save and flushed, so that the next run reads the bad arrangement
      // in an otherwise normal save.
      run.save().set("ArrB", Value(std::vector<Value>{Value(""), c.saved}));
      run.save().flush();
    }
    WidgetRun again(dir, true, true, slideLevel());
    again.show("s1");
    expectAt(again, "t7", 7);
    // In the swapped case tile 7 is in cell 7 either way; tile 1 back in cell 0 is what shows that
    // the start arrangement is in use.
    expectAt(again, "t1", 0);
    again.tap("t7");
    again.wait(200);
    again.tap("t8");
    EXPECT_TRUE(again.game->flag("code_c1")) << c.name << ": still winnable";
  }
}

TEST(SlideBoard, SaveKeepsOnlyArrangementsOfWholeNumbers) {
  LevelRules rules;
  rules.totalObject = 3;
  LevelState state(rules);
  state.tiles["frame1"] = {1, 2, 3, 4, 5, 6, 0, 7, 8};
  SaveRecord saved = encodeLevelSave(state, rules);
  ASSERT_TRUE(saved.count("ArrB"));
  auto list = saved["ArrB"].asList();
  // Three bad entries follow the good one: a cell that is not a whole number, a name that is not a
  // text, and an entry that is not a list. Each is dropped with one note, hence three notes, and
  // none of them costs frame1 its arrangement.
  list.push_back(Value(std::vector<Value>{Value("frame2"), Value(1.5), 0}));
  list.push_back(Value(std::vector<Value>{Value(4), 0, 1}));
  list.push_back(Value("frame3"));
  saved["ArrB"] = Value(list);
  LevelState back(rules);
  std::vector<std::string> notes;
  decodeLevelSave([&](const std::string& k) -> std::optional<Value> {
    auto it = saved.find(k);
    return it == saved.end() ? std::nullopt : std::optional<Value>(it->second);
  }, back, rules, [&](const std::string& n) { notes.push_back(n); });
  EXPECT_EQ(back.tiles, (std::map<std::string, std::vector<int>>{{"frame1", {1, 2, 3, 4, 5, 6, 0, 7, 8}}}));
  EXPECT_EQ(notes.size(), 3u);
  EXPECT_FALSE(encodeLevelSave(LevelState(rules), rules).count("ArrB")) << "no board moved, no key";
}

// With an odd number of columns, the pairs of tiles standing in the wrong order must be even in
// number: 8 down to 1 has 28 and can be solved, one swapped pair cannot. With an even number, the
// rows between the gap and the bottom row are added first: 0 3 2 1 in two columns has 3 pairs plus
// 1 row, 4, and can be solved, while 0 1 2 3 has 0 plus 1 and cannot. The last case has no gap, so
// nothing could slide.
TEST(SlideBoard, WhetherAnArrangementCanBeSlidIntoOrder) {
  struct Case {
    std::vector<int> cells;
    int cols;
    bool solvable;
  };
  for (const Case& c : std::vector<Case>{{{1, 2, 3, 4, 5, 6, 7, 0, 8}, 3, true},
                                         {{2, 1, 3, 4, 5, 6, 7, 8, 0}, 3, false},
                                         {{8, 7, 6, 5, 4, 3, 2, 1, 0}, 3, true},
                                         {{0, 3, 2, 1}, 2, true},
                                         {{0, 1, 2, 3}, 2, false},
                                         {{1, 2, 0, 3}, 2, true},
                                         {{1, 2, 3, 0, 5, 6, 7, 4}, 4, true},
                                         {{1, 2, 3, 4, 5, 6, 0, 7}, 4, true},
                                         {{1, 2, 3, 4, 5, 7, 6, 0}, 4, false},
                                         {{1, 2, 3}, 3, false}})
    EXPECT_EQ(canBeSolved(c.cells, c.cols), c.solvable) << ::testing::PrintToString(c.cells);
}

// A row for one faulty setting; `settings` is the settings object alone, and `message` is what
// must follow the board's kind and symbol in the error.
struct BadSlide {
  const char* name;
  const char* settings;
  const char* message;
};

class SlideSettings : public ::testing::TestWithParam<BadSlide> {};

TEST_P(SlideSettings, AreRefusedWithTheBoardAndTheSetting) {
  // The node around the settings is the same for each row, with a rest frame that fits its ten
  // frames, so the fault lies in the settings. The symbol is added afterwards to spare the rows
  // from repeating it, and the expected prefix depends on it.
  json node = {{"kind", "slide_board"}, {"frames", 10}, {"labels", {{"end", 10}}},
               {"settings", json::parse(GetParam().settings)}};
  node["settings"]["symbol"] = "X_slide";
  std::string all = refusal(node);
  EXPECT_NE(all.find(std::string("slide_board X_slide settings: ") + GetParam().message), std::string::npos) << all;
}

// Joined to the literals beside it by the compiler, which is why the rows using it leave their
// JSON open and close it with "}" after the macro. Three faces suit a 2 by 2 board, 2*2-1=3; rows
// that test the faces or the shape of the board may write their own.
#define TILES R"("tiles": ["1", "2", "3"])"
// Starts are judged as in play: 1 2 3 0 is refused as already solved, and 2 1 3 0 because one
// swapped pair cannot be undone by slides. In too_many_columns the start is too short for 7 by 2
// as well, but the complaint looked for is the one about the size.
INSTANTIATE_TEST_SUITE_P(
    Refused, SlideSettings,
    ::testing::Values(
        BadSlide{"no_solved_flag", R"({"cols": 2, "rows": 2, "start": [0, 3, 2, 1], )" TILES "}", "needs its solved flag"},
        BadSlide{"no_start", R"({"cols": 2, "rows": 2, "solved": "code_c1", )" TILES "}", "needs its start arrangement"},
        BadSlide{"start_too_short", R"({"cols": 2, "rows": 2, "solved": "code_c1", "start": [0, 1, 2], )" TILES "}",
                 "start must hold each of 0 to 3 once"},
        BadSlide{"start_tile_twice", R"({"cols": 2, "rows": 2, "solved": "code_c1", "start": [0, 1, 1, 2], )" TILES "}",
                 "start must hold each of 0 to 3 once"},
        BadSlide{"start_in_order", R"({"cols": 2, "rows": 2, "solved": "code_c1", "start": [1, 2, 3, 0], )" TILES "}",
                 "start is already in order"},
        BadSlide{"start_never_in_order", R"({"cols": 2, "rows": 2, "solved": "code_c1", "start": [2, 1, 3, 0], )" TILES "}",
                 "start cannot be slid into order"},
        BadSlide{"too_many_columns", R"({"cols": 7, "rows": 2, "solved": "code_c1", "start": [0, 1], )" TILES "}",
                 "cols and rows must be whole numbers from 2 to 6"},
        BadSlide{"one_row", R"({"cols": 3, "rows": 1, "solved": "code_c1", "start": [0, 1, 2], "tiles": ["a", "b"]})",
                 "rows must be a whole number from 2"},
        BadSlide{"faces_missing", R"({"cols": 2, "rows": 2, "solved": "code_c1", "start": [0, 3, 2, 1], "tiles": ["1"]})",
                 "tiles must list the face of each of the 3 tiles"},
        BadSlide{"face_not_art", R"({"cols": 2, "rows": 2, "solved": "code_c1", "start": [0, 3, 2, 1], "tiles": ["1", 2, "3"]})",
                 "tiles[1] is neither a text nor an art object"},
        BadSlide{"tile_too_small", R"({"cols": 2, "rows": 2, "solved": "code_c1", "start": [0, 3, 2, 1], "tile": 4, )" TILES "}",
                 "tile must be a number from 16 to 300"},
        BadSlide{"grid_not_a_place", R"({"cols": 2, "rows": 2, "solved": "code_c1", "start": [0, 3, 2, 1], "grid": 5, )" TILES "}",
                 "grid must be the top left corner"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef TILES

}  // namespace
}  // namespace kh

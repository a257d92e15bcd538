// Receptacles: drops move them on, they block input while they animate, hand over what they reveal, rebuild
// from the flags on later visits, and refuse the drops of a phase that is not theirs yet.
#include <gtest/gtest.h>

#include "harness.h"
#include "harness_dirs.h"

namespace kh {
namespace {

// Drops items on boards through WidgetRun and counts frames to pin down when input returns, when
// flags are set and when a revealed item can be taken. A drop that starts an animation from rest
// leaves the board on frame 2, so running n frames lands on 2+n until the rest frame holds it.
// Progress is kept in flags, and a trip to s1 and back makes the board rebuild itself from them;
// clips are fetched again after it. `offered` tells whether an item is both in the scene and armed
// for taking, and is false when its clip is absent.
bool offered(WidgetRun& run, int item) {
  Clip* c = run.lookup("obj_mc" + std::to_string(item));
  return c && c->armed(PointerEv::Press, "obj_take_fun");
}

// The flag h5 is set by the drop itself, not by the end of the animation. Frame 2+16=18 still
// blocks input, 19 frees it, and three more frames show that the board stops on 20 instead of
// running past it.
TEST(ItemBoard, DropPlaysItWithInputOffThenRevealsItsItemAndLaterVisitsShowEnd) {
  WidgetRun run(freshDir("board"));
  run.show("s12");
  run.take(5);
  run.drop(5, "board3");
  Clip* board = run.find("board3");
  EXPECT_TRUE(run.game->flag("h5"));
  EXPECT_EQ(board->currentFrame(), 2);
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(16);
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(1);  // frame 19
  EXPECT_TRUE(run.game->inputEnabled());
  run.frames(3);
  EXPECT_EQ(board->currentFrame(), 20);
  EXPECT_TRUE(offered(run, 6));
  run.show("s1");
  run.show("s12");
  EXPECT_EQ(run.find("board3")->currentFrame(), 20);
  EXPECT_TRUE(offered(run, 6));
}

TEST(GroupBoard, CreatedPartFilledShowsExactlyThosePartsHereAndOnItsCopy) {
  WidgetRun run(freshDir("group-part"));
  run.show("s13");
  run.take(7);
  run.drop(7, "board1");
  // The first pass begins in s13 itself, so the stop at s1 is what makes it a new visit, built
  // from the flags. The copy in s14 has had no drop of its own and must read the same flags.
  for (const char* scene : {"s13", "s14"}) {
    run.show("s1");
    run.show(scene);
    Clip* board = run.find(std::string(scene) == "s13" ? "board1" : "board1copy");
    EXPECT_EQ(board->currentFrame(), 1) << scene;
    EXPECT_TRUE(board->child("obj7")->visible()) << scene;
    EXPECT_FALSE(board->child("obj8")->visible()) << scene;
  }
  EXPECT_FALSE(run.game->flag("seen_c2"));
}

TEST(GroupBoard, LastMemberPlaysItGivesItsItemBackAndTheCopyGoesStraightToEnd) {
  WidgetRun run(freshDir("group-full"));
  run.take(1);
  // Empties the panel beforehand, so the item 1 found there after the animation can have come just
  // from the board.
  run.game->panel_free_fun(*run.game->panelItem(1));  // used up elsewhere, as a lock would
  ASSERT_EQ(run.game->objArr().size(), 1u);
  run.show("s13");
  run.take(7);
  run.drop(7, "board1");
  run.take(8);
  run.drop(8, "board1");
  Clip* board = run.find("board1");
  EXPECT_EQ(board->currentFrame(), 2);
  EXPECT_FALSE(run.game->inputEnabled());
  // The end comes in two steps: frame 2+12=14 frees input and gives item 1 back, then frame 15
  // sets seen_c2 and offers item 9.
  run.frames(12);  // frame 14: input back on, item 1 given back
  EXPECT_TRUE(run.game->inputEnabled());
  ASSERT_EQ(run.game->objArr().size(), 2u);
  EXPECT_EQ(run.game->objArr()[1], std::vector<int>{1});
  EXPECT_FALSE(run.game->flag("seen_c2"));
  run.frames(1);
  EXPECT_EQ(board->currentFrame(), 15);
  EXPECT_TRUE(run.game->flag("seen_c2"));
  EXPECT_TRUE(offered(run, 9));

  // The copy is first seen after the group is full. It rests on 15 from the start with input on,
  // so the animation is not shown twice and item 1 is not given twice.
  run.show("s14");
  Clip* copy = run.find("board1copy");
  EXPECT_EQ(copy->currentFrame(), 15);
  EXPECT_TRUE(copy->child("obj7")->visible());
  EXPECT_TRUE(copy->child("obj8")->visible());
  EXPECT_TRUE(run.game->inputEnabled());
}

TEST(PhasedBoard, EachPhaseWaitsForThePreviousAndTheNotesPlayTheLastOnce) {
  WidgetRun run(freshDir("phased"));
  run.show("s15");
  run.take(11);
  run.take(12);
  Clip* board = run.find("board4");
  // A refused drop leaves the item in the panel, which is why item 12 can be dropped again after
  // item 11 has played.
  run.drop(12, "board4");
  EXPECT_FALSE(run.game->flag("h12")) << "item 12 before item 11";
  EXPECT_EQ(board->currentFrame(), 1);
  run.drop(11, "board4");
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(6);  // frame 8
  EXPECT_TRUE(run.game->inputEnabled());
  run.frames(1);
  EXPECT_EQ(board->currentFrame(), 9);
  EXPECT_FALSE(run.find("notes")->armed(PointerEv::Click, "notes_fun"));
  run.drop(12, "board4");
  EXPECT_TRUE(run.game->flag("h12"));
  // The second phase runs from rest frame 9 to rest frame 79. It does not set seen_c11: that takes
  // the third phase, which a tap on the notes starts.
  run.frames(70);
  EXPECT_EQ(board->currentFrame(), 79);
  EXPECT_TRUE(run.game->inputEnabled());
  EXPECT_FALSE(run.game->flag("seen_c11"));
  // The tap moves the board to 80, and 80+38=118 frees input one frame before the rest frame 119
  // sets the flag.
  run.tap("notes");
  EXPECT_EQ(board->currentFrame(), 80);
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(38);  // frame 118
  EXPECT_FALSE(run.game->flag("seen_c11"));
  EXPECT_TRUE(run.game->inputEnabled());
  run.frames(1);
  EXPECT_EQ(board->currentFrame(), 119);
  EXPECT_TRUE(run.game->flag("seen_c11"));
  run.tap("notes");
  EXPECT_EQ(board->currentFrame(), 119) << "a finished board does not play again";
  run.show("s1");
  run.show("s15");
  EXPECT_EQ(run.find("board4")->currentFrame(), 119);
}

// The first phase is a single still frame: the drop of item 13 shows frame 2 without blocking
// input, and running frames does not move it. Item 14 then plays 3 to 15, with input back on at
// 14.
TEST(PhasedBoard, StillFirstPhaseRestsThenTheSecondItemPlaysItOn) {
  WidgetRun run(freshDir("phased-still"));
  run.show("s16");
  run.take(13);
  run.take(14);
  Clip* board = run.find("board6");
  run.drop(14, "board6");
  EXPECT_FALSE(run.game->flag("h14")) << "item 14 before item 13";
  run.drop(13, "board6");
  EXPECT_EQ(board->currentFrame(), 2);
  EXPECT_TRUE(run.game->inputEnabled());
  run.frames(3);
  EXPECT_EQ(board->currentFrame(), 2) << "the still phase rests";
  run.drop(14, "board6");
  run.frames(1);
  EXPECT_EQ(board->currentFrame(), 3);
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(11);
  EXPECT_TRUE(run.game->inputEnabled());
  run.frames(1);
  EXPECT_EQ(board->currentFrame(), 15);
  EXPECT_TRUE(offered(run, 15));
}

TEST(StillBoard, NestedRevealPlaysAgainIfLeftMidwayAndRestsAtEndOnceSeen) {
  WidgetRun run(freshDir("leaf"));
  run.show("s17");
  run.take(16);
  run.drop(16, "board7");
  EXPECT_EQ(run.find("board7")->currentFrame(), 2);
  Clip* leaf = run.find("leaf");
  EXPECT_EQ(leaf->currentFrame(), 2);
  EXPECT_FALSE(run.game->inputEnabled());
  // Ten frames take the leaf from 2 to about 12. Finding it below 10 on return shows that it began
  // again instead of going on from where it was left, as seen_c12 is set just when the leaf has
  // fully unfolded.
  run.frames(10);
  run.show("s1");  // left while the leaf unfolds
  EXPECT_FALSE(run.game->flag("seen_c12"));
  run.show("s17");
  leaf = run.find("leaf");
  EXPECT_GE(leaf->currentFrame(), 2);
  EXPECT_LT(leaf->currentFrame(), 10);
  run.frames(40);
  EXPECT_EQ(leaf->currentFrame(), 34);
  EXPECT_TRUE(run.game->flag("seen_c12"));
  EXPECT_TRUE(run.game->inputEnabled());
  EXPECT_TRUE(offered(run, 17));
  run.show("s1");
  run.show("s17");
  EXPECT_EQ(run.find("leaf")->currentFrame(), 34);
  EXPECT_TRUE(offered(run, 17));
  run.take(17);
  run.show("s1");
  run.show("s17");
  EXPECT_EQ(run.lookup("obj_mc17"), nullptr);
}

// The film needs 500-12=488 frames, so 600 are enough to show that it stops. seen_c13 is set by
// the drop, not by the film's end, and it does not keep the film from starting at 12 again on the
// next visit.
TEST(StillBoard, FilmPlaysFromTwelveToFiveHundredOnEveryVisitWithoutBlocking) {
  WidgetRun run(freshDir("film"));
  run.show("s18");
  run.take(18);
  run.drop(18, "board8");
  EXPECT_TRUE(run.game->flag("seen_c13"));
  Clip* film = run.find("channel");
  EXPECT_EQ(film->currentFrame(), 12);
  EXPECT_TRUE(run.game->inputEnabled());
  run.frames(600);
  EXPECT_EQ(film->currentFrame(), 500);
  EXPECT_FALSE(film->playing());
  run.show("s1");
  run.show("s18");
  film = run.find("channel");
  EXPECT_TRUE(film->playing());
  EXPECT_LT(film->currentFrame(), 20);
  EXPECT_GE(film->currentFrame(), 12);
}

// A part plays its 30 frames without blocking input, and on a later visit it stands on 30 at once.
// Item 20 completes the group, and the game's own frame, not the board's, then shows the finale.
TEST(GroupBoard, AnimatedPartsPlayOnceAndAFinaleSendsTheGameToCong) {
  WidgetRun run(freshDir("finale"));
  run.show("s19");
  run.take(19);
  run.drop(19, "fdoor");
  Clip* part = run.find("fdoor")->child("obj19");  // not the panel item of the same name
  EXPECT_TRUE(run.game->inputEnabled());
  run.frames(40);
  EXPECT_EQ(part->currentFrame(), 30);
  EXPECT_FALSE(part->playing());
  run.show("s1");
  run.show("s19");
  EXPECT_EQ(run.find("fdoor")->child("obj19")->currentFrame(), 30) << "a placed part shows its end";
  EXPECT_FALSE(run.find("fdoor")->child("obj20")->visible());
  run.take(20);
  run.drop(20, "fdoor");
  run.frames(40);
  EXPECT_EQ(run.game->currentFrame(), kGoverFrame);
}

TEST(GroupBoard, FinaleCreatedFullGoesToCongAtOnce) {
  WidgetRun run(freshDir("finale-again"));
  run.game->setFlag("h19", true);
  run.game->setFlag("h20", true);
  // Calls gotoAndStop directly because show() lets the scene settle: the jump has to happen while
  // the scene is being created.
  run.game->gotoAndStop("s19");
  EXPECT_EQ(run.game->currentFrame(), kGoverFrame);
}

}  // namespace
}  // namespace kh

// The widget contract: holders, link buttons, doors, the table names widgets show, input blocked while a widget
// animates, and the finished state rebuilt from the flags on later visits and after a resume.
#include <gtest/gtest.h>

#include "harness.h"
#include "harness_dirs.h"

namespace kh {
namespace {

TEST(WidgetContract, WidgetsShowTheirTableNamesAsKinds) {
  WidgetRun run(freshDir("kinds"));
  ASSERT_EQ(run.game->currentLabel(), "s1");
  EXPECT_EQ(run.find("door1")->kind(), "W_door1");
  EXPECT_EQ(run.find("holder1")->kind(), "W_holder1");
  EXPECT_EQ(run.lookup("pMc12")->kind(), "zoom_spot");
  EXPECT_EQ(run.find("arw2")->kind(), "arrow_spot");
}

TEST(WidgetContract, ItemHolderOffersItsItemUntilTakenThenShowsNothingOnEveryVisit) {
  WidgetRun run(freshDir("holder"));
  Clip* item = run.find("obj_mc1");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->armed(PointerEv::Press, "obj_take_fun"));
  run.take(1);
  EXPECT_TRUE(run.game->flag("t1"));
  // The second round shows that rebuilding the scene from the flag gives the same result again.
  for (int visit = 0; visit < 2; ++visit) {
    run.show("s2");
    run.show("s1");
    EXPECT_EQ(run.lookup("obj_mc1"), nullptr) << "visit " << visit;
  }
}

TEST(WidgetContract, LinkButtonOpensItsAddressOnEveryPress) {
  WidgetRun run(freshDir("link"));
  run.tap("link_maker");
  run.tap("link_maker");
  std::vector<std::string> want(2, "https://play.google.com/store/apps/developer?id=Keyhole+Games");
  EXPECT_EQ(run.platform.urls, want);
}

TEST(WidgetContract, DoorOpensOnceWithInputOffUntilItsEnablingFrame) {
  WidgetRun run(freshDir("door"));
  // takeSounds also empties the list, so the later check sees only what the door played.
  run.takeSounds();
  run.tap("door1");
  Clip* door = run.find("door1");
  EXPECT_TRUE(run.game->flag("door1"));
  EXPECT_EQ(door->currentFrame(), 2);
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(10);  // frame 12
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(1);  // frame 13 switches input back on
  EXPECT_TRUE(run.game->inputEnabled());
  // Five more frames would reach 18 from 13, but the clip stops at 14.
  run.frames(5);
  EXPECT_EQ(door->currentFrame(), 14);
  EXPECT_FALSE(door->playing());
  Clip* prize = run.find("obj_mc2");
  ASSERT_NE(prize, nullptr);
  EXPECT_TRUE(prize->armed(PointerEv::Press, "obj_take_fun"));
  EXPECT_EQ(run.takeSounds(), std::vector<std::string>{"slider"});
  run.tap("leaf");
  EXPECT_TRUE(run.takeSounds().empty());
}

TEST(WidgetContract, DoorCreatedOpenRestsAtEndAndNeverBecomesPressable) {
  WidgetRun run(freshDir("door-open"));
  // The run starts on s1 with a closed door already built, so the scene has to be left and entered
  // again for the door to be created from the flag.
  run.game->setFlag("door1", true);
  run.show("s2");
  run.show("s1");
  Clip* door = run.find("door1");
  EXPECT_EQ(door->currentFrame(), door->labelFrame("end"));
  EXPECT_FALSE(door->armed(PointerEv::Press, "door_fun1"));
  ASSERT_NE(run.lookup("obj_mc2"), nullptr);
  run.take(2);
  run.show("s2");
  run.show("s1");
  EXPECT_EQ(run.find("door1")->currentFrame(), 14);
  EXPECT_EQ(run.lookup("obj_mc2"), nullptr);
  EXPECT_TRUE(run.game->inputEnabled());
}

TEST(WidgetContract, SaveTakenMidAnimationResumesInTheFinishedState) {
  // The path is kept because freshDir wipes the folder when called; a second call would delete the
  // save that the resume needs.
  auto dir = freshDir("resume");
  {
    WidgetRun run(dir);
    run.show("s15");
    run.take(11);
    run.drop(11, "board4");
    // Lets the first item's animation finish before the second item is taken.
    run.frames(12);
    run.take(12);
    run.drop(12, "board4");
    run.wait(1300);  // the periodic save runs while the second phase still plays
    Clip* board = run.find("board4");
    // These bounds prove that the run is cut off in mid-animation, with input still blocked.
    // Without them the resume could pass on a board that had already finished.
    ASSERT_GT(board->currentFrame(), 10);
    ASSERT_LT(board->currentFrame(), 79);
    ASSERT_FALSE(run.game->inputEnabled());
  }
  // The first run has closed by now, so the same store can be opened again; the last argument asks
  // for a resume.
  WidgetRun again(dir, true, true);
  again.show("s15");
  Clip* board = again.find("board4");
  // The resumed board is expected on frame 79 straight away, without the rest of the animation
  // being played.
  EXPECT_EQ(board->currentFrame(), 79);
  EXPECT_TRUE(again.find("notes")->armed(PointerEv::Click, "notes_fun"));
  EXPECT_TRUE(again.game->inputEnabled());
}

}  // namespace
}  // namespace kh

// Code locks: the press that completes the code opens the lock, gates hold it shut, wrong presses spoil the
// visit, tap counts must be exact, and a solved lock rests at "end", showing its code, on every later visit.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"
#include "harness_dirs.h"

namespace kh {
namespace {

// Drives code locks and count locks through WidgetRun: set the gate flags, go to the lock's scene,
// tap its buttons or pads by name, then read flags, frames and the panel. The solving tap sets the
// solved flag at once, while the frames run after it bring the lock to rest and offer the prize,
// so the tests check the two moments apart. Going to s1 and back builds the scene anew from the
// flags, so an unfinished attempt is lost and clips are fetched again. WindowLockPrize solves a
// lock in a window and follows its prize when the player leaves without taking it.
struct PressOrder {
  const char* name;
  std::vector<int> buttons;  // b1..b4 of the lock 3, 2, 4, 1 from frame 1
};

class CodeLockOrders : public ::testing::TestWithParam<PressOrder> {};

// The flag is read before each tap, so a lock that opens early fails with the index of that press.
// The solving press leaves the lock on frame 2 with input off; 13 more frames bring it to 15,
// where input is back and item 3 can be taken.
TEST_P(CodeLockOrders, OpensOnThePressThatCompletesTheCode) {
  WidgetRun run(freshDir(std::string("lock-") + GetParam().name));
  run.game->setFlag("seen_c1", true);
  run.show("s2");
  const auto& order = GetParam().buttons;
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_FALSE(run.game->flag("code_c1")) << "open before press " << i;
    run.tap("b" + std::to_string(order[i]));
  }
  Clip* lock = run.find("lock1");
  EXPECT_TRUE(run.game->flag("code_c1"));
  EXPECT_EQ(lock->currentFrame(), 2);
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(13);
  EXPECT_EQ(lock->currentFrame(), 15);
  EXPECT_TRUE(run.game->inputEnabled());
  EXPECT_TRUE(run.find("obj_mc3")->armed(PointerEv::Press, "obj_take_fun"));
}

// Each order holds two presses of b1, one of b2 and three of b3. From frame 1 that gives 1+2=3,
// 1+1=2 and 1+3=4, with b4 left on its target 1, so the orders differ just in which button comes
// last.
INSTANTIATE_TEST_SUITE_P(AnyOrder, CodeLockOrders,
                         ::testing::Values(PressOrder{"in_turn", {1, 1, 2, 3, 3, 3}},
                                           PressOrder{"mixed", {3, 1, 3, 2, 3, 1}},
                                           PressOrder{"last_is_b2", {3, 3, 1, 3, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// One press puts b4 on frame 2 while the other three reach their targets, so b4 alone keeps the
// lock shut. The same six presses open it once the scene has been built again with b4 on frame 1.
TEST(CodeLock, ButtonWhoseTargetIsOneSpoilsTheVisitUntilTheSceneIsEnteredAgain) {
  WidgetRun run(freshDir("lock-spoilt"));
  run.game->setFlag("seen_c1", true);
  run.show("s2");
  run.tap("b4");  // target 1: one press and it never comes back this visit
  for (int b : {1, 1, 2, 3, 3, 3}) run.tap("b" + std::to_string(b));
  EXPECT_FALSE(run.game->flag("code_c1"));
  EXPECT_EQ(run.find("b4")->currentFrame(), 2);
  run.show("s1");
  run.show("s2");
  EXPECT_EQ(run.find("b4")->currentFrame(), 1);
  for (int b : {1, 1, 2, 3, 3, 3}) run.tap("b" + std::to_string(b));
  EXPECT_TRUE(run.game->flag("code_c1"));
}

// The three presses leave b1, b2 and b4 on frame 2. If reset missed one of them, the six presses
// that follow would end off the code and the lock would stay shut.
TEST(CodeLock, ItsResetControlDoesWhatLeavingAndComingBackDoes) {
  WidgetRun run(freshDir("lock-reset"));
  run.game->setFlag("seen_c1", true);
  run.show("s2");
  for (int b : {4, 1, 2}) run.tap("b" + std::to_string(b));
  run.tap("reset");
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(run.find("b" + std::to_string(b))->currentFrame(), 1) << b;
  EXPECT_FALSE(run.game->flag("code_c1"));
  for (int b : {1, 1, 2, 3, 3, 3}) run.tap("b" + std::to_string(b));
  EXPECT_TRUE(run.game->flag("code_c1"));
  // Right after opening, the reset clip must still exist and be hidden. On a later visit it may be
  // hidden or absent, which is why the second check tests the pointer first.
  EXPECT_FALSE(run.find("lock1")->child("reset")->visible()) << "an open lock has nothing to reset";
  run.show("s1");
  run.show("s2");
  EXPECT_FALSE(run.find("lock1")->child("reset") && run.find("lock1")->child("reset")->visible());
}

// b1 has three frames: the first two taps go 1 to 2 to 3, and the two in the loop leave it on 3. A
// button does not wrap round to 1, so the end mark and the caption are what tell the player.
TEST(CodeLock, ButtonOnItsLastFrameStaysThere) {
  WidgetRun run(freshDir("lock-last"));
  run.show("s4");
  run.tap("b1");
  EXPECT_FALSE(run.find("b1")->child("atEnd") && run.find("b1")->child("atEnd")->visible());
  run.tap("b1");
  EXPECT_EQ(run.game->captionText(), "") << "a press that moved it says nothing";
  for (int i = 0; i < 2; ++i) run.tap("b1");
  EXPECT_EQ(run.find("b1")->currentFrame(), 3);
  ASSERT_NE(run.find("b1")->child("atEnd"), nullptr);
  EXPECT_TRUE(run.find("b1")->child("atEnd")->visible()) << "it shows it is at the end of its row";
  EXPECT_EQ(run.game->captionText(), "No further: the round arrow turns them all back.")
      << "the press that found it there says why";
  run.show("s1");
  run.show("s4");
  EXPECT_FALSE(run.find("b1")->child("atEnd") && run.find("b1")->child("atEnd")->visible()) << "back on frame 1";
}

// Two taps put b1 on 3 and one puts b3 on 2, with b2 already on 1, so the code stands before the
// gates open. A later press can keep it just on b1, which is on its last frame; a tap on b2 or b3
// would move it off its target.
TEST(CodeLock, CodeDialledBeforeTheGateOpensOnlyOnALaterPressThatKeepsIt) {
  WidgetRun run(freshDir("lock-gate"));
  run.show("s4");  // targets 3, 1, 2 on three-frame buttons
  run.tap("b1");
  run.tap("b1");
  run.tap("b3");
  run.game->setFlag("seen_c8", true);
  EXPECT_FALSE(run.game->flag("code_c11")) << "one of two gates is not enough";
  run.tap("b1");  // stays on its last frame: the code still stands, but a gate is missing
  EXPECT_FALSE(run.game->flag("code_c11"));
  run.game->setFlag("seen_c9", true);
  EXPECT_FALSE(run.game->flag("code_c11")) << "the check runs only on a press";
  run.tap("b1");
  EXPECT_TRUE(run.game->flag("code_c11"));
}

TEST(CodeLock, QuickLockOpensWithoutBlockingUsesItsItemUpAndIgnoresLaterPresses) {
  WidgetRun run(freshDir("lock-quick"));
  run.take(1);
  run.game->setFlag("seen_c8", true);
  run.game->setFlag("seen_c9", true);
  run.show("s4");
  // Drops the sounds made so far, so the list compared at the end covers the lock's presses alone.
  run.takeSounds();
  for (int b : {1, 1, 3}) run.tap("b" + std::to_string(b));
  Clip* lock = run.find("lock11");
  EXPECT_TRUE(run.game->flag("code_c11"));
  EXPECT_TRUE(run.game->inputEnabled());
  // One entry stays in objArr when nothing is held, so size 1 means an empty panel.
  EXPECT_EQ(run.game->objArr().size(), 1u) << "item 1 is used up";
  run.tap("b2");  // before the rest frame: the solved flag already holds
  EXPECT_EQ(run.find("b2")->currentFrame(), 1);
  run.frames(1);
  EXPECT_EQ(lock->currentFrame(), 3);
  EXPECT_TRUE(run.find("obj_mc10")->armed(PointerEv::Press, "obj_take_fun"));
  EXPECT_EQ(run.takeSounds(), std::vector<std::string>(4, "button2"));
}

// The flag is set before the scene is built, so the lock starts solved without a press: no
// animation, no input block. After item 3 is taken the rebuilt lock still rests on 15 but no
// longer holds obj_mc3.
TEST(CodeLock, SolvedOnCreationRestsAtEndShowingItsCodeWithItsItemOrWithoutItOnceTaken) {
  WidgetRun run(freshDir("lock-solved"));
  run.game->setFlag("code_c1", true);
  run.show("s2");
  Clip* lock = run.find("lock1");
  EXPECT_EQ(lock->currentFrame(), 15);
  EXPECT_TRUE(run.game->inputEnabled());
  const int code[] = {3, 2, 4, 1};
  for (int b = 1; b <= 4; ++b) {
    Clip* button = run.find("b" + std::to_string(b));
    EXPECT_FALSE(button->armed(PointerEv::Press, "lock_fun"));
    EXPECT_EQ(button->currentFrame(), code[b - 1]) << "b" << b << " shows the symbol that opened the lock";
  }
  run.take(3);
  run.show("s1");
  run.show("s2");
  EXPECT_EQ(run.find("lock1")->currentFrame(), 15);
  EXPECT_EQ(run.lookup("obj_mc3"), nullptr);
}

// Entry k of `counts` belongs to pad c(k+1). With {5, 6, 7, 9} there are five rounds over all four
// pads, one over c2 to c4, one over c3 and c4, then two taps on c4, so the last tap falls on the
// pad with the highest count.
void tapPads(WidgetRun& run, const std::vector<int>& counts) {
  // Interleaved: one round over the pads that still need taps, until every count is reached.
  std::vector<int> left = counts;
  // Ends after a round that taps nothing; a count of 0 is skipped from the start.
  for (bool any = true; any;) {
    any = false;
    for (std::size_t k = 0; k < left.size(); ++k)
      if (left[k] > 0) {
        run.tap("c" + std::to_string(k + 1));
        --left[k];
        any = true;
      }
  }
}

// The targets are 5, 6, 7 and 9, so the first batch leaves c4 one tap short and the single tap
// after it is the one that solves.
TEST(CountLock, OpensOnTheTapThatCompletesEveryCount) {
  WidgetRun run(freshDir("count"));
  run.game->setFlag("seen_c3", true);
  run.show("s3");
  tapPads(run, {5, 6, 7, 8});
  EXPECT_FALSE(run.game->flag("code_c3"));
  run.tap("c4");
  EXPECT_TRUE(run.game->flag("code_c3"));
  EXPECT_FALSE(run.game->inputEnabled());
  run.frames(13);
  EXPECT_EQ(run.find("lock3")->currentFrame(), 15);
  EXPECT_TRUE(run.find("obj_mc4")->armed(PointerEv::Press, "obj_take_fun"));
}

// c2 gets 2+5=7 taps against its target of 6 while the other pads are exact, so the extra tap
// alone keeps the lock shut. The counts start from zero on the next visit.
TEST(CountLock, OneExtraTapSpoilsTheVisit) {
  WidgetRun run(freshDir("count-over"));
  run.game->setFlag("seen_c3", true);
  run.show("s3");
  run.tap("c2");
  run.tap("c2");
  tapPads(run, {5, 5, 7, 9});  // c2 ends on 7 taps
  EXPECT_FALSE(run.game->flag("code_c3"));
  run.show("s1");
  run.show("s3");
  tapPads(run, {5, 6, 7, 9});
  EXPECT_TRUE(run.game->flag("code_c3"));
}

TEST(CountLock, ItsCountFieldShowsThePadsTapsFromZeroOnEachVisitAndOpenTheTapsThatOpenedIt) {
  WidgetRun run(freshDir("count-shown"));
  run.show("s3");
  Clip* n1 = run.find("n1");
  ASSERT_NE(n1, nullptr);
  EXPECT_EQ(n1->text(), "0");
  run.tap("c1");
  run.tap("c1");
  run.tap("c2");  // pad 2 has no field of its own: nothing to show, nothing lost
  EXPECT_EQ(n1->text(), "2");
  run.show("s1");
  run.show("s3");
  EXPECT_EQ(run.find("n1")->text(), "0");
  // The field changes when the scene is built with the flag set, hence the trip to s1 and back
  // before it is read again.
  run.game->setFlag("code_c3", true);
  run.show("s1");
  run.show("s3");
  EXPECT_EQ(run.find("n1")->text(), "5");  // the first of its targets, 5 6 7 9
}

// Uses the counts that open the lock in the other tests, but leaves seen_c3 unset.
TEST(CountLock, WithoutItsGateTheRightCountsOpenNothing) {
  WidgetRun run(freshDir("count-gate"));
  run.show("s3");
  tapPads(run, {5, 6, 7, 9});
  EXPECT_FALSE(run.game->flag("code_c3"));
}

TEST(CountLock, PadStaysLitFor250msWhileTapsStillCount) {
  WidgetRun run(freshDir("count-blink"));
  run.game->setFlag("seen_c3", true);
  run.show("s3");
  Clip* pad = run.find("c1");
  run.tap("c1");
  EXPECT_EQ(pad->currentFrame(), 2);
  run.wait(200);
  tapPads(run, {4, 6, 7, 9});  // all taps within the first blink
  EXPECT_EQ(pad->currentFrame(), 2);
  EXPECT_TRUE(run.game->flag("code_c3"));
  // At 200+60=260 ms the first tap's 250 ms are over, and the pad is dark although c1 was tapped
  // four more times at 200 ms.
  run.wait(60);
  EXPECT_EQ(pad->currentFrame(), 1);
}

// A lock in an inner window that uses up the item opening the window: its prize must never be stranded there.
class WindowLockPrize : public ::testing::Test {
 protected:
  // Takes item 21, opens its window and solves the lock; the prize 22 stays in the window.
  static void solveInWindow(WidgetRun& run) {
    // The gate flag comes first, or the four taps would open nothing. Each pad of this lock needs
    // one tap, and the wait lets the lock use up item 21, whose refId then reads 0.
    run.game->setFlag("seen_c1", true);
    run.show("s21");
    run.take(21);
    run.tap("obj21");
    run.wait(50);
    ASSERT_EQ(run.game->currentLabel(), "s44");
    for (const char* pad : {"c1", "c2", "c3", "c4"}) run.tap(pad);
    ASSERT_TRUE(run.game->flag("code_c20"));
    run.wait(600);
    ASSERT_EQ(run.game->item(21).refId, 0) << "the lock uses its window's item up";
  }
  // Each objArr entry is a list of item numbers, so both levels have to be searched.
  static bool held(WidgetRun& run, int n) {
    for (auto& list : run.game->objArr())
      if (std::find(list.begin(), list.end(), n) != list.end()) return true;
    return false;
  }
};

TEST_F(WindowLockPrize, ClosingTheWindowBeforeTheTakeGivesThePrize) {
  WidgetRun run(freshDir("window-close"));
  solveInWindow(run);
  EXPECT_FALSE(run.game->flag("t22"));
  run.tap("close_btn");
  run.wait(50);
  EXPECT_NE(run.game->currentLabel(), "s44");
  EXPECT_TRUE(run.game->flag("t22"));
  EXPECT_TRUE(held(run, 22));
}

// Counts copies over all the lists, because held() would answer true for two copies as well as for
// one.
TEST_F(WindowLockPrize, ATakenPrizeIsNotGivenTwice) {
  WidgetRun run(freshDir("window-taken"));
  solveInWindow(run);
  run.take(22);
  run.tap("close_btn");
  run.wait(50);
  int copies = 0;
  for (auto& list : run.game->objArr()) copies += static_cast<int>(std::count(list.begin(), list.end(), 22));
  EXPECT_EQ(copies, 1);
}

// Leaves by a change of scene instead of the close button, so the gift must not hang on that
// button.
TEST_F(WindowLockPrize, LeavingThroughTheSettingsPageGivesThePrize) {
  WidgetRun run(freshDir("window-settings"));
  solveInWindow(run);
  run.show("s92");
  EXPECT_TRUE(held(run, 22));
}

TEST_F(WindowLockPrize, AResumeAfterTheSolveGivesThePrize) {
  // The folder is made once and shared, since a second freshDir call would wipe the save. The
  // inner block ends the first run before the second opens the same store, and t22 is still unset
  // when the save is made, so the prize can come just from the resume.
  auto dir = freshDir("window-resume");
  {
    WidgetRun run(dir);
    solveInWindow(run);
    run.wait(1300);  // a periodic save with the lock solved and its prize still in the window
    ASSERT_FALSE(run.game->flag("t22"));
  }
  WidgetRun again(dir, true, true);
  EXPECT_TRUE(again.game->flag("t22"));
  EXPECT_TRUE(held(again, 22));
  EXPECT_FALSE(held(again, 21));
}

}  // namespace
}  // namespace kh

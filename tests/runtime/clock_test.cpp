/*
 * Checks the order and times at which Clock and Stage run timers, display frames, clip sequences
 * and tweens. Time moves when a test calls runUntil or advance, so expected times are exact and
 * nothing waits on the real clock. Callbacks write to captured locals, which are read once the
 * time has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/stage.h"

namespace kh {
namespace {

TEST(ClockTest, TimersFireByDueTimeThenCreation) {
  Clock clock;
  std::vector<std::string> order;
  clock.after(20, [&] { order.push_back("b20"); });
  clock.after(10, [&] { order.push_back("a10"); });
  clock.after(20, [&] { order.push_back("c20"); });
  TimerId gone = clock.after(15, [&] { order.push_back("cancelled"); });
  clock.cancel(gone);
  clock.after(5, [&] {
    order.push_back("a5");
    // A zero delay set inside a timer is due at the current time, 5, so it runs in this same
    // runUntil, ahead of the timer due at 10.
    clock.after(0, [&] { order.push_back("nested@" + std::to_string(clock.now())); });
  });
  clock.runUntil(30);
  EXPECT_EQ(order, (std::vector<std::string>{"a5", "nested@5", "a10", "b20", "c20"}));
  EXPECT_EQ(clock.now(), 30);
}

TEST(ClockTest, RepeatingTimerAndCancelFromInside) {
  Clock clock;
  std::vector<Millis> at;
  // Declared before the lambda, which captures it by reference and cancels through it. Without
  // that, eight firings would fit in 10000 ms.
  TimerId id = 0;
  id = clock.every(1200, [&] {
    at.push_back(clock.now());
    if (at.size() == 3) clock.cancel(id);
  });
  clock.runUntil(10000);
  EXPECT_EQ(at, (std::vector<Millis>{1200, 2400, 3600}));
  EXPECT_FALSE(clock.pending(id));
}

TEST(ClockTest, OwnedTimerDiesWithItsOwner) {
  Clock clock;
  int fired = 0;
  {
    // The last reference goes at the closing brace, before the timer is due, so the clock must not
    // keep the owner alive.
    auto owner = std::make_shared<int>(0);
    clock.after(10, [&] { ++fired; }, owner);
  }
  clock.runUntil(20);
  EXPECT_EQ(fired, 0);
}

TEST(StageClockTest, OneMillisecondTimerFiresBeforeNextDisplayFrame) {
  Stage stage;
  std::vector<std::string> order;
  auto c = std::make_shared<Clip>("C", 1);
  c->onEnterFrame("f", [&] { order.push_back("frame@" + std::to_string(stage.now())); });
  stage.root().addChild(c);
  stage.advance(34);  // the first display frame is due at 34 ms
  order.clear();
  c->setTimeout(1, [&] { order.push_back("timer@" + std::to_string(stage.now())); });
  stage.advance(40);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "timer@35");
  // Frame n falls at 1000 * n / 30 rounded up: 34, 67, 100. The clock stops at 74, hence two
  // frames in all.
  EXPECT_EQ(order[1], "frame@67");
  EXPECT_EQ(stage.frameCount(), 2u);
}

TEST(StageClockTest, ThirtyFramesASecond) {
  Stage stage;
  stage.advance(1000);
  EXPECT_EQ(stage.frameCount(), 30u);
  stage.advance(1000);
  EXPECT_EQ(stage.frameCount(), 60u);
}

TEST(StageClockTest, SequenceStepsRunAtTheirOffsetsAndStopWithTheirClip) {
  Stage stage;
  std::vector<std::string> ran;
  auto c = std::make_shared<Clip>("C", 1);
  stage.root().addChild(c);
  auto step = [&](const char* name) { return [&ran, &stage, name] { ran.push_back(name + ("@" + std::to_string(stage.now()))); }; };
  // Numbers are waits after the previous step: c at 301, d at 301 + 51 = 352, e would be at 653.
  // Leading steps with no wait run inside the call.
  c->runSequence({{0, step("a")}, {0, step("b")}, {301, step("c")}, {51, step("d")}, {301, step("e")}});
  EXPECT_EQ(ran, (std::vector<std::string>{"a@0", "b@0"}));
  stage.advance(400);
  EXPECT_EQ(ran, (std::vector<std::string>{"a@0", "b@0", "c@301", "d@352"}));
  // The clip is gone before the last step: it never runs.
  c->removeFromParent();
  c.reset();
  stage.advance(1000);
  EXPECT_EQ(ran.size(), 4u);
}

TEST(StageClockTest, ShutDownStopsTimersTweensAndTimelines) {
  Stage stage;
  auto level = std::make_shared<Clip>("Level", 5);
  Clip* l = stage.root().addChild(level);
  auto kid = std::make_shared<Clip>("Kid", 1);
  Clip* k = l->addChild(kid);
  int fired = 0;
  k->setTimeout(100, [&] { ++fired; });
  l->setInterval(50, [&] { ++fired; });
  stage.tweens().start(kid, TweenProp::X, 100, 500);
  // The level stays attached and alive, so the timers stop because shutDown reaches its whole
  // subtree, not because their clips die.
  stage.shutDown(*l);
  stage.advance(1000);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(l->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(k->x(), 0);
  EXPECT_TRUE(stage.tweens().empty());
}

TEST(TweenTest, LandsExactlyOnEndValueThenCompletes) {
  Stage stage;
  auto c = std::make_shared<Clip>();
  stage.root().addChild(c);
  c->setX(3);
  double atDone = -1;
  int done = 0;
  stage.tweens().start(c, TweenProp::X, 10.1, 301, Ease::OutQuad, [&] {
    ++done;
    atDone = c->x();
  });
  stage.advance(150);
  EXPECT_GT(c->x(), 3);
  EXPECT_LT(c->x(), 10.1);
  // 150 + 151 is exactly the duration. The end value must be in place before the callback, which
  // reads x.
  stage.advance(151);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(atDone, 10.1);
  stage.advance(1000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(c->x(), 10.1);
}

}  // namespace
}  // namespace kh

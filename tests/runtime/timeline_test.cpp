/*
 * Pins down the order in which clips change frames, build children and run scripts. Clips are made
 * with scripts that write to one shared trace, put on a stage, and then moved by jumps or display
 * frames; the trace shows what ran and in which order. Adding a clip already runs its first frame,
 * so many tests clear the trace after the setup and before the step they are about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/stage.h"

namespace kh {
namespace {

// A clip of `frames` frames whose scripts log "<name>:<frame>" into a shared trace.
struct Traced {
  // Not owned: the trace has to outlive each run of a script made here.
  std::vector<std::string>* trace;
  ClipPtr make(const std::string& name, int frames, std::vector<int> scripted) {
    auto c = std::make_shared<Clip>("Traced", frames);
    c->setName(name);
    Clip* raw = c.get();
    // The script holds a raw pointer, since a shared one would make the clip own itself and never
    // be freed. The name is read when the script runs, so a name given after make still shows in
    // the trace.
    for (int f : scripted)
      c->setFrameScript(f, [t = trace, raw, f] { t->push_back(raw->name() + ":" + std::to_string(f)); });
    return c;
  }
};

class TimelineTest : public ::testing::Test {
 protected:
  Stage stage;
  std::vector<std::string> trace;
  Traced traced{&trace};
};

TEST_F(TimelineTest, JumpToCurrentFrameRunsNothing) {
  auto c = traced.make("c", 5, {1, 2, 3});
  stage.root().addChild(c);
  c->gotoAndStop(3);
  trace.clear();
  // The clip already shows frame 3, so the jump changes only whether it plays. The same holds for
  // gotoAndPlay below.
  c->gotoAndStop(3);
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(c->playing());
  c->gotoAndPlay(3);
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(c->playing());
}

TEST_F(TimelineTest, ChildrenAreBuiltAndInitialisedBeforeTheFrameScript) {
  auto parent = traced.make("p", 3, {1, 2});
  Traced inner{&trace};
  parent->place({.from = 2, .to = 3, .name = "kid", .make = [&] {
                   auto k = inner.make("kid", 2, {1});
                   // The clip is made as "gk", but the trace shows "grandkid:1": the name of the
                   // placement replaces it before the first script runs.
                   k->place({.from = 1, .to = 1, .name = "grandkid", .make = [&] { return inner.make("gk", 1, {1}); }});
                   return k;
                 }});
  bool sawKid = false;
  parent->setFrameScript(2, [&] {
    trace.push_back("p:2");
    sawKid = parent->find("kid.grandkid") != nullptr;
  });
  stage.root().addChild(parent);
  trace.clear();
  parent->gotoAndStop(2);
  // Scripts run from the innermost clip outwards, so a parent's frame script can already use its
  // whole subtree.
  EXPECT_EQ(trace, (std::vector<std::string>{"grandkid:1", "kid:1", "p:2"}));
  EXPECT_TRUE(sawKid);
}

TEST_F(TimelineTest, ChildOnBothFramesIsKeptAndOthersGo) {
  auto parent = traced.make("p", 3, {});
  parent->place({.from = 1, .to = 2, .name = "stay", .make = [&] { return traced.make("stay", 4, {1}); }});
  parent->place({.from = 1, .to = 1, .name = "gone", .make = [&] { return traced.make("gone", 1, {}); }});
  parent->place({.from = 2, .to = 3, .name = "fresh", .make = [&] { return traced.make("fresh", 1, {}); }});
  stage.root().addChild(parent);
  Clip* stay = parent->child("stay");
  // Moving the child off frame 1 makes a rebuild visible: a new clip would be back at frame 1 and
  // would have logged "stay:1".
  stay->gotoAndStop(3);
  trace.clear();
  parent->gotoAndStop(2);
  EXPECT_EQ(parent->child("stay"), stay);
  EXPECT_EQ(stay->currentFrame(), 3);
  EXPECT_EQ(parent->child("gone"), nullptr);
  ASSERT_NE(parent->child("fresh"), nullptr);
  EXPECT_TRUE(trace.empty());
  // Stacking follows placement order, whatever order the children were made in.
  EXPECT_LT(parent->childIndex(stay), parent->childIndex(parent->child("fresh")));
}

TEST_F(TimelineTest, CurrentLabelIsNearestLabelAtOrBefore) {
  auto c = traced.make("c", 10, {});
  c->addLabel(3, "inst");
  c->addLabel(7, "init");
  stage.root().addChild(c);
  struct Case {
    int frame;
    std::string label;
  };
  // Frame 5 lies between the labels at 3 and 7 and so belongs to "inst"; frame 1 comes before both
  // and has an empty label.
  for (auto [frame, label] : std::vector<Case>{{1, ""}, {3, "inst"}, {5, "inst"}, {7, "init"}, {10, "init"}}) {
    c->gotoAndStop(frame);
    EXPECT_EQ(c->currentLabel(), label) << "frame " << frame;
  }
  c->gotoAndStop("inst");
  EXPECT_EQ(c->currentFrame(), 3);
  // An unknown label leaves the clip where it is, here still on frame 3.
  c->gotoAndStop("missing");
  EXPECT_EQ(c->currentFrame(), 3);
}

TEST_F(TimelineTest, AJumpToAMissingLabelIsLoggedOnAndOffTheStage) {
  std::vector<std::string> log;
  stage.setLogSink([&](const std::string& l) { log.push_back(l); });
  auto on = traced.make("on", 3, {});
  stage.root().addChild(on);
  on->gotoAndPlay("nowhere");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("no label \"nowhere\""), std::string::npos);
  EXPECT_EQ(on->currentFrame(), 1);

  // Off the stage there is no stage log: the line goes to standard error.
  auto off = traced.make("off", 3, {});
  testing::internal::CaptureStderr();
  off->gotoAndStop("elsewhere");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no label \"elsewhere\""), std::string::npos);
  // The count is still 1, so the second message did not also go to the stage's log.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimelineTest, JumpInsideScriptRunsTargetBeforeCallerGoesOn) {
  auto c = traced.make("c", 5, {4});
  Clip* raw = c.get();
  c->setFrameScript(2, [&, raw] {
    trace.push_back("c:2 before");
    // The jump is carried out inside this call and not put off until the script ends, so "c:4"
    // lands between the two lines. The clip then stays on frame 4 although the outer jump was to
    // 2.
    raw->gotoAndStop(4);
    trace.push_back("c:2 after");
  });
  stage.root().addChild(c);
  trace.clear();
  c->gotoAndStop(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"c:2 before", "c:4", "c:2 after"}));
  EXPECT_EQ(c->currentFrame(), 4);
}

TEST_F(TimelineTest, PlayingAdvancesOneFramePerDisplayFrameAndWraps) {
  auto c = traced.make("c", 3, {1, 2, 3});
  stage.root().addChild(c);
  EXPECT_EQ(trace, (std::vector<std::string>{"c:1"}));
  EXPECT_TRUE(c->playing());
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    stage.displayFrame();
    frames.push_back(c->currentFrame());
  }
  // Made between display frames, it shows frame 1 in the first one and advances from the next.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 1}));
  // From frame 1 a playing clip would move on to 2, so staying on 1 shows that the stop took hold.
  c->stop();
  stage.displayFrame();
  EXPECT_EQ(c->currentFrame(), 1);
}

TEST_F(TimelineTest, ClipMadeDuringDisplayFrameDoesNotAdvanceInIt) {
  auto parent = traced.make("p", 2, {});
  parent->place({.from = 2, .to = 2, .name = "kid", .make = [&] { return traced.make("kid", 3, {}); }});
  stage.root().addChild(parent);
  stage.displayFrame();
  stage.displayFrame();  // the parent plays into frame 2 and builds kid
  ASSERT_NE(parent->child("kid"), nullptr);
  // Had kid advanced in the display frame that built it, it would be on frame 2 here.
  EXPECT_EQ(parent->child("kid")->currentFrame(), 1);
}

TEST_F(TimelineTest, NextFrameStepsAndStopsButNotPastTheEnd) {
  auto c = traced.make("c", 3, {3});
  stage.root().addChild(c);
  // Starting from a playing clip makes the later check meaningful: it is nextFrame that stops it.
  c->gotoAndPlay(2);
  c->nextFrame();
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_FALSE(c->playing());
  trace.clear();
  c->nextFrame();
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_TRUE(trace.empty());
}

TEST_F(TimelineTest, ChildScriptJumpingParentWinsOverParentsFrame) {
  auto parent = traced.make("p", 5, {2, 4});
  Clip* p = parent.get();
  parent->place({.from = 2, .to = 2, .name = "jumper", .make = [p] {
                   auto k = std::make_shared<Clip>("Jumper");
                   // This runs while the parent is still entering frame 2, before the parent's own
                   // script for that frame.
                   k->setFrameScript(1, [p] { p->gotoAndStop(4); });
                   return k;
                 }});
  stage.root().addChild(parent);
  trace.clear();
  parent->gotoAndStop(2);
  EXPECT_EQ(parent->currentFrame(), 4);
  // "p:2" is missing because the child had already moved the parent on, so the script of the frame
  // left behind is skipped.
  EXPECT_EQ(trace, (std::vector<std::string>{"p:4"}));
}

TEST_F(TimelineTest, AddedToStageRunsAfterFirstFrame) {
  auto c = traced.make("c", 1, {1});
  c->onAddedToStage([&] { trace.push_back("added"); });
  auto holder = std::make_shared<Clip>();
  holder->addChild(c);  // not on the stage yet: first frame only
  EXPECT_EQ(trace, (std::vector<std::string>{"c:1"}));
  stage.root().addChild(holder);
  // Reaching the stage through its holder triggers the handler but does not run frame 1 a second
  // time.
  EXPECT_EQ(trace, (std::vector<std::string>{"c:1", "added"}));
}

}  // namespace
}  // namespace kh

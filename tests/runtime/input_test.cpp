/*
 * Drives a Stage by hand with pointer and key calls and checks which clips hear them, in which
 * order, and what state is left. Recorded handlers append to one shared list while the calls run,
 * so a test can compare it straight afterwards, with no frame rendered. Googletest builds a new
 * fixture for each test, so the list starts out empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/stage.h"

namespace kh {
namespace {

// The rectangle is in the clip's own space; directly under the root, at the default position, that
// is stage space too.
ClipPtr box(const std::string& name, Rect r) {
  auto c = std::make_shared<Clip>();
  c->setName(name);
  c->setArt(std::make_shared<ShapeArt>(r, ShapeArt::Style{}));
  return c;
}

class InputTest : public ::testing::Test {
 protected:
  Stage stage;
  std::vector<std::string> seen;
  // Notes the clip whose handler is running, not the one that was hit, so a bubbling press leaves
  // an entry for each recorded clip it passes. The key is fixed, so record a clip only once per
  // event.
  void record(Clip* c, PointerEv ev, const std::string& tag) {
    c->on(ev, "rec", [this, tag](PointerEvent& e) { seen.push_back(tag + "@" + e.currentTarget->name()); });
  }
  void tap(Point p) {
    stage.pointerDown(p);
    stage.pointerUp(p);
  }
};

// A press or click that changed the page marks the spot for a double click's second press, for a short while.
TEST_F(InputTest, APageChangedByAGestureHoldsBackItsDoubleClick) {
  Clip* b = stage.root().addChild(box("b", {0, 0, 100, 100}));
  bool turns = true;
  b->on(PointerEv::Click, "go", [&](PointerEvent&) {
    if (turns) stage.pageChanged();
  });
  tap({50, 50});
  // The press was at (50, 50): a point 10 across and 5 down still counts as the same spot, one 40
  // down does not.
  EXPECT_TRUE(stage.continuesTurnedGesture({60, 55}));
  EXPECT_FALSE(stage.continuesTurnedGesture({50, 90})) << "another spot";
  stage.advance(Stage::kDoubleClickMs + 1);
  EXPECT_FALSE(stage.continuesTurnedGesture({50, 50})) << "too late";
  turns = false;
  tap({50, 50});
  EXPECT_FALSE(stage.continuesTurnedGesture({50, 50})) << "that press changed nothing";
  // No press or release is being handled here, so no spot is marked even though the last tap was
  // right there.
  stage.pageChanged();
  EXPECT_FALSE(stage.continuesTurnedGesture({50, 50})) << "a page changed by a timer belongs to no press";
}

TEST_F(InputTest, HandlerArmedTwiceRunsOnce) {
  Clip* b = stage.root().addChild(box("b", {0, 0, 100, 100}));
  int n = 0;
  b->on(PointerEv::Press, "go", [&](PointerEvent&) { ++n; });
  b->on(PointerEv::Press, "go", [&](PointerEvent&) { ++n; });
  tap({10, 10});
  EXPECT_EQ(n, 1);
  b->off(PointerEv::Press, "go");
  tap({10, 10});
  EXPECT_EQ(n, 1);
}

TEST_F(InputTest, HiddenTakesNothingAndAlphaZeroStillDoes) {
  Clip* under = stage.root().addChild(box("under", {0, 0, 100, 100}));
  Clip* over = stage.root().addChild(box("over", {0, 0, 100, 100}));
  record(under, PointerEv::Press, "press");
  record(over, PointerEv::Press, "press");
  over->setAlpha(0);
  tap({50, 50});
  over->setVisible(false);
  tap({50, 50});
  EXPECT_EQ(seen, (std::vector<std::string>{"press@over", "press@under"}));
}

TEST_F(InputTest, InputSwitchBlocksWholeSubtreeAndEventsBubble) {
  auto game = std::make_shared<Clip>();
  game->setName("game");
  Clip* g = stage.root().addChild(game);
  auto scene = std::make_shared<Clip>();
  scene->setName("scene");
  Clip* s = g->addChild(scene);
  Clip* item = s->addChild(box("item", {10, 10, 20, 20}));
  record(item, PointerEv::Press, "press");
  record(s, PointerEv::Press, "press");
  record(g, PointerEv::Press, "press");
  tap({15, 15});
  EXPECT_EQ(seen, (std::vector<std::string>{"press@item", "press@scene", "press@game"}));
  seen.clear();
  // Only the outermost clip is switched off, yet the item inside it can no longer be hit.
  g->setInputEnabled(false);
  tap({15, 15});
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(stage.hitTest({15, 15}), nullptr);
}

TEST_F(InputTest, ClickNeedsPressAndReleaseOnSameClip) {
  Clip* a = stage.root().addChild(box("a", {0, 0, 50, 50}));
  Clip* b = stage.root().addChild(box("b", {100, 0, 50, 50}));
  record(a, PointerEv::Click, "click");
  record(b, PointerEv::Click, "click");
  stage.pointerDown({10, 10});
  // Pressed on a, released on b: the only ancestor they share is the root, which records nothing.
  stage.pointerUp({110, 10});
  EXPECT_TRUE(seen.empty());
  tap({110, 10});
  EXPECT_EQ(seen, (std::vector<std::string>{"click@b"}));
}

TEST_F(InputTest, ClickGoesToCommonAncestorOfPressAndRelease) {
  auto button = std::make_shared<Clip>();
  button->setName("button");
  Clip* btn = stage.root().addChild(button);
  btn->addChild(box("left", {0, 0, 50, 50}));
  btn->addChild(box("right", {50, 0, 50, 50}));
  record(btn, PointerEv::Click, "click");
  stage.pointerDown({10, 10});
  // Left was pressed and right released, so the click goes to their parent, which has no art of
  // its own.
  stage.pointerUp({90, 10});
  EXPECT_EQ(seen, (std::vector<std::string>{"click@button"}));
}

TEST_F(InputTest, ReleaseAnywhereAndRollOverOut) {
  Clip* a = stage.root().addChild(box("a", {0, 0, 50, 50}));
  record(a, PointerEv::RollOver, "over");
  record(a, PointerEv::RollOut, "out");
  int releases = 0;
  stage.onStageRelease("drop", [&](Point) { ++releases; });
  stage.pointerMove({10, 10});
  stage.pointerMove({20, 20});
  stage.pointerMove({300, 300});
  stage.pointerDown({300, 300});
  stage.pointerUp({400, 400});
  EXPECT_EQ(seen, (std::vector<std::string>{"over@a", "out@a"}));
  EXPECT_EQ(releases, 1);
}

TEST_F(InputTest, HandlerThatRemovesItsAncestorStopsPropagation) {
  auto scene = std::make_shared<Clip>();
  scene->setName("scene");
  Clip* s = stage.root().addChild(scene);
  Clip* spot = s->addChild(box("spot", {0, 0, 50, 50}));
  int sceneGot = 0;
  s->on(PointerEv::Press, "p", [&](PointerEvent&) { ++sceneGot; });
  // The local scene pointer still owns the removed clip, so s stays valid; the press just must not
  // bubble on to it.
  spot->on(PointerEv::Press, "p", [&](PointerEvent&) { stage.root().removeChild(s); });
  tap({10, 10});
  EXPECT_EQ(sceneGot, 0);
}

TEST_F(InputTest, AHandlerThatRemovesItsClipStopsTheClipsLaterHandlers) {
  // The test keeps only a raw pointer, so it does nothing to keep the clip alive once removed.
  Clip* spot = stage.root().addChild(box("spot", {0, 0, 50, 50}));
  std::vector<std::string> ran;
  // Handlers run in key order: "a" removes the clip, so "b" must not run on it.
  spot->on(PointerEv::Press, "a", [&](PointerEvent&) {
    ran.push_back("a");
    stage.root().removeChild(spot);
  });
  spot->on(PointerEv::Press, "b", [&](PointerEvent&) { ran.push_back("b"); });
  tap({10, 10});
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(InputTest, DragLocksOriginToPointerAndPointsConvert) {
  auto holder = std::make_shared<Clip>();
  Clip* h = stage.root().addChild(holder);
  h->setPos(100, 50);
  h->setScale(2);
  Clip* item = h->addChild(box("item", {-10, -10, 20, 20}));
  // Doubled by the holder and moved by (100, 50): x is -10 * 2 + 100 = 80, y is -10 * 2 + 50 = 30,
  // and each side is 20 * 2 = 40.
  EXPECT_EQ(item->stageBounds(), (Rect{80, 30, 40, 40}));
  Point g = item->localToGlobal({5, 5});
  EXPECT_DOUBLE_EQ(g.x, 110);
  EXPECT_DOUBLE_EQ(item->globalToLocal(g).x, 5);
  stage.pointerDown({100, 50});
  item->startDrag();
  stage.pointerMove({300, 250});
  // The drag sets a position in the holder's space: (300 - 100) / 2 = 100 across and (250 - 50) /
  // 2 = 100 down.
  EXPECT_DOUBLE_EQ(item->x(), 100);
  EXPECT_DOUBLE_EQ(item->y(), 100);
  item->stopDrag();
  stage.pointerMove({0, 0});
  EXPECT_DOUBLE_EQ(item->x(), 100);
  // The item now covers 280 to 320 by 230 to 270 on the stage, so this small box lies within it.
  Clip* other = stage.root().addChild(box("other", {290, 240, 5, 5}));
  EXPECT_TRUE(item->hitTestObject(*other));
}

TEST_F(InputTest, HandCursorAndBackKey) {
  Clip* a = stage.root().addChild(box("a", {0, 0, 50, 50}));
  a->setHandCursor(true);
  stage.pointerMove({10, 10});
  EXPECT_TRUE(stage.wantsHandCursor());
  stage.pointerMove({100, 100});
  EXPECT_FALSE(stage.wantsHandCursor());
  stage.onKeyDown("exitDialog", [](KeyEvent& e) { e.preventDefault(); });
  // The result tells whether a handler prevented the default, so with the handler gone the same
  // key gives false.
  EXPECT_TRUE(stage.keyDown(Key::Back));
  stage.offKeyDown("exitDialog");
  EXPECT_FALSE(stage.keyDown(Key::Back));
}

}  // namespace
}  // namespace kh

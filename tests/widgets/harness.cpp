/*
 * Loads the level through LevelRun with the widgets' kinds and builds the tests' moves from its
 * taps, drags and waits, so each move also lets game time pass where needed.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include "widgets/widget_kinds.h"

namespace kh {

std::string WidgetRun::fixturePath() { return std::string(KEYHOLE_TEST_DIR) + "/fixtures/levels/widgets/level.json"; }

WidgetRun::WidgetRun(const std::filesystem::path& dir, bool start, bool resume, std::string level)
    : LevelRun(dir, level.empty() ? fixturePath() : level, registerWidgetKinds, true) {
  // `game` is null when no level was loaded, and then nothing is started.
  if (game && start) startGame(resume);
}

void WidgetRun::take(int item) {
  tap("obj_mc" + std::to_string(item));
  wait(1400);
}

void WidgetRun::drop(int item, const std::string& target) {
  Clip* from = game ? game->panelItem(item) : nullptr;
  Clip* to = find(target);
  // A failed ASSERT leaves only this method; the calling test carries on.
  ASSERT_NE(from, nullptr) << "no panel item " << item;
  if (!to) return;
  dragBetween(centreOf(*from), centreOf(*to));
}

void WidgetRun::show(const std::string& label) {
  game->gotoAndStop(label);
  // Past the next display frame, the one the new scene's clips were made for.
  wait(50);
}

}  // namespace kh

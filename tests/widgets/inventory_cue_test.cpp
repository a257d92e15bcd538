// The column's page buttons pulse when an item lands on a page not on show, and when the page on show has been
// emptied while items wait above; the page itself never moves on its own.
#include <gtest/gtest.h>

#include "harness.h"
#include "harness_dirs.h"

namespace kh {
namespace {

Clip* pageButton(WidgetRun& run, const char* name) { return run.game->panel_mc()->child(name); }

// Takes five items; the fifth comes to slot 5, the first slot of the second page.
void takeFive(WidgetRun& run) {
  run.take(1);
  run.show("s12");
  run.take(5);
  run.show("s15");
  run.take(11);
  run.take(12);
  run.show("s16");
  run.tap("obj_mc13");
}

TEST(InventoryCue, AnItemLandingOffThePagePulsesThePageButtonTowardsIt) {
  WidgetRun run(freshDir("cue-landing"));
  takeFive(run);
  Clip* nex = pageButton(run, "nex_mc");
  run.wait(800);  // landed about 100 ms ago
  EXPECT_GT(nex->scaleX(), 1.0);
  EXPECT_EQ(pageButton(run, "pre_mc")->scaleX(), 1.0);
  EXPECT_EQ(run.game->panelDy(), 0) << "the page stays where the player left it";
  run.wait(700);
  EXPECT_EQ(nex->scaleX(), 1.0);
}

TEST(InventoryCue, AnEmptiedPagePulsesThePageButtonBack) {
  WidgetRun run(freshDir("cue-emptied"));
  takeFive(run);
  run.wait(1400);
  run.tap("nex_mc");
  run.wait(600);
  ASSERT_NE(run.game->panelDy(), 0);
  run.drop(13, "board6");  // the only item on the second page is used up
  run.wait(100);
  EXPECT_GT(pageButton(run, "pre_mc")->scaleX(), 1.0);
}

TEST(InventoryCue, NoPulseWhileEverythingIsOnShow) {
  WidgetRun run(freshDir("cue-none"));
  run.take(1);
  run.wait(0);
  EXPECT_EQ(pageButton(run, "nex_mc")->scaleX(), 1.0);
}

}  // namespace
}  // namespace kh

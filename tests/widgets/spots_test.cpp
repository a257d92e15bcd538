// Hotspots and small clips: one press per hotspot, invisible zoom areas, the hidden mark and the gate prompt.
#include <gtest/gtest.h>

#include "harness.h"
#include "harness_dirs.h"

namespace kh {
namespace {

TEST(Hotspot, ArrowIsSpentAfterOnePressAndGoesToItsScene) {
  WidgetRun run(freshDir("arrow"));
  run.takeSounds();
  run.tap("arw2");
  run.tap("arw2");
  EXPECT_EQ(run.takeSounds(), std::vector<std::string>{"button2"});
  run.wait(1);
  EXPECT_EQ(run.game->currentLabel(), "s2");
}

TEST(Hotspot, ZoomSpotIsInvisibleButTakesPressesOverItsArea) {
  WidgetRun run(freshDir("zoom"));
  Clip* spot = run.lookup("pMc12");
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->alpha(), 0);
  EXPECT_TRUE(spot->handCursor());
  run.takeSounds();
  run.tap("pMc12");
  EXPECT_EQ(run.takeSounds(), std::vector<std::string>{"button3"});
  run.wait(1);
  EXPECT_EQ(run.game->currentLabel(), "s12");
}

TEST(HiddenMark, HidesItselfInItsScene) {
  WidgetRun run(freshDir("mark"));
  Clip* scene = run.find("scene_s1");
  ASSERT_NE(scene->child("mark1"), nullptr);
  EXPECT_FALSE(scene->child("mark1")->visible());
}

TEST(GatePrompt, ShowsItsMessageUntilTheGateIsSetThenOpensTheScene) {
  WidgetRun run(freshDir("gate"));
  run.show("s20");
  for (int i = 0; i < 2; ++i) {
    run.tap("nest");
    EXPECT_EQ(run.find("hintbox")->text(), "put the ladder");
    EXPECT_EQ(run.game->currentLabel(), "s20");
  }
  run.game->setFlag("seen_c14", true);
  // Held, since the scene the tap leaves takes the prompt and its field away.
  ClipPtr box = run.find("hintbox")->shared_from_this();
  run.tap("nest");
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(run.game->currentLabel(), "s21");
}

}  // namespace
}  // namespace kh

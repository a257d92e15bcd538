// One shade under a dialog: a bar drawn above a modal shade (the option bar, the advert banner) is dimmed to the
// shade's opacity, and only while that shade is on screen beneath it.
#include <gtest/gtest.h>

#include "runtime/stage.h"
#include "ui/bar_dim.h"
#include "ui/kit.h"

namespace kh {
namespace {

TEST(BarDim, ABarAboveAShadeOnScreenIsDimmedToIt) {
  Stage stage;
  kit::dimBarsOnEveryFrame(stage);
  ClipPtr dialog = kit::group("dialog");
  Clip* shade = dialog->addChild(kit::modalShade("shade", 0.55));
  ClipPtr bar = kit::group("bar");
  bar->setAlpha(0.8);
  Clip* dim = bar->addChild(kit::barDimmer({0, 400, 300, 80}, 10));
  ClipPtr above = kit::group("above");
  Clip* topShade = above->addChild(kit::modalShade("top", 0.9));
  topShade->setVisible(false);
  stage.root().addChild(dialog);
  stage.root().addChild(bar);
  stage.root().addChild(above);
  struct Case {
    const char* what;
    std::function<void()> set;
    bool dimmed;
    double seen;  // the dimmer's opacity on screen: its own under the bar's
  };
  const Case cases[] = {
      {"shade beneath", [] {}, true, 0.55},
      {"shade parked off screen", [&] { dialog->setY(1200); }, false, 0},
      {"shade hidden", [&] { dialog->setY(0), shade->setVisible(false); }, false, 0},
      {"shade only above the bar", [&] { topShade->setVisible(true); }, false, 0},
      {"back beneath", [&] { shade->setVisible(true); }, true, 0.55},
  };
  for (const Case& c : cases) {
    c.set();
    stage.displayFrame();
    EXPECT_EQ(dim->visible(), c.dimmed) << c.what;
    if (c.dimmed) {
      EXPECT_NEAR(dim->alpha() * bar->alpha(), c.seen, 1e-9) << c.what;
    }
    EXPECT_FALSE(dim->inputEnabled());
  }
}

}  // namespace
}  // namespace kh

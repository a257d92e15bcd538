#include "ui/bar_dim.h"

#include <algorithm>

#include "runtime/stage.h"

namespace kh::kit {

namespace {

// Walks in drawing order; `alpha` is the opacity of c's parent on screen, `shade` the strongest shade so far.
void dimWalk(Clip& c, double alpha, double& shade) {
  for (auto& k : c.children()) {
    if (k->kind() == "BarDim") {
      bool on = shade > 0;
      if (k->visible() != on) k->setVisible(on);
      // The dimmer's own opacity, under its bar's, comes to the shade's.
      double own = std::min(1.0, shade / std::max(alpha, 1e-6));
      if (on && k->alpha() != own) k->setAlpha(own);
      continue;
    }
    if (!k->visible()) continue;
    double a = alpha * k->alpha();
    if (k->kind() == "Shade") {
      if (k->stageBounds().intersects({0, 0, kDesignWidth, kDesignHeight})) shade = std::max(shade, a);
      continue;
    }
    dimWalk(*k, a, shade);
  }
}

}  // namespace

void dimBars(Clip& root) {
  double shade = 0;
  dimWalk(root, 1, shade);
}

void dimBarsOnEveryFrame(Stage& stage) {
  stage.onFrameChanged("dimBars", [&stage] { dimBars(stage.root()); });
}

}  // namespace kh::kit

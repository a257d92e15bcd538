#include "economy/walkthrough.h"

#include "economy/economy.h"
#include "economy/panel_parts.h"
#include "runtime/kit.h"
#include "runtime/stage.h"
#include "shell/main.h"

namespace kh {

Walkthrough::Walkthrough(Main& shell, Economy& economy) : shell_(shell), economy_(economy) {}

ClipPtr Walkthrough::buildWalkPanel() {
  auto panel = parts::buyDialog("walkpanel", "Walkthrough", shell_.profile.coinPoint,
                             "See this whole level solved in a video. Pay once, watch it any time.",
                             "Watch for " + std::to_string(kPrice),
                             "The walkthrough costs " + std::to_string(kPrice) +
                                 " coins; you have too few. Earn more for free.");
  panel_ = panel;
  return panel;
}

ClipPtr Walkthrough::buildWalkButton() {
  auto b = kit::textButton("walk_bt", "Walkthrough");
  return b;
}

bool Walkthrough::free() const {
  int n = shell_.lev;
  return n >= 1 && n <= Profile::kReadLevels && shell_.profile.Walkthrough_[n];
}

void Walkthrough::walkthrough_Func() {
  if (Clip* page = shell_.currentFrame() == Main::kGameFrame ? shell_.page() : nullptr)
    if (Clip* options = page->child("optionPanel")) options->setVisible(false);
  economy_.Updatefun();
  Clip* panel = walkPanel();
  if (!panel) return;
  panel->setVisible(true);
  if (Clip* close = panel->child("close_bt"))
    close->on(PointerEv::Press, "walkpanelclose_btfun1", [this](PointerEvent&) { walkpanelclose_btfun1(); });
  if (free()) {
    panel->setVisible(false);
    walkfuncomman();
    return;
  }
  parts::showOffer(panel, shell_.profile.coinPoint >= kPrice, {"btnok_btfun1", [this] { btnok_btfun1(); }},
                   {"btnearn_btfun1", [this] { btnearn_btfun1(); }});
}

void Walkthrough::btnok_btfun1() {
  int n = shell_.lev;
  if (n < 1 || n > Profile::kLevels || free() || shell_.profile.coinPoint < kPrice) return;
  if (Clip* panel = walkPanel()) panel->setVisible(false);
  shell_.profile.coinPoint -= kPrice;
  shell_.profile.Walkthrough_[n] = true;
  shell_.storeobject1();
  economy_.Updatefun();
  walkfuncomman();
}

void Walkthrough::btnearn_btfun1() {
  if (Clip* panel = walkPanel()) panel->setVisible(false);
  economy_.openEarn();
}

void Walkthrough::walkpanelclose_btfun1() {
  if (Clip* panel = walkPanel()) panel->setVisible(false);
}

void Walkthrough::walkfuncomman() {
  int n = shell_.lev;
  const auto& links = shell_.config().walkthroughLinks;
  if (n < 1 || n > Profile::kLevels || static_cast<std::size_t>(n) > links.size()) return;
  if (Platform* platform = shell_.stageRef().platform) platform->openUrl(links[static_cast<std::size_t>(n) - 1]);
}

}  // namespace kh

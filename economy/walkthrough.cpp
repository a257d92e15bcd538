/*
 * Sells a level's walkthrough video for coins and opens it through the platform. walkthrough_Func
 * readies the panel, then either opens a video already unlocked or shows the offer or the
 * shortage. A purchase runs through btnok_btfun1, which has Wallet::spend take the coins and mark
 * the level before walkfuncomman opens the file. The level is asked of the shell at each step
 * instead of being stored, and the panel is held weakly, so its users check for null.
 */
#include "economy/walkthrough.h"

#include <filesystem>

#include "economy/economy.h"
#include "economy/panel_parts.h"
#include "runtime/stage.h"
#include "services/publishing.h"
#include "ui/kit.h"

namespace kh {

Walkthrough::Walkthrough(Economy& economy) : economy_(economy) {}

ClipPtr Walkthrough::buildWalkPanel() {
  auto panel = parts::buyDialog("walkpanel", "Walkthrough", economy_.wallet(),
                             "See this whole level solved in a video. Pay once, watch it any time.",
                             "Watch for " + std::to_string(kPrice),
                             "The walkthrough costs " + std::to_string(kPrice) +
                                 " coins; you have too few. Earn more for free.");
  Clip* notice = panel->addChild(parts::message("unavailable", kUnavailable));
  notice->setVisible(false);
  panel_ = panel;
  return panel;
}

ClipPtr Walkthrough::buildWalkButton() {
  auto b = kit::textButton("walk_bt", "Walkthrough");
  return b;
}

// The range check guards the array index: level 0, before the first choice, counts as not free.
bool Walkthrough::free() const {
  int n = economy_.shell().level();
  return n >= 1 && n <= Account::kReadLevels && economy_.wallet().account().Walkthrough_[n];
}

void Walkthrough::walkthrough_Func() {
  ShellView& shell = economy_.shell();
  if (Clip* page = shell.pageOnShow() == ShellView::Page::Game ? shell.page() : nullptr)
    if (Clip* options = page->child("optionPanel")) options->setVisible(false);
  economy_.wallet().Updatefun();
  Clip* panel = walkPanel();
  if (!panel) return;
  // An earlier failed opening may have left the notice up, so the panel goes back to its offer
  // look first.
  showUnavailable(false);
  panel->setVisible(true);
  if (Clip* close = panel->child("close_bt"))
    close->on(PointerEv::Press, "walkpanelclose_btfun1", [this](PointerEvent&) { walkpanelclose_btfun1(); });
  if (free()) {
    // Hidden before the video is opened, because walkfuncomman shows the panel again, with the
    // notice, if opening fails.
    panel->setVisible(false);
    walkfuncomman();
    return;
  }
  parts::showOffer(panel, economy_.wallet().covers(kPrice), {"btnok_btfun1", [this] { btnok_btfun1(); }},
                   {"btnearn_btfun1", [this] { btnearn_btfun1(); }});
}

void Walkthrough::btnok_btfun1() {
  int n = economy_.shell().level();
  // A level already unlocked stops here, so a second press cannot charge for it again.
  if (n < 1 || n > Account::kLevels || free()) return;
  // Paid only for a video that opens: one that cannot is said so and costs nothing.
  if (openableVideo().empty()) {
    showUnavailable(true);
    return;
  }
  // When the balance is short, spend changes nothing and the panel stays open.
  if (!economy_.wallet().spend(kPrice, [n](Account& account) { account.Walkthrough_[n] = true; })) return;
  if (Clip* panel = walkPanel()) panel->setVisible(false);
  walkfuncomman();
}

void Walkthrough::btnearn_btfun1() {
  if (Clip* panel = walkPanel()) panel->setVisible(false);
  economy_.openEarn();
}

void Walkthrough::walkpanelclose_btfun1() {
  if (Clip* panel = walkPanel()) panel->setVisible(false);
}

std::string Walkthrough::openableVideo() const {
  ShellView& shell = economy_.shell();
  int n = shell.level();
  if (n < 1 || n > Account::kLevels) return {};
  std::string video = shell.walkthroughVideo(n);
  return shell.stage().platform().canOpenFile(video) ? video : std::string();
}

void Walkthrough::showUnavailable(bool on) {
  Clip* panel = walkPanel();
  if (!panel) return;
  if (Clip* opt = panel->child("opt")) opt->setVisible(!on);
  if (Clip* notice = panel->child("unavailable")) notice->setVisible(on);
  // Turning the notice on also reveals a hidden panel; turning it off leaves the panel's own
  // visibility alone.
  if (on) panel->setVisible(true);
}

bool Walkthrough::walkfuncomman() {
  ShellView& shell = economy_.shell();
  std::string video = openableVideo();
  if (!video.empty() && shell.stage().platform().openFile(video)) return true;
  shell.stage().log("walkthrough: the video of level " + std::to_string(shell.level()) + " cannot be opened (" +
                    std::filesystem::path(shell.walkthroughVideo(shell.level())).filename().string() + ")");
  showUnavailable(true);
  return false;
}

}  // namespace kh

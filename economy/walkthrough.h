// Walkthrough videos: the options panel's control `walk_bt`, the buy dialog `walkpanel`, buying a level's
// walkthrough for 20 coins once, and opening the level's video with the system's handler. A level finished at
// the label "end" has its walkthrough free (the level host sets `Walkthrough_`N). A video that cannot be opened
// is said so on the panel, and costs nothing.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip.h"

namespace kh {

class Economy;

class Walkthrough {
 public:
  static constexpr int kPrice = 20;

  explicit Walkthrough(Economy& economy);

  // The game page's buy dialog; hidden at first.
  ClipPtr buildWalkPanel();
  // The control for the options panel: a press runs walkthrough_Func.
  ClipPtr buildWalkButton();

  // Press on `walk_bt`.
  void walkthrough_Func();
  // The panel's controls: buy, earn coins, close.
  void btnok_btfun1();
  void btnearn_btfun1();
  void walkpanelclose_btfun1();
  // Opens the video of level `lev` (1 to 6; any other number opens nothing); when it cannot be opened, the panel
  // says so. Returns whether it opened.
  bool walkfuncomman();
  static constexpr const char* kUnavailable =
      "The walkthrough video cannot be opened on this device. No coins were taken.";

  Clip* walkPanel() const { return panel_.lock().get(); }

 private:
  bool free() const;
  // The video of level `lev`, when the platform can open it; empty otherwise.
  std::string openableVideo() const;
  // The panel in one of its two looks: the offer (opt) or the notice that the video cannot be opened.
  void showUnavailable(bool on);

  Economy& economy_;
  std::weak_ptr<Clip> panel_;
};

}  // namespace kh

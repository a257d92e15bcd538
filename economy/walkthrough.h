// Walkthrough videos: the options panel's control `walk_bt`, the buy dialog `walkpanel`, buying a level's
// walkthrough for 20 coins once, and opening the level's video link in the external browser. A level finished
// at the label "end" has its walkthrough free (the level host sets `Walkthrough_`N).
#pragma once

#include <memory>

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
  // Opens the video link of level `lev` (1 to 6; any other number opens nothing).
  void walkfuncomman();

  Clip* walkPanel() const { return panel_.lock().get(); }

 private:
  bool free() const;

  Economy& economy_;
  std::weak_ptr<Clip> panel_;
};

}  // namespace kh

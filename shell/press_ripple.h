// Press feedback: every press that lands on something tappable (hotspots, zoom spots, world items, buttons,
// dialog controls) shows a ring that grows and fades at the touch point, above everything, taking no input.
#pragma once

#include "runtime/geometry.h"

namespace kh {

class Stage;

class PressRipple {
 public:
  static constexpr int kMs = 320;
  explicit PressRipple(Stage& stage);
  ~PressRipple();
  PressRipple(const PressRipple&) = delete;
  PressRipple& operator=(const PressRipple&) = delete;

  void show(Point at);

 private:
  Stage& stage_;
};

}  // namespace kh

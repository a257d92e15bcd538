// Hotspot reveal: the magnifier in the level's column outlines, for a moment, everything in the scene on show
// that takes a tap (hotspots, zoom spots, world items, lock buttons, doors) and every receptacle of the scene that
// would take a dropped item now (its drop rule's target, on show and on the rule's frame). It costs nothing and
// changes no level state; the outlines go as soon as the scene changes.
#pragma once

#include "runtime/geometry.h"

namespace kh {

class Clip;
class GameClip;

class Reveal {
 public:
  explicit Reveal(GameClip& game) : g_(game) {}
  void reveal_fun();

 private:
  GameClip& g_;
};

// What `c` shows, in the coordinates of `space` (its art unless a clear drop area, and its children on show), and
// whether it and its ancestors below `top` are on show.
Rect shownBoundsIn(const Clip& c, const Clip* space);
bool onShowIn(const Clip& c, const Clip* top);

}  // namespace kh

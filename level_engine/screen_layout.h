// The screen as a level's author lays out its scenes: the design size, the inventory column's left edge (a
// scene's art is the room left of it) and the two bars that stay on screen, whose zones nothing a player must
// tap or read goes under. The level generators read the copy in levels/screen_layout.json (`levelcheck
// --layout` prints it; a test holds the copy to the engine's own).
#pragma once

#include <string>

namespace kh {

// As JSON: {"banner": [x, y, w, h], "column": X, "design": [w, h], "optionBar": [x, y, w, h]}, one line each.
std::string screenLayout();

}  // namespace kh

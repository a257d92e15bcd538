// The two bars that stay on screen above the pages, in design coordinates: the shell's option bar at the bottom
// left of the game page and the advert banner at the bottom right of every page. Nothing a player must tap or
// read goes under them; levelcheck holds the levels to it.
#pragma once

#include "runtime/geometry.h"

namespace kh {

inline constexpr Rect kOptionBarZone{6, 402, 312, 72};
inline constexpr Rect kBannerZone{kDesignWidth - 320, kDesignHeight - 50, 320, 50};

}  // namespace kh

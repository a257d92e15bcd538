// How many level buttons the game has: the level index fills each one, and the economy keeps its per-level
// fields (levels opened, walkthroughs bought, hint pages) for each.
#pragma once

namespace kh {

inline constexpr int kLevelButtons = 6;

}  // namespace kh

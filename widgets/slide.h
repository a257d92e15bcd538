// The sliding-tile board (`slide_board`): square tiles in a frame with one gap; a tap on a tile beside the gap
// slides it there, and the board opens like a lock once the tiles stand in order.
#pragma once

#include <vector>

#include "runtime/loader.h"

namespace kh {

void registerSlideKinds(KindRegistry& kinds);

// Whether `cells` (per cell, row by row, the tile there, 0 the gap) holds each of 0 .. size-1 once.
bool isArrangement(const std::vector<int>& cells);
// Whether an arrangement on a board `cols` wide can be slid into order (tiles 1, 2, ... and the gap last).
bool canBeSolved(const std::vector<int>& cells, int cols);
// Whether the tiles stand in order with the gap in the last cell.
bool inOrder(const std::vector<int>& cells);

}  // namespace kh

// The board of turning tiles (`tile_board`): each tap turns a tile a quarter turn; the board opens when its
// tiles join a path from its start to its end.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/loader.h"
#include "widgets/widget.h"

namespace kh {

void registerTileKinds(KindRegistry& kinds);

// The tiles of a board as plain data, for the kind and for checking a board can be solved.
struct TileGrid {
  enum Side { Up, Right, Down, Left };
  struct End {
    int col = 0, row = 0;
    Side side = Left;
  };
  int cols = 0, rows = 0;
  std::string shapes;      // one letter a tile, row by row: I, L, T, X, or "." for a blank
  std::vector<int> turns;  // quarter turns clockwise of each tile
  End start, end;

  // The sides a tile of `shape` opens on after `turns` quarter turns, Up Right Down Left.
  static std::array<bool, 4> openings(char shape, int turns);
  // The tiles the path from the start reaches through sides open on both tiles; empty when the start tile does
  // not open on its start side.
  std::vector<bool> lit() const;
  // Whether the lit path reaches the end tile and that tile opens on its end side.
  bool joined() const;
  // Whether some turning of the tiles joins the path (a search bounded by `budget` steps; false past it).
  bool solvable(long budget = 2'000'000) const;
};

}  // namespace kh

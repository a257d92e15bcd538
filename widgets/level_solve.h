// The level solver: plays a level document in the abstract, by its own rules (world items taken, hotspots
// followed, clues seen, items dropped by the drop rules, locks, boards and doors opened), from the first room
// until nothing more can happen. Every step only adds to what the player has, so what it reaches from the start
// stays reachable in any order of play: a level it wins has no dead end. It reports the chain of steps it took
// and what it could never reach (an item never taken, a lock never opened, the win page).
//
// Each widget kind says in `solverRole` how it takes part; a kind the solver does not know is read by its
// settings: `solved` makes it a lock, `door` a door, `item` or `done` a board.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level_engine/level_rules.h"
#include "runtime/loader.h"

namespace kh {

struct SolveResult {
  bool won = false;
  std::vector<std::string> steps;   // what the player does, in order: "s12: take item 3 (obj_mc3)"
  std::vector<std::string> faults;  // what can never happen, each named
};

// `doc` must have passed the level check; `rules` are its game clip's rules.
SolveResult solveLevel(const nlohmann::json& doc, const LevelRules& rules);
// Reads a level file, builds its game clip with `kinds` for its rules, and solves it.
SolveResult solveLevelFile(const std::filesystem::path& file, const KindRegistry& kinds);

}  // namespace kh

// The level save "mynew": the keys a level in play writes (every 1200 ms and at completion) and how a resume reads
// them back into a `LevelState`, taking only what has the right type and range.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "level_engine/level_state.h"
#include "runtime/value.h"

namespace kh {

// The coins the save records under "default_coin", the same in every level.
inline constexpr int kDefaultCoin = 25;

// The keys and values of one save.
using SaveRecord = std::map<std::string, Value>;
// The save's key naming the document it belongs to ("FOLDER/VERSION").
inline constexpr const char* kSaveIdentityKey = "levelId";
// A save's value by key; nullopt when absent.
using SaveReader = std::function<std::optional<Value>(const std::string&)>;
using SaveNote = std::function<void(const std::string&)>;

// A save of `state`: the slot lists, with every item still flying to its slot counted as held there, the group
// counters, the flag families and the time counters.
SaveRecord encodeLevelSave(const LevelState& state, const LevelRules& rules);
// Reads a save into `state`: the flags, timeCount, the group counters and the slot lists. What has the wrong type
// or range is left out and told to `note`; a slot-list entry must name an item the inventory knows.
void decodeLevelSave(const SaveReader& get, LevelState& state, const LevelRules& rules, const SaveNote& note);

}  // namespace kh

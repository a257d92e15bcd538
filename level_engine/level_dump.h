// The dump's `level` object, which the driver prints for the game clip on display: its label, frame and input,
// the true flags of the families the dump shows, the inventory and its texts, the groups, the navigation, sound
// and pause state, whether a save is held, and the labels.
#pragma once

#include <nlohmann/json.hpp>

#include "runtime/clip.h"

namespace kh {

// Null for a clip that is not the engine's game clip.
nlohmann::json dumpLevelState(Clip& gameMc);

}  // namespace kh

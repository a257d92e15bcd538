// The kinds the level engine adds to the loader: the level root "level_root" (takes down the host's loading
// cover once on the display) and the game clip "game_mc_1".
#pragma once

#include <nlohmann/json.hpp>

#include "level_engine/game_clip.h"
#include "runtime/loader.h"

namespace kh {

// Without a save source the game clip has no store: its level is not saved.
void registerEngineKinds(KindRegistry& kinds);
void registerEngineKinds(KindRegistry& kinds, LevelSaveSource save);

}  // namespace kh

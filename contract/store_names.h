// The scopes and names under which the game's stores are kept: the player profile, and each level number's
// save. The game writes them, the driver's `store` command reads them, and the tools open them by these names.
#pragma once

#include <string>

namespace kh {

inline constexpr const char* kProfileScope = "main";
inline constexpr const char* kProfileStore = "room1";
inline constexpr const char* kLevelStore = "mynew";
inline std::string levelScope(int level) { return "level-" + std::to_string(level); }

}  // namespace kh

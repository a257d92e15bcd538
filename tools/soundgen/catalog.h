// Every sound the game plays, by name, and writing them all into a folder.
#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

const std::vector<std::string>& effectNames();
// bgsnd_a, bgsnd_b, bgsnd_c and bgsnd (the same loop as bgsnd_a).
const std::vector<std::string>& musicNames();

// The finished sound (levels set, edges clean); throws std::invalid_argument for an unknown name.
Audio renderSound(const std::string& name);

// Writes <dir>/<name>.wav for every sound; returns the names it could not write.
std::vector<std::string> writeAllSounds(const std::string& dir);

}  // namespace kh::soundgen

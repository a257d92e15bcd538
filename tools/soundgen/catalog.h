// Every sound the game plays: the effects by name, the music loops from their descriptions, and writing them
// into a folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

const std::vector<std::string>& effectNames();

// The finished effect (loudness set, edges clean); throws std::invalid_argument for an unknown name.
Audio renderEffect(const std::string& name);

// One loop to write, as the generator's command line gives it: NAME=FILE.json renders the loop FILE describes
// (whose "name" must be NAME) as NAME.wav; NAME=OTHER writes loop OTHER of the same run once more, as NAME.
struct LoopRequest {
  std::string name;
  std::string source;  // a .json path, or another request's name
  bool copies() const;
};
std::optional<LoopRequest> parseLoopRequest(const std::string& arg, std::string& error);

// Writes <dir>/<name>.wav for every effect and every requested loop; returns one message per fault (a loop
// that cannot be read or written, a copy of no loop of the run). What can be written is written.
std::vector<std::string> writeSounds(const std::string& dir, const std::vector<LoopRequest>& loops);

}  // namespace kh::soundgen

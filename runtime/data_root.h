// Where the game's data lives, wherever the game is installed or built. The data is two parts: what comes with
// the sources (art/, levels/) and what the build makes (sounds/, walkthroughs/). Installed, both are under
// PREFIX/share/keyhole; in a build tree the sources are where the build's marker file says and the made files
// are in assets/ beside the binary.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kh {

struct DataRoot {
  std::string root;       // holds art/kit/ and levels/
  std::string generated;  // holds sounds/ and walkthroughs/
  bool found = false;
  std::string problem;    // when not found: what was wrong and every place looked in, for the player
};

// The marker file the build writes beside its binaries: one line, the source folder.
inline constexpr const char* kBuildTreeMarker = "keyhole-build-tree";

// The data for a game run as `exe`: $KEYHOLE_ASSETS (`env`, when set) overrides; else PREFIX/share/keyhole for
// an executable in PREFIX/bin (or games); else the build tree the marker beside the executable names.
DataRoot findDataRoot(const std::filesystem::path& exe, const char* env);

// The running game's data, worked out once from /proc/self/exe and the environment.
const DataRoot& dataRoot();

}  // namespace kh

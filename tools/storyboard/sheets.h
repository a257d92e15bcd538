// Close-up sheets: for every zoomed view of a level, a PNG that shows the close-up beside the part of the room
// (or the view) its zoom spot covers, cut out and scaled up, in every state the pair takes on while the level's
// playthrough is played, so a room view that disagrees with its close-up shows at a glance.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kh {

// Writes the sheets of the index's levels into `outDir`, or only of those named in `only` (a level folder such
// as "a", or a button number). Returns the process exit code: 0, or 1 when a level could not be played.
int makeSheets(const std::filesystem::path& outDir, const std::vector<std::string>& only);

}  // namespace kh

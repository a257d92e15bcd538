// The music check of levelcheck: the loop a level document's settings "music" names is one the build can
// make, that is the engine's default "bgsnd" (also what a level that names none plays), or the loop of the
// music.json beside the document, which reads cleanly (docs/music.md) and carries that name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kh {

// Faults of the music a document in `folder` names, each with its place and the name; empty when it is sound.
std::vector<std::string> checkLevelMusic(const nlohmann::json& doc, const std::filesystem::path& folder);
// Reads a level file and checks its music.
std::vector<std::string> checkLevelMusicFile(const std::filesystem::path& file);

}  // namespace kh

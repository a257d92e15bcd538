// The level checker: builds a level document with the given kinds and checks that everything it refers to
// resolves (labels, instance names, item, flag and clue numbers, art files), naming each fault with its place.
// The level host refuses a document with faults; tools/levelcheck runs the same check from the command line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/loader.h"

namespace kh {

// Faults of a document whose files live in `folder`; empty when it is sound.
std::vector<std::string> checkLevel(const nlohmann::json& doc, const std::filesystem::path& folder,
                                    const KindRegistry& kinds);
// Whether a document's root holds a game clip of the engine's kind, which the checker applies to.
bool isEngineLevel(const nlohmann::json& doc);
// Reads and checks a level file.
std::vector<std::string> checkLevelFile(const std::filesystem::path& file, const KindRegistry& kinds);

// The layout check of levelcheck: in every scene, a node that takes input (hotspots, zoom spots, world items,
// lock buttons, doors) or a clue picture (a node named "clue...") that lies under the shell's option bar or the
// advert banner (ui/screen_zones.h), named with its scene and path.
std::vector<std::string> checkBarZones(const nlohmann::json& doc, const std::filesystem::path& folder,
                                       const KindRegistry& kinds);
std::vector<std::string> checkBarZonesFile(const std::filesystem::path& file, const KindRegistry& kinds);

}  // namespace kh

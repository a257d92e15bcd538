/*
 * Finds the game clip among the root's children and checks that its music setting names the
 * default loop or the one described beside the document. The first fault ends the check, so the
 * returned list holds at most one entry.
 */
#include "level_engine/level_music.h"

#include "runtime/document_fields.h"
#include "runtime/loader.h"
#include "tools/soundgen/music_score.h"

namespace kh {

using nlohmann::json;

std::vector<std::string> checkLevelMusic(const json& doc, const std::filesystem::path& folder) {
  // The music is the game clip's setting; a document without one is the level check's to report.
  const json& kids = arrayField(objectField(doc, "root"), "children");
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const json& c = kids[i];
    // The first child of this name decides the result; later ones are not looked at.
    if (textField(c, "name") != "gameMc") continue;
    std::string where = "root.children[" + std::to_string(i) + "].settings.music";
    const json& settings = objectField(c, "settings");
    if (!settings.contains("music")) return {};
    const json& music = settings["music"];
    if (!music.is_string()) return {where + ": must be the name of a music loop"};
    std::string name = music.get<std::string>();
    // An empty name passes because readLevelRules puts the default loop in its place.
    if (name.empty() || name == soundgen::kDefaultMusic) return {};
    std::filesystem::path file = folder / soundgen::kMusicFile;
    std::string lead = where + ": \"" + name + "\" is not a loop the build can make: ";
    if (!std::filesystem::exists(file))
      return {lead + "there is no " + soundgen::kMusicFile + " beside the document (docs/music.md)"};
    std::string error;
    auto score = soundgen::readMusicFile(file, error);
    if (!score) return {lead + error};
    if (score->name != name) return {lead + file.string() + " describes \"" + score->name + "\""};
    return {};
  }
  return {};
}

std::vector<std::string> checkLevelMusicFile(const std::filesystem::path& file) {
  std::string error;
  auto doc = readDocumentFile(file, error);
  // A document that cannot be read gives its read error as the one fault.
  if (!doc) return {error};
  return checkLevelMusic(*doc, file.parent_path());
}

}  // namespace kh

// The level index: for each level button, the level folder it plays, the document in that folder, the title
// players see, its music loop and its walkthrough video. The game, the tools and the tests all read the levels
// from here (levels/index.json), so a new level is its folder and one line of the index.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contract/level_buttons.h"

namespace kh {

struct LevelEntry {
  int button = 0;
  std::string folder;       // a folder beside the index
  std::string document;     // the level document in that folder, "level-N.json"
  std::string title;        // as players see it on level select
  std::string music;        // the name of the level's music loop
  std::string walkthrough;  // the walkthrough video's file name, "level-N.mp4"
  // Optional: the folder of the level this button played before saves named their level; a save of this
  // button with no name is that level's (set aside when it is not this one).
  std::string formerSaves;
};

struct LevelIndex {
  std::filesystem::path root;      // the folder that holds the index and the level folders
  std::vector<LevelEntry> levels;  // one per button, by button

  const LevelEntry* forButton(int button) const;
  std::filesystem::path folderOf(const LevelEntry& e) const { return root / e.folder; }
  std::filesystem::path documentOf(const LevelEntry& e) const { return root / e.folder / e.document; }
  // The distinct entries by document, each with the first button that plays it, in the index's order.
  std::vector<LevelEntry> distinctLevels() const;
};

// Reads and checks an index file: every button from 1 to 6 once, folders, documents and videos plain names
// inside the index's folder. Returns nothing and sets `error` (naming the place) on any fault.
std::optional<LevelIndex> readLevelIndex(const std::filesystem::path& file, std::string& error);

// The index of the shipped levels, `levels/index.json` under the asset root.
std::filesystem::path shippedLevelIndex();

}  // namespace kh

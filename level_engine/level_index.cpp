/*
 * Reads the level index from JSON into a LevelIndex and answers lookups on it. readLevelIndex
 * stops at the first fault, putting its place in `error` and returning no index, so a returned
 * index has passed all the checks here. Its list is sorted by button at the end, which
 * distinctLevels relies on to keep the lowest button of a shared document.
 */
#include "level_engine/level_index.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/loader.h"
#include "ui/kit.h"

namespace kh {

namespace {

// The cast matters: std::isalnum is undefined for a negative char, which a byte of non-ASCII text
// can be.
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'; }

// A name that stays inside its folder, of at most 128 characters: no separators, no "." or "..", nothing hidden.
bool plainName(const std::string& s) {
  return !s.empty() && s.size() <= 128 && s[0] != '.' && s[0] != '-' && std::all_of(s.begin(), s.end(), nameChar) &&
         s.find("..") == std::string::npos;
}

// "level-N.json", N of one or more digits.
bool levelDocumentName(const std::string& s) {
  constexpr std::string_view head = "level-", tail = ".json";
  // "level-.json" has 11 characters and no digit, so it is refused here; all_of below would accept
  // its empty middle.
  if (s.size() <= head.size() + tail.size() || !s.starts_with(head) || !s.ends_with(tail)) return false;
  return std::all_of(s.begin() + head.size(), s.end() - tail.size(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// The pointer leads into `levels` and holds only until that list changes; it is null when no entry
// has the button.
const LevelEntry* LevelIndex::forButton(int button) const {
  for (const LevelEntry& e : levels)
    if (e.button == button) return &e;
  return nullptr;
}

std::vector<LevelEntry> LevelIndex::distinctLevels() const {
  std::vector<LevelEntry> out;
  std::set<std::string> seen;
  // A plain name holds no slash, so two different pairs of folder and document cannot give the
  // same key.
  for (const LevelEntry& e : levels)
    if (seen.insert(e.folder + "/" + e.document).second) out.push_back(e);
  return out;
}

std::optional<LevelIndex> readLevelIndex(const std::filesystem::path& file, std::string& error) {
  auto doc = readDocumentFile(file, error);
  if (!doc) return std::nullopt;
  auto fail = [&](const std::string& where, const std::string& what) {
    error = file.string() + ": " + where + ": " + what;
    return std::nullopt;
  };
  // is_object must come first, as [] with a text key throws on a list or a number; a missing
  // "levels" reads as null, which is no array.
  if (!doc->is_object() || !(*doc)["levels"].is_array()) return fail("document", "needs a \"levels\" list");
  LevelIndex index;
  index.root = file.parent_path();
  std::set<int> buttons;
  const auto& list = (*doc)["levels"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& l = list[i];
    const std::string where = "levels[" + std::to_string(i) + "]";
    if (!l.is_object()) return fail(where, "must be an object");
    LevelEntry e;
    auto button = l.find("button");
    if (button == l.end() || !button->is_number_integer()) return fail(where, "needs a whole \"button\"");
    e.button = button->get<int>();
    if (e.button < 1 || e.button > kLevelButtons)
      return fail(where, "button " + std::to_string(e.button) + " is not 1 to " + std::to_string(kLevelButtons));
    if (!buttons.insert(e.button).second) return fail(where, "button " + std::to_string(e.button) + " twice");
    for (auto [key, field] : {std::pair{"folder", &e.folder}, {"document", &e.document}, {"title", &e.title},
                              {"music", &e.music}, {"walkthrough", &e.walkthrough}}) {
      auto it = l.find(key);
      if (it == l.end() || !it->is_string() || it->get<std::string>().empty())
        return fail(where, std::string("needs a text \"") + key + "\"");
      *field = it->get<std::string>();
    }
    if (auto f = l.find("formerSaves"); f != l.end()) {
      if (!f->is_string() || !plainName(f->get<std::string>())) return fail(where, "formerSaves must be a folder name");
      e.formerSaves = f->get<std::string>();
    }
    // The title is not in this list: it is text for players, so spaces and other marks are allowed
    // in it.
    for (const std::string* name : {&e.folder, &e.document, &e.music, &e.walkthrough})
      if (!plainName(*name)) return fail(where, "\"" + *name + "\" is not a plain name");
    if (!levelDocumentName(e.document))
      return fail(where, "document \"" + e.document + "\" is not named level-N.json");
    index.levels.push_back(std::move(e));
  }
  // Together with the range and duplicate checks above, this leaves exactly one entry for each
  // button.
  for (int b = 1; b <= kLevelButtons; ++b)
    if (!buttons.count(b)) return fail("levels", "no level for button " + std::to_string(b));
  std::sort(index.levels.begin(), index.levels.end(),
            [](const LevelEntry& a, const LevelEntry& b) { return a.button < b.button; });
  return index;
}

std::filesystem::path shippedLevelIndex() { return std::filesystem::path(kit::assetRoot()) / "levels" / "index.json"; }

}  // namespace kh

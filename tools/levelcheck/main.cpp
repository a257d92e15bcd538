// levelcheck [--solve] [--shipped] FILE...: checks level documents (references, then that nothing to tap or read
// lies under the option bar or the banner, then the level's hint pages, then that the level can be won from its
// first room with every item taken and every lock opened; and that the build can make the music it names) and
// prints each fault with its place; exit 1 on any fault. --solve also prints the chain of steps that wins the
// level. --shipped also asks for what a level of the game needs beside its document: its hint pages and its
// playthrough script.
// levelcheck --frame-map: prints the game clip's frame map as the tables of docs/levels.md.
// levelcheck --layout: prints the screen's layout as levels/screen_layout.json holds it for the level generators.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "economy/hints.h"
#include "level_engine/frame_map.h"
#include "level_engine/level_check.h"
#include "level_engine/level_kinds.h"
#include "level_engine/level_music.h"
#include "level_engine/screen_layout.h"
#include "runtime/document_fields.h"
#include "runtime/loader.h"
#include "widgets/level_solve.h"
#include "widgets/widget_kinds.h"

namespace fs = std::filesystem;

namespace {

// The hint pages beside a level: each for a label of the level's game clip.
std::vector<std::string> checkHints(const fs::path& file, bool required) {
  std::vector<std::string> faults;
  const std::string hints = kh::hintPathFor(file.string());
  std::error_code ec;
  if (!fs::exists(hints, ec)) {
    if (required) faults.push_back("no hint pages (" + fs::path(hints).filename().string() + ")");
    return faults;
  }
  std::string error;
  auto doc = kh::readDocumentFile(file, error);
  std::set<std::string> labels;
  if (doc)
    for (const auto& game : (*doc)["root"]["children"])
      if (game.is_object() && kh::textField(game, "name") == "gameMc" && game.contains("labels") && game["labels"].is_object())
        for (auto& [label, frame] : game["labels"].items()) labels.insert(label);
  std::vector<std::string> logged;
  auto pages = kh::readHintPages(hints, [&](const std::string& l) { logged.push_back(l); });
  for (const std::string& l : logged) faults.push_back(fs::path(hints).filename().string() + ": " + l);
  for (const kh::HintPage& p : pages)
    if (!labels.count(p.label))
      faults.push_back(fs::path(hints).filename().string() + ": a hint page for \"" + p.label +
                       "\", which is no label of the level");
  return faults;
}

int usage() {
  std::cerr << "usage: levelcheck [--solve] [--shipped] LEVEL.json... | levelcheck --frame-map | levelcheck --layout\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  bool solve = false, shipped = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frame-map" && argc == 2) {
      std::cout << kh::frameMapTable();
      return 0;
    }
    if (a == "--layout" && argc == 2) {
      std::cout << kh::screenLayout();
      return 0;
    }
    if (a == "--solve") solve = true;
    else if (a == "--shipped") shipped = true;
    else if (a.rfind("--", 0) == 0) return usage();
    else files.push_back(a);
  }
  if (files.empty()) return usage();
  kh::KindRegistry kinds;
  kh::registerEngineKinds(kinds);
  kh::registerWidgetKinds(kinds);
  int rc = 0;
  for (const std::string& file : files) {
    auto faults = kh::checkLevelFile(file, kinds);
    // The layout, the hints and the chain of solutions are checked once the references hold.
    if (faults.empty()) faults = kh::checkBarZonesFile(file, kinds);
    if (faults.empty()) faults = checkHints(file, shipped);
    if (faults.empty() && shipped) {
      std::error_code ec;
      if (!fs::exists(fs::path(file).parent_path() / "playthrough.khs", ec))
        faults.push_back("no playthrough script (playthrough.khs)");
    }
    if (faults.empty()) {
      kh::SolveResult r = kh::solveLevelFile(file, kinds);
      if (solve)
        for (std::size_t i = 0; i < r.steps.size(); ++i) std::cout << file << ": step " << i + 1 << ": " << r.steps[i] << "\n";
      faults = r.faults;
    }
    for (auto& f : kh::checkLevelMusicFile(file)) faults.push_back(f);
    for (auto& f : faults) std::cout << file << ": " << f << "\n";
    if (!faults.empty()) rc = 1;
    else std::cout << file << ": ok\n";
  }
  return rc;
}

/*
 * Checks a level document by building it on a stage of its own and listing what does not fit, one
 * message each. checkLevel compares the game clip's rules with its frames, labels, item numbers
 * and placed names, so that a reference leading nowhere is reported. checkBarZones steps the built
 * clip through its scenes and looks for taps and clue pictures under the screen's bars. An empty
 * list means that nothing was found; the file versions return a read error as their only entry.
 */
#include "level_engine/level_check.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "runtime/document_fields.h"
#include "runtime/stage.h"
#include "ui/screen_zones.h"

namespace kh {

using nlohmann::json;

namespace {

// Instance names anywhere under a node, following symbols by kind.
void collectNames(const json& node, const json* symbols, std::multiset<std::string>& names,
                  std::vector<std::pair<std::string, std::string>>& placed, const std::string& where, int depth) {
  // Symbols can contain one another in a circle; the depth limit ends that. Steps into a symbol
  // and steps into a child both count towards 64.
  if (!node.is_object() || depth > 64) return;
  if (node.contains("name") && node["name"].is_string()) {
    names.insert(node["name"].get<std::string>());
    placed.emplace_back(node["name"].get<std::string>(), where);
  }
  std::string kind = textField(node, "kind", "Clip");
  // A symbol's content is reported under the node that uses it, not under the symbol table: the
  // first child of a symbol used at root.children[2] gets the path root.children[2].children[0].
  if (symbols && symbols->contains(kind)) collectNames((*symbols)[kind], symbols, names, placed, where, depth + 1);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (std::size_t i = 0; i < it->size(); ++i)
      collectNames((*it)[i], symbols, names, placed, where + ".children[" + std::to_string(i) + "]", depth + 1);
}

}  // namespace

// Reads the JSON alone and builds no clips, so it can be asked of a document of another sort: a
// missing root or children array gives false.
bool isEngineLevel(const json& doc) {
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return false;
  const json& root = doc["root"];
  if (!root.contains("children") || !root["children"].is_array()) return false;
  for (const json& c : root["children"])
    if (c.is_object() && textField(c, "name") == "gameMc" && textField(c, "kind") == GameClip::kKind) return true;
  return false;
}

static std::vector<std::string> check(const json& doc, const std::filesystem::path& folder, const KindRegistry& kinds);

std::vector<std::string> checkLevel(const json& doc, const std::filesystem::path& folder, const KindRegistry& kinds) {
  // A value of the wrong type where the document format expects another ends the check with its message.
  try {
    return check(doc, folder, kinds);
  } catch (const std::exception& e) {
    // The faults found before the exception are lost, because the list belongs to check;
    // checkBarZones keeps its list outside the try and adds this message to it.
    return {std::string("document: ") + e.what()};
  }
}

static std::vector<std::string> check(const json& doc, const std::filesystem::path& folder, const KindRegistry& kinds) {
  std::vector<std::string> faults;
  Stage stage;
  Loader loader(stage, kinds);
  ClipPtr root = loader.build(doc, folder, faults);
  if (!root) return faults;
  stage.root().addChild(root);  // builds the first frame's children
  // A root of the wrong kind is noted and the check goes on, but without the game clip there are
  // no rules to check, so that ends it.
  if (root->kind() != "level_root") faults.push_back("root: the level root must be of kind \"level_root\"");
  auto* game = dynamic_cast<GameClip*>(root->child("gameMc"));
  if (!game) {
    faults.push_back("root: no child \"gameMc\" of kind \"game_mc_1\"");
    return faults;
  }
  // Where the game clip sits in the document, for messages.
  std::string at = "root.children[?]";
  const json* gameNode = nullptr;
  const json& kids = arrayField(objectField(doc, "root"), "children");
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (kids[i].is_object() && kids[i].contains("name") && kids[i]["name"] == "gameMc") {
      at = "root.children[" + std::to_string(i) + "]";
      gameNode = &kids[i];
    }
  const json* symbols = doc.contains("symbols") && doc["symbols"].is_object() ? &doc["symbols"] : nullptr;

  const LevelRules& r = game->rules();
  auto fault = [&](const std::string& where, const std::string& what) { faults.push_back(at + where + ": " + what); };

  if (game->totalFrames() != kFrames)
    fault("", "the game clip must have " + std::to_string(kFrames) + " frames");
  if (r.totalObject < 1 || r.totalObject > GameClip::totalBox)
    fault(".settings", "totalObject must be 1 to " + std::to_string(GameClip::totalBox) + " (no larger than totalBox)");
  for (auto [label, frame] : fixedLabels())
    if (game->labelFrame(label) != frame) fault(".labels", std::string("\"") + label + "\" must be on frame " + std::to_string(frame));
  // labels maps frames to labels, so a fixed label can stand on two frames while labelFrame names
  // one. This pass looks at each entry and catches the other.
  for (auto& [frame, label] : game->labels()) {
    for (auto [fixed, f] : fixedLabels())
      if (label == fixed && frame != f) fault(".labels", "\"" + label + "\" must be on frame " + std::to_string(f));
    // A label such as s12 gives 12; a negative result marks a label that is no scene and needs no
    // further test.
    int n = numberAfter(label, "s", 5);
    if (n < 0) continue;
    if (int window = innerWindowFrame(n); window && frame != window)
      fault(".labels", "\"" + label + "\" must be on frame " + std::to_string(window));
    // Inner windows were tested just above and the settings scene is exempt; the remaining scenes
    // need a frame that holdsSceneLabel accepts.
    if (n > 0 && sceneKindOf(label) != SceneKind::InnerWindow && n != kSettingsScene && !holdsSceneLabel(frame))
      fault(".labels", "scene \"" + label + "\" is on frame " + std::to_string(frame) + ", which runs no scene script");
  }
  // labelFrame gives 0 for an unknown label, which is why a plain negation tests for absence.
  if (!game->labelFrame("s1")) fault(".labels", "no first room \"s1\"");

  auto label = [&](const std::string& where, const std::string& l) {
    if (!game->labelFrame(l)) fault(where, "label \"" + l + "\" is not a label of the game clip");
  };
  auto itemNo = [&](const std::string& where, int n) {
    if (n < 1 || n > r.totalObject) fault(where, "item " + std::to_string(n) + " is not 1 to totalObject");
  };

  std::multiset<std::string> names;
  std::vector<std::pair<std::string, std::string>> placed;
  if (gameNode) collectNames(*gameNode, symbols, names, placed, at, 0);

  // Testing the two ends is enough: when 3 and 6 lie within 1 to totalObject, so do 4 and 5.
  for (std::size_t i = 0; i < r.groups.size(); ++i) {
    std::string w = ".settings.groups[" + std::to_string(i) + "]";
    itemNo(w, r.groups[i].first);
    itemNo(w, r.groups[i].last);
  }
  for (std::size_t i = 0; i < r.closeUps.size(); ++i) {
    std::string w = ".settings.closeUps[" + std::to_string(i) + "]";
    itemNo(w, r.closeUps[i].first);
    itemNo(w, r.closeUps[i].last);
    label(w, r.closeUps[i].label);
    if (sceneKindOf(r.closeUps[i].label) != SceneKind::InnerWindow) fault(w, "a close-up opens an inner window s44 to s56");
  }
  for (std::size_t i = 0; i < r.drops.size(); ++i) {
    std::string w = ".settings.drops[" + std::to_string(i) + "]";
    const DropRule& d = r.drops[i];
    itemNo(w, d.first);
    itemNo(w, d.last);
    label(w, d.scene);
    // names holds names at any depth, symbols included, as applyDrop looks its target up with
    // findDeep.
    if (!names.count(d.target)) fault(w, "target \"" + d.target + "\" is not placed on the game clip");
    if (d.group >= 0 && !r.groupRule(d.group)) fault(w, std::string("group ") + kGroupNames[d.group] + " has no range");
  }
  for (std::size_t i = 0; i < r.closes.size(); ++i) {
    std::string w = ".settings.closes[" + std::to_string(i) + "]";
    label(w, r.closes[i].window);
    itemNo(w, r.closes[i].takenFlag);
  }
  for (auto& [frame, clues] : r.clues) {
    std::string w = ".settings.clues." + std::to_string(frame);
    if (!setsClues(frame)) fault(w, "frame " + std::to_string(frame) + " is not a scripted scene frame");
    else if (auto l = game->labels().find(frame); l == game->labels().end() || numberAfter(l->second, "s", 5) <= 0)
      fault(w, "frame " + std::to_string(frame) + " holds no scene of the level");
    // The range comes from the flag family, so clue numbers are held to the seen_c flags that
    // exist.
    const FlagFamily& seen = *flagFamily("seen_c");
    for (int n : clues)
      if (n < seen.first || n > seen.last)
        fault(w, "clue " + std::to_string(n) + " is not " + std::to_string(seen.first) + " to " + std::to_string(seen.last));
  }
  for (auto& [n, art] : r.itemArt) itemNo(".settings.items", n);
  // showLooks passes over an item without a picture of its own, so its looks would never be shown.
  for (auto& [n, looks] : r.itemLooks)
    if (!r.itemArt.count(n))
      fault(".settings.looks." + std::to_string(n), "item " + std::to_string(n) + " has looks but no picture in items");
  for (auto& [scene, words] : r.captions.scenes) label(".settings.captions.scenes", scene);
  for (auto& [thing, words] : r.captions.things)
    if (!names.count(thing)) fault(".settings.captions.things", "\"" + thing + "\" is not placed on the game clip");
  for (auto& [name, where] : placed) {
    // fault puts the game clip's path in front again, so it is cut off here: under
    // root.children[2], the path root.children[2].children[0] leaves .children[0].
    std::string w = where.substr(at.size());
    if (name.rfind("obj_mc", 0) == 0) {
      int n = numberAfter(name, "obj_mc", 5);
      if (n < 1 || n > r.totalObject) fault(w, "world item " + name + " names no item of this level");
    } else if (name.rfind("arw", 0) == 0 || name.rfind("pMc", 0) == 0) {
      // arw3 and pMc3 both need a label s3; a name without a number is passed over.
      int n = numberAfter(name, name.substr(0, 3), 5);
      if (n >= 0) label(w, "s" + std::to_string(n));
    }
  }
  return faults;
}

namespace {

struct Zone {
  Rect box;
  const char* name;
};
constexpr Zone kZones[] = {{kOptionBarZone, "the shell's option bar"}, {kBannerZone, "the advert banner"}};

// Under `c`, the outermost clips that take input, and every clue picture, on show; `path` names c.
void underBars(const Clip& c, const std::string& path, const std::string& scene, std::vector<std::string>& faults) {
  for (const auto& k : c.children()) {
    // A hidden clip or one without input drops out with its whole subtree.
    if (!k->visible() || !k->inputEnabled()) continue;
    std::string name = k->name().empty() ? "(" + k->kind() + ")" : k->name();
    std::string at = path.empty() ? name : path + "." + name;
    bool input = k->takesTaps(), clue = k->name().rfind("clue", 0) == 0;
    if (input || clue) {
      Rect b = k->stageBounds();
      for (const Zone& z : kZones)
        if (b.intersects(z.box))
          faults.push_back("scene " + scene + ": " + at + (input ? " takes taps" : " is a clue picture") +
                           " under " + z.name);
      // Input ends the descent, so a button's parts are not reported after it. A clue picture that
      // takes no taps is still searched below.
      if (input) continue;
    }
    underBars(*k, at, scene, faults);
  }
}

}  // namespace

std::vector<std::string> checkBarZones(const json& doc, const std::filesystem::path& folder, const KindRegistry& kinds) {
  std::vector<std::string> faults;
  try {
    Stage stage;
    Loader loader(stage, kinds);
    ClipPtr root = loader.build(doc, folder, faults);
    if (!root) return faults;
    stage.root().addChild(root);
    auto* game = dynamic_cast<GameClip*>(root->child("gameMc"));
    if (!game) return faults;
    // Collected before the walk, so that labels() is not being iterated while gotoAndStop changes
    // the clip.
    std::vector<std::pair<int, std::string>> scenes;
    for (auto& [frame, label] : game->labels())
      if (numberAfter(label, "s", 5) > 0 && label != kSettingsLabel) scenes.emplace_back(frame, label);
    for (auto& [frame, label] : scenes) {
      // The children depend on the frame, so the clip has to go there before they are looked at.
      game->gotoAndStop(frame);
      // The scene's own parts: every child of the game clip that is not the shared furniture.
      for (const auto& k : game->children()) {
        if (isFurniture(*k) || !k->visible() || !k->inputEnabled()) continue;
        std::string name = k->name().empty() ? "(" + k->kind() + ")" : k->name();
        bool input = k->takesTaps();
        if (input) {
          for (const Zone& z : kZones)
            if (k->stageBounds().intersects(z.box))
              faults.push_back("scene " + label + ": " + name + " takes taps under " + z.name);
          continue;
        }
        underBars(*k, name, label, faults);
      }
    }
  } catch (const std::exception& e) {
    faults.push_back(std::string("document: ") + e.what());
  }
  return faults;
}

std::vector<std::string> checkBarZonesFile(const std::filesystem::path& file, const KindRegistry& kinds) {
  std::string error;
  auto doc = readDocumentFile(file, error);
  if (!doc) return {error};
  // The file's folder goes along, so the document is built against the folder it lies in.
  return checkBarZones(*doc, file.parent_path(), kinds);
}

std::vector<std::string> checkLevelFile(const std::filesystem::path& file, const KindRegistry& kinds) {
  std::string error;
  auto doc = readDocumentFile(file, error);
  if (!doc) return {error};
  return checkLevel(*doc, file.parent_path(), kinds);
}

}  // namespace kh

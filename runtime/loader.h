// Builds clip trees from documents. A document names kinds; kinds registered in code (widgets, the game clip)
// are built by their factories, every other node becomes a plain clip with frames, labels, art and children.
//
// Document: {"symbols": {NAME: NODE, ...}, "root": NODE}
// NODE: {"kind", "name", "frames", "labels": {LABEL: FRAME}, "from", "to" (its span on the parent's frames),
//        "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible", "hand", "input",
//        "playing" (false: the timeline rests on its first frame),
//        "art": ART, "children": [NODE, ...], "settings": {...} (read by registered kinds)}
// ART:  {"svg": FILE, "box": [x, y, w, h]} | {"rect" | "roundrect" | "ellipse": [x, y, w, h], "fill": "#rrggbb",
//        "radius", "stroke", "strokeWidth"} | {"text": TEXT, "box": [...], "size", "color", "align", "bold"}
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/clip.h"

namespace kh {

class Stage;
class KindRegistry;

// What a factory gets while a document is being built.
class LoadContext {
 public:
  LoadContext(const KindRegistry& kinds, std::filesystem::path folder, const nlohmann::json* symbols)
      : kinds_(kinds), folder_(std::move(folder)), symbols_(symbols) {}
  // Keeps its own copy of the symbols, which the timelines it builds go on using after the document is gone.
  LoadContext(const KindRegistry& kinds, std::filesystem::path folder, std::shared_ptr<const nlohmann::json> symbols)
      : kinds_(kinds), folder_(std::move(folder)), symbols_(symbols.get()), symbolsHold_(std::move(symbols)) {}
  // Builds one node; `where` names its place in the document for error messages.
  ClipPtr build(const nlohmann::json& node, const std::string& where);
  // The SVG art a node shows on its first frame, with the children its timeline holds there, for making ahead.
  // At most `budget` nodes are looked at (symbols may place each other many times over).
  void firstFrameArt(const nlohmann::json& node, std::vector<ArtPtr>& out, int& budget, int depth = 0);
  // Applies the generic fields of a node (frames, labels, transform, art, children) to a clip.
  void applyNode(Clip& clip, const nlohmann::json& node, const std::string& where);
  ArtPtr art(const nlohmann::json& desc, const std::string& where);
  // Past the hundredth fault the build stops: a document that bad says enough with its first ones.
  void error(const std::string& where, const std::string& what) {
    if (errors_.size() < kMaxErrors) errors_.push_back(where + ": " + what);
  }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::filesystem::path& folder() const { return folder_; }
  const KindRegistry& kinds() const { return kinds_; }

 private:
  static constexpr std::size_t kMaxErrors = 100;
  const KindRegistry& kinds_;
  std::filesystem::path folder_;
  const nlohmann::json* symbols_;
  std::shared_ptr<const nlohmann::json> symbolsHold_;
  std::vector<std::string> errors_;
  int depth_ = 0;
  int built_ = 0;  // nodes built by this context, bounded so that symbols placing each other many times end soon
  bool checking_ = true;  // off in the copies a timeline builds, whose document was checked at load
};

// What a layer above asks of a kind about a node without building it (the level engine asks a lock what it
// offers in an inner window). The asking layer derives its question from this; kinds that can answer it add
// theirs beside their factory.
class KindFacts {
 public:
  virtual ~KindFacts() = default;
};

class KindRegistry {
 public:
  // A factory makes the clip for a node; the context applies the node's generic fields afterwards.
  using Factory = std::function<ClipPtr(const nlohmann::json& node, LoadContext& ctx)>;
  void add(const std::string& kind, Factory f) { factories_[kind] = std::move(f); }
  const Factory* find(const std::string& kind) const {
    auto it = factories_.find(kind);
    return it == factories_.end() ? nullptr : &it->second;
  }
  void addFacts(const std::string& kind, std::shared_ptr<const KindFacts> facts) { facts_[kind] = std::move(facts); }
  // The facts of a kind, or null when it gave none.
  const KindFacts* facts(const std::string& kind) const {
    auto it = facts_.find(kind);
    return it == facts_.end() ? nullptr : it->second.get();
  }

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::shared_ptr<const KindFacts>> facts_;
};

// Lists and objects a document read from disk may nest; deeper is refused before anything walks it, so no copy,
// check or build of a document can run out of stack.
constexpr int kMaxDocumentDepth = 200;
// Nodes one build of a document may make, symbols expanded: a level holds a few thousand at most.
constexpr int kMaxDocumentNodes = 50000;
// Parses a document read from disk: nullopt, with `error` naming the place, for text that is not JSON or that
// nests deeper than kMaxDocumentDepth.
std::optional<nlohmann::json> parseDocument(std::string_view text, std::string& error);
// Reads and parses a document file; on failure `error` names the file and the fault.
std::optional<nlohmann::json> readDocumentFile(const std::filesystem::path& file, std::string& error);

// Parses #rrggbb or #aarrggbb; false on anything else.
bool parseColor(const nlohmann::json& v, Color& out);

class Loader {
 public:
  Loader(Stage& stage, const KindRegistry& kinds) : stage_(stage), kinds_(kinds) {}
  // Faults of a document, found before it is built; `load` refuses a document that has any.
  using Check = std::function<std::vector<std::string>(const nlohmann::json& doc, const std::filesystem::path& folder)>;
  void setCheck(Check check) { check_ = std::move(check); }
  // Builds a tree from a document in memory; null, with `errors` filled, when it does not build.
  ClipPtr build(const nlohmann::json& doc, const std::filesystem::path& folder, std::vector<std::string>& errors) const;
  // Reads the document at `path`, builds it into `holder`, and reports on the display thread at the next turn:
  // `done` with the root once it is on the holder, or `failed` with a message (the holder is left empty). Where
  // the stage makes art ahead (the window), the root goes on the holder once the art of its first frame is made,
  // so what shows meanwhile (a loading cover) keeps moving.
  void load(const std::string& path, Clip& holder, std::function<void(Clip& root)> done,
            std::function<void(const std::string& error)> failed);
  // Takes every child off `holder`, stopping its timelines, timers, tweens and all sound.
  void unload(Clip& holder);

 private:
  Stage& stage_;
  const KindRegistry& kinds_;
  Check check_;
};

}  // namespace kh

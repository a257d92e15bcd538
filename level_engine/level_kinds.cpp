#include "level_engine/level_kinds.h"

#include "contract/hosted_level.h"
#include "runtime/document_fields.h"
#include "runtime/stage.h"

namespace kh {

using nlohmann::json;

namespace {

// The level root: stops on its one frame and, once on the display, takes down the loading cover its host
// handed it. Its level is the game clip; a game clip that is not the engine's is hosted through the root, which
// tells that clip's label (a level without a title).
class LevelRoot : public Clip, public HostedRoot, private HostedLevel {
 public:
  LevelRoot() : Clip("level_root", 1) {
    setFrameScript(1, [this] { stop(); });
    onAddedToStage([this] { takeDownCover(); });
  }
  void setLoadingCover(std::weak_ptr<Clip> cover) override {
    cover_ = std::move(cover);
    takeDownCover();
  }
  HostedLevel* level() override {
    Clip* game = child("gameMc");
    if (!game) return nullptr;
    if (auto* hosted = dynamic_cast<HostedLevel*>(game)) return hosted;
    if (watched_ != game) {
      watchLabel(*this, *game);
      watched_ = game;
    }
    return this;
  }
  std::string levelTitle() const override { return {}; }
  std::string levelLabel() const override { return watched_ ? watched_->currentLabel() : std::string(); }

 private:
  void takeDownCover() {
    auto cover = cover_.lock();
    if (hidden_ || !cover || !stage()) return;
    hidden_ = true;
    cover->setVisible(false);
  }
  std::weak_ptr<Clip> cover_;
  bool hidden_ = false;
  Clip* watched_ = nullptr;  // the game clip told of, a child of this root
};

}  // namespace

void registerEngineKinds(KindRegistry& kinds) { registerEngineKinds(kinds, {}); }

void registerEngineKinds(KindRegistry& kinds, LevelSaveSource save) {
  kinds.add("level_root", [](const json&, LoadContext&) -> ClipPtr { return std::make_shared<LevelRoot>(); });
  kinds.add(GameClip::kKind, [save](const json& node, LoadContext& ctx) -> ClipPtr {
    std::string where = textField(node, "name", GameClip::kKind) + ".settings";
    auto settings = node.find("settings");
    LevelRules rules = readLevelRules(settings != node.end() ? *settings : json::object(), ctx, where);
    rules.windowPrizes = findWindowPrizes(node, rules, ctx.kinds());
    rules.zoomLinks = findZoomLinks(node);
    auto g = std::make_shared<GameClip>(std::move(rules), save);
    return g;
  });
}

}  // namespace kh

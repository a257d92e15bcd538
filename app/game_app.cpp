#include "app/game_app.h"

#include <filesystem>
#include <system_error>

#include "economy/economy.h"
#include "level_engine/game_clip.h"
#include "level_engine/level_check.h"
#include "level_engine/level_index.h"
#include "level_engine/level_dump.h"
#include "level_engine/level_kinds.h"
#include "runtime/data_root.h"
#include "runtime/stage.h"
#include "shell/level_host.h"
#include "shell/pages.h"
#include "ui/bar_dim.h"
#include "ui/kit.h"
#include "widgets/widget_kinds.h"

namespace kh {

namespace fs = std::filesystem;

GameApp::GameApp(Stage& stage, const AppOptions& opts, ShellConfig config) : stage_(stage) {
  // The option bar and the advert banner stay on screen above the pages; a dialog's shade dims them too.
  kit::dimBarsOnEveryFrame(stage_);
  std::error_code ec;
  fs::create_directories(opts.dataDir, ec);
  if (ec) stage_.log("cannot make the data folder " + opts.dataDir + ": " + ec.message());
  // One game per data folder, decided before any store is opened.
  lock_ = std::make_unique<DataLock>(opts.dataDir);
  if (lock_->state() == DataLock::State::HeldElsewhere) {
    refusal_ = "Keyhole is already running.";
    stage_.log("data folder " + opts.dataDir + " is in use by another game; " + refusal_);
    db_ = StoreDb::memoryOnly();
    refusedPage_ = pages::alreadyRunning(refusal_);
    if (Clip* ok = refusedPage_->find("card.ok_btn"))
      ok->on(PointerEv::Press, "exit", [this](PointerEvent&) { stage_.platform().exit(); });
    stage_.root().addChild(refusedPage_);
    return;
  }
  if (lock_->state() == DataLock::State::Unavailable)
    stage_.log("cannot lock the data folder " + opts.dataDir + ": " + lock_->error());
  db_ = StoreDb::open(fs::path(opts.dataDir) / "keyhole.db", [this](const std::string& l) { stage_.log(l); });

  // One registry for every level file: the engine's kinds (the level root, the game clip) and the widgets.
  LevelSaveSource save;
  save.stores = db_.get();
  save.levelNumber = [this] { return main_ ? main_->lev : 0; };
  save.log = [this](const std::string& line) { stage_.log(line); };
  save.formerSaves = [former = config.formerSaves](int n) {
    auto it = former.find(n);
    return it == former.end() ? std::string() : it->second;
  };
  registerEngineKinds(kinds_, save);
  registerWidgetKinds(kinds_);

  if (!config.configError.empty()) stage_.log(config.configError);
  // An engine level whose references do not resolve is refused whole, with the checker's messages in the log.
  // Other level files only need a root holding `gameMc`, which the loader's own checks cover.
  config.levelCheck = [&kinds = kinds_](const nlohmann::json& doc, const std::filesystem::path& folder) {
    return isEngineLevel(doc) ? checkLevel(doc, folder, kinds) : std::vector<std::string>{};
  };
  main_ = std::make_shared<Main>(stage_, db_->store(kProfileScope, kProfileStore), kinds_, std::move(config));
  stage_.root().addChild(main_);
  // Whether saving works is shown on every page; what failed to save is tried again every few seconds too.
  main_->showSaveProblem(db_->saveProblem());
  main_->onEnterFrame("saveProblem", [this] { main_->showSaveProblem(db_->saveProblem()); });
  stage_.clock().every(kRetryMs, [this] { db_->retry(); }, main_);
}

GameApp::~GameApp() {
  if (refusedPage_) refusedPage_->removeFromParent();
  if (main_) {
    stage_.shutDown(*main_);
    main_->removeFromParent();
    main_.reset();
  }
}

ShellConfig GameApp::defaultConfig(const std::string& levelsDir) {
  ShellConfig c;
  // A folder of levels with an index of its own plays as the index says; without one, level N is
  // DIR/level-N.json (the tests' fixture levels).
  fs::path indexFile = levelsDir.empty() ? shippedLevelIndex() : fs::path(levelsDir) / "index.json";
  c.levelFolder = levelsDir.empty() ? (fs::path(kit::assetRoot()) / "levels").string() : levelsDir;
  std::error_code missing;
  if (!levelsDir.empty() && !fs::exists(indexFile, missing)) return withBuildAssets(c, levelsDir);
  std::string error;
  if (auto index = readLevelIndex(indexFile, error)) {
    for (const LevelEntry& e : index->levels) {
      c.levelFiles[e.button] = index->documentOf(e).string();
      c.levelTitles[e.button] = e.title;
      c.levelVideos[e.button] = e.walkthrough;
      if (!e.formerSaves.empty()) c.formerSaves[e.button] = e.formerSaves;
    }
  } else {
    c.configError = "level index: " + error;
  }
  return withBuildAssets(c, levelsDir);
}

ShellConfig GameApp::withBuildAssets(ShellConfig c, const std::string& levelsDir) {
  // The sounds and videos the build makes; a folder of levels of its own holds its videos beside them.
  const std::string made = dataRoot().generated;
  c.soundFolder = (fs::path(made) / "sounds").string();
  c.videoFolder = !levelsDir.empty() ? levelsDir : (fs::path(made) / "walkthroughs").string();
  return c;
}

nlohmann::json GameApp::state() {
  using nlohmann::json;
  if (!main_) return {{"page", "startup"}, {"coins", nullptr}, {"lev", nullptr}, {"shown", json::array()}, {"level", nullptr}};
  Main& m = *main_;
  m.showSaveProblem(db_->saveProblem());
  json level = nullptr;
  if (Clip* game = m.host().gameMc()) {
    level = dumpLevelState(*game);
    // A game clip that is not the engine's still reports where it stands.
    if (level.is_null())
      level = {{"label", game->currentLabel()}, {"frame", game->currentFrame()}, {"input", game->inputEnabled()}};
  }
  return {{"page", m.pageName()},
          {"coins", static_cast<long long>(m.profile.coinPoint)},
          {"lev", m.lev ? json(m.lev) : json()},
          {"shown", m.shownPanels()},
          {"level", level}};
}

bool GameApp::debugGoto(const std::string& label, std::string& error) {
  Clip* game = main_ ? main_->host().gameMc() : nullptr;
  if (!game) {
    error = "no level is loaded";
    return false;
  }
  if (!game->labelFrame(label)) {
    error = "the game clip has no label \"" + label + "\"";
    return false;
  }
  game->gotoAndStop(label);
  return true;
}

// An orderly exit saves the level in play once more, so nothing done since the last periodic save is lost.
void GameApp::exitWork() {
  if (!main_) return;
  if (auto* game = dynamic_cast<GameClip*>(main_->host().gameMc()); game && game->saving()) game->save_fun();
}

}  // namespace kh

#include "app/game_app.h"

#include <filesystem>
#include <system_error>

#include "economy/economy.h"
#include "level_engine/game_clip.h"
#include "level_engine/level_kinds.h"
#include "runtime/kit.h"
#include "runtime/stage.h"
#include "shell/level_host.h"
#include "widgets/widget_kinds.h"

namespace kh {

namespace fs = std::filesystem;

GameApp::GameApp(Stage& stage, const AppOptions& opts, ShellConfig config) : stage_(stage) {
  std::error_code ec;
  fs::create_directories(opts.dataDir, ec);
  if (ec) stage_.log("cannot make the data folder " + opts.dataDir + ": " + ec.message());
  db_ = StoreDb::open(fs::path(opts.dataDir) / "keyhole.db", [this](const std::string& l) { stage_.log(l); });

  // One registry for every level file: the engine's kinds (the level root, the game clip) and the widgets.
  LevelSaveSource save;
  save.stores = db_.get();
  save.levelNumber = [this] { return main_ ? main_->lev : 0; };
  registerEngineKinds(kinds_, save);
  registerWidgetKinds(kinds_);

  main_ = std::make_shared<Main>(stage_, db_->store(kProfileScope, kProfileStore), kinds_, std::move(config));
  stage_.root().addChild(main_);
}

GameApp::~GameApp() {
  if (main_) {
    stage_.shutDown(*main_);
    main_->removeFromParent();
    main_.reset();
  }
}

ShellConfig GameApp::defaultConfig(const std::string& levelsDir) {
  ShellConfig c;
  if (!levelsDir.empty()) {
    c.levelFolder = levelsDir;
  } else {
    // The three levels, each played by two level numbers (1 and 4 Level A, 2 and 5 Level B, 3 and 6 Level C),
    // every number with its own save. A level whose document is not there yet is played as Level A.
    c.levelFolder = kit::assetRoot() + "/levels/a";
    const std::string levelA = kit::assetRoot() + "/levels/a/level-1.json";
    for (int n = 1; n <= 6; ++n) {
      int k = (n - 1) % 3;
      std::string file = kit::assetRoot() + "/levels/" + static_cast<char>('a' + k) + "/level-" +
                         std::to_string(k + 1) + ".json";
      std::error_code missing;
      c.levelFiles[n] = fs::exists(file, missing) ? file : levelA;
    }
  }
  // The sounds are written beside the game binary at build time.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  c.soundFolder = ec ? std::string("assets/sounds") : (exe.parent_path() / "assets" / "sounds").string();
  // The videos are made beside the binary too; a folder of levels of its own holds its videos beside them.
  c.videoFolder = !levelsDir.empty() ? levelsDir
                  : ec              ? std::string("assets/walkthroughs")
                                    : (exe.parent_path() / "assets" / "walkthroughs").string();
  return c;
}

nlohmann::json GameApp::state() {
  using nlohmann::json;
  Main& m = *main_;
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
  Clip* game = main_->host().gameMc();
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
  if (auto* game = dynamic_cast<GameClip*>(main_->host().gameMc()); game && game->saving()) game->save_fun();
}

}  // namespace kh

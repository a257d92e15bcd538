// The real game as the window and the driver run it: the stores, the kinds a level file may use, and the shell
// `Main` on the stage.
#pragma once

#include <memory>

#include "contract/driven_app.h"
#include "runtime/data_lock.h"
#include "runtime/loader.h"
#include "runtime/store.h"
#include "shell/main.h"

namespace kh {

class GameApp : public DrivenApp {
 public:
  GameApp(Stage& stage, const AppOptions& opts, ShellConfig config);
  ~GameApp() override;

  nlohmann::json state() override;
  StoreDb& stores() override { return *db_; }
  bool debugGoto(const std::string& label, std::string& error) override;
  void exitWork() override;
  std::string refusal() const override { return refusal_; }

  Main& shell() { return *main_; }
  // How often what failed to save is tried again.
  static constexpr Millis kRetryMs = 5000;
  // Where the installed game keeps its level files and sounds; `levelsDir` replaces the built-in levels.
  static ShellConfig defaultConfig(const std::string& levelsDir = {});

 private:
  // The sound and video folders the build writes beside the game binary.
  static ShellConfig withBuildAssets(ShellConfig c, const std::string& levelsDir);

  Stage& stage_;
  std::unique_ptr<DataLock> lock_;
  // Set when another game holds the data folder: this one shows so, opens no store and ends.
  std::string refusal_;
  ClipPtr refusedPage_;
  std::unique_ptr<StoreDb> db_;
  KindRegistry kinds_;
  std::shared_ptr<Main> main_;
};

}  // namespace kh

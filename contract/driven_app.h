// The application contract: what a backend (the headless driver, the window) needs of the application it runs,
// and the options it passes on. The application implements it; the backends only ever see this.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contract/store_names.h"
#include "runtime/stage.h"

namespace kh {

class StoreDb;

struct AppOptions {
  std::string dataDir;
  bool netUp = true;
  std::string ads = "test";  // test, fail, none
  bool consentRequired = false;
  int today = 15;
  // A folder of level-N.json files that replace the built-in levels (tests and level authors).
  std::string levelsDir;
  // The maker's other titles, for the house adverts.
  std::vector<std::string> houseTitles;
};

class DrivenApp {
 public:
  virtual ~DrivenApp() = default;
  // The dump fields that belong to the game: page, coins, lev, shown (the game's panels), level.
  virtual nlohmann::json state() = 0;
  virtual StoreDb& stores() = 0;
  // Sends the level's game clip to a label, as a widget's jump would; false with `error` when it cannot.
  virtual bool debugGoto(const std::string& label, std::string& error) = 0;
  // Orderly exit work (final saves); the stores are drained after it.
  virtual void exitWork() = 0;
  // Why the application would not start (another copy holds its data folder), or empty: the run then ends
  // at once, with that said on standard error.
  virtual std::string refusal() const { return {}; }
};

// Builds the application on a stage whose sound, platform and services are set.
using AppFactory = std::function<std::unique_ptr<DrivenApp>(Stage& stage, const AppOptions& opts)>;

}  // namespace kh

// The whole game driven in-process through the headless driver, on a level folder of its own: two copies of the
// test level, with hint pages for level 1 ("s1" on page 1, "s3" on page 2) and level 2 ("s1" on page 1).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "economy/earn.h"
#include "economy/economy.h"
#include "economy/hints.h"
#include "economy/walkthrough.h"
#include "platform/headless/driver.h"
#include "shell/level_host.h"

namespace kh::testing_coins {

namespace fs = std::filesystem;
using nlohmann::json;

class CoinsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("kh-coins-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "levels");
    for (int n : {1, 2})
      fs::copy_file(fs::path(KEYHOLE_SOURCE_DIR) / "levels/test/level-1.json",
                    dir_ / "levels" / ("level-" + std::to_string(n) + ".json"));
    writeHints(1, R"({"pages": [{"label": "s1", "title": "Room 1", "steps": ["Look left."]},
                                {"label": "s3", "title": "Room 3", "steps": ["Look right."]}]})");
    writeHints(2, R"({"pages": [{"label": "s1", "title": "Level 2, room 1", "steps": ["Look up."]}]})");
  }
  void TearDown() override {
    driver_.reset();
    fs::remove_all(dir_);
  }
  void writeHints(int n, const std::string& text) {
    std::ofstream(dir_ / "levels" / ("hints-" + std::to_string(n) + ".json")) << text;
  }
  void start(AppOptions opts = {}) {
    opts.dataDir = (dir_ / "data").string();
    ShellConfig config = GameApp::defaultConfig();
    config.levelFolder = (dir_ / "levels").string();
    config.levelFiles.clear();
    driver_ = std::make_unique<Driver>(
        [this, config](Stage& s, const AppOptions& o) {
          auto app = std::make_unique<GameApp>(s, o, config);
          app_ = app.get();
          return app;
        },
        opts, out_);
  }
  // Runs lines; each must succeed.
  void run(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) ASSERT_TRUE(driver_->runLine(line)) << line << "\n" << out_.str();
  }
  json output(const std::string& line) {
    out_.str("");
    run(line);
    return json::parse(out_.str());
  }
  json dump() { return output("dump"); }
  json room1() { return output("store room1"); }
  // A clip under the shell, by its path of instance names.
  Clip* at(const std::string& path) { return driver_->stage().root().find("main." + path); }
  // Start-up, title page, level select.
  void toLevelSelect() { run("wait 3300\ntap play_btnm\nwait 50"); }
  // From level select into level N, on scene `label`.
  void enterLevel(int n, const std::string& label) {
    run("tap S" + std::to_string(n) + "\nrate later\nframes 1\ngoto " + label + "\nframes 1");
  }
  void setCoins(int coins) { run("put room1 coinPoint " + std::to_string(coins) + "\nrestart"); }

  Main& shell() { return app_->shell(); }
  Hints& hints() { return shell().economy().hints(); }
  Earn& earn() { return shell().economy().earn(); }

  fs::path dir_;
  std::ostringstream out_;
  std::unique_ptr<Driver> driver_;
  GameApp* app_ = nullptr;
};

}  // namespace kh::testing_coins

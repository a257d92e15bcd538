// The whole game driven in-process through the headless driver, on a level folder of its own (`dir_`/levels,
// empty until a test fills it), for tests that need what a script cannot reach: a look inside the shell, or
// options a script cannot set.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "platform/headless/driver.h"
#include "support/test_dir.h"

namespace kh {

class GameDriverTest : public testing::Test {
 protected:
  // `tag` names the test's folder.
  explicit GameDriverTest(std::string tag) : tag_(std::move(tag)) {}

  void SetUp() override {
    dir_ = freshTestDir(tag_);
    std::filesystem::create_directories(dir_ / "levels");
    config_ = GameApp::defaultConfig();
    config_.levelFolder = (dir_ / "levels").string();
    config_.videoFolder = config_.levelFolder;
    config_.levelFiles.clear();
  }
  void TearDown() override {
    driver_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Starts the game on a data folder in `dir_`.
  void start(AppOptions opts = {}) {
    opts.dataDir = (dir_ / "data").string();
    ShellConfig config = config_;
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
  // What one line prints, read as JSON.
  nlohmann::json output(const std::string& line) {
    out_.str("");
    run(line);
    return nlohmann::json::parse(out_.str());
  }
  nlohmann::json dump() { return output("dump"); }

  void writeLevel(int n, const std::string& text) { writeLevelFile("level-" + std::to_string(n) + ".json", text); }
  void writeHints(int n, const std::string& text) { writeLevelFile("hints-" + std::to_string(n) + ".json", text); }
  // A stand-in for level N's walkthrough video, beside its document (the headless platform opens any file).
  void writeVideo(int n) { writeLevelFile("level-" + std::to_string(n) + ".mp4", "a video"); }
  // The test level as level N.
  void copyTestLevel(int n) {
    std::filesystem::copy_file(std::filesystem::path(KEYHOLE_TEST_DIR) / "fixtures/levels/shell/level-1.json",
                               dir_ / "levels" / ("level-" + std::to_string(n) + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
  }

  std::filesystem::path dir_;
  ShellConfig config_;
  std::ostringstream out_;
  std::unique_ptr<Driver> driver_;
  GameApp* app_ = nullptr;

 private:
  void writeLevelFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "levels" / name) << text;
  }

  std::string tag_;
};

}  // namespace kh

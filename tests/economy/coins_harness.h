// The game driven in-process for the coins tests, on a level folder of two copies of the test level, with hint
// pages for level 1 ("s1" on page 1, "s3" on page 2) and level 2 ("s1" on page 1).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "economy/earn.h"
#include "economy/economy.h"
#include "economy/hints.h"
#include "economy/walkthrough.h"
#include "shell/level_host.h"
#include "support/game_driver.h"

namespace kh::testing_coins {

namespace fs = std::filesystem;
using nlohmann::json;

class CoinsTest : public GameDriverTest {
 protected:
  CoinsTest() : GameDriverTest("coins") {}
  void SetUp() override {
    GameDriverTest::SetUp();
    for (int n : {1, 2}) copyTestLevel(n);
    writeHints(1, R"({"pages": [{"label": "s1", "title": "Room 1", "steps": ["Look left."]},
                                {"label": "s3", "title": "Room 3", "steps": ["Look right."]}]})");
    writeHints(2, R"({"pages": [{"label": "s1", "title": "Level 2, room 1", "steps": ["Look up."]}]})");
  }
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
};

}  // namespace kh::testing_coins

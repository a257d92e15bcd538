// The shell driven in-process through the headless driver, where a test needs what a script cannot reach: a
// level folder of its own, the `advar` flag, or a look inside the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "contract/hosted_level.h"
#include "shell/level_host.h"
#include "support/game_driver.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Tests act through script lines in run() and check either the JSON from dump() or the live
// objects behind app_ and driver_. The level folder starts empty, so a level that a test has not
// written counts as missing.
class ShellFlowTest : public GameDriverTest {
 protected:
  ShellFlowTest() : GameDriverTest("shell") {}
  // Searches the given dump only. A dump carries the events since the one before it, so a match
  // belongs to the latest steps and not to an earlier level.
  bool logged(const json& d, const std::string& part) {
    for (auto& l : d["events"]["log"])
      if (l.get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }
  // From start-up through the title page to a level button.
  void toLevel(int n) { run("wait 3500\ntap play_btnm\nwait 50\ntap S" + std::to_string(n) + "\nrate later\nframes 1"); }
};

TEST_F(ShellFlowTest, BrokenOrMissingLevelKeepsTheCoverAndLeavesSafely) {
  writeLevel(1, "{ not a document");
  writeLevel(2, R"({"root": {"kind": "level_root", "children": [{"name": "gameMc", "kind": "no_such_kind"}]}})");
  start();
  run("wait 3500\ntap play_btnm\nwait 50");
  for (int n : {1, 2, 3}) {
    run("tap S" + std::to_string(n) + "\nrate later\nframes 1");
    json d = dump();
    EXPECT_EQ(d["page"], "game") << n;
    EXPECT_TRUE(logged(d, "load failed")) << n;
    EXPECT_EQ(d["level"], nullptr) << n;
    EXPECT_EQ(d["shown"], json::array({"LoaderAnim"})) << n;
    // The cover says so and offers the way back; its close control and the options menu leave too.
    EXPECT_EQ(output("inspect LoaderAnim.caption")["text"], "Level " + std::to_string(n) + " can't be opened");
    EXPECT_FALSE(output("inspect LoaderAnim.spinner")["visible"]);
    EXPECT_TRUE(output("inspect LoaderAnim.failed")["visible"]);
    run("frames 5");
    if (n == 2) {
      run("tap Menu_bt\ntap menubt");
      EXPECT_EQ(dump()["page"], "mainpage");
      run("tap play_btnm\nwait 50");
    } else {
      run(n == 1 ? "tap LoaderAnim.failed.back_btn" : "tap load_close");
      EXPECT_EQ(dump()["page"], "level");
      run("wait 50");
    }
    EXPECT_FALSE(app_->shell().host().watching());
  }
}

TEST_F(ShellFlowTest, LevelWithoutGameClipNeverEndsAndIsLeftByTheMenu) {
  writeLevel(1, R"({"root": {"kind": "level_root", "children": [{"name": "other", "frames": 2, "labels": {"end": 2}}]}})");
  start();
  toLevel(1);
  run("frames 10");
  json d = dump();
  EXPECT_EQ(d["page"], "game");
  EXPECT_EQ(d["level"], nullptr);
  // The clip here does have an "end" label, but it is not named gameMc, so the watch never sees an
  // end and stays on until the menu is used.
  EXPECT_TRUE(app_->shell().host().watching());
  run("tap Menu_bt\ntap levelSelect");
  EXPECT_EQ(dump()["page"], "level");
  // Leaving by the menu must not count as finishing the level.
  EXPECT_FALSE(app_->shell().profile.levelCompletedPoints_[1]);
}

TEST_F(ShellFlowTest, EndFinishesTheLevelOnTheNextDisplayFrame) {
  copyTestLevel(3);
  start();
  toLevel(3);
  run("goto end");
  // Reaching the end label changes no page by itself; the watch notices it on the frame run next.
  EXPECT_EQ(dump()["page"], "game");
  run("frames 1");
  json d = dump();
  EXPECT_EQ(d["page"], "level");
  EXPECT_FALSE(app_->shell().host().watching());
  EXPECT_EQ(app_->shell().host().gameMc(), nullptr);
  Store& room1 = app_->stores().store("main", "room1");
  EXPECT_EQ(*room1.get("Walkthrough_3"), Value(true));
  EXPECT_EQ(*room1.get("levelCompletedPoints_3"), Value(true));
  // The neighbour level is checked as well, to show that only the finished level is marked.
  EXPECT_EQ(*room1.get("Walkthrough_2"), Value(false));
}

TEST_F(ShellFlowTest, TheHostedLevelTellsEachNewLabelOnceAFrameAndItsEnd) {
  // A game clip that is not the engine's, told of through its level root, and the engine's own.
  struct Case {
    bool engine;
    const char* title;
    std::vector<std::string> labels;
  } cases[] = {{false, "", {"start", "s2", "end"}}, {true, "The shed", {"start", "s1", "s2"}}};
  for (const Case& c : cases) {
    driver_.reset();
    if (c.engine)
      fs::copy_file(fs::path(KEYHOLE_TEST_DIR) / "fixtures/levels/tiny/level-1.json", dir_ / "levels/level-1.json",
                    fs::copy_options::overwrite_existing);
    else
      copyTestLevel(1);
    start();
    toLevel(1);
    HostedLevel* level = app_->shell().host().level();
    ASSERT_NE(level, nullptr) << c.title;
    EXPECT_EQ(level->levelTitle(), c.title);
    std::vector<std::string> heard;
    int ends = 0;
    level->labelChanges().arm("test", [&](const std::string& label) { heard.push_back(label); });
    level->finished().arm("test", [&] { ++ends; });
    // The first frame the subscriber is there for has nothing new to tell: the host heard "start" already.
    run("frames 2\ngoto " + c.labels[1] + "\nframes 3\ngoto " + c.labels[1] + "\nframes 1\ngoto " + c.labels[2] +
        "\nframes 1");
    EXPECT_EQ(heard, std::vector<std::string>(c.labels.begin() + 1, c.labels.end())) << c.title;
    EXPECT_EQ(ends, c.engine ? 0 : 1) << c.title;
    EXPECT_EQ(dump()["page"], c.engine ? "game" : "level") << c.title << ": the end closes the level";
  }
}

TEST_F(ShellFlowTest, ARewardedAdvertInALevelNeverPromotesThatLevel) {
  // A level whose title is one of the maker's other titles, as "The lighthouse" is.
  fs::copy_file(fs::path(KEYHOLE_TEST_DIR) / "fixtures/levels/tiny/level-1.json", dir_ / "levels/level-1.json");
  // By the expected results "Shed" is the title being played. With both titles the advert must
  // pick "Greenhouse"; with "Shed" alone nothing is left to promote, so no caption appears and the
  // advert reports an error.
  struct Case {
    std::vector<std::string> titles;
    const char* shows;  // null: no advert, as when it cannot load
  } cases[] = {{{"Shed", "Greenhouse"}, "Greenhouse"}, {{"Shed"}, nullptr}};
  for (const Case& c : cases) {
    // start() builds the new driver before it replaces the old one. Without this reset two games
    // would be alive at once on the same data folder.
    driver_.reset();
    AppOptions opts;
    opts.houseTitles = c.titles;
    start(opts);
    toLevel(1);
    run("wait 100\ntap play_btn\nwait 700\ntap next_btn\nwait 800\ntap Menu_bt\ntap walk_bt\ntap btnearn");
    run("tap reward_btn\nwait 400");
    json d = dump();
    Clip* caption = driver_->stage().overlay().findDeep("caption");
    if (c.shows) {
      ASSERT_TRUE(caption);
      EXPECT_EQ(caption->text(), c.shows);
    } else {
      EXPECT_FALSE(caption);
      const json& events = d["events"]["ads"];
      EXPECT_NE(std::find(events.begin(), events.end(), "rewarded error"), events.end()) << events;
    }
  }
}

TEST_F(ShellFlowTest, CoverClosedBeforeTheLoadLandsShowsNothingOfItLater) {
  copyTestLevel(1);
  start();
  run("wait 3500\ntap play_btnm\nwait 50");
  Main& m = app_->shell();
  // Enter the game page and close the cover before the load's completion has had its turn.
  m.lev = 1;
  m.gotoAndStop("game");
  m.host().load_closefun();
  EXPECT_EQ(m.pageName(), "level");
  // These frames give the abandoned load its chance to land, so the checks below would catch it if
  // it did.
  run("rate later\nframes 2");
  json d = dump();
  EXPECT_FALSE(logged(d, "level 1 loaded"));
  EXPECT_EQ(m.host().gameMc(), nullptr);
  // The next entry loads afresh: one level in the new holder.
  run("wait 50\ntap S1\nrate later\nframes 1");
  d = dump();
  EXPECT_EQ(d["level"]["label"], "start");
  EXPECT_EQ(d["shown"], json::array());
  // A late arrival from the first load would make this two.
  EXPECT_EQ(driver_->stage().root().find("main.gamePage.mc")->children().size(), 1u);
}

TEST_F(ShellFlowTest, GamePageShowsTheBalanceAndTheHintButtonFollowsTheScene) {
  copyTestLevel(2);
  start();
  // The put changes the store under a running shell. The restart makes the shell load its profile
  // again, so the displays start from 37 instead of the default 10.
  run("put room1 coinPoint 37\nrestart");
  // Level 2's hint pages explain scene "s2" only (and a scene the level does not have).
  writeHints(2, R"({"pages": [{"label": "s2", "steps": ["Look up."]}, {"label": "s9", "steps": ["Look down."]}]})");
  toLevel(2);
  Clip& root = driver_->stage().root();
  for (const char* display : {"hintbox.coins.totalcoins", "walkpanel.coins.totalcoins", "optionbt.mc.totmc.totalcoins"})
    EXPECT_EQ(root.find("main.gamePage." + std::string(display))->text(), "37") << display;
  Clip* hint = root.find("main.gamePage.optionbt.hint_mc");
  // Scene s2 comes twice, so the button has to return after being hidden and not only disappear.
  const std::pair<const char*, bool> scenes[] = {{"s1", false}, {"s2", true}, {"s3", false}, {"s2", true}};
  for (auto [label, shown] : scenes) {
    run(std::string("goto ") + label + "\nframes 1");
    EXPECT_EQ(hint->visible(), shown) << label;
  }
  // The watch redraws nothing while the level stands still (once the last tap's ripple has faded).
  run("wait 400");
  // The flag is cleared after the wait, so whatever sets it again must come from the five idle
  // frames.
  driver_->stage().clearDirty();
  run("frames 5");
  EXPECT_FALSE(driver_->stage().dirty());
}

TEST_F(ShellFlowTest, APressOnSomethingTappableShowsARippleThatFades) {
  start();
  run("wait 3500");
  Clip& overlay = driver_->stage().overlay();
  auto ripples = [&overlay] {
    int n = 0;
    for (auto& c : overlay.children()) n += c->name() == "pressRipple";
    return n;
  };
  run("press 20,240\nrelease 20,240");  // the title page's backdrop
  EXPECT_EQ(ripples(), 0);
  run("press more_btn");
  // An assertion that stops the test, because back() on an empty child list below would be
  // undefined.
  ASSERT_EQ(ripples(), 1);
  EXPECT_FALSE(overlay.children().back()->inputEnabled()) << "the ripple takes no input";
  run("release more_btn\nwait 400");
  EXPECT_EQ(ripples(), 0);
}

TEST_F(ShellFlowTest, TheOptionsMusicButtonMutesAllMusicAndShowsIt) {
  copyTestLevel(2);
  start();
  toLevel(2);
  // The result is dropped on purpose: this dump uses up the events so far, so the next one lists
  // the mute alone.
  dump();
  Clip* mute = driver_->stage().root().find("main.gamePage.optionPanel.card.mute_mc");
  ASSERT_NE(mute, nullptr);
  run("tap Menu_bt\ntap mute_mc");
  EXPECT_EQ(mute->currentFrame(), 2) << "a crossed note while the music is muted";
  EXPECT_EQ(dump()["events"]["music"], json::array({"mute"}));
  // Closing and reopening builds on the muted state, so the frame must still be 2 with no further
  // tap on the button.
  run("tap closebt\ntap Menu_bt");
  EXPECT_EQ(mute->currentFrame(), 2) << "the panel opens again on the state it left";
  run("tap mute_mc");
  EXPECT_EQ(mute->currentFrame(), 1);
  EXPECT_EQ(dump()["events"]["music"], json::array({"unmute"}));
}

TEST_F(ShellFlowTest, TheRateDialogWithTheExitDialogLeavesEveryButtonOfBothInReach) {
  start();
  run("wait 3500\nkey back");
  ASSERT_EQ(dump()["shown"], json::array({"gamesClose_mc", "rateDialog"}));
  Stage& stage = driver_->stage();
  for (const char* name : {"yes_btn", "no_btn", "rate_btn", "later_btn", "decline_btn"}) {
    Clip* c = stage.root().findDeep(name);
    ASSERT_NE(c, nullptr) << name;
    Rect b = c->stageBounds();
    // The centre of each button is hit-tested against the whole stage. The hit may be the button
    // itself or a clip inside it; anything else means that the other dialog lies on top.
    Clip* hit = stage.hitTest({b.x + b.w / 2, b.y + b.h / 2});
    EXPECT_TRUE(hit && (hit == c || c->isAncestorOf(hit))) << name << " is covered";
  }
  run("tap later_btn\ntap no_btn");
  EXPECT_EQ(dump()["shown"], json::array());
}

TEST_F(ShellFlowTest, DamagedProfileDatabaseStartsFromDefaultsAndIsKeptAside) {
  fs::create_directories(dir_ / "data");
  // The temporary stream closes at the end of this statement, so the bad bytes are in the file
  // before the game opens it.
  std::ofstream(dir_ / "data" / "keyhole.db") << "this is not a database, only words where pages should be";
  start();
  json d = dump();
  EXPECT_EQ(d["coins"], 10);
  EXPECT_EQ(d["page"], "startup");
  bool keptAside = false;
  for (auto& entry : fs::directory_iterator(dir_ / "data"))
    keptAside |= entry.path().filename().string().find("damaged") != std::string::npos;
  EXPECT_TRUE(keptAside);
  run("wait 3500\ntap play_btnm\nwait 50");
  EXPECT_EQ(*app_->stores().store("main", "room1").get("coinPoint"), Value(10));
}

TEST_F(ShellFlowTest, IdleAndBackgroundSetAdvar) {
  start();
  EXPECT_EQ(static_cast<HeadlessPlatform&>(driver_->stage().platform()).idleThreshold, 40000);
  EXPECT_FALSE(Main::advar);
  const std::pair<const char*, bool> steps[] = {
      {"app idle", true}, {"app present", false}, {"app deactivate", true}, {"app activate", false}};
  Sound& sound = driver_->stage().sound();
  for (auto [line, want] : steps) {
    sound.startMusic("cabin", 0, 0);
    run(line);
    EXPECT_EQ(Main::advar, want) << line;
    // Going to the background stops all sound; nothing else does, and coming back starts none.
    EXPECT_EQ(sound.musicPlaying(), std::string(line) != "app deactivate") << line;
    sound.stopAll();
  }
}

}  // namespace
}  // namespace kh

// The fixture level played from the start page to the win page and back to a fresh start page, as a player
// would: taps and drags only.
#include <gtest/gtest.h>

#include "harness.h"
#include "contract/hosted_level.h"
#include "level_engine/level_dump.h"
#include "level_engine/level_kinds.h"
#include "runtime/loader.h"

namespace kh {
namespace {

using nlohmann::json;

// Clears what an earlier run with the same name and process id left behind, so a test cannot start
// with an old save; the folder itself is not created here.
std::filesystem::path tempDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("kh-engine-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  return d;
}

TEST(Playthrough, StartPageToWinPageAndPlayAgain) {
  auto dir = tempDir("play");
  EngineRun run(dir);
  ASSERT_TRUE(run.game);
  GameClip& g = *run.game;
  EXPECT_EQ(g.currentLabel(), "start");
  run.wait(5);
  EXPECT_FALSE(run.find("play_btn") == nullptr);
  run.startGame();
  ASSERT_EQ(g.currentLabel(), "s1");
  EXPECT_TRUE(run.sound.musicPlaying());

  run.tapAndSettle("obj_mc1");
  run.tapAndSettle("obj_mc2");
  run.tapAndSettle("pMc12", 50);
  ASSERT_EQ(g.currentLabel(), "s12");
  run.tapAndSettle("obj_mc3", 800);
  // Item 1 has the first slot to itself and items 2 and 3 share the second, whose text is the
  // number held: 2 now, and 1 once obj3 has been dragged away.
  EXPECT_EQ(dumpLevelState(g)["inventory"], json::parse("[[1],[2,3]]"));
  EXPECT_EQ(g.slotText(2, false), "2");
  // Members of a group share a slot; the one on top is dragged.
  run.drag("obj3", "board1");
  EXPECT_EQ(g.slotText(2, false), "1");
  run.drag("obj2", "board1");
  run.wait(400);

  run.tapAndSettle("obj_mc5", 800);
  run.tapAndSettle("bck_btn", 50);
  ASSERT_EQ(g.currentLabel(), "s1");
  run.tapAndSettle("arw2", 50);
  ASSERT_EQ(g.currentLabel(), "s2");
  run.drag("obj1", "box1");
  run.tapAndSettle("obj_mc4");
  run.tapAndSettle("door1", 400);
  run.tapAndSettle("obj_mc7");
  // Tapping the held item, not something in the scene, opens its close-up in window s44, and the
  // visit marks clue 1 as seen.
  run.tapAndSettle("obj4", 50);
  ASSERT_EQ(g.currentLabel(), "s44");
  EXPECT_TRUE(g.flag("seen_c", 1));
  run.tapAndSettle("obj_mc6", 800);
  run.tapAndSettle("close_btn", 50);
  ASSERT_EQ(g.currentLabel(), "s2");
  EXPECT_EQ(g.item(4).refId, 0) << "the close rule used item 4 up";
  run.tapAndSettle("pMc13", 50);
  run.drag("obj6", "board2");
  run.drag("obj5", "board2");
  run.wait(400);
  run.tapAndSettle("obj_mc8", 800);
  run.tapAndSettle("bck_btn", 50);
  run.tapAndSettle("arw1", 50);
  ASSERT_EQ(g.currentLabel(), "s1");
  run.drag("obj7", "exit");
  // Throws away the sounds heard so far, so the list checked below holds only those of the last
  // drag.
  run.takeSounds();
  run.drag("obj8", "exit");
  run.wait(400);
  EXPECT_EQ(g.currentLabel(), "gover");
  EXPECT_TRUE(g.inputEnabled());
  // With no keys saved there is nothing to resume, which is why the resume button must be hidden
  // after playing again.
  EXPECT_TRUE(run.save().keys().empty()) << "completion leaves no saved game";
  EXPECT_EQ(run.takeSounds(), (std::vector<std::string>{"drag", "drop", "win"}));
  EXPECT_FALSE(run.sound.musicPlaying());

  run.tapAndSettle("playAgain", 700);
  EXPECT_EQ(g.currentLabel(), "start");
  run.wait(5);
  // The button must exist yet be invisible; the assertion comes first because the next line
  // dereferences it.
  ASSERT_NE(g.findDeep("resume_btn"), nullptr);
  EXPECT_FALSE(g.findDeep("resume_btn")->visible());
  json st = dumpLevelState(g);
  EXPECT_EQ(st["t"], json::array());
  EXPECT_EQ(st["inventory"], json::array());
  EXPECT_EQ(g.soundStatus(), 1);
}

TEST(LevelRoot, HidesTheShellsLoadingCoverOnceOnDisplay) {
  Stage stage;
  auto cover = std::make_shared<Clip>();
  stage.root().addChild(cover);
  KindRegistry kinds;
  registerEngineKinds(kinds);
  // The holder starts off the stage, so adding the root to it does not yet put the root on
  // display.
  auto holder = std::make_shared<Clip>();
  Loader loader(stage, kinds);
  json doc = json::parse(R"({"root": {"kind": "level_root", "children": [{"kind": "game_mc_1", "name": "gameMc",
                              "settings": {"totalObject": 1}}]}})");
  std::vector<std::string> errors;
  ClipPtr root = loader.build(doc, ".", errors);
  // The message is evaluated only on failure, so errors.front() is not reached when the build
  // succeeds with an empty list.
  ASSERT_TRUE(root) << errors.front();
  auto* hosted = dynamic_cast<HostedRoot*>(root.get());
  ASSERT_NE(hosted, nullptr);
  // The cover is handed over before the root reaches the stage, so it is already known when the
  // root first goes on display.
  hosted->setLoadingCover(cover);
  holder->addChild(root);
  EXPECT_TRUE(cover->visible()) << "not yet on the display";
  stage.root().addChild(holder);
  EXPECT_FALSE(cover->visible());
  // Shows the cover again by hand, then takes the root off and puts it back while the holder stays
  // on stage. This second arrival must leave the cover alone.
  cover->setVisible(true);
  holder->removeChild(root.get());
  holder->addChild(root);
  EXPECT_TRUE(cover->visible()) << "once per load";
}

}  // namespace
}  // namespace kh

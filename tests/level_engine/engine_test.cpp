// Navigation, inventory, drag and drop, pages and the level save, on the fixture level.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

#include "harness.h"
#include "level_engine/level_dump.h"
#include "level_engine/level_kinds.h"
#include "support/test_dir.h"

namespace kh {
namespace {

using nlohmann::json;

class Engine : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::unique_ptr<EngineRun> run;
  void SetUp() override {
    dir = freshTestDir("engine");
    run = std::make_unique<EngineRun>(dir);
  }
  void TearDown() override {
    run.reset();
    std::filesystem::remove_all(dir);
  }
  GameClip& g() { return *run->game; }
  json state() { return dumpLevelState(g()); }
  // Runs the fixture again with its game clip's settings changed by `edit`, from a copy named `name`.
  template <class Edit>
  void rerunWithSettings(const std::string& name, Edit edit) {
    json doc = json::parse(std::ifstream(EngineRun::fixturePath()));
    edit(doc["root"]["children"][0]["settings"]);
    std::string file = (dir / name).string();
    std::ofstream(file) << doc.dump();
    run.reset();
    run = std::make_unique<EngineRun>(dir, file);
  }
  // Drops the running level without exit work, as a crash would, and opens it again on the same store file.
  void crashAndReopen() {
    run->db->drain();
    run.reset();
    run = std::make_unique<EngineRun>(dir);
  }
};

TEST(SceneKinds, ByLabel) {
  struct Case {
    const char* label;
    SceneKind kind;
  };
  for (auto [label, kind] : std::vector<Case>{{"s1", SceneKind::Room},       {"s10", SceneKind::Room},
                                              {"s11", SceneKind::Zoom},      {"s44", SceneKind::InnerWindow},
                                              {"s56", SceneKind::InnerWindow}, {"s57", SceneKind::Zoom},
                                              {"s64", SceneKind::BackOnly},  {"s91", SceneKind::BackOnly},
                                              {"s92", SceneKind::Zoom},      {"sx", SceneKind::Zoom},
                                              {"s", SceneKind::Zoom},        {"s1a", SceneKind::Zoom},
                                              {"s0", SceneKind::Zoom},       {"x5", SceneKind::Zoom},
                                              {"S5", SceneKind::Zoom}})
    EXPECT_EQ(sceneKindOf(label), kind) << label;
}

TEST(LevelNumber, TheHostsNumberNamesTheSaveBeforeTheDocuments) {
  LevelRules rules;
  rules.levelNumber = 1;
  int host = 2;
  GameClip g(rules, {nullptr, [&host] { return host; }});
  EXPECT_EQ(g.levelNumber(), 2);
  host = 0;
  EXPECT_EQ(g.levelNumber(), 1) << "the document's number serves when the host gives none";
  g.setLevelNumber(3);
  EXPECT_EQ(g.levelNumber(), 3);
}

TEST_F(Engine, FadeJumpsAfter301MsAndBlocksInputFor653) {
  run->wait(5);
  run->tap("play_btn");
  EXPECT_FALSE(g().inputEnabled());
  EXPECT_TRUE(run->save().keys().empty());
  run->wait(300);
  EXPECT_EQ(g().currentLabel(), "start");
  run->wait(1);
  EXPECT_EQ(g().currentLabel(), "inst");
  run->wait(351);
  EXPECT_FALSE(g().inputEnabled());
  run->wait(2);
  EXPECT_TRUE(g().inputEnabled());
  EXPECT_FALSE(g().findDeep("black_mc")->visible());
}

TEST_F(Engine, NavigationKeepsSceneStateAndBackAndCloseReturn) {
  run->startGame();
  json s = state();
  EXPECT_EQ(s["currFrame"], 16);
  EXPECT_EQ(s["zoomed"], false);
  EXPECT_FALSE(g().findDeep("bck_btn")->visible());
  run->takeSounds();

  // A hotspot pressed twice jumps once: the second press finds it disarmed.
  run->tap("pMc12");
  run->tap("pMc12");
  EXPECT_EQ(run->takeSounds(), (std::vector<std::string>{"button3"}));
  run->wait(2);
  EXPECT_EQ(g().currentLabel(), "s12");
  EXPECT_EQ(state()["zoomFrame"], 18);
  EXPECT_TRUE(g().findDeep("bck_btn")->visible());
  // A label that is not a number is a zoom scene; back from any zoom scene goes to the last room.
  g().gotoAndStop("sx");
  EXPECT_EQ(state()["zoomFrame"], 21);
  run->tap("bck_btn");
  EXPECT_EQ(g().currentLabel(), "s1");

  // Back-only scene entered from a room: back goes to the last zoom scene.
  g().gotoAndStop("s2");
  g().gotoAndStop("s64");
  EXPECT_TRUE(g().findDeep("bck_btn")->visible());
  run->tap("bck_btn");
  EXPECT_EQ(g().currentLabel(), "sx");

  // Settings counts as a zoom scene: back returns to the room, not to the zoom scene before it.
  g().gotoAndStop("s12");
  run->tap("settings");
  EXPECT_EQ(g().currentLabel(), "s92");
  run->tap("bck_btn");
  EXPECT_EQ(g().currentLabel(), "s2");
}

TEST_F(Engine, RevealOutlinesWhatTheSceneLetsYouTapAndChangesNothing) {
  run->startGame();
  json before = state();
  run->tap("reveal");
  Clip* marks = g().child("revealMarks");
  ASSERT_NE(marks, nullptr);
  EXPECT_FALSE(marks->inputEnabled());
  auto outlined = [marks](const std::string& name, Clip* c) {
    Point at = centreOf(*c);
    for (auto& m : marks->children())
      if (m->stageBounds().contains(at)) return true;
    ADD_FAILURE() << name << " is not outlined";
    return false;
  };
  for (const char* name : {"pMc12", "obj_mc1"}) outlined(name, run->find(name));
  EXPECT_LT(marks->children().size(), 10u) << "the inventory column and its buttons are not outlined";
  json after = state();
  after["events"] = before["events"];
  EXPECT_EQ(after, before);
  run->wait(1400);
  ASSERT_NE(g().child("revealMarks"), nullptr) << "the outlines stay long enough to be read";
  EXPECT_EQ(g().child("revealMarks")->alpha(), 1);
  run->wait(700);
  EXPECT_EQ(g().child("revealMarks"), nullptr) << "the outlines fade after a moment";
  // Outlines never stay on another scene.
  run->tap("reveal");
  run->tap("pMc12");
  run->wait(400);
  run->frames(1);
  EXPECT_EQ(g().child("revealMarks"), nullptr);
}

TEST_F(Engine, RevealOutlinesAReceptacleOnlyWhileItWouldTakeADrop) {
  run->startGame();
  auto outlinedAt = [this](Point at) {
    run->tap("reveal");
    Clip* marks = g().child("revealMarks");
    if (!marks) return false;
    for (auto& m : marks->children())
      if (m->stageBounds().contains(at)) return true;
    return false;
  };
  // The exit in "s1" takes item 7 on its frame 1 and item 8 on its frame 2.
  Clip* exit = run->find("exit");
  Point at = centreOf(*exit);
  for (int frame : {1, 2}) {
    exit->gotoAndStop(frame);
    EXPECT_TRUE(outlinedAt(at)) << "exit on frame " << frame;
  }
  exit->setVisible(false);
  EXPECT_FALSE(outlinedAt(at)) << "a receptacle the scene hides is not outlined";
  // The box in "s2" takes item 1 on its frame 1 only; filled, it shows an item to take in its middle.
  g().gotoAndStop("s2");
  run->frames(1);
  Clip* box = run->find("box1");
  Rect b = box->stageBounds();
  Point corner{b.x + 8, b.y + 8};
  EXPECT_TRUE(outlinedAt(corner));
  box->gotoAndStop(2);
  EXPECT_FALSE(outlinedAt(corner)) << "a filled receptacle is not outlined";
}

TEST_F(Engine, BackOnlySceneBeforeAnyZoomSceneGoesToLastRoomOrFirstRoom) {
  run->startGame();
  g().gotoAndStop("s2");
  g().gotoAndStop("s64");
  g().goto_bg_fun();
  EXPECT_EQ(g().currentLabel(), "s2");
  // "init" forgets the rooms entered; before its first room shows, a back-only scene leads back to "s1".
  g().gotoAndStop("init");
  g().gotoAndStop("s64");
  g().goto_bg_fun();
  EXPECT_EQ(g().currentLabel(), "s1");
}

TEST_F(Engine, TakeFliesIntoSlotsWithInputOffAndGroupsShareOne) {
  run->startGame();
  run->tap("obj_mc2");
  EXPECT_FALSE(g().inputEnabled());
  EXPECT_TRUE(g().flag("t2"));
  run->tap("obj_mc1");  // input is off during a flight
  run->wait(1201);
  EXPECT_FALSE(g().inputEnabled());
  run->wait(1);
  EXPECT_TRUE(g().inputEnabled());
  run->tapAndSettle("obj_mc1");
  EXPECT_EQ(state()["inventory"], json::parse("[[2],[1]]"));
  EXPECT_EQ(state()["slotText"][0], json::parse(R"({"txt":"1","txt1":"2"})"));
  EXPECT_EQ(state()["groups"]["bull"], json::parse(R"({"Var":1,"Pos":1,"Count":1,"num":2})"));
  // In a zoom scene the flight is shorter; the member joins its group's slot.
  run->tapAndSettle("pMc12", 5);
  run->tap("obj_mc3");
  run->wait(702);
  EXPECT_TRUE(g().inputEnabled());
  EXPECT_EQ(state()["inventory"], json::parse("[[2,3],[1]]"));
  EXPECT_EQ(g().slotText(1, false), "2");
  // A world item already taken is hidden when its scene is shown again.
  g().gotoAndStop("s1");
  EXPECT_FALSE(g().findDeep("obj_mc1")->visible());
}

TEST_F(Engine, UsingUpAMiddleSlotClosesTheInventoryUp) {
  run->startGame();
  run->tapAndSettle("obj_mc1");
  run->tapAndSettle("obj_mc2");
  g().gotoAndStop("s2");
  run->tapAndSettle("door1", 400);
  run->tapAndSettle("obj_mc7");
  EXPECT_EQ(state()["inventory"], json::parse("[[1],[2],[7]]"));
  run->drag("obj2", "box1");  // item 2 has no rule here
  EXPECT_EQ(run->takeSounds().back(), "dropfail");
  g().panel_free_fun(*g().panelItem(2));
  EXPECT_EQ(state()["inventory"], json::parse("[[1],[7]]"));
  EXPECT_EQ(g().item(7).refId, 2);
  EXPECT_EQ(state()["slotText"][1], json::parse(R"({"txt":"","txt1":""})"));
  run->wait(301);
  EXPECT_DOUBLE_EQ(g().panelItem(7)->y(), 187.5);
  g().panel_free_fun(*g().panelItem(2));  // not held: nothing
  EXPECT_EQ(state()["inventory"], json::parse("[[1],[7]]"));
}

TEST_F(Engine, DropsNeedTheRuleTheOverlapAndTheTargetFrame) {
  run->startGame();
  run->tapAndSettle("obj_mc1");
  // Right item, wrong scene.
  run->drag("obj1", "exit");
  EXPECT_EQ(run->takeSounds().back(), "dropfail");
  EXPECT_EQ(g().item(1).refId, 1);
  EXPECT_DOUBLE_EQ(g().panelItem(1)->x(), 45);
  g().gotoAndStop("s2");
  // Right scene, overlapping nothing.
  run->drag("obj1", "arw1");
  EXPECT_EQ(run->takeSounds().back(), "dropfail");
  EXPECT_FALSE(g().flag("h1"));
  // A refused item shakes in its slot; a new press stands it upright at once.
  run->wait(30);
  EXPECT_NE(g().panelItem(1)->rotation(), 0);
  // Released over itself: handled once.
  Point at = run->centre("obj1");
  run->stage.pointerDown(at);
  EXPECT_EQ(g().panelItem(1)->rotation(), 0);
  run->stage.pointerUp(at);
  EXPECT_EQ(run->takeSounds(), (std::vector<std::string>{"drag", "dropfail"}));
  run->wait(400);
  EXPECT_EQ(g().panelItem(1)->rotation(), 0) << "the shake dies away upright";
  EXPECT_DOUBLE_EQ(g().panelItem(1)->x(), 45);
  run->drag("obj1", "box1");
  EXPECT_EQ(run->takeSounds().back(), "drop");
  EXPECT_TRUE(g().flag("h1"));
  EXPECT_EQ(g().findDeep("box1")->currentFrame(), 2);
  EXPECT_EQ(state()["inventory"], json::array());
}

// Rules are tried in order, and the first whose scene, item and condition match is the only one tried: when its
// target test fails, a later rule that would succeed is not tried.
TEST_F(Engine, OnlyTheFirstMatchingDropRuleIsTried) {
  rerunWithSettings("first_rule.json", [](json& settings) {
    auto& drops = settings["drops"];
    drops.insert(drops.begin(), json{{"scene", "s2"}, {"item", 1}, {"target", "arw1"}, {"frame", 1}});
  });
  run->startGame();
  run->tapAndSettle("obj_mc1");
  g().gotoAndStop("s2");
  run->drag("obj1", "box1");
  EXPECT_EQ(run->takeSounds().back(), "dropfail");
  EXPECT_FALSE(g().flag("h1"));
  EXPECT_EQ(g().findDeep("box1")->currentFrame(), 1);
  EXPECT_EQ(g().item(1).refId, 1);
}

TEST_F(Engine, GroupCountsDownAndClearsOnComplete) {
  run->startGame();
  g().gotoAndStop("s2");
  for (int n : {5, 6}) {
    // Held as if taken, through the widget path.
    g().setFlag("t", n, true);
  }
  g().return_inv_fun(*g().panelItem(5));
  g().return_inv_fun(*g().panelItem(6));
  EXPECT_EQ(state()["groups"]["cull"], json::parse(R"({"Var":1,"Pos":1,"Count":2,"num":2})"));
  g().gotoAndStop("s13");
  run->drag("obj6", "board2");
  EXPECT_TRUE(g().flag("h6"));
  EXPECT_EQ(state()["groups"]["cull"]["Count"], 2) << "a group that does not count down keeps its counter";
  EXPECT_EQ(g().slotText(1, false), "1") << "its badge counts the members held, as every group's does";
  run->drag("obj5", "board2");
  EXPECT_EQ(state()["groups"]["cull"], json::parse(R"({"Var":0,"Pos":0,"Count":0,"num":0})"));
  EXPECT_TRUE(g().findDeep("board2")->playing());
  EXPECT_EQ(state()["inventory"], json::array());
}

TEST_F(Engine, CloseUpOpensOutsideInnerWindowsAndDragsInside) {
  run->startGame();
  g().gotoAndStop("s2");
  g().setFlag("t", 4, true);
  g().return_inv_fun(*g().panelItem(4));
  run->takeSounds();
  run->tap("obj4");
  EXPECT_EQ(g().currentLabel(), "s44");
  EXPECT_EQ(run->takeSounds(), std::vector<std::string>{"drag"});
  EXPECT_FALSE(g().panelItem(4)->visible());
  EXPECT_TRUE(state()["innerWindow"]);
  // Close without item 6 taken: the item comes back, the player returns to the room.
  run->tap("close_btn");
  EXPECT_EQ(g().currentLabel(), "s2");
  EXPECT_TRUE(g().panelItem(4)->visible());
  EXPECT_EQ(g().item(4).refId, 1);
  // Left through the settings scene instead of the close button, the close-up still gives the item back.
  run->tap("obj4");
  ASSERT_EQ(g().currentLabel(), "s44");
  run->tap("settings");
  EXPECT_TRUE(g().panelItem(4)->visible());
  run->tap("bck_btn");
  EXPECT_EQ(g().currentLabel(), "s2");
  // Inside an inner window the same press drags.
  g().gotoAndStop("s44");
  run->drag("obj4", "clue");
  EXPECT_EQ(g().currentLabel(), "s44");
  EXPECT_EQ(run->takeSounds().back(), "dropfail");
  // Opened from a zoom scene, the close-up returns to that zoom scene.
  g().gotoAndStop("s12");
  run->tap("obj4");
  ASSERT_EQ(g().currentLabel(), "s44");
  run->tap("close_btn");
  EXPECT_EQ(g().currentLabel(), "s12");
}

TEST_F(Engine, PagingMovesSlotsAndItemsFollow) {
  run->startGame();
  Clip* pre = g().findDeep("pre_mc");
  Clip* nex = g().findDeep("nex_mc");
  EXPECT_FALSE(pre->visible());
  for (int i = 0; i < 9; ++i) {
    g().nex_fun();
    run->wait(502);
  }
  EXPECT_DOUBLE_EQ(g().panelDy(), -2430);
  EXPECT_FALSE(nex->visible());
  EXPECT_TRUE(pre->visible());
  g().pre_fun();
  run->wait(502);
  EXPECT_DOUBLE_EQ(g().panelDy(), -2160);
  // A take while paged flies to the slot's moved place.
  run->tapAndSettle("obj_mc1");
  EXPECT_DOUBLE_EQ(g().panelItem(1)->y(), 122.5 - 2160);
  EXPECT_EQ(g().panelItem(1)->alpha(), 0) << "slot 1 is off this page";
}

TEST_F(Engine, PagePressesWhileTheColumnMovesEachCountUpToItsEnd) {
  run->startGame();
  g().nex_fun();
  run->wait(100);
  g().nex_fun();
  g().nex_fun();
  run->wait(402);
  EXPECT_DOUBLE_EQ(g().panelDy(), -540) << "the first move has ended and the second has begun";
  run->wait(1004);
  EXPECT_DOUBLE_EQ(g().panelDy(), -810);
  for (int i = 0; i < 9; ++i) g().nex_fun();
  run->wait(502 * 10);
  EXPECT_DOUBLE_EQ(g().panelDy(), -2430) << "presses past the last page are let go";
  EXPECT_FALSE(g().findDeep("nex_mc")->visible());
  g().pre_fun();
  g().pre_fun();
  run->wait(502 * 3);
  EXPECT_DOUBLE_EQ(g().panelDy(), -1890);
}

// A group's members share slot 1, the later one drawn on top: a press in the slot's corner, where no picture
// reaches, takes that one, and the drop uses it.
TEST_F(Engine, APressAnywhereInASlotTakesTheItemItShows) {
  run->startGame();
  g().gotoAndStop("s2");
  for (int n : {5, 6}) {
    g().setFlag("t", n, true);
    g().return_inv_fun(*g().panelItem(n));
  }
  // The slot shows the member drawn on top alone, whole.
  run->frames(1);
  EXPECT_EQ(g().panelItem(6)->alpha(), 1);
  EXPECT_EQ(g().panelItem(5)->alpha(), 0);
  Rect slot = g().slotClip(1)->stageBounds();
  Point corner{slot.x + slot.w - 3, slot.y + slot.h - 3};
  ASSERT_FALSE(g().panelItem(6)->stageBounds().contains(corner)) << "the fixture's pictures reach the corner";
  g().gotoAndStop("s13");
  Rect board = g().findDeep("board2")->stageBounds();
  run->dragBetween(corner, {board.x + board.w / 2, board.y + board.h / 2});
  EXPECT_TRUE(g().flag("h6"));
  EXPECT_FALSE(g().flag("h5"));
  EXPECT_EQ(g().slotText(1, false), "1");
  run->frames(1);
  EXPECT_EQ(g().panelItem(5)->alpha(), 1) << "the member left shows once the top one is used";
  // A press in an empty slot takes nothing.
  Rect empty = g().slotClip(2)->stageBounds();
  run->takeSounds();
  run->tapAt({empty.x + 5, empty.y + 5});
  EXPECT_TRUE(run->takeSounds().empty());
}

// What the level says when the player gets nowhere: a thing's own caption, else its scene's, else the level's,
// else the engine's; a drop that a close-up would take points there, and so does one let go on a column item whose
// close-up would take it; a drop put back into the column is otherwise silent.
TEST_F(Engine, RefusedDropsAndTapsOnWantingThingsSayWhy) {
  rerunWithSettings("captions.json", [](json& settings) {
    settings["captions"] = json::parse(R"({
      "refused": "Not there.",
      "scenes": {"s1": {"refused": "Nothing in the hall takes that."}},
      "things": {"exit": {"refused": "The exit wants its own key."}, "box1": {"needs": "The box has a keyhole."}}})");
    settings["drops"].push_back(json::parse(R"({"scene": "s44", "item": 1, "target": "clue", "frame": 1})"));
  });
  run->startGame();
  run->tapAndSettle("obj_mc1");
  run->tapAndSettle("obj_mc2");
  g().setFlag("t", 4, true);
  g().return_inv_fun(*g().panelItem(4));
  EXPECT_EQ(g().captionText(), "");
  struct Case {
    const char* scene;
    const char* item;
    const char* onto;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{{"s1", "obj1", "exit", "The exit wants its own key."},
                                         {"s1", "obj1", "150,420", "Nothing in the hall takes that."},
                                         {"s1", "obj2", "pMc12", "Take a closer look."},
                                         {"s1", "obj1", "pMc12", "Nothing in the hall takes that."},
                                         {"s2", "obj2", "box1", "Not there."},
                                         {"s2", "obj1", "760,300", ""},
                                         {"s2", "obj1", "obj4", "Take a closer look."},
                                         {"s2", "obj2", "obj4", ""}}) {
    g().gotoAndStop(c.scene);
    g().hideBubble();
    std::string onto = c.onto;
    auto comma = onto.find(',');
    Point to = comma == std::string::npos ? run->centre(onto)
                                          : Point{std::stod(onto.substr(0, comma)), std::stod(onto.substr(comma + 1))};
    run->dragBetween(run->centre(c.item), to);
    EXPECT_EQ(g().captionText(), c.says) << c.item << " onto " << c.onto << " in " << c.scene;
  }
  // A tap on a thing that wants an item says so while it does.
  g().gotoAndStop("s2");
  run->tap("box1");
  EXPECT_EQ(g().captionText(), "The box has a keyhole.");
  run->wait(3000);
  EXPECT_EQ(g().captionText(), "") << "a caption shows for a moment";
  run->drag("obj1", "box1");
  EXPECT_TRUE(g().flag("h1"));
  run->wait(2000);
  ASSERT_TRUE(g().inputEnabled());
  run->tapAt({158, 228});  // beside what the open box shows
  EXPECT_EQ(g().captionText(), "") << "the box has what it wanted";
  // Another scene takes the caption down.
  run->drag("obj2", "box1");
  EXPECT_EQ(g().captionText(), "Not there.");
  g().gotoAndStop("s1");
  EXPECT_EQ(g().captionText(), "");
}

TEST_F(Engine, TheEngineCaptionsServeALevelThatWritesNone) {
  run->startGame();
  run->tapAndSettle("obj_mc1");
  g().gotoAndStop("s1");
  run->drag("obj1", "exit");
  EXPECT_EQ(g().captionText(), "That does not fit here.");
  g().gotoAndStop("s2");
  run->tap("box1");
  EXPECT_EQ(g().captionText(), "Something is needed here.");
  g().gotoAndStop("s64");
  run->tap("reveal");
  EXPECT_EQ(g().captionText(), "Nothing more to find here.");
  EXPECT_EQ(g().child("revealMarks"), nullptr);
}

TEST_F(Engine, ColumnTipNamesTheItemUnderThePointer) {
  rerunWithSettings("names.json", [](json& settings) { settings["names"] = json::parse(R"({"1": "Brass key"})"); });
  run->startGame();
  run->tapAndSettle("obj_mc1");
  run->tapAndSettle("obj_mc2");
  Clip* tip = g().child("tip");
  ASSERT_NE(tip, nullptr);
  run->stage.pointerMove(run->centre("obj1"));
  EXPECT_TRUE(tip->visible());
  EXPECT_EQ(tip->child("txt")->text(), "Brass key");
  run->stage.pointerMove(run->centre("obj2"));
  EXPECT_EQ(tip->child("txt")->text(), GameClip::nameArr()[2]) << "the shared table where the level names none";
  run->stage.pointerMove({300, 300});
  EXPECT_FALSE(tip->visible());
  // A long press, as on a touch screen, shows it too; moving on or letting go takes it away.
  run->stage.pointerDown(run->centre("obj1"));
  EXPECT_FALSE(tip->visible()) << "a press starts a drag and hides the tip";
  run->wait(600);
  EXPECT_TRUE(tip->visible());
  EXPECT_EQ(tip->child("txt")->text(), "Brass key");
  run->stage.pointerUp(run->centre("obj1"));
  EXPECT_FALSE(tip->visible());
}

// An item's picture follows the level's state: the first look whose flags are all set, else its own; the column
// shows it, a drag carries it, and a resumed game shows it again.
TEST_F(Engine, AnItemsLookFollowsTheFlagsItNames) {
  rerunWithSettings("looks.json", [](json& settings) {
    settings["looks"] = json::parse(R"({"1": [
      {"when": ["door1", "seen_c1"], "art": {"rect": [-20, -20, 40, 40], "fill": "#000000"}},
      {"when": ["seen_c1"], "art": {"rect": [-20, -20, 40, 40], "fill": "#ffffff"}}]})");
  });
  auto own = g().rules().itemArt.at(1);
  auto& looks = g().rules().itemLooks.at(1);
  ASSERT_EQ(looks.size(), 2u);
  run->startGame();
  run->tapAndSettle("obj_mc1");
  Clip* item = g().findDeep("obj1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->art(), own);
  g().setFlag("seen_c1", true);
  run->frames(1);
  EXPECT_EQ(item->art(), looks[1].art) << "the one look whose flags are all set";
  g().setFlag("door1", true);
  run->frames(1);
  EXPECT_EQ(item->art(), looks[0].art) << "the first look whose flags are all set";
  run->stage.pointerDown(run->centre("obj1"));
  run->stage.pointerMove({300, 300});
  run->frames(1);
  EXPECT_EQ(item->art(), looks[0].art) << "a drag carries the look";
  run->stage.pointerUp({300, 300});
  run->wait(1300);
  run->db->drain();
  run.reset();
  run = std::make_unique<EngineRun>(dir, (dir / "looks.json").string());
  run->startGame(true);
  EXPECT_EQ(g().findDeep("obj1")->art(), g().rules().itemLooks.at(1)[0].art) << "a resumed game";
}

TEST_F(Engine, PauseAndMusicToggle) {
  run->startGame();
  EXPECT_TRUE(run->sound.musicPlaying());
  run->tap("settings");
  run->tap("mute_mc");
  EXPECT_FALSE(run->sound.musicPlaying());
  EXPECT_EQ(g().findDeep("mute_mc")->currentFrame(), 2);
  run->takeSounds();
  run->tap("pause_mc");
  EXPECT_TRUE(g().pauseStatus());
  g().pause_fun();  // pressed again: only the sound
  EXPECT_EQ(run->takeSounds(), (std::vector<std::string>{"button", "button"}));
  run->tap("playMc");
  EXPECT_FALSE(g().pauseStatus());
  EXPECT_FALSE(run->sound.musicPlaying()) << "music switched off stays off after continue";
  // The toggle shows the setting it stands for when the settings scene is entered again.
  run->tap("bck_btn");
  run->tap("settings");
  EXPECT_EQ(g().findDeep("mute_mc")->currentFrame(), 2);
  run->tap("mute_mc");
  EXPECT_TRUE(run->sound.musicPlaying());
}

TEST_F(Engine, SaveEveryPeriodAndResumeRestoresBeforeFirstRoom) {
  run->startGame();
  run->tapAndSettle("obj_mc1");
  run->tapAndSettle("obj_mc2");
  g().gotoAndStop("s2");
  run->tapAndSettle("door1", 400);
  g().setFlag("seen_c", 9, true);
  run->wait(1200);
  Store& st = run->save();
  ASSERT_TRUE(st.has("Arr"));
  EXPECT_EQ(toStoreJson(*st.get("onArr")), json::parse(R"(["", ["", 1], ["", 2]])"));
  EXPECT_EQ(st.get("ArrT")->asList().size(), 9u);
  EXPECT_EQ(st.get("ArrD")->asList().size(), 26u);
  EXPECT_TRUE(st.get("ArrD")->asList()[1].asBool());
  EXPECT_TRUE(st.get("ArrD")->asList()[16].isUndefined());
  EXPECT_TRUE(st.get("ArrL")->asList()[14].isUndefined());
  EXPECT_TRUE(st.get("ArrL")->asList()[15].isBool());
  EXPECT_EQ(st.get("bullCount")->asNumber(), 1);
  EXPECT_EQ(st.get("default_coin")->asNumber(), 25);

  crashAndReopen();
  run->wait(5);
  EXPECT_TRUE(g().findDeep("resume_btn")->visible());
  run->startGame(true);
  EXPECT_EQ(state()["inventory"], json::parse("[[1],[2]]"));
  EXPECT_EQ(state()["groups"]["bull"], json::parse(R"({"Var":1,"Pos":2,"Count":1,"num":2})"));
  EXPECT_TRUE(g().flag("seen_c9"));
  EXPECT_FALSE(g().findDeep("obj_mc1")->visible()) << "a taken item is hidden on arrival in s1";
  g().gotoAndStop("s2");
  EXPECT_EQ(g().findDeep("door1")->currentFrame(), 4) << "the open door shows open";
}

TEST_F(Engine, SaveDuringAFlightHoldsTheItem) {
  run->startGame();
  run->tapAndSettle("obj_mc1");
  run->tap("obj_mc2");
  run->wait(100);  // in flight, no slot chosen yet
  g().save_fun();
  EXPECT_EQ(toStoreJson(*run->save().get("onArr")), json::parse(R"(["", ["", 1], ["", 2]])"));
  EXPECT_EQ(run->save().get("bullCount")->asNumber(), 1);
  EXPECT_EQ(run->save().get("bullnum")->asNumber(), 2);
  run->wait(600);  // slot chosen, still flying
  g().save_fun();
  EXPECT_EQ(toStoreJson(*run->save().get("onArr")), json::parse(R"(["", ["", 1], ["", 2]])"));
  crashAndReopen();
  run->startGame(true);
  EXPECT_EQ(state()["inventory"], json::parse("[[1],[2]]"));
  EXPECT_EQ(g().slotText(2, false), "1");
}

TEST_F(Engine, PlayClearsTheSaveAndCompletionLeavesNone) {
  run->startGame();
  run->tapAndSettle("obj_mc1");
  run->wait(1200);
  crashAndReopen();
  run->wait(5);
  run->tap("play_btn");
  crashAndReopen();  // before the first save of the new game
  run->wait(5);
  EXPECT_FALSE(g().findDeep("resume_btn")->visible());
  run->startGame();
  EXPECT_EQ(state()["t"], json::array());
  g().gotoAndStop("cong");
  EXPECT_EQ(g().currentLabel(), "gover");
  EXPECT_TRUE(run->save().keys().empty());
  run->wait(5000);
  EXPECT_TRUE(run->save().keys().empty()) << "the save timer stopped";
}

// An item held in a drag when the level is unloaded: the level's release handlers are gone with it (the item's
// own disarmed, the stage's left with nothing to reach), so the release that follows changes nothing.
TEST_F(Engine, UnloadedLevelIgnoresReleases) {
  run->startGame();
  run->tapAndSettle("obj_mc1");
  Clip* held = run->find("obj1");
  ASSERT_NE(held, nullptr);
  std::shared_ptr<Clip> item = held->shared_from_this();
  std::weak_ptr<Clip> level = g().weak_from_this();
  run->stage.pointerDown(run->centre("obj1"));
  ASSERT_EQ(run->stage.dragging(), item.get()) << "the press picks the item up";
  ASSERT_TRUE(item->armed(PointerEv::Release, "stage_reles_fun"));
  std::map<std::string, json> saved;
  for (const std::string& key : run->save().keys()) saved[key] = toStoreJson(*run->save().get(key));
  ASSERT_FALSE(saved.empty());

  Loader loader(run->stage, run->kinds);
  loader.unload(*run->holder);
  run->game = nullptr;
  EXPECT_EQ(run->stage.dragging(), nullptr) << "the drag ends with the level";
  EXPECT_FALSE(item->hasHandlers(PointerEv::Release)) << "the item's release handler is gone";
  EXPECT_FALSE(item->hasHandlers(PointerEv::Press));
  EXPECT_TRUE(level.expired()) << "nothing holds the unloaded level, so the stage's release listener reaches nothing";

  // The release reaches the stage's listeners (a probe beside the level's sees it) and the level's does nothing.
  int probed = 0;
  run->stage.onStageRelease("probe", [&probed](Point) { ++probed; });
  const std::size_t logged = run->logLines.size();
  run->takeSounds();
  run->stage.pointerUp({400, 240});
  run->wait(2000);
  EXPECT_EQ(probed, 1);
  std::map<std::string, json> after;
  for (const std::string& key : run->save().keys()) after[key] = toStoreJson(*run->save().get(key));
  EXPECT_EQ(after, saved) << "the save is untouched";
  EXPECT_EQ(run->logLines.size(), logged);
  EXPECT_TRUE(run->takeSounds().empty());
  run->stage.offStageRelease("probe");
}

TEST_F(Engine, ResumeDropsEntriesThatAreNotItems) {
  run->wait(5);
  Store& st = run->save();
  st.set("Arr", Value(std::vector<Value>{Value("")}));
  st.set("onArr", *fromStoreJson(json::parse(R"(["", ["", 1, 99, "x", 1, {"number": "NaN"}, 1e300], 7, ["", 2.5], ["", 3]])")));
  st.set("ArrT", Value("not a list"));
  st.set("bullCount", Value(1));
  st.set("bullnum", Value(2));
  st.set("cullCount", *fromStoreJson(json::parse(R"({"number": "NaN"})")));
  st.set("cullnum", Value(1e300));
  st.flush();
  crashAndReopen();
  run->startGame(true);
  EXPECT_EQ(state()["inventory"], json::parse("[[1],[3]]"));
  EXPECT_EQ(g().slotText(2, false), "1");
  EXPECT_EQ(state()["groups"]["cull"], json::parse(R"({"Var":0,"Pos":0,"Count":0,"num":0})"));
}

// Values of the wrong type inside the flag lists and counters are logged and left out; the good ones beside
// them are restored.
TEST_F(Engine, ResumeLogsAndDropsWrongTypedSaveValues) {
  run->wait(5);
  Store& st = run->save();
  auto put = [&](const char* key, const char* value) { st.set(key, *fromStoreJson(json::parse(value))); };
  put("Arr", R"([""])");
  put("ArrT", R"(["", true, {"number": "NaN"}, 1e300, "yes", [true], {"hole": true}, null])");
  put("ArrD", R"("door")");
  put("ArrZ", R"(["", {"number": "Infinity"}, 0])");
  put("bullCount", "1e300");
  put("bullnum", "-2");
  put("cullCount", "1.5");
  put("cullnum", R"({"number": "NaN"})");
  put("dullCount", "2");
  st.flush();
  crashAndReopen();
  run->startGame(true);
  EXPECT_EQ(state()["t"], json::parse("[1]"));
  EXPECT_EQ(g().group(2).Count, 2);
  EXPECT_EQ(g().group(0).Count, 0);
  EXPECT_EQ(g().state().timeCount, 0);
  auto logged = [&](const std::string& part) {
    return std::count_if(run->logLines.begin(), run->logLines.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(logged("level save: ArrT holds 4 entries that are not flags"), 1);
  EXPECT_EQ(logged("level save: ArrD is a text, not a list"), 1);
  EXPECT_EQ(logged("level save: ArrZ holds a timeCount"), 1);
  for (const char* key : {"bullCount holds 1e+300", "bullnum holds -2", "cullCount holds 1.5", "cullnum holds {\"number\":\"NaN\"}"})
    EXPECT_EQ(logged(std::string("level save: ") + key), 1) << key;
  EXPECT_EQ(logged("dullCount"), 0);
}

}  // namespace
}  // namespace kh

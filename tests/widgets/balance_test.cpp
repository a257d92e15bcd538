// The balance: drops lie in the pan they were let go over and tilt the beam by the difference, a tap gives an
// item back, the goal solves it and plays its opening, its state comes back on a later visit and after a
// resume, and bad settings are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "harness.h"
#include "harness_dirs.h"
#include "support/widget_refusal.h"
#include "widgets/widget_kinds.h"

namespace kh {
namespace {

using nlohmann::json;

std::string balanceLevel() { return std::string(KEYHOLE_TEST_DIR) + "/fixtures/levels/balance/level.json"; }

struct Scales : WidgetRun {
  explicit Scales(const std::string& name, bool resume = false)
      : WidgetRun(freshDir(name), true, resume, balanceLevel()) {}
  // Takes the folder as it is, without freshDir, so a second run can resume from what an earlier
  // one stored there.
  Scales(const std::filesystem::path& dir, bool resume) : WidgetRun(dir, true, resume, balanceLevel()) {}
  // Drops panel item N over the left (1) or right (2) pan.
  void onPan(int item, int pan) {
    // The assertion leaves only this helper; the test goes on, with the failure recorded and no
    // drag made.
    Clip* from = game->panelItem(item);
    ASSERT_NE(from, nullptr);
    dragBetween(centreOf(*from), centre("pan" + std::to_string(pan)));
  }
  double tilt() { return find("beam")->rotation(); }
  // Being on the page is not enough: the clip must also have its press handler armed, so an item
  // that is present but cannot be taken yet counts as not offered.
  bool offered(int item) {
    Clip* c = lookup("obj_mc" + std::to_string(item));
    return c && c->armed(PointerEv::Press, "obj_take_fun");
  }
  // Entry 0 of the array is not a slot; the slots start at 1, hence the subtraction.
  int heldSlots() { return int(game->objArr().size()) - 1; }
  // A clip that is absent counts as not shown, so callers need no null check.
  bool shown(const std::string& name) {
    Clip* c = lookup(name);
    return c && c->visible();
  }
};

// The expected tilts fit weights of 2, 3 and 5 for items 1, 2 and 3, at 4 degrees for each unit of
// difference up to 20. Left is negative: 5 against 2 gives -12, and 5 against 2 + 3 gives 0.
TEST(Balance, DropsTiltTheBeamTowardsTheHeavierPanAndTheGoalOpensIt) {
  Scales run("balance-main");
  for (int n : {1, 2, 3}) run.take(n);
  EXPECT_DOUBLE_EQ(run.tilt(), 0);
  // Empties the recorded sounds, so the check after the drop sees only what the drop made.
  run.takeSounds();
  run.onPan(3, 1);
  // The h flag says that the item is in the balance and the r flag that it is in the right pan, so
  // a left drop sets h alone.
  EXPECT_TRUE(run.game->flag("h3"));
  EXPECT_FALSE(run.game->flag("r3"));
  EXPECT_EQ(run.takeSounds(), (std::vector<std::string>{"drag", "drop"}));
  run.frames(1);
  EXPECT_LT(run.tilt(), 0) << "the beam starts to swing at once";
  run.frames(60);
  EXPECT_NEAR(run.tilt(), -20, 0.01) << "5 against nothing, held at the largest tilt";
  EXPECT_TRUE(run.shown("wt3"));
  EXPECT_GT(run.centre("wt3").y, run.centre("beam").y) << "the item lies in the lowered left pan";
  EXPECT_LT(run.centre("wt3").x, run.centre("beam").x);

  run.onPan(1, 2);
  EXPECT_TRUE(run.game->flag("r1"));
  run.frames(60);
  EXPECT_NEAR(run.tilt(), -12, 0.01) << "2 on the right against 5 on the left";
  EXPECT_FALSE(run.game->flag("code_c1"));

  run.onPan(2, 2);
  // The flag is set by the drop itself, before the beam has levelled. Input stays off while the
  // clip plays from frame 2 to its resting frame 10.
  EXPECT_TRUE(run.game->flag("code_c1"));
  EXPECT_FALSE(run.game->inputEnabled());
  EXPECT_EQ(run.find("scales")->currentFrame(), 2);
  run.frames(60);
  EXPECT_EQ(run.find("scales")->currentFrame(), 10);
  EXPECT_TRUE(run.game->inputEnabled());
  EXPECT_NEAR(run.tilt(), 0, 0.01);
  EXPECT_TRUE(run.offered(4));

  run.takeSounds();
  run.tap("wt2");
  // The tap still sounds, but unlike a tap on an unsolved balance it does not clear the flag.
  EXPECT_TRUE(run.game->flag("h2")) << "a solved balance keeps what it holds";
  EXPECT_EQ(run.takeSounds(), std::vector<std::string>{"button2"});
}

TEST(Balance, ATapGivesAnItemBackAndAWeightlessItemOrAnEmptyPanIsRefused) {
  Scales run("balance-wrong");
  for (int n : {1, 2, 3}) run.take(n);
  run.onPan(3, 1);
  run.onPan(2, 1);
  run.onPan(1, 2);
  run.frames(60);
  // A difference of 6 would give -24 at 4 degrees a unit, so this also checks the limit of 20.
  EXPECT_NEAR(run.tilt(), -20, 0.01) << "8 against 2";
  EXPECT_EQ(run.heldSlots(), 0);
  run.takeSounds();
  run.tap("wt2");
  EXPECT_FALSE(run.game->flag("h2"));
  // Placing all three items had emptied the inventory, so the returned one lands in the first
  // slot.
  EXPECT_EQ(run.game->objArr().at(1), std::vector<int>{2}) << "back in the inventory";
  EXPECT_FALSE(run.shown("wt2"));
  EXPECT_EQ(run.takeSounds(), std::vector<std::string>{"button2"});
  run.frames(60);
  EXPECT_NEAR(run.tilt(), -12, 0.01);
  run.onPan(2, 2);
  EXPECT_TRUE(run.game->flag("code_c1")) << "moved to the other pan it balances";

  // A tap on an empty pan rocks the beam and sounds.
  Scales other("balance-nudge");
  // A second run in its own folder starts with empty pans, so any movement comes from the tap
  // alone. The swing must show after two frames and die out within the next 120.
  other.takeSounds();
  other.tap("pan2");
  EXPECT_EQ(other.takeSounds(), std::vector<std::string>{"button2"});
  other.frames(2);
  EXPECT_NE(other.tilt(), 0);
  other.frames(120);
  EXPECT_NEAR(other.tilt(), 0, 0.01);
}

TEST(Balance, WhatLiesInThePansComesBackOnALaterVisitAndAfterAResume) {
  auto dir = freshDir("balance-resume");
  {
    // The inner block destroys this run before the next one opens the same folder.
    Scales run(dir, false);
    for (int n : {1, 2, 3}) run.take(n);
    run.onPan(3, 1);
    run.onPan(1, 2);
    run.show("s2");
    run.show("s1");
    // No frames are run after the page change, so a beam that swung into place from level would
    // fail here.
    EXPECT_NEAR(run.tilt(), -12, 0.01) << "a later visit shows the settled tilt at once";
    EXPECT_GT(run.centre("wt1").x, run.centre("beam").x);
    run.wait(1300);
  }
  {
    Scales run(dir, true);
    EXPECT_NEAR(run.tilt(), -12, 0.01);
    EXPECT_TRUE(run.shown("wt3"));
    EXPECT_FALSE(run.shown("wt2"));
    // Item 2 was never placed, so this also checks that the resumed inventory still holds it and
    // that the restored pans count towards the goal.
    run.onPan(2, 2);
    EXPECT_TRUE(run.game->flag("code_c1"));
    run.frames(60);
    run.wait(1300);
  }
  // Third run on the same folder: the solved state must be restored without replaying the opening,
  // with the beam level and item 4 ready to take.
  Scales run(dir, true);
  EXPECT_EQ(run.find("scales")->currentFrame(), 10) << "solved, it rests open";
  EXPECT_NEAR(run.tilt(), 0, 0.01);
  EXPECT_TRUE(run.offered(4));
}

// A room's picture of the scales (`view`) shows what the pans hold and the tilt, and the drawer once they are
// solved, on every visit; it takes no taps and no drops.
TEST(Balance, AViewShowsWhatThePansHoldAndTakesNothing) {
  Scales run("balance-view");
  for (int n : {1, 2, 3}) run.take(n);
  run.onPan(3, 1);
  run.onPan(1, 2);
  run.show("s2");
  Clip* view = run.find("scales_view");
  ASSERT_NE(view, nullptr);
  EXPECT_NEAR(view->child("beam")->rotation(), -12, 0.01) << "the tilt of the scales themselves";
  EXPECT_TRUE(view->child("wt3")->visible() && view->child("wt1")->visible());
  EXPECT_FALSE(view->child("wt2")->visible());
  EXPECT_GT(centreOf(*view->child("wt1")).x, centreOf(*view->child("beam")).x) << "item 1 lies in the right pan";
  run.takeSounds();
  // Taps by screen position, where a player would touch the picture. Had the tap worked as on the
  // real scales, it would have cleared h1 and made a sound.
  run.tapAt(centreOf(*view->child("wt1")));
  run.tapAt(centreOf(*view->child("pan1")));
  run.frames(30);
  EXPECT_TRUE(run.game->flag("h1")) << "the picture gives nothing back";
  EXPECT_TRUE(run.takeSounds().empty());
  EXPECT_NEAR(view->child("beam")->rotation(), -12, 0.01) << "and does not rock";

  run.show("s1");
  run.onPan(2, 2);
  ASSERT_TRUE(run.game->flag("code_c1"));
  run.frames(60);
  run.show("s2");
  // Looked up again because the page was left and entered anew since the earlier pointer was
  // taken.
  view = run.find("scales_view");
  EXPECT_EQ(view->currentFrame(), 10) << "solved, the picture rests open as the scales do";
  EXPECT_NEAR(view->child("beam")->rotation(), 0, 0.01);
}

struct BadBalance {
  const char* name;
  const char* settings;  // merged over a good balance's settings
  const char* message;
};

class BalanceSettings : public ::testing::TestWithParam<BadBalance> {};

TEST_P(BalanceSettings, AreRefusedWithTheSettingNamed) {
  json node = json::parse(R"({"kind": "balance", "name": "scales", "frames": 10, "labels": {"end": 10},
      "settings": {"weights": {"1": 2}, "goal": {"difference": 0}, "solved": "code_c1"},
      "children": [{"name": "beam"}, {"name": "pan1"}, {"name": "pan2"}, {"name": "wt1"}]})");
  // A merge patch changes only the keys it names, at every depth, and null deletes a key. Weights
  // of {"2": 2} thus join item 1 instead of replacing it, which leaves item 2 without a picture.
  node["settings"].merge_patch(json::parse(GetParam().settings));
  std::string all = refusal(node);
  EXPECT_NE(all.find(GetParam().message), std::string::npos) << all;
}

// Each case breaks one rule and leaves the rest of the good settings alone, so the expected
// message can be tied to that rule. In goal_negative_total the null removes the original
// difference, leaving a left and right goal with a negative side. The case names become part of
// the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Refused, BalanceSettings,
    ::testing::Values(
        BadBalance{"no_weights", R"({"weights": null})", "balance scales settings: weights must map items"},
        BadBalance{"weight_not_whole", R"({"weights": {"1": 2.5}})", "whole weights from 1 to 1000 (\"1\")"},
        BadBalance{"item_past_marks", R"({"weights": {"26": 2}})", "items 1 to 25"},
        BadBalance{"item_not_a_number", R"({"weights": {"x": 2}})", "(\"x\")"},
        BadBalance{"weight_without_picture", R"({"weights": {"2": 2}})", "weighs item 2 but holds no picture wt2"},
        BadBalance{"goal_mixed", R"({"goal": {"left": 2, "difference": 1}})", "goal must be"},
        BadBalance{"goal_negative_total", R"({"goal": {"left": -2, "right": 1, "difference": null}})", "goal must be"},
        BadBalance{"no_solved_flag", R"({"solved": null})", "needs its solved flag"},
        BadBalance{"mark_used_family", R"({"mark": "h"})", "mark must be one of"},
        BadBalance{"tilt_zero", R"({"tilt": 0})", "tilt must be a number"},
        BadBalance{"seat_not_a_place", R"({"seat": 4})", "seat must be the place"}),
    [](const auto& info) { return std::string(info.param.name); });

// The node has no name, so the message starts with "balance settings" and not "balance scales
// settings" as in the cases above.
TEST(BalanceSettings, APartMissingIsNamed) {
  json node = json::parse(R"({"kind": "balance", "frames": 10, "labels": {"end": 10},
      "settings": {"weights": {"1": 2}, "goal": {"difference": 0}, "solved": "code_c1"},
      "children": [{"name": "beam"}, {"name": "pan1"}, {"name": "wt1"}]})");
  std::string all = refusal(node);
  EXPECT_NE(all.find("balance settings: needs its part pan2"), std::string::npos) << all;
  // A part that is present must not be listed among the missing ones.
  EXPECT_EQ(all.find("pan1"), std::string::npos) << all;
}

}  // namespace
}  // namespace kh

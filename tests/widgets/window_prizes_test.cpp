// The items an inner window's lock offers, given to the inventory when the window is left: the level engine
// learns them from the lock kinds' own reading of their settings, never from settings any node may carry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "harness.h"
#include "harness_dirs.h"
#include "level_engine/level_rules.h"
#include "runtime/loader.h"
#include "widgets/widget_kinds.h"

namespace kh {
namespace {

using nlohmann::json;

// The lock on s44 uses up item 21, which opens s44; the lock on s4 stands outside every inner window.
TEST(WindowPrizes, TheFixtureLevelsWindowLockOffersItsItems) {
  WidgetRun run(freshDir("window-prizes"), false);
  ASSERT_NE(run.game, nullptr);
  const auto& prizes = run.game->rules().windowPrizes;
  ASSERT_EQ(prizes.size(), 1u);
  EXPECT_EQ(prizes[0].window, "s44");
  EXPECT_EQ(prizes[0].opener, 21);
  EXPECT_EQ(prizes[0].solved, "code_c20");
  EXPECT_EQ(prizes[0].prizes, std::vector<int>{22});
}

TEST(WindowPrizes, OnlyKindsThatAnswerAsLocksOfferThem) {
  KindRegistry kinds;
  registerWidgetKinds(kinds);
  json lock = {{"usesUp", 3}, {"solved", "code_c1"}, {"reveal", {5, 6}}, {"targets", {1}}};
  json game = {{"frames", 60},
               {"labels", {{"s44", 44}, {"s45", 45}}},
               {"children",
                {{{"kind", "code_lock"}, {"from", 44}, {"to", 44}, {"settings", lock}},
                 // The same settings on a kind that is no lock, and on a lock whose item opens another window.
                 {{"kind", "item_board"}, {"from", 44}, {"to", 44}, {"settings", lock}},
                 {{"kind", "code_lock"}, {"from", 45}, {"to", 45}, {"settings", lock}}}}};
  LevelRules rules;
  rules.closeUps.push_back({.first = 3, .last = 3, .when = {}, .hideItem = false, .label = "s44"});
  rules.closeUps.push_back({.first = 4, .last = 4, .when = {}, .hideItem = false, .label = "s45"});
  auto prizes = findWindowPrizes(game, rules, kinds);
  ASSERT_EQ(prizes.size(), 1u);
  EXPECT_EQ(prizes[0].window, "s44");
  EXPECT_EQ(prizes[0].opener, 3);
  EXPECT_EQ(prizes[0].prizes, (std::vector<int>{5, 6}));
}

}  // namespace
}  // namespace kh

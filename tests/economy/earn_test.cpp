/*
 * Plays the ways of earning coins through the game's own script lines and reads the outcome from
 * three places: the frame a row's clip stands on, the dump of shown panels and coins, and the
 * values stored for room1. Most tests start the game, go to level select and then tap; where no
 * tap can bring the event about, they call the shell's Earn, or one built on a fake advert
 * network. A fresh profile holds 10 coins, so expected balances count up from there.
 */
#include "economy/coins_harness.h"
#include "runtime/stage.h"
#include "services/ads.h"
#include "services/fakes.h"
#include "services/publishing.h"

namespace kh::testing_coins {
namespace {

TEST_F(CoinsTest, AFreshProfileFindsTheGiftTakenOnlyOnTheFirst) {
  // Only day 1 matches what a fresh profile holds: its row stands on frame 2 and a tap opens
  // giftnotget. Days 15 and 2 give frame 1 and the spin panel.
  const std::pair<int, bool> days[] = {{1, true}, {15, false}, {2, false}};
  for (auto [day, taken] : days) {
    SCOPED_TRACE(day);
    AppOptions opts;
    opts.today = day;
    start(opts);
    toLevelSelect();
    run("tap earn_bt");
    EXPECT_EQ(at("earn.card.mc1")->currentFrame(), taken ? 2 : 1);
    run("tap mc1");
    json d = dump();
    EXPECT_EQ(d["shown"], taken ? json::array({"earn", "giftnotget"}) : json::array({"earn", "spinPanel"}));
    if (taken) {
      run("tap giftnotget.card.close_bt");
      EXPECT_EQ(dump()["shown"], json::array({"earn"}));
    }
    // The game ends before its data folder goes, so the next day starts from a fresh profile.
    driver_.reset();
    fs::remove_all(dir_ / "data");
  }
}

TEST_F(CoinsTest, ASpinPaysTenOnceAndLocksThePanelWhileTheWheelTurns) {
  AppOptions opts;
  opts.today = 5;
  start(opts);
  toLevelSelect();
  run("tap earn_bt\ntap mc1\ntap spinbt\nframes 1");
  Clip* wheel = at("spinPanel.card.spinbt");
  EXPECT_TRUE(wheel->playing());
  EXPECT_GT(wheel->currentFrame(), 1);
  // Neither closed nor spun again while it turns.
  run("tap spinPanel.card.close_bt\ntap spinbt");
  json d = dump();
  EXPECT_EQ(d["shown"], json::array({"earn", "spinPanel"}));
  EXPECT_EQ(d["coins"], 10);
  // With the frame already run, these 12 bring the wheel to its last frame, and only there is the
  // prize paid: 10 + 10 = 20.
  run("frames 12");
  EXPECT_EQ(wheel->currentFrame(), Earn::kWheelFrames);
  EXPECT_FALSE(wheel->playing());
  d = dump();
  EXPECT_EQ(d["coins"], 20);
  EXPECT_EQ(at("earn.card.coins.totalcoins")->text(), "20");
  EXPECT_EQ(at("levelPage.totmc.totalcoins")->text(), "20");
  // The row shows the gift taken at once; the wheel is not armed again.
  EXPECT_EQ(at("earn.card.mc1")->currentFrame(), 2);
  // More frames than the first turn took, so a second prize would show here as 30.
  run("tap spinbt\nframes 15");
  EXPECT_EQ(dump()["coins"], 20);
  json store = room1();
  EXPECT_EQ(store["giftDay"], 5);
  EXPECT_EQ(store["coinPoint"], 20);
  run("tap spinPanel.card.close_bt\ntap earn.card.close_bt\ntap earn_bt");
  EXPECT_EQ(at("earn.card.mc1")->currentFrame(), 2);
  run("tap mc1");
  EXPECT_EQ(dump()["shown"], json::array({"earn", "giftnotget"}));

  // The same day of another month: still taken. Another day: available again.
  for (auto [day, frame] : {std::pair{5, 2}, std::pair{6, 1}}) {
    // The data folder is kept this time, so the stored giftDay of 5 meets the new date: day 5
    // gives frame 2, day 6 gives frame 1.
    driver_.reset();
    opts.today = day;
    start(opts);
    toLevelSelect();
    run("tap earn_bt");
    EXPECT_EQ(at("earn.card.mc1")->currentFrame(), frame) << day;
  }
}

TEST_F(CoinsTest, ARewardOfAnyReportedAmountPaysExactlyTen) {
  start();
  toLevelSelect();
  // Declared before the objects that use them, since locals are destroyed in reverse order.
  fakes::Calls calls;
  fakes::FakeAds network(calls);
  PlatformServices services;
  services.ads = &network;
  Ads ads(driver_->stage(), services, publishing());
  // A second Earn on the shell's economy: its adverts come from the fake network, its coins reach
  // the same profile.
  Earn videos(shell().economy(), ads);
  const std::pair<int, const char*> rewards[] = {{25, "gems"}, {0, ""}, {10, "coins"}};
  int expected = 10;
  for (auto [amount, type] : rewards) {
    videos.rewardVideo();
    // The network does not keep the advert alive; lock() gives null if it is already gone.
    auto advert = network.rewarded.back().lock();
    ASSERT_TRUE(advert);
    advert->onLoaded();
    advert->onReward(amount, type);
    expected += Earn::kVideoPrize;
    EXPECT_EQ(shell().profile.coinPoint, expected) << amount;
    EXPECT_EQ(room1()["coinPoint"], expected);
  }
  // A failed load pays nothing.
  videos.rewardVideo();
  network.rewarded.back().lock()->onError({3, "no fill"});
  EXPECT_EQ(shell().profile.coinPoint, expected);
}

TEST_F(CoinsTest, ShareRewardsPayFiveAndMarkTheirRowsTaken) {
  struct Case {
    const char* action;
    const char* flag;
    const char* day;
    const char* row;
  };
  // Action, flag and row names do not follow one another: doFacebookAction1 sets isTwitterAvaiable
  // and marks mc10.
  const Case cases[] = {{"doFacebookAction", "isFacebookAvaiable", "lastFbShare", "mc3"},
                        {"FBShareSuccess2", "isFacebookAvaiable1", "lastFbInvite", "mc4"},
                        {"doFacebookAction1", "isTwitterAvaiable", "lastTwShare", "mc10"}};
  AppOptions opts;
  opts.today = 9;
  start(opts);
  toLevelSelect();
  int coins = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_TRUE(earn().runAction(c.action));
    coins += Earn::kSharePrize;
    json store = room1();
    // True means taken, whatever the flag's name suggests.
    EXPECT_EQ(store[c.flag], true);
    EXPECT_EQ(store[c.day], 9);
    EXPECT_EQ(store["coinPoint"], coins);
    EXPECT_EQ(at(std::string("earn.card.") + c.row)->currentFrame(), 2);
  }
  EXPECT_EQ(at("earn.card.mc11")->currentFrame(), 1);
  EXPECT_FALSE(earn().runAction("commanShare"));
  EXPECT_TRUE(earn().runAction("fullyWatchVideoFunction"));
  // Also shows that the refused commanShare paid nothing.
  EXPECT_EQ(shell().profile.coinPoint, coins + Earn::kFullVideoPrize);
}

TEST_F(CoinsTest, PuzzleRewardSlidesTheBannerInForThreeSeconds) {
  start();
  toLevelSelect();
  Clip* banner = earn().announcement();
  EXPECT_EQ(banner->y(), Earn::kBannerParkedY);
  earn().coin_fun();
  EXPECT_EQ(shell().profile.coinPoint, 15);
  run("wait 500");
  EXPECT_EQ(banner->y(), Earn::kBannerShownY);
  // 3400 ms after the reward the banner still stands; by 4100 ms it is parked again.
  run("wait 2900");
  EXPECT_EQ(banner->y(), Earn::kBannerShownY);
  run("wait 700");
  EXPECT_EQ(banner->y(), Earn::kBannerParkedY);
}

TEST_F(CoinsTest, MoreGamesPanelOpensFromTheTitlePageAndLinksToTheStore) {
  start();
  run("wait 3300");
  EXPECT_EQ(dump()["shown"], json::array());
  run("tap moregames_btn");
  EXPECT_EQ(dump()["shown"], json::array({"moregamespanel"}));
  run("tap store_bt3\ntap moregamespanel.card.close_bt");
  json d = dump();
  // The list counts from 0, so store_bt3 opens entry 2.
  EXPECT_EQ(d["events"]["urls"], json::array({publishing().moreGamesPages[2]}));
  EXPECT_EQ(d["shown"], json::array());
}

}  // namespace
}  // namespace kh::testing_coins

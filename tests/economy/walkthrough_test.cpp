#include <functional>

#include "economy/coins_harness.h"
#include "economy/wallet.h"
#include "services/publishing.h"

namespace kh::testing_coins {
namespace {

// What the headless platform records when it opens level N's video.
std::string link(int level) { return "file:level-" + std::to_string(level) + ".mp4"; }

TEST_F(CoinsTest, WalkthroughBoughtWithExactlyThePriceIsFreeForThatLevelOnly) {
  for (int n : {1, 2}) writeVideo(n);
  start();
  setCoins(39);
  toLevelSelect();
  enterLevel(1, "s1");
  run("tap Menu_bt\ntap walk_bt");
  json d = dump();
  EXPECT_EQ(d["shown"], json::array({"walkpanel"}));
  EXPECT_EQ(at("gamePage.walkpanel.opt")->currentFrame(), 1);
  run("tap btnok");
  d = dump();
  EXPECT_EQ(d["coins"], 19);
  EXPECT_EQ(d["shown"], json::array());
  EXPECT_EQ(d["events"]["urls"], json::array({link(1)}));
  json store = room1();
  EXPECT_EQ(store["Walkthrough_1"], true);
  EXPECT_EQ(store["coinPoint"], 19);
  // Paid: the control opens the link straight away, without the panel and without spending.
  run("tap Menu_bt\ntap walk_bt");
  d = dump();
  EXPECT_EQ(d["shown"], json::array());
  EXPECT_EQ(d["coins"], 19);
  EXPECT_EQ(d["events"]["urls"], json::array({link(1)}));

  // Level 2 is not free, and 19 coins are one too few.
  run("tap Menu_bt\ntap menubt\ntap play_btnm\nwait 50");
  enterLevel(2, "s1");
  run("tap Menu_bt\ntap walk_bt");
  EXPECT_EQ(at("gamePage.walkpanel.opt")->currentFrame(), 2);
  EXPECT_EQ(at("gamePage.walkpanel.opt.btnok"), nullptr);
  run("tap btnearn");
  d = dump();
  EXPECT_EQ(d["shown"], json::array({"earn"}));
  EXPECT_EQ(d["events"]["urls"], json::array());
  EXPECT_EQ(room1()["Walkthrough_2"], false);
}

TEST_F(CoinsTest, FinishedLevelsWalkthroughOpensAtOnce) {
  writeVideo(2);
  start();
  toLevelSelect();
  enterLevel(2, "s1");
  run("goto end\nframes 1\nwait 50");
  ASSERT_EQ(dump()["page"], "level");
  enterLevel(2, "s1");
  run("tap Menu_bt\ntap walk_bt");
  json d = dump();
  EXPECT_EQ(d["shown"], json::array());
  EXPECT_EQ(d["coins"], 10);
  EXPECT_EQ(d["events"]["urls"], json::array({link(2)}));
}

}  // namespace
}  // namespace kh::testing_coins

namespace kh::testing_coins {
namespace {

// A buy dialog stays open while coins go elsewhere: its offer, shown while the balance covered it, pays nothing.
TEST_F(CoinsTest, AWalkthroughThatCannotOpenSaysSoAndTakesNoCoins) {
  start();
  setCoins(25);
  toLevelSelect();
  enterLevel(1, "s1");  // level 1 has no video
  run("tap Menu_bt\ntap walk_bt\ntap btnok");
  json d = dump();
  EXPECT_EQ(d["coins"], 25);
  EXPECT_EQ(d["events"]["urls"], json::array());
  EXPECT_EQ(d["shown"], json::array({"walkpanel"})) << "the panel stays, saying why";
  EXPECT_TRUE(at("gamePage.walkpanel.unavailable")->visible());
  EXPECT_FALSE(at("gamePage.walkpanel.opt")->visible());
  EXPECT_EQ(room1()["Walkthrough_1"], false);
  EXPECT_EQ(room1()["coinPoint"], 25);
  // A free walkthrough (the level finished) that cannot open says the same.
  run("tap walkpanel.close_bt\ngoto end\nframes 1\nwait 50");
  enterLevel(1, "s1");
  run("tap Menu_bt\ntap walk_bt");
  d = dump();
  EXPECT_EQ(d["shown"], json::array({"walkpanel"}));
  EXPECT_TRUE(at("gamePage.walkpanel.unavailable")->visible());
  EXPECT_EQ(d["events"]["urls"], json::array());
  // Once the video is there, the next press opens it; the panel shows its offer again when next opened.
  writeVideo(1);
  run("tap walkpanel.close_bt\ntap Menu_bt\ntap walk_bt");
  d = dump();
  EXPECT_EQ(d["events"]["urls"], json::array({link(1)}));
  EXPECT_EQ(d["shown"], json::array());
}

TEST_F(CoinsTest, AnOfferLeftOpenIsNotPaidOnceTheBalanceFellBelowItsPrice) {
  struct Case {
    const char* name;
    const char* open;
    // Brings 20 coins below the open offer's price.
    std::function<void()> spendElsewhere;
    const char* staleButton;
    int coinsLeft;
  };
  const Case cases[] = {
      // Coins go elsewhere while the hint box is open; the box still shows its offer.
      {"hint", "tap hint_mc", [&] { ASSERT_TRUE(shell().wallet().spend(20)); }, "gamePage.hintbox.opt.btnok", 0},
      {"walkthrough", "tap Menu_bt\ntap walk_bt", [&] { ASSERT_TRUE(shell().wallet().spend(15)); },
       "gamePage.walkpanel.opt.btnok", 5},
  };
  writeVideo(1);  // so the walkthrough's offer fails on the balance alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    setCoins(20);
    toLevelSelect();
    enterLevel(1, "s3");
    run(c.open);
    c.spendElsewhere();
    ASSERT_EQ(dump()["coins"], c.coinsLeft);
    json before = room1();
    Clip* stale = at(c.staleButton);
    ASSERT_NE(stale, nullptr);
    ASSERT_TRUE(stale->visible());
    run(std::string("tap ") + c.staleButton);
    EXPECT_EQ(dump()["coins"], c.coinsLeft);
    json after = room1();
    EXPECT_EQ(after["coinPoint"], c.coinsLeft);
    EXPECT_EQ(after["hintarr"], before["hintarr"]);
    EXPECT_EQ(after["Walkthrough_1"], before["Walkthrough_1"]);
    driver_.reset();
    fs::remove_all(dir_ / "data");
  }
}

}  // namespace
}  // namespace kh::testing_coins

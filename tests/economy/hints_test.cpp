/*
 * Buys hints in the running game and checks the offer, the page shown and the record of payment.
 * Pressing hint_mc on a scene with a page opens "hintbox" with an offer, or "hintboxpanel"
 * straight away if that page is paid for. Paying costs 10 coins and marks the page in the store's
 * hintarr, under its level and page number. The file reader, readHintPages, is also tested
 * directly, without the game.
 */
#include "economy/coins_harness.h"

namespace kh::testing_coins {
namespace {

// How the store writes a list entry that was never set.
json hole() { return {{"hole", true}}; }
// True if the name is among the clips shown, whatever else is open. Comparing the whole list, as
// other checks do, also demands that nothing else is shown.
bool shown(const json& d, const std::string& name) {
  for (auto& s : d["shown"])
    if (s == name) return true;
  return false;
}

// With 10 coins the box is on frame 1 and btnok buys the page; with 9 it is on frame 2, which has
// btnearn instead.
TEST_F(CoinsTest, BuyingAHintWithExactlyThePriceAndWithOneCoinTooFew) {
  for (int coins : {10, 9}) {
    SCOPED_TRACE(coins);
    start();
    // Sets the stored balance and restarts, so it has to come before the way to the level select.
    setCoins(coins);
    toLevelSelect();
    enterLevel(1, "s3");
    run("tap hint_mc");
    EXPECT_EQ(dump()["shown"], json::array({"hintbox"}));
    EXPECT_EQ(at("gamePage.hintbox.coins.totalcoins")->text(), std::to_string(coins));
    Clip* opt = at("gamePage.hintbox.opt");
    if (coins == 10) {
      EXPECT_EQ(opt->currentFrame(), 1);
      run("tap btnok\nframes 1");
      json d = dump();
      EXPECT_EQ(d["coins"], 0);
      EXPECT_EQ(d["shown"], json::array({"hintboxpanel"}));
      EXPECT_EQ(at("hintboxpanel.ss.page.heading")->text(), "Room 3");
      // Page 2 of level 1: a hole where page 1 was never bought.
      json store = room1();
      // Entries are indexed by page number, so page 2 lands at index 2, with 1 for paid.
      EXPECT_EQ(store["hintarr"][1], json::array({"", hole(), 1}));
      EXPECT_EQ(store["coinPoint"], 0);
      EXPECT_EQ(at("gamePage.optionbt.mc.totmc.totalcoins")->text(), "0");
    } else {
      EXPECT_EQ(opt->currentFrame(), 2);
      // The button is absent, not just hidden, so an offer that cannot be paid has nothing to
      // press.
      EXPECT_EQ(opt->child("btnok"), nullptr);
      run("tap btnearn");
      json d = dump();
      EXPECT_EQ(d["shown"], json::array({"earn"}));
      EXPECT_EQ(d["coins"], 9);
      EXPECT_EQ(room1()["hintarr"][1], json::array({""}));
    }
    driver_.reset();
    fs::remove_all(dir_ / "data");
  }
}

// One payment takes 15 coins to 5. After the restart the same press skips the box, and the balance
// is still 5.
TEST_F(CoinsTest, PaidHintOpensAtOnceOnALaterRun) {
  start();
  setCoins(15);
  toLevelSelect();
  enterLevel(1, "s1");
  run("tap hint_mc\ntap btnok\nrestart");
  toLevelSelect();
  enterLevel(1, "s1");
  run("tap hint_mc\nframes 1");
  json d = dump();
  EXPECT_EQ(d["shown"], json::array({"hintboxpanel"}));
  EXPECT_EQ(d["coins"], 5);
  EXPECT_EQ(at("hintboxpanel.ss.page.heading")->text(), "Room 1");
  run("tap hintboxpanel.close_bt");
  EXPECT_FALSE(shown(dump(), "hintboxpanel"));
}

TEST_F(CoinsTest, NoHintOnTheStartPageNorOnASceneWithoutAPage) {
  start();
  toLevelSelect();
  run("tap S1\nrate later\nframes 1");
  EXPECT_FALSE(at("gamePage.optionbt.hint_mc")->visible());
  // The control is hidden and cannot be tapped, so its handler is called directly: it has to
  // refuse on its own.
  hints().hint_btfun();
  EXPECT_EQ(dump()["shown"], json::array());
  run("goto s2\nframes 1");
  EXPECT_FALSE(at("gamePage.optionbt.hint_mc")->visible());
  run("goto s1\nframes 1");
  EXPECT_TRUE(at("gamePage.optionbt.hint_mc")->visible());
}

TEST_F(CoinsTest, TheSameSceneLabelInTwoLevelsIsPaidForSeparately) {
  start();
  setCoins(30);
  toLevelSelect();
  enterLevel(1, "s1");
  // Goes back to the level select through the menus without a restart, so level 1's payment is
  // still in memory when level 2 is asked.
  run("tap hint_mc\ntap btnok\ntap hintboxpanel.close_bt\ntap Menu_bt\ntap menubt\ntap play_btnm\nwait 50");
  enterLevel(2, "s1");
  run("tap hint_mc");
  // The offer appears again although "s1" was paid for in level 1: hintarr is indexed by level
  // first, then by page. Two payments take 30 coins to 10.
  EXPECT_EQ(dump()["shown"], json::array({"hintbox"}));
  EXPECT_EQ(at("gamePage.hintbox.opt")->currentFrame(), 1);
  run("tap btnok\nframes 1");
  EXPECT_EQ(at("hintboxpanel.ss.page.heading")->text(), "Level 2, room 1");
  json store = room1();
  EXPECT_EQ(store["coinPoint"], 10);
  EXPECT_EQ(store["hintarr"][1], json::array({"", 1}));
  EXPECT_EQ(store["hintarr"][2], json::array({"", 1}));
}

// The box was opened on "s1" (page 1); the scene then moved on before the press on `btnok`.
TEST_F(CoinsTest, PaymentRecordsAndShowsThePageTheBoxWasOpenedFor) {
  // "s3" has a page of its own and "s2" has none, so a payment that looked up the scene on show
  // would mark page 2 or find no page at all.
  for (const char* movedTo : {"s3", "s2"}) {
    SCOPED_TRACE(movedTo);
    start();
    setCoins(20);
    toLevelSelect();
    enterLevel(1, "s1");
    // Several frames pass after the payment, to show that the panel holds the bought page and does
    // not jump to the scene on show.
    run(std::string("tap hint_mc\ngoto ") + movedTo + "\nframes 1\ntap btnok\nframes 3");
    json d = dump();
    EXPECT_EQ(d["coins"], 10);
    EXPECT_TRUE(shown(d, "hintboxpanel"));
    EXPECT_EQ(at("hintboxpanel.ss")->currentFrame(), 1);
    EXPECT_EQ(at("hintboxpanel.ss.page.heading")->text(), "Room 1");
    EXPECT_EQ(room1()["hintarr"][1], json::array({"", 1}));
    // Only "s3" is tried, since the hint control is hidden on "s2".
    if (std::string(movedTo) == "s3") {
      // The hint of the scene on show is still to be bought.
      run("tap hint_mc");
      EXPECT_EQ(dump()["shown"], json::array({"hintbox"}));
      EXPECT_EQ(at("gamePage.hintbox.opt")->currentFrame(), 1);
      // The page bought opens again for free on its own scene.
      run("tap hintbox.close_bt\ngoto s1\nframes 1\ntap hint_mc");
      EXPECT_EQ(dump()["shown"], json::array({"hintboxpanel"}));
    }
    // From here on the panel follows the scene on show.
    run("goto s3\nframes 1");
    EXPECT_EQ(at("hintboxpanel.ss.page.heading")->text(), "Room 3");
    run("goto s1\nframes 1");
    EXPECT_EQ(at("hintboxpanel.ss.page.heading")->text(), "Room 1");
    driver_.reset();
    fs::remove_all(dir_ / "data");
  }
}

// The panel sits beside gamePage, not inside it as the box does, so it would not vanish with the
// game page by itself.
TEST_F(CoinsTest, LeavingTheLevelTakesTheShownHintWithIt) {
  start();
  toLevelSelect();
  enterLevel(1, "s1");
  run("tap hint_mc\ntap btnok\nframes 1");
  ASSERT_TRUE(shown(dump(), "hintboxpanel"));
  shell().host().menubtfun();
  run("frames 1");
  json d = dump();
  EXPECT_EQ(d["page"], "mainpage");
  EXPECT_FALSE(shown(d, "hintboxpanel"));
}

// Writes each text to a file and checks which pages come back and what is logged. A bad page is
// dropped without its neighbours: of "start", "s4" and a page with no label, "s4" remains. For a
// repeated label only one page is kept, and a page with six steps is kept but logged.
TEST(HintPagesTest, BadFilesAndPagesAreLoggedAndSkipped) {
  fs::path dir = fs::path(testing::TempDir()) / ("kh-hintpages-" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* text;
    std::vector<std::string> labels;
    const char* logged;  // part of the message, or empty for none
  };
  const Case cases[] = {
      {R"({"pages": [{"label": "s2", "steps": ["a", "b"]}]})", {"s2"}, ""},
      {"{ not json", {}, "not readable JSON"},
      {R"({"page": []})", {}, "no \"pages\" list"},
      {R"({"pages": [{"label": "start", "steps": ["a"]}, {"label": "s4", "steps": ["a"]}, {"steps": ["a"]}]})",
       {"s4"},
       "page 1 skipped"},
      {R"({"pages": [{"label": "s4", "steps": ["a"]}, {"label": "s4", "steps": ["b"]}]})", {"s4"}, "comes earlier"},
      {R"({"pages": [{"label": "s5", "steps": []}, {"label": "s6", "steps": [3]}]})", {}, "at least one text"},
      {R"({"pages": [{"label": "s7", "steps": ["1", "2", "3", "4", "5", "6"]}]})", {"s7"}, "first 5 steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The unnamed stream closes at the end of this statement, so the text is fully written before
    // the reader opens the file.
    std::ofstream(dir / "hints-1.json") << c.text;
    std::vector<std::string> log;
    auto pages = readHintPages((dir / "hints-1.json").string(), [&](const std::string& l) { log.push_back(l); });
    std::vector<std::string> labels;
    for (auto& p : pages) labels.push_back(p.label);
    EXPECT_EQ(labels, c.labels);
    if (*c.logged) {
      ASSERT_FALSE(log.empty());
      // Only the first message is checked, so in a case with several bad pages the text belongs to
      // the first of them.
      EXPECT_NE(log.front().find(c.logged), std::string::npos) << log.front();
    } else {
      EXPECT_TRUE(log.empty());
    }
  }
  std::vector<std::string> log;
  // A missing file is no error: it gives no pages and logs nothing, unlike one that cannot be
  // parsed.
  EXPECT_TRUE(readHintPages((dir / "missing.json").string(), [&](const std::string& l) { log.push_back(l); }).empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(hintPathFor("levels/a/level-4.json"), "levels/a/hints-4.json");
  fs::remove_all(dir);
}

TEST_F(CoinsTest, ABrokenHintFileLeavesTheLevelWithoutHints) {
  // Replaces the good level 1 file that SetUp wrote.
  writeHints(1, "{ \"pages\": [");
  start();
  toLevelSelect();
  enterLevel(1, "s1");
  json d = dump();
  bool logged = false;
  // Searches all the lines, since the log may hold others.
  for (auto& l : d["events"]["log"]) logged = logged || l.get<std::string>().find("hint pages") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_FALSE(at("gamePage.optionbt.hint_mc")->visible());
  EXPECT_EQ(d["page"], "game");
}

}  // namespace
}  // namespace kh::testing_coins

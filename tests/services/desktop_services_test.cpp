// The desktop and headless forms of the platform services, driven through the game's own side where that is
// what a run does.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/desktop/reachability.h"
#include "platform/desktop/service_bundle.h"
#include "platform/headless/headless_services.h"
#include "runtime/stage.h"
#include "services/ads.h"

namespace kh {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The maker's other titles, as the house adverts show them.
const std::vector<std::string> kTitles = {"Lighthouse", "Clock Tower"};

// Runs the game's Ads on the headless services over a real stage. Members are destroyed in reverse
// order, so ads goes before the bundle whose services it uses, and the bundle before the stage it
// draws on.
class DesktopServicesTest : public testing::Test {
 protected:
  // The platform and the log sink are set first, so lines written while the services are built are
  // caught too. A test that calls this again resets ads and then bundle beforehand, because
  // assigning a new bundle would destroy the old one while the old Ads still refers to it.
  void make(ServiceOptions opts = {.houseTitles = kTitles}) {
    stage.setPlatform(&platform);
    stage.setLogSink([this](const std::string& l) { log.push_back(l); });
    bundle = makeHeadlessServices(stage, opts);
    ads = std::make_unique<Ads>(stage, bundle->services(), publishing());
  }
  std::vector<std::string> shown() { return bundle->services().shown(); }
  // Looks for the control at any depth of the overlay and presses at its stage position, so the
  // tap goes through the stage's own pointer handling.
  void tap(const std::string& name) {
    Clip* c = stage.overlay().findDeep(name);
    ASSERT_TRUE(c) << name;
    Rect b = c->stageBounds();
    // A corner of a full-screen shade, the middle of anything else.
    Point p = name == "shade" ? Point{b.x + 10, b.y + 10} : Point{b.x + b.w / 2, b.y + b.h / 2};
    stage.pointerDown(p);
    stage.pointerUp(p);
    // Runs what the tap may have posted, so the caller sees the outcome at once.
    stage.clock().drainPosted();
  }
  // Takes the driver's way to a dialog instead of a tap. It returns false when the answer is
  // refused, and lastError then holds the reason until the next call overwrites it.
  bool answer(const std::string& dialog, const std::string& a) {
    std::string error;
    bool ok = bundle->answer(dialog, a, error);
    stage.clock().drainPosted();
    lastError = error;
    return ok;
  }

  Stage stage;
  HeadlessPlatform platform{"/tmp", 15};
  std::vector<std::string> log;
  std::unique_ptr<ServiceBundle> bundle;
  std::unique_ptr<Ads> ads;
  std::string lastError;
};

TEST_F(DesktopServicesTest, StartUpThroughTheTestNetwork) {
  for (bool required : {true, false}) {
    ads.reset();
    bundle.reset();
    make({.consentRequired = required});
    ads->startUp();
    // 1000 ms covers initialisation and the consent steps but stays short of the first banner tick
    // at about a minute, so no banner load is among the events.
    stage.advance(1000);
    std::vector<std::string> expected = {
        "advertising id request", "setup admob", "initialise", "advertising id error", "initialised",
        "consent update", "banner create", "banner unit", "banner size", "consent update success",
        "consent form load", "consent form loaded"};
    if (required) expected.push_back("consent form show");
    EXPECT_EQ(bundle->takeAdEvents(), expected) << required;
    EXPECT_EQ(shown(), required ? std::vector<std::string>{"consentForm"} : std::vector<std::string>{});
  }
  // The desktop answers of the other start-up services.
  EXPECT_THAT(log, testing::Contains("Google Play services not available: 1"));
  EXPECT_THAT(log, testing::Contains("tracking authorisation not supported"));
}

TEST_F(DesktopServicesTest, ConsentFormAnsweredByItsButtonsOrTheDriver) {
  // Names ending in _btn are tapped on the form and the others go through the driver; both ways
  // must lead to the same events.
  for (const char* how : {"accept_btn", "decline_btn", "accept", "decline"}) {
    ads.reset();
    bundle.reset();
    make({.consentRequired = true});
    ads->startUp();
    stage.advance(1000);
    bundle->takeAdEvents();
    std::string h = how;
    if (h.ends_with("_btn"))
      tap(h);
    else
      ASSERT_TRUE(answer("consent", h));
    bool accept = h.starts_with("accept");
    EXPECT_THAT(bundle->takeAdEvents(), ElementsAre(accept ? "consent form accept" : "consent form decline",
                                                    "consent form dismissed"))
        << how;
    EXPECT_THAT(shown(), IsEmpty());
    // Declining is an answer too, so the status is Obtained in each of the four rounds.
    EXPECT_EQ(bundle->services().ads->consent().status(), ConsentService::Status::Obtained);
  }
  EXPECT_FALSE(answer("consent", "accept"));
  EXPECT_EQ(lastError, "no consent form on show");
}

TEST_F(DesktopServicesTest, BannerShowsAtTheBottomRightOnceLoaded) {
  make();
  ads->startUp();
  // Initialised at 300 ms, so the first tick comes at 60300 ms.
  stage.advance(60299);
  EXPECT_THAT(shown(), IsEmpty());
  bundle->takeAdEvents();
  stage.advance(1);
  EXPECT_THAT(bundle->takeAdEvents(), ElementsAre("banner load", "banner show", "banner load"));
  // A load takes 300 ms. The tick asked for two, one on either side of the show, so two answers
  // arrive.
  stage.advance(300);
  EXPECT_THAT(bundle->takeAdEvents(), ElementsAre("banner loaded", "banner loaded"));
  EXPECT_THAT(shown(), ElementsAre("banner"));
  Rect b = stage.overlay().child("banner")->stageBounds();
  // x + w and y + h are the right and bottom edges, which must meet the edges of the design area.
  EXPECT_DOUBLE_EQ(b.x + b.w, kDesignWidth);
  EXPECT_DOUBLE_EQ(b.y + b.h, kDesignHeight);
  EXPECT_DOUBLE_EQ(b.w, 320);
  EXPECT_DOUBLE_EQ(b.h, 50);
}

TEST_F(DesktopServicesTest, InterstitialShowsAndClosesByItsControlOrTheDriver) {
  make();
  for (bool byControl : {true, false}) {
    ads->ad_play();
    // One millisecond short of the 300 ms load, so nothing may be on show yet.
    stage.advance(299);
    EXPECT_THAT(shown(), IsEmpty());
    stage.advance(1);
    stage.clock().drainPosted();
    EXPECT_THAT(shown(), ElementsAre("interstitial"));
    if (byControl)
      tap("close_btn");
    else
      ASSERT_TRUE(answer("ad", "close"));
    EXPECT_THAT(bundle->takeAdEvents(),
                ElementsAre("interstitial create", "interstitial unit", "interstitial load", "interstitial loaded",
                            "interstitial show", "interstitial shown", "interstitial dismissed"));
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(ads->advertsInFlight(), 0u);
  }
  EXPECT_FALSE(answer("ad", "close"));
  EXPECT_EQ(lastError, "no advert on show");
}

TEST_F(DesktopServicesTest, RewardedAdvertCountsDownRewardsThenCloses) {
  make();
  std::vector<std::pair<int, std::string>> rewards;
  ads->requestRewarded([&](int amount, const std::string& type) { rewards.emplace_back(amount, type); });
  stage.advance(300);
  stage.clock().drainPosted();
  EXPECT_THAT(shown(), ElementsAre("rewarded"));
  Clip* close = stage.overlay().findDeep("close_btn");
  ASSERT_TRUE(close);
  EXPECT_FALSE(close->visible());
  EXPECT_EQ(stage.overlay().findDeep("countdown")->text(), "Reward in 5 s");
  // The driver is held to the same rule as the player: while the close control is hidden, its
  // answer is refused.
  EXPECT_FALSE(answer("ad", "close"));
  EXPECT_THAT(lastError, testing::HasSubstr("once it has rewarded"));
  // 4999 + 1 = 5000 ms, the 5 s that the countdown announced. The reward and the close control
  // must both come at that last millisecond.
  stage.advance(4999);
  EXPECT_THAT(rewards, IsEmpty());
  stage.advance(1);
  EXPECT_THAT(rewards, ElementsAre(std::pair{10, std::string("coins")}));
  EXPECT_TRUE(close->visible());
  tap("close_btn");
  EXPECT_THAT(bundle->takeAdEvents(),
              ElementsAre("rewarded create", "rewarded unit", "rewarded load", "rewarded loaded", "rewarded show",
                          "rewarded shown", "rewarded reward 10 coins", "rewarded dismissed"));
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_THAT(log, testing::Contains("rewarded advert reward 10 coins"));
}

TEST_F(DesktopServicesTest, FailingAndMissingNetworks) {
  make({.ads = "fail"});
  ads->startUp();
  // Past the first tick at 60300 ms and its 300 ms load, so the banner's error has arrived by
  // then.
  stage.advance(61000);
  ads->ad_play();
  // A null callback will do, since neither network in this test pays a reward.
  ads->requestRewarded(nullptr);
  stage.advance(300);
  auto events = bundle->takeAdEvents();
  for (const char* e : {"banner error", "interstitial error", "rewarded error"})
    EXPECT_THAT(events, testing::Contains(e));
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_THAT(log, testing::Contains("interstitial error 3: no advert to serve"));

  ads.reset();
  bundle.reset();
  make({.ads = "none"});
  ads->startUp();
  ads->ad_play();
  ads->requestRewarded(nullptr);
  stage.advance(61000);
  // Start-up still asks for the identifier, which is answered with an error; no setup,
  // initialisation or advert request follows.
  EXPECT_THAT(bundle->takeAdEvents(), ElementsAre("advertising id request", "advertising id error"));
}

TEST_F(DesktopServicesTest, HouseAdvertsNeverPromoteWhatIsInPlay) {
  make({.houseTitles = {"Lighthouse", "Keyhole", "Clock Tower"}});
  ads->startUp();
  stage.advance(1000);
  // What the next interstitial promotes, closed again; "" when none showed.
  auto caption = [&] {
    ads->ad_play();
    stage.advance(300);
    stage.clock().drainPosted();
    Clip* c = stage.overlay().findDeep("caption");
    std::string text = c ? c->text() : "";
    if (c) answer("ad", "close");
    return text;
  };
  // Neither the game itself nor, in Level B, the lighthouse; back at level select the lighthouse comes again.
  EXPECT_EQ(caption(), "Lighthouse");
  EXPECT_EQ(caption(), "Clock Tower");
  // The level's name has an article and a small letter, yet it must rule out the title
  // "Lighthouse".
  ads->setLevelInPlay("The lighthouse");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(caption(), "Clock Tower") << i;
  ads->setLevelInPlay("");
  EXPECT_EQ(caption(), "Lighthouse");
}

TEST_F(DesktopServicesTest, AHouseAdvertWithNothingElseToPromoteFailsToLoad) {
  struct Case {
    std::vector<std::string> titles;
    const char* level;
  } cases[] = {{{"Lighthouse", "Keyhole"}, "The lighthouse"}, {{"keyhole"}, ""}, {{}, ""}};
  // Three ways to have nothing left: the one title besides the game's own is the level in play,
  // the list holds just the game's title in small letters, or it is empty.
  for (const Case& c : cases) {
    ads.reset();
    bundle.reset();
    log.clear();
    make({.houseTitles = c.titles});
    ads->startUp();
    stage.advance(1000);
    ads->setLevelInPlay(c.level);
    bundle->takeAdEvents();
    int rewards = 0;
    ads->requestRewarded([&](int, const std::string&) { ++rewards; });
    // Longer than a 300 ms load and a 5000 ms countdown together, so a reward paid by mistake
    // would have come by now.
    stage.advance(6000);
    // The path of an advert that cannot load: logged, nothing on show, nothing paid.
    EXPECT_THAT(bundle->takeAdEvents(), ElementsAre("rewarded create", "rewarded unit", "rewarded load", "rewarded error"))
        << c.level;
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(rewards, 0);
    EXPECT_THAT(log, testing::Contains("rewarded advert error 3"));
    EXPECT_EQ(ads->advertsInFlight(), 0u);
  }
}

TEST_F(DesktopServicesTest, ABannerOnShowTurnsFromTheLevelThatStarts) {
  make({.houseTitles = {"Lighthouse", "Clock Tower"}});
  ads->startUp();
  // 300 ms to initialise, 60000 ms to the tick and 300 ms to load make 60600 ms, when the banner
  // is up.
  stage.advance(60600);
  auto banner = [&] {
    Clip* b = stage.overlay().child("banner");
    return b ? b->child("title")->text() : "";
  };
  // The tick loads two banners, so the first title has had its turn and the second is on show.
  ASSERT_EQ(banner(), "Clock Tower");
  ads->setLevelInPlay("The clock tower");
  // No time passes before this check, so the change comes from setLevelInPlay and not from a tick.
  EXPECT_EQ(banner(), "Lighthouse");
  stage.advance(60000);
  EXPECT_EQ(banner(), "Lighthouse");
  // With nothing else to promote the banner goes, and comes again once the level is left.
  ads.reset();
  bundle.reset();
  make({.houseTitles = {"Lighthouse"}});
  ads->startUp();
  stage.advance(60600);
  ASSERT_EQ(banner(), "Lighthouse");
  ads->setLevelInPlay("The lighthouse");
  EXPECT_THAT(shown(), IsEmpty());
  stage.advance(60000);
  EXPECT_THAT(shown(), IsEmpty());
  ads->setLevelInPlay("");
  // The banner's return is looked for after another tick, not at the moment the level is left.
  stage.advance(60000);
  EXPECT_EQ(banner(), "Lighthouse");
}

TEST_F(DesktopServicesTest, RatingDialogChoices) {
  make();
  auto* prompt = bundle->services().rating;
  std::vector<std::string> heard;
  prompt->onDisplayed = [&] { heard.push_back("displayed"); };
  prompt->onRate = [&] { heard.push_back("rate"); };
  prompt->onLater = [&] { heard.push_back("later"); };
  prompt->onDecline = [&] { heard.push_back("decline"); };
  prompt->onCancelled = [&] { heard.push_back("cancel"); };
  prompt->setApplicationId("com.example.game");
  struct Case {
    const char* how;  // a control to tap, "back", or an answer for the driver
    const char* heard;
  } cases[] = {{"rate_btn", "rate"},       {"later_btn", "later"}, {"decline_btn", "decline"},
               {"back", "cancel"},         {"rate", "rate"},       {"later", "later"},         {"decline", "decline"},
               {"cancel", "cancel"}};
  for (const Case& c : cases) {
    heard.clear();
    platform.urls.clear();
    prompt->showRateDialog();
    prompt->showRateDialog();  // a second request while it shows changes nothing
    stage.clock().drainPosted();
    EXPECT_THAT(shown(), ElementsAre("rateDialog")) << c.how;
    std::string h = c.how;
    if (h == "back") {
      EXPECT_TRUE(stage.keyDown(Key::Back));
      stage.clock().drainPosted();
    } else if (h.ends_with("_btn")) {
      tap(h);
    } else {
      ASSERT_TRUE(answer("rate", h));
    }
    // One displayed and one choice per round: the second request must add nothing, and no choice
    // may be heard twice.
    EXPECT_THAT(heard, ElementsAre("displayed", c.heard)) << c.how;
    EXPECT_THAT(shown(), IsEmpty()) << c.how;
    bool rated = std::string(c.heard) == "rate";
    EXPECT_EQ(platform.urls, rated ? std::vector<std::string>{"https://play.google.com/store/apps/details?id="
                                                              "com.example.game"}
                                   : std::vector<std::string>{})
        << c.how;
  }
  // Whichever of the game's back-key handler and the dialog's runs first, the key closes the dialog.
  for (const char* key : {"A_before", "z_after"}) {
    // Plays the game's handler, which asks for the dialog on the back key. Should the dialog close
    // on that key before this runs, the request must not bring it up again.
    stage.onKeyDown(key, [&](KeyEvent& e) {
      e.preventDefault();
      prompt->showRateDialog();
    });
    prompt->showRateDialog();
    stage.clock().drainPosted();
    stage.keyDown(Key::Back);
    stage.clock().drainPosted();
    EXPECT_THAT(shown(), IsEmpty()) << key;
    // Removed so that the other name is tried alone and the last key press finds no handler of the
    // test's.
    stage.offKeyDown(key);
  }
  // Once closed, the back key is the game's again.
  EXPECT_FALSE(stage.keyDown(Key::Back));
  EXPECT_FALSE(answer("rate", "later"));
  EXPECT_EQ(lastError, "no rating dialog on show");
}

TEST_F(DesktopServicesTest, ClosingTheServicesTakesTheirScreensAway) {
  make({.consentRequired = true, .houseTitles = kTitles});
  ads->startUp();
  stage.advance(61000);
  ads->ad_play();
  bundle->services().rating->showRateDialog();
  stage.advance(300);
  stage.clock().drainPosted();
  // The consent form that nobody answered, the banner up since 60600 ms, the interstitial and the
  // rating dialog.
  EXPECT_EQ(shown().size(), 4u);
  ads.reset();
  bundle.reset();
  EXPECT_TRUE(stage.overlay().children().empty());
  // Another banner interval and a back key press must find no timer or handler that still points
  // into the closed services.
  stage.advance(61000);
  stage.keyDown(Key::Back);
}

TEST_F(DesktopServicesTest, ScriptedProbesFollowTheNetwork) {
  make({.netUp = false});
  auto* net = bundle->services().reachability;
  int changes = 0;
  net->onNetworkChange = [&] { ++changes; };
  auto first = net->makeProbe("http://probe.test/");
  int reports = 0;
  first->onStatus = [&] { ++reports; };
  first->start();
  // The answer comes some time after start(), and an unreachable host counts as a report too.
  stage.advance(50);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(first->available());
  bundle->setNetwork(true);
  stage.clock().drainPosted();
  EXPECT_EQ(changes, 1);
  auto second = net->makeProbe("http://probe.test/");
  second->start();
  stage.advance(50);
  EXPECT_TRUE(second->available());
  // The old probe keeps its last answer until it checks again.
  EXPECT_FALSE(first->available());
  // Long enough for the first probe to check again without being asked, which brings its second
  // report.
  stage.advance(10000);
  EXPECT_TRUE(first->available());
  EXPECT_GE(reports, 2);
}

// A one-shot HTTP server on the loopback, answering any request with 200.
class TinyServer {
 public:
  // Port 0 in the zeroed address lets the system pick a free one, and getsockname reads it back
  // for url(). listen() comes before the thread starts, so a client that connects early waits in
  // the queue instead of being refused.
  TinyServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listen(fd_, 4);
    thread_ = std::thread([this] {
      int c = accept(fd_, nullptr, nullptr);
      // Reached when the destructor shuts the socket down before a client has come.
      if (c < 0) return;
      char buf[1024];
      [[maybe_unused]] auto r = read(c, buf, sizeof buf);
      const char reply[] = "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n";
      // One less than the array's size leaves out the literal's closing zero byte.
      [[maybe_unused]] auto w = write(c, reply, sizeof reply - 1);
      close(c);
    });
  }
  ~TinyServer() {
    // Wakes a thread still blocked in accept(), which close() alone does not do on Linux; join()
    // would then never return.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_;
  int port_ = 0;
  std::thread thread_;
};

// Runs posted work until the probe has reported once (the check runs on the probe's own thread).
bool awaitReport(Stage& stage, const int& reports) {
  // Gives up after 1000 turns of 10 ms, about 10 seconds. The plain int needs no lock, because the
  // callback that raises it runs inside drainPosted on this thread.
  for (int i = 0; i < 1000 && reports == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stage.clock().drainPosted();
  }
  return reports > 0;
}

TEST_F(DesktopServicesTest, CurlProbeReportsOnTheDisplayThread) {
  TinyServer server;
  DesktopReachability net(stage, false);
  struct Case {
    std::string url;
    bool reachable;
  } cases[] = {{server.url(), true}, {"http://127.0.0.1:1/", false}};
  // The first address has the server above behind it. The second is port 1 on the loopback, where
  // no listener is expected, and the probe has to report that failure as well.
  for (const Case& c : cases) {
    auto probe = net.makeProbe(c.url);
    int reports = 0;
    std::thread::id where;
    probe->onStatus = [&] {
      ++reports;
      where = std::this_thread::get_id();
    };
    probe->start();
    ASSERT_TRUE(awaitReport(stage, reports)) << c.url;
    EXPECT_EQ(probe->available(), c.reachable) << c.url;
    // Equal ids mean that the callback ran from drainPosted here and not on the probe's own
    // thread.
    EXPECT_EQ(where, std::this_thread::get_id());
  }
}

TEST_F(DesktopServicesTest, OfflineProbesReportReachable) {
  DesktopReachability net(stage, true);
  // Names under .invalid are reserved and do not resolve, so a reachable answer comes from the
  // offline setting and not from a lookup.
  auto probe = net.makeProbe("http://probe.invalid/");
  int reports = 0;
  probe->onStatus = [&] { ++reports; };
  probe->start();
  stage.advance(50);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(probe->available());
}

}  // namespace
}  // namespace kh

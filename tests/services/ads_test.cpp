/*
 * Checks the game's advertising logic against fakes that record requests as strings and keep the
 * callbacks they are given, so a test plays the platform's part by calling them. The usual path is
 * startUp, then onInitialised, which asks for consent and a banner; deliverBanner hands the banner
 * over, and its timer runs on the stage's clock, moved by advance(). Interstitial and rewarded
 * adverts are made per request and followed through weak pointers. Recorded calls are cleared
 * before a step that is judged by itself.
 */
#include "services/ads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/stage.h"
#include "services/fakes.h"

namespace kh {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Member order matters: calls, the stage and the fakes are declared before ads, so ads is
// destroyed first and what it was built on outlives it. The fakes share one calls list, which is
// what shows the order across services.
class AdsTest : public testing::Test {
 protected:
  AdsTest() {
    stage.setLogSink([this](const std::string& l) { log.push_back(l); });
    services.ads = &ext;
    services.play = &play;
    services.tracking = &tracking;
    ads = std::make_unique<Ads>(stage, services, publishing());
  }
  // Start-up and initialisation, then forgets the calls so far.
  void initialised() {
    ads->startUp();
    // An ASSERT in a helper leaves the helper and not the test; here it keeps an empty callback
    // from being called.
    ASSERT_TRUE(ext.onInitialised);
    ext.onInitialised();
    calls.clear();
  }
  bool logged(const std::string& part) const {
    for (auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  Stage stage;
  fakes::Calls calls;
  std::vector<std::string> log;
  fakes::FakeAds ext{calls};
  fakes::FakePlay play{calls};
  fakes::FakeTracking tracking{calls};
  PlatformServices services;
  std::unique_ptr<Ads> ads;
};

TEST_F(AdsTest, StartUpCallsInOrderThenConsentBeforeBanner) {
  ads->startUp();
  EXPECT_THAT(calls, ElementsAre("play availability", "advertising id request", "tracking request", "setup admob",
                                 "initialise"));
  calls.clear();
  ext.onInitialised();
  EXPECT_THAT(calls, ElementsAre("consent update", "banner create"));
}

TEST_F(AdsTest, PlayServicesAnswer) {
  struct Case {
    int code;
    bool resolvable;
    bool dialog;
    const char* logPart;
  } cases[] = {
      {PlayServices::kSuccess, false, false, "available"},
      {2, true, true, nullptr},
      {1, false, false, "not available: 1"},
  };
  for (const Case& c : cases) {
    calls.clear();
    log.clear();
    play.code = c.code;
    play.resolvable = c.resolvable;
    // A new Ads per case runs the start-up afresh against the code just set. The fixture's own Ads
    // is never started in this test.
    Ads fresh(stage, services, publishing());
    fresh.startUp();
    bool shown = std::find(calls.begin(), calls.end(), "play error dialog " + std::to_string(c.code)) != calls.end();
    EXPECT_EQ(shown, c.dialog) << c.code;
    // The case that brings up the dialog names no log text, so its null logPart skips this check.
    if (c.logPart) {
      EXPECT_TRUE(logged(c.logPart)) << c.code;
    }
    // Nothing waits on the answer: the extension is set up either way.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "initialise"), calls.end()) << c.code;
  }
}

TEST_F(AdsTest, TrackingAskedOnlyWhereSupportedAndIdOnlyWhenAuthorised) {
  tracking.supported = false;
  ads->startUp();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "tracking request"), 0);

  tracking.supported = true;
  calls.clear();
  Ads fresh(stage, services, publishing());
  fresh.startUp();
  ASSERT_TRUE(tracking.onAuthorisation);
  // The refusal comes first and must lead to no identifier request; the grant after it brings the
  // count from 0 to 1.
  tracking.onAuthorisation(false);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "tracking id request"), 0);
  tracking.onAuthorisation(true);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "tracking id request"), 1);
}

TEST_F(AdsTest, AdvertisingIdentifierIsNeverLogged) {
  const std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
  ads->startUp();
  ASSERT_TRUE(ext.onAdvertisingId);
  ext.onAdvertisingId(id, true);
  tracking.onAuthorisation(true);
  ASSERT_TRUE(tracking.onAdvertisingId);
  tracking.onAdvertisingId(id);
  // Errors of the identifier request are ignored.
  ASSERT_TRUE(ext.onError);
  ext.onError({1, "no identifier"});
  EXPECT_TRUE(logged("limit ad tracking on"));
  for (auto& l : log) EXPECT_THAT(l, testing::Not(HasSubstr(id)));
}

TEST_F(AdsTest, WithoutExtensionOrAdMobThereIsNoConsentAndNoBanner) {
  struct Case {
    bool supported, admob, interstitialMade;
  } cases[] = {{false, false, false}, {true, false, true}};
  for (const Case& c : cases) {
    calls.clear();
    ext.supported = c.supported;
    ext.admob = c.admob;
    // Cleared so that the check below tells whether this round registered a callback.
    ext.onInitialised = nullptr;
    Ads fresh(stage, services, publishing());
    fresh.startUp();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setup admob"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "initialise"), 0);
    EXPECT_FALSE(ext.onInitialised);
    calls.clear();
    // An extension without AdMob still makes an interstitial, although its start-up went no
    // further; without an extension the request makes nothing.
    fresh.ad_play();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "interstitial create"), c.interstitialMade ? 1 : 0);
  }
  EXPECT_TRUE(logged("not supported"));
  EXPECT_TRUE(logged("does not support AdMob"));
}

TEST_F(AdsTest, ConsentFormShowsOnlyWhenRequired) {
  using S = ConsentService::Status;
  for (S status : {S::Required, S::NotRequired, S::Obtained}) {
    calls.clear();
    auto& consent = ext.fakeConsent();
    consent.status_ = status;
    Ads fresh(stage, services, publishing());
    // Enters where initialisation has finished, which skips the start-up requests.
    fresh.initialisedHandler();
    ASSERT_TRUE(consent.onUpdateSuccess);
    // Two answers stand between the request and the form: a successful update starts a load, and
    // the loaded form is shown if the status is Required.
    consent.onUpdateSuccess();
    ASSERT_TRUE(consent.onFormLoaded);
    consent.onFormLoaded();
    bool shown = std::count(calls.begin(), calls.end(), "consent form show") == 1;
    EXPECT_EQ(shown, status == S::Required) << static_cast<int>(status);
  }
}

// The options' privacy entry shows the form again, whatever was chosen before; with no advertising it shows nothing.
TEST_F(AdsTest, PrivacyOptionsShowTheConsentFormAgain) {
  auto& consent = ext.fakeConsent();
  consent.status_ = ConsentService::Status::Obtained;
  initialised();
  // The status is Obtained, for which the start-up path shows no form, so the one form counted
  // below comes from this request.
  ads->privacyOptions();
  ASSERT_TRUE(consent.onUpdateSuccess);
  consent.onUpdateSuccess();
  ASSERT_TRUE(consent.onFormLoaded);
  consent.onFormLoaded();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "consent form show"), 1);
  PlatformServices none;
  Ads bare(stage, none, publishing());
  bare.privacyOptions();
  EXPECT_TRUE(logged("privacy options: no advertising"));
}

TEST_F(AdsTest, ConsentWithoutFormOrWithFailedUpdate) {
  auto& consent = ext.fakeConsent();
  consent.formAvailable = false;
  initialised();
  consent.onUpdateSuccess();
  // A successful update with no form to offer ends the sequence without asking for a load.
  EXPECT_THAT(calls, IsEmpty());
  consent.onUpdateFailure({2, "offline"});
  EXPECT_TRUE(logged("consent update failed 2: offline"));
}

// Failures that the player never sees still reach the debug log.
TEST_F(AdsTest, AFailedConsentFormAndARewardedAdvertThatCannotShowAreLogged) {
  auto& consent = ext.fakeConsent();
  initialised();
  consent.onUpdateSuccess();
  ASSERT_TRUE(consent.onFormFailed);
  consent.onFormFailed({5, "form broken"});
  EXPECT_TRUE(logged("consent form failed 5: form broken"));

  ads->requestRewarded([](int, const std::string&) {});
  // The fake keeps weak pointers, so lock() finds the advert because Ads still holds it while it
  // is in flight.
  ext.rewarded.back().lock()->onFailedToShow({7, "not ready"});
  EXPECT_TRUE(logged("rewarded advert failed to show 7: not ready"));
}

TEST_F(AdsTest, BannerFirstLoadsAfterSixtySecondsThenEverySixty) {
  initialised();
  ext.deliverBanner();
  EXPECT_THAT(calls, ElementsAre("banner unit " + publishing().bannerUnit, "banner size"));
  calls.clear();
  // 59999 + 1 = 60000 ms: the two steps pin the first tick to the exact millisecond.
  stage.advance(59999);
  EXPECT_THAT(calls, IsEmpty());
  stage.advance(1);
  EXPECT_THAT(calls, ElementsAre("banner load", "banner show", "banner load"));
  calls.clear();
  stage.advance(60000);
  EXPECT_THAT(calls, ElementsAre("banner load", "banner show", "banner load"));
  EXPECT_TRUE(ads->bannerTimerRunning());
}

TEST_F(AdsTest, NoBannerViewMeansNoBannerForTheRun) {
  initialised();
  ext.deliverBanner(true);
  // Two full intervals, so a timer started in spite of the failure would have made calls by now.
  stage.advance(120000);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_FALSE(ads->bannerTimerRunning());
  EXPECT_TRUE(logged("no banner"));
}

TEST_F(AdsTest, TwoInterstitialRequestsBothShow) {
  ads->ad_play();
  ads->ad_play();
  EXPECT_THAT(calls, ElementsAre("interstitial create", "interstitial unit " + publishing().interstitialUnit,
                                 "interstitial load", "interstitial create",
                                 "interstitial unit " + publishing().interstitialUnit, "interstitial load"));
  ASSERT_EQ(ext.interstitials.size(), 2u);
  // The first advert arrives after the second was asked for: it is still held and still shows.
  for (auto& weak : ext.interstitials) {
    auto ad = weak.lock();
    ASSERT_TRUE(ad);
    calls.clear();
    ad->onLoaded();
    EXPECT_THAT(calls, ElementsAre("interstitial show"));
  }
  // An advert is let go both when it is dismissed and when it fails to show; one left behind would
  // keep the count above 0.
  ext.interstitials[0].lock()->onDismissed();
  ext.interstitials[1].lock()->onFailedToShow({1, "busy"});
  EXPECT_EQ(ads->advertsInFlight(), 0u);
  EXPECT_TRUE(logged("interstitial failed to show 1: busy"));
}

TEST_F(AdsTest, InterstitialLoadErrorIsLoggedAndDropped) {
  ads->ad_play();
  ext.interstitials[0].lock()->onError({3, "no fill"});
  EXPECT_TRUE(logged("interstitial error 3: no fill"));
  EXPECT_EQ(ads->advertsInFlight(), 0u);
  // Expiry shows that the advert was freed, and not merely left out of the count.
  EXPECT_TRUE(ext.interstitials[0].expired());
}

TEST_F(AdsTest, RewardedAdvert) {
  std::vector<std::pair<int, std::string>> rewards;
  auto onReward = [&](int amount, const std::string& type) { rewards.emplace_back(amount, type); };

  ext.rewardedVideo = false;
  ads->requestRewarded(onReward);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_TRUE(logged("rewarded video not supported"));

  ext.rewardedVideo = true;
  ads->requestRewarded(onReward);
  EXPECT_THAT(calls, ElementsAre("rewarded create", "rewarded unit " + publishing().rewardedUnit, "rewarded load"));
  auto ad = ext.rewarded.back().lock();
  ASSERT_TRUE(ad);
  calls.clear();
  // The loaded notice is not enough to show an advert: its own loaded flag is asked as well, and
  // while that is false nothing happens.
  ad->loaded = false;
  ad->onLoaded();
  EXPECT_THAT(calls, IsEmpty());
  ad->loaded = true;
  ad->onLoaded();
  EXPECT_THAT(calls, ElementsAre("rewarded show"));
  ad->onReward(25, "gems");
  EXPECT_THAT(rewards, ElementsAre(std::pair{25, std::string("gems")}));
  EXPECT_TRUE(logged("reward 25 gems"));

  ads->requestRewarded(onReward);
  ext.rewarded.back().lock()->onError({3, "no fill"});
  EXPECT_TRUE(logged("rewarded advert error 3"));
}

TEST_F(AdsTest, NotificationsAfterTheGameIsGoneDoNothing) {
  ads->startUp();
  ext.onInitialised();
  ext.deliverBanner();
  ads->ad_play();
  // Held by the test, so that the advert outlives Ads and can still deliver its notice.
  auto ad = ext.interstitials[0].lock();
  // From here on, the fakes and the advert still hold callbacks made by an Ads that is gone. The
  // notices below and a full banner interval must find nothing left to act on.
  ads.reset();
  calls.clear();
  ext.onInitialised();
  ext.onAdvertisingId("x", false);
  ad->onLoaded();
  stage.advance(60000);
  EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
}  // namespace kh

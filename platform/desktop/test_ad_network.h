// A test ad network standing in for the phone's advertising extension on the desktop and in headless runs. It
// answers like the real one: initialisation and loads notify after a short delay, the consent update succeeds
// with a fixed status, and the consent form, banner and adverts are drawn on the stage's overlay. No network,
// no threads: every notification runs on the stage's clock. Each call and notification is recorded as one
// short text ("interstitial load", "banner show") for the driver's dump.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/lifetime.h"
#include "runtime/platform_services.h"

namespace kh {

class Stage;

struct AdNetworkOptions {
  enum class Mode { Test, Fail, None };
  Mode mode = Mode::Test;     // Fail: every advert load fails; None: the extension is unsupported
  bool consentRequired = false;
  Millis delay = 300;         // initialisation and advert loads
  int rewardSeconds = 5;      // the rewarded video's countdown
  // The maker's other titles that the house adverts show, in turn, passing over the titles in play; when
  // none is left an advert fails to load, as one with nothing to serve.
  std::vector<std::string> houseTitles;
};

// Parses the driver's "test", "fail" and "none"; anything else is the test network.
AdNetworkOptions::Mode adNetworkMode(const std::string& name);

class TestAdNetwork : public AdExtension {
 public:
  static constexpr int kRewardAmount = 10;
  static constexpr const char* kRewardType = "coins";

  TestAdNetwork(Stage& stage, AdNetworkOptions opts);
  ~TestAdNetwork() override;

  bool isSupported() const override;
  bool supportsAdMob() const override;
  bool supportsRewardedVideo() const override;
  void setupAdMob() override;
  void initialise() override;
  ConsentService& consent() override;
  void createBannerView(std::function<void(std::shared_ptr<BannerView>)> done) override;
  std::shared_ptr<Advert> createInterstitial() override;
  std::shared_ptr<Advert> createRewarded() override;
  void requestAdvertisingId() override;
  void setTitlesInPlay(const std::vector<std::string>& titles) override;

  std::vector<std::string> takeEvents();
  // "consentForm", "banner", "interstitial", "rewarded": what is on show, bottom first.
  std::vector<std::string> shown() const;
  // Answers the consent form on show, as its buttons do.
  bool answerConsent(bool accept, std::string& error);
  // Closes the topmost advert on show, as its close control does; a rewarded one only once it has rewarded.
  bool closeAdvert(std::string& error);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
  std::unique_ptr<ConsentService> consent_;
};

}  // namespace kh

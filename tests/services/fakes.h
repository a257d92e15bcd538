// Hand-driven stand-ins for the platform services: every call is written to one shared list, and a test fires
// the notifications itself, in whatever order it needs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/platform_services.h"

namespace kh::fakes {

using Calls = std::vector<std::string>;

// Serves for both interstitials and rewarded adverts; the kind given at construction starts each
// entry and tells them apart in the shared list.
class FakeAdvert : public Advert {
 public:
  // Keeps a reference to the list, not a copy, so the list must outlive the advert.
  FakeAdvert(Calls& calls, std::string kind) : calls_(calls), kind_(std::move(kind)) {}
  void setAdUnit(const std::string& unit) override { calls_.push_back(kind_ + " unit " + unit); }
  void load() override { calls_.push_back(kind_ + " load"); }
  bool isLoaded() const override { return loaded; }
  void show() override { calls_.push_back(kind_ + " show"); }
  // Set to false to imitate a loaded notification from an advert that is not ready. Calling load
  // does not change it.
  bool loaded = true;

 private:
  Calls& calls_;
  std::string kind_;
};

class FakeBanner : public BannerView {
 public:
  explicit FakeBanner(Calls& calls) : calls_(calls) {}
  void setAdUnit(const std::string& unit) override { calls_.push_back("banner unit " + unit); }
  void setStandardSizeBottomRight() override { calls_.push_back("banner size"); }
  void load() override { calls_.push_back("banner load"); }
  void show() override { calls_.push_back("banner show"); }

 private:
  Calls& calls_;
};

// Requests are only recorded. The test sets the status and the form's availability, then fires the
// update and form notifications itself.
class FakeConsent : public ConsentService {
 public:
  explicit FakeConsent(Calls& calls) : calls_(calls) {}
  void requestUpdate() override { calls_.push_back("consent update"); }
  bool isFormAvailable() const override { return formAvailable; }
  void loadForm() override { calls_.push_back("consent form load"); }
  Status status() const override { return status_; }
  void showForm() override { calls_.push_back("consent form show"); }
  bool formAvailable = true;
  Status status_ = Status::Required;

 private:
  Calls& calls_;
};

// Supports everything until a test turns a flag off. Creating an advert or requesting
// initialisation sends no notification, so the test controls when each one arrives.
class FakeAds : public AdExtension {
 public:
  // The consent fake writes to the same list, which lets tests check its calls in order with the
  // extension's own.
  explicit FakeAds(Calls& calls) : calls_(calls), consent_(calls) {}
  bool isSupported() const override { return supported; }
  bool supportsAdMob() const override { return admob; }
  bool supportsRewardedVideo() const override { return rewardedVideo; }
  void setupAdMob() override { calls_.push_back("setup admob"); }
  void initialise() override { calls_.push_back("initialise"); }
  ConsentService& consent() override { return consent_; }
  void createBannerView(std::function<void(std::shared_ptr<BannerView>)> done) override {
    calls_.push_back("banner create");
    // The callback is only stored. The view is made when deliverBanner runs, so a test can act
    // between the request and its answer.
    bannerDone = std::move(done);
  }
  std::shared_ptr<Advert> createInterstitial() override {
    calls_.push_back("interstitial create");
    auto ad = std::make_shared<FakeAdvert>(calls_, "interstitial");
    // The returned pointer is the only owner. If the game lets go of the advert, lock gives null
    // here.
    interstitials.push_back(ad);
    return ad;
  }
  std::shared_ptr<Advert> createRewarded() override {
    calls_.push_back("rewarded create");
    auto ad = std::make_shared<FakeAdvert>(calls_, "rewarded");
    rewarded.push_back(ad);
    return ad;
  }
  void requestAdvertisingId() override { calls_.push_back("advertising id request"); }

  FakeConsent& fakeConsent() { return consent_; }
  // Delivers the banner view (or none).
  void deliverBanner(bool none = false) {
    // Does nothing if no banner was asked for. The callback is kept after use, so a second
    // delivery is possible.
    if (bannerDone) bannerDone(none ? nullptr : std::make_shared<FakeBanner>(calls_));
  }

  bool supported = true, admob = true, rewardedVideo = true;
  std::function<void(std::shared_ptr<BannerView>)> bannerDone;
  // Weak, as the network does not keep adverts alive for the game.
  std::vector<std::weak_ptr<FakeAdvert>> interstitials, rewarded;

 private:
  Calls& calls_;
  FakeConsent consent_;
};

// Gives whatever code the test has set, and treats that code as resolvable or not by a separate
// flag, without looking at its value.
class FakePlay : public PlayServices {
 public:
  explicit FakePlay(Calls& calls) : calls_(calls) {}
  int availability() const override {
    // Allowed in a const method because the member is a reference to a list kept elsewhere.
    calls_.push_back("play availability");
    return code;
  }
  bool isUserResolvableError(int) const override { return resolvable; }
  void showErrorDialog(int c) override { calls_.push_back("play error dialog " + std::to_string(c)); }
  int code = kSuccess;
  bool resolvable = false;

 private:
  Calls& calls_;
};

// Asking for authorisation only records the call; the test gives the player's answer by firing
// onAuthorisation, and may give more than one.
class FakeTracking : public TrackingAuthorisation {
 public:
  explicit FakeTracking(Calls& calls) : calls_(calls) {}
  bool isSupported() const override { return supported; }
  void requestAuthorisation() override { calls_.push_back("tracking request"); }
  void requestAdvertisingId() override { calls_.push_back("tracking id request"); }
  bool supported = true;

 private:
  Calls& calls_;
};

// Starting it only sets a flag. The test chooses the answer through reachable and then fires
// onStatus; until then it counts as unreachable.
class FakeProbe : public Probe {
 public:
  void start() override { started = true; }
  bool available() const override { return reachable; }
  bool started = false;
  bool reachable = false;
};

// Addresses and probes share their index, so urls[0] is the address given to probes[0].
class FakeReachability : public Reachability {
 public:
  std::shared_ptr<Probe> makeProbe(const std::string& url) override {
    urls.push_back(url);
    auto p = std::make_shared<FakeProbe>();
    // Kept as a strong pointer, unlike the adverts, so that a probe the game has dropped can still
    // send a late report.
    probes.push_back(p);
    return p;
  }
  std::vector<std::string> urls;
  std::vector<std::shared_ptr<FakeProbe>> probes;
};

// Records each request and never reports a choice by itself.
class FakeRating : public RatingPrompt {
 public:
  explicit FakeRating(Calls& calls) : calls_(calls) {}
  bool isSupported() const override { return supported; }
  void setApplicationId(const std::string& id) override { calls_.push_back("rating id " + id); }
  void setAutoPrompt(bool on) override { calls_.push_back(std::string("rating auto ") + (on ? "on" : "off")); }
  void showRateDialog() override { calls_.push_back("rating show"); }
  bool supported = true;

 private:
  Calls& calls_;
};

}  // namespace kh::fakes

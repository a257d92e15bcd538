#include "services/ads.h"

#include "runtime/stage.h"

namespace kh {

namespace {

std::string errorText(const ServiceError& e) { return std::to_string(e.code) + ": " + e.message; }

}  // namespace

Ads::Ads(Stage& stage, PlatformServices& services, const Settings& s)
    : stage_(stage), services_(services), settings_(s) {}

Ads::~Ads() {
  if (bannerTimer_) stage_.clock().cancel(bannerTimer_);
}

void Ads::startUp() {
  checkPlayServices();
  requestAdvertisingId();
  requestTracking();
  setUpExtension();
}

bool Ads::extensionSupported() const { return services_.ads && services_.ads->isSupported(); }

void Ads::checkPlayServices() {
  PlayServices* play = services_.play;
  if (!play) {
    stage_.log("Google Play services check not supported");
    return;
  }
  int code = play->availability();
  if (code == PlayServices::kSuccess)
    stage_.log("Google Play services available");
  else if (play->isUserResolvableError(code))
    play->showErrorDialog(code);
  else
    stage_.log("Google Play services not available: " + std::to_string(code));
}

void Ads::requestAdvertisingId() {
  AdExtension* ads = services_.ads;
  if (!ads) {
    stage_.log("advertising extension not available: no advertising identifier");
    return;
  }
  std::weak_ptr<int> alive = life_;
  // The identifier is personal data: only its arrival and the tracking flag are logged.
  ads->onAdvertisingId = [this, alive](const std::string&, bool limitAdTracking) {
    if (alive.expired()) return;
    stage_.log(std::string("advertising identifier received, limit ad tracking ") +
               (limitAdTracking ? "on" : "off"));
  };
  ads->onError = [](const ServiceError&) {};
  ads->requestAdvertisingId();
}

void Ads::requestTracking() {
  TrackingAuthorisation* tracking = services_.tracking;
  if (!tracking || !tracking->isSupported()) {
    stage_.log("tracking authorisation not supported");
    return;
  }
  std::weak_ptr<int> alive = life_;
  tracking->onAdvertisingId = [this, alive](const std::string&) {
    if (!alive.expired()) stage_.log("tracking advertising identifier received");
  };
  tracking->onAuthorisation = [this, alive, tracking](bool authorised) {
    if (alive.expired()) return;
    stage_.log(std::string("tracking authorisation ") + (authorised ? "granted" : "refused"));
    if (authorised) tracking->requestAdvertisingId();
  };
  tracking->requestAuthorisation();
}

void Ads::setUpExtension() {
  AdExtension* ads = services_.ads;
  if (!ads || !ads->isSupported()) {
    stage_.log("advertising extension not supported");
    return;
  }
  if (!ads->supportsAdMob()) {
    stage_.log("advertising extension does not support AdMob");
    return;
  }
  ads->setupAdMob();
  std::weak_ptr<int> alive = life_;
  ads->onInitialised = [this, alive] {
    if (!alive.expired()) initialisedHandler();
  };
  ads->initialise();
}

void Ads::initialisedHandler() {
  stage_.log("advertising extension initialised");
  requestConsent();
  createBanner();
}

void Ads::requestConsent() {
  if (!services_.ads) return;
  ConsentService& consent = services_.ads->consent();
  std::weak_ptr<int> alive = life_;
  consent.onUpdateSuccess = [this, alive, &consent] {
    if (alive.expired() || !consent.isFormAvailable()) return;
    consent.onFormLoaded = [alive, &consent] {
      if (!alive.expired() && consent.status() == ConsentService::Status::Required) consent.showForm();
    };
    consent.onFormFailed = [](const ServiceError&) {};
    consent.loadForm();
  };
  consent.onUpdateFailure = [this, alive](const ServiceError& e) {
    if (!alive.expired()) stage_.log("consent update failed " + errorText(e));
  };
  consent.requestUpdate();
}

void Ads::createBanner() {
  if (!extensionSupported()) return;
  std::weak_ptr<int> alive = life_;
  services_.ads->createBannerView([this, alive](std::shared_ptr<BannerView> view) {
    if (alive.expired()) return;
    if (!view) {
      stage_.log("no banner view: no banner for this run");
      return;
    }
    banner_ = std::move(view);
    banner_->setAdUnit(settings_.bannerUnit);
    banner_->setStandardSizeBottomRight();
    banner_->onLoaded = [this, alive] {
      if (!alive.expired()) stage_.log("banner loaded");
    };
    banner_->onError = [this, alive](const ServiceError& e) {
      if (!alive.expired()) stage_.log("banner error " + errorText(e));
    };
    if (!bannerTimer_) bannerTimer_ = stage_.clock().every(60000, [this] { bannerTick(); }, life_);
  });
}

void Ads::bannerTick() {
  if (!banner_) return;
  banner_->load();
  banner_->show();
  banner_->load();
}

void Ads::release(const Advert* ad) {
  std::erase_if(live_, [ad](const std::shared_ptr<Advert>& a) { return a.get() == ad; });
}

bool Ads::bannerTimerRunning() const { return bannerTimer_ && stage_.clock().pending(bannerTimer_); }

void Ads::ad_play() {
  if (!extensionSupported()) {
    stage_.log("advertising extension not supported: no interstitial");
    return;
  }
  auto advert = services_.ads->createInterstitial();
  if (!advert) {
    stage_.log("interstitial could not be made");
    return;
  }
  live_.push_back(advert);
  std::weak_ptr<int> alive = life_;
  std::weak_ptr<Advert> weak = advert;
  const Advert* raw = advert.get();
  advert->setAdUnit(settings_.interstitialUnit);
  advert->onLoaded = [this, alive, weak, raw] {
    auto ad = weak.lock();
    if (alive.expired() || !ad) return;
    ad->onShown = [this, alive] {
      if (!alive.expired()) stage_.log("interstitial shown");
    };
    ad->onFailedToShow = [this, alive, raw](const ServiceError& e) {
      if (alive.expired()) return;
      stage_.log("interstitial failed to show " + errorText(e));
      release(raw);
    };
    ad->onDismissed = [this, alive, raw] {
      if (alive.expired()) return;
      stage_.log("interstitial dismissed");
      release(raw);
    };
    ad->show();
  };
  advert->onError = [this, alive, raw](const ServiceError& e) {
    if (alive.expired()) return;
    stage_.log("interstitial error " + errorText(e));
    release(raw);
  };
  advert->load();
}

void Ads::requestRewarded(std::function<void(int amount, const std::string& type)> onReward) {
  if (!extensionSupported() || !services_.ads->supportsRewardedVideo()) {
    stage_.log("rewarded video not supported");
    return;
  }
  auto advert = services_.ads->createRewarded();
  if (!advert) {
    stage_.log("rewarded advert could not be made");
    return;
  }
  live_.push_back(advert);
  std::weak_ptr<int> alive = life_;
  std::weak_ptr<Advert> weak = advert;
  const Advert* raw = advert.get();
  advert->onLoaded = [alive, weak] {
    auto ad = weak.lock();
    if (!alive.expired() && ad && ad->isLoaded()) ad->show();
  };
  advert->onError = [this, alive, raw](const ServiceError& e) {
    if (alive.expired()) return;
    stage_.log("rewarded advert error " + std::to_string(e.code));
    release(raw);
  };
  advert->onFailedToShow = [this, alive, raw](const ServiceError&) {
    if (!alive.expired()) release(raw);
  };
  advert->onDismissed = [this, alive, raw] {
    if (!alive.expired()) release(raw);
  };
  advert->onReward = [this, alive, onReward = std::move(onReward)](int amount, const std::string& type) {
    if (alive.expired()) return;
    stage_.log("rewarded advert reward " + std::to_string(amount) + " " + type);
    if (onReward) onReward(amount, type);
  };
  advert->setAdUnit(settings_.rewardedUnit);
  advert->load();
}

}  // namespace kh

/*
 * Runs the advertising services from start-up to the end of each advert: methods install callbacks
 * and make a request, and later steps follow from those callbacks. startUp() leads through
 * setUpExtension() to initialisedHandler(), which asks for consent and prepares the banner and its
 * timer. Interstitials and rewarded adverts are made on demand, shown from their load callback and
 * kept in live_ until release() drops them. Callbacks are assigned before the request that can
 * trigger them, and that order must be kept. The stage, services and publishing values are held by
 * reference, so they must outlive the object.
 */
#include "services/ads.h"

#include "runtime/stage.h"

namespace kh {

namespace {

// Joins code and message for the log: code 3 with the message "no fill" gives "3: no fill".
std::string errorText(const ServiceError& e) { return std::to_string(e.code) + ": " + e.message; }

}  // namespace

Ads::Ads(Stage& stage, PlatformServices& services, const Publishing& s)
    : stage_(stage), services_(services), publishing_(s) {}

// An id of 0 means no banner timer was made, so there is nothing to cancel. The clock is reached
// through the stage, which must still exist here.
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

// The outcome gates nothing: startUp() goes on to its next steps whatever the code. A code the
// player can resolve opens a dialog instead of being logged.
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
  // The identifier is personal data: only its arrival and the tracking flag are logged.
  ads->onAdvertisingId = life_.guard([this](const std::string&, bool limitAdTracking) {
    stage_.log(std::string("advertising identifier received, limit ad tracking ") + (limitAdTracking ? "on" : "off"));
  });
  // A platform without an advertising identifier answers with an error; that is expected, not a fault.
  ads->onError = [](const ServiceError&) {};
  ads->requestAdvertisingId();
}

void Ads::requestTracking() {
  TrackingAuthorisation* tracking = services_.tracking;
  if (!tracking || !tracking->isSupported()) {
    stage_.log("tracking authorisation not supported");
    return;
  }
  tracking->onAdvertisingId =
      life_.guard([this](const std::string&) { stage_.log("tracking advertising identifier received"); });
  // The identifier is requested only from inside this callback, and only when the answer was yes;
  // a refusal ends the sequence with its log line.
  tracking->onAuthorisation = life_.guard([this, tracking](bool authorised) {
    stage_.log(std::string("tracking authorisation ") + (authorised ? "granted" : "refused"));
    if (authorised) tracking->requestAdvertisingId();
  });
  tracking->requestAuthorisation();
}

void Ads::setUpExtension() {
  AdExtension* ads = services_.ads;
  if (!ads || !ads->isSupported()) {
    stage_.log("advertising extension not supported");
    return;
  }
  // Sent ahead of the AdMob test and of initialise(), so the extension has the titles even when
  // set-up stops at the next check.
  sendTitlesInPlay();
  if (!ads->supportsAdMob()) {
    stage_.log("advertising extension does not support AdMob");
    return;
  }
  ads->setupAdMob();
  ads->onInitialised = life_.guard([this] { initialisedHandler(); });
  ads->initialise();
}

void Ads::initialisedHandler() {
  stage_.log("advertising extension initialised");
  requestConsent();
  createBanner();
}

// A chain of update, load and show: a successful update loads a form if there is one, and the
// loaded form is shown only when the status is Required.
void Ads::requestConsent() {
  if (!services_.ads) return;
  ConsentService& consent = services_.ads->consent();
  consent.onUpdateSuccess = life_.guard([this, &consent] {
    if (!consent.isFormAvailable()) return;
    consent.onFormLoaded = life_.guard([&consent] {
      if (consent.status() == ConsentService::Status::Required) consent.showForm();
    });
    consent.onFormFailed = life_.guard([this](const ServiceError& e) { stage_.log("consent form failed " + errorText(e)); });
    consent.loadForm();
  });
  consent.onUpdateFailure =
      life_.guard([this](const ServiceError& e) { stage_.log("consent update failed " + errorText(e)); });
  consent.requestUpdate();
}

void Ads::privacyOptions() {
  if (!services_.ads) {
    stage_.log("privacy options: no advertising, nothing to choose");
    return;
  }
  ConsentService& consent = services_.ads->consent();
  // Replaces the callback that requestConsent() left on the same service object. After a
  // successful update the form is shown whatever the status, because the player asked for it.
  consent.onUpdateSuccess = life_.guard([this, &consent] {
    if (!consent.isFormAvailable()) {
      stage_.log("privacy options: no consent form available");
      return;
    }
    consent.onFormLoaded = life_.guard([&consent] { consent.showForm(); });
    consent.onFormFailed = life_.guard([this](const ServiceError& e) { stage_.log("consent form failed " + errorText(e)); });
    consent.loadForm();
  });
  consent.onUpdateFailure =
      life_.guard([this](const ServiceError& e) { stage_.log("consent update failed " + errorText(e)); });
  consent.requestUpdate();
}

void Ads::createBanner() {
  if (!extensionSupported()) return;
  services_.ads->createBannerView(life_.guard([this](std::shared_ptr<BannerView> view) {
    if (!view) {
      stage_.log("no banner view: no banner for this run");
      return;
    }
    banner_ = std::move(view);
    banner_->setAdUnit(publishing_.bannerUnit);
    banner_->setStandardSizeBottomRight();
    banner_->onLoaded = life_.guard([this] { stage_.log("banner loaded"); });
    banner_->onError = life_.guard([this](const ServiceError& e) { stage_.log("banner error " + errorText(e)); });
    // One timer is enough even if initialisedHandler() runs again: bannerTick() reads banner_
    // afresh, so the existing timer serves a newer view. Nothing is loaded here; that is left to
    // the tick, with a period of 60000 ms, one minute.
    if (!bannerTimer_) bannerTimer_ = stage_.clock().every(60000, [this] { bannerTick(); }, life_.token());
  }));
}

void Ads::bannerTick() {
  if (!banner_) return;
  banner_->load();
  banner_->show();
  banner_->load();
}

// The pointer is only compared, never dereferenced; when no entry matches, the list stays as it
// is.
void Ads::release(const Advert* ad) {
  std::erase_if(live_, [ad](const std::shared_ptr<Advert>& a) { return a.get() == ad; });
}

void Ads::setLevelInPlay(const std::string& title) {
  // Remembered even while the extension is unsupported, since setUpExtension() sends the titles
  // again from this field.
  levelInPlay_ = title;
  sendTitlesInPlay();
}

// Sends the whole list each time, not a change to it: with a level called "Attic" it holds the
// game's title and "Attic", and with an empty level title the game's alone.
void Ads::sendTitlesInPlay() {
  if (!extensionSupported()) return;
  std::vector<std::string> titles = {publishing_.gameTitle};
  if (!levelInPlay_.empty()) titles.push_back(levelInPlay_);
  services_.ads->setTitlesInPlay(titles);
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
  // The callbacks are stored in the advert itself, so capturing a shared pointer in them would
  // make it keep itself alive after release(). They lock a weak pointer to use the advert and
  // carry the raw address only to find its entry in live_.
  std::weak_ptr<Advert> weak = advert;
  const Advert* raw = advert.get();
  advert->setAdUnit(publishing_.interstitialUnit);
  advert->onLoaded = life_.guard([this, weak, raw] {
    auto ad = weak.lock();
    if (!ad) return;
    ad->onShown = life_.guard([this] { stage_.log("interstitial shown"); });
    ad->onFailedToShow = life_.guard([this, raw](const ServiceError& e) {
      stage_.log("interstitial failed to show " + errorText(e));
      release(raw);
    });
    ad->onDismissed = life_.guard([this, raw] {
      stage_.log("interstitial dismissed");
      release(raw);
    });
    ad->show();
  });
  advert->onError = life_.guard([this, raw](const ServiceError& e) {
    stage_.log("interstitial error " + errorText(e));
    release(raw);
  });
  advert->load();
}

// When support is lacking or the advert cannot be made, this returns without calling `onReward`,
// so a caller must not depend on it running.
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
  std::weak_ptr<Advert> weak = advert;
  const Advert* raw = advert.get();
  advert->onLoaded = life_.guard([weak] {
    auto ad = weak.lock();
    if (ad && ad->isLoaded()) ad->show();
  });
  advert->onError = life_.guard([this, raw](const ServiceError& e) {
    stage_.log("rewarded advert error " + std::to_string(e.code));
    release(raw);
  });
  advert->onFailedToShow = life_.guard([this, raw](const ServiceError& e) {
    stage_.log("rewarded advert failed to show " + errorText(e));
    release(raw);
  });
  advert->onDismissed = life_.guard([this, raw] { release(raw); });
  // A reward does not release the advert; dismissal or failure does. An empty `onReward` is
  // accepted, and the reward is then only logged.
  advert->onReward = life_.guard([this, onReward = std::move(onReward)](int amount, const std::string& type) {
    stage_.log("rewarded advert reward " + std::to_string(amount) + " " + type);
    if (onReward) onReward(amount, type);
  });
  advert->setAdUnit(publishing_.rewardedUnit);
  advert->load();
}

}  // namespace kh

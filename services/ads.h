// The game's side of advertising: the start-up checks (play services, advertising identifier, tracking
// authorisation), the extension's set-up, consent and the banner on initialisation, the interstitial shown on
// leaving a level, and rewarded videos. Every call is fire-and-forget; results are logged.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/lifetime.h"
#include "runtime/platform_services.h"
#include "services/publishing.h"

namespace kh {

class Stage;

class Ads {
 public:
  Ads(Stage& stage, PlatformServices& services, const Publishing& s);
  ~Ads();
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  // The start-up frame's service steps, in order: play-services check, advertising identifier, tracking
  // authorisation, extension set-up and initialisation (consent and the banner follow on initialised).
  void startUp();
  // On the extension's initialised notification: consent, then the banner.
  void initialisedHandler();
  // The privacy entry of the options: the consent form again, through the same consent service, whatever the
  // choice made before; logged when the service has no form to show.
  void privacyOptions();
  // Requests one interstitial and shows it when it loads.
  void ad_play();
  // Requests one rewarded advert and shows it when loaded; `onReward` runs on its reward notification.
  void requestRewarded(std::function<void(int amount, const std::string& type)> onReward);
  // The level now played, by its title ("" once none is): no advert of the maker's own promotes it, nor the game.
  void setLevelInPlay(const std::string& title);
  bool bannerTimerRunning() const;
  // Interstitials and rewarded adverts between their request and their dismissal (or failure).
  std::size_t advertsInFlight() const { return live_.size(); }

 private:
  void checkPlayServices();
  void requestAdvertisingId();
  void requestTracking();
  void setUpExtension();
  void requestConsent();
  void createBanner();
  void bannerTick();
  bool extensionSupported() const;
  // Tells the extension the titles in play: the game's own and the level's.
  void sendTitlesInPlay();
  // Lets go of an advert once it is dismissed or has failed.
  void release(const Advert* ad);

  Stage& stage_;
  PlatformServices& services_;
  const Publishing& publishing_;
  std::shared_ptr<BannerView> banner_;
  TimerId bannerTimer_ = 0;
  std::string levelInPlay_;
  // Held from request to dismissal, so an advert asked for twice in a row still shows both times.
  std::vector<std::shared_ptr<Advert>> live_;
  Lifetime life_;
};

}  // namespace kh

// Interfaces of the phone's outside services as the game calls them: the advertising extension with its consent
// service, the play-services check, tracking authorisation, the reachability monitor with network-change
// notifications, and the store rating prompt. Every call is fire-and-forget; results arrive as notifications on
// the display thread between frames. The desktop and headless backends give their own forms.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kh {

// An error notification: a number and a message.
struct ServiceError {
  int code = 0;
  std::string message;
};

// An interstitial or rewarded advert; a new one for each request.
class Advert {
 public:
  virtual ~Advert() = default;
  virtual void setAdUnit(const std::string& unit) = 0;
  // Loads with a new ad request; `onLoaded` or `onError` follows.
  virtual void load() = 0;
  virtual bool isLoaded() const = 0;
  // Shows full-screen over the game; `onShown` or `onFailedToShow`, later `onDismissed`.
  virtual void show() = 0;

  std::function<void()> onLoaded;
  std::function<void(const ServiceError&)> onError;
  std::function<void()> onShown;
  std::function<void(const ServiceError&)> onFailedToShow;
  std::function<void()> onDismissed;
  // Rewarded adverts only: the reward earned, once the video has played.
  std::function<void(int amount, const std::string& type)> onReward;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void setAdUnit(const std::string& unit) = 0;
  // The standard banner size (320 x 50), aligned to the bottom and the right of the screen.
  virtual void setStandardSizeBottomRight() = 0;
  // Loads with a new ad request.
  virtual void load() = 0;
  virtual void show() = 0;

  std::function<void()> onLoaded;
  std::function<void(const ServiceError&)> onError;
};

// The ad network's user-messaging (consent) service.
class ConsentService {
 public:
  enum class Status { Unknown, Required, NotRequired, Obtained };
  virtual ~ConsentService() = default;
  // Requests a consent information update with default parameters.
  virtual void requestUpdate() = 0;
  virtual bool isFormAvailable() const = 0;
  virtual void loadForm() = 0;
  virtual Status status() const = 0;
  virtual void showForm() = 0;

  std::function<void()> onUpdateSuccess;
  std::function<void(const ServiceError&)> onUpdateFailure;
  std::function<void()> onFormLoaded;
  std::function<void(const ServiceError&)> onFormFailed;
  std::function<void()> onFormDismissed;
};

class AdExtension {
 public:
  virtual ~AdExtension() = default;
  virtual bool isSupported() const = 0;
  virtual bool supportsAdMob() const = 0;
  virtual bool supportsRewardedVideo() const = 0;
  // Sets the extension up for AdMob.
  virtual void setupAdMob() = 0;
  // Initialises; `onInitialised` follows.
  virtual void initialise() = 0;
  virtual ConsentService& consent() = 0;
  // Creates the banner view; `done` gets null when there is none.
  virtual void createBannerView(std::function<void(std::shared_ptr<BannerView>)> done) = 0;
  virtual std::shared_ptr<Advert> createInterstitial() = 0;
  virtual std::shared_ptr<Advert> createRewarded() = 0;
  // The advertising identifier and the limit-ad-tracking flag, or an error.
  virtual void requestAdvertisingId() = 0;
  // What the player has in play: the game's own title and the level being played. House adverts (the maker's
  // own, for its other titles) never promote these; a network that serves none may ignore it.
  virtual void setTitlesInPlay(const std::vector<std::string>&) {}

  std::function<void()> onInitialised;
  std::function<void(const std::string& id, bool limitAdTracking)> onAdvertisingId;
  std::function<void(const ServiceError&)> onError;
};

class PlayServices {
 public:
  static constexpr int kSuccess = 0;
  virtual ~PlayServices() = default;
  virtual int availability() const = 0;
  virtual bool isUserResolvableError(int code) const = 0;
  virtual void showErrorDialog(int code) = 0;
};

class TrackingAuthorisation {
 public:
  virtual ~TrackingAuthorisation() = default;
  virtual bool isSupported() const = 0;
  virtual void requestAuthorisation() = 0;
  virtual void requestAdvertisingId() = 0;

  std::function<void(bool authorised)> onAuthorisation;
  std::function<void(const std::string& id)> onAdvertisingId;
};

// A reachability probe of one web address: reports when started and whenever it checks again.
class Probe {
 public:
  virtual ~Probe() = default;
  virtual void start() = 0;
  virtual bool available() const = 0;
  std::function<void()> onStatus;
};

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual std::shared_ptr<Probe> makeProbe(const std::string& url) = 0;
  // The platform's network-change notification.
  std::function<void()> onNetworkChange;
};

class RatingPrompt {
 public:
  virtual ~RatingPrompt() = default;
  virtual bool isSupported() const = 0;
  virtual void setApplicationId(const std::string& id) = 0;
  virtual void setAutoPrompt(bool on) = 0;
  // Shows the rate dialog with its default title, message and buttons.
  virtual void showRateDialog() = 0;

  std::function<void()> onDisplayed;
  std::function<void()> onCancelled;
  std::function<void()> onRate;
  std::function<void()> onLater;
  std::function<void()> onDecline;
  std::function<void(const std::string& id)> onIdRetrieved;
  std::function<void(const ServiceError&)> onIdError;
};

// The set a backend hands to the game.
struct PlatformServices {
  AdExtension* ads = nullptr;
  PlayServices* play = nullptr;
  TrackingAuthorisation* tracking = nullptr;
  Reachability* reachability = nullptr;
  RatingPrompt* rating = nullptr;
  // Names of the platform dialogs and adverts now on show ("rateDialog", "consentForm", "banner", ...).
  std::function<std::vector<std::string>()> shown;
};

}  // namespace kh

/*
 * Assembles the outside services for one stage and routes dialog answers to the object that draws
 * the dialog. Both factories build the same Bundle, and they differ in which reachability monitor
 * it picks. The bundle owns every service, while PlatformServices holds plain pointers to them, so
 * the bundle must outlive whatever uses services(). Answers come in as text, are checked here, and
 * reach the ad network or the rating dialog as a call.
 */
#include "platform/desktop/service_bundle.h"

#include "platform/desktop/rating_dialog.h"
#include "platform/desktop/reachability.h"
#include "platform/desktop/test_ad_network.h"
#include "runtime/stage.h"

namespace kh {

namespace {

// The desktop has no Google Play services, and the user can do nothing about it.
class DesktopPlayServices : public PlayServices {
 public:
  static constexpr int kServiceMissing = 1;
  int availability() const override { return kServiceMissing; }
  bool isUserResolvableError(int) const override { return false; }
  void showErrorDialog(int) override {}
};

// No tracking-authorisation service on the desktop.
class NoTracking : public TrackingAuthorisation {
 public:
  bool isSupported() const override { return false; }
  void requestAuthorisation() override {}
  void requestAdvertisingId() override {}
};

class Bundle : public ServiceBundle {
 public:
  Bundle(Stage& stage, const ServiceOptions& opts, bool headless) : ads_(stage, adOptions(opts)), rating_(stage) {
    if (headless || opts.fixedNet) {
      auto scripted = std::make_unique<ScriptedReachability>(stage, opts.netUp);
      // Taken before the move, which leaves `scripted` empty. setNetwork needs the scripted type,
      // which reachability_ hides behind its base.
      scripted_ = scripted.get();
      reachability_ = std::move(scripted);
    } else {
      reachability_ = std::make_unique<DesktopReachability>(stage, opts.offline);
    }
    services_.ads = &ads_;
    services_.play = &play_;
    services_.tracking = &tracking_;
    services_.reachability = reachability_.get();
    services_.rating = &rating_;
    // Asked afresh on each call, so the list follows what is on show at that moment. The adverts'
    // names come first and the rating dialog last.
    services_.shown = [this] {
      auto names = ads_.shown();
      if (rating_.onShow()) names.push_back("rateDialog");
      return names;
    };
  }

  PlatformServices& services() override { return services_; }
  std::vector<std::string> takeAdEvents() override { return ads_.takeEvents(); }

  bool answer(const std::string& dialog, const std::string& answer, std::string& error) override {
    if (dialog == "rate") return rating_.answer(answer, error);
    if (dialog == "consent") {
      // Checked first because the call below turns the text into accept or not accept: a misspelt
      // "acept" would otherwise count as a decline.
      if (answer != "accept" && answer != "decline") {
        error = "the consent form has no answer \"" + answer + "\"";
        return false;
      }
      return ads_.answerConsent(answer == "accept", error);
    }
    if (dialog == "ad") {
      if (answer != "close") {
        error = "an advert has no answer \"" + answer + "\"";
        return false;
      }
      return ads_.closeAdvert(error);
    }
    error = "no dialog \"" + dialog + "\"";
    return false;
  }

  void setNetwork(bool up) override {
    // Null when the bundle probes the real network, and the call then does nothing. A windowed
    // bundle with `fixedNet` has a scripted monitor too, so it does follow this.
    if (scripted_) scripted_->setNetwork(up);
  }

 private:
  static AdNetworkOptions adOptions(const ServiceOptions& opts) {
    AdNetworkOptions o;
    o.mode = adNetworkMode(opts.ads);
    o.consentRequired = opts.consentRequired;
    o.houseTitles = opts.houseTitles;
    return o;
  }

  TestAdNetwork ads_;
  DesktopPlayServices play_;
  NoTracking tracking_;
  RatingDialog rating_;
  std::unique_ptr<Reachability> reachability_;
  ScriptedReachability* scripted_ = nullptr;
  PlatformServices services_;
};

}  // namespace

std::unique_ptr<ServiceBundle> makeHeadlessServices(Stage& stage, const ServiceOptions& opts) {
  return std::make_unique<Bundle>(stage, opts, true);
}

std::unique_ptr<ServiceBundle> makeDesktopServices(Stage& stage, const ServiceOptions& opts) {
  return std::make_unique<Bundle>(stage, opts, false);
}

}  // namespace kh

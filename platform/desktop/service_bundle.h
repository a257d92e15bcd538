// The outside services a backend hands to the game, made together: the test ad network with its consent form,
// the play-services and tracking answers, the reachability monitor and the rating dialog. Dialogs and adverts
// are drawn on the stage's overlay layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/platform_services.h"

namespace kh {

class Stage;

class ServiceBundle {
 public:
  virtual ~ServiceBundle() = default;
  virtual PlatformServices& services() = 0;
  // Calls into the advertising layer and its notifications since the last call ("interstitial load", ...).
  virtual std::vector<std::string> takeAdEvents() = 0;
  // Answers the dialog on show: "rate" (rate, later, decline, cancel), "consent" (accept, decline), "ad" (close).
  // False with `error` when no such dialog is on show.
  virtual bool answer(const std::string& dialog, const std::string& answer, std::string& error) = 0;
  // Headless only: what probes answer from now on, followed by a network-change notification.
  virtual void setNetwork(bool up) = 0;
};

struct ServiceOptions {
  bool netUp = true;             // headless: what probes answer at first
  std::string ads = "test";      // test: the test ad network; fail: every load fails; none: unsupported
  bool consentRequired = false;  // the consent status the test network reports
  bool offline = false;          // windowed: report the network as reachable instead of probing
  std::vector<std::string> houseTitles{};  // the other titles the house adverts show
  bool fixedNet = false;         // windowed: probes answer `netUp` instead of probing (--net)
};

// Headless: probes follow the `net` commands; no thread, no network, deterministic.
std::unique_ptr<ServiceBundle> makeHeadlessServices(Stage& stage, const ServiceOptions& opts);
// Windowed: a real probe on a worker thread (or always reachable with `offline`, or the fixed answer of
// `fixedNet`), network-change notifications.
std::unique_ptr<ServiceBundle> makeDesktopServices(Stage& stage, const ServiceOptions& opts);

}  // namespace kh

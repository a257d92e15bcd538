// Reachability monitors. The scripted one (headless) answers what the driver's `net up|down` says, on the
// stage's clock: deterministic, no thread, no network. The desktop one probes the address with libcurl on a
// worker thread per probe (short timeout, checking again periodically) and takes network-change notifications
// from netlink on Linux; with `offline` every probe reports reachable. Results always reach the game through
// the stage's clock, on the display thread.
#pragma once

#include <memory>
#include <string>

#include "runtime/clock.h"
#include "runtime/lifetime.h"
#include "runtime/platform_services.h"

namespace kh {

class Stage;

struct ProbeTiming {
  Millis answer = 50;      // scripted: from start to the first status
  Millis recheck = 10000;  // between checks after the first
};

class ScriptedReachability : public Reachability {
 public:
  ScriptedReachability(Stage& stage, bool up, ProbeTiming timing = {});
  ~ScriptedReachability() override;
  std::shared_ptr<Probe> makeProbe(const std::string& url) override;
  // What probes find from now on; a network-change notification follows at the next turn of the loop.
  void setNetwork(bool up);
  bool networkUp() const { return *up_; }

 private:
  Stage& stage_;
  std::shared_ptr<bool> up_;
  ProbeTiming timing_;
  Lifetime life_;
};

class DesktopReachability : public Reachability {
 public:
  DesktopReachability(Stage& stage, bool offline, ProbeTiming timing = {});
  ~DesktopReachability() override;
  std::shared_ptr<Probe> makeProbe(const std::string& url) override;

 private:
  class NetlinkWatch;
  Stage& stage_;
  bool offline_;
  ProbeTiming timing_;
  std::unique_ptr<NetlinkWatch> netlink_;
  Lifetime life_;
};

}  // namespace kh

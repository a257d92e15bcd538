// The connectivity watch: probes a fixed web address and tells the shell whether to show the no-network
// overlay. Each start and each network change makes a new probe; older probes keep reporting, but only the
// newest probe's state is ever read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/lifetime.h"
#include "runtime/platform_services.h"

namespace kh {

class Stage;

class ConnectivityWatch {
 public:
  ConnectivityWatch(Stage& stage, Reachability* reachability, std::string probeUrl);
  ~ConnectivityWatch();
  ConnectivityWatch(const ConnectivityWatch&) = delete;
  ConnectivityWatch& operator=(const ConnectivityWatch&) = delete;

  // Subscribes to network changes, then starts the first probe.
  void init1();
  // The platform's network-change notification: a new probe.
  void onNetworkChange();
  // Makes and starts a new probe; earlier probes keep reporting.
  void monitorConnection();
  // Any probe's status notification: reads only the newest probe.
  void announceStatus();

  // Called with the newest probe's state on every status notification; the shell shows or hides `netcheck`.
  std::function<void(bool reachable)> onStatus;
  std::size_t probeCount() const { return probes_.size(); }

 private:
  Stage& stage_;
  Reachability* reachability_;
  std::string probeUrl_;
  std::vector<std::shared_ptr<Probe>> probes_;
  Lifetime life_;
};

}  // namespace kh

/*
 * Turns probe notifications into one reachable flag: init1 and network changes both go through
 * monitorConnection, which appends to probes_, and announceStatus reads the last entry.
 */
#include "services/connectivity_watch.h"

#include "runtime/stage.h"

namespace kh {

ConnectivityWatch::ConnectivityWatch(Stage& stage, Reachability* reachability, std::string probeUrl)
    : stage_(stage), reachability_(reachability), probeUrl_(std::move(probeUrl)) {}

ConnectivityWatch::~ConnectivityWatch() {
  // Probes are shared and may outlive this object, so their callbacks are cleared.
  for (auto& p : probes_) p->onStatus = nullptr;
}

void ConnectivityWatch::init1() {
  if (!reachability_) {
    stage_.log("reachability monitor not supported");
    return;
  }
  reachability_->onNetworkChange = life_.guard([this] { onNetworkChange(); });
  monitorConnection();
}

void ConnectivityWatch::onNetworkChange() { monitorConnection(); }

void ConnectivityWatch::monitorConnection() {
  if (!reachability_) return;
  auto probe = reachability_->makeProbe(probeUrl_);
  if (!probe) {
    stage_.log("reachability probe could not be made");
    return;
  }
  probe->onStatus = life_.guard([this] { announceStatus(); });
  // Stored before start(), so a status reported during that call already reads this probe.
  probes_.push_back(probe);
  probe->start();
}

void ConnectivityWatch::announceStatus() {
  if (probes_.empty()) return;
  bool reachable = probes_.back()->available();
  if (onStatus) onStatus(reachable);
}

}  // namespace kh

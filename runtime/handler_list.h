// Handlers armed under keys, run in the order of their keys. A handler may arm and disarm handlers of its own
// list while the list runs: a run takes the handlers armed when it starts, skips one disarmed before its turn,
// runs the one armed under its key at its turn, and leaves a handler armed during the run for the next run.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kh {

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  // Arming the same key again replaces its handler, so it still runs once per run.
  void arm(const std::string& key, Handler h) { handlers_[key] = std::move(h); }
  void disarm(const std::string& key) { handlers_.erase(key); }
  bool armed(const std::string& key) const { return handlers_.count(key) != 0; }
  bool empty() const { return handlers_.empty(); }
  void clear() { handlers_.clear(); }

  void run(Args... args) {
    runWhile([] { return true; }, args...);
  }
  // The same, ending the run as soon as `goOn()` is false before a handler's turn (the owner left its stage).
  template <class GoOn>
  void runWhile(GoOn goOn, Args... args) {
    std::vector<std::string> keys;
    keys.reserve(handlers_.size());
    for (auto& [k, h] : handlers_) keys.push_back(k);
    for (const std::string& k : keys) {
      if (!goOn()) return;
      auto it = handlers_.find(k);
      if (it == handlers_.end()) continue;
      Handler h = it->second;  // the handler may disarm itself while it runs
      h(args...);
    }
  }

 private:
  std::map<std::string, Handler> handlers_;
};

}  // namespace kh

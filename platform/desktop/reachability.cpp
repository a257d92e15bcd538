/*
 * Provides probes that report whether an address can be reached, and monitors that tell the game
 * when the network changes. Scripted probes read a shared flag on stage timers; curl probes and
 * the netlink watch each block on a thread of their own and post what they find to the stage's
 * clock, so callbacks and available_ stay on the display thread. Both kinds of thread are told to
 * stop and then joined before the members they use are destroyed.
 */
#include "platform/desktop/reachability.h"

#include <curl/curl.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "runtime/stage.h"

#ifdef __linux__
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kh {

namespace {

// A probe whose answer comes from a shared flag: the driver's network state, or always true offline.
class ScriptedProbe : public Probe {
 public:
  ScriptedProbe(Stage& stage, std::shared_ptr<const bool> up, ProbeTiming timing)
      : stage_(stage), up_(std::move(up)), timing_(timing) {}
  ~ScriptedProbe() override {
    if (recheck_) stage_.clock().cancel(recheck_);
  }
  // A second call does nothing, so one probe never runs two sets of timers.
  void start() override {
    if (started_) return;
    started_ = true;
    stage_.clock().after(timing_.answer, [this] { check(); }, life_.token());
    recheck_ = stage_.clock().every(timing_.recheck, [this] { check(); }, life_.token());
  }
  bool available() const override { return available_; }

 private:
  void check() {
    // The flag is read only when a check fires, so available() keeps the previous answer until
    // then. onStatus is called after every check, even when the answer is the same.
    available_ = *up_;
    if (onStatus) onStatus();
  }
  Stage& stage_;
  // Shared ownership keeps the flag valid for a probe that outlives the monitor that made it.
  std::shared_ptr<const bool> up_;
  ProbeTiming timing_;
  bool started_ = false;
  bool available_ = false;
  // 0 means no timer has been set, which is what the destructor tests.
  TimerId recheck_ = 0;
  Lifetime life_;
};

// A real probe: one HTTP HEAD request of the address with a short timeout, repeated on a worker thread.
class CurlProbe : public Probe {
 public:
  CurlProbe(Stage& stage, std::string url, ProbeTiming timing)
      : stage_(stage), url_(std::move(url)), timing_(timing) {}
  // stop_ is set under the mutex so the worker can't miss it between testing it and going to
  // sleep. The notify ends a wait between checks, abortCheck ends a request in progress, and the
  // join keeps the members alive until the thread is done.
  ~CurlProbe() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }
  void start() override {
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { run(); });
  }
  bool available() const override { return available_; }

 private:
  // The mutex is released during the request because abortCheck locks it from inside
  // curl_easy_perform, on this same thread; holding it there would deadlock.
  void run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      lock.unlock();
      bool ok = reachable();
      lock.lock();
      // The probe may have been stopped during the request, in which case its result is dropped.
      if (stop_) break;
      stage_.clock().post(life_.guard([this, ok] {
        available_ = ok;
        if (onStatus) onStatus();
      }));
      // Sleeps until the next check is due, but returns at once if stop_ is set before or during
      // the wait.
      wake_.wait_for(lock, std::chrono::milliseconds(timing_.recheck), [this] { return stop_; });
    }
  }
  // libcurl calls this during the transfer, and a nonzero result makes it abort.
  static int abortCheck(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* probe = static_cast<CurlProbe*>(self);
    std::lock_guard lock(probe->mutex_);
    return probe->stop_ ? 1 : 0;
  }
  bool reachable() {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // Keeps libcurl from using signals for its timeouts, which matters because the request runs
    // off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    // This limit covers the whole request, connecting included: after 3 seconds spent connecting,
    // 2 remain for the answer.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    // The progress callback is called only when this is 0, and stopping early depends on it.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlProbe::abortCheck);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    CURLcode res = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Any completed HTTP exchange counts as reachable, a 404 too, since the status code isn't
    // examined.
    return res == CURLE_OK;
  }

  Stage& stage_;
  std::string url_;
  ProbeTiming timing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool available_ = false;  // display thread only
  std::thread worker_;
  Lifetime life_;
};

}  // namespace

ScriptedReachability::ScriptedReachability(Stage& stage, bool up, ProbeTiming timing)
    : stage_(stage), up_(std::make_shared<bool>(up)), timing_(timing) {}

ScriptedReachability::~ScriptedReachability() = default;

// The address is ignored: all probes made here share one flag, so setNetwork affects them
// together.
std::shared_ptr<Probe> ScriptedReachability::makeProbe(const std::string&) {
  return std::make_shared<ScriptedProbe>(stage_, up_, timing_);
}

void ScriptedReachability::setNetwork(bool up) {
  *up_ = up;
  stage_.clock().post(life_.guard([this] {
    if (onNetworkChange) onNetworkChange();
  }));
}

// Listens for link, address and route changes and reports each burst of them once, after a short quiet spell.
class DesktopReachability::NetlinkWatch {
 public:
  // Any failure returns before the thread starts, which leaves running() false for the owner to
  // log.
  explicit NetlinkWatch(std::function<void()> changed) : changed_(std::move(changed)) {
#ifdef __linux__
    sock_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (sock_ < 0) return;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    if (bind(sock_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || stopFd_ < 0) {
      close();
      return;
    }
    worker_ = std::thread([this] { run(); });
#endif
  }
  // Writing to the eventfd makes it readable and so wakes poll even when it waits without limit.
  // The descriptors are closed only after the join, so the thread never polls a closed one.
  ~NetlinkWatch() {
#ifdef __linux__
    if (worker_.joinable()) {
      std::uint64_t one = 1;
      [[maybe_unused]] auto n = write(stopFd_, &one, sizeof one);
      worker_.join();
    }
    close();
#endif
  }
  // The thread stays joinable until the destructor joins it, so this tells whether the watch was
  // set up.
  bool running() const { return worker_.joinable(); }

 private:
#ifdef __linux__
  void run() {
    constexpr int kQuietMs = 500;
    bool pending = false;
    char buf[8192];
    for (;;) {
      pollfd fds[2] = {{sock_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
      // With nothing pending this waits indefinitely; after a message it waits 500 ms for silence.
      // Messages at 0, 200 and 450 ms restart that wait each time and give one report at about 950
      // ms.
      int n = poll(fds, 2, pending ? kQuietMs : -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        return;  // polling failed: no more notifications
      }
      // Checked first, so a stop wins over a burst not yet reported.
      if (fds[1].revents) return;
      if (n == 0) {
        pending = false;
        changed_();
        continue;
      }
      if (fds[0].revents & POLLIN) {
        // Empties the queue without blocking; the contents don't matter, only that something
        // changed.
        while (recv(sock_, buf, sizeof buf, MSG_DONTWAIT) > 0) {
        }
        pending = true;
      } else if (fds[0].revents) {
        return;  // the socket failed: no more notifications
      }
    }
  }
  void close() {
    if (sock_ >= 0) ::close(sock_);
    if (stopFd_ >= 0) ::close(stopFd_);
    sock_ = stopFd_ = -1;
  }
  int sock_ = -1;
  int stopFd_ = -1;
#endif
  // Called on the watch's own thread, so it must not touch display state directly.
  std::function<void()> changed_;
  std::thread worker_;
};

DesktopReachability::DesktopReachability(Stage& stage, bool offline, ProbeTiming timing)
    : stage_(stage), offline_(offline), timing_(timing) {
  if (offline_) return;
  // Not thread-safe: done once on the display thread before any probe runs.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!curlReady) stage_.log("libcurl could not be set up: probes will report unreachable");
  Clock* clock = &stage_.clock();
  // The watch's thread only posts: the guarded notification runs on the display thread.
  auto notify = life_.guard([this] {
    if (onNetworkChange) onNetworkChange();
  });
  netlink_ = std::make_unique<NetlinkWatch>([clock, notify] { clock->post(notify); });
  if (!netlink_->running()) stage_.log("network-change notifications not available");
}

// Stops the watch explicitly because life_ is declared after netlink_ and would otherwise be
// destroyed while the thread was still running.
DesktopReachability::~DesktopReachability() { netlink_.reset(); }

std::shared_ptr<Probe> DesktopReachability::makeProbe(const std::string& url) {
  if (offline_) {
    static const auto always = std::make_shared<const bool>(true);
    return std::make_shared<ScriptedProbe>(stage_, always, timing_);
  }
  return std::make_shared<CurlProbe>(stage_, url, timing_);
}

}  // namespace kh

// The one clock of the game: virtual milliseconds, one-shot and repeating timers, and the main queue onto which
// other threads post their results. Time moves only when the loop advances it, so headless runs are exact.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kh {

using TimerId = std::uint64_t;
using Millis = std::int64_t;

class Clock {
 public:
  using Fn = std::function<void()>;

  Millis now() const { return now_; }

  // Runs `fn` once, `ms` from now. A timer whose `owner` has expired never fires.
  TimerId after(Millis ms, Fn fn, std::weak_ptr<const void> owner = {});
  // Runs `fn` every `ms` (at least 1) until cancelled.
  TimerId every(Millis ms, Fn fn, std::weak_ptr<const void> owner = {});
  void cancel(TimerId id);
  bool pending(TimerId id) const { return timers_.count(id) != 0; }
  // Due time of the earliest pending timer.
  std::optional<Millis> nextDue() const;
  // Fires, one at a time in order of due time then creation, every timer due at or before `t`, moving now()
  // to each one's due time; ends with now() == t. Posted work runs before each timer and at the end.
  void runUntil(Millis t);

  // Thread-safe: queues `fn` to run on the display thread at the next turn of the loop.
  void post(Fn fn);
  // Runs everything posted so far (and whatever that posts in turn).
  void drainPosted();

 private:
  struct Timer {
    Millis due;
    Millis interval;  // 0: one-shot
    Fn fn;
    std::weak_ptr<const void> owner;
    bool owned;
  };
  TimerId add(Millis due, Millis interval, Fn fn, std::weak_ptr<const void> owner);

  Millis now_ = 0;
  TimerId nextId_ = 1;
  std::map<TimerId, Timer> timers_;
  // Ordered by (due, id): the id grows with creation, so equal due times keep creation order.
  std::map<std::pair<Millis, TimerId>, TimerId> order_;
  std::mutex postedMutex_;
  std::vector<Fn> posted_;
};

}  // namespace kh

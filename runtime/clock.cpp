/*
 * Keeps timers in two maps that must agree: timers_ holds them by id, order_ sorts the same ids by
 * due time. add() and cancel() change both, and runUntil() takes the earliest entry, moves now_ to
 * its due time and calls it. Posted functions wait under a mutex and run on the thread that drains
 * them.
 */
#include "runtime/clock.h"

#include <algorithm>

namespace kh {

TimerId Clock::add(Millis due, Millis interval, Fn fn, std::weak_ptr<const void> owner) {
  TimerId id = nextId_++;
  // An owner was given when the weak pointer is not an empty one.
  const std::weak_ptr<const void> none;
  // expired() is true for an empty weak pointer too, so without this flag a timer added with no
  // owner would be dropped instead of fired.
  bool owned = owner.owner_before(none) || none.owner_before(owner);
  timers_.emplace(id, Timer{due, interval, std::move(fn), std::move(owner), owned});
  order_.emplace(std::make_pair(due, id), id);
  return id;
}

TimerId Clock::after(Millis ms, Fn fn, std::weak_ptr<const void> owner) {
  return add(now_ + std::max<Millis>(ms, 0), 0, std::move(fn), std::move(owner));
}

TimerId Clock::every(Millis ms, Fn fn, std::weak_ptr<const void> owner) {
  Millis interval = std::max<Millis>(ms, 1);
  return add(now_ + interval, interval, std::move(fn), std::move(owner));
}

void Clock::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  order_.erase({it->second.due, id});
  timers_.erase(it);
}

std::optional<Millis> Clock::nextDue() const {
  if (order_.empty()) return std::nullopt;
  return order_.begin()->first.first;
}

void Clock::runUntil(Millis t) {
  drainPosted();
  while (!order_.empty() && order_.begin()->first.first <= t) {
    auto [key, id] = *order_.begin();
    order_.erase(order_.begin());
    Timer& timer = timers_.at(id);
    now_ = std::max(now_, key.first);
    if (timer.owned && timer.owner.expired()) {
      timers_.erase(id);
      continue;
    }
    Fn fn;
    if (timer.interval > 0) {
      // Counted from the due time, not from now_, so repeats don't drift. Queued again before fn
      // runs, so that a cancel from inside fn finds the entry in order_.
      timer.due = key.first + timer.interval;
      order_.emplace(std::make_pair(timer.due, id), id);
      fn = timer.fn;  // the timer stays; the copy survives a cancel from inside fn
    } else {
      fn = std::move(timer.fn);
      timers_.erase(id);
    }
    fn();
    drainPosted();
  }
  now_ = std::max(now_, t);
}

void Clock::post(Fn fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Clock::drainPosted() {
  for (;;) {
    std::vector<Fn> batch;
    {
      std::lock_guard lock(postedMutex_);
      if (posted_.empty()) return;
      // Taken out under the lock but run without it: a function that posts again would otherwise
      // lock a mutex its own thread holds.
      batch.swap(posted_);
    }
    for (auto& fn : batch) fn();
  }
}

}  // namespace kh

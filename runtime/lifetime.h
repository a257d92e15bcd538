// One guard for callbacks that may outlive their owner (service notifications, results posted from other threads,
// timers): the owner holds a Lifetime, and a callback it wraps with guard() does nothing once the owner is gone.
#pragma once

#include <memory>
#include <utility>

namespace kh {

class Lifetime {
 public:
  Lifetime() = default;
  // A copy is a new owner, not a second holder of this one's life.
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }

  // `fn`, run only while the owner lives; called with whatever the caller passes.
  template <class Fn>
  auto guard(Fn fn) const {
    return [alive = token(), fn = std::move(fn)](auto&&... args) mutable {
      if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }
  // The token the clock takes for timers that die with their owner.
  std::weak_ptr<const void> token() const { return token_; }
  // Ends what was guarded so far, as if the owner had gone; what is guarded from now on runs again.
  void renew() { token_ = std::make_shared<const int>(0); }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace kh

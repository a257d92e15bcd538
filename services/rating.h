// The game's side of the store rating prompt: every notification is logged, the prompt is offered until the
// player once chooses to rate, and that choice is handed to the shell to store.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/lifetime.h"
#include "runtime/platform_services.h"

namespace kh {

class Stage;

class Rating {
 public:
  Rating(Stage& stage, RatingPrompt* prompt, std::string storeAppId);
  ~Rating();
  Rating(const Rating&) = delete;
  Rating& operator=(const Rating&) = delete;

  // Subscribes to every notification of the prompt; each is logged.
  void subscribe();
  // Offers the prompt: only while `ratingCheck` is false.
  void initRate(bool ratingCheck);

  // The player chose to rate: the shell sets rating_check true and stores it.
  std::function<void()> onRateChosen;

 private:
  Stage& stage_;
  RatingPrompt* prompt_;
  std::string storeAppId_;
  Lifetime life_;
};

}  // namespace kh

// The store rating prompt on the desktop: a dialog on the stage's overlay with rate, later and no thanks. A tap
// outside the card or the back key cancels it; rate opens the game's store page in the browser. Notifications
// are delivered at the next turn of the loop.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/lifetime.h"
#include "runtime/platform_services.h"

namespace kh {

class Stage;

class RatingDialog : public RatingPrompt {
 public:
  explicit RatingDialog(Stage& stage);
  ~RatingDialog() override;

  bool isSupported() const override { return true; }
  void setApplicationId(const std::string& id) override { appId_ = id; }
  void setAutoPrompt(bool on) override { autoPrompt_ = on; }
  // Shows the dialog; while it shows, a second request changes nothing.
  void showRateDialog() override;

  bool onShow() const { return clip_ != nullptr; }
  // "rate", "later", "decline" or "cancel", as the dialog's controls do.
  bool answer(const std::string& choice, std::string& error);
  // The store page that rate opens.
  std::string storePage() const;

 private:
  enum class Choice { Rate, Later, Decline, Cancel };
  void choose(Choice c);
  void notify(std::function<void()> RatingPrompt::*which);

  Stage& stage_;
  std::string appId_;
  bool autoPrompt_ = true;
  ClipPtr clip_;
  bool closedByBack_ = false;  // until the key event that closed it is over
  Lifetime life_;
};

}  // namespace kh

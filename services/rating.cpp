/*
 * Connects the rating prompt's notifications to the log and to onRateChosen, and shows the dialog
 * on request. subscribe should run before initRate, or the dialog's first notifications find no
 * handlers.
 */
#include "services/rating.h"

#include "runtime/stage.h"

namespace kh {

Rating::Rating(Stage& stage, RatingPrompt* prompt, std::string storeAppId)
    : stage_(stage), prompt_(prompt), storeAppId_(std::move(storeAppId)) {}

Rating::~Rating() = default;

void Rating::subscribe() {
  if (!prompt_) {
    stage_.log("rating prompt not supported");
    return;
  }
  // Builds a handler for one fixed line. The text is copied into it because the parameter is gone
  // by the time the handler runs.
  auto logged = [this](std::string line) { return life_.guard([this, line] { stage_.log(line); }); };
  prompt_->onDisplayed = logged("rate dialog displayed");
  prompt_->onCancelled = logged("rate dialog cancelled");
  prompt_->onLater = logged("rate later chosen");
  prompt_->onDecline = logged("rate decline chosen");
  prompt_->onRate = life_.guard([this] {
    stage_.log("rate chosen");
    if (onRateChosen) onRateChosen();
  });
  prompt_->onIdRetrieved =
      life_.guard([this](const std::string& id) { stage_.log("rating application id retrieved: " + id); });
  prompt_->onIdError = life_.guard([this](const ServiceError& e) {
    stage_.log("rating application id error " + std::to_string(e.code) + ": " + e.message);
  });
}

void Rating::initRate(bool ratingCheck) {
  if (ratingCheck) return;
  if (!prompt_ || !prompt_->isSupported()) {
    stage_.log("rating prompt not supported");
    return;
  }
  // The identifier and the automatic-prompt setting are given before the dialog is shown.
  prompt_->setApplicationId(storeAppId_);
  prompt_->setAutoPrompt(false);
  prompt_->showRateDialog();
}

}  // namespace kh

/*
 * Runs one rating dialog at a time: showRateDialog builds the clip and arms its controls, and
 * buttons, back key and scripted answers all end in choose, which takes the dialog down and queues
 * the matching notification. A non-null clip_ is what marks the dialog as open.
 */
#include "platform/desktop/rating_dialog.h"

#include "platform/desktop/overlay_art.h"
#include "runtime/stage.h"

namespace kh {

namespace {
// Names the key handler, so adding and removing it must use the same string.
constexpr const char* kBackKey = "rateDialog";
}

RatingDialog::RatingDialog(Stage& stage) : stage_(stage) {}

// Takes an open dialog down without reporting any choice.
RatingDialog::~RatingDialog() {
  if (!clip_) return;
  stage_.offKeyDown(kBackKey);
  clip_->removeFromParent();
}

std::string RatingDialog::storePage() const {
  return "https://play.google.com/store/apps/details?id=" + appId_;
}

void RatingDialog::showRateDialog() {
  // The back key that closed the dialog reaches the game too; the game's offer in answer to it is not a new one.
  if (clip_ || closedByBack_) return;
  clip_ = overlay_art::rateDialog();
  stage_.overlay().addChild(clip_);
  const std::pair<const char*, Choice> buttons[] = {
      {"rate_btn", Choice::Rate}, {"later_btn", Choice::Later}, {"decline_btn", Choice::Decline}};
  for (auto [name, choice] : buttons)
    if (Clip* b = clip_->findDeep(name))
      b->on(PointerEv::Click, "choose", [this, choice = choice](PointerEvent&) { choose(choice); });
  if (Clip* shade = clip_->child("shade"))
    shade->on(PointerEv::Press, "cancel", [this](PointerEvent&) { choose(Choice::Cancel); });
  stage_.onKeyDown(kBackKey, [this](KeyEvent& e) {
    if (e.key != Key::Back) return;
    e.preventDefault();
    // Set before choose clears clip_, because from then on only this flag stops a new dialog from
    // opening during the same key event. The posted call lifts it on a later turn.
    closedByBack_ = true;
    stage_.clock().post(life_.guard([this] { closedByBack_ = false; }));
    choose(Choice::Cancel);
  });
  stage_.markDirty();
  notify(&RatingPrompt::onDisplayed);
}

// Goes through choose just as a tap does. It returns false and fills `error` when no dialog is
// open or the word is unknown, and leaves the dialog as it is.
bool RatingDialog::answer(const std::string& choice, std::string& error) {
  if (!clip_) {
    error = "no rating dialog on show";
    return false;
  }
  if (choice == "rate") choose(Choice::Rate);
  else if (choice == "later") choose(Choice::Later);
  else if (choice == "decline") choose(Choice::Decline);
  else if (choice == "cancel") choose(Choice::Cancel);
  else {
    error = "the rating dialog has no answer \"" + choice + "\"";
    return false;
  }
  return true;
}

// Moving clip_ out first makes onShow false at once and turns a second choice into a no-op, so one
// dialog gives one answer.
void RatingDialog::choose(Choice c) {
  if (!clip_) return;
  // Held until the handler that called us has returned.
  ClipPtr clip = std::move(clip_);
  clip->removeFromParent();
  stage_.offKeyDown(kBackKey);
  stage_.markDirty();
  switch (c) {
    case Choice::Rate:
      stage_.platform().openUrl(storePage());
      notify(&RatingPrompt::onRate);
      break;
    case Choice::Later: notify(&RatingPrompt::onLater); break;
    case Choice::Decline: notify(&RatingPrompt::onDecline); break;
    case Choice::Cancel: notify(&RatingPrompt::onCancelled); break;
  }
}

// The member pointer is resolved when the posted call runs, so the callback used is the one set at
// that moment; an empty one is skipped.
void RatingDialog::notify(std::function<void()> RatingPrompt::*which) {
  stage_.clock().post(life_.guard([this, which] {
    if (this->*which) (this->*which)();
  }));
}

}  // namespace kh

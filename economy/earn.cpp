/*
 * Builds the clips through which the player earns coins, and pays the rewards into the wallet. The
 * panels must be built first, since later methods reach their parts through the kept pointers by
 * path, such as card.close_bt. openEarn arms the rows; a press on the gift row leads through
 * rowPressed, doGiftBoxAction and spinOpen to the wheel's last frame, where endspin stores the day
 * and pays. Videos, shares and the puzzle banner enter elsewhere, but their payments also pass
 * through earnCoins. The wallet's account is the shared state, which checkMyAllOffer turns into
 * the rows' looks.
 */
#include "economy/earn.h"

#include <array>

#include "economy/economy.h"
#include "economy/panel_parts.h"
#include "runtime/stage.h"
#include "services/ads.h"
#include "services/publishing.h"
#include "ui/kit.h"

namespace kh {

namespace {

using parts::RowLook;
using Right = RowLook::Right;

// The number n ties an offer together: it names the row clip (3 gives mc3), picks its place in
// rowPlace and its flag in checkMyAllOffer. The open look goes on the row's frame 1 and the taken
// look on frame 2.
struct Offer {
  int n;
  RowLook open, taken;
};

// The offer rows, with the place of each in the earn card (top-left corners).
const std::array<Offer, 5>& offers() {
  static const std::array<Offer, 5> list = {{
      {1, {"btn_spin.svg", "Daily gift", "One spin a day", Right::Reward, "+10"},
       {"btn_spin.svg", "Daily gift", "Taken today", Right::Check, ""}},
      {3, {"star.svg", "Share on Facebook", "Tell your friends", Right::Reward, "+5"},
       {"star.svg", "Share on Facebook", "Shared, thank you", Right::Check, ""}},
      {4, {"star.svg", "Invite on Facebook", "Invite your friends", Right::Reward, "+5"},
       {"star.svg", "Invite on Facebook", "Invited, thank you", Right::Check, ""}},
      {10, {"star.svg", "Share on Twitter", "Post about the game", Right::Reward, "+5"},
       {"star.svg", "Share on Twitter", "Shared, thank you", Right::Check, ""}},
      {11, {"star.svg", "Share the game", "Send it to a friend", Right::Reward, "+5"},
       {"star.svg", "Share the game", "Shared, thank you", Right::Check, ""}},
  }};
  return list;
}

Point rowPlace(int n) {
  switch (n) {
    case 1: return {-297, -62};
    case 3: return {-297, 10};
    case 4: return {7, 10};
    case 10: return {-297, 82};
    case 11: return {7, 82};
    default: return {7, -62};  // the rewarded-video row
  }
}

// Where the wheel stands on each frame: at rest on 1, then slowing to a stop on 11, a wedge under the pointer.
// The wheel's colours repeat every half turn, so each frame's step stays under a quarter turn: a bigger one would
// look like a small turn, or a turn backwards, and the spin would not read as one.
double wheelAngle(int frame) {
  // One step for each move between frames, so the table needs kWheelFrames - 1 entries. Frame 1
  // gives 0, frame 2 gives 88, frame 3 gives 88 + 83 = 171 and frame 11 gives 540. That is one and
  // a half turns, which looks the same as 0, so the next spin can start from frame 2 without a
  // visible jump.
  static constexpr double kSteps[] = {88, 83, 77, 70, 62, 53, 43, 32, 21, 11};  // 540 degrees: twelve wedges
  double angle = 0;
  // The second condition stops at the end of the table: a frame past 11 keeps the angle of 540.
  for (int f = 2; f <= frame && f - 2 < static_cast<int>(std::size(kSteps)); ++f) angle += kSteps[f - 2];
  return angle;
}

// The four other titles, in the order of the store-page settings.

}  // namespace

Earn::Earn(Economy& economy, Ads& ads) : economy_(economy), ads_(ads) {}

Earn::~Earn() = default;

ClipPtr Earn::buildEarnPanel() {
  auto [c, card, body] = kit::dialog("earn", kit::PanelSize::Wide, "Earn coins");
  card->addChild(kit::at(economy_.wallet().display("coins"), -80, -120));
  for (const Offer& o : offers()) {
    auto row = std::make_shared<Clip>("OfferRow", 2);
    row->setName("mc" + std::to_string(o.n));
    row->stop();
    // Only row 1 gets the hand cursor, in step with rowPressed, which ignores the other numbers.
    row->setHandCursor(o.n == 1);
    RowLook open = o.open, taken = o.taken;
    row->place({.from = 1, .to = 1, .name = "face", .make = [open] { return parts::rowFace("face", open); }});
    row->place({.from = 2, .to = 2, .name = "face", .make = [taken] { return parts::rowFace("face", taken); }});
    Point place = rowPlace(o.n);
    card->addChild(kit::at(row, place.x, place.y));
  }
  // The rewarded-video clip, placed here as the row "watch a video".
  Point place = rowPlace(0);
  auto video = kit::group("videoReward", place.x, place.y);
  auto button = parts::rowFace("reward_btn", {"btn_video.svg", "Watch a video", "A short advert pays", Right::Reward,
                                              "+" + std::to_string(kVideoPrize)});
  button->setHandCursor(true);
  // This button is armed once, at build time, while the offer rows get their press handlers in
  // openEarn.
  button->on(PointerEv::Click, "reward", [this](PointerEvent&) { rewardVideo(); });
  video->addChild(button);
  card->addChild(video);
  card->addChild(kit::closeButton("close_bt", kit::PanelSize::Wide));

  // The notice is a child of the earn panel's root, not of its card, which is why giftNotice looks
  // it up directly under earn_.
  auto notice = kit::dialog("giftnotget", kit::PanelSize::Small, "Gift taken", 0.35);
  Rect text = notice.body;
  notice.card->addChild(kit::label("message", {text.x + 14, text.y + 16, text.w - 28, 80},
                                   "You have spun the wheel today. Come back tomorrow for another gift.", 18,
                                   kit::color::outline, TextArt::Align::Center, false));
  notice.card->addChild(kit::closeButton("close_bt", kit::PanelSize::Small));
  notice.root->setVisible(false);
  c->addChild(notice.root);

  c->setVisible(false);
  earn_ = c;
  return c;
}

ClipPtr Earn::buildSpinPanel() {
  auto [c, card, body] = kit::dialog("spinPanel", kit::PanelSize::Wide, "Daily gift", 0.45);
  auto wheel = std::make_shared<Clip>("SpinWheel", kWheelFrames);
  wheel->setName("spinbt");
  wheel->setHandCursor(true);
  wheel->stop();
  // Turned about the centre of the drawn wheel, which sits 3 units above the middle of its file.
  Clip* face = wheel->addChild(kit::picture("wheel", "spin_wheel.svg", 240, 240, true));
  // The box runs from -117 to 123, so its middle lies at y = 3 and the drawn wheel's centre, 3
  // units higher, falls on the origin that setRotation turns about. With an even -120 the wheel
  // would wobble as it spins.
  face->setArt(std::make_shared<SvgArt>(kit::path("spin_wheel.svg"), Rect{-120, -117, 240, 240}));
  for (int f = 1; f <= kWheelFrames; ++f) wheel->setFrameScript(f, [face, f] { face->setRotation(wheelAngle(f)); });
  // The script below is stored in the wheel itself, so it holds a plain pointer; a shared one
  // would make the wheel own itself and never be freed.
  Clip* w = wheel.get();
  // The last frame ends the spin. It sets the final angle itself, so it does not rely on the
  // loop's script for this frame, and stops the wheel before the prize is paid.
  wheel->setFrameScript(kWheelFrames, [this, w, face] {
    face->setRotation(wheelAngle(kWheelFrames));
    w->stop();
    spincloseadd();
    endspin();
  });
  card->addChild(kit::at(wheel, -140, 28));
  card->addChild(kit::at(kit::picture("pointer", "spin_pointer.svg", 48, 56), -164, -108));
  card->addChild(kit::label("msg", {20, -70, 270, 130}, "", 21, kit::color::ink, TextArt::Align::Center));
  card->addChild(kit::at(kit::picture("prize", "coin.svg", 60, 60), 92, 66));
  card->addChild(kit::label("prize_txt", {156, 76, 90, 40}, "+" + std::to_string(kSpinPrize), 30, kit::color::ink,
                            TextArt::Align::Left));
  card->addChild(kit::closeButton("close_bt", kit::PanelSize::Wide));
  c->setVisible(false);
  spin_ = c;
  return c;
}

ClipPtr Earn::buildAnnouncement() {
  auto c = kit::group("puzzleearnIns");
  c->addChild(kit::box("strip", {230, 0, 340, 50}, kit::color::ink, 22, kit::color::amber, 3));
  c->addChild(kit::at(kit::picture("coin", "coin.svg", 36, 36), 246, 6));
  c->addChild(kit::label("txt", {288, 9, 270, 30}, "Puzzle solved! +" + std::to_string(kPuzzlePrize) + " coins", 20,
                         kit::color::cream, TextArt::Align::Left));
  // The strip is 50 high, so parked at -70 it spans -70 to -20, wholly above the top edge;
  // coin_fun slides it down to 25.
  c->setPos(0, kBannerParkedY);
  banner_ = c;
  return c;
}

ClipPtr Earn::buildMoreGamesPanel() {
  auto [c, card, body] = kit::dialog("moregamespanel", kit::PanelSize::Wide, "More games");
  const Publishing& s = economy_.shell().publishing();
  for (int i = 0; i < 4; ++i) {
    auto b = parts::rowFace("store_bt" + std::to_string(i + 1),
                            {"btn_store.svg", s.otherTitles[i], "Another escape, free in the store", Right::None, ""});
    b->setHandCursor(true);
    // Even indexes go in the left column and odd ones in the right, two to a line: index 2 lands
    // at (-297, 20) and index 3 at (7, 20).
    b->setPos(i % 2 ? 7 : -297, i < 2 ? -70 : 20);
    // The handler keeps its own copy of the address, as the loop's variables are gone by the time
    // of a press.
    std::string url = s.moreGamesPages[i];
    b->on(PointerEv::Press, "store", [this, url](PointerEvent&) {
      economy_.shell().stage().platform().openUrl(url);
    });
    card->addChild(b);
  }
  card->addChild(kit::label("note", {-280, 112, 560, 40}, "Each opens its page in the store.", 17,
                            kit::color::outline, TextArt::Align::Center, false));
  Clip* close = card->addChild(kit::closeButton("close_bt", kit::PanelSize::Wide));
  close->on(PointerEv::Press, "close", [this](PointerEvent&) { showMoreGames(false); });
  // The panel hides itself when it first shows its frame 1.
  Clip* raw = c.get();
  c->setFrameScript(1, [raw] { raw->setVisible(false); });
  moreGames_ = c;
  return c;
}

ClipPtr Earn::buildMoreGamesOpener() {
  auto b = kit::iconButton("moregames_btn", "btn_store.svg");
  b->addChild(kit::label("caption", {-60, 34, 120, 22}, "Other games", 15, kit::color::cream));
  b->on(PointerEv::Press, "open", [this](PointerEvent&) { showMoreGames(true); });
  return b;
}

void Earn::showMoreGames(bool on) {
  if (moreGames_) moreGames_->setVisible(on);
}

Clip* Earn::giftNotice() const { return earn_ ? earn_->child("giftnotget") : nullptr; }

// The gift is open whenever the stored day differs from today's; endspin closes it by storing
// today.
bool Earn::giftAvailable() const { return economy_.wallet().account().giftDay != economy_.shell().today(); }

// Brings the rows and the balance up to date before the panel is shown, then arms its controls.
// Does nothing until buildEarnPanel has run.
void Earn::openEarn() {
  if (!earn_) return;
  checkMyAllOffer();
  economy_.wallet().showBalance();
  earn_->setVisible(true);
  if (Clip* close = earn_->find("card.close_bt"))
    close->on(PointerEv::Press, "close_btfun", [this](PointerEvent&) { close_btfun(); });
  for (const Offer& o : offers())
    if (Clip* row = earn_->find("card.mc" + std::to_string(o.n))) {
      // Read back from the clip's name, so mc10 gives 10, the same number as the offer's.
      int n = row->nameNumber();
      row->on(PointerEv::Press, "row", [this, n](PointerEvent&) { rowPressed(n); });
    }
}

// On the level-select page the level buttons and the balance are refreshed too, as coins may have
// been earned meanwhile. hideEarn stays separate because the level-select set-up hides the panel
// and then calls readdfun itself.
void Earn::close_btfun() {
  hideEarn();
  if (economy_.shell().pageOnShow() == ShellView::Page::LevelSelect) economy_.readdfun();
}

void Earn::hideEarn() {
  if (earn_) earn_->setVisible(false);
}

// Frame 2 is the taken look and frame 1 the open one: with giftDay equal to today, row 1 goes to
// frame 2.
void Earn::checkMyAllOffer() {
  ShellView::Page page = economy_.shell().pageOnShow();
  if (!earn_ || (page != ShellView::Page::Game && page != ShellView::Page::LevelSelect)) return;
  const Account& p = economy_.wallet().account();
  const std::pair<int, bool> taken[] = {{1, !giftAvailable()},
                                        {3, p.isFacebookAvaiable},
                                        {4, p.isFacebookAvaiable1},
                                        {10, p.isTwitterAvaiable},
                                        {11, p.commanShare}};
  for (auto [n, yes] : taken)
    if (Clip* row = earn_->find("card.mc" + std::to_string(n))) row->gotoAndStop(yes ? 2 : 1);
}

void Earn::rowPressed(int n) {
  if (n != 1) return;
  if (giftAvailable()) {
    doGiftBoxAction();
    return;
  }
  Clip* notice = giftNotice();
  if (!notice) return;
  notice->setVisible(true);
  if (Clip* close = notice->find("card.close_bt")) {
    Clip* raw = close;
    close->on(PointerEv::Press, "close", [notice, raw](PointerEvent&) {
      notice->setVisible(false);
      // Removing the handler comes last, since it may destroy this very lambda along with the
      // pointers it captured.
      raw->off(PointerEv::Press, "close");
    });
  }
}

// Arms the wheel anew at each opening, because spinOpen disarms it and endspin leaves it so.
// rowPressed comes here only while the gift is available, which keeps the wheel to one spin a day.
void Earn::doGiftBoxAction() {
  if (!spin_) return;
  spin_->setVisible(true);
  if (Clip* msg = spin_->find("card.msg"))
    msg->setText("Tap the wheel to spin. Every spin wins " + std::to_string(kSpinPrize) + " coins!");
  if (Clip* close = spin_->find("card.close_bt"))
    close->on(PointerEv::Press, "spinclose_btfun1", [this](PointerEvent&) { spinclose_btfun1(); });
  if (Clip* wheel = spin_->find("card.spinbt"))
    wheel->on(PointerEv::Press, "spinOpen", [this](PointerEvent&) { spinOpen(); });
}

void Earn::spinOpen() {
  Clip* wheel = spin_ ? spin_->find("card.spinbt") : nullptr;
  if (!wheel) return;
  // Frame 1 is the rest position, so play starts at 2 and runs on to the script of the last frame.
  wheel->gotoAndPlay(2);
  // Locked while the wheel turns: neither closed nor spun again.
  if (Clip* close = spin_->find("card.close_bt")) {
    close->off(PointerEv::Press, "spinclose_btfun1");
    close->setAlpha(0.5);
  }
  wheel->off(PointerEv::Press, "spinOpen");
  if (Clip* msg = spin_->find("card.msg")) msg->setText("Good luck!");
}

// Undoes spinOpen's lock on the close control only; the wheel stays disarmed.
void Earn::spincloseadd() {
  if (Clip* close = spin_ ? spin_->find("card.close_bt") : nullptr) {
    close->on(PointerEv::Press, "spinclose_btfun1", [this](PointerEvent&) { spinclose_btfun1(); });
    close->setAlpha(1);
  }
}

void Earn::endspin() {
  // The day must be stored before checkMyAllOffer runs, as that asks giftAvailable which look row
  // 1 should have.
  economy_.wallet().account().giftDay = economy_.shell().today();
  economy_.wallet().writeProgress();
  earnCoins(kSpinPrize);
  checkMyAllOffer();
  spincloseadd();
  if (Clip* msg = spin_ ? spin_->find("card.msg") : nullptr)
    msg->setText("You won " + std::to_string(kSpinPrize) + " coins! Come back tomorrow for another spin.");
}

void Earn::spinclose_btfun1() {
  if (spin_) spin_->setVisible(false);
}

void Earn::rewardVideo() {
  // The callback captures this, so it is wrapped by life_, a member that ends with this object.
  ads_.requestRewarded(life_.guard([this](int amount, const std::string& type) { onReward(amount, type); }));
}

void Earn::onReward(int, const std::string&) {
  // The network's amount and type are only logged (by the advertising layer); a video always pays the same.
  earnCoins(kVideoPrize);
}

void Earn::earnCoins(int coins) { economy_.wallet().earn(coins); }

// Needs the banner to be built: without it the method returns before paying. The coins are paid at
// once, while the banner takes 500 ms to slide in, waits 3000 and takes 500 to slide out.
void Earn::coin_fun() {
  if (!banner_) return;
  Tweens& tweens = economy_.shell().stage().tweens();
  // The timeout is kept by the banner, so its callback holds a weak pointer and checks it, rather
  // than keeping the banner alive.
  std::weak_ptr<Clip> weak = banner_;
  tweens.start(banner_, TweenProp::Y, kBannerShownY, 500, Ease::OutQuad, [this, weak] {
    auto banner = weak.lock();
    if (!banner) return;
    banner->setTimeout(3000, [this, weak] {
      if (auto b = weak.lock()) economy_.shell().stage().tweens().start(b, TweenProp::Y, kBannerParkedY, 500, Ease::InQuad);
    });
  });
  earnCoins(kPuzzlePrize);
}

void Earn::watchVideoSuccess() { earnCoins(kFullVideoPrize); }

// The references point into the wallet's account, so both fields are set before writeProgress
// saves it and before checkMyAllOffer reads the flag.
void Earn::share(bool& flag, double& day) {
  flag = true;
  day = economy_.shell().today();
  earnCoins(kSharePrize);
  economy_.wallet().writeProgress();
  checkMyAllOffer();
}

void Earn::FBShareSuccess() {
  Account& a = economy_.wallet().account();
  share(a.isFacebookAvaiable, a.lastFbShare);
}
void Earn::FBShareSuccess2() {
  Account& a = economy_.wallet().account();
  share(a.isFacebookAvaiable1, a.lastFbInvite);
}
// In spite of its name this one marks the Twitter offer, row 10; the Facebook invitation, row 4,
// is FBShareSuccess2.
void Earn::FBShareSuccess1() {
  Account& a = economy_.wallet().account();
  share(a.isTwitterAvaiable, a.lastTwShare);
}

// Each operation answers to two names, and doFacebookAction1 therefore also reaches the Twitter
// offer. An unknown name changes nothing and gives false.
bool Earn::runAction(const std::string& name) {
  if (name == "coin_fun") coin_fun();
  else if (name == "watchVideoSuccess" || name == "fullyWatchVideoFunction") watchVideoSuccess();
  else if (name == "FBShareSuccess" || name == "doFacebookAction") FBShareSuccess();
  else if (name == "FBShareSuccess2" || name == "doFacebookAction2") FBShareSuccess2();
  else if (name == "FBShareSuccess1" || name == "doFacebookAction1") FBShareSuccess1();
  else return false;
  return true;
}

}  // namespace kh

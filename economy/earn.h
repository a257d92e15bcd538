// Earning coins: the earn panel `earn` with its offer rows and the rewarded-video row, the notice `giftnotget`,
// the daily spin `spinPanel` (once per day of the month, 10 coins), rewarded videos (10 coins, whatever the
// network reports), the reward operations offered to other components with the announcement banner
// `puzzleearnIns`, and the more-games panel with its opener and four store buttons.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/lifetime.h"

namespace kh {

class Economy;
class Ads;

class Earn {
 public:
  static constexpr int kSpinPrize = 10;
  static constexpr int kVideoPrize = 10;
  static constexpr int kPuzzlePrize = 5;
  static constexpr int kSharePrize = 5;
  static constexpr int kFullVideoPrize = 40;
  // The wheel rests on frame 1 and turns through frames 2 to 11.
  static constexpr int kWheelFrames = 11;
  // The announcement banner's shown and parked heights, in shell coordinates.
  static constexpr double kBannerShownY = 25, kBannerParkedY = -70;

  Earn(Economy& economy, Ads& ads);
  ~Earn();

  // Shell panels, each hidden or parked at first.
  ClipPtr buildEarnPanel();
  ClipPtr buildSpinPanel();
  ClipPtr buildAnnouncement();
  ClipPtr buildMoreGamesPanel();
  // The more-games opener for the title page; a press shows the panel.
  ClipPtr buildMoreGamesOpener();

  void openEarn();
  // Press on the earn panel's close control.
  void close_btfun();
  void hideEarn();
  // Sets the rows' frames from today's gift and the share offers (on the level-select and game pages only).
  void checkMyAllOffer();
  // A press on row `mc`N.
  void rowPressed(int n);
  bool giftAvailable() const;

  // The daily spin.
  void doGiftBoxAction();
  void spinOpen();
  void spincloseadd();
  void endspin();
  void spinclose_btfun1();

  // Click on `reward_btn`: one fresh rewarded advert; its reward pays kVideoPrize.
  void rewardVideo();
  void onReward(int amount, const std::string& type);

  // Reward operations offered to other components.
  void coin_fun();
  void watchVideoSuccess();
  void FBShareSuccess();
  void FBShareSuccess1();
  void FBShareSuccess2();
  // The action names that reach them: the operations' own names, fullyWatchVideoFunction, doFacebookAction,
  // doFacebookAction1 and doFacebookAction2. False for any other name.
  bool runAction(const std::string& name);

  Clip* earnPanel() const { return earn_.get(); }
  Clip* spinPanel() const { return spin_.get(); }
  Clip* announcement() const { return banner_.get(); }
  Clip* moreGamesPanel() const { return moreGames_.get(); }
  Clip* giftNotice() const;

 private:
  void earnCoins(int coins);
  void share(bool& flag, double& day);
  void showMoreGames(bool on);

  Economy& economy_;
  Ads& ads_;
  ClipPtr earn_;
  ClipPtr spin_;
  ClipPtr banner_;
  ClipPtr moreGames_;
  Lifetime life_;
};

}  // namespace kh

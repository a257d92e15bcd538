// Coins and levels: the wallet (balance, spending, earning, displays), the level-select page with its six level
// buttons and their prices, and the earn panel that the level select and the help panels open.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "economy/shell_view.h"
#include "economy/wallet.h"
#include "runtime/clip.h"

namespace kh {

class Ads;
class Hints;
class Walkthrough;
class Earn;

class Economy {
 public:
  // Level prices by level number; entry 0 unused.
  static constexpr std::array<int, 7> checkCoinsOpen = {0, 0, 0, 0, 0, 0, 0};

  // `account` is the shell's profile, written through `write`; `ads` serves the rewarded videos.
  Economy(ShellView& shell, Account& account, Wallet::Writer write, Ads& ads);
  ~Economy();

  ShellView& shell() { return shell_; }
  Wallet& wallet() { return wallet_; }

  // The level-select page, and the earn panel that lies above every page.
  ClipPtr buildLevelPage();
  ClipPtr buildEarnPanel();
  // The game page's buy dialogs for hints and walkthroughs, with their coin displays; hidden at first.
  ClipPtr buildHintBox();
  ClipPtr buildWalkPanel();
  Clip* earnPanel() const;
  // The help and earn panels: hints, walkthroughs, the earn panel with the daily spin and the rewards.
  Hints& hints() { return *hints_; }
  Walkthrough& walkthrough() { return *walk_; }
  Earn& earn() { return *earn_; }

  // The level-select set-up, run by the page's entry script after it has stopped all sound.
  void levelSelectSetup();
  // Sets the level buttons' looks from the profile, arms them, and shows the balance.
  void readdfun();
  // A click on level button `S`N.
  void continuefun(Clip& button);
  // Whether the hint panel holds a hint page for a scene label of the current level.
  bool hintcheckfun(const std::string& label);

  void openEarn();
  void close_btfun();
  void hideEarn();

 private:
  Clip* levelButton(int n) const;
  Clip* levelPage() const;

  ShellView& shell_;
  Wallet wallet_;
  std::unique_ptr<Hints> hints_;
  std::unique_ptr<Walkthrough> walk_;
  std::unique_ptr<Earn> earn_;
};

}  // namespace kh

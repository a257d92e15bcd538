// The profile fields the economy owns: the balance, the hints and walkthroughs bought, the levels opened, the day of
// the last spin and the share offers taken. The shell's profile holds them and stores them with its own.
#pragma once

#include <array>
#include <limits>

#include "contract/level_buttons.h"
#include "runtime/value.h"

namespace kh {

struct Account {
  // Per-level fields exist for levels 1 to 30; the game writes 1 to 6 only.
  static constexpr int kReadLevels = 30;
  static constexpr int kLevels = kLevelButtons;
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  double coinPoint = 10;
  double mycoinvar = 0;
  // Entry 0 the empty text; entry L a list indexed by hint-page frame, element 0 the empty text, holes elsewhere.
  Value hintarr = defaultHintarr();
  double giftDay = 1;
  double lastFbShare = kNaN;
  double lastFbInvite = kNaN;
  double lastTwShare = kNaN;
  double lastcommanShare = kNaN;
  // Indexed by level number; index 0 unused.
  std::array<bool, kReadLevels + 1> Walkthrough_{};
  std::array<bool, kReadLevels + 1> levelopen_ = defaultOpen();
  bool isFacebookAvaiable = false;
  bool isFacebookAvaiable1 = false;
  bool isTwitterAvaiable = false;
  bool commanShare = false;

  static Value defaultHintarr();
  static std::array<bool, kReadLevels + 1> defaultOpen();
};

}  // namespace kh

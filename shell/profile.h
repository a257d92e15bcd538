// The player profile: every key of the store "room1" as a typed field with its default, the load that reads
// them back in a fixed order, and the two save routines that write them and commit.
#pragma once

#include <array>
#include <limits>
#include <string>

#include "runtime/services.h"
#include "runtime/value.h"

namespace kh {

class Store;

struct Profile {
  // Per-level fields exist for levels 1 to 30; the game writes 1 to 6 only.
  static constexpr int kReadLevels = 30;
  static constexpr int kLevels = 6;
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The largest balance a stored profile may hold; anything above it is damage, not coins earned.
  static constexpr double kMaxCoins = std::numeric_limits<int>::max();

  double coinPoint = 10;
  double mycoinvar = 0;
  double Index = 2;
  bool rating_check = false;
  // Entry 0 the empty text; entry L a list indexed by hint-page frame, element 0 the empty text, holes elsewhere.
  Value hintarr = defaultHintarr();
  double giftDay = 1;
  double lastFbShare = kNaN;
  double lastFbInvite = kNaN;
  double lastTwShare = kNaN;
  double lastcommanShare = kNaN;
  // Indexed by level number; index 0 unused.
  std::array<bool, kReadLevels + 1> Walkthrough_{};
  std::array<bool, kReadLevels + 1> levelCompletedPoints_{};
  std::array<bool, kReadLevels + 1> levelopen_ = defaultOpen();
  bool isFacebookAvaiable = false;
  bool isFacebookAvaiable1 = false;
  bool isTwitterAvaiable = false;
  bool commanShare = false;

  static Value defaultHintarr();
  static std::array<bool, kReadLevels + 1> defaultOpen();

  // Reads every key; a key that is absent, undefined, null or of the wrong type keeps its default (logged), and so
  // does a balance that is not a whole number from 0 to kMaxCoins.
  void load(const Store& store, const LogFn& log);
  // The balance and rating keys, then commit.
  void storeobject(Store& store) const;
  // The progress keys of levels 1 to 6, then commit.
  void storeobject1(Store& store) const;
};

}  // namespace kh

// The player profile: every key of the store "room1" as a typed field with its default, the load that reads
// them back in a fixed order, and the two save routines that write them and commit.
#pragma once

#include <array>
#include <limits>
#include <string>

#include "economy/account.h"
#include "runtime/services.h"

namespace kh {

class Store;

// The economy's fields (the balance, what was bought, opened and taken) come from its `Account`; the shell's own
// follow.
struct Profile : Account {
  // The largest balance a stored profile may hold; anything above it is damage, not coins earned.
  static constexpr double kMaxCoins = std::numeric_limits<int>::max();

  double Index = 2;
  bool rating_check = false;
  std::array<bool, kReadLevels + 1> levelCompletedPoints_{};

  // Reads every key; a key that is absent, undefined, null or of the wrong type keeps its default (logged), and so
  // does a balance that is not a whole number from 0 to kMaxCoins.
  void load(const Store& store, const LogFn& log);
  // The balance and rating keys, then commit.
  void storeobject(Store& store) const;
  // The progress keys of levels 1 to 6, then commit.
  void storeobject1(Store& store) const;
};

}  // namespace kh

// The wallet: the coin balance, the one path by which anything is paid for (check, subtract, mark, write, refresh
// every display), earning, and the balance displays that follow the balance wherever they stand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/account.h"
#include "runtime/clip.h"

namespace kh {

class Wallet {
 public:
  // How the profile is written: its balance keys, and its progress keys (what was bought, opened and taken).
  struct Writer {
    std::function<void()> balance;
    std::function<void()> progress;
  };

  Wallet(Account& account, Writer write);

  double balance() const { return account_.coinPoint; }
  bool covers(int price) const { return account_.coinPoint >= price; }

  // Pays `price` when the balance covers it: subtracts it, lets `mark` record the purchase, writes the profile and
  // refreshes every display. False, and nothing changed, when the balance is short; it never falls below 0.
  bool spend(int price, const std::function<void(Account&)>& mark = {});
  // Adds `coins`, then refreshes every display and stores the balance.
  void earn(int coins);
  // Writes the balance into every balance display, then stores it.
  void Updatefun();
  // Writes the balance into every balance display.
  void showBalance() const;

  // A balance display named `name` (a coin and the number `totalcoins`), kept up to date while it lives.
  ClipPtr display(const std::string& name);

  // The profile fields the economy owns, and the write of their progress keys.
  Account& account() { return account_; }
  const Account& account() const { return account_; }
  void writeProgress() const;

 private:
  Account& account_;
  Writer write_;
  mutable std::vector<std::weak_ptr<Clip>> displays_;
};

}  // namespace kh

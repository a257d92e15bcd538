/*
 * Changes the coin balance held in the Account and keeps the displays it has handed out in step.
 * Both spend and earn end in Updatefun, which refreshes the displays and calls the balance writer;
 * spend calls the progress writer before that.
 */
#include "economy/wallet.h"

#include <algorithm>

#include "ui/kit.h"

namespace kh {

Value Account::defaultHintarr() {
  std::vector<Value> items;
  items.emplace_back("");
  for (int l = 1; l <= kReadLevels; ++l) items.emplace_back(std::vector<Value>{Value("")});
  return Value(std::move(items));
}

std::array<bool, Account::kReadLevels + 1> Account::defaultOpen() {
  std::array<bool, kReadLevels + 1> open{};
  for (int l = 1; l <= kLevels; ++l) open[l] = true;
  return open;
}

Wallet::Wallet(Account& account, Writer write) : account_(account), write_(std::move(write)) {}

bool Wallet::spend(int price, const std::function<void(Account&)>& mark) {
  if (price < 0 || !covers(price)) return false;
  // Coins and mark both change before either writer runs, so neither sees half a purchase.
  account_.coinPoint -= price;
  if (mark) mark(account_);
  writeProgress();
  Updatefun();
  return true;
}

void Wallet::earn(int coins) {
  account_.coinPoint += coins;
  Updatefun();
}

void Wallet::Updatefun() {
  showBalance();
  if (write_.balance) write_.balance();
}

void Wallet::showBalance() const {
  // Displays are held weakly; those whose clip is gone are dropped here.
  std::erase_if(displays_, [](const std::weak_ptr<Clip>& d) { return d.expired(); });
  // The cast cuts off any fraction: 12.7 shows as 12.
  std::string text = std::to_string(static_cast<long long>(account_.coinPoint));
  for (const auto& weak : displays_)
    if (auto d = weak.lock())
      if (Clip* field = d->child("totalcoins")) field->setText(text);
}

ClipPtr Wallet::display(const std::string& name) {
  auto c = kit::coinDisplay(name, static_cast<int>(account_.coinPoint));
  if (Clip* t = c->child("coin_txt")) t->setName("totalcoins");
  displays_.push_back(c);
  return c;
}

void Wallet::writeProgress() const {
  if (write_.progress) write_.progress();
}

}  // namespace kh

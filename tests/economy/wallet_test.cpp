// The wallet on its own: a plain account, counted writes and one balance display, no shell and no stage.
#include <gtest/gtest.h>

#include "economy/wallet.h"

namespace kh {
namespace {

struct Counted {
  Account account;
  int balanceWrites = 0, progressWrites = 0;
  Wallet wallet{account, {[this] { ++balanceWrites; }, [this] { ++progressWrites; }}};
};

TEST(Wallet, SpendsOnlyWhatTheBalanceCoversAndMarksOnlyWhatWasPaid) {
  struct Case {
    double balance;
    int price;
    bool paid;
    double after;
  };
  const Case cases[] = {{10, 10, true, 0}, {9, 10, false, 9}, {25, 20, true, 5}, {0, 0, true, 0}, {5, -1, false, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " for " + std::to_string(c.price));
    Counted w;
    w.account.coinPoint = c.balance;
    bool marked = false;
    EXPECT_EQ(w.wallet.spend(c.price, [&](Account& a) {
      marked = true;
      a.Walkthrough_[1] = true;
    }), c.paid);
    EXPECT_EQ(w.account.coinPoint, c.after);
    EXPECT_EQ(marked, c.paid);
    EXPECT_EQ(w.account.Walkthrough_[1], c.paid);
    // Paid: what was bought and the balance are both written; refused: nothing is.
    EXPECT_EQ(w.progressWrites, c.paid ? 1 : 0);
    EXPECT_EQ(w.balanceWrites, c.paid ? 1 : 0);
  }
}

TEST(Wallet, EveryLiveDisplayFollowsTheBalance) {
  Counted w;
  ClipPtr a = w.wallet.display("a");
  ClipPtr b = w.wallet.display("b");
  EXPECT_EQ(a->child("totalcoins")->text(), "10");
  w.wallet.earn(15);
  EXPECT_EQ(a->child("totalcoins")->text(), "25");
  EXPECT_EQ(b->child("totalcoins")->text(), "25");
  EXPECT_EQ(w.balanceWrites, 1);
  b.reset();  // a display that is gone is simply left out
  ASSERT_TRUE(w.wallet.spend(5));
  EXPECT_EQ(a->child("totalcoins")->text(), "20");
}

}  // namespace
}  // namespace kh

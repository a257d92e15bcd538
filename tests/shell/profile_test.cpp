/*
 * Checks how Profile fills itself from the store, which stored values it refuses in favour of a
 * default, and which keys its two save routines, storeobject and storeobject1, write back. Each
 * test gets a new folder and database; loaded() reads a Profile from room1, and the load's
 * complaints join the database's own lines in log_. A test that must prove a value reached the
 * file calls reopen() before reading it again.
 */
#include "shell/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "runtime/store.h"
#include "support/test_dir.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using V = std::vector<Value>;

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshTestDir("profile");
    reopen();
  }
  // The database closes before its folder goes, so the file is not in use while it is deleted.
  void TearDown() override {
    db_.reset();
    fs::remove_all(dir_);
  }
  // The old database is drained and destroyed before the new one opens, so two StoreDb objects
  // never hold the same file. Assigning straight over db_ would open the second one first. On the
  // call from SetUp db_ is null and there is nothing to drain.
  void reopen() {
    if (db_) db_->drain();
    db_.reset();
    db_ = StoreDb::open(dir_ / "keyhole.db", [this](const std::string& l) { log_.push_back(l); });
  }
  // The reference comes from the current db_, so ask for it again after reopen() instead of
  // keeping it.
  Store& room1() { return db_->store("main", "room1"); }
  Profile loaded() {
    Profile p;
    p.load(room1(), [this](const std::string& l) { log_.push_back(l); });
    return p;
  }
  bool logged(const std::string& part) const {
    for (auto& l : log_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  std::unique_ptr<StoreDb> db_;
  std::vector<std::string> log_;
};

TEST_F(ProfileTest, EmptyStoreGivesEveryDefault) {
  Profile p = loaded();
  EXPECT_EQ(p.coinPoint, 10);
  EXPECT_EQ(p.mycoinvar, 0);
  EXPECT_EQ(p.Index, 2);
  EXPECT_FALSE(p.rating_check);
  EXPECT_EQ(p.giftDay, 1);
  // NaN is unequal even to itself, so these defaults need isnan and not EXPECT_EQ.
  for (double d : {p.lastFbShare, p.lastFbInvite, p.lastTwShare, p.lastcommanShare}) EXPECT_TRUE(std::isnan(d));
  for (int n = 1; n <= 30; ++n) {
    EXPECT_EQ(p.levelopen_[n], n <= 6) << n;
    EXPECT_FALSE(p.Walkthrough_[n]) << n;
    EXPECT_FALSE(p.levelCompletedPoints_[n]) << n;
  }
  ASSERT_TRUE(p.hintarr.isList());
  ASSERT_EQ(p.hintarr.asList().size(), 31u);
  // Slot 0 is a plain filler, so that level numbers 1 to 30 index the list directly; that is why
  // it holds 31 entries.
  EXPECT_EQ(p.hintarr.asList()[0], Value(""));
  for (int l = 1; l <= 30; ++l) EXPECT_EQ(p.hintarr.asList()[l], Value(V{Value("")})) << l;
  EXPECT_FALSE(p.isFacebookAvaiable || p.isFacebookAvaiable1 || p.isTwitterAvaiable || p.commanShare);
  EXPECT_TRUE(log_.empty());
}

// One key in an otherwise empty store: what the profile makes of it.
struct OneKey {
  const char* key;
  Value stored;
  // This is not the opposite of complaint: a stored null, or a default-built Value, leaves the
  // default in place without a log line.
  bool taken;       // the field takes the stored value
  bool complaint;   // the load logs that it kept the default
};

TEST_F(ProfileTest, OneStoredKeyIsTakenOrKeepsItsDefault) {
  const double nan = std::nan("");
  const std::vector<OneKey> cases = {
      {"levelopen_2", Value(false), true, false},
      {"coinPoint", Value(25), true, false},
      {"coinPoint", Value(0), true, false},
      {"coinPoint", Value::null(), false, false},
      {"coinPoint", Value(), false, false},
      {"coinPoint", Value("25"), false, true},
      {"coinPoint", Value(-1), false, true},
      {"coinPoint", Value(2.5), false, true},
      {"coinPoint", Value(nan), false, true},
      {"coinPoint", Value(HUGE_VAL), false, true},
      // Above what a display can show: the balance would come out negative.
      {"coinPoint", Value(1e300), false, true},
      {"coinPoint", Value(3e9), false, true},
      {"coinPoint", Value(2147483647.0), true, false},
      {"rating_check", Value(1), false, true},
      {"rating_check", Value(true), true, false},
      {"giftDay", Value(true), false, true},
      {"lastFbShare", Value(nan), true, false},
      {"lastTwShare", Value(12), true, false},
      {"Walkthrough_3", Value("yes"), false, true},
      {"levelopen_9", Value(true), true, false},
      {"hintarr", Value(5), false, true},
      {"hintarr", Value(V{Value(""), V{Value(""), Value::hole(), Value(1)}}), true, false},
  };
  for (const auto& c : cases) {
    room1().clear();
    room1().set(c.key, c.stored);
    // Cleared right before the load, so a complaint from an earlier row about the same key cannot
    // count for this one.
    log_.clear();
    Profile p = loaded();
    Profile fresh;
    std::string what = std::string(c.key) + " = " + toStoreJson(c.stored).dump();
    EXPECT_EQ(logged(c.key), c.complaint) << what;

    // Compare every field through what the routines would write, so no field is missed.
    room1().clear();
    p.storeobject(room1());
    p.storeobject1(room1());
    // Copied out by value, because the same store is emptied next to receive the defaults of a
    // Profile that was never loaded.
    std::map<std::string, Value> got;
    for (auto& k : room1().keys()) got[k] = *room1().get(k);
    room1().clear();
    fresh.storeobject(room1());
    fresh.storeobject1(room1());
    for (auto& k : room1().keys()) {
      // Only the key under test may differ from the defaults. With coinPoint stored as 25 the
      // expected coinPoint is 25; with the string "25" it is the default 10; every other key must
      // match the fresh Profile in both cases.
      const Value& want = c.taken && k == c.key ? c.stored : *room1().get(k);
      EXPECT_EQ(got[k], want) << what << ": " << k;
    }
    // Not among the keys written back: checked on its field.
    if (std::string(c.key) == "levelopen_9") {
      EXPECT_TRUE(p.levelopen_[9]);
    }
  }
}

TEST_F(ProfileTest, BothRoutinesWriteEveryKeyOfLevelsOneToSixOnly) {
  Profile p = loaded();
  p.storeobject(room1());
  p.storeobject1(room1());
  std::set<std::string> want = {"Index", "mycoinvar", "coinPoint", "rating_check", "hintarr", "giftDay",
                                "lastFbShare", "lastFbInvite", "lastTwShare", "lastcommanShare",
                                "isFacebookAvaiable", "isFacebookAvaiable1", "isTwitterAvaiable", "commanShare"};
  // Six levels with three prefixes add 18 keys to the 14 above, 32 in all. Comparing whole sets
  // catches an extra key as well as a missing one.
  for (int n = 1; n <= 6; ++n)
    for (const char* prefix : {"Walkthrough_", "levelCompletedPoints_", "levelopen_"})
      want.insert(prefix + std::to_string(n));
  auto keys = room1().keys();
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), want);
}

TEST_F(ProfileTest, HigherLevelsAreReadButNeverWrittenBack) {
  room1().set("levelopen_7", Value(true));
  room1().set("Walkthrough_30", Value(true));
  room1().set("levelCompletedPoints_12", Value(true));
  room1().flush();
  reopen();
  Profile p = loaded();
  EXPECT_TRUE(p.levelopen_[7]);
  EXPECT_TRUE(p.Walkthrough_[30]);
  EXPECT_TRUE(p.levelCompletedPoints_[12]);
  // Changed in memory only: the stored true must still be there after both routines have run,
  // which shows that saving skips level 7.
  p.levelopen_[7] = false;
  p.storeobject(room1());
  p.storeobject1(room1());
  reopen();
  EXPECT_EQ(*room1().get("levelopen_7"), Value(true));
  EXPECT_FALSE(room1().has("levelopen_8"));
  EXPECT_FALSE(room1().has("Walkthrough_7"));
}

TEST_F(ProfileTest, ValuesSurviveAWriteAndAReopen) {
  Profile p = loaded();
  p.coinPoint = 37;
  p.mycoinvar = 1;
  p.rating_check = true;
  p.giftDay = 23;
  p.lastFbInvite = 4;
  p.Walkthrough_[3] = true;
  p.levelCompletedPoints_[3] = true;
  p.levelopen_[4] = false;
  p.isTwitterAvaiable = true;
  // The hint on frame 4 of level 2's hint page is paid for: holes at 1 to 3.
  auto& row = p.hintarr.list()[2].list();
  // The row starts as one empty string. Growing it to five adds holes at 1 to 4, and the next line
  // fills 4.
  row.resize(5, Value::hole());
  row[4] = Value(1);
  p.storeobject(room1());
  p.storeobject1(room1());
  reopen();

  EXPECT_EQ(toStoreJson(*room1().get("hintarr"))[2].dump(),
            R"(["",{"hole":true},{"hole":true},{"hole":true},1])");
  Profile q = loaded();
  EXPECT_EQ(q.coinPoint, 37);
  EXPECT_EQ(q.mycoinvar, 1);
  EXPECT_TRUE(q.rating_check);
  EXPECT_EQ(q.giftDay, 23);
  EXPECT_EQ(q.lastFbInvite, 4);
  // Left untouched above, so the NaN default has to come back as NaN after the write and the
  // reopen.
  EXPECT_TRUE(std::isnan(q.lastFbShare));
  EXPECT_TRUE(q.Walkthrough_[3] && q.levelCompletedPoints_[3] && q.isTwitterAvaiable);
  EXPECT_FALSE(q.levelopen_[4]);
  EXPECT_EQ(q.hintarr, p.hintarr);
}

TEST_F(ProfileTest, EachRoutineWritesOnlyItsOwnKeys) {
  Profile p = loaded();
  p.storeobject(room1());
  EXPECT_EQ(room1().keys(), (std::vector<std::string>{"Index", "coinPoint", "mycoinvar", "rating_check"}));
  room1().clear();
  p.storeobject1(room1());
  EXPECT_FALSE(room1().has("coinPoint"));
  EXPECT_TRUE(room1().has("levelopen_6"));
}

}  // namespace
}  // namespace kh

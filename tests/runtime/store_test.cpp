/*
 * Drives a store database through write, close and reopen, and judges it by what the second
 * opening reads back. A StoreDb usually lives in an inner scope, so closing it is part of the
 * test. Damage is done between openings, by rewriting the file or through a plain SQLite
 * connection, while write failures come from a fault armed in mid-run. Lines the database logs are
 * gathered in the fixture and searched for parts of messages, and drain() comes before a look at
 * what a queued flush led to.
 */
#include "runtime/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>

#include "support/fault_vfs.h"
#include "support/test_dir.h"

namespace kh {
namespace {

namespace fs = std::filesystem;

// Gives a test an empty folder, a database path in it and a list for log lines. The databases are
// locals of the test bodies, so they close before TearDown deletes the folder, and the log
// callback's pointer to the fixture stays valid while they live.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    fault::install();
    dir_ = freshTestDir("store");
    file_ = dir_ / "keyhole.db";
  }
  void TearDown() override {
    // An ASSERT that fails in mid-test returns at once, so a lasting fault has to be disarmed here
    // or it would reach the next test.
    fault::disarm();
    fs::remove_all(dir_);
  }

  std::unique_ptr<StoreDb> open() {
    return StoreDb::open(file_, [this](const std::string& line) { log_.push_back(line); });
  }

  bool logged(const std::string& part) const {
    for (const auto& line : log_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  // Runs SQL on the file through a connection of its own.
  void sql(const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  void writeSample() {
    auto db = open();
    Store& s = db->store("room1", "profile");
    // The letter follows the index: key0 holds 100 a's and key27 holds 100 b's.
    for (int i = 0; i < 200; ++i) s.set("key" + std::to_string(i), Value(std::string(100, 'a' + i % 26)));
    s.flush();
  }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> log_;
};

TEST_F(StoreTest, EveryKindSurvivesAReopen) {
  using V = std::vector<Value>;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values that a careless encoding would merge or lose. The explicit length of 11 keeps the zero
  // byte inside the text, and takes in the literal's closing zero as well.
  const std::vector<Value> values = {
      Value(),           Value::null(),    Value(true),  Value(false),
      Value(-0.0),       Value(0.1),       Value(1e308), Value(std::numeric_limits<double>::denorm_min()),
      Value(nan),        Value(-std::numeric_limits<double>::infinity()),
      Value(""),         Value("ключ 🗝"), Value(std::string("nul\0inside", 11)),
      Value(V{Value::hole(), Value(), Value::null(), Value(V{Value(V{Value(nan), Value::hole()})})}),
  };
  {
    auto db = open();
    Store& s = db->store("room1", "profile");
    for (std::size_t i = 0; i < values.size(); ++i) s.set("v" + std::to_string(i), values[i]);
    s.flush();
  }
  auto db = open();
  Store& s = db->store("room1", "profile");
  ASSERT_EQ(s.keys().size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    auto got = s.get("v" + std::to_string(i));
    ASSERT_TRUE(got) << i;
    // For v8, a NaN, this passes because Value's equality takes NaN as equal to itself.
    EXPECT_EQ(*got, values[i]) << toStoreJson(values[i]).dump();
  }
  EXPECT_TRUE(log_.empty());
}

TEST_F(StoreTest, ClearRemoveAndUnflushedChanges) {
  {
    auto db = open();
    Store& a = db->store("level", "1");
    Store& b = db->store("level", "2");
    a.set("x", Value(1));
    a.set("y", Value(2));
    b.set("x", Value(1));
    b.set("y", Value(2));
    a.flush();
    b.flush();
    // x and y are already in the file here, so the clear has to delete rows and not just drop
    // pending changes.
    a.clear();
    a.flush();
    b.remove("x");
    b.flush();
    // Never flushed, so the end of the scope discards it: level/2 comes back with y alone, as x
    // was removed.
    b.set("z", Value(3));
  }
  auto db = open();
  EXPECT_TRUE(db->store("level", "1").keys().empty());
  EXPECT_EQ(db->store("level", "2").keys(), std::vector<std::string>{"y"});
}

TEST_F(StoreTest, StoresOfOtherScopeOrNameStayApart) {
  {
    auto db = open();
    db->store("room1", "a").set("k", Value("room1 a"));
    db->store("room1", "b").set("k", Value("room1 b"));
    db->store("level", "a").set("k", Value("level a"));
    db->store("room1", "a").flush();
    db->store("room1", "b").flush();
    db->store("level", "a").flush();
    EXPECT_EQ(&db->store("room1", "a"), &db->store("room1", "a"));
  }
  auto db = open();
  EXPECT_EQ(db->store("room1", "a").get("k"), Value("room1 a"));
  EXPECT_EQ(db->store("room1", "b").get("k"), Value("room1 b"));
  EXPECT_EQ(db->store("level", "a").get("k"), Value("level a"));
  EXPECT_FALSE(db->store("level", "b").get("k"));
}

TEST_F(StoreTest, FlushesCommitInOrder) {
  {
    auto db = open();
    Store& s = db->store("room1", "p");
    // Queues 300 commits without draining. The last multiple of 3 is 300, so both keys end at 300,
    // and an earlier flush landing after a later one would leave a smaller number.
    for (int k = 1; k <= 300; ++k) {
      s.set("k", Value(k));
      if (k % 3 == 0) s.set("third", Value(k));
      s.flush();
    }
  }
  auto db = open();
  EXPECT_EQ(db->store("room1", "p").get("k"), Value(300));
  EXPECT_EQ(db->store("room1", "p").get("third"), Value(300));
  EXPECT_EQ(db->queuedFlushes(), 0u);
}

struct Damage {
  const char* name;
  void (*apply)(const fs::path& file);
};

// Fills the file from a fixed formula, so each run gets the same bytes: i = 0 gives 0 and i = 1
// gives 7919 % 251 = 138.
void garbage(const fs::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) % 251));
}

// The extra 17 bytes make the cut fall inside a page, as SQLite files are made of whole pages:
// 40960 bytes would become 20497.
void truncated(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2 + 17); }

// Builds a valid SQLite file whose kv table has other columns, so the mismatch lies in the schema
// alone. The old file goes first, since CREATE TABLE would fail on the kv it already holds.
void otherSchema(const fs::path& file) {
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE kv(a, b)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A real store (profile and a level save) with one bit flipped: its rows are out of key order and a value is NULL,
// which SQLite's quick check lets through.
void bitFlippedPastTheQuickCheck(const fs::path& file) {
  fs::copy_file(fs::path(KEYHOLE_TEST_DIR) / "fixtures/stores/keys-out-of-order.db", file,
                fs::copy_options::overwrite_existing);
}

// One bit raises the header's write version: SQLite then opens the file read-only, and no save would land.
void headerMarkedReadOnly(const fs::path& file) {
  // Opening for both in and out keeps the contents, where out alone would truncate the file.
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(18);
  char version = 0;
  f.get(version);
  // The read moved the file position to 19, so it goes back to 18 before the write. A version byte
  // of 1 becomes 1 | 64 = 65.
  f.seekp(18);
  f.put(static_cast<char>(version | 0x40));
}

TEST_F(StoreTest, DamagedFileIsKeptBesideAndAFreshOneStarted) {
  for (Damage damage : {Damage{"garbage", garbage}, Damage{"truncated", truncated}, Damage{"schema", otherSchema},
                        Damage{"bit flipped past the quick check", bitFlippedPastTheQuickCheck},
                        Damage{"header marked read-only", headerMarkedReadOnly}}) {
    SCOPED_TRACE(damage.name);
    // A new folder for each round frees the name damaged-1 again, so the check on it cannot be met
    // by the round before.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.clear();
    writeSample();
    damage.apply(file_);
    {
      auto db = open();
      EXPECT_TRUE(db->store("room1", "profile").keys().empty());
      EXPECT_TRUE(logged("damaged")) << testing::PrintToString(log_);
      EXPECT_TRUE(fs::exists(dir_ / "keyhole.db.damaged-1"));
      db->store("room1", "profile").set("after", Value(1));
      db->store("room1", "profile").flush();
    }
    log_.clear();
    auto db = open();
    EXPECT_EQ(db->store("room1", "profile").get("after"), Value(1));
    EXPECT_TRUE(log_.empty()) << testing::PrintToString(log_);
  }
}

// Random single-bit flips of a real store file: each opens, whole or set aside, and the store then works.
TEST_F(StoreTest, BitFlippedRealStoresOpenAndWork) {
  const fs::path fixture = fs::path(KEYHOLE_TEST_DIR) / "fixtures/stores/level-save.db";
  std::ifstream in(fixture, std::ios::binary);
  // The extra parentheses make the first argument an expression; without them the line would
  // declare a function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  std::mt19937 rng(14);
  std::uniform_int_distribution<std::size_t> bit(0, bytes.size() * 8 - 1);
  int setAside = 0;
  const char* env = std::getenv("KEYHOLE_FLIP_RUNS");  // a longer campaign
  // atoi gives 0 for text that is no number; nothing is then flipped and the check on setAside at
  // the end fails.
  const int runs = env ? std::atoi(env) : 300;
  for (int run = 0; run < runs; ++run) {
    std::size_t b = bit(rng);
    SCOPED_TRACE("bit " + std::to_string(b));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string flipped = bytes;
    // Bit b is bit b % 8 of byte b / 8: for b = 19 that is byte 2 and mask 8.
    flipped[b / 8] = static_cast<char>(flipped[b / 8] ^ (1 << (b % 8)));
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the database opens it.
    std::ofstream(file_, std::ios::binary) << flipped;
    log_.clear();
    {
      auto db = open();
      if (logged("damaged") || logged("does not decode")) ++setAside;
      Store& s = db->store("level-1", "mynew");
      s.set("after", Value(1));
      s.flush();
    }
    log_.clear();
    auto db = open();
    EXPECT_EQ(db->store("level-1", "mynew").get("after"), Value(1));
    EXPECT_FALSE(logged("damaged")) << testing::PrintToString(log_);
  }
  // If no flip was noticed, the loop would have tried nothing but healthy files.
  EXPECT_GT(setAside, 0);
  std::cout << runs << " flipped files opened, " << setAside << " set aside whole or in part\n";
}

TEST_F(StoreTest, SecondDamagedFileTakesTheNextName) {
  garbage(file_);
  // The returned database is a temporary that closes at the semicolon, before the file is spoiled
  // again.
  open();
  garbage(file_);
  open();
  EXPECT_TRUE(fs::exists(dir_ / "keyhole.db.damaged-1"));
  EXPECT_TRUE(fs::exists(dir_ / "keyhole.db.damaged-2"));
}

TEST_F(StoreTest, UndecodableValueSetsItsStoreAside) {
  const char* corruptions[] = {
      "x'ff00'",       // unknown format
      "x'0144'",       // a number cut short
      "'text'",        // not bytes at all
      "x''",
  };
  for (const char* bad : corruptions) {
    SCOPED_TRACE(bad);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.clear();
    {
      auto db = open();
      db->store("level", "3").set("a", Value(1));
      db->store("level", "3").set("b", Value(2));
      db->store("level", "4").set("a", Value(4));
      db->store("level", "3").flush();
      db->store("level", "4").flush();
    }
    // Spoils one row of three. Store level/3 must then come back empty as a whole, its good value
    // a included, while level/4 keeps its own.
    sql(std::string("UPDATE kv SET value=") + bad + " WHERE scope='level' AND store='3' AND key='b'");
    {
      auto db = open();
      EXPECT_TRUE(db->store("level", "3").keys().empty());
      EXPECT_EQ(db->store("level", "4").get("a"), Value(4));
      EXPECT_TRUE(logged("level/3")) << testing::PrintToString(log_);
      db->store("level", "3").set("c", Value(5));
      db->store("level", "3").flush();
    }
    auto db = open();
    EXPECT_EQ(db->store("level", "3").keys(), std::vector<std::string>{"c"});
  }
  sqlite3* db = nullptr;
  sqlite3_open(file_.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  // The folder is remade per round, so this reads the file of the last one: a and b were set aside
  // together, hence 2.
  sqlite3_prepare_v2(db, "SELECT count(*) FROM set_aside WHERE scope='level' AND store='3'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 2);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(StoreTest, FailedWriteIsLoggedAndRetriedWithTheNextFlush) {
  {
    auto db = open();
    Store& s = db->store("room1", "p");
    s.set("a", Value(1));
    s.flush();
    // Waits for the commit of a, so that the fault armed next meets the write of b.
    db->drain();
    // With false the fault strikes once, as the failed count of 1 shows, so the next flush gets
    // through without a disarm.
    fault::arm(0, EIO, false);
    s.set("b", Value(2));
    s.flush();
    db->drain();
    EXPECT_TRUE(logged("failed")) << testing::PrintToString(log_);
    EXPECT_EQ(fault::state().failed, 1);
    // This flush has to carry b along, as nothing calls retry. The scope then ends without a
    // drain, so closing must finish the queue.
    s.set("c", Value(3));
    s.flush();
  }
  auto db = open();
  EXPECT_EQ(db->store("room1", "p").keys(), (std::vector<std::string>{"a", "b", "c"}));
}

// A data folder that cannot hold the file: the stores live in memory, the problem names the folder, nothing is
// lost, and once the folder can be used the next retry writes everything held.
TEST_F(StoreTest, UnusableFolderIsToldAndWrittenOnceItCanBeUsed) {
  const fs::path folder = dir_ / "plain-file";
  file_ = folder / "keyhole.db";
  std::ofstream(folder) << "x";
  {
    auto db = open();
    Store& s = db->store("room1", "p");
    EXPECT_EQ(db->saveProblem(), folder.string() + " is not a folder");
    s.set("a", Value(1));
    s.flush();
    db->store("level-2", "mynew").set("b", Value(2));
    db->store("level-2", "mynew").flush();
    db->drain();
    EXPECT_EQ(s.get("a"), Value(1));
    EXPECT_EQ(db->unsaved(), 2u);
    EXPECT_TRUE(logged("in memory")) << testing::PrintToString(log_);
    EXPECT_EQ(fs::file_size(folder), 1u) << "the file in the folder's place is left as it is";

    // Nothing exists at the path after this, so the retry has to create the folder before it can
    // write the file.
    fs::remove(folder);
    db->retry();
    db->drain();
    EXPECT_EQ(db->saveProblem(), "");
    EXPECT_EQ(db->unsaved(), 0u);
  }
  auto db = open();
  EXPECT_EQ(db->store("room1", "p").get("a"), Value(1));
  EXPECT_EQ(db->store("level-2", "mynew").get("b"), Value(2));
}

// A disk that stays full: each failed commit keeps its changes, the third in a row is told in plain words, and
// once the disk takes writes again a retry writes all that was held.
TEST_F(StoreTest, AFullDiskIsToldAfterThreeFailuresAndAllHeldIsWrittenAfter) {
  for (int error : {ENOSPC, EIO}) {
    SCOPED_TRACE(error);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      auto db = open();
      Store& s = db->store("room1", "p");
      s.set("a", Value(1));
      s.flush();
      db->drain();
      fault::arm(0, error, true);
      // The problem is read before each attempt: with a limit of 3 it is still empty ahead of the
      // third, after two failures, and is set once the loop ends.
      for (int k = 1; k <= StoreDb::kFailuresToTell; ++k) {
        EXPECT_EQ(db->saveProblem(), "") << k;
        s.set("b", Value(k));
        s.flush();
        db->drain();
      }
      EXPECT_EQ(db->saveProblem(), error == ENOSPC ? "the disk is full" : "the disk reports an error");
      // The failed flushes all carried the same key, so one change is held, with its latest value.
      EXPECT_EQ(db->unsaved(), 1u);
      db->retry();
      db->drain();
      EXPECT_NE(db->saveProblem(), "");
      fault::disarm();
      db->retry();
      db->drain();
      EXPECT_EQ(db->saveProblem(), "");
      EXPECT_EQ(db->unsaved(), 0u);
    }
    auto db = open();
    EXPECT_EQ(db->store("room1", "p").get("b"), Value(StoreDb::kFailuresToTell));
  }
}

// A run that could not open the file never writes over what the file holds: once the file opens, its changes
// to a store the file already holds are set aside in the file, and a store it did not hold is written.
TEST_F(StoreTest, ARunThatCouldNotReadTheFileNeverWritesOverIt) {
  {
    auto db = open();
    db->store("room1", "p").set("coins", Value(500));
    db->store("room1", "p").flush();
  }
  const fs::path away = dir_.string() + "-away";
  fs::rename(dir_, away);
  std::ofstream(dir_) << "x";
  {
    auto db = open();
    Store& p = db->store("room1", "p");
    Store& level = db->store("level-1", "mynew");
    // The file is out of reach, so this run cannot see the 500 and starts from an empty store.
    EXPECT_FALSE(p.has("coins"));
    p.set("coins", Value(10));
    p.flush();
    level.set("Arr", Value(1));
    level.flush();
    db->drain();
    // The plain file goes first, since a folder cannot be renamed over a regular file.
    fs::remove(dir_);
    fs::rename(away, dir_);
    db->retry();
    db->drain();
    EXPECT_EQ(db->unsaved(), 0u);
    EXPECT_EQ(db->saveProblem(), "");
    EXPECT_TRUE(logged("set aside")) << testing::PrintToString(log_);
  }
  auto db = open();
  EXPECT_EQ(db->store("room1", "p").get("coins"), Value(500));
  EXPECT_EQ(db->store("level-1", "mynew").get("Arr"), Value(1));
  db.reset();
  sqlite3* raw = nullptr;
  sqlite3_open(file_.c_str(), &raw);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(raw, "SELECT count(*) FROM set_aside WHERE scope='room1' AND store='p' AND key='coins'", -1,
                     &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The one row is this run's own change to coins; the 500 already in the file kept its place.
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  sqlite3_finalize(st);
  sqlite3_close(raw);
}

}  // namespace
}  // namespace kh

namespace kh {
namespace {

// A save that writes unchanged values sends nothing, and a changed one still reaches the disk: NaN equals NaN
// here, and 0 and -0 differ, as the stored forms do.
TEST_F(StoreTest, UnchangedValuesAreNotWrittenAgain) {
  {
    auto db = open();
    Store& s = db->store("level-1", "mynew");
    s.set("n", Value(std::numeric_limits<double>::quiet_NaN()));
    s.set("z", Value(0.0));
    s.flush();
    db->drain();
    // Under plain comparison NaN differs from itself, and this set would count as a change.
    s.set("n", Value(std::numeric_limits<double>::quiet_NaN()));
    s.flush();
    // Read without draining, since a drain would empty the queue and hide a flush that had been
    // sent.
    EXPECT_EQ(db->queuedFlushes(), 0u);
    s.set("z", Value(-0.0));
    s.flush();
  }
  auto db = open();
  auto z = db->store("level-1", "mynew").get("z");
  ASSERT_TRUE(z);
  // 0.0 == -0.0 holds, so the sign bit is what tells whether the second write arrived.
  EXPECT_TRUE(std::signbit(z->asNumber()));
}

}  // namespace
}  // namespace kh

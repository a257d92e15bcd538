// The persistent key-value stores: one SQLite file holding a row per (scope, store name, key). Every store is
// read into memory when the file opens; changes stay in memory until a flush, which hands them to the one
// writer thread as a single transaction, so the display thread never waits on the disk.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/services.h"
#include "runtime/value.h"

struct sqlite3;

namespace kh {

class StoreDb;

// What one flush of one store changes: applied on the writer thread as one transaction.
struct StoreJob {
  std::string scope;
  std::string name;
  bool clearFirst = false;                               // remove every key of the store first
  std::vector<std::string> removed;                      // then these keys
  std::vector<std::pair<std::string, std::string>> puts;  // then write these: key, encoded value
};

// One named store of one scope. Used from one thread (the display thread).
class Store {
 public:
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Absent: nullopt.
  std::optional<Value> get(const std::string& key) const;
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // In memory until the next flush.
  void set(const std::string& key, Value v);
  void remove(const std::string& key);
  // Removes every key (on disk at the next flush).
  void clear();
  // Hands the changes since the last flush to the writer thread as one transaction; never waits on the disk.
  // Only encodes the changed values into the job: no SQL here.
  void flush();
  // Sorted.
  std::vector<std::string> keys() const;
  // Changes made since the last flush.
  bool unflushed() const { return clearPending_ || !dirty_.empty() || !removed_.empty(); }
  const std::string& scope() const { return scope_; }
  const std::string& name() const { return name_; }

 private:
  friend class StoreDb;
  Store(StoreDb& db, std::string scope, std::string name, std::map<std::string, Value> values, bool rewrite);

  StoreDb& db_;
  std::string scope_;
  std::string name_;
  struct Slot {
    Value value;
    bool dirty = false;  // set since the last flush
  };
  // Hashed: a save sets hundreds of keys, and this runs on the display thread.
  std::unordered_map<std::string, Slot> values_;
  std::vector<std::string> dirty_;    // keys set since the last flush, each once while its slot lives
  std::vector<std::string> removed_;  // keys removed since the last flush
  bool clearPending_ = false;
};

// One database file and its writer thread.
class StoreDb {
 public:
  // Opens or creates the file and reads every store. A damaged file (not a database, failing its integrity check,
  // another schema) is renamed beside (NAME.damaged-1, -2, ...), logged, and a fresh file started. A file that
  // cannot be opened at all (its folder unusable, the disk full or failing) is left as it is: the stores start
  // empty in memory, every flush and retry() tries the file again, and once it opens all that was held is
  // written, except into a store the file turns out to hold already (this run never saw it): those changes are
  // set aside in the file instead, so nothing there is overwritten. Lines from the writer thread (a failed write)
  // reach `log` on the caller's thread, at its next flush, store(), drain() or deliverLog().
  static std::unique_ptr<StoreDb> open(const std::filesystem::path& file, LogFn log);
  // Stores that live in memory only and never touch a disk.
  static std::unique_ptr<StoreDb> memoryOnly();
  ~StoreDb();
  StoreDb(const StoreDb&) = delete;
  StoreDb& operator=(const StoreDb&) = delete;

  // Opened once, then the same object.
  Store& store(const std::string& scope, const std::string& name);
  // Waits until every queued flush is committed (or has failed and been logged).
  void drain();
  // Flushes handed over and not yet committed.
  std::size_t queuedFlushes() const;
  // How long the writer thread took over the last flush, from taking it to its commit being on disk.
  std::chrono::nanoseconds lastCommitTime() const;
  // Passes on the lines the writer thread has logged since the last call.
  void deliverLog();
  // Why changes cannot be saved now, in plain words ("the disk is full"), while the file cannot be opened or
  // the last kFailuresToTell commits have failed; empty while saving works.
  std::string saveProblem() const;
  static constexpr int kFailuresToTell = 3;
  // Tries the file again for the changes held since failed commits (or since it could not be opened), off
  // this thread; does nothing when nothing is held. Never waits.
  void retry();
  // Stores whose changes are held, not yet on disk (failed commits, or the file not open); flushes in flight too.
  std::size_t unsaved() const;
  // Whether a store handed out has changes not yet flushed.
  bool unflushed() const;
  // Hears every flush as it is handed to the writer thread, on the flushing thread (for tests that follow
  // what was asked to be saved).
  void observeFlushes(std::function<void(const StoreJob&)> observer) { flushObserver_ = std::move(observer); }
  const std::filesystem::path& file() const { return file_; }

 private:
  using StoreId = std::pair<std::string, std::string>;
  struct Loaded {
    std::map<std::string, Value> values;
    bool rewrite = false;  // its rows could not be set aside: the first flush replaces them all
  };
  struct Statements;

  StoreDb(std::filesystem::path file, LogFn log);
  friend class Store;
  void submit(StoreJob job);
  void writerLoop();
  // One store's changes in one transaction; on failure `error` says why and `words` in plain words.
  bool commit(const StoreJob& job, std::string& error, std::string& words);
  // Commits `job` merged with what its store holds from failed commits, or holds it all again; once one
  // commits, the other held stores' changes follow.
  void commitHeld(StoreJob job);
  // On the writer thread, while the file is not open: opens it if it can now be, and sorts the stores handed
  // out meanwhile into those it holds (their changes are set aside) and those it does not.
  bool reopen(std::string& words);
  bool prepareStatements();
  void writerLog(std::string line);

  std::filesystem::path file_;
  LogFn log_;
  // Used by the writer thread once it runs (by open() before); set once, by open() or by reopen().
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  bool memoryOnly_ = false;
  // Stores read from the file and not yet handed out (guarded by mutex_: a reopen fills it).
  std::map<StoreId, Loaded> loaded_;
  std::map<StoreId, std::unique_ptr<Store>> stores_;
  std::function<void(const StoreJob&)> flushObserver_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<StoreJob> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::chrono::nanoseconds lastCommit_{0};
  std::vector<std::string> writerLines_;
  // Changes of failed flushes, per store, retried with the next flush or retry.
  std::map<StoreId, StoreJob> carry_;
  // The file could not be opened: every flush and retry tries it again.
  bool unopened_ = false;
  // The file could not be opened for writing but was read whole: the stores are not blind to it.
  bool sawFile_ = false;
  // Stores handed out while the file was not open; on reopening, those the file holds have their changes set
  // aside in it for the rest of the run (`setAside_`), the rest are written as usual.
  std::set<StoreId> blind_;
  std::set<StoreId> setAside_;
  int failStreak_ = 0;
  std::string problem_;  // plain words of the last failure
  std::size_t held_ = 0;  // carry_'s size, for the display thread
  std::thread writer_;
};

}  // namespace kh

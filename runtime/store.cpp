/*
 * Keeps each store's values in memory, gathers changes until a flush and writes them out on one
 * background thread. Setting, removing and clearing only note what changed; flush packs that into
 * a StoreJob, submit queues it, and writerLoop passes it to commitHeld, which commits it or keeps
 * it in carry_ for a later try. The calling thread and the writer share the queue, the log lines
 * and the failure state under mutex_, while carry_ belongs to the writer alone.
 */
#include "runtime/store.h"

#include <algorithm>
#include <iterator>

namespace kh {

namespace {

// Folds a later flush of the same store into an earlier one that has not reached the disk.
StoreJob merge(StoreJob older, StoreJob newer) {
  // A newer clear wipes whatever the older job would have written, so the older one is dropped
  // whole.
  if (newer.clearFirst) return newer;
  std::map<std::string, std::string> puts;
  for (auto& [key, bytes] : older.puts) puts.insert_or_assign(std::move(key), std::move(bytes));
  // commit runs removals before puts, so an older put left here would bring the key back. Older
  // a=1, then a newer job removing a and putting b=2, gives removed [a] and puts [b].
  for (const auto& key : newer.removed) puts.erase(key);
  for (auto& [key, bytes] : newer.puts) puts.insert_or_assign(std::move(key), std::move(bytes));
  older.removed.insert(older.removed.end(), newer.removed.begin(), newer.removed.end());
  older.puts.assign(std::make_move_iterator(puts.begin()), std::make_move_iterator(puts.end()));
  // Returning the older job keeps its clearFirst, so a clear that failed to commit still runs
  // ahead of the merged changes.
  return older;
}

}  // namespace

Store::Store(StoreDb& db, std::string scope, std::string name, std::map<std::string, Value> values,
             bool rewrite)
    : db_(db), scope_(std::move(scope)), name_(std::move(name)), clearPending_(rewrite) {
  values_.reserve(values.size());
  // A store to be rewritten is cleared on disk at its first flush, so every value it keeps goes out again.
  for (auto& [key, value] : values) {
    values_.emplace(key, Slot{std::move(value), rewrite});
    if (rewrite) dirty_.push_back(key);
  }
}

std::optional<Value> Store::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second.value;
}

// Compares with the value in memory, not the one on disk: a value flushed as 1, set to 2 and back
// to 1 before the next flush, is still written.
void Store::set(const std::string& key, Value v) {
  auto [it, added] = values_.try_emplace(key);
  Slot& slot = it->second;
  // A value written again unchanged needs no write: a periodic save then only sends what moved.
  if (!added && !slot.dirty && slot.value == v) return;
  slot.value = std::move(v);
  if (!slot.dirty) {
    slot.dirty = true;
    dirty_.push_back(key);
  }
}

void Store::remove(const std::string& key) {
  // The key may stay behind in dirty_; flush skips it there.
  if (values_.erase(key)) removed_.push_back(key);
}

void Store::clear() {
  values_.clear();
  dirty_.clear();
  removed_.clear();
  clearPending_ = true;
}

void Store::flush() {
  if (clearPending_ || !dirty_.empty() || !removed_.empty()) {
    StoreJob job{scope_, name_, clearPending_, std::move(removed_), {}};
    job.puts.reserve(dirty_.size());
    for (auto& key : dirty_) {
      auto it = values_.find(key);
      // A key set, removed and set again is in dirty_ twice: the first pass writes it and unsets
      // dirty, the second skips it. A key removed for good has no slot.
      if (it == values_.end() || !it->second.dirty) continue;
      it->second.dirty = false;
      std::string bytes = encodeValue(it->second.value);
      job.puts.emplace_back(std::move(key), std::move(bytes));
    }
    dirty_.clear();
    removed_.clear();
    clearPending_ = false;
    db_.submit(std::move(job));
  }
  db_.deliverLog();
}

std::vector<std::string> Store::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& entry : values_) out.push_back(entry.first);
  std::sort(out.begin(), out.end());
  return out;
}

Store& StoreDb::store(const std::string& scope, const std::string& name) {
  deliverLog();
  StoreId id{scope, name};
  auto it = stores_.find(id);
  if (it != stores_.end()) return *it->second;
  Loaded loaded;
  {
    std::lock_guard lock(mutex_);
    if (auto found = loaded_.find(id); found != loaded_.end()) {
      loaded = std::move(found->second);
      loaded_.erase(found);
    }
    // Done under the same lock as the lookup: a reopen in between would leave a store that opened
    // empty out of blind_, and its flushes would go over the file's rows.
    if (unopened_ && !sawFile_) blind_.insert(id);
  }
  auto* s = new Store(*this, scope, name, std::move(loaded.values), loaded.rewrite);
  stores_.emplace(std::move(id), std::unique_ptr<Store>(s));
  return *s;
}

void StoreDb::submit(StoreJob job) {
  if (flushObserver_) flushObserver_(job);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void StoreDb::drain() {
  {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as the job being written has already left it.
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
  }
  deliverLog();
}

std::chrono::nanoseconds StoreDb::lastCommitTime() const {
  std::lock_guard lock(mutex_);
  return lastCommit_;
}

std::size_t StoreDb::queuedFlushes() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (busy_ ? 1 : 0);
}

std::string StoreDb::saveProblem() const {
  std::lock_guard lock(mutex_);
  // A file that is not open is told at once; failed commits only from the third in a row.
  return unopened_ || failStreak_ >= kFailuresToTell ? problem_ : std::string();
}

std::size_t StoreDb::unsaved() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (busy_ ? 1 : 0) + held_;
}

bool StoreDb::unflushed() const {
  for (const auto& entry : stores_)
    if (entry.second->unflushed()) return true;
  return false;
}

void StoreDb::retry() {
  {
    std::lock_guard lock(mutex_);
    if (held_ == 0 && !unopened_) return;
    // One retry in the queue is enough.
    for (const auto& job : queue_)
      if (job.scope.empty() && job.name.empty()) return;
    // An empty scope and name mark a retry for writerLoop.
    queue_.push_back(StoreJob{});
  }
  wake_.notify_one();
}

void StoreDb::deliverLog() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that log_ runs with the mutex released and may call back into this object.
    lines.swap(writerLines_);
  }
  if (log_)
    for (const auto& line : lines) log_(line);
}

void StoreDb::writerLog(std::string line) {
  std::lock_guard lock(mutex_);
  writerLines_.push_back(std::move(line));
}

// Call with mutex_ released: this locks it, as do writerLog and commit.
void StoreDb::commitHeld(StoreJob job) {
  if (memoryOnly_) return;
  StoreId id{job.scope, job.name};
  if (auto carried = carry_.find(id); carried != carry_.end()) {
    job = merge(std::move(carried->second), std::move(job));
    carry_.erase(carried);
  }
  std::string error, words;
  bool ok = db_ || reopen(words);
  if (!ok)
    error = "the file cannot be opened";
  else
    ok = commit(job, error, words);
  bool tell = false, recovered = false;
  {
    std::lock_guard lock(mutex_);
    if (ok) {
      recovered = failStreak_ > 0;
      failStreak_ = 0;
      problem_.clear();
    } else {
      // Said once when failures begin and again when their cause changes, not at every flush.
      tell = failStreak_ == 0 || words != problem_;
      ++failStreak_;
      problem_ = words;
    }
  }
  if (!ok) {
    if (tell)
      writerLog("store: write of " + job.scope + "/" + job.name + " failed (" + error +
                "); kept for its next flush");
    // Back in carry_ with the earlier changes already merged in, so a store has at most one held
    // job.
    carry_.insert_or_assign(std::move(id), std::move(job));
    return;
  }
  if (recovered) writerLog("store: saving works again");
  // The disk takes writes again: what other stores hold goes out too.
  if (!carry_.empty()) {
    // Emptied first because each nested call changes carry_. A store that fails goes back in and
    // is tried again after the next success; each further round needs a commit, so the recursion
    // ends.
    auto held = std::move(carry_);
    carry_.clear();
    for (auto& entry : held) commitHeld(std::move(entry.second));
  }
}

void StoreDb::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // Reached with an empty queue only when stopping, so flushes already queued are still tried
    // before the thread ends.
    if (queue_.empty()) break;
    StoreJob job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();

    auto started = std::chrono::steady_clock::now();
    if (!job.scope.empty() || !job.name.empty()) {
      commitHeld(std::move(job));
    } else if (!carry_.empty()) {
      // A retry: the first held store's changes, which take the rest along once they commit.
      auto first = carry_.begin();
      StoreJob held = std::move(first->second);
      // Taken out first, or commitHeld would find the moved-from entry and merge the job with it.
      carry_.erase(first);
      commitHeld(std::move(held));
    } else if (!db_ && !memoryOnly_) {
      std::string words;
      if (!reopen(words)) {
        std::lock_guard guard(mutex_);
        problem_ = words;
      }
    }
    auto took = std::chrono::steady_clock::now() - started;

    lock.lock();
    lastCommit_ = std::chrono::duration_cast<std::chrono::nanoseconds>(took);
    // Updated together with busy_, so unsaved() sees a failed job move from one count to the
    // other.
    held_ = carry_.size();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  lock.unlock();
  // An orderly end gives what is held one more try.
  if (!carry_.empty()) {
    auto first = carry_.begin();
    StoreJob held = std::move(first->second);
    carry_.erase(first);
    commitHeld(std::move(held));
  }
  for (auto& [id, job] : carry_)
    writerLog("store: changes of " + id.first + "/" + id.second + " are lost (" + problem_ + ")");
  carry_.clear();
}

}  // namespace kh

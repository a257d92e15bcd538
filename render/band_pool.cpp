/*
 * Shares a job's items between sleeping workers and the calling thread. run posts the job as a new
 * round under the mutex, and each thread claims items in drain, unlocked only while the job runs.
 * Calls to run must not overlap, as they share one round's state.
 */
#include "render/band_pool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kh {

BandPool::BandPool(int threads) {
  // Index 0 is the caller's, so 4 threads start 3 workers.
  for (int k = 1; k < std::max(1, threads); ++k) workers_.emplace_back([this, k] { work(k); });
}

BandPool::~BandPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

int BandPool::machineThreads() {
  int n = int(std::thread::hardware_concurrency());
#if defined(__linux__)
  // The cores this process may run on (taskset, a container's share), not all the machine has.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
#endif
  return std::clamp(n == 0 ? 1 : n, 1, kMaxThreads);
}

void BandPool::run(int threads, int items, const std::function<void(int, int)>& job) {
  threads = std::clamp(threads, 1, this->threads());
  if (threads == 1 || items <= 1) {
    for (int i = 0; i < items; ++i) job(0, i);
    return;
  }
  std::unique_lock lock(mutex_);
  job_ = &job;
  threads_ = threads;
  items_ = items;
  next_ = 0;
  finished_ = 0;
  std::uint64_t round = ++round_;
  lock.unlock();
  wake_.notify_all();
  lock.lock();
  drain(lock, 0, round);
  // Items already handed out may still be running, and they use `job`.
  done_.wait(lock, [this] { return finished_ == items_; });
  job_ = nullptr;
}

void BandPool::drain(std::unique_lock<std::mutex>& lock, int index, std::uint64_t round) {
  // A worker back from its item may find a newer round that admits fewer threads; leaving lets
  // work() check its index again.
  while (round_ == round && next_ < items_) {
    int item = next_++;
    const auto* job = job_;
    lock.unlock();
    (*job)(index, item);
    lock.lock();
    if (++finished_ == items_) done_.notify_one();
  }
}

void BandPool::work(int index) {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || round_ != seen; });
    if (stop_) return;
    // Rounds slept through are skipped; only the latest is joined.
    seen = round_;
    if (index < threads_) drain(lock, index, seen);
  }
}

}  // namespace kh

#include "render/band_pool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kh {

BandPool::BandPool(int threads) {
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

void BandPool::run(int bands, const std::function<void(int)>& job) {
  bands = std::clamp(bands, 1, threads());
  if (bands == 1) {
    job(0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    bands_ = bands;
    left_ = bands - 1;
    ++round_;
  }
  wake_.notify_all();
  job(0);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return left_ == 0; });
  job_ = nullptr;
}

void BandPool::work(int index) {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || round_ != seen; });
    if (stop_) return;
    seen = round_;
    if (index >= bands_) continue;
    const auto* job = job_;
    lock.unlock();
    (*job)(index);
    lock.lock();
    if (--left_ == 0) done_.notify_one();
  }
}

}  // namespace kh

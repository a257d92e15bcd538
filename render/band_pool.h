// A small pool of threads that compose the bands of one frame at once: `run` hands band k to thread k (band 0 to
// the caller) and returns when every band is done. Each band writes only its own rows.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kh {

class BandPool {
 public:
  // `threads` in all, the caller's among them.
  explicit BandPool(int threads);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int threads() const { return int(workers_.size()) + 1; }
  // Runs job(k) for k in [0, bands), bands at most threads().
  void run(int bands, const std::function<void(int)>& job);

  // The threads a machine's frames are composed on: one per core, at most kMaxThreads.
  static int machineThreads();
  static constexpr int kMaxThreads = 4;

 private:
  void work(int index);

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* job_ = nullptr;
  int bands_ = 0, left_ = 0;
  std::uint64_t round_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace kh

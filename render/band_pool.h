// A small pool of threads that compose the pieces of one frame at once: `run` hands out the pieces one by one to
// whichever of its threads (the caller's among them) is free, and returns once every piece is done, so a thread
// the system runs late leaves its share to the others. Each piece writes only its own pixels.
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
  // Runs job(thread, item) for each item in [0, items) once, on `threads` threads at most (the caller's is
  // thread 0; each thread is given to one job at a time).
  void run(int threads, int items, const std::function<void(int, int)>& job);

  // The threads a machine's frames are composed on: one per core, at most kMaxThreads.
  static int machineThreads();
  static constexpr int kMaxThreads = 4;

 private:
  void work(int index);
  // Runs items of round `round` as long as any is left; `lock` is held on entry and exit.
  void drain(std::unique_lock<std::mutex>& lock, int index, std::uint64_t round);

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int, int)>* job_ = nullptr;
  int threads_ = 0, items_ = 0, next_ = 0, finished_ = 0;
  std::uint64_t round_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace kh

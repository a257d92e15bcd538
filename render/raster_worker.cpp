#include "render/raster_worker.h"

#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kh {

RasterWorker::RasterWorker() {
  svgs_.setLog([this](const std::string& line) {
    std::lock_guard lock(mutex_);
    log_.push_back(line);
  });
  thread_ = std::thread([this] { run(); });
  reaper_ = std::thread([this] { reap(); });
}

RasterWorker::~RasterWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  reapWake_.notify_all();
  thread_.join();
  reaper_.join();
}

void RasterWorker::request(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (!keys_.insert(job.what.key).second) return;
    // A stretched form is for what is on screen now, and quick to make: it goes before art made ahead.
    if (job.what.source)
      queue_.push_front(std::move(job));
    else
      queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool RasterWorker::pending(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return keys_.count(key) > 0;
}

std::vector<RasterWorker::Done> RasterWorker::take(std::vector<std::string>& log) {
  std::lock_guard lock(mutex_);
  for (auto& l : log_) log.push_back(std::move(l));
  log_.clear();
  return std::exchange(done_, {});
}

void RasterWorker::cancelQueued() {
  std::lock_guard lock(mutex_);
  // The job in progress has left queue_ already, so its key survives and still blocks a duplicate.
  for (auto& j : queue_) keys_.erase(j.what.key);
  queue_.clear();
}

void RasterWorker::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void RasterWorker::dispose(std::vector<std::shared_ptr<Raster>> rasters) {
  if (rasters.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (auto& r : rasters) dispose_.push_back(std::move(r));
  }
  reapWake_.notify_one();
}

// Puts the calling thread behind the display thread: on a machine of few cores a frame must not wait for art
// made ahead or freed.
static void yieldToDisplay() {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

void RasterWorker::reap() {
  yieldToDisplay();
  std::unique_lock lock(mutex_);
  for (;;) {
    reapWake_.wait(lock, [this] { return stop_ || !dispose_.empty(); });
    if (stop_) return;
    auto gone = std::exchange(dispose_, {});
    lock.unlock();
    gone.clear();
    lock.lock();
  }
}

void RasterWorker::run() {
  yieldToDisplay();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    auto raster = job.what.source ? stretchRaster(*job.what.source, job.m) : rasterise(*job.art, job.m, svgs_, false);
    job.what.source.reset();
    // Parsed files are kept only while jobs keep coming for them.
    svgs_.sweep();
    lock.lock();
    keys_.erase(job.what.key);
    done_.push_back({std::move(job.what), std::move(raster)});
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace kh

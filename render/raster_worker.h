// Rasterises SVG art on a thread of its own for the display thread's raster cache: jobs in, finished rasters
// out, never touching the display thread's state. Cannot: draw text or shapes (those stay on the display
// thread, where they are cheap). Depends on cairo and librsvg, each handle used by this one thread only.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "render/raster_cache.h"

namespace kh {

class RasterWorker {
 public:
  RasterWorker();
  ~RasterWorker();
  RasterWorker(const RasterWorker&) = delete;
  RasterWorker& operator=(const RasterWorker&) = delete;

  struct Job {
    std::string key;  // the cache's content key
    std::shared_ptr<const SvgArt> art;
    double sx = 1, sy = 1;
    std::uint64_t generation = 0;  // the cache's scale generation; older results are dropped
  };
  struct Done {
    std::string key;
    std::shared_ptr<Raster> raster;
    std::uint64_t generation = 0;
  };
  // Queues a job unless its key is queued or in progress already.
  void request(Job job);
  bool pending(const std::string& key) const;
  // Finished rasters and log lines since the last call.
  std::vector<Done> take(std::vector<std::string>& log);
  // Forgets the queued jobs (not the one in progress).
  void cancelQueued();
  // Blocks until nothing is queued or in progress.
  void waitIdle();
  // Rasters let go, freed on the worker's thread: giving large blocks back to the system takes milliseconds.
  void dispose(std::vector<std::shared_ptr<Raster>> rasters);

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::set<std::string> keys_;  // queued or in progress
  std::vector<Done> done_;
  std::vector<std::string> log_;
  std::vector<std::shared_ptr<Raster>> dispose_;
  bool busy_ = false, stop_ = false;
  SvgLibrary svgs_;  // the worker thread's own
  std::thread thread_;
};

}  // namespace kh

// Rasterises art on a thread of its own for the display thread's raster cache: jobs in, finished rasters out,
// never touching the display thread's state. While it runs, it is the only thread that draws SVG, text or shapes
// (cairo's font caches do not bear two threads laying out text at once). Depends on cairo, pango and librsvg.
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

  using For = RasterFor;
  struct Job {
    For what;
    std::shared_ptr<const Art> art;  // a copy of the art, the worker's own
    Matrix m;  // design units to the raster's pixels
  };
  struct Done {
    For what;
    std::shared_ptr<Raster> raster;
  };
  // Queues a job unless its key is queued or in progress already; a stretched form goes first.
  void request(Job job);
  bool pending(const std::string& key) const;
  // Finished rasters and log lines since the last call.
  std::vector<Done> take(std::vector<std::string>& log);
  // Forgets the queued jobs (not the one in progress).
  void cancelQueued();
  // Blocks until nothing is queued or in progress.
  void waitIdle();
  // Rasters let go, freed on a thread of their own: giving large blocks back to the system takes milliseconds,
  // and waiting for the art being made would keep them while it draws.
  void dispose(std::vector<std::shared_ptr<Raster>> rasters);

 private:
  void run();
  void reap();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_, reapWake_;
  std::deque<Job> queue_;
  std::set<std::string> keys_;  // queued or in progress
  std::vector<Done> done_;
  std::vector<std::string> log_;
  std::vector<std::shared_ptr<Raster>> dispose_;
  bool busy_ = false, stop_ = false;
  SvgLibrary svgs_;  // the worker thread's own
  std::thread thread_, reaper_;
};

}  // namespace kh

// Turns a stage's clip tree into pixels: art is rasterised once per output scale and cached, so a display frame
// only composites cached rasters. The 800 x 480 design area is stretched to fill the output exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "render/pixel_box.h"
#include "runtime/art.h"
#include "runtime/services.h"

namespace kh {

class Stage;

// The raster budget's setting: this many screens of the output's size, and never less than the floor, so a
// small window still keeps the scenes that come back.
inline constexpr double kRasterBudgetScreens = 1.0;
inline constexpr std::size_t kRasterBudgetFloor = std::size_t(32) << 20;

class Renderer {
 public:
  Renderer(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A new output size and scale: cached rasters for the old scale are dropped.
  void resize(int width, int height);
  // Composites into `pixels` (ARGB32, `stride` bytes a row, owned by the caller, such as a window's surface)
  // instead of a buffer of its own, until the next resize or target; rasters are kept if the size is unchanged.
  void setTarget(std::uint32_t* pixels, int width, int height, int stride);
  // Composites the stage's tree when the stage is dirty (or `force`), then clears its dirty flag. Returns whether
  // any pixel was drawn; with the worker on, a frame whose SVG rasters are still being made is not composited
  // (the stage stays dirty, and the last frame stands) so the display thread never draws SVG art itself.
  // Only what changed since the last frame is drawn (see damage()); `force` draws every pixel.
  bool render(Stage& stage, bool force = false);
  // The rectangles the last render that drew changed, disjoint, in output pixels: the whole output when it was
  // drawn whole (a first frame, a new target, `force`, or more than half the output changed).
  const std::vector<PixelBox>& damage() const;
  // Threads a frame's changed pixels are composed on, in horizontal bands (the display thread among them); the
  // same pixels on any number. 0: one per core, at most four.
  void setThreads(int n);
  int threads() const;
  // SVG art rasterised on a worker thread, and art hidden beneath a full-screen cover (a fade) made ahead.
  void setWorker(bool on);
  // Makes art ahead on the worker and calls `ready` from a later render once it is made (at once without it).
  void prepare(std::vector<ArtPtr> art, std::function<void()> ready);

  // Premultiplied ARGB32, `stride()` bytes per row.
  const std::uint32_t* pixels() const;
  int width() const;
  int height() const;
  int stride() const;
  // Writes the current buffer; false on failure.
  bool writePng(const std::string& path) const;
  // Renders once at the design size and writes a PNG; the stage's dirty flag is left as it was.
  static bool screenshot(Stage& stage, const std::string& path);

  // Art that fails to load is logged once and drawn as nothing (a magenta outline box in debug).
  void setLog(LogFn log);
  void setDebug(bool on);
  // Bytes of rasters kept: a budget in screens of the output's own size, never below `floorBytes`.
  void setRasterBudget(double screens, std::size_t floorBytes);
  std::size_t rasterBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kh

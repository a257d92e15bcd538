// The flat list of drawing steps for one composite, built from the clip tree each rendered frame. Storage is
// kept between frames so a steady scene allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "render/raster_cache.h"
#include "runtime/clip.h"

namespace kh {

struct DrawOp {
  enum class Kind { Raster, Solid, Push, Pop };
  Kind kind = Kind::Raster;
  const ArtPtr* art = nullptr;     // Raster, Solid: the art, owned by its clip for the frame
  const Raster* raster = nullptr;  // Raster: set by resolve; null while the worker makes it
  // Raster: raster pixels to device pixels. Solid: design units to device pixels.
  Matrix m;
  Rect box;  // Solid: the rectangle in design units
  Color color = 0;
  double alpha = 1;
  PixelBox device;  // pixels touched, clipped to the output
  int depth = 0;    // groups open around this step
  // Which translucent groups hold this step (Push: the groups around it), as one key: 0 for none.
  std::uint64_t group = 0;
  // Raster: drawn at whole device pixels. Solid: its edges lie on whole device pixels.
  bool snapped = false;
  // Opaque and covering the whole output: everything beneath it can be skipped.
  bool covers = false;
  // Raster: covers the whole output if its raster turns out opaque.
  bool wouldCover = false;
  // Hidden beneath opaque steps above it: not drawn.
  bool hidden = false;
  // Raster: drawn off the output's pixel grid (scaled or turned through `placed`, design units to device
  // pixels), so a raster made at that transform may stand in, copied at whole pixels.
  bool transformed = false;
  Matrix placed;
  // Raster: its scale changes from frame to frame; filtered cheaply meanwhile.
  bool moving = false;
  // Raster: SVG art above the raster cap, its plain raster made smaller and stretched (see findStretched).
  bool stretched = false;
};

class DrawListBuilder {
 public:
  // Builds the steps for `root` at an output of `width` x `height` pixels, rasters not yet looked up.
  void build(Clip& root, int width, int height);
  // Looks the rasters up from the topmost step down to the topmost one that hides everything beneath it, and
  // asks ahead for the art beneath. Returns that covering step, or -1 when none covers; `complete` is false when
  // a step to draw still waits for the cache's worker to make its raster.
  std::ptrdiff_t resolve(RasterCache& cache, std::uint64_t frame, bool& complete);
  const std::vector<DrawOp>& ops() const { return ops_; }
  // When no one step covers everything: whether the opaque steps together hide every pixel, so nothing need be
  // cleared beneath them.
  bool hidesAll() const { return hidesAll_; }

 private:
  void visit(const Clip& c, const Matrix& parent, double alpha);
  void addArt(const ArtPtr& art, const Matrix& m, double alpha);
  void push(DrawOp op);

  std::vector<DrawOp> ops_;
  std::vector<std::size_t> groups_;
  std::vector<std::uint64_t> groupKeys_;
  // Which 16-pixel tiles of the output the steps above hide, while resolving.
  std::vector<std::uint8_t> tiles_;
  std::vector<PixelBox> covered_;  // the tiles set, as ranges of tiles, to clear for the next frame
  int tilesW_ = 0, tilesH_ = 0;
  bool tilesHide(const PixelBox& b) const;
  void tilesCover(const PixelBox& b);
  bool hidesAll_ = false;
  int width_ = 0, height_ = 0;
  double sx_ = 1, sy_ = 1;
};

}  // namespace kh

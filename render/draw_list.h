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
  const Raster* raster = nullptr;
  // Raster: raster pixels to device pixels. Solid: design units to device pixels.
  Matrix m;
  Rect box;  // Solid: the rectangle in design units
  Color color = 0;
  double alpha = 1;
  PixelBox device;  // pixels touched, clipped to the output
  int depth = 0;    // groups open around this step
  // Raster: drawn at whole device pixels. Solid: its edges lie on whole device pixels.
  bool snapped = false;
  // Opaque and covering the whole output: everything beneath it can be skipped.
  bool covers = false;
};

class DrawListBuilder {
 public:
  // Builds the steps for `root` at an output of `width` x `height` pixels.
  void build(Clip& root, int width, int height, RasterCache& cache, std::uint64_t frame);
  const std::vector<DrawOp>& ops() const { return ops_; }

 private:
  void visit(const Clip& c, const Matrix& parent, double alpha);
  void addArt(const ArtPtr& art, const Matrix& m, double alpha);
  void push(DrawOp op);

  std::vector<DrawOp> ops_;
  std::vector<std::size_t> groups_;
  RasterCache* cache_ = nullptr;
  std::uint64_t frame_ = 0;
  int width_ = 0, height_ = 0;
  double sx_ = 1, sy_ = 1;
};

}  // namespace kh

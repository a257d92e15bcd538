// Rasters of art at one output scale. Each art is rasterised once per scale and version, keyed by the art
// object; SVG rasters are also shared by content (file and box), since a timeline builds fresh art objects each
// time it re-enters a span and the same picture should not be drawn again. The rasters kept stay within a byte
// budget: past it, the least recently drawn are let go (never one drawn in the current frame).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/svg_library.h"
#include "runtime/art.h"
#include "runtime/services.h"

namespace kh {

// Pixel rectangle at the output scale.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// The area `r` (design units) covers at an output scale, rounded out to whole pixels.
PixelBox pixelBox(const Rect& r, double sx, double sy);

struct Raster {
  Raster() = default;
  ~Raster();
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  cairo_surface_t* surface = nullptr;  // null: nothing to draw
  cairo_pattern_t* pattern = nullptr;
  PixelBox box;         // where pixel (0,0) sits at the output scale, in the art's coordinates
  bool opaque = false;  // every pixel fully opaque
  std::uint64_t used = 0;
};

class RasterCache {
 public:
  void setLog(LogFn log) { svgs_.setLog(std::move(log)); }
  void setDebug(bool on);
  // Sets the scale of the rasters to come; a new scale drops every raster.
  void setScale(double sx, double sy);
  // The raster of `art` at the current scale, drawn now if missing or stale.
  const Raster& get(const ArtPtr& art, std::uint64_t frame);
  // Forgets rasters of art that died, then trims.
  void sweep(std::uint64_t current);
  // Lets the least recently drawn rasters go until the bytes kept are within the budget; rasters drawn in frame
  // `current` stay.
  void trim(std::uint64_t current);
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  std::size_t budget() const { return budget_; }
  // Bytes of pixels held by the rasters kept.
  std::size_t bytes() const;
  std::size_t size() const { return byArt_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Art> art;
    std::uint64_t version = 0;
    std::shared_ptr<Raster> own;   // shapes and texts: the raster of this art alone
    std::weak_ptr<Raster> shared;  // SVG: the raster of its content, held by svgByContent_
  };
  std::shared_ptr<Raster> draw(const Art& art, std::shared_ptr<Raster> reuse);
  std::shared_ptr<Raster> svgRaster(const SvgArt& art);
  void paint(Raster& r, const Art& art);

  double sx_ = 1, sy_ = 1;
  bool debug_ = false;
  std::size_t budget_ = std::size_t(64) << 20;
  bool grew_ = false;  // a raster was drawn since the last trim
  SvgLibrary svgs_;
  std::unordered_map<const Art*, Entry> byArt_;
  std::unordered_map<std::string, std::shared_ptr<Raster>> svgByContent_;
};

}  // namespace kh

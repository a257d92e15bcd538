// Rasters of art at one output scale. Each art is rasterised once per scale and version, keyed by the art
// object; SVG rasters are also shared by content (file and box), since a timeline builds fresh art objects each
// time it re-enters a span and the same picture should not be drawn again.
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
  // Drops every raster and sets the scale of the ones to come.
  void setScale(double sx, double sy);
  // The raster of `art` at the current scale, drawn now if missing or stale.
  const Raster& get(const ArtPtr& art, std::uint64_t frame);
  // Forgets rasters of art that died; keeps a bounded amount of unused SVG rasters for reuse.
  void sweep();
  std::size_t size() const { return byArt_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Art> art;
    std::uint64_t version = 0;
    std::shared_ptr<Raster> raster;
  };
  std::shared_ptr<Raster> draw(const Art& art, std::shared_ptr<Raster> reuse);
  std::shared_ptr<Raster> svgRaster(const SvgArt& art);
  void paint(Raster& r, const Art& art);

  double sx_ = 1, sy_ = 1;
  bool debug_ = false;
  SvgLibrary svgs_;
  std::unordered_map<const Art*, Entry> byArt_;
  std::unordered_map<std::string, std::shared_ptr<Raster>> svgByContent_;
};

}  // namespace kh

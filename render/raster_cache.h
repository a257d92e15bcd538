// Rasters of art at one output scale. Each art is rasterised once per scale and version, keyed by the art
// object; SVG rasters are also shared by content (file and box), since a timeline builds fresh art objects each
// time it re-enters a span and the same picture should not be drawn again. The rasters kept stay within a byte
// budget: past it, the least recently drawn are let go (never one drawn in the current frame).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <utility>

#include "render/pixel_box.h"
#include "render/svg_library.h"
#include "runtime/art.h"
#include "runtime/services.h"

namespace kh {


// The area `r` (design units) covers at an output scale, rounded out to whole pixels.
PixelBox pixelBox(const Rect& r, double sx, double sy);
// Bytes of an ARGB32 raster of that box.
inline std::size_t rasterBytes(const PixelBox& b) {
  return std::size_t(b.w > 0 ? b.w : 0) * std::size_t(b.h > 0 ? b.h : 0) * 4;
}

struct Raster {
  Raster() = default;
  ~Raster();
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  cairo_surface_t* surface = nullptr;  // null: nothing to draw
  cairo_pattern_t* pattern = nullptr;
  PixelBox box;         // where pixel (0,0) sits at the output scale, in the art's coordinates
  bool opaque = false;  // every pixel fully opaque
  // Every pixel of the box the same: the surface holds that one pixel (a stretched picture of one colour, such
  // as a full-screen cover, which would otherwise take a screen's worth of memory). Drawn only at whole pixels.
  bool compact = false;
  std::uint64_t used = 0;
  // The pattern the thread of band `band` of a banded composite draws with: band 0 draws with `pattern`, each
  // other band with one of its own over the same pixels, since cairo's patterns and surfaces are not shared
  // between threads. Made on the display thread before the bands start.
  cairo_pattern_t* bandPattern(int band) const;
  void dropBandPatterns();

 private:
  mutable std::vector<cairo_pattern_t*> bandPatterns;
};

// SVG art is rasterised at the output's scale unless its raster would pass this many bytes; then at the largest
// scale that stays within it, and stretched when drawn. librsvg needs several surfaces of a picture's full size
// while it draws one with filters, so this bounds what a 4K scene costs to make, not only to keep.
inline constexpr std::size_t kMaxSvgRasterBytes = std::size_t(8) << 20;
// An SVG raster above this many bytes whose file has filters is drawn in bands (SvgLibrary::drawInBands), which
// bounds librsvg's own surfaces by the band's size instead of the picture's.
inline constexpr std::size_t kBandedSvgBytes = std::size_t(4) << 20;
// The fractions of the output scale (sx, sy) that an SVG raster of `bounds` is made at: 1, or less for big art,
// chosen along each axis so the art spans whole raster pixels (a picture that fills its box stays opaque to its
// edges).
struct RasterFactor {
  double x = 1, y = 1;
  bool reduced() const { return x < 1 || y < 1; }
};
RasterFactor svgRasterFactor(const Rect& bounds, double sx, double sy);

// Draws `art` through `m` (design units to pixels: an output scale, or a clip's whole transform) into a new
// raster (or into `reuse` when its size fits). Art that cannot be drawn gives a raster without a surface (with
// `debug`: the magenta box). Safe on any thread with its own `svgs`.
std::shared_ptr<Raster> rasterise(const Art& art, const Matrix& m, SvgLibrary& svgs, bool debug,
                                  std::shared_ptr<Raster> reuse = nullptr);

// `source` drawn through `m` (its pixels to the new raster's, filtered as a stretched raster is drawn, its edge
// pixels extended) into a new raster of the pixels whose centres it covers (stretchedBox): the stretched form of
// a big picture, made once instead of in every frame; compact when every pixel of `source` is the same. Safe on
// any thread while `source` lives.
std::shared_ptr<Raster> stretchRaster(const Raster& source, const Matrix& m);
// The pixels whose centres the w x h raster covers drawn through `m` (upright): its box rounded to the nearest.
PixelBox stretchedBox(const Matrix& m, int w, int h);

// Which of a cache's rasters a worker's job makes: SVG rasters by content, shapes and texts by their art.
struct RasterFor {
  std::string key;              // the cache's key (content, or art and version)
  const void* owner = nullptr;  // shapes and texts: the art
  std::uint64_t version = 0;
  bool transformed = false;  // at a clip's own transform on the output
  Matrix m = Matrix::scale(1, 1);
  std::shared_ptr<const Raster> source = nullptr;  // set: made by stretching this raster through m
  std::uint64_t generation = 0;  // the cache's scale generation; older results are dropped
};

class RasterWorker;

class RasterCache {
 public:
  RasterCache();
  ~RasterCache();
  void setLog(LogFn log);
  void setDebug(bool on);
  // Sets the scale of the rasters to come; a new scale drops every raster.
  void setScale(double sx, double sy);
  // The raster of `art` at the current scale, drawn now if missing or stale.
  const Raster& get(const ArtPtr& art, std::uint64_t frame);
  // With the worker on, every raster is made on a thread of its own: `find` then gives null for art whose raster
  // is not made yet, and asks the worker for it. Without, `find` is `get`.
  void setWorker(bool on);
  const Raster* find(const ArtPtr& art, std::uint64_t frame);
  // Asks the worker for the raster of art that is not on screen yet, if the budget has room for it.
  void ahead(const ArtPtr& art);
  // Takes in what the worker finished, as drawn in `frame`; logs its lines.
  void adopt(std::uint64_t frame);
  void waitForWorker();
  // Makes SVG `art` ahead, within no budget since it is about to show, and calls `ready` once it is made (from
  // adopt, or at once without the worker or with nothing to make). Without `ready` the art is only likely to
  // show, and is made as `ahead` makes it, within the budget.
  void prepare(std::vector<ArtPtr> art, std::function<void()> ready);
  // Art drawn off the output's pixel grid (a clip scaled or turned; `m` maps design units to device pixels, its
  // translation only the part below a pixel): a raster made at that transform once it has held still in every
  // frame for kHoldStillMs of the game's time, so a frame copies it at whole pixels instead of filtering the
  // plain one, and art in motion (a pulse, a turn) does not have a raster made for each step. Null while it is
  // moving or being made; `moving` says to filter cheaply meanwhile.
  const Raster* findTransformed(const ArtPtr& art, const Matrix& m, std::uint64_t frame, bool& moving);
  // SVG art above the raster cap, drawn stretched from its smaller plain raster through `m` (plain raster pixels
  // to device pixels, its translation only the part below a pixel): its stretched form, made from the plain
  // raster unless the picture moved since the frame before, so a frame copies it at whole pixels instead of
  // filtering a picture of the screen's size. Null while it moves, is being made (`wait`: on the worker, the
  // frame waits for it as for any art being made), or its plain raster is not made yet.
  const Raster* findStretched(const ArtPtr& art, const Matrix& m, std::uint64_t frame, bool& wait);
  // The game's time of the frame being drawn.
  void setTime(std::int64_t ms) { now_ = ms; }
  static constexpr std::int64_t kHoldStillMs = 100;
  // A raster was asked for that a later frame will show: draw again even if nothing moved.
  bool wantsRedraw() { return std::exchange(redraw_, false); }
  // Forgets rasters of art that died, then trims.
  void sweep(std::uint64_t current);
  // Lets the least recently drawn rasters go until the bytes kept are within the budget; rasters drawn in frame
  // `current` stay.
  void trim(std::uint64_t current);
  void setBudget(std::size_t bytes) { budget_ = bytes, roomStale_ = true; }
  std::size_t budget() const { return budget_; }
  // Bytes of pixels held by the rasters kept.
  std::size_t bytes() const;
  std::size_t size() const { return byArt_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Art> art;
    std::uint64_t version = 0;
    std::shared_ptr<Raster> own;   // shapes and texts: the raster of this art alone
    bool ownFresh = false;         // worker: `own` is of the current version
    std::weak_ptr<Raster> shared;  // SVG: the raster of its content, held by svgByContent_
    std::shared_ptr<Raster> transformed;  // shapes and texts drawn off the grid: at transformedM
    Matrix transformedM;
    Matrix lastM;  // the transform it was drawn at in frame lastFrame
    std::int64_t stillSince = 0;  // the game's time since when it has been drawn at lastM
    std::uint64_t lastFrame = 0;
  };
  // The SVG raster kept under `key`, or null.
  Raster* svgKept(const std::string& key, Entry& e);
  // The entry of `art`, emptied of what belongs to a dead art or an older version.
  Entry& entry(const ArtPtr& art);
  void request(const ArtPtr& art, RasterFor what, const Matrix& m);
  std::string ownKey(const ArtPtr& art, const Matrix* transform) const;
  std::shared_ptr<Raster> svgRaster(const SvgArt& art);
  // Design units to the pixels of an SVG's plain raster: the output's scale, or less for big art.
  Matrix svgScale(const Art& art) const;

  double sx_ = 1, sy_ = 1;
  bool debug_ = false;
  std::size_t budget_ = std::size_t(64) << 20;
  bool grew_ = false;  // a raster was drawn since the last trim
  bool roomStale_ = true;  // aheadRoom_ is to be counted again
  bool redraw_ = false;
  std::int64_t now_ = 0;
  LogFn log_;
  SvgLibrary svgs_;
  std::unique_ptr<RasterWorker> worker_;
  std::uint64_t generation_ = 0;  // bumped with each new scale, so the worker's older results are dropped
  std::size_t aheadRoom_ = 0;     // budget left for rasters asked for ahead, as of the last adopt
  struct Preparation {
    std::vector<std::string> keys;
    std::function<void()> ready;
  };
  std::vector<Preparation> preparing_;
  void readyPrepared(bool all);
  std::unordered_map<const Art*, Entry> byArt_;
  std::unordered_map<std::string, std::shared_ptr<Raster>> svgByContent_;
};

}  // namespace kh

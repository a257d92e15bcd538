#include "render/raster_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "render/draw_art.h"
#include "render/raster_worker.h"

namespace kh {

namespace {

// Larger rasters than this are not made (cairo's own limit is 32767).
constexpr int kMaxSide = 16384;

bool allOpaque(cairo_surface_t* s) {
  // Drawing that cairo still holds back has to reach memory before the pixels are read directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

// %a writes a double exactly, so only identical bounds share a key. The output scale is not part
// of it, which is why setScale must empty the map.
std::string contentKey(const SvgArt& art) {
  Rect b = art.bounds();
  char buf[160];
  std::snprintf(buf, sizeof buf, "|%a|%a|%a|%a", b.x, b.y, b.w, b.h);
  return art.path() + buf;
}

std::size_t bytesOf(const Raster& r) { return !r.surface ? 0 : r.compact ? 4 : rasterBytes(r.box); }

// The one pixel every pixel of `s` holds, if they are all the same.
// Only reads its pixels (they are finished), so another thread may draw with it meanwhile.
std::optional<std::uint32_t> onlyPixel(cairo_surface_t* s) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  if (!data || w <= 0 || h <= 0) return std::nullopt;
  std::uint32_t first = *reinterpret_cast<const std::uint32_t*>(data);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] != first) return std::nullopt;
  }
  return first;
}

// Lets a raster's pixels go, leaving it with nothing to draw.
void dropSurface(Raster& r) {
  r.dropBandPatterns();
  if (r.pattern) cairo_pattern_destroy(r.pattern);
  if (r.surface) cairo_surface_destroy(r.surface);
  r.pattern = nullptr;
  r.surface = nullptr;
}

}  // namespace

RasterFactor svgRasterFactor(const Rect& bounds, double sx, double sy) {
  double w = bounds.w * sx, h = bounds.h * sy;
  double bytes = w * h * 4;
  if (bytes <= double(kMaxSvgRasterBytes)) return {};
  double f = std::sqrt(double(kMaxSvgRasterBytes) / bytes);
  // Whole raster pixels along each axis, no more than f of the output's: the bytes stay within the cap.
  return {std::max(1.0, std::floor(w * f)) / w, std::max(1.0, std::floor(h * f)) / h};
}

// Rounds outward to whole pixels: x 10.2 with width 5.5 at scale 1 spans 10 to 16, so 6 pixels. A
// box empty along either axis gets zero for both sides.
PixelBox pixelBox(const Rect& r, double sx, double sy) {
  // A hair of tolerance so exact edges (400 * 1.5) are not pushed out by rounding noise.
  constexpr double eps = 1e-6;
  double l = std::floor(r.x * sx + eps), t = std::floor(r.y * sy + eps);
  double rr = std::ceil(r.right() * sx - eps), b = std::ceil(r.bottom() * sy - eps);
  if (rr <= l || b <= t) return {int(l), int(t), 0, 0};
  return {int(l), int(t), int(rr - l), int(b - t)};
}

Raster::~Raster() {
  dropBandPatterns();
  if (pattern) cairo_pattern_destroy(pattern);
  if (surface) cairo_surface_destroy(surface);
}

cairo_pattern_t* Raster::bandPattern(int band) const {
  if (band == 0 || !surface) return pattern;
  if (bandPatterns.size() < std::size_t(band)) bandPatterns.resize(std::size_t(band), nullptr);
  cairo_pattern_t*& p = bandPatterns[std::size_t(band) - 1];
  if (!p) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(surface), CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
    p = cairo_pattern_create_for_surface(s);
    cairo_surface_destroy(s);
  }
  return p;
}

void Raster::dropBandPatterns() {
  for (auto* p : bandPatterns)
    if (p) cairo_pattern_destroy(p);
  bandPatterns.clear();
}

RasterCache::RasterCache() = default;
RasterCache::~RasterCache() = default;

void RasterCache::setLog(LogFn log) {
  log_ = log;
  svgs_.setLog(std::move(log));
}

void RasterCache::setDebug(bool on) {
  if (on == debug_) return;
  debug_ = on;
  byArt_.clear();
  svgByContent_.clear();
  roomStale_ = true;
}

void RasterCache::setScale(double sx, double sy) {
  if (sx == sx_ && sy == sy_ && !byArt_.empty()) return;
  sx_ = sx;
  sy_ = sy;
  byArt_.clear();
  svgByContent_.clear();
  roomStale_ = true;
  ++generation_;
  if (worker_) worker_->cancelQueued();
  // What was being made ahead for the old scale will not come: nothing waits for it.
  readyPrepared(true);
}

// Without a worker a missing raster is made inside the call that asks for it; with one, the result
// comes in through adopt.
void RasterCache::setWorker(bool on) {
  if (on && !worker_) worker_ = std::make_unique<RasterWorker>();
  if (!on) worker_.reset();
}

// The entry refers to the shared raster weakly: it spares the map lookup without keeping alive
// what the map has let go. Null means the raster has to be made.
Raster* RasterCache::svgKept(const std::string& key, Entry& e) {
  if (auto held = e.shared.lock()) return held.get();
  auto it = svgByContent_.find(key);
  if (it == svgByContent_.end()) return nullptr;
  e.shared = it->second;
  return it->second.get();
}

RasterCache::Entry& RasterCache::entry(const ArtPtr& art) {
  Entry& e = byArt_[art.get()];
  if (e.art.expired() || e.version != art->version()) {
    // A dead art at the same address, or a newer version: nothing kept for it holds.
    e.shared.reset();
    e.transformed.reset();
    // Starts the stillness count over for the new content, as findTransformed continues it only
    // from the frame just before.
    e.lastFrame = 0;
    if (e.art.expired()) e.own.reset();
    e.ownFresh = false;
    e.art = art;
    e.version = art->version();
  }
  return e;
}

// Callers check that there is a worker first. It gets a copy of the concrete art rather than the
// live object; for shapes and texts the version in `what` later tells adopt whether that copy is
// out of date.
void RasterCache::request(const ArtPtr& art, RasterFor what, const Matrix& m) {
  what.generation = generation_;
  std::shared_ptr<const Art> copy;
  switch (art->kind()) {
    case Art::Kind::Svg: copy = std::make_shared<SvgArt>(static_cast<const SvgArt&>(*art)); break;
    case Art::Kind::Text: copy = std::make_shared<TextArt>(static_cast<const TextArt&>(*art)); break;
    case Art::Kind::Shape: copy = std::make_shared<ShapeArt>(static_cast<const ShapeArt&>(*art)); break;
  }
  worker_->request({std::move(what), std::move(copy), m});
}

namespace {

// A transform as part of a cache key.
std::string transformKey(const Matrix& m) {
  // Six numbers of at most 24 characters and seven marks make 151, which fits.
  char buf[160];
  std::snprintf(buf, sizeof buf, "@%a,%a,%a,%a,%a,%a|", m.a, m.b, m.c, m.d, m.tx, m.ty);
  return buf;
}

}  // namespace

// Address and version name a raster that is not shared between arts. Adding the transform keeps a
// turned raster's request apart from the upright one of the same version.
std::string RasterCache::ownKey(const ArtPtr& art, const Matrix* transform) const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "#%p|%llu|", static_cast<const void*>(art.get()),
                static_cast<unsigned long long>(art->version()));
  return buf + (transform ? transformKey(*transform) : std::string());
}

const Raster* RasterCache::find(const ArtPtr& art, std::uint64_t frame) {
  if (!worker_) return &get(art, frame);
  Entry& e = entry(art);
  Raster* r = nullptr;
  if (art->kind() == Art::Kind::Svg) {
    std::string key = contentKey(static_cast<const SvgArt&>(*art));
    r = svgKept(key, e);
    // No owner is given, and that is what makes adopt file the result in the shared map; shapes
    // and texts name theirs below.
    if (!r) request(art, {key}, svgScale(*art));
  } else if (e.own && e.ownFresh) {
    r = e.own.get();
  } else {
    request(art, {ownKey(art, nullptr), art.get(), art->version()}, Matrix::scale(sx_, sy_));
  }
  if (r) r->used = frame;
  return r;
}

void RasterCache::ahead(const ArtPtr& art) {
  if (!worker_ || art->kind() != Art::Kind::Svg) return;
  std::string key = contentKey(static_cast<const SvgArt&>(*art));
  if (svgByContent_.count(key) || worker_->pending(key)) return;
  Matrix scale = svgScale(*art);
  std::size_t need = rasterBytes(pixelBox(art->bounds(), scale.a, scale.d));
  // The room is taken at the time of asking, so several requests in one frame cannot all count on
  // the same space: with 10 MB left, a first raster of 6 MB is asked for and a second is passed
  // over.
  if (need > aheadRoom_) return;
  aheadRoom_ -= need;
  request(art, {std::move(key)}, scale);
}

void RasterCache::adopt(std::uint64_t frame) {
  if (!worker_) return;
  std::vector<std::string> lines;
  std::vector<std::shared_ptr<Raster>> stale;
  for (auto& d : worker_->take(lines)) {
    if (d.what.generation != generation_) continue;
    // Counted as drawn in the next frame too, so a raster made for a frame to come is not let go before it.
    d.raster->used = frame + 1;
    grew_ = true;
    if (!d.what.owner) {
      svgByContent_[d.what.key] = std::move(d.raster);
      continue;
    }
    // A shape's or text's raster goes to its art, if that art is still the one it was made for.
    auto it = byArt_.find(static_cast<const Art*>(d.what.owner));
    if (it == byArt_.end() || it->second.art.expired() || it->second.version != d.what.version) {
      stale.push_back(std::move(d.raster));
      continue;
    }
    Entry& e = it->second;
    if (d.what.transformed) {
      e.transformed = std::move(d.raster);
      e.transformedM = d.what.m;
    } else {
      e.own = std::move(d.raster);
      e.ownFresh = true;
    }
  }
  worker_->dispose(std::move(stale));
  if (log_)
    for (auto& l : lines) log_(l);
  if (grew_ || roomStale_) {
    // The room for art made ahead, counted again only when the rasters kept changed.
    std::size_t held = bytes();
    aheadRoom_ = held < budget_ ? budget_ - held : 0;
    roomStale_ = false;
  }
  readyPrepared(false);
}

// With a callback, the SVGs are asked for whatever room is left, and it runs once all of them are
// in the map. Shapes and texts are not waited for.
void RasterCache::prepare(std::vector<ArtPtr> art, std::function<void()> ready) {
  if (!ready) {
    // Only likely to show: made while the budget has room.
    for (auto& a : art) ahead(a);
    return;
  }
  Preparation p{{}, std::move(ready)};
  if (worker_)
    for (auto& a : art) {
      if (a->kind() != Art::Kind::Svg) continue;
      std::string key = contentKey(static_cast<const SvgArt&>(*a));
      if (svgByContent_.count(key)) continue;
      request(a, {key}, svgScale(*a));
      p.keys.push_back(std::move(key));
    }
  // There is nothing to wait for without a worker, without SVGs, or when all are held already; the
  // callback then runs before this returns.
  if (p.keys.empty()) {
    if (p.ready) p.ready();
    return;
  }
  preparing_.push_back(std::move(p));
}

void RasterCache::readyPrepared(bool all) {
  // Callbacks are collected first and run after the loop, since one that calls prepare would grow
  // the list while it is being walked.
  std::vector<std::function<void()>> ready;
  for (auto it = preparing_.begin(); it != preparing_.end();) {
    // An entry whose raster has no surface counts as made too, so a picture that failed to draw
    // does not hold the callback back.
    bool made = all || std::all_of(it->keys.begin(), it->keys.end(),
                                   [this](const std::string& k) { return svgByContent_.count(k) > 0; });
    if (!made) {
      ++it;
      continue;
    }
    ready.push_back(std::move(it->ready));
    it = preparing_.erase(it);
  }
  for (auto& r : ready)
    if (r) r();
}

void RasterCache::waitForWorker() {
  if (worker_) worker_->waitIdle();
}

// Gives a raster made at exactly `m`, but only once the art has held still for kHoldStillMs, so
// art in motion is not rasterised anew each frame. Until one is handed back the result is null and
// `moving` stays true.
const Raster* RasterCache::findTransformed(const ArtPtr& art, const Matrix& m, std::uint64_t frame, bool& moving) {
  Entry& e = entry(art);
  // The count goes on only with the same matrix in consecutive frames: last drawn in frame 40, art
  // goes on in 41 but starts over in 43.
  if (!(e.lastFrame + 1 == frame && e.lastM == m)) e.stillSince = now_;
  e.lastFrame = frame;
  e.lastM = m;
  moving = true;
  if (now_ - e.stillSince < kHoldStillMs) {
    // The wait only counts on if the art is drawn again in the next frame.
    redraw_ = true;
    return nullptr;
  }
  Raster* r = nullptr;
  if (art->kind() == Art::Kind::Svg) {
    // The transform in front keeps this raster apart from the upright one in the same map. Those
    // of earlier transforms stay until trim drops them.
    std::string key = transformKey(m) + contentKey(static_cast<const SvgArt&>(*art));
    if (auto it = svgByContent_.find(key); it != svgByContent_.end()) {
      r = it->second.get();
    } else if (worker_) {
      request(art, {std::move(key)}, m);
    } else {
      auto& slot = svgByContent_[key];
      slot = rasterise(*art, m, svgs_, debug_);
      grew_ = true;
      r = slot.get();
    }
  } else if (e.transformed && e.transformedM == m) {
    r = e.transformed.get();
  } else if (worker_) {
    request(art, {ownKey(art, &m), art.get(), art->version(), true, m}, m);
  } else {
    // The previous raster is handed in for its surface, which is reused when the size in pixels is
    // unchanged.
    e.transformed = rasterise(*art, m, svgs_, debug_, std::move(e.transformed));
    e.transformedM = m;
    grew_ = true;
    r = e.transformed.get();
  }
  if (!r) {
    redraw_ = true;
    return nullptr;
  }
  r->used = frame;
  moving = false;
  return r;
}

const Raster& RasterCache::get(const ArtPtr& art, std::uint64_t frame) {
  Entry& e = byArt_[art.get()];
  // An expired entry belonged to a dead art that happened to live at the same address.
  bool fresh = !e.art.expired() && e.version == art->version();
  Raster* r = nullptr;
  if (art->kind() == Art::Kind::Svg) {
    auto held = fresh ? e.shared.lock() : nullptr;
    if (!held) {
      held = svgRaster(static_cast<const SvgArt&>(*art));
      e.shared = held;
    }
    e.own.reset();
    r = held.get();
  } else {
    if (!fresh || !e.own) {
      // A newer version of the same art redraws into its old surface.
      e.own = rasterise(*art, Matrix::scale(sx_, sy_), svgs_, debug_, e.art.expired() ? nullptr : std::move(e.own));
      grew_ = true;
    }
    r = e.own.get();
  }
  if (!fresh) {
    e.art = art;
    e.version = art->version();
  }
  r->used = frame;
  return *r;
}

Matrix RasterCache::svgScale(const Art& art) const {
  RasterFactor f = svgRasterFactor(art.bounds(), sx_, sy_);
  return Matrix::scale(sx_ * f.x, sy_ * f.y);
}

std::shared_ptr<Raster> RasterCache::svgRaster(const SvgArt& art) {
  auto& slot = svgByContent_[contentKey(art)];
  if (!slot) {
    slot = rasterise(art, svgScale(art), svgs_, debug_);
    grew_ = true;
  }
  return slot;
}

namespace {

void paint(Raster& r, const Art& art, const Matrix& m, SvgLibrary& svgs, bool debug) {
  cairo_t* cr = cairo_create(r.surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_translate(cr, -r.box.x, -r.box.y);
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_transform(cr, &cm);
  bool drawn = true;
  switch (art.kind()) {
    case Art::Kind::Shape: drawShape(cr, static_cast<const ShapeArt&>(art)); break;
    case Art::Kind::Text: drawText(cr, static_cast<const TextArt&>(art)); break;
    case Art::Kind::Svg: {
      auto& svg = static_cast<const SvgArt&>(art);
      drawn = (rasterBytes(r.box) > kBandedSvgBytes &&
               svgs.drawInBands(r.surface, Matrix::translate(-r.box.x, -r.box.y) * m, svg.path(), svg.bounds())) ||
              svgs.draw(cr, svg.path(), svg.bounds());
      if (!drawn && debug) drawMissingBox(cr, svg.bounds());
      break;
    }
  }
  cairo_destroy(cr);
  if (!drawn && !debug) {
    dropSurface(r);
    return;
  }
  r.opaque = allOpaque(r.surface);
}

}  // namespace

std::shared_ptr<Raster> rasterise(const Art& art, const Matrix& m, SvgLibrary& svgs, bool debug,
                                  std::shared_ptr<Raster> reuse) {
  PixelBox box = pixelBox(m.apply(art.bounds()), 1, 1);
  auto r = reuse ? std::move(reuse) : std::make_shared<Raster>();
  r->box = box;
  r->opaque = false;
  r->compact = false;
  bool fits = r->surface && cairo_image_surface_get_width(r->surface) == box.w &&
              cairo_image_surface_get_height(r->surface) == box.h;
  if (!fits) {
    dropSurface(*r);
    if (box.w <= 0 || box.h <= 0 || box.w > kMaxSide || box.h > kMaxSide) return r;
    r->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
    if (cairo_surface_status(r->surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(r->surface);
      r->surface = nullptr;
      return r;
    }
    r->pattern = cairo_pattern_create_for_surface(r->surface);
  }
  if (art.kind() == Art::Kind::Svg && !(m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0)) {
    // librsvg is given only upright scales (it fails on turned ones, and may abort): the picture is drawn
    // upright at its own scale along its axes, then turned into place here.
    double sa = std::hypot(m.a, m.b), sd = std::hypot(m.c, m.d);
    auto upright = rasterise(art, Matrix::scale(sa, sd), svgs, debug);
    if (!upright->surface) {
      dropSurface(*r);
      return r;
    }
    cairo_t* cr = cairo_create(r->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    Matrix place = Matrix::translate(-box.x, -box.y) * m * Matrix::scale(1 / sa, 1 / sd) *
                   Matrix::translate(upright->box.x, upright->box.y);
    cairo_matrix_t cm{place.a, place.b, place.c, place.d, place.tx, place.ty};
    cairo_transform(cr, &cm);
    cairo_set_source_surface(cr, upright->surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    r->opaque = allOpaque(r->surface);
    return r;
  }
  paint(*r, art, m, svgs, debug);
  return r;
}

PixelBox stretchedBox(const Matrix& m, int w, int h) {
  Rect r = m.apply(Rect{0, 0, double(w), double(h)});
  auto nearest = [](double v) { return int(std::floor(v + 0.5)); };
  int l = nearest(r.x), t = nearest(r.y), rr = nearest(r.right()), b = nearest(r.bottom());
  return {l, t, std::max(0, rr - l), std::max(0, b - t)};
}

std::shared_ptr<Raster> stretchRaster(const Raster& source, const Matrix& m) {
  auto r = std::make_shared<Raster>();
  if (!source.surface) return r;
  int sw = cairo_image_surface_get_width(source.surface), sh = cairo_image_surface_get_height(source.surface);
  PixelBox box = stretchedBox(m, sw, sh);
  if (box.w <= 0 || box.h <= 0 || box.w > kMaxSide || box.h > kMaxSide) return r;
  r->box = box;
  if (auto pixel = onlyPixel(source.surface)) {
    // Filtered with its edges extended, a picture of one colour is that colour at every pixel of the box.
    r->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    if (cairo_surface_status(r->surface) != CAIRO_STATUS_SUCCESS) {
      dropSurface(*r);
      return r;
    }
    *reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(r->surface)) = *pixel;
    cairo_surface_mark_dirty(r->surface);
    r->pattern = cairo_pattern_create_for_surface(r->surface);
    r->compact = true;
    r->opaque = (*pixel >> 24) == 0xff;
    return r;
  }
  r->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
  if (cairo_surface_status(r->surface) != CAIRO_STATUS_SUCCESS) {
    dropSurface(*r);
    return r;
  }
  r->pattern = cairo_pattern_create_for_surface(r->surface);
  // A surface of the source's own, since the display thread may be drawing with the source's pattern meanwhile.
  cairo_surface_t* from = cairo_image_surface_create_for_data(cairo_image_surface_get_data(source.surface),
                                                              CAIRO_FORMAT_ARGB32, sw, sh,
                                                              cairo_image_surface_get_stride(source.surface));
  cairo_t* cr = cairo_create(r->surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(from);
  // Its pixels to the source's, on pixman's grid of 1/65536 as the renderer filters a moving picture, so the
  // two look the same.
  Matrix back = m.inverted() * Matrix::translate(box.x, box.y);
  cairo_matrix_t cm{back.a, back.b, back.c, back.d, back.tx, back.ty};
  for (double* v : {&cm.xx, &cm.yx, &cm.xy, &cm.yy, &cm.x0, &cm.y0}) *v = std::round(*v * 65536.0) / 65536.0;
  cairo_pattern_set_matrix(p, &cm);
  cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
  // Its edge pixels reach to the edge of the box, so an opaque picture stays opaque to its edges.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(from);
  cairo_surface_flush(r->surface);
  r->opaque = source.opaque;
  return r;
}

const Raster* RasterCache::findStretched(const ArtPtr& art, const Matrix& m, std::uint64_t frame, bool& wait) {
  wait = false;
  if (art->kind() != Art::Kind::Svg) return nullptr;
  Entry& e = entry(art);
  // Moving: drawn in the frame before, elsewhere. A picture that has just appeared or holds still is copied from
  // its stretched form: a scene moves seldom, and a frame that filters it whole costs many.
  bool moving = e.lastFrame != 0 && e.lastFrame + 1 == frame && !(e.lastM == m);
  e.lastFrame = frame;
  e.lastM = m;
  if (moving) {
    redraw_ = true;
    return nullptr;
  }
  std::string plainKey = contentKey(static_cast<const SvgArt&>(*art));
  std::string key = "stretched" + transformKey(m) + plainKey;
  if (auto it = svgByContent_.find(key); it != svgByContent_.end()) {
    it->second->used = frame;
    return it->second.get();
  }
  // Without the worker the smaller raster is made here, as find would make it.
  if (!worker_) svgRaster(static_cast<const SvgArt&>(*art));
  auto plain = svgByContent_.find(plainKey);
  if (plain == svgByContent_.end() || !plain->second->surface) return nullptr;
  Raster* r = nullptr;
  if (worker_) {
    RasterFor what{std::move(key)};
    what.source = plain->second;
    request(art, std::move(what), m);
    wait = true;
  } else {
    auto& slot = svgByContent_[key];
    slot = stretchRaster(*plain->second, m);
    grew_ = true;
    r = slot.get();
  }
  if (!r) {
    redraw_ = true;
    return nullptr;
  }
  r->used = frame;
  return r;
}

// A shared SVG raster counts once, under its key, however many arts use it.
std::size_t RasterCache::bytes() const {
  std::size_t n = 0;
  for (auto& [key, r] : svgByContent_) n += bytesOf(*r);
  for (auto& [art, e] : byArt_) {
    if (e.own) n += bytesOf(*e.own);
    if (e.transformed) n += bytesOf(*e.transformed);
  }
  return n;
}

void RasterCache::trim(std::uint64_t current) {
  if (!grew_) return;
  grew_ = false;
  roomStale_ = true;
  std::size_t total = bytes();
  if (total <= budget_) return;
  // Oldest first; a raster drawn in the current frame is on its way to the screen and stays.
  struct Candidate {
    std::uint64_t used;
    std::size_t bytes;
    const std::string* svg;  // or the art whose own raster it is
    std::shared_ptr<Raster>* held;
  };
  std::vector<Candidate> old;
  auto consider = [&](std::shared_ptr<Raster>& r, const std::string* svg) {
    if (r && r->used < current && r->surface) old.push_back({r->used, bytesOf(*r), svg, &r});
  };
  for (auto& [key, r] : svgByContent_) consider(r, &key);
  for (auto& [art, e] : byArt_) {
    consider(e.own, nullptr);
    consider(e.transformed, nullptr);
  }
  std::sort(old.begin(), old.end(), [](const Candidate& a, const Candidate& b) { return a.used < b.used; });
  std::vector<std::string> dropSvg;
  std::vector<std::shared_ptr<Raster>> gone;
  for (auto& c : old) {
    if (total <= budget_) break;
    total -= c.bytes;
    if (c.svg)
      dropSvg.push_back(*c.svg);
    else
      gone.push_back(std::move(*c.held));
  }
  for (auto& key : dropSvg) {
    auto it = svgByContent_.find(key);
    gone.push_back(std::move(it->second));
    svgByContent_.erase(it);
  }
  if (worker_) worker_->dispose(std::move(gone));
}

// Removes the entries of arts that no longer exist, along with their own rasters. Shared SVG
// rasters outlive their arts and go only when trim needs the space.
void RasterCache::sweep(std::uint64_t current) {
  std::vector<std::shared_ptr<Raster>> gone;
  for (auto it = byArt_.begin(); it != byArt_.end();) {
    if (!it->second.art.expired()) {
      ++it;
      continue;
    }
    if (it->second.own) gone.push_back(std::move(it->second.own));
    if (it->second.transformed) gone.push_back(std::move(it->second.transformed));
    it = byArt_.erase(it);
  }
  if (worker_) worker_->dispose(std::move(gone));
  // Without this, trim would return at once if nothing had been added since its last count.
  grew_ = true;
  trim(current);
  svgs_.sweep();
}

}  // namespace kh

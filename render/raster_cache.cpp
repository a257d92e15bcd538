#include "render/raster_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "render/draw_art.h"

namespace kh {

namespace {

// Larger rasters than this are not made (cairo's own limit is 32767).
constexpr int kMaxSide = 16384;

bool allOpaque(cairo_surface_t* s) {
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

std::string contentKey(const SvgArt& art) {
  Rect b = art.bounds();
  char buf[160];
  std::snprintf(buf, sizeof buf, "|%a|%a|%a|%a", b.x, b.y, b.w, b.h);
  return art.path() + buf;
}

std::size_t bytesOf(const Raster& r) { return r.surface ? std::size_t(r.box.w) * r.box.h * 4 : 0; }

}  // namespace

PixelBox pixelBox(const Rect& r, double sx, double sy) {
  // A hair of tolerance so exact edges (400 * 1.5) are not pushed out by rounding noise.
  constexpr double eps = 1e-6;
  double l = std::floor(r.x * sx + eps), t = std::floor(r.y * sy + eps);
  double rr = std::ceil(r.right() * sx - eps), b = std::ceil(r.bottom() * sy - eps);
  if (rr <= l || b <= t) return {int(l), int(t), 0, 0};
  return {int(l), int(t), int(rr - l), int(b - t)};
}

Raster::~Raster() {
  if (pattern) cairo_pattern_destroy(pattern);
  if (surface) cairo_surface_destroy(surface);
}

void RasterCache::setDebug(bool on) {
  if (on == debug_) return;
  debug_ = on;
  byArt_.clear();
  svgByContent_.clear();
}

void RasterCache::setScale(double sx, double sy) {
  if (sx == sx_ && sy == sy_ && !byArt_.empty()) return;
  sx_ = sx;
  sy_ = sy;
  byArt_.clear();
  svgByContent_.clear();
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
      e.own = draw(*art, e.art.expired() ? nullptr : std::move(e.own));
      grew_ = true;
    }
    r = e.own.get();
  }
  e.art = art;
  e.version = art->version();
  r->used = frame;
  return *r;
}

std::shared_ptr<Raster> RasterCache::svgRaster(const SvgArt& art) {
  auto& slot = svgByContent_[contentKey(art)];
  if (!slot) {
    slot = draw(art, nullptr);
    grew_ = true;
  }
  return slot;
}

std::shared_ptr<Raster> RasterCache::draw(const Art& art, std::shared_ptr<Raster> reuse) {
  PixelBox box = pixelBox(art.bounds(), sx_, sy_);
  auto r = reuse ? std::move(reuse) : std::make_shared<Raster>();
  r->box = box;
  r->opaque = false;
  bool fits = r->surface && cairo_image_surface_get_width(r->surface) == box.w &&
              cairo_image_surface_get_height(r->surface) == box.h;
  if (!fits) {
    if (r->pattern) cairo_pattern_destroy(r->pattern);
    if (r->surface) cairo_surface_destroy(r->surface);
    r->pattern = nullptr;
    r->surface = nullptr;
    if (box.w <= 0 || box.h <= 0 || box.w > kMaxSide || box.h > kMaxSide) return r;
    r->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
    if (cairo_surface_status(r->surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(r->surface);
      r->surface = nullptr;
      return r;
    }
    r->pattern = cairo_pattern_create_for_surface(r->surface);
  }
  paint(*r, art);
  return r;
}

void RasterCache::paint(Raster& r, const Art& art) {
  cairo_t* cr = cairo_create(r.surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_translate(cr, -r.box.x, -r.box.y);
  cairo_scale(cr, sx_, sy_);
  bool drawn = true;
  switch (art.kind()) {
    case Art::Kind::Shape: drawShape(cr, static_cast<const ShapeArt&>(art)); break;
    case Art::Kind::Text: drawText(cr, static_cast<const TextArt&>(art)); break;
    case Art::Kind::Svg: {
      auto& svg = static_cast<const SvgArt&>(art);
      drawn = svgs_.draw(cr, svg.path(), svg.bounds());
      if (!drawn && debug_) drawMissingBox(cr, svg.bounds());
      break;
    }
  }
  cairo_destroy(cr);
  if (!drawn && !debug_) {
    cairo_pattern_destroy(r.pattern);
    cairo_surface_destroy(r.surface);
    r.pattern = nullptr;
    r.surface = nullptr;
    return;
  }
  r.opaque = allOpaque(r.surface);
}

std::size_t RasterCache::bytes() const {
  std::size_t n = 0;
  for (auto& [key, r] : svgByContent_) n += bytesOf(*r);
  for (auto& [art, e] : byArt_)
    if (e.own) n += bytesOf(*e.own);
  return n;
}

void RasterCache::trim(std::uint64_t current) {
  if (!grew_) return;
  grew_ = false;
  std::size_t total = bytes();
  if (total <= budget_) return;
  // Oldest first; a raster drawn in the current frame is on its way to the screen and stays.
  struct Candidate {
    std::uint64_t used;
    std::size_t bytes;
    const std::string* svg;  // or the art whose own raster it is
    const Art* art;
  };
  std::vector<Candidate> old;
  for (auto& [key, r] : svgByContent_)
    if (r->used < current && r->surface) old.push_back({r->used, bytesOf(*r), &key, nullptr});
  for (auto& [art, e] : byArt_)
    if (e.own && e.own->used < current && e.own->surface) old.push_back({e.own->used, bytesOf(*e.own), nullptr, art});
  std::sort(old.begin(), old.end(), [](const Candidate& a, const Candidate& b) { return a.used < b.used; });
  std::vector<std::string> dropSvg;
  for (auto& c : old) {
    if (total <= budget_) break;
    total -= c.bytes;
    if (c.svg)
      dropSvg.push_back(*c.svg);
    else
      byArt_[c.art].own.reset();
  }
  for (auto& key : dropSvg) svgByContent_.erase(key);
}

void RasterCache::sweep(std::uint64_t current) {
  for (auto it = byArt_.begin(); it != byArt_.end();)
    it = it->second.art.expired() ? byArt_.erase(it) : std::next(it);
  grew_ = true;
  trim(current);
  svgs_.sweep();
}

}  // namespace kh

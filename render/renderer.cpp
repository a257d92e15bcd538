#include "render/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/band_pool.h"
#include "render/blend.h"
#include "render/damage.h"
#include "render/draw_art.h"
#include "render/draw_list.h"
#include "render/raster_cache.h"
#include "runtime/stage.h"

namespace kh {

namespace {

// Rendered frames between sweeps of rasters whose art died.
constexpr std::uint64_t kSweepEvery = 30;


cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// 0xAARRGGBB at an opacity, premultiplied as cairo stores it.
std::uint32_t premultiplied(Color c, double alpha) {
  double a = ((c >> 24) & 0xff) / 255.0 * alpha;
  auto ch = [&](int shift) { return std::uint32_t(std::lround(((c >> shift) & 0xff) * a)); };
  return std::uint32_t(std::lround(a * 255)) << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
}

// Writes straight into the pixels of `c`'s target within `box`, between cairo's own drawing: `write` gets the
// target's data, placed as the output's pixels (a layer lies at its area), and stride.
template <typename Write>
void writePixels(cairo_t* c, const PixelBox& box, Write write) {
  cairo_surface_t* s = cairo_get_target(c);
  cairo_surface_flush(s);
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(s, &ox, &oy);
  int stride = cairo_image_surface_get_stride(s);
  auto at = reinterpret_cast<std::uintptr_t>(cairo_image_surface_get_data(s)) +
            std::uintptr_t(std::intptr_t(oy) * stride + std::intptr_t(ox) * 4);
  write(reinterpret_cast<std::uint8_t*>(at), stride);
  cairo_surface_mark_dirty_rectangle(s, box.x, box.y, box.w, box.h);
}

// An offscreen layer for the translucent groups at one depth, over the pixels they cover (its surface placed
// there by a device offset); kept between frames while groups of that depth keep coming.
struct Layer {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_pattern_t* pattern = nullptr;
  PixelBox area;
  std::uint64_t serial = 0;  // which pixels of band 0's it lies over
};

void destroyLayer(Layer& l) {
  cairo_pattern_destroy(l.pattern);
  cairo_destroy(l.cr);
  cairo_surface_destroy(l.surface);
  l = {};
}

// A layer over `surface` (band 0's pixels, or new ones) at `area`.
Layer makeLayer(cairo_surface_t* surface, const PixelBox& area, std::uint64_t serial) {
  Layer l;
  l.surface = surface;
  cairo_surface_set_device_offset(surface, -area.x, -area.y);
  l.cr = cairo_create(surface);
  l.pattern = cairo_pattern_create_for_surface(surface);
  cairo_pattern_set_filter(l.pattern, CAIRO_FILTER_NEAREST);
  l.area = area;
  l.serial = serial;
  return l;
}

cairo_surface_t* wrapSurface(cairo_surface_t* over) {
  return cairo_image_surface_create_for_data(cairo_image_surface_get_data(over), CAIRO_FORMAT_ARGB32,
                                             cairo_image_surface_get_width(over), cairo_image_surface_get_height(over),
                                             cairo_image_surface_get_stride(over));
}

// What one thread of a shared-out composite draws with: its own cairo objects over the output's pixels and over
// the layers' pixels (band 0, the display thread's, owns the layers' pixels; the others draw into them through
// surfaces of their own).
struct Band {
  cairo_surface_t* target = nullptr;
  cairo_t* cr = nullptr;
  std::vector<Layer> layers;
};

// Bytes of a strip a thread composes through every step in turn (well within a core's second-level cache).
constexpr std::size_t kStripBytes = std::size_t(128) << 10;

// Below this many changed pixels a frame is composed on one thread: waking the others costs more.
constexpr long long kBandMinPixels = 160 * 1024;

}  // namespace

struct Renderer::Impl {
  int width = 0, height = 0;
  cairo_surface_t* target = nullptr;
  std::vector<Band> bands;  // band 0 draws on the display thread
  RasterCache cache;
  DrawListBuilder list;
  DamageTracker damage;
  std::unique_ptr<BandPool> pool;
  int threads = BandPool::machineThreads();
  // Filtered art is drawn through transforms on pixman's grid (see draw): off only for the headless screenshot,
  // which is drawn whole on one thread.
  bool onGrid = true;
  std::vector<PixelBox> pieces;  // the rectangles of a frame's changed pixels, drawn one by one
  std::uint64_t frame = 0;
  bool drawnOnce = false;
  bool holdForWorker = false;
  LogFn log;
  bool failureLogged = false;
  double budgetScreens = kRasterBudgetScreens;
  std::size_t budgetFloor = kRasterBudgetFloor;

  enum class Outcome { Held, Unchanged, Drawn };

  void open(int w, int h, std::uint32_t* pixels = nullptr, int stride = 0);
  void close();
  // Band contexts for `n` bands and, in each, a layer per depth of groups over `areas` (one a depth), made
  // before the bands start.
  void prepareBands(int n, const std::vector<PixelBox>& areas);
  // Lets go the deepest layers no group has needed for a while.
  void dropIdleLayers();
  std::vector<std::uint64_t> layerUsed;  // per depth, the frame that last drew a group there
  std::vector<PixelBox> layerAreas;
  std::uint64_t layerSerial = 0;
  cairo_t* layer(Band& b, int depth) { return depth == 0 ? b.cr : b.layers[std::size_t(depth) - 1].cr; }
  // Composites unless a raster to draw is still being made (`wait`: made now instead); `whole` redraws every
  // pixel rather than only what changed.
  Outcome composite(Clip& root, bool wait, bool whole);
  void planPieces(const std::vector<PixelBox>& rects);
  // Draws rectangle `r` on thread `k` (with band k's cairo objects).
  void drawPiece(int k, const PixelBox& r, const std::vector<DrawOp>& ops, std::size_t start, bool replace,
                 bool clear, bool clip);
  void recover();
  void draw(int band, cairo_t* c, const DrawOp& op, bool replace, const PixelBox& area);
  // Rectangle `r`, hidden wholly by step `from` (an opaque raster at whole pixels), when the one step above it
  // that reaches into `r` is a raster blended at whole pixels over all of it (a button pulsing over its scene):
  // drawn in one pass that reads both and writes each pixel once, the same pixels as copying and then blending.
  // Returns the first step left to draw: `from` when the two are not such a pair.
  std::size_t drawFused(Band& b, const PixelBox& r, const std::vector<DrawOp>& ops, std::size_t from);
};

void Renderer::Impl::open(int w, int h, std::uint32_t* pixels, int stride) {
  drawnOnce = false;
  damage.forget();
  width = std::max(1, w);
  height = std::max(1, h);
  target = pixels ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                        CAIRO_FORMAT_ARGB32, width, height, stride)
                  : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  Band b;
  b.target = cairo_surface_reference(target);
  b.cr = cairo_create(target);
  bands.push_back(std::move(b));
  cache.setScale(width / kDesignWidth, height / kDesignHeight);
  cache.setBudget(std::max(budgetFloor, std::size_t(budgetScreens * width * height * 4)));
}

void Renderer::Impl::close() {
  // The other bands' surfaces lie over band 0's pixels: they go first.
  for (std::size_t k = bands.size(); k-- > 0;) {
    for (auto& l : bands[k].layers) destroyLayer(l);
    cairo_destroy(bands[k].cr);
    cairo_surface_destroy(bands[k].target);
  }
  bands.clear();
  layerUsed.clear();
  if (target) cairo_surface_destroy(target);
  target = nullptr;
}

void Renderer::Impl::prepareBands(int n, const std::vector<PixelBox>& areas) {
  while (int(bands.size()) < n) {
    Band b;
    b.target = wrapSurface(target);
    b.cr = cairo_create(b.target);
    bands.push_back(std::move(b));
  }
  // Band 0's layers hold the pixels, each made again when its groups reach past it; the other bands draw into
  // them through surfaces of their own.
  auto& own = bands[0].layers;
  for (std::size_t d = 0; d < areas.size(); ++d) {
    if (d == own.size()) {
      own.emplace_back();
      layerUsed.push_back(0);
    }
    layerUsed[d] = frame;
    if (own[d].surface && intersect(own[d].area, areas[d]) == areas[d]) continue;
    for (std::size_t k = bands.size(); k-- > 0;)
      if (d < bands[k].layers.size() && bands[k].layers[d].surface) destroyLayer(bands[k].layers[d]);
    own[d] = makeLayer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, areas[d].w, areas[d].h), areas[d],
                       ++layerSerial);
  }
  for (std::size_t k = 1; k < bands.size(); ++k) {
    auto& layers = bands[k].layers;
    layers.resize(own.size());
    for (std::size_t d = 0; d < own.size(); ++d) {
      if (layers[d].surface && layers[d].serial == own[d].serial) continue;
      if (layers[d].surface) destroyLayer(layers[d]);
      layers[d] = makeLayer(wrapSurface(own[d].surface), own[d].area, own[d].serial);
    }
  }
}

void Renderer::Impl::dropIdleLayers() {
  auto& own = bands[0].layers;
  while (!own.empty() && frame - layerUsed.back() > kSweepEvery) {
    std::size_t d = own.size() - 1;
    for (std::size_t k = bands.size(); k-- > 0;)
      if (d < bands[k].layers.size()) {
        destroyLayer(bands[k].layers[d]);
        bands[k].layers.pop_back();
      }
    layerUsed.pop_back();
  }
}

void Renderer::Impl::draw(int band, cairo_t* c, const DrawOp& op, bool replace, const PixelBox& area) {
  cairo_set_operator(c, replace ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  if (op.kind == DrawOp::Kind::Solid) {
    std::uint32_t colour = premultiplied(op.color, op.alpha);
    std::uint32_t a = colour >> 24;
    if (a == 0 && !replace) return;
    if (op.snapped && !replace && a < 255 && fastBlendAvailable()) {
      writePixels(c, area, [&](std::uint8_t* data, int stride) { blendSolid(data, stride, area, colour); });
      return;
    }
    cairo_matrix_t m = toCairo(op.m);
    cairo_set_matrix(c, &m);
    cairo_rectangle(c, op.box.x, op.box.y, op.box.w, op.box.h);
    cairo_identity_matrix(c);
    setSourceColor(c, op.color, op.alpha);
    cairo_fill(c);
    return;
  }
  if (op.raster->compact) {
    // One pixel standing for every pixel of its box, drawn at whole pixels: filled with it, or blended, as
    // copying or blending a raster of it would.
    unsigned alpha = op.alpha >= 1 ? 255 : opacityByte(op.alpha);
    PixelBox box = intersect(area, {int(op.m.tx), int(op.m.ty), op.raster->box.w, op.raster->box.h});
    if (box.empty() || (alpha == 0 && !replace)) return;
    std::uint32_t colour =
        pixelAtOpacity(*reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(op.raster->surface)),
                       alpha);
    writePixels(c, box, [&](std::uint8_t* data, int stride) {
      if (replace || (colour >> 24) == 0xff) {
        for (int y = box.y; y < box.y + box.h; ++y)
          std::fill_n(reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride) + box.x, box.w, colour);
      } else {
        blendSolid(data, stride, box, colour);
      }
    });
    return;
  }
  if (op.snapped && !replace && !(op.alpha >= 1 && op.raster->opaque) && fastBlendAvailable()) {
    // Blended at whole pixels (at an opacity of 255, pixman's OVER to the bit).
    unsigned alpha = op.alpha >= 1 ? 255 : opacityByte(op.alpha);
    if (alpha == 0) return;
    cairo_surface_t* src = op.raster->surface;
    int dx = int(op.m.tx), dy = int(op.m.ty);
    PixelBox box = intersect(area, {dx, dy, cairo_image_surface_get_width(src), cairo_image_surface_get_height(src)});
    if (box.empty()) return;
    writePixels(c, box, [&](std::uint8_t* data, int stride) {
      blendRaster(data, stride, box, cairo_image_surface_get_data(src), cairo_image_surface_get_stride(src), dx, dy,
                  alpha);
    });
    return;
  }
  bool turned = std::abs(op.m.b) > 1e-6 || std::abs(op.m.c) > 1e-6;
  if (op.moving && turned && !op.snapped && !replace && fastBlendAvailable()) {
    // Turning: filtered bilinearly, as pixman would, at a third of its cost (pixman's own paths are the faster
    // ones for art that is only scaled).
    cairo_surface_t* src = op.raster->surface;
    writePixels(c, area, [&](std::uint8_t* data, int stride) {
      blendTransformed(data, stride, op.device, area, cairo_image_surface_get_data(src),
                       cairo_image_surface_get_width(src), cairo_image_surface_get_height(src),
                       cairo_image_surface_get_stride(src), op.m.inverted(),
                       op.alpha < 1 ? opacityByte(op.alpha) : 255);
    });
    return;
  }
  cairo_pattern_t* p = op.raster->bandPattern(band);
  cairo_matrix_t m = toCairo(op.m.inverted());
  if (!op.snapped && onGrid) {
    // Filtered: cairo hands pixman the transform corrected at the centre of what it composes, which differs
    // with the clip; on a grid of 1/65536, pixman's own precision, the correction is exact and the pixels do
    // not depend on the clip or the band.
    for (double* v : {&m.xx, &m.yx, &m.xy, &m.yy, &m.x0, &m.y0}) *v = std::round(*v * 65536.0) / 65536.0;
  }
  cairo_pattern_set_matrix(p, &m);
  cairo_pattern_set_filter(p, op.snapped  ? CAIRO_FILTER_NEAREST
                              : op.moving ? CAIRO_FILTER_BILINEAR
                                          : CAIRO_FILTER_GOOD);
  cairo_set_source(c, p);
  if (op.stretched && !op.snapped) {
    // Stretched, its edge pixels extended over the pixels whose centres it covers.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_rectangle(c, op.device.x, op.device.y, op.device.w, op.device.h);
    if (op.alpha >= 1) {
      cairo_fill(c);
    } else {
      cairo_save(c);
      cairo_clip(c);
      cairo_paint_with_alpha(c, op.alpha);
      cairo_restore(c);
    }
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    return;
  }
  if (op.snapped && op.alpha >= 1 && op.raster->opaque) {
    // An opaque raster at whole pixels is copied, not blended: the same pixels, far less work.
    cairo_surface_t* src = op.raster->surface;
    int dx = int(op.m.tx), dy = int(op.m.ty);
    PixelBox box = intersect(area, {dx, dy, cairo_image_surface_get_width(src), cairo_image_surface_get_height(src)});
    if (box.empty()) return;
    const std::uint8_t* from = cairo_image_surface_get_data(src);
    int fromStride = cairo_image_surface_get_stride(src);
    writePixels(c, box, [&](std::uint8_t* data, int stride) {
      for (int y = box.y; y < box.y + box.h; ++y)
        std::memcpy(data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(box.x) * 4,
                    from + std::ptrdiff_t(y - dy) * fromStride + std::ptrdiff_t(box.x - dx) * 4,
                    std::size_t(box.w) * 4);
    });
    return;
  }
  if (op.alpha >= 1) {
    cairo_paint(c);
  } else {
    cairo_paint_with_alpha(c, op.alpha);
  }
}

// A drawing context that has failed stays failed and draws nothing: made again so one bad frame cannot stop
// every later one.
void Renderer::Impl::recover() {
  auto renew = [&](cairo_t*& c, cairo_surface_t* surface) {
    if (cairo_status(c) == CAIRO_STATUS_SUCCESS) return;
    if (log && !failureLogged)
      log(std::string("renderer: drawing failed (") + cairo_status_to_string(cairo_status(c)) +
          "); drawing goes on afresh");
    failureLogged = true;
    cairo_destroy(c);
    c = cairo_create(surface);
  };
  for (auto& b : bands) {
    renew(b.cr, b.target);
    for (auto& l : b.layers) renew(l.cr, l.surface);
  }
}

void Renderer::Impl::planPieces(const std::vector<PixelBox>& rects) {
  // A large rectangle is drawn strip by strip, each through every step while its pixels stay in the core's
  // cache, instead of each step passing over the whole rectangle in memory; the strips are what the threads
  // share out.
  pieces.clear();
  for (const PixelBox& r : rects) {
    int rows = std::max(8, int(kStripBytes / (std::size_t(r.w) * 4)));
    for (int y = r.y; y < r.y + r.h; y += rows) pieces.push_back({r.x, y, r.w, std::min(rows, r.y + r.h - y)});
  }
}

std::size_t Renderer::Impl::drawFused(Band& b, const PixelBox& r, const std::vector<DrawOp>& ops, std::size_t from) {
  auto atWholePixels = [](const DrawOp& op) {
    return op.kind == DrawOp::Kind::Raster && op.raster && op.raster->surface && !op.raster->compact && op.snapped &&
           op.depth == 0;
  };
  auto spans = [&](const DrawOp& op) {
    cairo_surface_t* s = op.raster->surface;
    PixelBox at{int(op.m.tx), int(op.m.ty), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    return intersect(r, at) == r;
  };
  const DrawOp& base = ops[from];
  if (!fastBlendAvailable() || !atWholePixels(base) || base.alpha < 1 || !base.raster->opaque || !spans(base))
    return from;
  std::size_t j = from + 1;
  while (j < ops.size() && (ops[j].hidden || intersect(ops[j].device, r).empty())) ++j;
  if (j == ops.size()) return from;
  const DrawOp& top = ops[j];
  if (!atWholePixels(top) || (top.alpha >= 1 && top.raster->opaque) || !spans(top)) return from;
  unsigned alpha = top.alpha >= 1 ? 255 : opacityByte(top.alpha);
  if (alpha == 0) return from;
  cairo_surface_t* under = base.raster->surface;
  cairo_surface_t* over = top.raster->surface;
  writePixels(b.cr, r, [&](std::uint8_t* data, int stride) {
    blendRasterOnto(data, stride, r, cairo_image_surface_get_data(under), cairo_image_surface_get_stride(under),
                    int(base.m.tx), int(base.m.ty), cairo_image_surface_get_data(over),
                    cairo_image_surface_get_stride(over), int(top.m.tx), int(top.m.ty), alpha);
  });
  return j + 1;
}

void Renderer::Impl::drawPiece(int k, const PixelBox& r, const std::vector<DrawOp>& ops, std::size_t start,
                               bool replace, bool clear, bool clip) {
  Band& b = bands[std::size_t(k)];
  // Other threads wrote into these pixels through surfaces of their own: cairo must not take them for clear.
  cairo_surface_mark_dirty(b.target);
  for (auto& l : b.layers) cairo_surface_mark_dirty(l.surface);
  {
    if (clip) {
      auto limit = [&](cairo_t* c) {
        cairo_save(c);
        cairo_rectangle(c, r.x, r.y, r.w, r.h);
        cairo_clip(c);
      };
      limit(b.cr);
      for (auto& l : b.layers) limit(l.cr);
    }
    // Drawing starts at the topmost step that hides the whole rectangle (opaque, at whole pixels).
    std::size_t from = start;
    bool covered = replace;
    if (clip)
      for (std::size_t i = ops.size(); i-- > start;) {
        const DrawOp& op = ops[i];
        if (op.hidden || op.depth != 0 || op.alpha < 1 || !op.snapped || intersect(op.device, r) != r) continue;
        bool opaque = op.kind == DrawOp::Kind::Solid
                          ? (op.color >> 24) == 0xff
                          : op.kind == DrawOp::Kind::Raster && op.raster && op.raster->surface && op.raster->opaque;
        if (!opaque) continue;
        from = i;
        covered = true;
        break;
      }
    if (!covered && clear) {
      cairo_set_operator(b.cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(b.cr, 0, 0, 0);
      if (clip) {
        cairo_rectangle(b.cr, r.x, r.y, r.w, r.h);
        cairo_fill(b.cr);
      } else {
        cairo_paint(b.cr);
      }
    }
    std::size_t next = covered && clip ? drawFused(b, r, ops, from) : from;
    for (std::size_t i = next; i < ops.size(); ++i) {
      const DrawOp& op = ops[i];
      const PixelBox& a = op.device;
      if (op.hidden) continue;
      PixelBox area = clip ? intersect(a, r) : a;
      if (area.empty()) continue;
      if (op.kind == DrawOp::Kind::Push) {
        cairo_t* c = layer(b, op.depth + 1);
        cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(c, a.x, a.y, a.w, a.h);
        cairo_fill(c);
      } else if (op.kind == DrawOp::Kind::Pop) {
        cairo_t* c = layer(b, op.depth);
        cairo_set_operator(c, CAIRO_OPERATOR_OVER);
        cairo_set_source(c, b.layers[std::size_t(op.depth)].pattern);
        cairo_save(c);
        cairo_rectangle(c, a.x, a.y, a.w, a.h);
        cairo_clip(c);
        cairo_paint_with_alpha(c, op.alpha);
        cairo_restore(c);
      } else if (op.kind == DrawOp::Kind::Solid || (op.raster && op.raster->surface)) {
        draw(k, layer(b, op.depth), op, covered && i == from, area);
      }
    }
    if (clip) {
      cairo_restore(b.cr);
      for (auto& l : b.layers) cairo_restore(l.cr);
    }
  }
  cairo_surface_flush(b.target);
}

Renderer::Impl::Outcome Renderer::Impl::composite(Clip& root, bool wait, bool whole) {
  ++frame;
  recover();
  list.build(root, width, height);
  bool complete = true;
  // Start at the topmost step that hides everything beneath it; clear only when there is none.
  std::ptrdiff_t covering = list.resolve(cache, frame, complete);
  while (!complete && wait) {
    // Nothing on screen yet to hold: wait for the worker here.
    cache.waitForWorker();
    cache.adopt(frame);
    covering = list.resolve(cache, frame, complete);
  }
  if (!complete) {
    // Held for the worker: what this frame does not show may still go, so a scene change that waits on many
    // rasters does not also keep all of the last scene's.
    cache.trim(frame);
    return Outcome::Held;
  }
  const auto& ops = list.ops();
  bool replace = covering >= 0;
  std::size_t start = replace ? static_cast<std::size_t>(covering) : 0;

  // Only the rectangles that changed since the last frame are drawn, each clipped to its own pixels; a frame
  // drawn whole is drawn without a clip.
  damage.compare(ops, start, width, height, whole || !drawnOnce);
  const auto& rects = damage.rects();
  if (!rects.empty()) {
    long long changed = 0;
    for (auto& r : rects) changed += r.area();
    int n = std::clamp(int(changed / kBandMinPixels), 1, std::max(1, threads));
    if (n > 1 && (!pool || pool->threads() < n)) pool = std::make_unique<BandPool>(threads);
    planPieces(rects);
    // Each depth of groups drawn gets a layer over the pixels its groups cover.
    layerAreas.clear();
    for (std::size_t i = start; i < ops.size(); ++i)
      if (const DrawOp& op = ops[i]; op.kind == DrawOp::Kind::Push && !op.hidden) {
        if (layerAreas.size() <= std::size_t(op.depth)) layerAreas.resize(std::size_t(op.depth) + 1);
        layerAreas[std::size_t(op.depth)] = unite(layerAreas[std::size_t(op.depth)], op.device);
      }
    for (auto& a : layerAreas)
      if (a.empty()) a = {0, 0, 1, 1};  // a depth whose groups are all hidden: nothing drawn there
    prepareBands(n, layerAreas);
    if (n > 1)
      for (std::size_t i = start; i < ops.size(); ++i)
        if (const DrawOp& op = ops[i]; !op.hidden && op.kind == DrawOp::Kind::Raster && op.raster)
          for (int k = 1; k < n; ++k) op.raster->bandPattern(k);
    bool clip = !damage.whole() || pieces.size() > 1;
    // Black beneath everything, unless the opaque steps hide every pixel.
    bool clear = !replace && !list.hidesAll();
    auto drawOne = [&](int k, int item) { drawPiece(k, pieces[std::size_t(item)], ops, start, replace, clear, clip); };
    if (n == 1)
      for (std::size_t i = 0; i < pieces.size(); ++i) drawOne(0, int(i));
    else
      pool->run(n, int(pieces.size()), drawOne);
  }
  if (frame % kSweepEvery == 0) {
    cache.sweep(frame);
    dropIdleLayers();
  } else {
    cache.trim(frame);
  }
  drawnOnce = true;
  return rects.empty() ? Outcome::Unchanged : Outcome::Drawn;
}

Renderer::Renderer(int width, int height) : impl_(std::make_unique<Impl>()) { impl_->open(width, height); }

Renderer::~Renderer() { impl_->close(); }

void Renderer::resize(int width, int height) {
  impl_->close();
  impl_->open(width, height);
}

void Renderer::setTarget(std::uint32_t* pixels, int width, int height, int stride) {
  impl_->close();
  impl_->open(width, height, pixels, stride);
}

bool Renderer::render(Stage& stage, bool force) {
  // Finished work comes in even while nothing on the stage changes, for what waits on art made ahead; once a turn,
  // the frame composited below included.
  impl_->cache.adopt(impl_->frame);
  if (!force && !stage.dirty()) return false;
  // Until the worker has made every raster the frame shows, the last frame stays on screen; there is none to
  // keep before the first.
  bool wait = !impl_->holdForWorker || !impl_->drawnOnce;
  impl_->cache.setTime(stage.now());
  auto outcome = impl_->composite(stage.root(), wait, force);
  if (outcome == Impl::Outcome::Held) return false;
  stage.clearDirty();
  // Rasters asked for at a clip's own scale show in a later frame.
  if (impl_->cache.wantsRedraw()) stage.markDirty();
  return outcome == Impl::Outcome::Drawn;
}

const std::vector<PixelBox>& Renderer::damage() const { return impl_->damage.rects(); }

void Renderer::setThreads(int n) { impl_->threads = n > 0 ? n : BandPool::machineThreads(); }

int Renderer::threads() const { return impl_->threads; }

void Renderer::prepare(std::vector<ArtPtr> art, std::function<void()> ready) {
  impl_->cache.prepare(std::move(art), std::move(ready));
}

void Renderer::setWorker(bool on) {
  impl_->cache.setWorker(on);
  impl_->holdForWorker = on;
}

const std::uint32_t* Renderer::pixels() const {
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(impl_->target));
}

int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
int Renderer::stride() const { return cairo_image_surface_get_stride(impl_->target); }

bool Renderer::writePng(const std::string& path) const {
  return cairo_surface_write_to_png(impl_->target, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Renderer::screenshot(Stage& stage, const std::string& path) {
  bool wasDirty = stage.dirty();
  Renderer r{int(kDesignWidth), int(kDesignHeight)};
  r.setThreads(1);
  r.impl_->onGrid = false;
  r.setLog([&stage](const std::string& line) { stage.log(line); });
  r.render(stage, true);
  if (wasDirty) stage.markDirty();
  return r.writePng(path);
}

void Renderer::setLog(LogFn log) {
  impl_->log = log;
  impl_->cache.setLog(std::move(log));
}

void Renderer::setDebug(bool on) { impl_->cache.setDebug(on); }

void Renderer::setRasterBudget(double screens, std::size_t floorBytes) {
  impl_->budgetScreens = screens;
  impl_->budgetFloor = floorBytes;
  impl_->cache.setBudget(std::max(floorBytes, std::size_t(screens * impl_->width * impl_->height * 4)));
}

std::size_t Renderer::rasterBytes() const { return impl_->cache.bytes(); }

}  // namespace kh

#include "render/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/blend.h"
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
// target's data and stride.
template <typename Write>
void writePixels(cairo_t* c, const PixelBox& box, Write write) {
  cairo_surface_t* s = cairo_get_target(c);
  cairo_surface_flush(s);
  write(cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s));
  cairo_surface_mark_dirty_rectangle(s, box.x, box.y, box.w, box.h);
}

// An offscreen layer of the output's size for a translucent group; kept between frames.
struct Layer {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_pattern_t* pattern = nullptr;
};

}  // namespace

struct Renderer::Impl {
  int width = 0, height = 0;
  cairo_surface_t* target = nullptr;
  cairo_t* cr = nullptr;
  std::vector<Layer> layers;
  RasterCache cache;
  DrawListBuilder list;
  std::uint64_t frame = 0;
  bool drawnOnce = false;
  bool holdForWorker = false;
  LogFn log;
  bool failureLogged = false;
  double budgetScreens = kRasterBudgetScreens;
  std::size_t budgetFloor = kRasterBudgetFloor;

  void open(int w, int h, std::uint32_t* pixels = nullptr, int stride = 0);
  void close();
  cairo_t* layer(int depth);
  // Composites unless a raster to draw is still being made (`wait`: made now instead); returns whether it did.
  bool composite(Clip& root, bool wait);
  void recover();
  void draw(cairo_t* c, const DrawOp& op, bool replace);
};

void Renderer::Impl::open(int w, int h, std::uint32_t* pixels, int stride) {
  drawnOnce = false;
  width = std::max(1, w);
  height = std::max(1, h);
  target = pixels ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                        CAIRO_FORMAT_ARGB32, width, height, stride)
                  : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr = cairo_create(target);
  cache.setScale(width / kDesignWidth, height / kDesignHeight);
  cache.setBudget(std::max(budgetFloor, std::size_t(budgetScreens * width * height * 4)));
}

void Renderer::Impl::close() {
  for (auto& l : layers) {
    cairo_pattern_destroy(l.pattern);
    cairo_destroy(l.cr);
    cairo_surface_destroy(l.surface);
  }
  layers.clear();
  if (cr) cairo_destroy(cr);
  if (target) cairo_surface_destroy(target);
  cr = nullptr;
  target = nullptr;
}

cairo_t* Renderer::Impl::layer(int depth) {
  if (depth == 0) return cr;
  while (int(layers.size()) < depth) {
    Layer l;
    l.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    l.cr = cairo_create(l.surface);
    l.pattern = cairo_pattern_create_for_surface(l.surface);
    cairo_pattern_set_filter(l.pattern, CAIRO_FILTER_NEAREST);
    layers.push_back(l);
  }
  return layers[depth - 1].cr;
}

void Renderer::Impl::draw(cairo_t* c, const DrawOp& op, bool replace) {
  cairo_set_operator(c, replace ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  if (op.kind == DrawOp::Kind::Solid) {
    std::uint32_t colour = premultiplied(op.color, op.alpha);
    std::uint32_t a = colour >> 24;
    if (a == 0 && !replace) return;
    if (op.snapped && !replace && a < 255 && fastBlendAvailable()) {
      writePixels(c, op.device, [&](std::uint8_t* data, int stride) { blendSolid(data, stride, op.device, colour); });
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
  if (op.snapped && !replace && op.alpha < 1 && fastBlendAvailable()) {
    unsigned alpha = opacityByte(op.alpha);
    if (alpha == 0) return;
    cairo_surface_t* src = op.raster->surface;
    int dx = int(op.m.tx), dy = int(op.m.ty);
    PixelBox box = op.device;
    box.w = std::min(box.x + box.w, dx + cairo_image_surface_get_width(src)) - std::max(box.x, dx);
    box.h = std::min(box.y + box.h, dy + cairo_image_surface_get_height(src)) - std::max(box.y, dy);
    box.x = std::max(box.x, dx);
    box.y = std::max(box.y, dy);
    if (box.w <= 0 || box.h <= 0) return;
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
    writePixels(c, op.device, [&](std::uint8_t* data, int stride) {
      blendTransformed(data, stride, op.device, cairo_image_surface_get_data(src), cairo_image_surface_get_width(src),
                       cairo_image_surface_get_height(src), cairo_image_surface_get_stride(src), op.m.inverted(),
                       op.alpha < 1 ? opacityByte(op.alpha) : 255);
    });
    return;
  }
  cairo_pattern_t* p = op.raster->pattern;
  cairo_matrix_t m = toCairo(op.m.inverted());
  cairo_pattern_set_matrix(p, &m);
  cairo_pattern_set_filter(p, op.snapped  ? CAIRO_FILTER_NEAREST
                              : op.moving ? CAIRO_FILTER_BILINEAR
                                          : CAIRO_FILTER_GOOD);
  cairo_set_source(c, p);
  if (op.snapped && op.alpha >= 1 && op.raster->opaque) {
    // An opaque raster at whole pixels is copied, not blended: the same pixels, far less work.
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(c, op.device.x, op.device.y, op.device.w, op.device.h);
    cairo_fill(c);
  } else if (op.alpha >= 1) {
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
  renew(cr, target);
  for (auto& l : layers) renew(l.cr, l.surface);
}

bool Renderer::Impl::composite(Clip& root, bool wait) {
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
    return false;
  }
  const auto& ops = list.ops();
  bool replace = covering >= 0;
  std::size_t start = replace ? static_cast<std::size_t>(covering) : 0;
  if (!replace) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }

  for (std::size_t i = start; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    const PixelBox& a = op.device;
    if (op.hidden) continue;
    if (op.kind == DrawOp::Kind::Push) {
      cairo_t* c = layer(op.depth + 1);
      cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
      cairo_rectangle(c, a.x, a.y, a.w, a.h);
      cairo_fill(c);
    } else if (op.kind == DrawOp::Kind::Pop) {
      cairo_t* c = layer(op.depth);
      cairo_set_operator(c, CAIRO_OPERATOR_OVER);
      cairo_set_source(c, layers[op.depth].pattern);
      cairo_save(c);
      cairo_rectangle(c, a.x, a.y, a.w, a.h);
      cairo_clip(c);
      cairo_paint_with_alpha(c, op.alpha);
      cairo_restore(c);
    } else if (op.kind == DrawOp::Kind::Solid || (op.raster && op.raster->surface)) {
      draw(layer(op.depth), op, replace && i == start);
    }
  }
  cairo_surface_flush(target);
  if (frame % kSweepEvery == 0)
    cache.sweep(frame);
  else
    cache.trim(frame);
  drawnOnce = true;
  return true;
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
  if (!impl_->composite(stage.root(), wait)) return false;
  stage.clearDirty();
  // Rasters asked for at a clip's own scale show in a later frame.
  if (impl_->cache.wantsRedraw()) stage.markDirty();
  return true;
}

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

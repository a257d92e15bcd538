#include "render/draw_list.h"

#include <cmath>

namespace kh {

namespace {

constexpr double kEps = 1e-9;

bool near(double a, double b) { return std::abs(a - b) < kEps; }
bool whole(double v) { return std::abs(v - std::round(v)) < 1e-6; }

// Art the subtree draws, counted up to `limit`.
int countDrawn(const Clip& c, int limit) {
  if (!c.visible() || c.alpha() <= 0) return 0;
  int n = c.art() ? 1 : 0;
  for (auto& k : c.children()) {
    if (n >= limit) break;
    n += countDrawn(*k, limit - n);
  }
  return n;
}

bool solidRect(const Art& art) {
  if (art.kind() != Art::Kind::Shape) return false;
  auto& s = static_cast<const ShapeArt&>(art).style();
  bool stroked = (s.stroke >> 24) != 0 && s.strokeWidth > 0;
  return s.form == ShapeArt::Form::Rect && !stroked;
}

PixelBox roundOut(const Rect& r) {
  constexpr double eps = 1e-6;
  int l = int(std::floor(r.x + eps)), t = int(std::floor(r.y + eps));
  int rr = int(std::ceil(r.right() - eps)), b = int(std::ceil(r.bottom() - eps));
  return {l, t, std::max(0, rr - l), std::max(0, b - t)};
}

PixelBox clipTo(const PixelBox& p, int w, int h) {
  int l = std::max(p.x, 0), t = std::max(p.y, 0);
  int r = std::min(p.x + p.w, w), b = std::min(p.y + p.h, h);
  if (r <= l || b <= t) return {l, t, 0, 0};
  return {l, t, r - l, b - t};
}

PixelBox unite(const PixelBox& a, const PixelBox& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  int r = std::max(a.x + a.w, b.x + b.w), bb = std::max(a.y + a.h, b.y + b.h);
  return {l, t, r - l, bb - t};
}

}  // namespace

void DrawListBuilder::build(Clip& root, int width, int height, RasterCache& cache, std::uint64_t frame) {
  ops_.clear();
  groups_.clear();
  cache_ = &cache;
  frame_ = frame;
  width_ = width;
  height_ = height;
  sx_ = width / kDesignWidth;
  sy_ = height / kDesignHeight;
  visit(root, Matrix::scale(sx_, sy_), 1);
}

void DrawListBuilder::push(DrawOp op) {
  op.depth = int(groups_.size());
  ops_.push_back(op);
}

void DrawListBuilder::visit(const Clip& c, const Matrix& parent, double alpha) {
  if (!c.visible() || c.alpha() <= 0) return;
  Matrix m = parent * c.localMatrix();
  double a = alpha * c.alpha();
  // Translucent art that may overlap is faded as one layer, so overlaps do not show through.
  bool group = a < 1 && countDrawn(c, 2) > 1;
  if (group) {
    DrawOp open;
    open.kind = DrawOp::Kind::Push;
    open.alpha = a;
    push(open);
    groups_.push_back(ops_.size() - 1);
    a = 1;
  }
  if (c.art()) addArt(c.art(), m, a);
  for (auto& k : c.children()) visit(*k, m, a);
  if (group) {
    std::size_t at = groups_.back();
    groups_.pop_back();
    PixelBox area;
    for (std::size_t i = at + 1; i < ops_.size(); ++i)
      if (ops_[i].kind != DrawOp::Kind::Pop) area = unite(area, ops_[i].device);
    if (area.w <= 0 || area.h <= 0) {
      ops_.resize(at);
      return;
    }
    ops_[at].device = area;
    DrawOp close;
    close.kind = DrawOp::Kind::Pop;
    close.alpha = ops_[at].alpha;
    close.device = area;
    push(close);
  }
}

void DrawListBuilder::addArt(const ArtPtr& art, const Matrix& m, double alpha) {
  Rect bounds = art->bounds();
  if (bounds.empty()) return;
  if (solidRect(*art) && near(m.b, 0) && near(m.c, 0)) {
    // Axis-aligned plain rectangles are filled directly: cheaper than compositing a raster of them.
    Color fill = static_cast<const ShapeArt&>(*art).style().fill;
    if ((fill >> 24) == 0) return;
    DrawOp op;
    op.kind = DrawOp::Kind::Solid;
    op.m = m;
    op.box = bounds;
    op.color = fill;
    op.alpha = alpha;
    PixelBox full = roundOut(m.apply(bounds));
    op.device = clipTo(full, width_, height_);
    if (op.device.w <= 0 || op.device.h <= 0) return;
    Rect exact = m.apply(bounds);
    op.snapped = whole(exact.x) && whole(exact.y) && whole(exact.right()) && whole(exact.bottom());
    op.covers = (fill >> 24) == 0xff && alpha >= 1 && exact.x <= 0 && exact.y <= 0 && exact.right() >= width_ &&
                exact.bottom() >= height_;
    push(op);
    return;
  }
  const Raster& r = cache_->get(art, frame_);
  if (!r.surface) return;
  DrawOp op;
  op.raster = &r;
  op.alpha = alpha;
  op.m = m * Matrix::scale(1 / sx_, 1 / sy_) * Matrix::translate(r.box.x, r.box.y);
  Rect area{0, 0, double(r.box.w), double(r.box.h)};
  if (near(op.m.a, 1) && near(op.m.d, 1) && near(op.m.b, 0) && near(op.m.c, 0)) {
    // Whole device pixels, so the raster is copied straight.
    op.m.a = op.m.d = 1;
    op.m.b = op.m.c = 0;
    op.m.tx = std::round(op.m.tx);
    op.m.ty = std::round(op.m.ty);
    op.snapped = true;
  }
  PixelBox full = roundOut(op.m.apply(area));
  op.device = clipTo(full, width_, height_);
  if (op.device.w <= 0 || op.device.h <= 0) return;
  op.covers = op.snapped && r.opaque && alpha >= 1 && full.x <= 0 && full.y <= 0 && full.x + full.w >= width_ &&
              full.y + full.h >= height_;
  push(op);
}

}  // namespace kh

#include "render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// A place split into the whole pixels it stands on (`x`, `y`) and the part below a pixel, to 1/256, that a
// raster made at the place draws into itself (`below`: the place with only that part left of its offset).
struct PixelSplit {
  Matrix below;
  double x, y;
};
PixelSplit splitAtPixels(Matrix m) {
  double x = std::floor(m.tx), y = std::floor(m.ty);
  m.tx = std::round((m.tx - x) * 256) / 256;
  m.ty = std::round((m.ty - y) * 256) / 256;
  if (m.tx >= 1) m.tx -= 1, x += 1;
  if (m.ty >= 1) m.ty -= 1, y += 1;
  return {m, x, y};
}

}  // namespace

void DrawListBuilder::build(Clip& root, int width, int height) {
  ops_.clear();
  groups_.clear();
  groupKeys_.clear();
  width_ = width;
  height_ = height;
  sx_ = width / kDesignWidth;
  sy_ = height / kDesignHeight;
  visit(root, Matrix::scale(sx_, sy_), 1);
}

void DrawListBuilder::push(DrawOp op) {
  op.depth = int(groups_.size());
  op.group = groupKeys_.empty() ? 0 : groupKeys_.back();
  ops_.push_back(op);
}

void DrawListBuilder::visit(const Clip& c, const Matrix& parent, double alpha) {
  if (!c.visible() || c.alpha() <= 0) return;
  Matrix m = parent * c.localMatrix();
  // Flattened to a line or a point (a scale of 0 mid-turn): nothing of it or beneath it shows, and cairo takes
  // no matrix that cannot be inverted.
  if (!(std::abs(m.a * m.d - m.b * m.c) >= 1e-9)) return;
  double a = alpha * c.alpha();
  // Translucent art that may overlap is faded as one layer, so overlaps do not show through.
  bool group = a < 1 && countDrawn(c, 2) > 1;
  if (group) {
    DrawOp open;
    open.kind = DrawOp::Kind::Push;
    open.alpha = a;
    push(open);
    groups_.push_back(ops_.size() - 1);
    // The group's key: the clip and its opacity, within the groups around it.
    std::uint64_t key = groupKeys_.empty() ? 0xcbf29ce484222325ull : groupKeys_.back();
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof a);
    std::memcpy(&bits, &a, sizeof bits);
    for (std::uint64_t v : {std::uint64_t(reinterpret_cast<std::uintptr_t>(&c)), bits}) key = (key ^ v) * 0x100000001b3ull;
    groupKeys_.push_back(key);
    a = 1;
  }
  if (c.art()) addArt(c.art(), m, a);
  for (auto& k : c.children()) visit(*k, m, a);
  if (group) {
    std::size_t at = groups_.back();
    groups_.pop_back();
    groupKeys_.pop_back();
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
    op.art = &art;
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
  // The scale its raster is made at: the output's, or less for big SVG art (see kMaxSvgRasterBytes).
  RasterFactor f = art->kind() == Art::Kind::Svg ? svgRasterFactor(bounds, sx_, sy_) : RasterFactor{};
  PixelBox box = pixelBox(bounds, sx_ * f.x, sy_ * f.y);
  if (box.w <= 0 || box.h <= 0) return;
  DrawOp op;
  op.art = &art;
  op.alpha = alpha;
  op.m = m * Matrix::scale(1 / (sx_ * f.x), 1 / (sy_ * f.y)) * Matrix::translate(box.x, box.y);
  Rect area{0, 0, double(box.w), double(box.h)};
  if (near(op.m.a, 1) && near(op.m.d, 1) && near(op.m.b, 0) && near(op.m.c, 0)) {
    // Whole device pixels, so the raster is copied straight.
    op.m.a = op.m.d = 1;
    op.m.b = op.m.c = 0;
    op.m.tx = std::round(op.m.tx);
    op.m.ty = std::round(op.m.ty);
    op.snapped = true;
  }
  PixelBox full = roundOut(op.m.apply(area));
  if (!op.snapped && rasterBytes(roundOut(m.apply(bounds))) <= kMaxSvgRasterBytes) {
    op.transformed = true;
    op.placed = m;
  } else if (!op.snapped && f.reduced() && near(op.m.b, 0) && near(op.m.c, 0)) {
    // Stretched with its edge pixels extended, over the pixels whose centres it covers (see stretchedBox).
    op.stretched = true;
    full = stretchedBox(op.m, box.w, box.h);
  }
  if (!op.snapped && !op.stretched) {
    // Filtering reaches half a raster pixel past the raster's edge, a pixel or more of the output when stretched.
    int pad = 1 + int(std::ceil(0.5 * std::max(std::hypot(op.m.a, op.m.b), std::hypot(op.m.c, op.m.d))));
    full = {full.x - pad, full.y - pad, full.w + 2 * pad, full.h + 2 * pad};
  }
  op.device = clipTo(full, width_, height_);
  if (op.device.w <= 0 || op.device.h <= 0) return;
  op.wouldCover = (op.snapped || op.stretched) && alpha >= 1 && full.x <= 0 && full.y <= 0 &&
                  full.x + full.w >= width_ && full.y + full.h >= height_;
  push(op);
}

namespace {
constexpr int kTile = 16;
}

bool DrawListBuilder::tilesHide(const PixelBox& b) const {
  if (b.w <= 0 || b.h <= 0) return true;
  int x0 = b.x / kTile, y0 = b.y / kTile, x1 = (b.x + b.w - 1) / kTile, y1 = (b.y + b.h - 1) / kTile;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!tiles_[std::size_t(y) * tilesW_ + x]) return false;
  return true;
}

void DrawListBuilder::tilesCover(const PixelBox& b) {
  // Only the tiles wholly inside the box are hidden by it; at the output's right and bottom edges a tile
  // reaches past the output and counts as whole when the box reaches the edge.
  int x0 = (b.x + kTile - 1) / kTile, y0 = (b.y + kTile - 1) / kTile;
  int r = b.x + b.w, bt = b.y + b.h;
  int x1 = (r >= width_ ? tilesW_ : r / kTile) - 1, y1 = (bt >= height_ ? tilesH_ : bt / kTile) - 1;
  if (x1 < x0 || y1 < y0) return;
  for (int y = y0; y <= y1; ++y)
    std::memset(&tiles_[std::size_t(y) * tilesW_ + x0], 1, std::size_t(x1 - x0 + 1));
  covered_.push_back({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
}

std::ptrdiff_t DrawListBuilder::resolve(RasterCache& cache, std::uint64_t frame, bool& complete) {
  complete = true;
  hidesAll_ = false;
  tilesW_ = (width_ + kTile - 1) / kTile;
  tilesH_ = (height_ + kTile - 1) / kTile;
  // Only the tiles the last frame hid are cleared, not every tile of the output.
  if (tiles_.size() != std::size_t(tilesW_) * tilesH_ || covered_.size() > 64) {
    tiles_.assign(std::size_t(tilesW_) * tilesH_, 0);
  } else {
    for (const PixelBox& t : covered_)
      for (int y = t.y; y < t.y + t.h; ++y) std::memset(&tiles_[std::size_t(y) * tilesW_ + t.x], 0, std::size_t(t.w));
  }
  covered_.clear();
  std::size_t i = ops_.size();
  while (i > 0) {
    DrawOp& op = ops_[--i];
    op.hidden = false;
    if (op.kind == DrawOp::Kind::Pop && tilesHide(op.device)) {
      // A group wholly hidden is skipped down to its opening step.
      std::size_t j = i;
      while (j > 0 && !(ops_[j].kind == DrawOp::Kind::Push && ops_[j].depth == op.depth)) ops_[j--].hidden = true;
      ops_[j].hidden = true;
      i = j;
      continue;
    }
    if (op.kind == DrawOp::Kind::Push || op.kind == DrawOp::Kind::Pop) continue;
    if (op.depth == 0 && tilesHide(op.device)) {
      op.hidden = true;
      if (op.kind == DrawOp::Kind::Raster) op.raster = nullptr;
      continue;
    }
    bool opaque = false;
    if (op.kind == DrawOp::Kind::Raster && op.transformed) {
      // Made at its own transform, with the part of its place below a pixel (to 1/256) drawn into it.
      auto [own, x, y] = splitAtPixels(op.placed);
      if (const Raster* made = cache.findTransformed(*op.art, own, frame, op.moving)) {
        op.raster = made;
        op.m = Matrix::translate(x + made->box.x, y + made->box.y);
        op.snapped = true;
        op.device = clipTo(roundOut(op.m.apply(Rect{0, 0, double(made->box.w), double(made->box.h)})), width_,
                           height_);
        op.covers = false;
        opaque = made->surface && made->opaque && op.alpha >= 1;
        if (opaque && op.depth == 0) tilesCover(op.device);
        continue;
      }
    }
    if (op.kind == DrawOp::Kind::Raster && op.stretched) {
      // Copied at whole pixels from its stretched form once that is made, with the part of its place below a
      // pixel (to 1/256) drawn into it.
      auto [own, x, y] = splitAtPixels(op.m);
      bool wait = false;
      const Raster* made = cache.findStretched(*op.art, own, frame, wait);
      if (wait) complete = false;
      if (made) {
        op.raster = made;
        op.m = Matrix::translate(x + made->box.x, y + made->box.y);
        op.snapped = true;
        op.device = clipTo({int(x) + made->box.x, int(y) + made->box.y, made->box.w, made->box.h}, width_, height_);
        op.covers = op.wouldCover && made->surface && made->opaque;
        opaque = made->surface && made->opaque && op.alpha >= 1;
      }
    }
    if (op.kind == DrawOp::Kind::Raster && !op.raster) {
      op.raster = cache.find(*op.art, frame);
      if (!op.raster) complete = false;
      op.covers = op.raster && op.wouldCover && op.raster->surface && op.raster->opaque;
      bool solid = op.raster && op.raster->surface && op.raster->opaque && op.alpha >= 1;
      // Stretched with its edges extended, an opaque picture hides all it covers.
      opaque = solid && (op.snapped || op.stretched);
      if (solid && !opaque && near(op.m.b, 0) && near(op.m.c, 0) && op.m.a >= 1 && op.m.d >= 1 &&
          op.depth == 0 && op.device.w > 2 && op.device.h > 2) {
        // Scaled up, an opaque raster still hides what lies under it, but for the soft pixel at its edges.
        PixelBox inner = clipTo(
            roundOut(op.m.apply(Rect{0, 0, double(op.raster->box.w), double(op.raster->box.h)})), width_, height_);
        if (inner.w > 2 && inner.h > 2) tilesCover({inner.x + 1, inner.y + 1, inner.w - 2, inner.h - 2});
      }
    } else if (op.kind == DrawOp::Kind::Solid) {
      opaque = op.snapped && op.alpha >= 1 && (op.color >> 24) == 0xff;
    }
    if (op.covers && op.depth == 0) {
      // Hidden for now, and likely shown soon (a fade's cover lifts): made ahead while the budget has room.
      for (std::size_t j = 0; j < i; ++j)
        if (ops_[j].kind == DrawOp::Kind::Raster) {
          ops_[j].raster = nullptr;
          cache.ahead(*ops_[j].art);
        }
      return static_cast<std::ptrdiff_t>(i);
    }
    if (opaque && op.depth == 0) tilesCover(op.device);
  }
  hidesAll_ = std::all_of(tiles_.begin(), tiles_.end(), [](std::uint8_t t) { return t != 0; });
  return -1;
}

}  // namespace kh

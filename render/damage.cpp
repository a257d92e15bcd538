#include "render/damage.h"

#include <algorithm>
#include <utility>


namespace kh {

bool DamageTracker::Step::sameLook(const Step& o) const {
  return version == o.version && raster == o.raster && kind == o.kind && m == o.m && box == o.box &&
         color == o.color && alpha == o.alpha && device == o.device && group == o.group && snapped == o.snapped &&
         moving == o.moving;
}

void DamageTracker::mark(const PixelBox& b) {
  PixelBox c = intersect(b, {0, 0, width_, height_});
  if (!c.empty()) rects_.push_back(c);
}

void DamageTracker::compare(const std::vector<DrawOp>& ops, std::size_t start, int width, int height, bool whole) {
  rects_.clear();
  now_.clear();
  for (std::size_t i = start; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    if (op.hidden || op.kind == DrawOp::Kind::Push || op.kind == DrawOp::Kind::Pop) continue;
    bool drawn = op.kind == DrawOp::Kind::Solid || (op.raster && op.raster->surface);
    if (!drawn || !op.art || !*op.art) continue;
    Step s;
    s.from = op.art;
    s.art = op.art->get();
    s.version = s.art->version();
    s.raster = op.kind == DrawOp::Kind::Raster ? op.raster : nullptr;
    s.kind = op.kind;
    s.m = op.m;
    s.box = op.box;
    s.color = op.color;
    s.alpha = op.alpha;
    s.device = op.device;
    s.group = op.group;
    s.snapped = op.snapped;
    s.moving = op.moving;
    now_.push_back(std::move(s));
  }
  bool resized = width != width_ || height != height_;
  width_ = width;
  height_ = height;
  whole_ = whole || resized || !known_;
  if (!whole_) {
    // Each step of this frame against the next unmatched step of the same art in the last; a match counts only
    // in the last frame's order, so steps that changed places are marked. The last frame's steps sorted by art
    // (then place) find an art's steps; each art's first entry holds the next of them to match.
    order_.clear();
    for (std::size_t i = 0; i < last_.size(); ++i) order_.push_back({last_[i].art, i});
    std::sort(order_.begin(), order_.end());
    next_.resize(order_.size());
    for (std::size_t p = 0; p < order_.size(); ++p) next_[p] = p;
    matched_.assign(last_.size(), 0);
    std::ptrdiff_t lastAt = -1;
    for (Step& s : now_) {
      auto it = std::lower_bound(order_.begin(), order_.end(), std::pair<const Art*, std::size_t>{s.art, 0});
      std::size_t first = std::size_t(it - order_.begin());
      std::size_t q = first < order_.size() ? next_[first] : first;
      if (it == order_.end() || it->first != s.art || q >= order_.size() || order_[q].first != s.art) {
        mark(s.device);
        continue;
      }
      std::size_t i = order_[q].second;
      next_[first] = q + 1;
      if (std::ptrdiff_t(i) > lastAt && s.sameLook(last_[i])) {
        matched_[i] = 1;
        lastAt = std::ptrdiff_t(i);
        s.keep = std::move(last_[i].keep);
      } else {
        mark(s.device);
      }
    }
    for (std::size_t i = 0; i < last_.size(); ++i)
      if (!matched_[i]) mark(last_[i].device);
    merge();
  }
  if (whole_) rects_.assign(1, PixelBox{0, 0, width, height});
  // A step matched took its hold on the art from the last frame's; the others take one now.
  for (Step& s : now_) {
    if (!s.keep) s.keep = *s.from;
    s.from = nullptr;
  }
  std::swap(last_, now_);
  now_.clear();
  known_ = true;
}

void DamageTracker::merge() {
  // Overlapping rectangles become one, and so do near ones whose union wastes little; past kMaxRects the pair
  // that wastes least is joined.
  auto waste = [](const PixelBox& a, const PixelBox& b) { return unite(a, b).area() - a.area() - b.area(); };
  if (rects_.size() > 4 * kMaxRects) {
    PixelBox all;
    for (auto& r : rects_) all = unite(all, r);
    rects_.assign(1, all);
  }
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects_.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < rects_.size() && !joined; ++j) {
        const PixelBox &a = rects_[i], &b = rects_[j];
        if (!intersect(a, b).empty() || waste(a, b) <= (a.area() + b.area()) / 4) {
          rects_[i] = unite(a, b);
          rects_.erase(rects_.begin() + std::ptrdiff_t(j));
          joined = true;
        }
      }
    if (!joined && rects_.size() > kMaxRects) {
      std::size_t bi = 0, bj = 1;
      long long best = -1;
      for (std::size_t i = 0; i < rects_.size(); ++i)
        for (std::size_t j = i + 1; j < rects_.size(); ++j)
          if (long long w = waste(rects_[i], rects_[j]); best < 0 || w < best) best = w, bi = i, bj = j;
      rects_[bi] = unite(rects_[bi], rects_[bj]);
      rects_.erase(rects_.begin() + std::ptrdiff_t(bj));
      joined = true;
    }
  }
  long long total = 0;
  for (auto& r : rects_) total += r.area();
  if (double(total) > kWholeShare * double(width_) * double(height_)) whole_ = true;
}

}  // namespace kh

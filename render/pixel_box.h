// A rectangle of whole pixels at the output scale.
#pragma once

#include <algorithm>

namespace kh {

struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  bool operator==(const PixelBox&) const = default;
};

// The pixels both boxes hold (empty when none).
inline PixelBox intersect(const PixelBox& a, const PixelBox& b) {
  int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
  int r = std::min(a.x + a.w, b.x + b.w), bt = std::min(a.y + a.h, b.y + b.h);
  if (r <= l || bt <= t) return {l, t, 0, 0};
  return {l, t, r - l, bt - t};
}

// The smallest box holding both (an empty box adds nothing).
inline PixelBox unite(const PixelBox& a, const PixelBox& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  int r = std::max(a.x + a.w, b.x + b.w), bt = std::max(a.y + a.h, b.y + b.h);
  return {l, t, r - l, bt - t};
}

}  // namespace kh

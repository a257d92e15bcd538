// Which pixels of the output changed between two composites. Each step drawn is matched with the step of the same
// art in the frame before; a step that appeared, went, changed in any way that shows (place, transform, opacity,
// raster, colour, group) or moved out of its order marks its old and its new pixels. Everything else is as it
// was, so redrawing the marked rectangles alone gives the same pixels as redrawing the whole frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/draw_list.h"

namespace kh {

class DamageTracker {
 public:
  // Compares the steps drawn this frame (from `start` on, not hidden) with those of the last compared frame, on
  // an output of `width` x `height`; with `whole` (a new target, a first frame) the whole output is marked.
  void compare(const std::vector<DrawOp>& ops, std::size_t start, int width, int height, bool whole);
  // Disjoint rectangles within the output; empty when nothing changed.
  const std::vector<PixelBox>& rects() const { return rects_; }
  // The whole output is marked (one rectangle).
  bool whole() const { return whole_; }
  // The next comparison marks everything (the pixels kept are not the last frame's).
  void forget() { last_.clear(), known_ = false; }

  // Past this share of the output, the frame is drawn whole.
  static constexpr double kWholeShare = 0.5;
  // At most this many rectangles; more are merged.
  static constexpr std::size_t kMaxRects = 16;

 private:
  struct Step {
    ArtPtr keep;  // holds the art, so no other art takes its address while it is compared
    const ArtPtr* from = nullptr;  // while comparing: the step's art
    const Art* art = nullptr;
    std::uint64_t version = 0;
    const Raster* raster = nullptr;
    DrawOp::Kind kind = DrawOp::Kind::Raster;
    Matrix m;
    Rect box;
    Color color = 0;
    double alpha = 1;
    PixelBox device;
    std::uint64_t group = 0;
    bool snapped = false, moving = false;
    bool sameLook(const Step& o) const;
  };
  void mark(const PixelBox& b);
  void merge();

  std::vector<Step> last_, now_;
  std::vector<char> matched_;
  std::vector<std::pair<const Art*, std::size_t>> order_;
  std::vector<std::size_t> next_;
  std::vector<PixelBox> rects_;
  bool whole_ = false, known_ = false;
  int width_ = 0, height_ = 0;
};

}  // namespace kh

// The fast blends give exactly the pixels pixman gives for the same drawing through cairo, and the transformed
// one within a step or two of pixman's bilinear filter.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "render/blend.h"

namespace kh {
namespace {

// A premultiplied ARGB32 surface of random pixels, with some fully opaque and some fully clear.
cairo_surface_t* randomSurface(int w, int h, std::mt19937& rng) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned pick = rng() % 4;
      unsigned a = pick == 0 ? 255 : pick == 1 ? 0 : rng() % 256;
      auto* p = data + y * stride + x * 4;
      for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(a ? rng() % (a + 1) : 0);
      p[3] = static_cast<unsigned char>(a);
    }
  cairo_surface_mark_dirty(s);
  return s;
}

cairo_surface_t* copyOf(cairo_surface_t* s) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  cairo_surface_t* c = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  std::memcpy(cairo_image_surface_get_data(c), cairo_image_surface_get_data(s),
              std::size_t(cairo_image_surface_get_stride(s)) * h);
  cairo_surface_mark_dirty(c);
  return c;
}

// How many bytes of the two surfaces differ.
int differing(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  int n = 0, size = cairo_image_surface_get_stride(a) * cairo_image_surface_get_height(a);
  for (int i = 0; i < size; ++i) n += cairo_image_surface_get_data(a)[i] != cairo_image_surface_get_data(b)[i];
  return n;
}

struct BlendCase {
  PixelBox box;  // inside a 48 x 20 buffer; widths around the 8-pixel step
  double alpha;
};

const BlendCase kCases[] = {
    {{0, 0, 48, 20}, 0.5},  {{3, 2, 1, 5}, 0.25},   {{5, 1, 7, 4}, 0.999}, {{1, 3, 8, 9}, 0.004},
    {{9, 4, 9, 11}, 0.77},  {{2, 0, 33, 20}, 0.61}, {{0, 7, 17, 1}, 0.1},
};

TEST(BlendTest, RasterAtAnOpacityMatchesCairo) {
  if (!fastBlendAvailable()) GTEST_SKIP() << "no AVX2 on this machine";
  std::mt19937 rng(7);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "box " << c.box.x << "," << c.box.y << " " << c.box.w << "x" << c.box.h
                                    << " alpha " << c.alpha);
    // The source sits at (dx, dy) = (-2, -1) and reaches past the buffer on every side.
    cairo_surface_t* src = randomSurface(60, 30, rng);
    cairo_surface_t* want = randomSurface(48, 20, rng);
    cairo_surface_t* got = copyOf(want);
    cairo_t* cr = cairo_create(want);
    cairo_set_source_surface(cr, src, -2, -1);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, c.box.x, c.box.y, c.box.w, c.box.h);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, c.alpha);
    cairo_destroy(cr);
    cairo_surface_flush(src);
    blendRaster(cairo_image_surface_get_data(got), cairo_image_surface_get_stride(got), c.box,
                cairo_image_surface_get_data(src), cairo_image_surface_get_stride(src), -2, -1, opacityByte(c.alpha));
    cairo_surface_mark_dirty(got);
    EXPECT_EQ(differing(want, got), 0);
    for (auto* s : {src, want, got}) cairo_surface_destroy(s);
  }
}

TEST(BlendTest, SolidColourMatchesCairo) {
  if (!fastBlendAvailable()) GTEST_SKIP() << "no AVX2 on this machine";
  std::mt19937 rng(11);
  for (const auto& c : kCases) {
    std::uint32_t a = opacityByte(c.alpha);
    std::uint32_t colour = a << 24 | (rng() % (a + 1)) << 16 | (rng() % (a + 1)) << 8 | (rng() % (a + 1));
    SCOPED_TRACE(testing::Message() << "colour " << std::hex << colour);
    cairo_surface_t* want = randomSurface(48, 20, rng);
    cairo_surface_t* got = copyOf(want);
    // The same premultiplied colour as a one-pixel repeating source.
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    *reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(one)) = colour;
    cairo_surface_mark_dirty(one);
    cairo_t* cr = cairo_create(want);
    cairo_set_source_surface(cr, one, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_rectangle(cr, c.box.x, c.box.y, c.box.w, c.box.h);
    cairo_fill(cr);
    cairo_destroy(cr);
    blendSolid(cairo_image_surface_get_data(got), cairo_image_surface_get_stride(got), c.box, colour);
    cairo_surface_mark_dirty(got);
    EXPECT_EQ(differing(want, got), 0);
    for (auto* s : {one, want, got}) cairo_surface_destroy(s);
  }
}

// The largest difference of any channel between the two surfaces.
int largestDifference(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  int most = 0, size = cairo_image_surface_get_stride(a) * cairo_image_surface_get_height(a);
  for (int i = 0; i < size; ++i)
    most = std::max(most, std::abs(int(cairo_image_surface_get_data(a)[i]) - int(cairo_image_surface_get_data(b)[i])));
  return most;
}

TEST(BlendTest, TransformedRasterIsWithinAStepOfCairosBilinear) {
  std::mt19937 rng(5);
  struct Case {
    double degrees, scale, alpha;
  };
  const Case cases[] = {{30, 1, 1}, {90, 1, 1}, {-135, 0.8, 1}, {0, 1.37, 1}, {12, 1.1, 0.6}, {200, 0.55, 0.3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees, scale " << c.scale << ", alpha " << c.alpha);
    // A source smaller than the output, placed between pixels so its edges are soft, over a random background.
    cairo_surface_t* src = randomSurface(37, 29, rng);
    cairo_surface_t* want = randomSurface(64, 64, rng);
    cairo_surface_t* got = copyOf(want);
    Matrix m = Matrix::translate(31.3, 30.7) * Matrix::rotate(c.degrees) * Matrix::scale(c.scale, c.scale) *
               Matrix::translate(-18.5, -14.5);
    // A box whose width is not a multiple of eight, so the last pixels of each row take the one-by-one path.
    const PixelBox box{1, 2, 61, 60};
    cairo_t* cr = cairo_create(want);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, c.alpha);
    cairo_destroy(cr);
    cairo_surface_flush(src);
    blendTransformed(cairo_image_surface_get_data(got), cairo_image_surface_get_stride(got), box,
                     cairo_image_surface_get_data(src), 37, 29, cairo_image_surface_get_stride(src), m.inverted(),
                     opacityByte(c.alpha));
    cairo_surface_mark_dirty(got);
    EXPECT_LE(largestDifference(want, got), 2);
    for (auto* s : {src, want, got}) cairo_surface_destroy(s);
  }
}

}  // namespace
}  // namespace kh

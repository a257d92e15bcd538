#include "render/blend.h"

#include <immintrin.h>

#include <cmath>
#include <cstring>

namespace kh {

namespace {

// t / 255 rounded, for a product t of two channels: (t + 128) * 257 >> 16, as pixman rounds.
inline unsigned div255(unsigned t) {
  t += 0x80;
  return (t + (t >> 8)) >> 8;
}

// x * a / 255 rounded on the 16-bit lanes of `x` (channels widened to 16 bits), `a` the same width.
__attribute__((target("avx2"))) inline __m256i mulLanes(__m256i x, __m256i a) {
  const __m256i half = _mm256_set1_epi16(0x80);
  const __m256i by257 = _mm256_set1_epi16(0x0101);
  return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, a), half), by257);
}

// Premultiplied source channels (16-bit lanes, the low and high halves of eight pixels as unpacking gives them)
// over eight destination pixels: s + d * (255 - alpha of s) / 255, saturated, as pixman's OVER.
__attribute__((target("avx2"))) inline __m256i overLanes(__m256i sLo, __m256i sHi, __m256i d) {
  const __m256i ones = _mm256_set1_epi16(0xff);
  const __m256i zero = _mm256_setzero_si256();
  // Each pixel's alpha (byte 3, widened to lane 3) copied to its four lanes.
  const __m256i spreadAlpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6,
                                               7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  __m256i dLo = mulLanes(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(ones, _mm256_shuffle_epi8(sLo, spreadAlpha)));
  __m256i dHi = mulLanes(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(ones, _mm256_shuffle_epi8(sHi, spreadAlpha)));
  return _mm256_adds_epu8(_mm256_packus_epi16(sLo, sHi), _mm256_packus_epi16(dLo, dHi));
}

// dst = colour + dst * (255 - alpha) / 255, per channel.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint8_t* p, int pixels, std::uint32_t colour) {
  unsigned inv = 255 - (colour >> 24);
  const __m256i ia = _mm256_set1_epi16(static_cast<short>(inv));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
  int i = 0;
  for (; i + 8 <= pixels; i += 8) {
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i * 4));
    __m256i lo = mulLanes(_mm256_unpacklo_epi8(d, zero), ia);
    __m256i hi = mulLanes(_mm256_unpackhi_epi8(d, zero), ia);
    __m256i out = _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i * 4), out);
  }
  for (; i < pixels; ++i)
    for (int k = 0; k < 4; ++k) {
      unsigned v = ((colour >> (8 * k)) & 0xff) + div255(p[i * 4 + k] * inv);
      p[i * 4 + k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
}

// s' = src * alpha / 255; out = s' + under * (255 - alpha of s') / 255, per channel: pixman's OVER with a solid
// mask (`under` may be `out`), over `rows` rows of `pixels`; the rows in one loop, as a small rectangle's rows are
// short.
__attribute__((target("avx2"))) void blendRasterRowsAvx2(std::uint8_t* out, std::ptrdiff_t outStride,
                                                         const std::uint8_t* under, std::ptrdiff_t underStride,
                                                         const std::uint8_t* s, std::ptrdiff_t srcStride, int pixels,
                                                         int rows, unsigned alpha) {
  const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha));
  const __m256i zero = _mm256_setzero_si256();
  for (int y = 0; y < rows; ++y, out += outStride, under += underStride, s += srcStride) {
    int i = 0;
    for (; i + 8 <= pixels; i += 8) {
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i * 4));
      __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i * 4));
      __m256i sLo = mulLanes(_mm256_unpacklo_epi8(sv, zero), a), sHi = mulLanes(_mm256_unpackhi_epi8(sv, zero), a);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), overLanes(sLo, sHi, d));
    }
    for (; i < pixels; ++i) {
      unsigned sa = div255(s[i * 4 + 3] * alpha);
      for (int k = 0; k < 4; ++k) {
        unsigned v = div255(s[i * 4 + k] * alpha) + div255(under[i * 4 + k] * (255 - sa));
        out[i * 4 + k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
      }
    }
  }
}

// A pixel's four channels spread to the 16-bit lanes of a 64-bit word, and back.
inline std::uint64_t spread(std::uint32_t p) {
  std::uint64_t x = p;
  x = (x | (x << 16)) & 0x0000ffff0000ffffull;
  return (x | (x << 8)) & 0x00ff00ff00ff00ffull;
}
inline std::uint32_t gather(std::uint64_t x) {
  x &= 0x00ff00ff00ff00ffull;
  x = (x | (x >> 8)) & 0x0000ffff0000ffffull;
  return static_cast<std::uint32_t>(x | (x >> 16));
}
// Every lane times `a` (0-255) / 255, rounded as pixman rounds; lanes hold at most 255.
inline std::uint64_t mulLanes64(std::uint64_t x, unsigned a) {
  std::uint64_t t = x * a + 0x0080008000800080ull;
  return ((t + ((t >> 8) & 0x00ff00ff00ff00ffull)) >> 8) & 0x00ff00ff00ff00ffull;
}

// Eight texels at (x, y), transparent where outside the w x h source.
__attribute__((target("avx2"))) inline __m256i fetchTexels(const int* base, __m256i pitch, __m256i w, __m256i h,
                                                          __m256i x, __m256i y) {
  const __m256i minus1 = _mm256_set1_epi32(-1);
  __m256i in = _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(x, minus1), _mm256_cmpgt_epi32(w, x)),
                                _mm256_and_si256(_mm256_cmpgt_epi32(y, minus1), _mm256_cmpgt_epi32(h, y)));
  __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y, pitch), x);
  return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, index, in, 4);
}

// Per-pixel weights (below 128) copied to each of a pixel's four 16-bit channel lanes, for the low and high
// halves that unpacking bytes to 16 bits gives.
__attribute__((target("avx2"))) inline void laneWeights(__m256i f, __m256i& lo, __m256i& hi) {
  lo = _mm256_unpacklo_epi32(f, f);
  hi = _mm256_unpackhi_epi32(f, f);
  lo = _mm256_or_si256(lo, _mm256_slli_epi32(lo, 16));
  hi = _mm256_or_si256(hi, _mm256_slli_epi32(hi, 16));
}

// (a * (128 - f) + b * f) >> 7 on 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i lerpLanes(__m256i a, __m256i b, __m256i f) {
  const __m256i w128 = _mm256_set1_epi16(128);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(w128, f)), _mm256_mullo_epi16(b, f)), 7);
}

// One bilinear sample per pixel of `n` pixels from 16.16 source position (u, v), stepping (du, dv), drawn over
// `row`: as the scalar loop in blendTransformed, eight pixels at a time. Positions stay within 32-bit range.
__attribute__((target("avx2"))) void transformedRowAvx2(std::uint32_t* row, int n, const std::uint8_t* src, int srcW,
                                                        int srcH, int srcStride, std::int32_t u, std::int32_t v,
                                                        std::int32_t du, std::int32_t dv, unsigned alpha) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i du8 = _mm256_set1_epi32(du * 8), dv8 = _mm256_set1_epi32(dv * 8);
  __m256i vu = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
  __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
  const __m256i w = _mm256_set1_epi32(srcW), h = _mm256_set1_epi32(srcH);
  const __m256i pitch = _mm256_set1_epi32(srcStride / 4), one = _mm256_set1_epi32(1);
  const __m256i frac = _mm256_set1_epi32(0x7f), zero = _mm256_setzero_si256();
  const __m256i a16 = _mm256_set1_epi16(static_cast<short>(alpha));
  const int* base = reinterpret_cast<const int*>(src);
  int i = 0;
  for (; i + 8 <= n; i += 8, vu = _mm256_add_epi32(vu, du8), vv = _mm256_add_epi32(vv, dv8)) {
    __m256i x0 = _mm256_srai_epi32(vu, 16), y0 = _mm256_srai_epi32(vv, 16);
    __m256i x1 = _mm256_add_epi32(x0, one), y1 = _mm256_add_epi32(y0, one);
    __m256i t00 = fetchTexels(base, pitch, w, h, x0, y0), t10 = fetchTexels(base, pitch, w, h, x1, y0),
            t01 = fetchTexels(base, pitch, w, h, x0, y1), t11 = fetchTexels(base, pitch, w, h, x1, y1);
    __m256i any = _mm256_or_si256(_mm256_or_si256(t00, t10), _mm256_or_si256(t01, t11));
    if (_mm256_testz_si256(any, any)) continue;
    __m256i fxLo, fxHi, fyLo, fyHi;
    laneWeights(_mm256_and_si256(_mm256_srai_epi32(vu, 9), frac), fxLo, fxHi);
    laneWeights(_mm256_and_si256(_mm256_srai_epi32(vv, 9), frac), fyLo, fyHi);
    __m256i sLo = lerpLanes(lerpLanes(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi8(t10, zero), fxLo),
                       lerpLanes(_mm256_unpacklo_epi8(t01, zero), _mm256_unpacklo_epi8(t11, zero), fxLo), fyLo);
    __m256i sHi = lerpLanes(lerpLanes(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi8(t10, zero), fxHi),
                       lerpLanes(_mm256_unpackhi_epi8(t01, zero), _mm256_unpackhi_epi8(t11, zero), fxHi), fyHi);
    if (alpha < 255) {
      sLo = mulLanes(sLo, a16);
      sHi = mulLanes(sHi, a16);
    }
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), overLanes(sLo, sHi, d));
  }
}

}  // namespace

void blendTransformed(std::uint8_t* data, int stride, const PixelBox& box, const std::uint8_t* src, int srcW, int srcH,
                      int srcStride, const Matrix& toSource, unsigned alpha) {
  blendTransformed(data, stride, box, box, src, srcW, srcH, srcStride, toSource, alpha);
}

void blendTransformed(std::uint8_t* data, int stride, const PixelBox& box, const PixelBox& clip,
                      const std::uint8_t* src, int srcW, int srcH, int srcStride, const Matrix& toSource,
                      unsigned alpha) {
  // Source positions in 16.16 fixed point, of texel centres: a sample at u lies between texels floor(u - 0.5)
  // and the next, weighted by the fraction's top 7 bits.
  constexpr double kOne = 65536.0;
  const std::int64_t du = std::llround(toSource.a * kOne), dv = std::llround(toSource.b * kOne);
  auto texel = [&](int x, int y) -> std::uint32_t {
    if (x < 0 || y < 0 || x >= srcW || y >= srcH) return 0;
    std::uint32_t p;
    std::memcpy(&p, src + std::ptrdiff_t(y) * srcStride + std::ptrdiff_t(x) * 4, 4);
    return p;
  };
  const int skip = clip.x - box.x, width = clip.w;
  for (int y = clip.y; y < clip.y + clip.h; ++y) {
    // Positions step from the box's left edge, as drawing the whole box steps.
    Point start = toSource.apply(Point{box.x + 0.5, y + 0.5});
    std::int64_t u = std::llround((start.x - 0.5) * kOne) + du * skip,
                 v = std::llround((start.y - 0.5) * kOne) + dv * skip;
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride) + clip.x;
    int i = 0;
    constexpr std::int64_t kRange = std::int64_t(1) << 30;
    std::int64_t endU = u + du * width, endV = v + dv * width;
    if (fastBlendAvailable() && std::abs(u) < kRange && std::abs(v) < kRange && std::abs(endU) < kRange &&
        std::abs(endV) < kRange) {
      i = width & ~7;
      transformedRowAvx2(row, i, src, srcW, srcH, srcStride, std::int32_t(u), std::int32_t(v), std::int32_t(du),
                         std::int32_t(dv), alpha);
      u += du * i;
      v += dv * i;
    }
    for (; i < width; ++i, u += du, v += dv) {
      int x0 = int(u >> 16), y0 = int(v >> 16);
      if (x0 < -1 || y0 < -1 || x0 >= srcW || y0 >= srcH) continue;
      unsigned fx = unsigned(u >> 9) & 0x7f, fy = unsigned(v >> 9) & 0x7f;
      std::uint64_t top = (spread(texel(x0, y0)) * (128 - fx) + spread(texel(x0 + 1, y0)) * fx) >> 7;
      std::uint64_t bottom = (spread(texel(x0, y0 + 1)) * (128 - fx) + spread(texel(x0 + 1, y0 + 1)) * fx) >> 7;
      top &= 0x00ff00ff00ff00ffull;
      bottom &= 0x00ff00ff00ff00ffull;
      std::uint64_t s = ((top * (128 - fy) + bottom * fy) >> 7) & 0x00ff00ff00ff00ffull;
      if (alpha < 255) s = mulLanes64(s, alpha);
      unsigned sa = unsigned(s >> 48) & 0xff;
      if (sa == 0 && s == 0) continue;
      std::uint32_t out;
      if (sa == 255) {
        out = gather(s);
      } else {
        std::uint64_t sum = s + mulLanes64(spread(row[i]), 255 - sa);
        // Saturate each lane at 255, as pixman's adds do.
        std::uint64_t over = (sum >> 8) & 0x0001000100010001ull;
        out = gather(sum | (over * 0xff));
      }
      row[i] = out;
    }
  }
}

bool fastBlendAvailable() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

void blendSolid(std::uint8_t* data, int stride, const PixelBox& box, std::uint32_t colour) {
  if (fastBlendAvailable()) {
    for (int y = box.y; y < box.y + box.h; ++y)
      blendRowAvx2(data + std::ptrdiff_t(y) * stride + box.x * 4, box.w, colour);
    return;
  }
  unsigned inv = 255 - (colour >> 24);
  for (int y = box.y; y < box.y + box.h; ++y) {
    std::uint8_t* p = data + std::ptrdiff_t(y) * stride + box.x * 4;
    for (int i = 0; i < box.w * 4; ++i) {
      unsigned v = ((colour >> (8 * (i & 3))) & 0xff) + div255(p[i] * inv);
      p[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
}

std::uint32_t pixelAtOpacity(std::uint32_t pixel, unsigned alpha) {
  std::uint32_t out = 0;
  for (int k = 0; k < 32; k += 8) out |= std::uint32_t(div255(((pixel >> k) & 0xff) * alpha)) << k;
  return out;
}

void blendRaster(std::uint8_t* data, int stride, const PixelBox& box, const std::uint8_t* src, int srcStride, int dx,
                 int dy, unsigned alpha) {
  std::uint8_t* out = data + std::ptrdiff_t(box.y) * stride + box.x * 4;
  blendRasterRowsAvx2(out, stride, out, stride,
                      src + std::ptrdiff_t(box.y - dy) * srcStride + std::ptrdiff_t(box.x - dx) * 4, srcStride, box.w,
                      box.h, alpha);
}

void blendRasterOnto(std::uint8_t* data, int stride, const PixelBox& box, const std::uint8_t* under, int underStride,
                     int ux, int uy, const std::uint8_t* src, int srcStride, int dx, int dy, unsigned alpha) {
  blendRasterRowsAvx2(data + std::ptrdiff_t(box.y) * stride + box.x * 4, stride,
                      under + std::ptrdiff_t(box.y - uy) * underStride + std::ptrdiff_t(box.x - ux) * 4, underStride,
                      src + std::ptrdiff_t(box.y - dy) * srcStride + std::ptrdiff_t(box.x - dx) * 4, srcStride, box.w,
                      box.h, alpha);
}

}  // namespace kh

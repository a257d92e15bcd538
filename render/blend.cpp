#include "render/blend.h"

#include <immintrin.h>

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

// s' = src * alpha / 255; dst = s' + dst * (255 - alpha of s') / 255, per channel: pixman's OVER with a solid
// mask.
__attribute__((target("avx2"))) void blendRasterRowAvx2(std::uint8_t* p, const std::uint8_t* s, int pixels,
                                                        unsigned alpha) {
  const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha));
  const __m256i ones = _mm256_set1_epi16(0xff);
  const __m256i zero = _mm256_setzero_si256();
  // Each pixel's alpha (byte 3, widened to lane 3) copied to its four lanes.
  const __m256i spreadAlpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6,
                                               7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  int i = 0;
  for (; i + 8 <= pixels; i += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i * 4));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i * 4));
    __m256i slo = mulLanes(_mm256_unpacklo_epi8(sv, zero), a);
    __m256i shi = mulLanes(_mm256_unpackhi_epi8(sv, zero), a);
    __m256i ilo = _mm256_sub_epi16(ones, _mm256_shuffle_epi8(slo, spreadAlpha));
    __m256i ihi = _mm256_sub_epi16(ones, _mm256_shuffle_epi8(shi, spreadAlpha));
    __m256i dlo = mulLanes(_mm256_unpacklo_epi8(d, zero), ilo);
    __m256i dhi = mulLanes(_mm256_unpackhi_epi8(d, zero), ihi);
    __m256i out = _mm256_adds_epu8(_mm256_packus_epi16(slo, shi), _mm256_packus_epi16(dlo, dhi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i * 4), out);
  }
  for (; i < pixels; ++i) {
    unsigned sa = div255(s[i * 4 + 3] * alpha);
    for (int k = 0; k < 4; ++k) {
      unsigned v = div255(s[i * 4 + k] * alpha) + div255(p[i * 4 + k] * (255 - sa));
      p[i * 4 + k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
}

}  // namespace

bool fastBlendAvailable() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

void blendSolid(std::uint8_t* data, int stride, const PixelBox& box, std::uint32_t colour) {
  for (int y = box.y; y < box.y + box.h; ++y)
    blendRowAvx2(data + std::ptrdiff_t(y) * stride + box.x * 4, box.w, colour);
}

void blendRaster(std::uint8_t* data, int stride, const PixelBox& box, const std::uint8_t* src, int srcStride, int dx,
                 int dy, unsigned alpha) {
  for (int y = box.y; y < box.y + box.h; ++y)
    blendRasterRowAvx2(data + std::ptrdiff_t(y) * stride + box.x * 4,
                       src + std::ptrdiff_t(y - dy) * srcStride + std::ptrdiff_t(box.x - dx) * 4, box.w, alpha);
}

}  // namespace kh

#include "render/blend.h"

#include <immintrin.h>

namespace kh {

namespace {

// dst = colour + dst * (255 - alpha) / 255, per channel, rounded as pixman rounds.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint8_t* p, int pixels, std::uint32_t colour) {
  unsigned inv = 255 - (colour >> 24);
  const __m256i ia = _mm256_set1_epi16(static_cast<short>(inv));
  const __m256i half = _mm256_set1_epi16(0x80);
  // (t + 128) * 257 >> 16 is t / 255 rounded, for every t a channel product can reach.
  const __m256i by257 = _mm256_set1_epi16(0x0101);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
  int i = 0;
  for (; i + 8 <= pixels; i += 8) {
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i * 4));
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia), half);
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia), half);
    lo = _mm256_mulhi_epu16(lo, by257);
    hi = _mm256_mulhi_epu16(hi, by257);
    __m256i out = _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i * 4), out);
  }
  for (; i < pixels; ++i)
    for (int k = 0; k < 4; ++k) {
      unsigned t = p[i * 4 + k] * inv + 0x80;
      unsigned v = ((colour >> (8 * k)) & 0xff) + ((t + (t >> 8)) >> 8);
      p[i * 4 + k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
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

}  // namespace kh

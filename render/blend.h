// Translucent pixels drawn over a pixel rectangle at whole pixels: the common full-screen fades (a solid colour,
// or a whole scene at an opacity), faster than pixman's SSE2 paths on machines with AVX2, with pixman's rounding;
// and a raster drawn through any transform with bilinear filtering, for art in motion (a wheel turning, a card
// growing), faster than pixman's general affine path.
#pragma once

#include <cstdint>

#include "render/raster_cache.h"

namespace kh {

// Whether blendSolid and blendRaster are available on this machine.
bool fastBlendAvailable();
// Premultiplied ARGB32 `colour` over `box` (inside the buffer) of an ARGB32 buffer (on any machine).
void blendSolid(std::uint8_t* data, int stride, const PixelBox& box, std::uint32_t colour);
// A premultiplied pixel at opacity `alpha` (0-255), each channel rounded as pixman rounds: blendSolid of it is
// blendRaster of a raster of that pixel at that opacity, to the bit.
std::uint32_t pixelAtOpacity(std::uint32_t pixel, unsigned alpha);
// An opacity (0-1) as the byte cairo hands pixman for it.
inline unsigned opacityByte(double alpha) {
  double a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
  return static_cast<unsigned>(static_cast<std::uint16_t>(a * 65535.0 + 0.5)) >> 8;
}
// Premultiplied ARGB32 pixels at opacity `alpha` (0-255) over `box` (inside the buffer) of an ARGB32 buffer:
// the pixel at (x, y) of the box takes the source's pixel (x - dx, y - dy), which lies inside the source.
void blendRaster(std::uint8_t* data, int stride, const PixelBox& box, const std::uint8_t* src, int srcStride, int dx,
                 int dy, unsigned alpha);
// The same over the pixels of `under` (pixel (x, y) of the box takes under's (x - ux, y - uy)) instead of the
// buffer's own, written once: copying `under` into the box and blending gives the same pixels.
void blendRasterOnto(std::uint8_t* data, int stride, const PixelBox& box, const std::uint8_t* under, int underStride,
                     int ux, int uy, const std::uint8_t* src, int srcStride, int dx, int dy, unsigned alpha);

// Premultiplied ARGB32 pixels of a `srcW` x `srcH` source drawn over `box` (inside the buffer) at opacity `alpha`
// (0-255), each destination pixel's centre taken back into the source through `toSource` (device pixels to
// source pixels) and sampled bilinearly, transparent beyond the source's edges. Within a step or two of
// pixman's bilinear filter in every channel.
void blendTransformed(std::uint8_t* data, int stride, const PixelBox& box, const std::uint8_t* src, int srcW, int srcH,
                      int srcStride, const Matrix& toSource, unsigned alpha);
// The same, writing only the pixels of `clip` (within `box`): each takes the value drawing the whole box gives it.
void blendTransformed(std::uint8_t* data, int stride, const PixelBox& box, const PixelBox& clip,
                      const std::uint8_t* src, int srcW, int srcH, int srcStride, const Matrix& toSource,
                      unsigned alpha);

}  // namespace kh

// A translucent solid colour drawn over a pixel rectangle: the common full-screen fade, faster than pixman's
// SSE2 path on machines with AVX2.
#pragma once

#include <cstdint>

#include "render/raster_cache.h"

namespace kh {

// Whether blendSolid is available on this machine.
bool fastBlendAvailable();
// Premultiplied ARGB32 `colour` over `box` (inside the buffer) of an ARGB32 buffer.
void blendSolid(std::uint8_t* data, int stride, const PixelBox& box, std::uint32_t colour);

}  // namespace kh

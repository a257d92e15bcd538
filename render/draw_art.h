// Vector drawing of shapes and text fields into a cairo context whose user space is design units.
#pragma once

#include <cairo.h>

#include "runtime/art.h"

namespace kh {

void setSourceColor(cairo_t* cr, Color c, double alpha = 1);
void drawShape(cairo_t* cr, const ShapeArt& shape);
void drawText(cairo_t* cr, const TextArt& text);
// The debug stand-in for art that failed to load.
void drawMissingBox(cairo_t* cr, const Rect& box);

}  // namespace kh

// Clips of flat shapes for the render tests.
#pragma once

#include <memory>

#include "runtime/art.h"
#include "runtime/clip.h"

namespace kh {

// A clip showing `form` over `r` in `fill`, its corners rounded by 6; outlined 3 wide in `stroke` unless that is 0.
inline ClipPtr shapeClip(Rect r, Color fill, ShapeArt::Form form = ShapeArt::Form::Rect, Color stroke = 0) {
  auto c = std::make_shared<Clip>("Shape");
  ShapeArt::Style st;
  st.form = form;
  st.fill = fill;
  st.radius = 6;
  if (stroke) {
    st.stroke = stroke;
    st.strokeWidth = 3;
  }
  c->setArt(std::make_shared<ShapeArt>(r, st));
  return c;
}

}  // namespace kh

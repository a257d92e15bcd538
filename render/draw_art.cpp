/*
 * Draws a shape or a text field into the cairo context it is given, in the units of that context's
 * current matrix. Each public function reads the art's style and bounds, builds a path or a text
 * layout from them and paints at once; nothing is kept between calls. Colours carry alpha in their
 * top byte, and an alpha of zero counts as no fill or no stroke.
 */
#include "render/draw_art.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace kh {

namespace {

// `shift` picks the byte: 24 for alpha, 16 red, 8 green, 0 blue. A byte of 0x80 gives 128 / 255,
// about 0.502.
double channel(Color c, int shift) { return ((c >> shift) & 0xff) / 255.0; }

// The box loses `inset` on every side: width 10 with a stroke of 4 has inset 2 and a path 6 wide,
// whose stroke reaches back out to 10. A box with nothing left adds no path.
void shapePath(cairo_t* cr, const ShapeArt::Style& s, Rect r, double inset) {
  r = {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
  if (r.w <= 0 || r.h <= 0) return;
  switch (s.form) {
    case ShapeArt::Form::Rect:
      cairo_rectangle(cr, r.x, r.y, r.w, r.h);
      break;
    case ShapeArt::Form::RoundRect: {
      // Shrinking the radius with the inset keeps the stroke's outer corner at the style's radius:
      // 8 less 2 is 6, and half the line adds 2 again. The upper limit stops the arcs from
      // overlapping.
      double rad = std::clamp(s.radius - inset, 0.0, std::min(r.w, r.h) / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, r.right() - rad, r.y + rad, rad, -M_PI / 2, 0);
      cairo_arc(cr, r.right() - rad, r.bottom() - rad, rad, 0, M_PI / 2);
      cairo_arc(cr, r.x + rad, r.bottom() - rad, rad, M_PI / 2, M_PI);
      cairo_arc(cr, r.x + rad, r.y + rad, rad, M_PI, 3 * M_PI / 2);
      cairo_close_path(cr);
      break;
    }
    case ShapeArt::Form::Ellipse:
      // The matrix is restored before the caller strokes, so the scaling bends the unit circle
      // into an ellipse but leaves the line width even.
      cairo_save(cr);
      cairo_translate(cr, r.x + r.w / 2, r.y + r.h / 2);
      cairo_scale(cr, r.w / 2, r.h / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      break;
  }
}

PangoAlignment pangoAlign(TextArt::Align a) {
  switch (a) {
    case TextArt::Align::Center: return PANGO_ALIGN_CENTER;
    case TextArt::Align::Right: return PANGO_ALIGN_RIGHT;
    case TextArt::Align::Left: break;
  }
  return PANGO_ALIGN_LEFT;
}

}  // namespace

void setSourceColor(cairo_t* cr, Color c, double alpha) {
  cairo_set_source_rgba(cr, channel(c, 16), channel(c, 8), channel(c, 0), channel(c, 24) * alpha);
}

void drawShape(cairo_t* cr, const ShapeArt& shape) {
  const auto& s = shape.style();
  Rect box = shape.bounds();
  bool stroked = (s.stroke >> 24) != 0 && s.strokeWidth > 0;
  if ((s.fill >> 24) != 0) {
    // A stroke is drawn inside the box, so the fill stops under its middle.
    shapePath(cr, s, box, stroked ? s.strokeWidth / 2 : 0);
    setSourceColor(cr, s.fill);
    cairo_fill(cr);
  }
  if (stroked) {
    shapePath(cr, s, box, s.strokeWidth / 2);
    setSourceColor(cr, s.stroke);
    cairo_set_line_width(cr, s.strokeWidth);
    cairo_stroke(cr);
  }
}

void drawText(cairo_t* cr, const TextArt& text) {
  if (text.text().empty()) return;
  const auto& s = text.style();
  Rect box = text.bounds();
  PangoLayout* layout = pango_cairo_create_layout(cr);

  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), opts);
  cairo_font_options_destroy(opts);
  // The layout was created before the font options changed, and has to be told to drop what it
  // worked out from the old ones.
  pango_layout_context_changed(layout);

  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(font, s.size * PANGO_SCALE);
  pango_font_description_set_weight(font, s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);

  pango_layout_set_alignment(layout, pangoAlign(s.align));
  // Only wrapped text has a width for pango to align within. Otherwise the block is shifted by
  // hand below: 120 wide, centred in 200, it moves by 40.
  if (s.wrap) {
    pango_layout_set_width(layout, static_cast<int>(box.w * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_text(layout, text.text().c_str(), static_cast<int>(text.text().size()));

  int pw = 0, ph = 0;
  pango_layout_get_size(layout, &pw, &ph);
  double w = double(pw) / PANGO_SCALE, h = double(ph) / PANGO_SCALE;
  double x = box.x;
  if (!s.wrap && s.align == TextArt::Align::Center) x += (box.w - w) / 2;
  if (!s.wrap && s.align == TextArt::Align::Right) x += box.w - w;
  // Centred vertically; a text taller than its box shows its first lines.
  double y = box.y + std::max(0.0, (box.h - h) / 2);

  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  cairo_clip(cr);
  cairo_move_to(cr, x, y);
  setSourceColor(cr, s.color);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

void drawMissingBox(cairo_t* cr, const Rect& box) {
  // One device pixel wide, whatever the scale.
  double lw = 1, dy = 0;
  // At a scale of 2 this turns 1 into 0.5 user units; half of that as an inset keeps the line
  // inside the box.
  cairo_device_to_user_distance(cr, &lw, &dy);
  cairo_rectangle(cr, box.x + lw / 2, box.y + lw / 2, box.w - lw, box.h - lw);
  cairo_set_line_width(cr, lw);
  cairo_set_source_rgba(cr, 1, 0, 1, 0.8);
  cairo_stroke(cr);
}

}  // namespace kh

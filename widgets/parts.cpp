/*
 * Builds the drawn parts of locks: text faces, key-like buttons and tap pads. Everything is drawn
 * around the clip's own origin, so placing a part sets its middle. The frame number carries the
 * state: a button shows face k on frame k, which the code lock compares with its targets, and a
 * pad rests on frame 1 and is lit on frame 2, where a tap sends it.
 */
#include "widgets/parts.h"

#include "ui/kit.h"

namespace kh {

namespace {

// The top byte is alpha. The button's shadow keeps only the low 24 bits of `shade` and puts its
// own alpha, 0x59, over them.
constexpr Color rim = 0xffc99a5b, rimDark = 0xff8f6534, shade = 0xff0b0f1a;

// Colour 0 has no alpha, so the default stroke draws no outline, and the lit pad's ring passes 0
// as its fill to stay hollow.
ArtPtr shape(ShapeArt::Form form, Rect box, Color fill, Color stroke = 0, double width = 0, double radius = 0) {
  ShapeArt::Style st;
  st.form = form;
  st.fill = fill;
  st.stroke = stroke;
  st.strokeWidth = width;
  st.radius = radius;
  return std::make_shared<ShapeArt>(box, st);
}

ClipPtr layer(const std::string& name, ArtPtr art) {
  auto c = std::make_shared<Clip>("Clip");
  c->setName(name);
  c->setArt(std::move(art));
  return c;
}

}  // namespace

ArtPtr symbolFace(const std::string& symbol, double size) {
  TextArt::Style st;
  st.size = size * 0.5;
  st.color = kit::color::ink;
  st.align = TextArt::Align::Center;
  st.bold = true;
  st.wrap = false;
  return std::make_shared<TextArt>(Rect{-size / 2, -size * 0.34, size, size * 0.64}, symbol, st);
}

ClipPtr makeLockButton(const std::string& name, const std::vector<ArtPtr>& faces, double size) {
  // An empty face list still gives a clip of one frame, with no art on its face layer.
  auto b = std::make_shared<Clip>("lock_button", std::max<int>(1, static_cast<int>(faces.size())));
  b->setName(name);
  double h = size / 2, r = size * 0.2;
  // Shadow and edge beneath the face make it read as a key to press.
  b->setArt(shape(ShapeArt::Form::RoundRect, {-h, -h + 4, size, size}, 0x59000000 | (shade & 0xffffff), 0, 0, r));
  b->addChild(layer("edge", shape(ShapeArt::Form::RoundRect, {-h, -h + 2, size, size}, rimDark, 0, 0, r)));
  b->addChild(layer("rim", shape(ShapeArt::Form::RoundRect, {-h, -h, size, size - 1}, rim, 0, 0, r)));
  b->addChild(layer("face_bg", shape(ShapeArt::Form::RoundRect, {-h + 4, -h + 4, size - 8, size - 9},
                                     kit::color::cream, 0x663b2f2f, 1, r * 0.7)));
  Clip* face = b->addChild(layer("face", faces.empty() ? nullptr : faces[0]));
  // Frame scripts count from 1 and `faces` from 0, so a target of 3 shows faces[2]. The script
  // holds plain pointers because the button owns it: a shared pointer to the button would keep it
  // alive for good.
  for (std::size_t k = 0; k < faces.size(); ++k)
    b->setFrameScript(static_cast<int>(k) + 1, [b = b.get(), face, art = faces[k], k] {
      // Only the first frame stops itself; the code lock reaches the others with `nextFrame` and
      // `stop`, or `gotoAndStop`.
      if (k == 0) b->stop();
      face->setArt(art);
    });
  b->setHandCursor(true);
  return b;
}

void armBlink(Clip& pad) {
  if (pad.totalFrames() < 2) pad.setTotalFrames(2);
  pad.setFrameScript(1, [p = &pad] { p->stop(); });
  pad.setFrameScript(2, [p = &pad] {
    p->stop();
    // The count lock only sends a pad to frame 2, so this timer is what brings it back to rest.
    p->setTimeout(250, [p] { p->gotoAndStop(1); });
  });
}

ClipPtr makeBlinkPad(const std::string& name, double size) {
  auto p = std::make_shared<Clip>("blink_pad", 2);
  p->setName(name);
  double h = size / 2;
  // This base belongs to the pad itself, so it stays under both the resting and the lit face.
  p->setArt(shape(ShapeArt::Form::Ellipse, {-h, -h + 3, size, size}, 0xff1d7268));
  Placement rest;
  rest.from = rest.to = 1;
  rest.name = "face";
  // Sizes are captured by value, since the maker can run after this function has returned.
  rest.make = [h, size] {
    return layer("", shape(ShapeArt::Form::Ellipse, {-h, -h, size, size - 2}, kit::color::teal, 0xff14534c, 2));
  };
  p->place(std::move(rest));
  Placement lit;
  lit.from = lit.to = 2;
  lit.name = "lit";
  // Lit, the pad is pressed down onto its base and glows amber with a bright ring, plain to see in its 250 ms.
  lit.make = [h, size] {
    auto glow = std::make_shared<Clip>("Clip");
    glow->setArt(shape(ShapeArt::Form::Ellipse, {-h - 12, -h - 10, size + 24, size + 24}, 0x99ffd27a));
    glow->addChild(layer("ring", shape(ShapeArt::Form::Ellipse, {-h - 5, -h - 3, size + 10, size + 10}, 0,
                                       0xfffffaf0, 3)));
    glow->addChild(layer("core", shape(ShapeArt::Form::Ellipse, {-h, -h + 3, size, size - 2}, kit::color::amber,
                                       0xffc7861f, 2)));
    glow->addChild(layer("shine", shape(ShapeArt::Form::Ellipse, {-h * 0.5, -h * 0.55 + 3, h * 0.7, h * 0.45},
                                        0xccfffaf0)));
    return glow;
  };
  p->place(std::move(lit));
  armBlink(*p);
  p->setHandCursor(true);
  return p;
}

}  // namespace kh

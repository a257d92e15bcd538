/*
 * Draws a ring at each press the stage reports as tappable, and drops it when its fade ends. The
 * rings live in the stage's overlay, so this class keeps none of them.
 */
#include "shell/press_ripple.h"

#include "runtime/art.h"
#include "runtime/stage.h"

namespace kh {

namespace {
constexpr const char* kKey = "pressRipple";
}

PressRipple::PressRipple(Stage& stage) : stage_(stage) {
  stage_.onPress(kKey, [this](Point p, bool tappable) {
    if (tappable) show(p);
  });
}

// The press handler captures `this`, so it must be gone before the object is.
PressRipple::~PressRipple() { stage_.offPress(kKey); }

void PressRipple::show(Point at) {
  auto ring = std::make_shared<Clip>("pressRipple");
  ring->setName("pressRipple");
  ring->setArt(std::make_shared<ShapeArt>(
      Rect{-22, -22, 44, 44},
      ShapeArt::Style{.form = ShapeArt::Form::Ellipse, .fill = 0x40fff4d8, .stroke = 0xf0fff4d8, .strokeWidth = 3}));
  ring->setInputEnabled(false);
  ring->setPos(at.x, at.y);
  ring->setScale(0.45);
  stage_.overlay().addChild(ring);
  // Weak, so the end callback does not itself keep the ring alive. The 44-unit ring grows from
  // about 20 units (0.45) to 55 (1.25).
  std::weak_ptr<Clip> weak = ring;
  stage_.tweens().start(ring, TweenProp::ScaleX, 1.25, kMs, Ease::OutQuad);
  stage_.tweens().start(ring, TweenProp::ScaleY, 1.25, kMs, Ease::OutQuad);
  stage_.tweens().start(ring, TweenProp::Alpha, 0, kMs, Ease::InQuad, [weak] {
    if (auto r = weak.lock())
      if (Clip* parent = r->parent()) parent->removeChild(r.get());
  });
}

}  // namespace kh

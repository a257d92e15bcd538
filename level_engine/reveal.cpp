#include "level_engine/reveal.h"

#include <algorithm>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "runtime/art.h"
#include "runtime/stage.h"

namespace kh {

namespace {

constexpr const char* kMarks = "revealMarks";
// The outlines stay long enough to be read after the tap, then fade out.
constexpr Millis kHoldMs = 1500, kFadeMs = 500;

// The outermost tappable clips inside `c` that are on show and take input.
void collectTappable(Clip& c, std::vector<Clip*>& out) {
  for (auto& child : c.children()) {
    if (!child->visible() || !child->inputEnabled()) continue;
    if (child->takesTaps()) {
      out.push_back(child.get());
      continue;
    }
    collectTappable(*child, out);
  }
}

bool clearArea(const Art& art) {
  if (art.kind() != Art::Kind::Shape) return false;
  const auto& st = static_cast<const ShapeArt&>(art).style();
  return (st.fill >> 24) == 0 && ((st.stroke >> 24) == 0 || st.strokeWidth <= 0);
}

}  // namespace

// What `c` shows, in the coordinates of `space`: its art unless that is a clear area that only takes drops, and
// its children on show (visible, not faded out). A receptacle is outlined round this, not round its drop area,
// which may reach well past the thing drawn (the rolled ladder's takes in the nest above it).
Rect shownBoundsIn(const Clip& c, const Clip* space) {
  Rect r;
  if (c.art() && !clearArea(*c.art())) r = (space->stageMatrix().inverted() * c.stageMatrix()).apply(c.art()->bounds());
  for (auto& child : c.children())
    if (child->visible() && child->alpha() > 0) r = r.united(shownBoundsIn(*child, space));
  return r;
}

bool onShowIn(const Clip& c, const Clip* top) {
  for (const Clip* p = &c; p && p != top; p = p->parent())
    if (!p->visible() || p->alpha() <= 0) return false;
  return true;
}

void Reveal::reveal_fun() {
  g_.playSound("button3");
  if (Clip* old = g_.child(kMarks)) g_.removeChild(old);
  if (!g_.inputEnabled()) return;
  std::vector<Clip*> spots;
  for (auto& c : g_.children())
    if (!isFurniture(*c) && c->visible() && c->inputEnabled()) {
      if (c->takesTaps())
        spots.push_back(c.get());
      else
        collectTappable(*c, spots);
    }
  std::vector<Rect> boxes;
  for (Clip* s : spots) boxes.push_back(s->boundsIn(&g_));
  std::vector<const Clip*> targets;
  for (const DropRule& r : g_.rules().drops) {
    if (r.scene != g_.currentLabel()) continue;
    Clip* target = g_.findDeep(r.target);
    if (!target || target->currentFrame() != r.targetFrame || !onShowIn(*target, &g_)) continue;
    if (std::find(targets.begin(), targets.end(), target) != targets.end()) continue;
    targets.push_back(target);
    Rect b = shownBoundsIn(*target, &g_);
    boxes.push_back(b.empty() ? target->boundsIn(&g_) : b);
  }
  if (std::none_of(boxes.begin(), boxes.end(), [](const Rect& b) { return !b.empty(); })) {
    g_.say(g_.rules().captions.nothing);
    return;
  }
  auto marks = std::make_shared<Clip>("RevealMarks");
  marks->setName(kMarks);
  marks->setInputEnabled(false);
  for (const Rect& b : boxes) {
    if (b.empty()) continue;
    auto mark = std::make_shared<Clip>("RevealMark");
    mark->setArt(std::make_shared<ShapeArt>(
        Rect{b.x - 4, b.y - 4, b.w + 8, b.h + 8},
        ShapeArt::Style{.form = ShapeArt::Form::RoundRect, .fill = 0x33ffd27a, .stroke = 0xffffd27a,
                        .strokeWidth = 3, .radius = 8}));
    marks->addChild(mark);
  }
  // Above the scene, below the column and the fade cover.
  std::size_t at = g_.children().size();
  if (Clip* panel = g_.child("panel_mc")) at = std::min(at, g_.childIndex(panel));
  g_.addChildAt(marks, at);
  std::weak_ptr<Clip> weak = marks;
  int frame = g_.currentFrame();
  auto drop = [this, weak] {
    if (auto m = weak.lock())
      if (m->parent() == &g_) g_.removeChild(m.get());
  };
  marks->onEnterFrame("followScene", [this, frame, drop] {
    if (g_.currentFrame() != frame) drop();
  });
  g_.setTimeout(kHoldMs, [this, weak, drop] {
    if (auto m = weak.lock()) g_.stage()->tweens().start(m, TweenProp::Alpha, 0, kFadeMs, Ease::InQuad, drop);
  });
}

}  // namespace kh

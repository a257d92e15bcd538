/*
 * Moves a pressed world item from its scene to an inventory slot through a chain of timed steps.
 * The press sets the taken flag and lifts the clip onto the game clip, the next step picks a slot,
 * and the landing shows the matching panel item and discards the flown clip. The inventory's
 * flight record carries the slot from one step to the next, so their order matters.
 */
#include "level_engine/take_flight.h"

#include <algorithm>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "level_engine/timings.h"
#include "runtime/stage.h"

namespace kh {

namespace {

// Where a take in a room first flies, and the boxes its two legs fit it to.
constexpr Point kFlightMiddle{450, 240};
constexpr double kMiddleBox = 100, kSlotBox = 50;

// One leg of a take's flight: the flown clip moves to `to` and scales to fit a `box` by `box` square.
void flyTo(Stage& stage, const std::shared_ptr<Clip>& flown, Point to, double box, Ease ease) {
  Rect b = flown->localBounds();
  // The smaller ratio wins, so the longer side fills the box: 200 by 50 in a box of 100 gives
  // min(0.5, 2) = 0.5. Small items grow, and an empty side counts as 1 to avoid dividing by zero.
  double fit = std::min(b.w > 0 ? box / b.w : 1.0, b.h > 0 ? box / b.h : 1.0);
  auto& tw = stage.tweens();
  tw.start(flown, TweenProp::X, to.x, kFlightMs, ease);
  tw.start(flown, TweenProp::Y, to.y, kFlightMs, ease);
  tw.start(flown, TweenProp::ScaleX, fit, kFlightMs, ease);
  tw.start(flown, TweenProp::ScaleY, fit, kFlightMs, ease);
}

}  // namespace

void TakeFlight::add_obj_fun(Clip& worldItem) {
  const std::string& name = worldItem.name();
  int n = numberAfter(name, "obj_mc");
  if (n <= 0) {
    g_.log("add_obj_fun: " + name + " names no item number");
    return;
  }
  if (g_.flag("t", n)) {
    worldItem.setVisible(false);
    return;
  }
  worldItem.setHandCursor(true);
  // The handler is stored on the clip itself; a shared pointer in it would keep the clip alive in
  // a cycle.
  std::weak_ptr<Clip> weak = worldItem.weak_from_this();
  worldItem.on(PointerEv::Press, "obj_take_fun", [this, weak](PointerEvent&) {
    if (auto c = weak.lock()) obj_take_fun(*c);
  });
}

void TakeFlight::obj_take_fun(Clip& worldItem) {
  int n = worldItem.nameNumber();
  if (n <= 0 || g_.flag("t", n)) return;
  worldItem.off(PointerEv::Press, "obj_take_fun");
  // Set at the press, not the landing, so `add_obj_fun` hides the item if it is registered again
  // mid-flight.
  g_.setFlag("t", n, true);
  g_.state_.inventory.startFlight(n, 0);

  double sx = worldItem.scaleX(), sy = worldItem.scaleY();
  // The clip loses its parent's scale when it moves to the game clip, so that is folded in: 0.5
  // under a parent at 2 becomes 1.
  if (Clip* parent = worldItem.parent()) sx *= parent->scaleX(), sy *= parent->scaleY();
  auto flown = worldItem.shared_from_this();
  Point at = g_.globalToLocal(g_.stage()->pointer());
  g_.addChild(flown);
  flown->setPos(at.x, at.y);
  flown->setScaleX(sx);
  flown->setScaleY(sy);
  flying_.push_back(flown);
  if (Clip* black = g_.child("black_mc")) g_.setChildIndex(black, g_.children().size());

  g_.playSound("taken");
  g_.disable_fun();
  if (!g_.nav_.zoomed() && !g_.nav_.innerWindow()) {
    flyTo(*g_.stage(), flown, kFlightMiddle, kMiddleBox, Ease::OutQuad);
    g_.setTimeout(kToMiddleMs, [this, flown, n] { goto_inv_fun2(flown, n); });
  } else {
    g_.nextTurn([this, flown, n] { goto_inv_fun2(flown, n); });
  }
}

void TakeFlight::goto_inv_fun2(std::shared_ptr<Clip> flown, int n) {
  int slot = g_.state_.inventory.chooseSlot(n, true);
  if (slot == 0) {
    g_.log("take: no free slot for item " + std::to_string(n));
    return;
  }
  // Replaces the 0 recorded at the press; `change_obj_fun` gets this slot back from `endFlight`.
  g_.state_.inventory.startFlight(n, slot);
  Clip* s = g_.slotClip(slot);
  Point target = s ? g_.globalToLocal(s->localToGlobal({0, 0})) : Point{kPanelX + kSlotX, kSlotY};
  flyTo(*g_.stage(), flown, target, kSlotBox, Ease::InOutQuad);
  g_.setTimeout(kToSlotMs, [this, flown, n] { change_obj_fun(flown, n); });
}

void TakeFlight::change_obj_fun(std::shared_ptr<Clip> flown, int n) {
  Inventory& inv = g_.state_.inventory;
  int slot = inv.endFlight(n);
  g_.enable_fun();
  if (Clip* c = g_.panelItem(n); c && inv.hasItem(n)) {
    Inventory::Item& it = *inv.findItem(n);
    it.id = n;
    it.refId = slot;
    Point p = g_.panel_.slotPoint(slot);
    c->setPos(p.x, p.y);
    c->setVisible(true);
    inv.addToSlot(slot, n);
  }
  // Outside the block above, so a group's count goes up even when the item has no panel clip.
  if (const GroupRule* g = inv.countIn(n)) g_.panel_.showGroupTexts(g->group);
  flying_.erase(std::remove(flying_.begin(), flying_.end(), flown), flying_.end());
  flown->removeFromParent();
  g_.panel_.applyWindow();
  g_.panel_.cuePages(n);
}

}  // namespace kh

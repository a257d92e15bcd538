// The inventory panel: taking world items, slots and item groups, using items up, re-layout, paging, and the
// drag and drop of panel items onto the level's targets.
#include <algorithm>
#include <charconv>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "level_engine/timings.h"
#include "runtime/stage.h"

namespace kh {

namespace {

// A refused drop: the item shakes in its slot, a few swings that die away, landing upright.
void refusalShake(Stage& stage, const std::shared_ptr<Clip>& item) {
  stage.tweens().chain(item, {TweenProp::Rotation}, {14, -11, 7, -4, 0}, 55);
}

// One leg of a take's flight: the flown clip moves to `to` and scales to fit a `box` by `box` square.
void flyTo(Stage& stage, const std::shared_ptr<Clip>& flown, Point to, double box, Ease ease) {
  Rect b = flown->localBounds();
  // The smaller ratio wins, so the clip keeps its proportions and fits both ways: 200 by 50 in a
  // box of 100 gives min(0.5, 2) = 0.5. Small clips are enlarged, and a side without extent counts
  // as 1 instead of dividing by zero.
  double fit = std::min(b.w > 0 ? box / b.w : 1.0, b.h > 0 ? box / b.h : 1.0);
  auto& tw = stage.tweens();
  tw.start(flown, TweenProp::X, to.x, kFlightMs, ease);
  tw.start(flown, TweenProp::Y, to.y, kFlightMs, ease);
  tw.start(flown, TweenProp::ScaleX, fit, kFlightMs, ease);
  tw.start(flown, TweenProp::ScaleY, fit, kFlightMs, ease);
}

// Where a take in a room first flies, and the boxes its two legs fit it to.
constexpr Point kFlightMiddle{450, 240};
constexpr double kMiddleBox = 100, kSlotBox = 50;

// A new drag stops a shake at once.
void stopShake(Stage& stage, Clip& item) {
  stage.tweens().start(item.shared_from_this(), TweenProp::Rotation, 0, 0);
  // Set directly as well, so the item is upright as soon as this returns, before the tweens next
  // run.
  item.setRotation(0);
}

}  // namespace

Clip* GameClip::panel_mc() const { return child("panel_mc"); }

// Looks the numbered slots and items up by name once per panel instance; a different panel clip
// rebuilds both tables. The references are weak, so the cache keeps no clip alive. The caller must
// pass a panel that is not null.
void GameClip::cachePanel(Clip* panel) const {
  if (panelRef_.lock().get() == panel) return;
  panelRef_ = panel->weak_from_this();
  // One entry more than there are slots, so slot numbers index the table directly; entry 0 stays
  // empty.
  slotRefs_.assign(totalBox + 1, {});
  itemRefs_.assign(static_cast<std::size_t>(rules_.totalObject) + 1, {});
  for (int i = 1; i <= totalBox; ++i)
    if (Clip* c = panel->child("ref" + std::to_string(i))) slotRefs_[static_cast<std::size_t>(i)] = c->weak_from_this();
  for (int n = 1; n <= rules_.totalObject; ++n)
    if (Clip* c = panel->child("obj" + std::to_string(n))) itemRefs_[static_cast<std::size_t>(n)] = c->weak_from_this();
}

// Gives null for a number out of range, a clip that is gone, and a clip that no longer sits
// directly in the panel. The parent check is needed because a cached reference stays valid while
// anything else still owns the clip.
Clip* GameClip::panelItem(int n) const {
  Clip* p = panel_mc();
  if (!p || n < 1 || n > rules_.totalObject) return nullptr;
  cachePanel(p);
  Clip* c = itemRefs_[static_cast<std::size_t>(n)].lock().get();
  return c && c->parent() == p ? c : nullptr;
}

Clip* GameClip::slotClip(int i) const {
  Clip* p = panel_mc();
  if (!p || i < 1 || i > totalBox) return nullptr;
  cachePanel(p);
  Clip* c = slotRefs_[static_cast<std::size_t>(i)].lock().get();
  return c && c->parent() == p ? c : nullptr;
}

// Records the texts in the inventory first, then draws them on the slot's tag if there is one. "2"
// and "3" show as "2" and "/3"; an empty first text hides the badge. Slot 0 is ignored, which lets
// callers pass the Pos of a group that has no slot.
void GameClip::showSlotTexts(int slot, const std::string& txt, const std::string& txt1) {
  if (slot < 1 || slot > totalBox) return;
  state_.inventory.setSlotText(slot, txt, txt1);
  if (Clip* s = slotTag(slot)) {
    if (Clip* t = s->child("txt")) t->setText(txt);
    if (Clip* t = s->child("txt1")) t->setText(txt1.empty() ? "" : "/" + txt1);
    if (Clip* b = s->child("badge")) b->setVisible(!txt.empty());
  }
}

// Every group's badge counts the same way: the members in the column now, of the group's size. The group's
// Count stays the rules' own counter (a rule may wait for it while members are being placed).
void GameClip::showGroupTexts(int g) {
  const Group& gr = group(g);
  int held = 0;
  if (const GroupRule* rule = rules_.groupRule(g))
    for (int m = rule->first; m <= rule->last; ++m)
      if (const Item* it = state_.inventory.findItem(m); it && it->refId != 0) ++held;
  showSlotTexts(gr.Pos, std::to_string(held), std::to_string(gr.num));
}

Clip* GameClip::slotTag(int i) const {
  Clip* p = panel_mc();
  return p && i >= 1 && i <= totalBox ? p->child("tag" + std::to_string(i)) : nullptr;
}

// The item a slot shows under a point of the panel: of the items in it, the one drawn nearest the point, the
// topmost of those that reach it. A press anywhere in a slot takes that item.
Clip* GameClip::slotItemAt(int slot, Point local) const {
  Clip* panel = panel_mc();
  if (!panel) return nullptr;
  Clip* best = nullptr;
  double bestDist = 0;
  for (const auto& [n, it] : state_.inventory.items()) {
    // A dragged item keeps its slot number until the drop is settled, so it has to be left out
    // here.
    if (it.refId != slot || (temp_ == n && dragObj_)) continue;
    Clip* c = panelItem(n);
    if (!c || !c->visible() || !c->inputEnabled()) continue;
    Rect b = c->boundsIn(panel);
    // Distance to the box along one axis, zero inside it: for a box from 10 to 50, a point at 60
    // gives max(-50, 0, 10) = 10. Squared distances are enough, since they are only compared.
    double dx = std::max({b.x - local.x, 0.0, local.x - (b.x + b.w)});
    double dy = std::max({b.y - local.y, 0.0, local.y - (b.y + b.h)});
    double d = dx * dx + dy * dy;
    // Items that contain the point all have distance 0, so the tie is what picks the one drawn on
    // top.
    if (!best || d < bestDist || (d == bestDist && panel->childIndex(c) > panel->childIndex(best))) {
      best = c;
      bestDist = d;
    }
  }
  return best;
}

Point GameClip::slotPoint(int slot) const {
  Clip* s = slotClip(slot);
  // Without a slot clip the place comes from the even spacing: slot 1 at kSlotY, slot 3 two steps
  // further.
  if (!s) return {kSlotX, (slot - 1) * kSlotStep + kSlotY};
  return {s->x(), s->y()};
}

// The column shows only the slots of the current page: the others are drawn at opacity 0 and take no input.
void GameClip::applyWindow() {
  Clip* p = panel_mc();
  if (!p) return;
  for (int i = 1; i <= totalBox; ++i) {
    if (Clip* s = slotClip(i)) {
      // The lower edge is excluded, so a slot exactly at kWindowBottom is not on this page.
      bool in = s->y() >= kWindowTop && s->y() < kWindowBottom;
      s->setAlpha(in ? 1 : 0);
      if (Clip* t = slotTag(i)) {
        t->setPos(s->x(), s->y());
        t->setAlpha(in ? 1 : 0);
      }
    }
  }
  for (auto& [n, it] : state_.inventory.items()) {
    Clip* c = panelItem(n);
    if (!c || (temp_ == n && dragObj_)) continue;
    // Items are judged by their own position, not their slot's, so one that slides during a
    // re-layout appears or vanishes as it crosses the edge. Items without a slot are not part of
    // the column and paging never hides them.
    bool in = it.refId == 0 || (c->y() >= kWindowTop && c->y() < kWindowBottom);
    c->setAlpha(in ? 1 : 0);
    c->setInputEnabled(in);
  }
}

// ---- Building the panel

void GameClip::Init() {
  // Prepares the slots first, then registers each item with its drawn position and stacking index,
  // which panel_free_fun and stage_reles_fun later use to put it back. Handlers find their clip by
  // number when they fire, so they hold no pointer to a panel clip that may have been replaced.
  Clip* p = panel_mc();
  if (!p) {
    log("Init: no inventory panel on this frame");
    return;
  }
  Inventory& inv = state_.inventory;
  inv.resetSlots(kSlotY, kSlotStep);
  for (int i = 1; i <= totalBox; ++i) {
    Clip* s = slotClip(i);
    if (!s) continue;
    s->setPos(kSlotX, inv.slot(i).dy);
    if (Clip* t = slotTag(i)) t->setPos(kSlotX, inv.slot(i).dy);
    s->on(PointerEv::Press, "slot_fun", [this, i](PointerEvent& e) {
      Clip* slot = slotClip(i);
      Clip* panel = panel_mc();
      // applyWindow only makes slots off the page transparent and leaves their input on, so the
      // handler itself has to ignore them.
      if (!slot || !panel || slot->alpha() <= 0) return;
      if (Clip* shown = slotItemAt(i, panel->globalToLocal(e.stage))) obj_drag_fun(*shown);
    });
    s->on(PointerEv::RollOver, "obj_over_fun", [this, i](PointerEvent& e) {
      Clip* panel = panel_mc();
      Clip* slot = slotClip(i);
      if (!panel || !slot || slot->alpha() <= 0) return;
      if (Clip* shown = slotItemAt(i, panel->globalToLocal(e.stage))) obj_over_fun(shown->nameNumber());
    });
    s->on(PointerEv::RollOut, "obj_out_fun", [this](PointerEvent&) { obj_out_fun(); });
  }
  for (int n = 1; n <= rules_.totalObject; ++n) {
    Clip* c = panelItem(n);
    if (!c) continue;
    inv.addItem(n, c->x(), c->y(), p->childIndex(c));
    c->setHandCursor(true);
    c->on(PointerEv::Press, "obj_drag_fun", [this, n](PointerEvent&) {
      if (Clip* item = panelItem(n)) obj_drag_fun(*item);
    });
    c->on(PointerEv::RollOver, "obj_over_fun", [this, n](PointerEvent&) { obj_over_fun(n); });
    c->on(PointerEv::RollOut, "obj_out_fun", [this](PointerEvent&) { obj_out_fun(); });
    c->on(PointerEv::Release, "stage_reles_fun", [this](PointerEvent&) { stage_reles_fun(); });
  }
  // Offset 0 is the first page, hence no button back and one forward.
  panelDy_ = 0;
  if (Clip* pre = p->child("pre_mc")) {
    pre->setVisible(false);
    pre->on(PointerEv::Press, "pre_fun", [this](PointerEvent&) { pre_fun(); });
  }
  if (Clip* nex = p->child("nex_mc")) {
    nex->setVisible(true);
    nex->on(PointerEv::Press, "nex_fun", [this](PointerEvent&) { nex_fun(); });
  }
  // Runs every frame, so clips moved by tweens are shown or hidden while they move.
  p->onEnterFrame("window", [this] { applyWindow(); });
  // The stage keeps this listener after the level is gone; it reaches the game clip only while it is shown.
  std::weak_ptr<Clip> self = weak_from_this();
  stage()->onStageRelease("stage_reles_fun", [self](Point) {
    auto me = self.lock();
    if (me && me->stage()) static_cast<GameClip&>(*me).stage_reles_fun();
  });
  stage()->onPress("caption_fun", [self](Point p, bool tappable) {
    auto me = self.lock();
    if (me && me->stage()) static_cast<GameClip&>(*me).bubble_.onScenePress(p, tappable);
  });
  listening_ = true;
  save_init_fun();
  // An empty name covers every window: prizes of solved windows that were not yet taken go into
  // the column.
  giveWindowPrizes("");
  applyWindow();
}

// ---- World items and taking

void GameClip::add_obj_fun(Clip& worldItem) {
  const std::string& name = worldItem.name();
  int n = numberAfter(name, "obj_mc");
  if (n <= 0) {
    log("add_obj_fun: " + name + " names no item number");
    return;
  }
  // An item already taken stays hidden when its scene is set up again.
  if (flag("t", n)) {
    worldItem.setVisible(false);
    return;
  }
  worldItem.setHandCursor(true);
  // The handler is stored on the clip itself; a shared pointer in it would make the clip own
  // itself and never be freed.
  std::weak_ptr<Clip> weak = worldItem.weak_from_this();
  worldItem.on(PointerEv::Press, "obj_take_fun", [this, weak](PointerEvent&) {
    if (auto c = weak.lock()) obj_take_fun(*c);
  });
}

// Starts a take, which goto_inv_fun2 and change_obj_fun carry on through timers. The "t" flag is
// set and the handler removed before anything else, so a second press cannot take the item twice.
// The flight starts with slot 0, as no slot is chosen yet.
void GameClip::obj_take_fun(Clip& worldItem) {
  int n = worldItem.nameNumber();
  if (n <= 0 || flag("t", n)) return;
  worldItem.off(PointerEv::Press, "obj_take_fun");
  setFlag("t", n, true);
  state_.inventory.startFlight(n, 0);

  double sx = worldItem.scaleX(), sy = worldItem.scaleY();
  // The clip is about to leave its parent, so the parent's scale is folded in to keep its size on
  // screen: 0.5 inside a parent at 0.8 becomes 0.4.
  if (Clip* parent = worldItem.parent()) sx *= parent->scaleX(), sy *= parent->scaleY();
  auto flown = worldItem.shared_from_this();
  Point at = globalToLocal(stage()->pointer());
  addChild(flown);
  flown->setPos(at.x, at.y);
  flown->setScaleX(sx);
  flown->setScaleY(sy);
  flying_.push_back(flown);
  // addChild put the flown clip on top, so black_mc is raised above it again.
  if (Clip* black = child("black_mc")) setChildIndex(black, children().size());

  playSound("taken");
  disable_fun();
  if (!nav_.zoomed() && !nav_.innerWindow()) {
    flyTo(*stage(), flown, kFlightMiddle, kMiddleBox, Ease::OutQuad);
    setTimeout(kToMiddleMs, [this, flown, n] { goto_inv_fun2(flown, n); });
  } else {
    // In a close-up or inner window the leg through the middle is skipped and the flight to the
    // slot follows directly.
    nextTurn([this, flown, n] { goto_inv_fun2(flown, n); });
  }
}

// Second leg: picks the slot and records it with the flight, so that change_obj_fun gets it back
// from endFlight.
void GameClip::goto_inv_fun2(std::shared_ptr<Clip> flown, int n) {
  int slot = state_.inventory.chooseSlot(n, true);
  if (slot == 0) {
    log("take: no free slot for item " + std::to_string(n));
    return;
  }
  state_.inventory.startFlight(n, slot);
  Clip* s = slotClip(slot);
  // The flown clip is now a child of the game clip, not of the panel, so the slot's origin is
  // converted through stage coordinates. The fallback adds kPanelX for the same reason.
  Point target = s ? globalToLocal(s->localToGlobal({0, 0})) : Point{kPanelX + kSlotX, kSlotY};
  flyTo(*stage(), flown, target, kSlotBox, Ease::InOutQuad);
  setTimeout(kToSlotMs, [this, flown, n] { change_obj_fun(flown, n); });
}

// Ends the flight by swapping the world clip for the panel clip of the same number. The position
// is read from the slot now, not from the flight's target, so a page move made meanwhile is taken
// into account.
void GameClip::change_obj_fun(std::shared_ptr<Clip> flown, int n) {
  Inventory& inv = state_.inventory;
  int slot = inv.endFlight(n);
  enable_fun();
  if (Clip* c = panelItem(n); c && inv.hasItem(n)) {
    Item& it = *inv.findItem(n);
    it.id = n;
    it.refId = slot;
    Point p = slotPoint(slot);
    c->setPos(p.x, p.y);
    c->setVisible(true);
    inv.addToSlot(slot, n);
  }
  // Has to follow the assignment of refId above: the badge counts members that have a slot, and
  // would miss this one.
  if (const GroupRule* g = inv.countIn(n)) showGroupTexts(g->group);
  flying_.erase(std::remove(flying_.begin(), flying_.end(), flown), flying_.end());
  flown->removeFromParent();
  applyWindow();
  cuePages(n);
}

int GameClip::getFreeSpace() { return state_.inventory.getFreeSpace(); }

// Pulses a page button when the player should look at another page. With an item number it points
// to that item if it landed off the page; with 0 it acts only when the current page holds nothing
// and there are items above it.
void GameClip::cuePages(int landed) {
  Clip* panel = panel_mc();
  if (!panel || !stage()) return;
  auto onPage = [](double y) { return y >= kWindowTop && y < kWindowBottom; };
  const char* cue = nullptr;
  if (landed > 0) {
    const Item& it = item(landed);
    // An item that got no slot is treated as being on the page, so nothing pulses for it.
    double y = it.refId ? slotPoint(it.refId).y : kWindowTop;
    if (!onPage(y)) cue = y < kWindowTop ? "pre_mc" : "nex_mc";
  } else {
    bool shown = false, above = false;
    for (const auto& [n, it] : state_.inventory.items()) {
      if (it.refId == 0) continue;
      double y = slotPoint(it.refId).y;
      shown = shown || onPage(y);
      above = above || y < kWindowTop;
    }
    if (!shown && above) cue = "pre_mc";
  }
  Clip* button = cue ? panel->child(cue) : nullptr;
  if (!button || !button->visible()) return;
  // Two beats: grow, settle, grow, settle. Only the look changes; the page stays where the player left it.
  stage()->tweens().chain(button->shared_from_this(), {TweenProp::ScaleY, TweenProp::ScaleX}, {1.3, 1, 1.3, 1}, 160,
                          Ease::OutQuad);
}

// ---- Using up, re-layout, direct return

void GameClip::panel_free_fun(Clip& panelItem) {
  // Takes a used item out of the column, puts its clip back where Init found it and closes the
  // gap. Nothing happens when useUp refuses.
  int n = panelItem.nameNumber();
  if (!state_.inventory.useUp(n)) return;
  const Item& it = item(n);
  // A re-layout slide still running would carry the used item back into its old slot.
  if (stage()) stage()->tweens().cancelWithin(&panelItem);
  panelItem.setPos(it.px, it.py);
  panelItem.setScale(1);
  panelItem.setVisible(true);
  reset_obj_fun();
  cuePages(0);
}

// Lays the column out afresh: slots and badges are emptied, then the held items choose slots again
// in their old order. Until an item has chosen, its refId still holds the old slot and serves only
// as the mark that it is held; that also keeps group badges right while members are still being
// placed.
void GameClip::reset_obj_fun() {
  Inventory& inv = state_.inventory;
  inv.releaseSlots();
  for (int i = 1; i <= totalBox; ++i) showSlotTexts(i, "", "");
  for (std::size_t s = 1; s < inv.objArr().size(); ++s)
    for (int n : inv.objArr()[s]) {
      Item* it = inv.findItem(n);
      Clip* c = panelItem(n);
      if (!it || it->refId == 0 || !c) continue;
      it->id = it->num;
      obj_reset_fun(*c);
    }
}

// Gives a held item its new slot and slides it there. It runs while reset_obj_fun walks the slot
// lists, so unlike return_inv_fun it does not call addToSlot. It uses groupOf instead of countIn
// because the item is not a new arrival.
void GameClip::obj_reset_fun(Clip& panelItem) {
  int n = panelItem.nameNumber();
  Item* found = state_.inventory.findItem(n);
  if (!found) return;
  int slot = state_.inventory.chooseSlot(n, false);
  if (slot == 0) return;
  found->refId = slot;
  Point p = slotPoint(slot);
  stage()->tweens().start(panelItem.shared_from_this(), TweenProp::X, p.x, kRelayoutMs, Ease::OutQuad);
  stage()->tweens().start(panelItem.shared_from_this(), TweenProp::Y, p.y, kRelayoutMs, Ease::OutQuad);
  if (const GroupRule* g = rules_.groupOf(n)) showGroupTexts(g->group);
}

// Puts an item into the column without a flight. One that already has a slot is left alone, so a
// repeated call neither places nor counts it twice.
void GameClip::return_inv_fun(Clip& panelItem) {
  int n = panelItem.nameNumber();
  Inventory& inv = state_.inventory;
  Item* found = inv.findItem(n);
  if (!found || found->refId != 0) return;
  panelItem.setVisible(true);
  int slot = inv.chooseSlot(n, true);
  if (slot == 0) return;
  inv.addToSlot(slot, n);
  found->refId = slot;
  found->id = found->num;
  Point p = slotPoint(slot);
  panelItem.setPos(p.x, p.y);
  if (const GroupRule* g = inv.countIn(n)) showGroupTexts(g->group);
  applyWindow();
}

void GameClip::giveWindowPrizes(const std::string& window) {
  for (const WindowPrize& w : rules_.windowPrizes) {
    // A named window is handled alone, and only once its solved flag is set.
    if ((!window.empty() && w.window != window) || !flag(w.solved)) continue;
    for (int n : w.prizes) {
      Clip* item = panelItem(n);
      // The "t" flag keeps a prize the player already took, or was given earlier, from being
      // handed out again.
      if (flag("t", n) || !item) continue;
      log("item " + std::to_string(n) + " left in " + w.window + " goes to the inventory");
      setFlag("t", n, true);
      return_inv_fun(*item);
    }
  }
}

// ---- Paging

void GameClip::follow() {
  // Only slot clips and tags are tweened during a page move; this sets the items onto their moving
  // slots each frame. The dragged item stays with the pointer.
  for (auto& [n, it] : state_.inventory.items()) {
    if (it.refId == 0 || (temp_ == n && dragObj_)) continue;
    if (Clip* c = panelItem(n)) {
      Point p = slotPoint(it.refId);
      c->setPos(p.x, p.y);
    }
  }
}

// Moves the whole column by one step. Only one move runs at a time, and tweenff ends it; steps
// asked for meanwhile wait in a queue of at most nine.
void GameClip::pageBy(double step) {
  Clip* p = panel_mc();
  if (!p) return;
  // A press while the column moves counts too: it moves on once this move ends.
  if (panelMoved_) {
    if (pagesQueued_.size() < 9) pagesQueued_.push_back(step);
    return;
  }
  panelMoved_ = true;
  p->onEnterFrame("stage_event_fun", [this] { follow(); });
  panelDy_ += step;
  for (int i = 1; i <= totalBox; ++i) {
    // The stored position takes its final value at once, and the tween only brings the clip there.
    double dy = state_.inventory.slot(i).dy += step;
    if (Clip* s = p->child("ref" + std::to_string(i)))
      stage()->tweens().start(s->shared_from_this(), TweenProp::Y, dy, kPageMoveMs, Ease::InOutQuad);
    if (Clip* t = slotTag(i))
      stage()->tweens().start(t->shared_from_this(), TweenProp::Y, dy, kPageMoveMs, Ease::InOutQuad);
  }
  setTimeout(kPageEndMs, [this] { tweenff(); });
}

void GameClip::pre_fun() { pageBy(kPageStep); }
// Later pages lie at negative offsets: the column moves up, from 0 down to kLastPage.
void GameClip::nex_fun() { pageBy(-kPageStep); }

// Ends a page move: updates the buttons, stops the per-frame follow and places the items one last
// time at the slots' final positions, then starts the next queued step.
void GameClip::tweenff() {
  Clip* p = panel_mc();
  if (p) {
    if (Clip* pre = p->child("pre_mc")) pre->setVisible(panelDy_ != 0);
    // The comparison is exact, so kLastPage must be a whole number of page steps for the button to
    // disappear.
    if (Clip* nex = p->child("nex_mc")) nex->setVisible(panelDy_ != kLastPage);
    p->offEnterFrame("stage_event_fun");
    follow();
  }
  // Must be cleared before the queue is read; otherwise pageBy would only put the step back into
  // the queue.
  panelMoved_ = false;
  applyWindow();
  while (!pagesQueued_.empty()) {
    double step = pagesQueued_.front();
    pagesQueued_.erase(pagesQueued_.begin());
    double to = panelDy_ + step;
    // A button may have been pressed more often than there are pages. Steps that would pass either
    // end are dropped and the next one is tried; the first that fits starts a move, whose own end
    // handles the rest.
    if (to <= 0 && to >= kLastPage) {
      pageBy(step);
      break;
    }
  }
}

// ---- Drag and drop

void GameClip::obj_drag_fun(Clip& item) {
  obj_out_fun();
  if (temp_ != 0 && dragObj_) return;
  int n = item.nameNumber();
  const Item* found = state_.inventory.findItem(n);
  if (!found) return;
  playSound("drag");
  // Some items open a close-up instead of being dragged. The first rule whose id range and group
  // count match wins, and inside an inner window none applies.
  for (auto& rule : rules_.closeUps) {
    if (found->id < rule.first || found->id > rule.last || nav_.innerWindow()) continue;
    if (rule.when && group(rule.when->group).Count != rule.when->count) continue;
    nav_.setZoomMc(item);
    if (rule.hideItem) item.setVisible(false);
    gotoAndStop(rule.label);
    return;
  }
  // From here on temp_ with dragObj_ marks the dragged item, and paging, window and slot look-up
  // leave it alone.
  temp_ = n;
  dragObj_ = true;
  if (stage()) stopShake(*stage(), item);
  item.setAlpha(1);
  // Raised to the top of the panel for the drag; stage_reles_fun restores the index kept in Ind.
  if (Clip* p = item.parent()) p->setChildIndex(&item, p->children().size());
  item.startDrag();
  Point local = item.parent()->globalToLocal(stage()->pointer());
  item.setPos(local.x, local.y);
  bubble_.armLongPressTip(n);
}

// Tells whether a rule is meant for this item in the current scene; where the item was dropped is
// left to applyDrop.
bool GameClip::dropMatches(const DropRule& r, int n) const {
  if (r.scene != currentLabel() || n < r.first || n > r.last) return false;
  return !r.when || group(r.when->group).Count == r.when->count;
}

// Checks everything first: the target exists, is touched and stands on the right frame, and its
// receiver agrees. Until then nothing is changed, so false means the drop left no trace.
bool GameClip::applyDrop(const DropRule& r, Clip& item, int n) {
  Clip* target = findDeep(r.target);
  if (!target || !item.hitTestObject(*target) || target->currentFrame() != r.targetFrame) return false;
  DropReceiver* receiver = nullptr;
  // The nearest receiver counts, starting with the target itself and going up to, but not
  // including, the game clip.
  for (Clip* c = target; c && c != this && !receiver; c = c->parent()) receiver = dynamic_cast<DropReceiver*>(c);
  if (receiver && !receiver->acceptsDrop(n, item, *target)) return false;
  // Set before the group check below, which needs this item's own flag to find the group complete.
  if (r.setUsed) setFlag("h", n, true);
  if (r.hideItem) item.setVisible(false);
  if (r.gotoFrame > 0) target->gotoAndStop(r.gotoFrame);
  if (r.playFrom > 0) target->gotoAndPlay(r.playFrom);
  if (r.showPart) {
    if (Clip* part = target->child("obj" + std::to_string(n))) {
      part->setVisible(true);
      if (r.partPlayFrom > 0) part->gotoAndPlay(r.partPlayFrom);
    }
  }
  if (r.group >= 0 && (r.countDown || r.clearOnComplete)) {
    Group& g = group(r.group);
    const GroupRule* gr = rules_.groupRule(r.group);
    bool all = true;
    if (gr)
      for (int m = gr->first; m <= gr->last; ++m) all = all && flag("h", m);
    // A group that counts down gives up its badge at Count 0, but the target plays on only when
    // every member is used. With two of three members counted in, Count goes 2, 1, 0 and the badge
    // goes, while the target waits for the third.
    if (r.countDown) {
      g.Count -= 1;
      showGroupTexts(r.group);
      if (g.Count <= 0) {
        // The badge is cleared first, because Pos is the only link to its slot and is zeroed next.
        showSlotTexts(g.Pos, "", "");
        g.Var = g.Pos = 0;
      }
      if (all) target->gotoAndPlay(2);
    } else if (all) {
      target->gotoAndPlay(2);
      showSlotTexts(g.Pos, "", "");
      g.Count = g.num = 0;
      g.Var = g.Pos = 0;
    }
  }
  // Told last, so the receiver sees the flags, frames and group already updated.
  if (receiver) receiver->dropped(n, item, *target);
  return true;
}

// Both the item's own release and the stage's lead here, so one release can call this twice;
// dragObj_ is cleared early to make the second call return at once.
void GameClip::stage_reles_fun() {
  if (temp_ == 0 || !dragObj_) return;
  int n = temp_;
  Clip* item = panelItem(n);
  dragObj_ = false;
  if (!item) {
    temp_ = 0;
    return;
  }
  item->stopDrag();
  obj_out_fun();
  // Taken before the item goes back to its slot, since the refusal bubble needs the place of the
  // drop.
  Rect dropped = item->stageBounds();
  if (Clip* p = item->parent()) p->setChildIndex(item, this->item(n).Ind);
  bool done = false;
  for (auto& rule : rules_.drops) {
    if (!dropMatches(rule, n)) continue;
    done = applyDrop(rule, *item, n);
    // The first rule that matches item and scene decides, even when applyDrop then refuses; later
    // rules are not tried.
    break;
  }
  if (done) {
    playSound("drop");
    panel_free_fun(*item);
  } else {
    playSound("dropfail");
    Point p = slotPoint(this->item(n).refId);
    item->setPos(p.x, p.y);
    if (stage()) {
      refusalShake(*stage(), item->shared_from_this());
      bubble_.sayRefusal(n, stage()->pointer(), dropped);
    }
  }
  temp_ = 0;
  // The drag is over, so the item follows the page again: if its slot was paged away meanwhile, it
  // is hidden now.
  applyWindow();
}

}  // namespace kh

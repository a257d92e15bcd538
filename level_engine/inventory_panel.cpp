/*
 * Keeps the inventory column: finds its clips by instance name, gives items to slots, moves the
 * column page by page and decides what is drawn and what takes input. An item's refId is the slot
 * it stands in, 0 for none, and the slots' dy holds where the column is heading; clips are moved
 * to match these. Init comes first, as it registers the items and hooks up the pointer handlers,
 * which pass item presses to the game clip's drag functions. applyWindow then works out opacity
 * and input afresh on each frame.
 */
#include "level_engine/inventory_panel.h"

#include <algorithm>
#include <array>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "level_engine/timings.h"
#include "runtime/stage.h"

namespace kh {

// ---- The panel's clips

Clip* InventoryPanel::panel_mc() const { return g_.child("panel_mc"); }

// Looks the slot and item clips up by name once per panel clip and keeps weak references, since
// applyWindow asks for them on each frame. The lists are rebuilt only when the panel clip itself
// is another one, not when its children change.
void InventoryPanel::cachePanel(Clip* panel) const {
  if (panelRef_.lock().get() == panel) return;
  panelRef_ = panel->weak_from_this();
  slotRefs_.assign(Inventory::totalBox + 1, {});
  itemRefs_.assign(static_cast<std::size_t>(g_.rules().totalObject) + 1, {});
  for (int i = 1; i <= Inventory::totalBox; ++i)
    if (Clip* c = panel->child("ref" + std::to_string(i))) slotRefs_[static_cast<std::size_t>(i)] = c->weak_from_this();
  for (int n = 1; n <= g_.rules().totalObject; ++n)
    if (Clip* c = panel->child("obj" + std::to_string(n))) itemRefs_[static_cast<std::size_t>(n)] = c->weak_from_this();
}

Clip* InventoryPanel::panelItem(int n) const {
  Clip* p = panel_mc();
  if (!p || n < 1 || n > g_.rules().totalObject) return nullptr;
  cachePanel(p);
  Clip* c = itemRefs_[static_cast<std::size_t>(n)].lock().get();
  // The parent test turns away a clip that was taken out of the panel but is still kept alive
  // elsewhere, which the weak reference alone would let through.
  return c && c->parent() == p ? c : nullptr;
}

Clip* InventoryPanel::slotClip(int i) const {
  Clip* p = panel_mc();
  if (!p || i < 1 || i > Inventory::totalBox) return nullptr;
  cachePanel(p);
  Clip* c = slotRefs_[static_cast<std::size_t>(i)].lock().get();
  return c && c->parent() == p ? c : nullptr;
}

void InventoryPanel::showSlotTexts(int slot, const std::string& txt, const std::string& txt1) {
  if (slot < 1 || slot > Inventory::totalBox) return;
  // The inventory gets the texts even when no tag clip is there to show them. On show, "2" and "3"
  // read "2" and "/3"; an empty first text hides the badge.
  g_.state_.inventory.setSlotText(slot, txt, txt1);
  if (Clip* s = slotTag(slot)) {
    if (Clip* t = s->child("txt")) t->setText(txt);
    if (Clip* t = s->child("txt1")) t->setText(txt1.empty() ? "" : "/" + txt1);
    if (Clip* b = s->child("badge")) b->setVisible(!txt.empty());
  }
}

// Every group's badge counts the same way: the members in the column now, of the group's size. The group's
// Count stays the rules' own counter (a rule may wait for it while members are being placed).
void InventoryPanel::showGroupTexts(int g) {
  const Group& gr = g_.group(g);
  int held = 0;
  // With items 4 to 6 in a group of size 3 and refIds 2, 2 and 0, held is 2 and the badge reads
  // 2/3. A dragged member keeps its refId, so it still counts.
  if (const GroupRule* rule = g_.rules().groupRule(g))
    for (int m = rule->first; m <= rule->last; ++m)
      if (const Inventory::Item* it = g_.state_.inventory.findItem(m); it && it->refId != 0) ++held;
  showSlotTexts(gr.Pos, std::to_string(held), std::to_string(gr.num));
}

Clip* InventoryPanel::slotTag(int i) const {
  Clip* p = panel_mc();
  return p && i >= 1 && i <= Inventory::totalBox ? p->child("tag" + std::to_string(i)) : nullptr;
}

// The item a slot shows under a point of the panel: of the items in it, the one drawn nearest the point, the
// topmost of those that reach it. A press anywhere in a slot takes that item.
Clip* InventoryPanel::slotItemAt(int slot, Point local) const {
  Clip* panel = panel_mc();
  if (!panel) return nullptr;
  Clip* best = nullptr;
  double bestDist = 0;
  for (const auto& [n, it] : g_.state_.inventory.items()) {
    if (it.refId != slot || g_.drag_.holds(n)) continue;
    Clip* c = panelItem(n);
    if (!c || !c->visible() || !c->inputEnabled()) continue;
    Rect b = c->boundsIn(panel);
    // Each gap is 0 when the point is level with the box on that axis. For a box from x 10 to 50,
    // a point at 4 gives max(6, 0, -46) = 6 and one at 30 gives max(-20, 0, -20) = 0.
    double dx = std::max({b.x - local.x, 0.0, local.x - (b.x + b.w)});
    double dy = std::max({b.y - local.y, 0.0, local.y - (b.y + b.h)});
    double d = dx * dx + dy * dy;
    // Boxes that cover the point all have distance 0, so overlapping items are settled by the
    // child index, the higher being drawn on top.
    if (!best || d < bestDist || (d == bestDist && panel->childIndex(c) > panel->childIndex(best))) {
      best = c;
      bestDist = d;
    }
  }
  return best;
}

Clip* InventoryPanel::itemShownAt(Point stage) const {
  Clip* panel = panel_mc();
  if (!panel) return nullptr;
  for (int i = 1; i <= Inventory::totalBox; ++i) {
    Clip* slot = slotClip(i);
    if (slot && slot->visible() && slot->alpha() > 0 && slot->stageBounds().contains(stage))
      return slotItemAt(i, panel->globalToLocal(stage));
  }
  return nullptr;
}

// Reads the clip, not the inventory's dy, so in the middle of a page move it gives the place of
// that moment, which follow needs. Without a clip it falls back on the first page's layout: slot 1
// at kSlotY, slot 3 at kSlotY plus two steps.
Point InventoryPanel::slotPoint(int slot) const {
  Clip* s = slotClip(slot);
  if (!s) return {kSlotX, (slot - 1) * kSlotStep + kSlotY};
  return {s->x(), s->y()};
}

// The column shows only the slots of the current page: the others are drawn at opacity 0 and take no input.
void InventoryPanel::showLooks() {
  const LevelRules& rules = g_.rules();
  for (const auto& [n, looks] : rules.itemLooks) {
    auto own = rules.itemArt.find(n);
    Clip* c = panelItem(n);
    if (!c || own == rules.itemArt.end()) continue;
    ArtPtr art = own->second;
    // The order of the looks is their priority. One without flags matches at once, as all_of over
    // an empty list is true, so looks after it are never reached.
    for (const ItemLook& look : looks)
      if (std::all_of(look.when.begin(), look.when.end(), [this](const std::string& f) { return g_.state_.flags.get(f); })) {
        art = look.art;
        break;
      }
    if (c->art() != art) c->setArt(art);
  }
}

void InventoryPanel::applyWindow() {
  Clip* p = panel_mc();
  if (!p) return;
  showLooks();
  for (int i = 1; i <= Inventory::totalBox; ++i) {
    if (Clip* s = slotClip(i)) {
      bool in = s->y() >= kWindowTop && s->y() < kWindowBottom;
      s->setAlpha(in ? 1 : 0);
      if (Clip* t = slotTag(i)) {
        t->setPos(s->x(), s->y());
        t->setAlpha(in ? 1 : 0);
      }
    }
  }
  // A slot holding several members of a group shows only the one drawn on top of them (the panel's stacking
  // order, not dragged, not hidden by its close-up), whole: see-through art stacked on another member would
  // read as a ghost of it. The members under it are drawn at opacity 0 and keep their input, so a press takes
  // the same member as before.
  std::array<int, Inventory::totalBox + 1> top{};
  std::array<std::size_t, Inventory::totalBox + 1> depth{};
  for (const auto& [n, it] : g_.state_.inventory.items()) {
    Clip* c = panelItem(n);
    if (!c || !c->visible() || it.refId < 1 || it.refId > Inventory::totalBox || g_.drag_.holds(n)) continue;
    auto slot = static_cast<std::size_t>(it.refId);
    std::size_t at = p->childIndex(c);
    // An unclaimed slot is known by top being 0, since 0 is a valid child index and depth could
    // not tell. Members at 4 and 7 leave the one at 7 on top, whichever comes first.
    if (top[slot] == 0 || at > depth[slot]) top[slot] = n, depth[slot] = at;
  }
  auto topOfSlot = [&top](int slot, int n) {
    return slot >= 1 && slot <= Inventory::totalBox && top[static_cast<std::size_t>(slot)] == n;
  };
  for (auto& [n, it] : g_.state_.inventory.items()) {
    Clip* c = panelItem(n);
    if (!c || g_.drag_.holds(n)) continue;
    bool in = it.refId == 0 || (c->y() >= kWindowTop && c->y() < kWindowBottom);
    c->setAlpha(in && (it.refId == 0 || topOfSlot(it.refId, n)) ? 1 : 0);
    c->setInputEnabled(in);
  }
}

// ---- Building the panel

void InventoryPanel::Init() {
  Clip* p = panel_mc();
  if (!p) {
    g_.log("Init: no inventory panel on this frame");
    return;
  }
  Inventory& inv = g_.state_.inventory;
  inv.resetSlots(kSlotY, kSlotStep);
  for (int i = 1; i <= Inventory::totalBox; ++i) {
    Clip* s = slotClip(i);
    if (!s) continue;
    s->setPos(kSlotX, inv.slot(i).dy);
    if (Clip* t = slotTag(i)) t->setPos(kSlotX, inv.slot(i).dy);
    // The handler finds its clips again by number at each press instead of holding pointers that
    // could outlive them. Slots off the page have opacity 0 and are passed over.
    s->on(PointerEv::Press, "slot_fun", [this, i](PointerEvent& e) {
      Clip* slot = slotClip(i);
      Clip* panel = panel_mc();
      if (!slot || !panel || slot->alpha() <= 0) return;
      if (Clip* shown = slotItemAt(i, panel->globalToLocal(e.stage))) g_.obj_drag_fun(*shown);
    });
    s->on(PointerEv::RollOver, "obj_over_fun", [this, i](PointerEvent& e) {
      Clip* panel = panel_mc();
      Clip* slot = slotClip(i);
      if (!panel || !slot || slot->alpha() <= 0) return;
      if (Clip* shown = slotItemAt(i, panel->globalToLocal(e.stage))) g_.obj_over_fun(shown->nameNumber());
    });
    s->on(PointerEv::RollOut, "obj_out_fun", [this](PointerEvent&) { g_.obj_out_fun(); });
  }
  for (int n = 1; n <= g_.rules().totalObject; ++n) {
    Clip* c = panelItem(n);
    if (!c) continue;
    inv.addItem(n, c->x(), c->y(), p->childIndex(c));
    c->setHandCursor(true);
    c->on(PointerEv::Press, "obj_drag_fun", [this, n](PointerEvent&) {
      if (Clip* item = panelItem(n)) g_.obj_drag_fun(*item);
    });
    c->on(PointerEv::RollOver, "obj_over_fun", [this, n](PointerEvent&) { g_.obj_over_fun(n); });
    c->on(PointerEv::RollOut, "obj_out_fun", [this](PointerEvent&) { g_.obj_out_fun(); });
    // One release can reach stage_reles_fun from here and from the stage listener below; the
    // second call finds no drag running and returns.
    c->on(PointerEv::Release, "stage_reles_fun", [this](PointerEvent&) { g_.stage_reles_fun(); });
  }
  panelDy_ = 0;
  if (Clip* pre = p->child("pre_mc")) {
    pre->setVisible(false);
    pre->on(PointerEv::Press, "pre_fun", [this](PointerEvent&) { pre_fun(); });
  }
  if (Clip* nex = p->child("nex_mc")) {
    nex->setVisible(true);
    nex->on(PointerEv::Press, "nex_fun", [this](PointerEvent&) { nex_fun(); });
  }
  p->onEnterFrame("window", [this] { applyWindow(); });
  // The stage keeps this listener after the level is gone; it reaches the game clip only while it is shown.
  std::weak_ptr<Clip> self = g_.weak_from_this();
  g_.stage()->onStageRelease("stage_reles_fun", [self](Point) {
    auto me = self.lock();
    if (me && me->stage()) static_cast<GameClip&>(*me).stage_reles_fun();
  });
  g_.stage()->onPress("caption_fun", [self](Point p, bool tappable) {
    auto me = self.lock();
    if (me && me->stage()) static_cast<GameClip&>(*me).bubble_.onScenePress(p, tappable);
  });
  listening_ = true;
  // The saved game can only be restored once the items are registered, as obj_reset_fun skips
  // those the inventory does not know. Prizes come after it, because they depend on the restored
  // flags: an item whose "t" flag is set is not given again.
  g_.save_init_fun();
  giveWindowPrizes("");
  applyWindow();
}

// ---- Using up, re-layout, direct return

void InventoryPanel::panel_free_fun(Clip& panelItem) {
  int n = panelItem.nameNumber();
  if (!g_.state_.inventory.useUp(n)) return;
  const Inventory::Item& it = g_.item(n);
  // A re-layout slide still running would carry the used item back into its old slot.
  if (g_.stage()) g_.stage()->tweens().cancelWithin(&panelItem);
  panelItem.setPos(it.px, it.py);
  panelItem.setScale(1);
  panelItem.setVisible(true);
  reset_obj_fun();
  cuePages(0);
}

// Frees the slots and clears their texts first, then lets the items choose again in the order of
// the lists. Clearing later would wipe the group badges that obj_reset_fun writes on the way.
void InventoryPanel::reset_obj_fun() {
  Inventory& inv = g_.state_.inventory;
  inv.releaseSlots();
  for (int i = 1; i <= Inventory::totalBox; ++i) showSlotTexts(i, "", "");
  for (std::size_t s = 1; s < inv.objArr().size(); ++s)
    for (int n : inv.objArr()[s]) {
      Inventory::Item* it = inv.findItem(n);
      Clip* c = panelItem(n);
      if (!it || it->refId == 0 || !c) continue;
      it->id = it->num;
      obj_reset_fun(*c);
    }
}

// Sets refId at once and lets the clip slide after it. Unlike return_inv_fun it does not call
// addToSlot, because reset_obj_fun is walking the very lists that already hold the item. When
// chooseSlot gives 0 the item keeps its old refId and place.
void InventoryPanel::obj_reset_fun(Clip& panelItem) {
  int n = panelItem.nameNumber();
  Inventory::Item* found = g_.state_.inventory.findItem(n);
  if (!found) return;
  int slot = g_.state_.inventory.chooseSlot(n, false);
  if (slot == 0) return;
  found->refId = slot;
  Point p = slotPoint(slot);
  g_.stage()->tweens().start(panelItem.shared_from_this(), TweenProp::X, p.x, kRelayoutMs, Ease::OutQuad);
  g_.stage()->tweens().start(panelItem.shared_from_this(), TweenProp::Y, p.y, kRelayoutMs, Ease::OutQuad);
  if (const GroupRule* g = g_.rules().groupOf(n)) showGroupTexts(g->group);
}

void InventoryPanel::return_inv_fun(Clip& panelItem) {
  int n = panelItem.nameNumber();
  Inventory& inv = g_.state_.inventory;
  Inventory::Item* found = inv.findItem(n);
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

void InventoryPanel::giveWindowPrizes(const std::string& window) {
  for (const WindowPrize& w : g_.rules().windowPrizes) {
    if ((!window.empty() && w.window != window) || !g_.flag(w.solved)) continue;
    for (int n : w.prizes) {
      // Without a clip the prize is skipped with its "t" flag still unset, so a later call can
      // give it.
      Clip* item = panelItem(n);
      if (g_.flag("t", n) || !item) continue;
      g_.log("item " + std::to_string(n) + " left in " + w.window + " goes to the inventory");
      g_.setFlag("t", n, true);
      return_inv_fun(*item);
    }
  }
}

// ---- Paging

void InventoryPanel::follow() {
  for (auto& [n, it] : g_.state_.inventory.items()) {
    if (it.refId == 0 || g_.drag_.holds(n)) continue;
    if (Clip* c = panelItem(n)) {
      Point p = slotPoint(it.refId);
      c->setPos(p.x, p.y);
    }
  }
}

void InventoryPanel::pageBy(double step) {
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
  for (int i = 1; i <= Inventory::totalBox; ++i) {
    // The tween aims at the stored dy, not at the clip's y plus the step, so repeated moves cannot
    // drift. The range is not tested here: tweenff hides the button at either end and checks
    // queued steps itself.
    double dy = g_.state_.inventory.slot(i).dy += step;
    if (Clip* s = p->child("ref" + std::to_string(i)))
      g_.stage()->tweens().start(s->shared_from_this(), TweenProp::Y, dy, kPageMoveMs, Ease::InOutQuad);
    if (Clip* t = slotTag(i))
      g_.stage()->tweens().start(t->shared_from_this(), TweenProp::Y, dy, kPageMoveMs, Ease::InOutQuad);
  }
  g_.setTimeout(kPageEndMs, [this] { tweenff(); });
}

void InventoryPanel::pre_fun() { pageBy(kPageStep); }
void InventoryPanel::nex_fun() { pageBy(-kPageStep); }

void InventoryPanel::tweenff() {
  Clip* p = panel_mc();
  if (p) {
    if (Clip* pre = p->child("pre_mc")) pre->setVisible(panelDy_ != 0);
    // Tested for equality, so whole page steps have to land exactly on kLastPage for the button to
    // disappear.
    if (Clip* nex = p->child("nex_mc")) nex->setVisible(panelDy_ != kLastPage);
    p->offEnterFrame("stage_event_fun");
    follow();
  }
  // Has to be cleared before the queue is worked off, or pageBy would only put the step back in
  // the queue.
  panelMoved_ = false;
  applyWindow();
  while (!pagesQueued_.empty()) {
    double step = pagesQueued_.front();
    pagesQueued_.erase(pagesQueued_.begin());
    double to = panelDy_ + step;
    // Steps that would leave the column are thrown away and the next is tried: at panelDy_ 0, a
    // waiting pre_fun step gives a positive target and is dropped. Only one step starts here; the
    // rest wait for the next tweenff.
    if (to <= 0 && to >= kLastPage) {
      pageBy(step);
      break;
    }
  }
}

void InventoryPanel::cuePages(int landed) {
  Clip* panel = panel_mc();
  if (!panel || !g_.stage()) return;
  auto onPage = [](double y) { return y >= kWindowTop && y < kWindowBottom; };
  const char* cue = nullptr;
  if (landed > 0) {
    const Inventory::Item& it = g_.item(landed);
    double y = it.refId ? slotPoint(it.refId).y : kWindowTop;
    if (!onPage(y)) cue = y < kWindowTop ? "pre_mc" : "nex_mc";
  } else {
    bool shown = false, above = false;
    for (const auto& [n, it] : g_.state_.inventory.items()) {
      if (it.refId == 0) continue;
      double y = slotPoint(it.refId).y;
      shown = shown || onPage(y);
      above = above || y < kWindowTop;
    }
    // Items only below the page raise no cue; the pulse needs an empty page and something above
    // it.
    if (!shown && above) cue = "pre_mc";
  }
  Clip* button = cue ? panel->child(cue) : nullptr;
  if (!button || !button->visible()) return;
  // Two beats: grow, settle, grow, settle. Only the look changes; the page stays where the player left it.
  g_.stage()->tweens().chain(button->shared_from_this(), {TweenProp::ScaleY, TweenProp::ScaleX}, {1.3, 1, 1.3, 1}, 160,
                          Ease::OutQuad);
}

// ---- Completion

void InventoryPanel::stopListening() {
  if (listening_ && g_.stage()) g_.stage()->offStageRelease("stage_reles_fun");
  listening_ = false;
  if (Clip* p = panel_mc()) p->offEnterFrame("stage_event_fun");
}

}  // namespace kh

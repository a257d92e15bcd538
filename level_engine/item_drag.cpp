/*
 * Turns a press on a panel item into a close-up or a drag, and a release into the item's use or
 * its return. obj_drag_fun sets temp_ and dragObj_; stage_reles_fun clears dragObj_ first and
 * temp_ when the outcome is settled. In between, dropMatches picks a rule by scene, item and group
 * count, and applyDrop tests the target and carries the rule out. The panel then re-lays the
 * column, or the item goes back to its slot.
 */
#include "level_engine/item_drag.h"

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "runtime/stage.h"

namespace kh {

namespace {

constexpr Millis kShakeSwingMs = 55;

// A refused drop: the item shakes in its slot, a few swings that die away, landing upright.
void refusalShake(Stage& stage, const std::shared_ptr<Clip>& item) {
  stage.tweens().chain(item, {TweenProp::Rotation}, {14, -11, 7, -4, 0}, kShakeSwingMs);
}

// A new drag stops a shake at once.
void stopShake(Stage& stage, Clip& item) {
  stage.tweens().start(item.shared_from_this(), TweenProp::Rotation, 0, 0);
  item.setRotation(0);
}

}  // namespace

// The first rule that fits wins, so one with a group condition has to stand before a general rule
// for the same items. The condition wants Count equal to its number, not at least that.
const CloseUpRule* ItemDrag::closeUpOf(int id) const {
  for (auto& rule : g_.rules().closeUps) {
    if (id < rule.first || id > rule.last) continue;
    if (rule.when && g_.group(rule.when->group).Count != rule.when->count) continue;
    return &rule;
  }
  return nullptr;
}

void ItemDrag::openCloseUp(const CloseUpRule& rule, Clip& item) {
  g_.nav_.setZoomMc(item);
  if (rule.hideItem) item.setVisible(false);
  g_.gotoAndStop(rule.label);
}

void ItemDrag::obj_drag_fun(Clip& item) {
  g_.obj_out_fun();
  if (temp_ != 0 && dragObj_) return;
  int n = item.nameNumber();
  const Inventory::Item* found = g_.state_.inventory.findItem(n);
  if (!found) return;
  g_.playSound("drag");
  if (const CloseUpRule* rule = g_.nav_.innerWindow() ? nullptr : closeUpOf(found->id)) {
    openCloseUp(*rule, item);
    return;
  }
  temp_ = n;
  dragObj_ = true;
  if (g_.stage()) stopShake(*g_.stage(), item);
  item.setAlpha(1);
  if (Clip* p = item.parent()) p->setChildIndex(&item, p->children().size());
  item.startDrag();
  Point local = item.parent()->globalToLocal(g_.stage()->pointer());
  item.setPos(local.x, local.y);
  g_.bubble_.armLongPressTip(n);
}

bool ItemDrag::dropMatches(const DropRule& r, int n) const {
  if (r.scene != g_.currentLabel() || n < r.first || n > r.last) return false;
  return !r.when || g_.group(r.when->group).Count == r.when->count;
}

bool ItemDrag::applyDrop(const DropRule& r, Clip& item, int n) {
  Clip* target = g_.findDeep(r.target);
  // The refusals come before the first effect, so a false return leaves the rule wholly unapplied.
  // A target that an earlier drop moved off targetFrame no longer takes items.
  if (!target || !item.hitTestObject(*target) || target->currentFrame() != r.targetFrame) return false;
  DropReceiver* receiver = nullptr;
  for (Clip* c = target; c && c != &g_ && !receiver; c = c->parent()) receiver = dynamic_cast<DropReceiver*>(c);
  if (receiver && !receiver->acceptsDrop(n, item, *target)) return false;
  if (r.setUsed) g_.setFlag("h", n, true);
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
    Group& g = g_.group(r.group);
    const GroupRule* gr = g_.rules().groupRule(r.group);
    // The dropped item counts towards all only if setUsed raised its "h" flag above or it was
    // already set. With no range for the group, all stays true.
    bool all = true;
    if (gr)
      for (int m = gr->first; m <= gr->last; ++m) all = all && g_.flag("h", m);
    if (r.countDown) {
      g.Count -= 1;
      g_.panel_.showGroupTexts(r.group);
      if (g.Count <= 0) {
        // Cleared while Pos still names the slot, as showSlotTexts ignores slot 0. A Count of 1
        // gets here with this drop.
        g_.panel_.showSlotTexts(g.Pos, "", "");
        g.Var = g.Pos = 0;
      }
      if (all) target->gotoAndPlay(2);
    } else if (all) {
      target->gotoAndPlay(2);
      g_.panel_.showSlotTexts(g.Pos, "", "");
      g.Count = g.num = 0;
      g.Var = g.Pos = 0;
    }
  }
  if (receiver) receiver->dropped(n, item, *target);
  return true;
}

void ItemDrag::stage_reles_fun() {
  if (temp_ == 0 || !dragObj_) return;
  int n = temp_;
  Clip* item = g_.panelItem(n);
  // From here holds is false, so applyWindow sets the item's opacity and input again.
  dragObj_ = false;
  if (!item) {
    temp_ = 0;
    return;
  }
  item->stopDrag();
  g_.obj_out_fun();
  // Measured before the item goes back to its slot, as sayRefusal needs where it was let go.
  Rect dropped = item->stageBounds();
  if (Clip* p = item->parent()) p->setChildIndex(item, g_.item(n).Ind);
  bool done = false;
  for (auto& rule : g_.rules().drops) {
    if (!dropMatches(rule, n)) continue;
    done = applyDrop(rule, *item, n);
    // Only the first matching rule is tried; when applyDrop refuses, later ones get no turn.
    break;
  }
  if (done) {
    g_.playSound("drop");
    g_.panel_free_fun(*item);
  } else {
    Point p = g_.panel_.slotPoint(g_.item(n).refId);
    item->setPos(p.x, p.y);
    // Inside a close-up, a press on an item drags it; let go in the column again, an item with a close-up of
    // its own was only tapped: this close-up closes and that one opens.
    const CloseUpRule* other = g_.nav_.innerWindow() ? closeUpOf(g_.item(n).id) : nullptr;
    if (other && other->label != g_.currentLabel() && g_.stage() && g_.stage()->pointer().x >= kPanelX - 4) {
      temp_ = 0;
      g_.panel_.applyWindow();
      g_.nav_.close_fun();
      if (Clip* again = g_.panelItem(n); again && g_.item(n).refId != 0 && !g_.nav_.innerWindow())
        openCloseUp(*other, *again);
      return;
    }
    g_.playSound("dropfail");
    if (g_.stage()) {
      refusalShake(*g_.stage(), item->shared_from_this());
      g_.bubble_.sayRefusal(n, g_.stage()->pointer(), dropped);
    }
  }
  temp_ = 0;
  g_.panel_.applyWindow();
}

}  // namespace kh

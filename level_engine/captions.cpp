/*
 * Picks the words for a refused drop, a tap that does nothing or a column item held still, and
 * shows them as a caption or a name tip. sayRefusal and onScenePress look at the clip under the
 * pointer and the scene's drop rules, choose the closest text the level offers and hand it to say.
 * The caption registers through showBubble with a function that hides it, so a bubble of another
 * owner replaces it instead of standing beside it. The name tip stays outside that arrangement,
 * with its own clip and timer.
 */
#include "level_engine/captions.h"

#include <algorithm>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "runtime/stage.h"
#include "ui/kit.h"
#include "ui/screen_zones.h"

namespace kh {

namespace {

constexpr Millis kCaptionMs = 2600;
constexpr Millis kTipHoldMs = 500;  // a press held this long on a column item, unmoved, shows its name
constexpr double kTipSlop = 6;
constexpr double kCaptionSize = 16, kCaptionY = 356, kCaptionH = 40, kCaptionBoxW = 470, kSceneCentreX = 355;
constexpr double kTipSize = 13, kTipMaxW = 180;

// About how wide DejaVu Sans Bold sets a line of `chars` characters at `size`.
double lineWidth(std::size_t chars, double size) { return static_cast<double>(chars) * size * 0.62; }

bool sceneFrame(int frame) {
  FrameScript s = frameSpan(frame).script;
  return s == FrameScript::Scene || s == FrameScript::InnerWindow || s == FrameScript::Playing;
}

}  // namespace

// ---- One bubble at a time

void CaptionBubble::showBubble(Clip& owner, std::function<void()> hide) {
  // The new owner is stored before the old one's hide function runs, so a hide that calls
  // hideBubble for its own clip cannot take down the new bubble. The same owner showing again only
  // swaps the function; nothing is hidden.
  auto before = bubbleOwner_.lock();
  auto hideBefore = std::move(bubbleHide_);
  bubbleOwner_ = owner.weak_from_this();
  bubbleHide_ = std::move(hide);
  if (before && before.get() != &owner && hideBefore) hideBefore();
}

void CaptionBubble::hideBubble(const Clip* only) {
  auto owner = bubbleOwner_.lock();
  // With `only` given, a bubble that has since passed to another owner is left alone.
  if (only && owner.get() != only) return;
  // The state is cleared before the call, so a nested hideBubble finds nothing to hide twice. If
  // the owner is gone, its function is dropped without being run.
  auto hide = std::move(bubbleHide_);
  bubbleOwner_.reset();
  bubbleHide_ = nullptr;
  if (owner && hide) hide();
}

void CaptionBubble::say(const std::string& text) {
  Clip* cap = g_.child("bubble");
  if (!cap || text.empty()) return;
  // A text of 30 characters gives 30 * 16 * 0.62 + 36 = 333.6, so the card starts at 355 - 166.8 =
  // 188.2. From 44 characters on, the width stays at 470.
  double w = std::min(kCaptionBoxW, lineWidth(text.size(), kCaptionSize) + 36);
  double x = kSceneCentreX - w / 2;
  if (Clip* card = cap->child("card")) {
    card->setArt(kit::boxArt({x, kCaptionY, w, kCaptionH}, kit::color::cream, 14, kit::color::outline, 2));
  }
  if (Clip* shade = cap->child("shadow")) shade->setArt(kit::boxArt({x, kCaptionY + 3, w, kCaptionH}, 0x590b0f1a, 14));
  if (Clip* t = cap->child("txt")) t->setText(text);
  cap->setVisible(true);
  // A second caption has the same owner, so showBubble does not run the old hide function. Without
  // this, the first caption's timer would cut the second one short.
  if (captionTimer_) g_.clearTimer(captionTimer_);
  std::weak_ptr<Clip> weak = cap->weak_from_this();
  showBubble(*cap, [this, weak] {
    if (captionTimer_) g_.clearTimer(captionTimer_);
    captionTimer_ = 0;
    if (auto c = weak.lock()) c->setVisible(false);
  });
  captionTimer_ = g_.setTimeout(kCaptionMs, [this, weak] {
    captionTimer_ = 0;
    if (auto c = weak.lock()) hideBubble(c.get());
  });
}

std::string CaptionBubble::captionText() const {
  Clip* cap = g_.child("bubble");
  Clip* t = cap && cap->visible() ? cap->child("txt") : nullptr;
  return t ? t->text() : "";
}

// ---- What a refused drop or a tap says

bool CaptionBubble::closeUpTakes(int n, const std::string& scene, int depth) const {
  // A rule takes the item when its number lies in first to last and, if the rule has a condition,
  // the group's Count equals the wanted count exactly.
  for (const DropRule& r : g_.rules().drops)
    if (r.scene == scene && n >= r.first && n <= r.last && (!r.when || g_.group(r.when->group).Count == r.when->count))
      return true;
  // Links are followed at most three steps from the first scene, which also ends the search when
  // scenes link back to each other.
  if (depth >= 3) return false;
  auto links = g_.rules().zoomLinks.find(scene);
  if (links == g_.rules().zoomLinks.end()) return false;
  return std::any_of(links->second.begin(), links->second.end(),
                     [&](const std::string& s) { return s != scene && closeUpTakes(n, s, depth + 1); });
}

// Where a receptacle takes drops and taps as the player sees it: what it shows, or, for a mark kept hidden, the
// area it stands for.
std::optional<Rect> CaptionBubble::targetArea(const Clip& target) const {
  if (onShowIn(target, &g_)) {
    Rect b = shownBoundsIn(target, &g_);
    return b.empty() ? target.boundsIn(&g_) : b;
  }
  const Clip* parent = target.parent();
  if (!parent || !onShowIn(*parent, &g_) || !target.art()) return std::nullopt;
  // A hidden mark has no shown bounds, so its art's bounds are carried to the stage and back into
  // this clip's coordinates.
  return (g_.stageMatrix().inverted() * target.stageMatrix()).apply(target.art()->bounds());
}

// The receptacle of the scene under a point (or overlapping `box`), as the drop rules of this scene name them;
// with `wanting`, only one that would take an item now.
Clip* CaptionBubble::targetAt(Point local, std::optional<Rect> box, bool wanting) const {
  for (const DropRule& r : g_.rules().drops) {
    if (r.scene != g_.currentLabel()) continue;
    Clip* target = g_.findDeep(r.target);
    // A receptacle would take an item only while it stands on its rule's targetFrame; the first
    // rule that passes each test wins.
    if (!target || (wanting && target->currentFrame() != r.targetFrame)) continue;
    auto area = targetArea(*target);
    if (area && (area->contains(local) || (box && area->intersects(*box)))) return target;
  }
  return nullptr;
}

const CaptionPair* CaptionBubble::thingCaptions(const Clip* under, bool refused) const {
  // Climbs from the clip towards the scene. An entry whose text of the wanted kind is empty does
  // not end the climb, so an outer clip can still answer.
  for (const Clip* c = under; c && c != &g_; c = c->parent()) {
    auto it = g_.rules().captions.things.find(c->name());
    if (it != g_.rules().captions.things.end() && !(refused ? it->second.refused : it->second.needs).empty())
      return &it->second;
  }
  return nullptr;
}

void CaptionBubble::sayRefusal(int n, Point at, Rect itemBox) {
  if (!g_.stage()) return;
  const Captions& caps = g_.rules().captions;
  if (at.x >= kColumnX) {
    // Let go on another item of the column whose close-up would take it: point there. Else only put back.
    Clip* other = g_.panel_.itemShownAt(at);
    const Inventory::Item* held = other ? g_.state_.inventory.findItem(other->nameNumber()) : nullptr;
    const CloseUpRule* rule = held && other->nameNumber() != n ? g_.drag_.closeUpOf(held->id) : nullptr;
    if (rule && closeUpTakes(n, rule->label, 0)) say(caps.closer);
    return;
  }
  Point local = g_.globalToLocal(at);
  Clip* hit = g_.stage()->hitTest(at);
  if (hit && !g_.isAncestorOf(hit)) return;  // over the shell's bars
  for (Clip* c = hit; c && c != &g_; c = c->parent()) {
    // A clip named pMc12 stands for the close-up scene s12. If that scene, or one linked from it,
    // takes the item, the hint to go closer wins over any refusal text.
    auto split = splitNumberedName(c->name());
    if (split && split->prefix == "pMc" && closeUpTakes(n, "s" + std::to_string(split->number), 0)) {
      say(caps.closer);
      return;
    }
  }
  Point corner = g_.globalToLocal({itemBox.x, itemBox.y});
  Rect box{corner.x, corner.y, itemBox.w, itemBox.h};
  const CaptionPair* own = thingCaptions(hit, true);
  // The item's box counts here as well as the pointer, so a drop that merely overlaps a receptacle
  // gets its words, even when the receptacle would take nothing now. After that come the scene's
  // text and then the level's general one.
  if (!own)
    if (Clip* target = targetAt(local, box, false)) own = thingCaptions(target, true);
  auto scene = caps.scenes.find(g_.currentLabel());
  if (own)
    say(own->refused);
  else if (scene != caps.scenes.end() && !scene->second.refused.empty())
    say(scene->second.refused);
  else
    say(caps.refused);
}

// Stays silent when the press does something itself, during a drag or pause, while input is off,
// and on frames that are not scenes.
void CaptionBubble::onScenePress(Point at, bool tappable) {
  if (tappable || !g_.stage() || !g_.inputEnabled() || g_.pauseStatus() || g_.drag_.dragObj() ||
      !sceneFrame(g_.currentFrame()))
    return;
  if (at.x >= kColumnX || kOptionBarZone.contains(at) || kBannerZone.contains(at)) return;
  Clip* hit = g_.stage()->hitTest(at);
  if (!hit || !g_.isAncestorOf(hit)) return;
  const Captions& caps = g_.rules().captions;
  // A thing with words of its own says them; a receptacle among them only while it would take an item.
  for (const Clip* c = hit; c && c != &g_; c = c->parent()) {
    auto it = caps.things.find(c->name());
    if (it == caps.things.end() || it->second.needs.empty()) continue;
    bool receptacle = false, wanting = false;
    // Several rules may name the same receptacle; one whose frame matches is enough. A receptacle
    // that wants nothing says nothing, and the return below keeps the scene's general text from
    // speaking for it.
    for (const DropRule& r : g_.rules().drops)
      if (r.scene == g_.currentLabel() && r.target == c->name()) {
        receptacle = true;
        wanting = wanting || c->currentFrame() == r.targetFrame;
      }
    if (!receptacle || wanting) say(it->second.needs);
    return;
  }
  Clip* target = targetAt(g_.globalToLocal(at), std::nullopt, true);
  if (!target) return;
  auto scene = caps.scenes.find(g_.currentLabel());
  if (const CaptionPair* own = thingCaptions(target, false))
    say(own->needs);
  else if (scene != caps.scenes.end() && !scene->second.needs.empty())
    say(scene->second.needs);
  else
    say(caps.needs);
}

// ---- The item-name tip

std::string CaptionBubble::itemName(int n) const {
  // The level's own name for an item goes before the shared list; a number outside both gives an
  // empty name, for which showTip shows nothing.
  if (auto it = g_.rules().names.find(n); it != g_.rules().names.end()) return it->second;
  const auto& shared = GameClip::nameArr();
  return n >= 1 && n < static_cast<int>(shared.size()) ? shared[static_cast<std::size_t>(n)] : "";
}

void CaptionBubble::obj_over_fun(int n) {
  if (!g_.drag_.dragObj()) showTip(n);
}

void CaptionBubble::showTip(int n) {
  Clip* item = g_.panelItem(n);
  Clip* tip = g_.child("tip");
  std::string name = itemName(n);
  if (!item || !tip || name.empty() || item->alpha() <= 0 || !item->visible()) return;
  Clip* slot = g_.slotClip(g_.item(n).refId);
  Point at = g_.globalToLocal((slot ? slot : item)->localToGlobal({0, 0}));
  double w = std::min(kTipMaxW, lineWidth(name.size(), kTipSize) + 20);
  // The card's right edge stays 2 short of the column and it grows leftwards. A name of 8
  // characters gives 8 * 13 * 0.62 + 20 = 84.48.
  double x = kColumnX - 2 - w;
  if (Clip* card = tip->child("card")) card->setArt(kit::boxArt({x, at.y - 14, w, 28}, kit::color::ink, 10, kit::color::amber, 1.5));
  if (Clip* t = tip->child("txt")) {
    // The text is placed as a field of the full 180 width centred on the card, so it starts left
    // of a narrower card.
    t->setPos(x + w / 2 - kTipMaxW / 2, at.y - 14);
    t->setText(name);
  }
  tip->setVisible(true);
}

void CaptionBubble::obj_out_fun() {
  // Cancels a pending long press too, so no tip appears after the pointer has left.
  if (tipTimer_) g_.clearTimer(tipTimer_);
  tipTimer_ = 0;
  if (Clip* tip = g_.child("tip")) tip->setVisible(false);
}

void CaptionBubble::armLongPressTip(int n) {
  if (tipTimer_) g_.clearTimer(tipTimer_);
  Point from = g_.stage() ? g_.stage()->pointer() : Point{};
  tipTimer_ = g_.setTimeout(kTipHoldMs, [this, n, from] {
    tipTimer_ = 0;
    if (!g_.stage() || !g_.drag_.holds(n)) return;
    Point now = g_.stage()->pointer();
    double dx = now.x - from.x, dy = now.y - from.y;
    // Squared distances are compared: a move of (4, 4) gives 32 and still counts as held still,
    // while (5, 4) gives 41, over the limit of 36.
    if (dx * dx + dy * dy > kTipSlop * kTipSlop) return;
    // Called directly, since obj_over_fun shows no tip while an item is being dragged.
    showTip(n);
  });
}

}  // namespace kh

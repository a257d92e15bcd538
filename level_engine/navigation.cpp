#include "level_engine/navigation.h"

#include "level_engine/game_clip.h"
#include "level_engine/timings.h"
#include "runtime/stage.h"

namespace kh {

// ---- The fade

void Navigation::goto_fun(const std::string& label) {
  pageStr_ = label;
  g_.disable_fun();
  Clip* black = g_.child("black_mc");
  if (!black) {
    g_.gotoAndStop(pageStr_);
    g_.enable_fun();
    return;
  }
  auto cover = black->shared_from_this();
  cover->setAlpha(0);
  cover->setVisible(true);
  // The cover fades in, the scene changes under it, a short hold, the cover fades out; input is off throughout.
  g_.runSequence({
      {0, [this, cover] { g_.stage()->tweens().start(cover, TweenProp::Alpha, 1, kFadeTweenMs); }},
      {kFadeTweenMs + 1, [this] { g_.gotoAndStop(pageStr_); }},
      {kFadeHoldMs, [this, cover] { g_.stage()->tweens().start(cover, TweenProp::Alpha, 0, kFadeTweenMs); }},
      {kFadeTweenMs + 1, [this, cover] {
         cover->setVisible(false);
         g_.enable_fun();
       }},
  });
}

// The scenes the current one leads to (its arrows and zoom areas, and back), made ahead where the stage
// rasterises art on a worker, so that a first visit does not wait for its art.
void Navigation::sceneArtAhead() {
  Stage* s = g_.stage();
  if (!s || !s->preparesArt()) return;
  std::vector<int> frames;
  std::function<void(const Clip&)> walk = [&](const Clip& c) {
    for (auto& k : c.children()) {
      auto split = splitNumberedName(k->name());
      if (split && (split->prefix == "arw" || split->prefix == "pMc"))
        if (int f = g_.labelFrame("s" + std::to_string(split->number))) frames.push_back(f);
      walk(*k);
    }
  };
  walk(g_);
  for (int f : {currFrame_, zoomFrame_})
    if (f > 0) frames.push_back(f);
  int now = g_.currentFrame();
  std::vector<ArtPtr> art;
  for (int f : frames)
    for (auto& p : g_.placements())
      if (p.art && p.from <= f && f <= p.to && !(p.from <= now && now <= p.to)) {
        auto more = p.art();
        art.insert(art.end(), more.begin(), more.end());
      }
  if (!art.empty()) s->prepareArt(std::move(art), nullptr);
}

// ---- Scene bookkeeping

void Navigation::changeFrame() {
  g_.hideBubble();
  g_.obj_out_fun();
  Clip* back = g_.furniture("bck_btn");
  Clip* close = g_.furniture("close_btn");
  SceneKind kind = sceneKindOf(g_.currentLabel());
  // Leaving an inner window by its close button or by the settings page.
  if ((kind == SceneKind::Room || kind == SceneKind::Zoom) && !openWindow_.empty()) {
    std::string left = std::move(openWindow_);
    openWindow_.clear();
    g_.panel_.giveWindowPrizes(left);
  }
  switch (kind) {
    case SceneKind::Room:
      innerWindow_ = false;
      zoomed_ = false;
      if (back) back->setVisible(false);
      currFrame_ = g_.currentFrame();
      break;
    case SceneKind::InnerWindow:
      innerWindow_ = true;
      openWindow_ = g_.currentLabel();
      if (back) back->setVisible(false);
      if (close) close->setVisible(true);
      break;
    case SceneKind::BackOnly:
      if (back) back->setVisible(true);
      break;
    case SceneKind::Zoom:
      innerWindow_ = false;
      zoomed_ = true;
      if (back) back->setVisible(true);
      zoomFrame_ = g_.currentFrame();
      break;
  }
  // A close-up left by another way than its close button (the settings button is there too) gives its hidden
  // panel item back to the inventory, so a held item never stays invisible in its slot.
  if (!innerWindow_)
    if (auto zoom = zoomMc_.lock(); zoom && !zoom->visible() && g_.item(zoom->nameNumber()).refId != 0)
      zoom->setVisible(true);
  sceneArtAhead();
}

void Navigation::reset() {
  zoomFrame_ = 0;
  currFrame_ = 0;
  zoomed_ = false;
  innerWindow_ = false;
  openWindow_.clear();
}

// ---- Back and close

// A return to frame 0 (no such scene entered yet) goes to the last room, or the first room if none.
void Navigation::returnTo(int frame) {
  if (frame > 0)
    g_.gotoAndStop(frame);
  else if (currFrame_ > 0)
    g_.gotoAndStop(currFrame_);
  else
    g_.gotoAndStop("s1");
}

void Navigation::goto_bg_fun() {
  g_.playSound("button3");
  returnTo(zoomed_ ? currFrame_ : zoomFrame_);
}

void Navigation::close_fun() {
  if (Clip* close = g_.furniture("close_btn")) close->off(PointerEv::Press, "close_fun");
  std::string label = g_.currentLabel();
  auto zoom = zoomMc_.lock();
  if (sceneKindOf(label) == SceneKind::InnerWindow && zoom) zoom->setVisible(true);
  for (auto& rule : g_.rules().closes) {
    if (rule.window != label || !zoom) continue;
    if (g_.flag("t", rule.takenFlag))
      g_.panel_free_fun(*zoom);
    else
      zoom->setVisible(true);
  }
  returnTo(zoomed_ ? zoomFrame_ : currFrame_);
}

// ---- Hotspots and doors

// A hotspot's name is three letters (`arw`, `pMc`) and the number of the scene it leads to.
static int sceneNumberOfHotspot(const Clip& c) {
  auto split = splitNumberedName(c.name());
  return split && split->prefix.size() == 3 ? split->number : -1;
}

static void hotspot(GameClip& g, PointerEvent& e, const char* sound, const char* key) {
  Clip* spot = e.currentTarget;
  if (!spot) return;
  g.playSound(sound);
  int n = sceneNumberOfHotspot(*spot);
  spot->off(PointerEv::Press, key);
  if (n < 0) {
    g.stage()->log("hotspot " + spot->name() + " names no scene number");
    return;
  }
  g.nextTurn([&g, n] { g.gotoAndStop("s" + std::to_string(n)); });
}

void Navigation::goto_next_room(PointerEvent& e) { hotspot(g_, e, "button2", "goto_next_room"); }
void Navigation::goto_zoom_fun(PointerEvent& e) { hotspot(g_, e, "button3", "goto_zoom_fun"); }

void Navigation::door_open_fun(Clip& mc, Clip& stag, int dnum, const std::string& page) {
  if (g_.flag("door", dnum)) {
    stag.gotoAndStop(page);
    return;
  }
  mc.setHandCursor(true);
  std::weak_ptr<Clip> weakStag = stag.weak_from_this();
  GameClip& g = g_;
  mc.on(PointerEv::Press, "door_fun1", [&g, weakStag, dnum](PointerEvent& e) {
    if (g.flag("door", dnum)) return;
    auto s = weakStag.lock();
    g.playSound("slider");
    // an open door takes no more taps, so what stands behind it has its say
    if (e.currentTarget) {
      e.currentTarget->off(PointerEv::Press, "door_fun1");
      e.currentTarget->setHandCursor(false);
    }
    g.setFlag("door", dnum, true);
    if (s) s->gotoAndPlay(s->currentFrame() + 1);
  });
}

}  // namespace kh

#include "level_engine/game_clip.h"

#include <charconv>
#include <cmath>

#include "level_engine/furniture.h"
#include "level_engine/timings.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

const std::vector<std::string>& GameClip::nameArr() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n(totalBox + 1, "");
    auto set = [&](int a, int b, const char* name) {
      for (int i = a; i <= b; ++i) n[static_cast<std::size_t>(i)] = name;
    };
    set(2, 10, "Icon");
    set(12, 12, "Jar");
    set(13, 19, "Light");
    set(20, 22, "Animal");
    set(23, 28, "Paper");
    set(29, 29, "Gear");
    set(30, 38, "Shapes");
    set(39, 39, "Jug");
    set(40, 40, "Cloth");
    set(44, 44, "Cloth");
    set(41, 41, "Bottle");
    set(42, 42, "Machine");
    set(43, 43, "WaterCloth");
    set(46, 50, "PuzzlePiece");
    set(52, 55, "PuzzlePiece");
    for (int k : {1, 11, 45, 51}) set(k, k, "Key");
    return n;
  }();
  return names;
}

GameClip::GameClip(LevelRules rules, LevelSaveSource save)
    : Clip(kKind, kFrames), rules_(std::move(rules)), state_(rules_), save_(*this, state_, std::move(save)), pages_(*this) {
  for (auto [label, frame] : fixedLabels()) addLabel(frame, label);
  buildTimeline();
}

GameClip::~GameClip() = default;

GameClip* GameClip::of(Clip& c) {
  for (Clip* p = &c; p; p = p->parent())
    if (auto* g = dynamic_cast<GameClip*>(p)) return g;
  return nullptr;
}


// ---- Timeline

void GameClip::buildTimeline() {
  for (int f = 1; f <= kFrames; ++f) setFrameScript(f, [this, f] { enterScripted(f); });
}


Clip* GameClip::furniture(std::string_view name) const { return findDeep(name); }

// Keeps the engine's pages and controls above the level's art, on the frames they belong to.
void GameClip::manageFurniture(int frame) {
  for (auto& f : furnitureList()) {
    Clip* have = child(f.name);
    if (!f.on(frame)) {
      if (have) removeChild(have);
      continue;
    }
    if (!have) {
      if (auto c = buildFurniture(f.name, rules_)) addChild(c);
      have = child(f.name);
    }
    if (have) setChildIndex(have, children().size());
  }
  for (auto& fly : flying_) setChildIndex(fly.get(), children().size());
  if (Clip* black = child("black_mc")) setChildIndex(black, children().size());
}

void GameClip::setClues(int frame) {
  auto it = rules_.clues.find(frame);
  if (it == rules_.clues.end()) return;
  for (int n : it->second) setFlag("seen_c", n, true);
}

void GameClip::enterScripted(int f) {
  manageFurniture(f);
  const FrameSpan& span = frameSpan(f);
  switch (span.script) {
    case FrameScript::None: break;
    case FrameScript::StartPage:
      stop();
      state_.flags.clear();
      state_.inventory.clearHeld();
      state_.timeCount = 0;
      state_.paperHitted = 0;
      state_.tiles.clear();
      pages_.soundOn();
      SharedA();
      nextTurn([this] { startBgFun(); });
      break;
    case FrameScript::Instructions:
      stop();
      nextTurn([this] { instBgFun(); });
      break;
    case FrameScript::Init:
      stop();
      zoomFrame_ = 0;
      currFrame_ = 0;
      zoomed_ = false;
      innerWindow_ = false;
      openWindow_.clear();
      pages_.unpause();
      dragObj_ = false;
      temp_ = 0;
      panelMoved_ = false;
      pagesQueued_.clear();
      showCoins();
      nextTurn([this] { pages_.startPlay(); });
      nextTurn([this] { Init(); });
      setTimeout(kFirstRoomMs, [this] { gotoAndStop("s1"); });
      break;
    case FrameScript::Scene:
      stop();
      changeFrame();
      setClues(f);
      break;
    case FrameScript::Still: stop(); break;
    case FrameScript::Settings:
    case FrameScript::InnerWindow:
      stop();
      changeFrame();
      if (span.script == FrameScript::InnerWindow) {
        if (Clip* close = furniture("close_btn"))
          close->on(PointerEv::Press, "close_fun", [this](PointerEvent&) { close_fun(); });
        setClues(f);
      }
      // The settings page's own close button leads back as the back button does; a close-up has its own.
      if (Clip* x = furniture("settingsClose")) {
        bool page = span.script == FrameScript::Settings;
        x->setVisible(page);
        if (page) x->on(PointerEv::Press, "goto_bg_fun", [this](PointerEvent&) { goto_bg_fun(); });
      }
      if (span.soundControls) {
        if (Clip* mute = furniture("mute_mc")) {
          mute->setHandCursor(true);
          // The toggle shows the music setting it stands for.
          mute->gotoAndStop(pages_.soundStatus() == 1 ? 1 : 2);
          mute->on(PointerEv::Press, "muteSound", [this](PointerEvent&) { muteSound(); });
        }
        if (Clip* pause = furniture("pause_mc"))
          pause->on(PointerEv::Press, "pause_fun", [this](PointerEvent&) { pause_fun(); });
      }
      break;
    case FrameScript::Playing: changeFrame(); break;
    case FrameScript::Completion:
      stop();
      gover_fun();
      gotoAndStop("gover");
      break;
    case FrameScript::WinPage:
      stop();
      pages_.silence();
      nextTurn([this] { goverBgFun(); });
      break;
  }
}

void GameClip::showCoins() {
  if (Clip* c = child("cointxt"))
    if (Clip* t = c->findDeep("txt")) t->setText(std::to_string(default_coin));
}

// ---- Input switch

void GameClip::disable_fun() { setInputEnabled(false); }
void GameClip::enable_fun() { setInputEnabled(true); }

// ---- Navigation

void GameClip::goto_fun(const std::string& label) {
  pageStr_ = label;
  disable_fun();
  Clip* black = child("black_mc");
  if (!black) {
    gotoAndStop(pageStr_);
    enable_fun();
    return;
  }
  auto cover = black->shared_from_this();
  cover->setAlpha(0);
  cover->setVisible(true);
  // The cover fades in, the scene changes under it, a short hold, the cover fades out; input is off throughout.
  runSequence({
      {0, [this, cover] {
         fadeStep_ = 1;
         stage()->tweens().start(cover, TweenProp::Alpha, 1, kFadeTweenMs);
       }},
      {kFadeTweenMs + 1, [this] {
         fadeStep_ = 2;
         gotoAndStop(pageStr_);
       }},
      {kFadeHoldMs, [this, cover] {
         fadeStep_ = 3;
         stage()->tweens().start(cover, TweenProp::Alpha, 0, kFadeTweenMs);
       }},
      {kFadeTweenMs + 1, [this, cover] {
         fadeStep_ = 0;
         cover->setVisible(false);
         enable_fun();
       }},
  });
}

// The scenes the current one leads to (its arrows and zoom areas, and back), made ahead where the stage
// rasterises art on a worker, so that a first visit does not wait for its art.
void GameClip::sceneArtAhead() {
  Stage* s = stage();
  if (!s || !s->preparesArt()) return;
  std::vector<int> frames;
  std::function<void(const Clip&)> walk = [&](const Clip& c) {
    for (auto& k : c.children()) {
      auto split = splitNumberedName(k->name());
      if (split && (split->prefix == "arw" || split->prefix == "pMc"))
        if (int f = labelFrame("s" + std::to_string(split->number))) frames.push_back(f);
      walk(*k);
    }
  };
  walk(*this);
  for (int f : {currFrame_, zoomFrame_})
    if (f > 0) frames.push_back(f);
  int now = currentFrame();
  std::vector<ArtPtr> art;
  for (int f : frames)
    for (auto& p : placements())
      if (p.art && p.from <= f && f <= p.to && !(p.from <= now && now <= p.to)) {
        auto more = p.art();
        art.insert(art.end(), more.begin(), more.end());
      }
  if (!art.empty()) s->prepareArt(std::move(art), nullptr);
}

void GameClip::changeFrame() {
  hideBubble();
  obj_out_fun();
  Clip* back = furniture("bck_btn");
  Clip* close = furniture("close_btn");
  SceneKind kind = sceneKindOf(currentLabel());
  // Leaving an inner window by its close button or by the settings page.
  if ((kind == SceneKind::Room || kind == SceneKind::Zoom) && !openWindow_.empty()) {
    std::string left = std::move(openWindow_);
    openWindow_.clear();
    giveWindowPrizes(left);
  }
  switch (kind) {
    case SceneKind::Room:
      innerWindow_ = false;
      zoomed_ = false;
      if (back) back->setVisible(false);
      currFrame_ = currentFrame();
      break;
    case SceneKind::InnerWindow:
      innerWindow_ = true;
      openWindow_ = currentLabel();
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
      zoomFrame_ = currentFrame();
      break;
  }
  // A close-up left by another way than its close button (the settings button is there too) gives its hidden
  // panel item back to the inventory, so a held item never stays invisible in its slot.
  if (!innerWindow_)
    if (auto zoom = zoomMc_.lock(); zoom && !zoom->visible() && item(zoom->nameNumber()).refId != 0)
      zoom->setVisible(true);
  sceneArtAhead();
}

// A return to frame 0 (no such scene entered yet) goes to the last room, or the first room if none.
static void returnTo(GameClip& g, int frame) {
  if (frame > 0)
    g.gotoAndStop(frame);
  else if (g.currFrame() > 0)
    g.gotoAndStop(g.currFrame());
  else
    g.gotoAndStop("s1");
}

void GameClip::goto_bg_fun() {
  playSound("button3");
  returnTo(*this, zoomed_ ? currFrame_ : zoomFrame_);
}

void GameClip::close_fun() {
  if (Clip* close = furniture("close_btn")) close->off(PointerEv::Press, "close_fun");
  std::string label = currentLabel();
  auto zoom = zoomMc_.lock();
  if (sceneKindOf(label) == SceneKind::InnerWindow && zoom) zoom->setVisible(true);
  for (auto& rule : rules_.closes) {
    if (rule.window != label || !zoom) continue;
    if (flag("t", rule.takenFlag))
      panel_free_fun(*zoom);
    else
      zoom->setVisible(true);
  }
  returnTo(*this, zoomed_ ? zoomFrame_ : currFrame_);
}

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

void GameClip::goto_next_room(PointerEvent& e) { hotspot(*this, e, "button2", "goto_next_room"); }
void GameClip::goto_zoom_fun(PointerEvent& e) { hotspot(*this, e, "button3", "goto_zoom_fun"); }

void GameClip::door_open_fun(Clip& mc, Clip& stag, int dnum, const std::string& page) {
  if (flag("door", dnum)) {
    stag.gotoAndStop(page);
    return;
  }
  mc.setHandCursor(true);
  std::weak_ptr<Clip> weakStag = stag.weak_from_this();
  mc.on(PointerEv::Press, "door_fun1", [this, weakStag, dnum](PointerEvent& e) {
    if (flag("door", dnum)) return;
    auto s = weakStag.lock();
    playSound("slider");
    if (e.currentTarget) e.currentTarget->off(PointerEv::Press, "door_fun1");
    setFlag("door", dnum, true);
    if (s) s->gotoAndPlay(s->currentFrame() + 1);
  });
}

}  // namespace kh

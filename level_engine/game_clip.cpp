/*
 * Drives a level by frame entry: every frame of the clip runs enterScripted, which first brings
 * the furniture up to date and then acts on the script frameSpan gives for that frame. Start of
 * play resets the helpers, queues the page and inventory set-up and moves on to the first room by
 * timer. Navigation, inventory, saving and the like are handed to the helper members, which work
 * on the clip's shared state_.
 */
#include "level_engine/game_clip.h"

#include "level_engine/furniture.h"
#include "level_engine/timings.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

const std::vector<std::string>& GameClip::nameArr() {
  static const std::vector<std::string> names = [] {
    // Item numbers index this vector, so the highest one named below, 55, must not exceed
    // totalBox.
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

// rules_ is declared before state_, so state_ is built from the member that has already taken over
// the argument. The helpers receive a clip still under construction.
GameClip::GameClip(LevelRules rules, LevelSaveSource save)
    : Clip(kKind, kFrames),
      rules_(std::move(rules)),
      state_(rules_),
      nav_(*this),
      panel_(*this),
      take_(*this),
      drag_(*this),
      pages_(*this),
      save_(*this, state_, std::move(save)),
      reveal_(*this),
      bubble_(*this) {
  for (auto [label, frame] : fixedLabels()) addLabel(frame, label);
  for (int f = 1; f <= kFrames; ++f) setFrameScript(f, [this, f] { enterScripted(f); });
  watchLabel(*this, *this);
}

GameClip::~GameClip() = default;

GameClip* GameClip::of(Clip& c) {
  for (Clip* p = &c; p; p = p->parent())
    if (auto* g = dynamic_cast<GameClip*>(p)) return g;
  return nullptr;
}

// ---- Timeline

// Keeps the engine's pages and controls above the level's art, on the frames they belong to.
void GameClip::manageFurniture(int frame) {
  // Raising each part in list order leaves them stacked in that order above the level's art. A
  // part that stays on keeps its clip from frame to frame; one that leaves is removed and built
  // anew on its next frame, so its handlers have to be armed again.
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
  // Raised after the furniture, so items in flight pass over the column; the fade cover goes last
  // and lies over them too.
  for (auto& fly : take_.flying()) setChildIndex(fly.get(), children().size());
  if (Clip* black = child("black_mc")) setChildIndex(black, children().size());
}

// Only turns flags on, so entering a frame again adds nothing new. A list {3, 5} for the frame
// sets seen_c3 and seen_c5.
void GameClip::setClues(int frame) {
  auto it = rules_.clues.find(frame);
  if (it == rules_.clues.end()) return;
  for (int n : it->second) setFlag("seen_c", n, true);
}

void GameClip::enterScripted(int f) {
  // Comes first because the cases below look up buttons this call may have just built.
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
      nav_.reset();
      pages_.unpause();
      drag_.reset();
      panel_.resetPaging();
      showCoins();
      nextTurn([this] { pages_.startPlay(); });  // the game's Main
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
        // Frame 90 shows the same settings panel as frame 77, so this button exists there too and
        // has to be hidden.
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
    // Without stop() the timeline runs on to the next frame.
    case FrameScript::Playing: changeFrame(); break;
    case FrameScript::Completion:
      stop();
      gover_fun();
      // Jumps from 110 to 113, passing over 111 and 112.
      gotoAndStop("gover");
      break;
    case FrameScript::WinPage:
      stop();
      pages_.silence();
      nextTurn([this] { goverBgFun(); });
      break;
  }
}

// Does nothing unless cointxt is on the clip; at start of play manageFurniture has already put it
// there. The text then lasts while the play frames keep that clip.
void GameClip::showCoins() {
  if (Clip* c = child("cointxt"))
    if (Clip* t = c->findDeep("txt")) t->setText(std::to_string(default_coin));
}

}  // namespace kh

// The game clip's pages: start page, instructions, start of play, settings, pause, completion and win page.
#include <functional>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "level_engine/timings.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

static void arm(Clip* c, const char* key, std::function<void()> fn) {
  if (!c) return;
  c->on(PointerEv::Press, key, [fn = std::move(fn)](PointerEvent&) { fn(); });
}

static void disarm(Clip* c, const char* key) {
  if (c) c->off(PointerEv::Press, key);
}

// ---- Start page and instructions

void GameClip::startBgFun() {
  Store* store = SharedA();
  Clip* resume = findDeep("resume_btn");
  if (resume && (!store || !store->has("Arr"))) resume->setVisible(false);
  if (Clip* play = findDeep("play_btn")) play->setPos(resume && resume->visible() ? kStartPlayX : 400, kStartButtonsY);
  arm(findDeep("play_btn"), "play_fun", [this] { play_fun(); });
  arm(resume, "resume_fun", [this] { resume_fun(); });
}

void GameClip::play_fun() {
  disarm(findDeep("play_btn"), "play_fun");
  // A new game: nothing may be restored from before, even if the player leaves before the first save.
  if (Store* store = SharedA()) {
    store->clear();
    store->flush();
  }
  playSound("button");
  goto_fun("inst");
}

void GameClip::resume_fun() {
  disarm(findDeep("resume_btn"), "resume_fun");
  playSound("button");
  goto_fun("inst");
}

void GameClip::instBgFun() { arm(findDeep("next_btn"), "nextfun", [this] { nextfun(); }); }

void GameClip::nextfun() {
  disarm(findDeep("next_btn"), "nextfun");
  playSound("button");
  goto_fun("init");
}

// ---- Start of play

void GameClip::Main() {
  if (saveInt_) clearTimer(saveInt_);
  saveInt_ = setInterval(kSavePeriodMs, [this] { save_fun(); });
  if (soundStatus_ == 1) {
    startMusic();
  } else if (stage()) {
    stage()->sound().stopAll();
    bgChannel_ = 0;
  }
  arm(child("settings"), "settings_fun", [this] { settings_fun(); });
  arm(child("reveal"), "reveal_fun", [this] { reveal_fun(); });
  if (Clip* pause = child("pauseBg")) {
    pause->setVisible(false);
    arm(pause->findDeep("playMc"), "pause_fun1", [this] { pause_fun1(); });
  }
  arm(child("bck_btn"), "goto_bg_fun", [this] { goto_bg_fun(); });
}

void GameClip::settings_fun() {
  playSound("button3");
  gotoAndStop(kSettingsLabel);
}

void GameClip::muteSound() {
  Clip* mute = findDeep("mute_mc");
  if (soundStatus_ == 1) {
    stopMusic();
    soundStatus_ = 0;
    if (mute) mute->gotoAndStop(2);
  } else {
    startMusic();
    soundStatus_ = 1;
    if (mute) mute->gotoAndStop(1);
  }
}

void GameClip::pause_fun() {
  playSound("button");
  if (pauseStatus_) return;
  Clip* pause = child("pauseBg");
  if (pause) {
    pause->setPos(0, 0);
    pause->setVisible(true);
  }
  pauseStatus_ = true;
  if (stage()) stage()->sound().stopAll();
  bgChannel_ = 0;
}

void GameClip::pause_fun1() {
  playSound("button3");
  pauseStatus_ = false;
  if (Clip* pause = child("pauseBg")) pause->setVisible(false);
  if (soundStatus_ == 1) startMusic();
}

// ---- Completion and win page

void GameClip::gover_fun() {
  enable_fun();
  removeAllFun();
  if (Store* store = SharedA()) {
    store->clear();
    store->flush();
  }
}

void GameClip::removeAllFun() {
  if (saveInt_) clearTimer(saveInt_);
  saveInt_ = 0;
  save_fun();
  if (listening_ && stage()) stage()->offStageRelease("stage_reles_fun");
  listening_ = false;
  if (Clip* p = panel_mc()) p->offEnterFrame("stage_event_fun");
}

void GameClip::goverBgFun() {
  playSound("win");
  arm(findDeep("playAgain"), "goto_again", [this] { goto_again(); });
}

void GameClip::goto_again() {
  playSound("button");
  disarm(findDeep("playAgain"), "goto_again");
  goto_fun("start");
}

}  // namespace kh

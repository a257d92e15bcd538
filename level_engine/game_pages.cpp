/*
 * Runs the pages around the level by arming their buttons and moving the game clip from label to
 * label: start page, instructions, play, and from the win page back to the start. Whether an old
 * game can be resumed depends on the store, which a new game and a finished one both empty. The
 * music setting, the effects setting and the pause state are kept apart, so a pause can silence
 * everything and the music still comes back only if it was on.
 */
#include "level_engine/game_pages.h"

#include <functional>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

// A missing button is simply skipped. The key names the handler, and disarm must use the same one
// to remove it.
static void arm(Clip* c, const char* key, std::function<void()> fn) {
  if (!c) return;
  c->on(PointerEv::Press, key, [fn = std::move(fn)](PointerEvent&) { fn(); });
}

static void disarm(Clip* c, const char* key) {
  if (c) c->off(PointerEv::Press, key);
}

// ---- Start page and instructions

void GamePages::startBgFun() {
  Store* store = g_.SharedA();
  Clip* resume = g_.findDeep("resume_btn");
  // Hidden before play_btn is placed, because that position depends on whether resume_btn is
  // visible.
  if (resume && (!store || !store->has("Arr"))) resume->setVisible(false);
  if (Clip* play = g_.findDeep("play_btn"))
    play->setPos(resume && resume->visible() ? kStartPlayX : 400, kStartButtonsY);
  arm(g_.findDeep("play_btn"), "play_fun", [this] { play_fun(); });
  arm(resume, "resume_fun", [this] { resume_fun(); });
}

void GamePages::play_fun() {
  disarm(g_.findDeep("play_btn"), "play_fun");
  // A new game: nothing may be restored from before, even if the player leaves before the first save.
  if (Store* store = g_.SharedA()) {
    store->clear();
    store->flush();
  }
  playSound("button");
  g_.goto_fun("inst");
}

// Takes the same way as play_fun but leaves the store as it is.
void GamePages::resume_fun() {
  disarm(g_.findDeep("resume_btn"), "resume_fun");
  playSound("button");
  g_.goto_fun("inst");
}

void GamePages::instBgFun() { arm(g_.findDeep("next_btn"), "nextfun", [this] { nextfun(); }); }

void GamePages::nextfun() {
  disarm(g_.findDeep("next_btn"), "nextfun");
  playSound("button");
  g_.goto_fun("init");
}

// ---- Start of play

void GamePages::startPlay() {
  g_.save_.startPeriodic();
  if (soundStatus_ == 1) {
    startMusic();
  } else if (g_.stage()) {
    g_.stage()->sound().stopAll();
    bgChannel_ = 0;
  }
  arm(g_.child("settings"), "settings_fun", [this] { settings_fun(); });
  arm(g_.child("reveal"), "reveal_fun", [this] { g_.reveal_fun(); });
  if (Clip* pause = g_.child("pauseBg")) {
    pause->setVisible(false);
    arm(pause->findDeep("playMc"), "pause_fun1", [this] { pause_fun1(); });
  }
  arm(g_.child("bck_btn"), "goto_bg_fun", [this] { g_.goto_bg_fun(); });
}

void GamePages::settings_fun() {
  playSound("button3");
  g_.gotoAndStop(kSettingsLabel);
}

// Switches only the music; subStatus_ is untouched, so sound effects go on.
void GamePages::muteSound() {
  Clip* mute = g_.findDeep("mute_mc");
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

void GamePages::pause_fun() {
  playSound("button");
  if (pauseStatus_) return;
  Clip* pause = g_.child("pauseBg");
  if (pause) {
    pause->setPos(0, 0);
    pause->setVisible(true);
  }
  pauseStatus_ = true;
  // Leaves soundStatus_ alone, which is how pause_fun1 knows whether to start the music again.
  silence();
}

void GamePages::pause_fun1() {
  playSound("button3");
  pauseStatus_ = false;
  if (Clip* pause = g_.child("pauseBg")) pause->setVisible(false);
  if (soundStatus_ == 1) startMusic();
}

// ---- Completion and win page

void GamePages::gover_fun() {
  g_.enable_fun();
  // This writes a save, so the store has to be cleared afterwards; the other way round the
  // finished game would be saved again.
  removeAllFun();
  if (Store* store = g_.SharedA()) {
    store->clear();
    store->flush();
  }
}

void GamePages::removeAllFun() {
  g_.save_.stopPeriodic();
  g_.save_fun();
  g_.panel_.stopListening();
}

void GamePages::goverBgFun() {
  playSound("win");
  arm(g_.findDeep("playAgain"), "goto_again", [this] { goto_again(); });
}

void GamePages::goto_again() {
  playSound("button");
  disarm(g_.findDeep("playAgain"), "goto_again");
  g_.goto_fun("start");
}

// ---- Sound

void GamePages::playSound(const std::string& name) {
  if (g_.stage() && subStatus_ == 1) g_.stage()->sound().play(name);
}

void GamePages::silence() {
  if (g_.stage()) g_.stage()->sound().stopAll();
  // Forgets the stopped channel, so a later stopMusic does not act on an old number; 0 means no
  // music.
  bgChannel_ = 0;
}

void GamePages::startMusic() {
  if (g_.stage()) bgChannel_ = g_.stage()->sound().startMusic(g_.rules().music, 1, 10000);
}

void GamePages::stopMusic() {
  if (g_.stage() && bgChannel_) g_.stage()->sound().stopChannel(bgChannel_);
  bgChannel_ = 0;
}

}  // namespace kh

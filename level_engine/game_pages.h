// The game clip's pages and sound: start page, instructions, the start of play, settings, pause, completion and
// win page; the music setting, the pause overlay and the level's sound effects and music.
#pragma once

#include <string>

namespace kh {

class GameClip;

class GamePages {
 public:
  explicit GamePages(GameClip& game) : g_(game) {}

  void startBgFun();
  void play_fun();
  void resume_fun();
  void instBgFun();
  void nextfun();
  // The start of play, 1 ms after "init" (the game's `Main`): the periodic save, the music, the in-game buttons.
  void startPlay();
  void settings_fun();
  void muteSound();
  void pause_fun();
  void pause_fun1();
  void gover_fun();
  void removeAllFun();
  void goverBgFun();
  void goto_again();

  // Plays a level sound once when sound effects are on.
  void playSound(const std::string& name);
  // The start page's settings: music and sound effects on.
  void soundOn() { soundStatus_ = 1, subStatus_ = 1; }
  // "init": play starts unpaused.
  void unpause() { pauseStatus_ = false; }
  // Every sound stops, the music with it (the win page).
  void silence();
  // Music on (1) or off (0); the pause overlay shown.
  int soundStatus() const { return soundStatus_; }
  bool pauseStatus() const { return pauseStatus_; }

 private:
  void startMusic();
  void stopMusic();

  GameClip& g_;
  int soundStatus_ = 1;
  int subStatus_ = 1;  // sound effects on (1)
  bool pauseStatus_ = false;
  int bgChannel_ = 0;
};

}  // namespace kh

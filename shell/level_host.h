// The level host of the game page: loads the chosen level's file into a fresh holder, hosts the level it plays
// through HostedLevel (the label's changes show the hint button and the coin display, the level's end closes
// it), tears the level down, and runs the option bar, the options panel and the loading cover.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/lifetime.h"

namespace kh {

class Main;
class Loader;
class HostedLevel;

class LevelHost {
 public:
  explicit LevelHost(Main& shell);
  ~LevelHost();

  ClipPtr buildGamePage();
  // The game page set-up, in order: the entry script of the shell's frame 4 after it has stopped.
  void setUp();
  // Unloads the level and empties the holder; safe when nothing has loaded.
  void tearDown();

  void Menu_btfun();
  void closebtfun();
  void levelSelectfun();
  void menubtfun();
  void load_closefun();
  // The options panel's music button: mutes or unmutes all music and shows which.
  void mutefun();

  // The level in play, or null while none is loaded: what the shell and the economy see of it.
  HostedLevel* level() const { return level_; }
  // The level's game clip, or null while nothing with a `gameMc` is loaded: for the application (its state
  // dump, its debug jump, its save on leaving), never read by the shell.
  Clip* gameMc() const;
  // The file of level N.
  std::string levelPath(int n) const;
  // From the set-up until the teardown.
  bool watching() const { return watching_; }

 private:
  Clip* pagePart(const std::string& path) const;
  // The loading cover says the level cannot be opened and offers the way back to level select.
  void showLoadFailure();
  // Subscribes to the loaded level's events, first leaving the level hosted before (none: hosts none).
  void hostLevel(HostedLevel* level);
  void onLabel(const std::string& label);
  // The level reached its end: it counts as completed, and level select shows.
  void finishLevel();

  Main& shell_;
  ClipPtr holder_;
  std::unique_ptr<Loader> loader_;
  HostedLevel* level_ = nullptr;
  bool watching_ = false;
  // The options panel's music switch: all music heard or muted, for the rest of the run.
  bool musicMuted_ = false;
  // Bumped by every set-up and teardown, so a load that completes late knows it is stale.
  std::uint64_t entry_ = 0;
  Lifetime life_;
};

}  // namespace kh

// The game clip's side of the level save: the store "mynew" of its level number (opened when first needed, a save
// of another document set aside), the periodic save and the resume. What a save holds is level_save.cpp's.
#pragma once

#include <functional>
#include <string>

#include "runtime/clock.h"

namespace kh {

class GameClip;
class Store;
class StoreDb;
struct LevelState;

// Where a game clip finds its save store "mynew" (scope "level-" + number): the stores of the application and
// the level number, asked when the store is first needed (the start page, 1 ms after the load).
struct LevelSaveSource {
  StoreDb* stores = nullptr;
  std::function<int()> levelNumber;  // asked when the store is first needed; 0 or less: none
  // The level folder whose saves of level N carry no identity (written before saves named their document);
  // empty: this level's own.
  std::function<std::string(int)> formerSaves = nullptr;
  // Where the save's own notes go when given (the host's log); else the clip's stage.
  std::function<void(const std::string&)> log = nullptr;
};

class GameSave {
 public:
  GameSave(GameClip& game, LevelState& state, LevelSaveSource source);

  // The number whose store this level keeps: the level host's, else the source's, else the document's; 0: none.
  int levelNumber() const;
  void setLevelNumber(int n) { levelNumber_ = n; }
  // Opens the store when first needed; null when the level has no store (logged once).
  Store* SharedA();
  void save_fun();
  void save_init_fun();
  // The periodic save: every kSavePeriodMs from the start of play until completion.
  void startPeriodic();
  void stopPeriodic();
  bool saving() const { return saveInt_ != 0; }

 private:
  void setAsideForeignSave(int n);

  GameClip& g_;
  LevelState& state_;
  LevelSaveSource source_;
  Store* store_ = nullptr;
  bool storeLogged_ = false;
  int levelNumber_ = 0;
  TimerId saveInt_ = 0;
};

}  // namespace kh

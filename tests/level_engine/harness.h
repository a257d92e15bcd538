// An in-process level run: a headless stage with recording sound, a store file, the loader with the engine's
// kinds and the fixture kinds, and pointer helpers that act on clips by name as the driver does.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "level_engine/game_clip.h"
#include "platform/headless/headless_services.h"
#include "runtime/loader.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

class LevelRun {
 public:
  // Opens the store file in `dir` (kept between runs) and loads `level` (default: the fixture level) as level 1.
  explicit LevelRun(std::filesystem::path dir, std::string level = {});
  ~LevelRun();

  Stage stage;
  RecordingSound sound;
  std::unique_ptr<StoreDb> db;
  KindRegistry kinds;
  std::shared_ptr<Clip> holder;
  GameClip* game = nullptr;
  std::vector<std::string> logLines;

  static std::string fixturePath();
  Store& save() { return db->store("level-1", "mynew"); }
  // The clip named `name` on display, topmost first, as the driver finds it; fails the test when absent.
  Clip* find(const std::string& name) const;
  Point centre(const std::string& name) const;
  void tap(const std::string& name);
  void tapAt(Point p);
  void drag(const std::string& from, const std::string& to);
  void wait(Millis ms) { stage.advance(ms); }
  // Taps, then waits until the fade or the take it starts has finished.
  void tapAndSettle(const std::string& name, Millis ms = 1400);
  // Start page -> play (or resume) -> instructions -> init -> "s1".
  void startGame(bool resume = false);
  // Sounds played since the last call.
  std::vector<std::string> takeSounds();
};

}  // namespace kh

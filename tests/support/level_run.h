// An in-process level run: a headless stage with recording sound (and, when asked, the headless platform), a
// store file, the loader with the engine's kinds and the test's own, and pointer helpers that act on clips by
// name as the driver does.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level_engine/game_clip.h"
#include "platform/headless/headless_services.h"
#include "runtime/loader.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

class LevelRun {
 public:
  // Opens (or reopens) the store file in `dir` and loads `level` as level 1, with the engine's kinds and those
  // `addKinds` registers; `withPlatform` puts `platform` on the stage.
  LevelRun(const std::filesystem::path& dir, const std::string& level, void (*addKinds)(KindRegistry&),
           bool withPlatform);
  virtual ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  Stage stage;
  RecordingSound sound;
  HeadlessPlatform platform{"", 15};
  std::unique_ptr<StoreDb> db;
  KindRegistry kinds;
  std::shared_ptr<Clip> holder;
  GameClip* game = nullptr;
  std::vector<std::string> logLines;

  Store& save() { return db->store("level-1", "mynew"); }
  // The clip named `name` on display, topmost first, as the driver finds it; null (and a test failure) if none.
  Clip* find(const std::string& name) const;
  // The same without failing.
  Clip* lookup(const std::string& name) const;
  // The centre of `name` on the stage; the origin (and a test failure) if it is not on display.
  Point centre(const std::string& name) const;
  void tap(const std::string& name);
  void tapAt(Point p);
  // A finger pressed on `from`, moved to `to` in eight steps 10 ms apart, and lifted there.
  void drag(const std::string& from, const std::string& to);
  void dragBetween(Point from, Point to);
  void wait(Millis ms) { stage.advance(ms); }
  void frames(int n) { stage.runFrames(n); }
  // Taps, then waits until the fade or the take it starts has finished.
  void tapAndSettle(const std::string& name, Millis ms = 1400);
  // Start page -> play (or resume) -> instructions -> "s1".
  void startGame(bool resume = false);
  // Sounds played since the last call.
  std::vector<std::string> takeSounds();
};

// The centre of a clip's bounds on the stage.
Point centreOf(const Clip& c);

// Loads `level` into a new holder clip "mc" on `stage`, as the level host does, with the engine's kinds (saving
// into `db` as level 1) and those `addKinds` registers; `game` is set to its gameMc once the load reports.
std::shared_ptr<Clip> mountLevel(Stage& stage, KindRegistry& kinds, StoreDb* db, const std::string& level,
                                 void (*addKinds)(KindRegistry&), GameClip*& game);
// Runs the level's exit work and takes its holder off the stage.
void unmountLevel(Stage& stage, Clip& holder);

}  // namespace kh

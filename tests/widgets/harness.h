// An in-process run of the widget catalogue level: a headless stage with recording sound and platform, a save
// store, the loader with the engine's and the widgets' kinds, and pointer helpers that act on clips by name.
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

class WidgetRun {
 public:
  // Opens (or reopens) the store in `dir` and loads `level` (default: the catalogue); `start` plays through to "s1".
  explicit WidgetRun(const std::filesystem::path& dir, bool start = true, bool resume = false, std::string level = {});
  ~WidgetRun();

  Stage stage;
  RecordingSound sound;
  HeadlessPlatform platform{"", 15};
  std::unique_ptr<StoreDb> db;
  KindRegistry kinds;
  std::shared_ptr<Clip> holder;
  GameClip* game = nullptr;
  std::vector<std::string> logLines;

  static std::string fixturePath();
  // The clip named `name` on display, topmost first, as the driver finds it; null (and a test failure) if none.
  Clip* find(const std::string& name) const;
  // The same without failing.
  Clip* lookup(const std::string& name) const;
  void tap(const std::string& name);
  void press(const std::string& name);
  void tapAt(Point p);
  // Takes world item N (it flies to the inventory) and waits for the flight.
  void take(int item);
  // Drags panel item N onto the clip `target`.
  void drop(int item, const std::string& target);
  // Goes to a scene as a hotspot would (no fade), and lets the scene settle.
  void show(const std::string& label);
  void frames(int n) { stage.runFrames(n); }
  void wait(Millis ms) { stage.advance(ms); }
  void start(bool resume);
  std::vector<std::string> takeSounds();
};

}  // namespace kh

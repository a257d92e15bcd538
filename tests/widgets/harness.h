// The widget catalogue level run in-process with the engine's and the widgets' kinds and the headless platform,
// and the moves its tests make: take an item, drop a panel item, go to a scene.
#pragma once

#include <string>

#include "support/level_run.h"

namespace kh {

class WidgetRun : public LevelRun {
 public:
  // Opens (or reopens) the store in `dir` and loads `level` (default: the catalogue); `start` plays through to "s1".
  explicit WidgetRun(const std::filesystem::path& dir, bool start = true, bool resume = false, std::string level = {});

  static std::string fixturePath();
  // Takes world item N (it flies to the inventory) and waits for the flight.
  void take(int item);
  // Drags panel item N onto the clip `target`.
  void drop(int item, const std::string& target);
  // Goes to a scene as a hotspot would (no fade), and lets the scene settle.
  void show(const std::string& label);
};

}  // namespace kh

// Writes a session's input as a driver script: pointer presses, moves and releases in design coordinates, the
// back key and lifecycle events, each after a `wait` for the clock time since the one before. Played back by the
// driver (headless or in the window) it gives the game the same input at the same clock times.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "runtime/clock.h"
#include "runtime/geometry.h"
#include "runtime/stage.h"

namespace kh {

class ScriptRecorder {
 public:
  explicit ScriptRecorder(std::ostream& out) : out_(out) {}
  enum class Pointer { Press, Move, Release };
  // Each at the stage clock's time `at`, in the order the game received them.
  void pointer(Pointer what, Point p, Millis at);
  void backKey(Millis at);
  void lifecycle(Lifecycle ev, Millis at);
  // Any other driver line that reached the game at `at` (a dialog's answer, a jump).
  void command(const std::string& line, Millis at);
  // The session ended at `at`: a last wait, so a replay ends at the same time.
  void finish(Millis at);
  void comment(const std::string& text);

  // A design coordinate as the script writes it: exact (shortest form that reads back to the same number).
  static std::string number(double v);

 private:
  void flushPress();
  void line(Millis at, const std::string& command);

  std::ostream& out_;
  Millis last_ = 0;
  // A press waits for what follows: a release at the same time and place makes it a tap; a move at the same
  // time replaces the previous one.
  std::optional<std::pair<Point, Millis>> press_;
  std::optional<std::pair<Point, Millis>> move_;
};

}  // namespace kh

// The game in a real window: opens an SDL2 window, feeds mouse, touch, keys and app lifecycle to the stage,
// drives the runtime's clock from real time, and shows the renderer's frames stretched to the window. The
// renderer composites straight into the window's surface, so a frame is held once in memory; on a high-density
// screen, where that surface has fewer pixels than the screen, it draws at the screen's own pixels into a texture
// instead. Only the rectangles a frame changed go to the screen.
// Cannot: letterbox (the 800 x 480 design area always fills the window), run without a display, or deliver
// more than one touch at a time (the first finger down is the pointer). Depends on SDL2, render/ and runtime/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/stage.h"

namespace kh {

// One turn of the window's loop, as handed to WindowOptions::onTurn (tests and measurements).
struct WindowTurn {
  std::uint64_t turn = 0;   // turns of the loop so far, from 0
  std::uint64_t frame = 0;  // stage.frameCount() after the turn
  bool composited = false;  // a new frame was drawn and presented
  double workMs = 0;        // advance + render + present, without the wait and without `shown`
  double gameMs = 0;        // advance + render: the game's own part
  double presentMs = 0;     // putting the frame on the screen
  int width = 0, height = 0;  // drawable size in pixels
  std::uint32_t windowId = 0;
  // With WindowOptions::captureFrames, on composited turns: the window's pixels read back before the present,
  // ARGB32, width * height.
  std::vector<std::uint32_t> shown;
};

// Input as the window handed it to the stage, at the stage clock's time (for recordings).
struct WindowInput {
  enum class Kind { Press, Move, Release, Back, Lifecycle };
  Kind kind;
  Point at;             // pointer kinds: design coordinates
  Lifecycle event{};    // Lifecycle
  Millis time = 0;
};

// What a script playing in the window drives: real time passing with the loop running, and input put through
// the window's own input path (the same events the mouse and the keyboard make).
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual Stage& stage() = 0;
  // Runs the loop for `ms` of real time, or until `frames` more display frames ran; false once the window is
  // closing (closed by the user, or the game asked to exit).
  virtual bool runFor(double ms) = 0;
  virtual bool runFrames(int frames) = 0;
  using Pointer = PointerPhase;
  // Delivered before these return, through the window's event queue.
  virtual void pointer(Pointer what, Point design) = 0;
  virtual void backKey() = 0;
  virtual void lifecycle(Lifecycle ev) = 0;
  virtual bool closing() const = 0;
};

struct WindowOptions {
  int width = 1280, height = 768;
  bool fullscreen = false;
  std::string dataDir;  // empty: SDL_GetPrefPath("Keyhole", "keyhole")
  int today = 0;        // 1..31: the day of the month the game is told instead of the real one
  int maxFrames = 0;    // >0: stop after that many display frames (tests)
  bool captureFrames = false;
  std::function<void(const WindowTurn&)> onTurn;
  std::function<void(const WindowInput&)> onInput;
  // Plays in place of the plain loop once the game is built; the window closes when it returns, and its result
  // is the exit code.
  std::function<int(WindowControl&)> script;
  // Prints the frame statistics to standard output at exit.
  bool stats = false;
  // Frames go to the screen through a texture of the drawable's size, as on a high-density screen, even where
  // the window's own surface has every pixel (tests).
  bool throughTexture = false;
  // The raster budget in screens of the window's size (see render/renderer.h).
  double rasterBudgetScreens = 0;  // 0: the renderer's setting
};

// Opens the window, sets the stage's sound and platform, calls `build(stage)` to make the game (kept alive until
// the window closes), then runs the loop until exit. Returns the process exit code; with no display it prints one
// line saying how to play under xvfb-run and returns 1.
int runWindow(const WindowOptions& opts, const std::function<std::shared_ptr<void>(Stage&)>& build);

}  // namespace kh

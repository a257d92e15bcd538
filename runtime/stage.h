// The stage: the root of the display tree and the one loop that drives it. It owns the clock, the tweens, the
// pointer, the display-frame counter and the services a game reaches. Backends feed it input and time; the game
// only ever sees the stage and its clips.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/clock.h"
#include "runtime/handler_list.h"
#include "runtime/platform_services.h"
#include "runtime/services.h"
#include "runtime/tween.h"

namespace kh {

enum class Key { Back, Other };

struct KeyEvent {
  Key key;
  bool defaultPrevented = false;
  void preventDefault() { defaultPrevented = true; }
};

enum class Lifecycle { Activate, Deactivate, Idle, Present };
// A finger or the mouse button going down, moving while down, and coming up.
enum class PointerPhase { Down, Move, Up };

class Stage {
 public:
  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Clip& root() { return *root_; }
  // The layer of platform dialogs and adverts: always the topmost child of the root.
  Clip& overlay() { return *overlay_; }
  Clock& clock() { return clock_; }
  Tweens& tweens() { return tweens_; }
  Millis now() const { return clock_.now(); }

  // Services, set by the backend before the game is built. Where it sets none, the stage offers forms that do
  // nothing (no sound, no outside world, none of the platform services), so no subsystem checks for them.
  Sound& sound() { return sound_ ? *sound_ : nullSound_; }
  Platform& platform() { return platform_ ? *platform_ : nullPlatform_; }
  PlatformServices& services() { return services_ ? *services_ : noServices_; }
  void setSound(Sound* s) { sound_ = s; }
  void setPlatform(Platform* p) { platform_ = p; }
  void setServices(PlatformServices* s) { services_ = s; }
  bool hasPlatform() const { return platform_ != nullptr; }
  void log(const std::string& line);
  // A backend that rasterises art on a worker (the window) makes art ahead for a caller: `ready` then runs on
  // this thread, between display frames, once `art` is made. Without one (headless) `ready` runs at once. With
  // no `ready`, the art is only likely to show soon (the scenes a scene leads to) and is made if memory allows.
  using ArtPreparer = std::function<void(std::vector<ArtPtr> art, std::function<void()> ready)>;
  void setArtPreparer(ArtPreparer p) { preparer_ = std::move(p); }
  bool preparesArt() const { return bool(preparer_); }
  void prepareArt(std::vector<ArtPtr> art, std::function<void()> ready);
  // Receives every debug-log line (the backend prints or records them).
  void setLogSink(LogFn sink) { logSink_ = std::move(sink); }

  // Time. Advances the clock by `ms`: timers and display frames (30 a second) run in time order; a timer due at
  // or before a display frame's time runs first.
  void advance(Millis ms);
  // Runs `n` display frames, with the timers due up to each of them.
  void runFrames(int n);
  // Time of the next display frame.
  Millis nextFrameTime() const;
  std::uint64_t frameCount() const { return frameCount_; }
  // One display frame: every playing clip advances one frame (tree order, parents first), then per-frame
  // handlers run, then tweens move.
  void displayFrame();
  // Handlers run after each display frame that changed something drawn, once its posted work has run: the
  // layers above keep what they derive from the tree in step with it (the UI dims its bars under a shade).
  void onFrameChanged(const std::string& key, std::function<void()> fn);
  void offFrameChanged(const std::string& key);

  // Drawing: set when anything drawn changed since the last clearDirty().
  bool dirty() const { return dirty_; }
  void markDirty() { dirty_ = true; }
  void clearDirty() { dirty_ = false; }

  // Pointer input in design coordinates.
  void pointerDown(Point p);
  void pointerMove(Point p);
  void pointerUp(Point p);
  Point pointer() const { return pointer_; }
  bool pointerIsDown() const { return pointerDown_; }
  // The topmost visible clip with input under a point, or null.
  Clip* hitTest(Point p) const;
  bool wantsHandCursor() const;
  // Handlers for a release anywhere on the screen.
  void onStageRelease(const std::string& key, std::function<void(Point)> fn);
  void offStageRelease(const std::string& key);
  Clip* dragging() const { return drag_.get(); }
  // Observers of every press, after it was dispatched: the point, and whether it landed on something that reads
  // as tappable (a clip that takes taps, or inside one) as the press found it.
  void onPress(const std::string& key, std::function<void(Point, bool)> fn);
  void offPress(const std::string& key);
  // A page of the game was replaced. When a press or its release did it, that gesture ends with the page: the
  // second press of a double click, soon after and on the same spot, belongs to it and not to the new page.
  void pageChanged();
  // Whether a press at `p` now would be such a second press. The window holds back a press of a double click
  // (and a touch) for which this holds, with its release; presses that reach the stage are always taken.
  bool continuesTurnedGesture(Point p) const;
  static constexpr Millis kDoubleClickMs = 400;
  static constexpr double kDoubleClickSlop = 24;

  // Keys and lifecycle. The default action of the back key (when no handler prevents it) is exit.
  void onKeyDown(const std::string& key, std::function<void(KeyEvent&)> fn);
  void offKeyDown(const std::string& key);
  bool keyDown(Key k);
  void onLifecycle(const std::string& key, std::function<void(Lifecycle)> fn);
  void offLifecycle(const std::string& key);
  void lifecycle(Lifecycle ev);

  // Stops everything a subtree runs: its timelines, its tweens, and (through `Clip` ownership) its timers.
  void shutDown(Clip& subtree);

 private:
  friend class Clip;
  // The display frame a clip made now belongs to: the current one during a display frame, else the next.
  std::uint64_t birthFrame() const { return inDisplayFrame_ ? frameCount_ : frameCount_ + 1; }
  void forgetClip(Clip* c);
  void startDrag(Clip* c);
  void stopDrag(Clip* c);
  void updateHover();
  void dispatchTo(Clip* target, PointerEv ev, Point p);
  void collect(Clip& c, std::vector<std::weak_ptr<Clip>>& playing, std::vector<std::weak_ptr<Clip>>& framed);

  Clock clock_;
  Tweens tweens_{clock_};
  Sound* sound_ = nullptr;
  ArtPreparer preparer_;
  Platform* platform_ = nullptr;
  PlatformServices* services_ = nullptr;
  NullSound nullSound_;
  NullPlatform nullPlatform_{[this](const std::string& line) { log(line); }};
  PlatformServices noServices_;
  ClipPtr root_;
  ClipPtr overlay_;
  std::uint64_t frameCount_ = 0;
  bool dirty_ = true;
  bool inDisplayFrame_ = false;
  LogFn logSink_;

  Point pointer_;
  bool pointerDown_ = false;
  bool inGesture_ = false;       // from a press to the end of its release's handling
  bool gestureTurned_ = false;   // that gesture changed the page
  Millis guardUntil_ = -1;
  Point guardAt_;
  std::weak_ptr<Clip> pressTarget_;
  std::vector<std::weak_ptr<Clip>> hovered_;  // target and ancestors under the pointer
  std::shared_ptr<Clip> drag_;
  HandlerList<Point> stageRelease_;
  HandlerList<Point, bool> press_;
  HandlerList<KeyEvent&> keyDown_;
  HandlerList<Lifecycle> lifecycle_;
  HandlerList<> frameChanged_;
};

}  // namespace kh

// A clip: the one building block of every page, scene, panel and widget. It has a timeline of frames numbered
// from 1 with optional labels, a script per frame, children placed on spans of frames, a transform, visibility,
// opacity, input switches and pointer handlers armed under a key. The rules of frame entry, jumps and playing
// are the game's contract and live here only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/art.h"
#include "runtime/clock.h"
#include "runtime/geometry.h"
#include "runtime/handler_list.h"
#include "runtime/lifetime.h"

namespace kh {

class Clip;
class Stage;

// A name read as the text before its number and the number at its end: "seen_c12" is ("seen_c", 12).
struct NumberedName {
  std::string_view prefix;
  int number = 0;
};
// The one reader of names with numbers: none when the name does not end in digits or ends in more than
// `maxDigits` (at most 9) of them. The prefix may be empty.
std::optional<NumberedName> splitNumberedName(std::string_view name, std::size_t maxDigits = 9);
// The number at the end of a name (`obj_mc12` gives 12), or 0 when there is none or it has more than `maxDigits`.
int trailingNumber(std::string_view name, std::size_t maxDigits = 9);
// The number after `prefix` when the name is exactly `prefix` and digits ("arw12" after "arw" gives 12), else -1.
int numberAfter(std::string_view name, std::string_view prefix, std::size_t maxDigits = 9);
using ClipPtr = std::shared_ptr<Clip>;

enum class PointerEv { Press, Release, Click, RollOver, RollOut };

struct PointerEvent {
  PointerEv type;
  Clip* target = nullptr;         // the topmost clip under the pointer
  Clip* currentTarget = nullptr;  // the clip whose handler runs
  Point stage;                    // pointer in design coordinates
  bool propagationStopped = false;
  void stopPropagation() { propagationStopped = true; }
};

using PointerHandler = std::function<void(PointerEvent&)>;

// A child that a clip's timeline holds on frames [from, to]; `make` builds it when the timeline enters the span.
struct Placement {
  int from = 1;
  int to = 1;
  std::string name;
  std::function<ClipPtr()> make;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  // The SVG art the child shows on its first frame, so a backend can make it ahead of the span (may be unset).
  std::function<std::vector<ArtPtr>()> art = {};
};

class Clip : public std::enable_shared_from_this<Clip> {
 public:
  explicit Clip(std::string kind = "Clip", int totalFrames = 1);
  virtual ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  // Identity.
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& kind() const { return kind_; }
  void setKind(std::string k) { kind_ = std::move(k); }
  // The number at the end of the name (`obj_mc12` gives 12), or 0.
  int nameNumber() const;

  // Tree.
  Clip* parent() const { return parent_; }
  Stage* stage() const { return stage_; }
  const std::vector<ClipPtr>& children() const { return children_; }
  Clip* child(std::string_view name) const;
  // Instance names joined by dots, looked up from this clip down.
  Clip* find(std::string_view path) const;
  // Depth-first search of the whole subtree for an instance name.
  Clip* findDeep(std::string_view name) const;
  Clip* addChild(ClipPtr c);
  Clip* addChildAt(ClipPtr c, std::size_t index);
  // Detaches a child; it stays alive while anything still holds it.
  ClipPtr removeChild(Clip* c);
  void removeFromParent();
  std::size_t childIndex(const Clip* c) const;
  void setChildIndex(Clip* c, std::size_t index);
  bool isAncestorOf(const Clip* c) const;
  // Path of instance names from the stage root, joined by dots.
  std::string path() const;

  // Timeline.
  int currentFrame() const { return frame_; }
  int totalFrames() const { return totalFrames_; }
  void setTotalFrames(int n);
  void addLabel(int frame, std::string label);
  // Label of the current frame or of the nearest labelled frame before it; empty when none.
  std::string currentLabel() const;
  std::string frameLabel(int frame) const;
  // Frame of a label, or 0.
  int labelFrame(std::string_view label) const;
  const std::map<int, std::string>& labels() const { return labels_; }
  void setFrameScript(int frame, std::function<void()> script);
  void place(Placement p);
  const std::vector<Placement>& placements() const { return placements_; }

  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  bool playing() const { return playing_; }
  // One frame on, then stopped; on the last frame nothing happens.
  void nextFrame();
  void prevFrame();

  // Display.
  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v);
  void setY(double v);
  void setPos(double x, double y);
  void setScaleX(double v);
  void setScaleY(double v);
  void setScale(double v);
  void setRotation(double degrees);
  void setAlpha(double v);
  void setVisible(bool v);
  const ArtPtr& art() const { return art_; }
  void setArt(ArtPtr a);
  // The text of this clip's text field, or of its child text field named `field`; empty when none.
  std::string text() const;
  void setText(const std::string& t);
  TextArt* textField() const;
  // Tells the stage that something drawn changed.
  void markDirty();

  // Geometry.
  Matrix localMatrix() const;
  Matrix stageMatrix() const;
  // Own art and visible children, in this clip's coordinates.
  Rect localBounds() const;
  Rect stageBounds() const;
  // Bounds in the coordinates of `space` (its parent when null).
  Rect boundsIn(const Clip* space) const;
  bool hitTestObject(const Clip& other) const;
  Point localToGlobal(Point p) const { return stageMatrix().apply(p); }
  Point globalToLocal(Point p) const { return stageMatrix().inverted().apply(p); }

  // Input.
  // The one input switch: off turns input off for this clip and everything inside it.
  bool inputEnabled() const { return inputEnabled_; }
  void setInputEnabled(bool on) { inputEnabled_ = on; }
  bool handCursor() const { return handCursor_; }
  void setHandCursor(bool on) { handCursor_ = on; }
  // Arms a handler under a key; arming the same key again replaces it, so it still runs once per event.
  void on(PointerEv ev, const std::string& key, PointerHandler h);
  void off(PointerEv ev, const std::string& key);
  bool armed(PointerEv ev, const std::string& key) const;
  bool hasHandlers(PointerEv ev) const;
  // Whether a tap on the clip itself does something: it shows the hand cursor, or a press or click handler is
  // armed on it. The one rule that the stage, the level check, the magnifier and the random player go by.
  bool takesTaps() const;
  // Moves the clip with the pointer, its origin locked to the pointer.
  void startDrag();
  void stopDrag();
  // Runs every display frame while the clip is on the stage, keyed like pointer handlers.
  void onEnterFrame(const std::string& key, std::function<void()> fn);
  void offEnterFrame(const std::string& key);
  bool hasEnterFrame() const { return !enterFrame_.empty(); }
  // Runs once each time the clip joins the stage's tree.
  void onAddedToStage(std::function<void()> fn) { addedToStage_ = std::move(fn); }

  // Timers owned by this clip: they never fire once the clip is gone or its tree has been shut down.
  std::weak_ptr<const void> life() const { return life_.token(); }
  // A line for the debug log: the stage's while the clip is on one, else standard error.
  void log(const std::string& line) const;

  TimerId setTimeout(Millis ms, std::function<void()> fn);
  TimerId setInterval(Millis ms, std::function<void()> fn);
  void clearTimer(TimerId id);
  // Work deferred to the next turn of the clock (1 ms on): after the script or handler that asks, before the next
  // display frame.
  TimerId nextTurn(std::function<void()> fn) { return setTimeout(kNextTurnMs, std::move(fn)); }
  static constexpr Millis kNextTurnMs = 1;
  // Timed steps on the one clock, owned by this clip: each runs `after` ms after the step before it (the first,
  // `after` ms from now; 0 runs it at once). A step is scheduled before the one before it runs, so timers that a
  // step sets come after the next step at equal times.
  struct Step {
    Millis after;
    std::function<void()> run;
  };
  void runSequence(std::vector<Step> steps);

  // Which display frame created it; a clip does not advance in the frame that made it.
  std::uint64_t bornFrame() const { return bornFrame_; }
  bool constructed() const { return constructed_; }

 private:
  friend class Stage;
  void enterFrame(int frame);
  void construct();
  void attach(Clip* parent);
  void setStageRecursive(Stage* s);
  void updateChildrenFor(int frame);
  void runEnterFrameHandlers();
  void dispatch(PointerEvent& e);
  // Stops timelines, kills owned timers and disarms handlers, here and below.
  void shutDownTree();
  // Highest index a new child may take (below the stage's overlay on the root).
  std::size_t topIndexLimit() const;

  std::string kind_;
  std::string name_;
  int totalFrames_;
  int frame_ = 1;
  bool playing_ = true;
  bool constructed_ = false;
  std::uint64_t entrySerial_ = 0;
  std::uint64_t bornFrame_ = 0;
  std::map<int, std::string> labels_;
  std::map<int, std::function<void()>> scripts_;
  std::vector<Placement> placements_;
  // For each child: the placement it came from, or -1 for a child added by code.
  std::vector<ClipPtr> children_;
  std::vector<int> childPlacement_;
  Clip* parent_ = nullptr;
  Stage* stage_ = nullptr;

  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  ArtPtr art_;

  bool inputEnabled_ = true;
  bool handCursor_ = false;
  std::map<PointerEv, HandlerList<PointerEvent&>> handlers_;
  HandlerList<> enterFrame_;
  std::function<void()> addedToStage_;
  Lifetime life_;
};

}  // namespace kh

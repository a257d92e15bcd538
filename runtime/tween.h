// Property tweens: a clip property moves from its value at the start to an end value over a duration, updated
// each display frame from the clock, landing exactly on the end value before its completion runs once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/clock.h"

namespace kh {

class Clip;

enum class TweenProp { X, Y, ScaleX, ScaleY, Alpha, Rotation };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

double applyEase(Ease e, double t);
double getProp(const Clip& c, TweenProp p);
void setProp(Clip& c, TweenProp p, double v);

class Tweens {
 public:
  explicit Tweens(Clock& clock) : clock_(clock) {}
  // Starts a tween of `target`'s property to `to` over `ms`; a tween already running on the same clip and
  // property is replaced. Returns an id usable with cancel().
  TimerId start(const std::shared_ptr<Clip>& target, TweenProp prop, double to, Millis ms, Ease ease = Ease::Linear,
                std::function<void()> done = {});
  // Takes the properties (together) through `values` in turn, `stepMs` to each: a shake, a pulse. A later tween of
  // one of those properties replaces the rest of the chain.
  void chain(const std::shared_ptr<Clip>& target, std::vector<TweenProp> props, std::vector<double> values,
             Millis stepMs, Ease ease = Ease::InOutQuad);
  void cancel(TimerId id);
  // Cancels every tween whose target is `c` or inside it.
  void cancelWithin(const Clip* c);
  // Moves every running tween to the clock's time.
  void update();
  bool empty() const { return running_.empty(); }

 private:
  struct Running {
    std::weak_ptr<Clip> target;
    TweenProp prop;
    double from, to;
    Millis start, duration;
    Ease ease;
    TimerId endTimer;
  };
  Clock& clock_;
  std::map<TimerId, Running> running_;
};

}  // namespace kh

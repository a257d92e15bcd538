/*
 * Moves clip properties over time, each tween being an entry in running_ paired with a clock
 * timer. update() sets the eased values in between and has to be called repeatedly for motion to
 * show, while the timer sets the exact end value, drops the entry and runs the callback. Both hold
 * the clip weakly, so a tween does not keep its target alive.
 */
#include "runtime/tween.h"

#include <algorithm>

#include "runtime/clip.h"

namespace kh {

double applyEase(Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutBack: {
      const double s = 1.70158;
      double u = t - 1;
      // Goes past the target before settling: t = 0.5 gives about 1.088, and t = 1 gives exactly
      // 1.
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

double getProp(const Clip& c, TweenProp p) {
  switch (p) {
    case TweenProp::X:
      return c.x();
    case TweenProp::Y:
      return c.y();
    case TweenProp::ScaleX:
      return c.scaleX();
    case TweenProp::ScaleY:
      return c.scaleY();
    case TweenProp::Alpha:
      return c.alpha();
    case TweenProp::Rotation:
      return c.rotation();
  }
  return 0;
}

void setProp(Clip& c, TweenProp p, double v) {
  switch (p) {
    case TweenProp::X:
      return c.setX(v);
    case TweenProp::Y:
      return c.setY(v);
    case TweenProp::ScaleX:
      return c.setScaleX(v);
    case TweenProp::ScaleY:
      return c.setScaleY(v);
    case TweenProp::Alpha:
      return c.setAlpha(v);
    case TweenProp::Rotation:
      return c.setRotation(v);
  }
}

void Tweens::chain(const std::shared_ptr<Clip>& target, std::vector<TweenProp> props, std::vector<double> values,
                   Millis stepMs, Ease ease) {
  struct Chain {
    std::weak_ptr<Clip> target;
    std::vector<TweenProp> props;
    std::vector<double> values;
    Millis stepMs;
    Ease ease;
    static void step(Tweens& tweens, std::shared_ptr<const Chain> c, std::size_t at) {
      auto t = c->target.lock();
      if (!t || at >= c->values.size() || c->props.empty()) return;
      // All properties of a step head for the same value, and only the last one's landing starts
      // the next step. Cancelling or replacing that last tween therefore ends the chain.
      for (std::size_t i = 0; i + 1 < c->props.size(); ++i)
        tweens.start(t, c->props[i], c->values[at], c->stepMs, c->ease);
      tweens.start(t, c->props.back(), c->values[at], c->stepMs, c->ease,
                   [&tweens, c, at] { step(tweens, c, at + 1); });
    }
  };
  Chain::step(*this, std::make_shared<const Chain>(Chain{target, std::move(props), std::move(values), stepMs, ease}),
              0);
}

TimerId Tweens::start(const std::shared_ptr<Clip>& target, TweenProp prop, double to, Millis ms, Ease ease,
                      std::function<void()> done) {
  // One tween per clip and property: a new one replaces the old, whose callback then never runs.
  for (auto it = running_.begin(); it != running_.end();) {
    if (it->second.target.lock() == target && it->second.prop == prop) {
      clock_.cancel(it->second.endTimer);
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  // The id of a tween is the id of the timer that lands it.
  auto slot = std::make_shared<TimerId>(0);
  std::weak_ptr<Clip> weak = target;
  TimerId id = clock_.after(
      std::max<Millis>(ms, 0),
      [this, slot, weak, prop, to, done = std::move(done)] {
        // Erased before done() runs, so the callback can start a new tween on the same property
        // without meeting this one.
        running_.erase(*slot);
        auto c = weak.lock();
        if (!c) return;
        setProp(*c, prop, to);
        if (done) done();
      },
      target->life());
  *slot = id;
  // The start value is read now, so a replacement continues from wherever the old tween had
  // brought the clip.
  running_.emplace(id, Running{weak, prop, getProp(*target, prop), to, clock_.now(), std::max<Millis>(ms, 0), ease, id});
  return id;
}

void Tweens::cancel(TimerId id) {
  auto it = running_.find(id);
  // An id that has already landed or been cancelled is ignored.
  if (it == running_.end()) return;
  clock_.cancel(id);
  running_.erase(it);
}

void Tweens::cancelWithin(const Clip* c) {
  for (auto it = running_.begin(); it != running_.end();) {
    auto t = it->second.target.lock();
    // Entries whose clip is gone are swept out here as well.
    if (!t || t.get() == c || c->isAncestorOf(t.get())) {
      clock_.cancel(it->first);
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
}

void Tweens::update() {
  // Works on copies that also hold the clips, so the loop that calls setters does not iterate
  // running_.
  std::vector<std::pair<std::shared_ptr<Clip>, Running>> live;
  for (auto& [id, r] : running_)
    if (auto c = r.target.lock()) live.emplace_back(c, r);
  for (auto& [c, r] : live) {
    // A zero duration counts as finished, which avoids dividing by zero. From 10 to 30 over 400
    // ms, 100 ms in gives t = 0.25: 15 with Linear, 11.25 with InQuad.
    double t = r.duration > 0 ? static_cast<double>(clock_.now() - r.start) / static_cast<double>(r.duration) : 1;
    if (t >= 1) continue;  // the landing timer sets the exact end value
    setProp(*c, r.prop, r.from + (r.to - r.from) * applyEase(r.ease, t));
  }
}

}  // namespace kh

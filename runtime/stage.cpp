/*
 * Runs the display tree on two feeds, time and input. Time enters through advance or runFrames,
 * which bring the clock to the next frame time and then call displayFrame. Pointer input is
 * hit-tested and sent from the clip found up through its parents; a press leaves behind its target
 * and a page-turn mark, which the matching release reads. Handlers may remove or destroy clips, so
 * code that calls them holds weak pointers and checks that a clip is still on this stage.
 */
#include "runtime/stage.h"

#include <algorithm>

namespace kh {

Stage::Stage() : root_(std::make_shared<Clip>("Stage")) {
  // The root has no parent to take a stage from; without this link dispatchTo would skip it.
  root_->stage_ = this;
  root_->constructed_ = true;
  root_->playing_ = false;
  overlay_ = std::make_shared<Clip>("Overlay");
  overlay_->setName("platformOverlay");
  root_->addChild(overlay_);
}

Stage::~Stage() {
  root_->shutDownTree();
  // Clips held elsewhere can outlive the stage, so their raw link to it is cleared.
  root_->setStageRecursive(nullptr);
}

void Stage::prepareArt(std::vector<ArtPtr> art, std::function<void()> ready) {
  if (preparer_)
    preparer_(std::move(art), std::move(ready));
  else if (ready)
    ready();
}

void Stage::log(const std::string& line) {
  if (logSink_) logSink_(line);
}

Millis Stage::nextFrameTime() const {
  // Frame k is due at ceil(k * 1000 / 30) ms.
  auto k = static_cast<Millis>(frameCount_ + 1);
  // Worked out from the frame count, so rounding does not add up: frames fall at 34, 67 and 100
  // ms.
  return (k * 1000 + kFrameRate - 1) / kFrameRate;
}

void Stage::advance(Millis ms) {
  Millis end = clock_.now() + std::max<Millis>(ms, 0);
  while (nextFrameTime() <= end) {
    clock_.runUntil(nextFrameTime());
    displayFrame();
  }
  clock_.runUntil(end);
}

void Stage::runFrames(int n) {
  for (int i = 0; i < n; ++i) {
    clock_.runUntil(std::max(clock_.now(), nextFrameTime()));
    displayFrame();
  }
}

void Stage::collect(Clip& c, std::vector<std::weak_ptr<Clip>>& playing,
                    std::vector<std::weak_ptr<Clip>>& framed) {
  if (c.playing_ && c.totalFrames_ > 1) playing.push_back(c.weak_from_this());
  if (!c.enterFrame_.empty()) framed.push_back(c.weak_from_this());
  for (auto& k : c.children_) collect(*k, playing, framed);
}

void Stage::displayFrame() {
  ++frameCount_;
  inDisplayFrame_ = true;
  std::vector<std::weak_ptr<Clip>> playing, framed;
  // Both lists are taken before anything runs, so a clip added, or given its first frame handler,
  // while timelines advance waits for the next frame.
  collect(*root_, playing, framed);
  for (auto& w : playing) {
    auto c = w.lock();
    // An earlier clip's frame may have stopped, removed or destroyed this one. The birth test lets
    // a new clip show its first frame: made after frame 5, it has birth frame 6, is skipped in
    // frame 6 and moves in frame 7.
    if (!c || c->stage_ != this || !c->playing_ || c->bornFrame_ >= frameCount_) continue;
    c->enterFrame(c->frame_ >= c->totalFrames_ ? 1 : c->frame_ + 1);
  }
  for (auto& w : framed) {
    auto c = w.lock();
    if (c && c->stage_ == this) c->runEnterFrameHandlers();
  }
  tweens_.update();
  // Cleared before the posted work, so birthFrame() gives clips made there the next frame's
  // number.
  inDisplayFrame_ = false;
  clock_.drainPosted();
  if (!dirty_) return;
  frameChanged_.run();
}

void Stage::onFrameChanged(const std::string& key, std::function<void()> fn) { frameChanged_.arm(key, std::move(fn)); }

void Stage::offFrameChanged(const std::string& key) { frameChanged_.disarm(key); }

static Clip* hitIn(Clip& c, const Matrix& parentM, Point p) {
  if (!c.visible() || !c.inputEnabled()) return nullptr;
  Matrix m = parentM * c.localMatrix();
  const auto& kids = c.children();
  // Later children lie on top, so the search starts from the last.
  for (std::size_t i = kids.size(); i-- > 0;)
    if (Clip* r = hitIn(*kids[i], m, p)) return r;
  if (c.art() && c.art()->bounds().contains(m.inverted().apply(p))) return &c;
  return nullptr;
}

Clip* Stage::hitTest(Point p) const {
  Clip* r = hitIn(*root_, Matrix{}, p);
  return r == root_.get() ? nullptr : r;
}

namespace {

bool tappable(Clip* c) {
  for (; c; c = c->parent())
    if (c->takesTaps()) return true;
  return false;
}

}  // namespace

bool Stage::wantsHandCursor() const { return tappable(hitTest(pointer_)); }

void Stage::dispatchTo(Clip* target, PointerEv ev, Point p) {
  if (!target) return;
  std::vector<std::weak_ptr<Clip>> chain;
  // The path is fixed before any handler runs; a clip taken off the stage meanwhile is passed over
  // and the walk goes on.
  for (Clip* c = target; c; c = c->parent()) chain.push_back(c->weak_from_this());
  auto keep = target->shared_from_this();
  PointerEvent e{ev, target, target, p};
  for (auto& w : chain) {
    auto c = w.lock();
    if (!c || c->stage_ != this) continue;
    c->dispatch(e);
    if (e.propagationStopped) break;
  }
}

void Stage::updateHover() {
  std::vector<std::weak_ptr<Clip>> now;
  for (Clip* c = hitTest(pointer_); c; c = c->parent()) now.push_back(c->weak_from_this());
  auto contains = [](const std::vector<std::weak_ptr<Clip>>& v, const std::shared_ptr<Clip>& c) {
    return std::any_of(v.begin(), v.end(), [&](auto& w) { return w.lock() == c; });
  };
  auto before = std::move(hovered_);
  // Stored before dispatch, so a handler that moves the pointer compares with the new state. Going
  // from button A to its sibling B in one panel, A gets RollOut and B RollOver, while the panel,
  // in both lists, gets neither.
  hovered_ = now;
  for (auto& w : before) {
    auto c = w.lock();
    if (c && c->stage_ == this && !contains(now, c)) {
      PointerEvent e{PointerEv::RollOut, c.get(), c.get(), pointer_};
      c->dispatch(e);
    }
  }
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    auto c = it->lock();
    if (c && c->stage_ == this && !contains(before, c)) {
      PointerEvent e{PointerEv::RollOver, c.get(), c.get(), pointer_};
      c->dispatch(e);
    }
  }
}

void Stage::pageChanged() {
  if (inGesture_) gestureTurned_ = true;
}

bool Stage::continuesTurnedGesture(Point p) const {
  double dx = p.x - guardAt_.x, dy = p.y - guardAt_.y;
  // Squared distances are compared: an offset of (20, 10) gives 500, within 576, while (20, 20)
  // gives 800 and is a new gesture.
  return now() <= guardUntil_ && dx * dx + dy * dy <= kDoubleClickSlop * kDoubleClickSlop;
}

void Stage::pointerDown(Point p) {
  pointer_ = p;
  pointerDown_ = true;
  guardUntil_ = -1;
  inGesture_ = true;
  gestureTurned_ = false;
  updateHover();
  Clip* t = hitTest(p);
  pressTarget_ = t ? t->weak_from_this() : std::weak_ptr<Clip>{};
  // Read before dispatch, since a Press handler may destroy the clip.
  bool tap = tappable(t);
  dispatchTo(t, PointerEv::Press, p);
  press_.run(p, tap);
}

void Stage::onPress(const std::string& key, std::function<void(Point, bool)> fn) { press_.arm(key, std::move(fn)); }

void Stage::offPress(const std::string& key) { press_.disarm(key); }

void Stage::pointerMove(Point p) {
  pointer_ = p;
  if (drag_ && drag_->parent()) {
    Point local = drag_->parent()->globalToLocal(p);
    drag_->setPos(local.x, local.y);
  }
  updateHover();
}

void Stage::pointerUp(Point p) {
  pointerMove(p);
  pointerDown_ = false;
  struct GestureEnd {
    Stage& s;
    Point at;
    // Runs on every return path, after any Click, so a page turned by the click also sets the
    // guard.
    ~GestureEnd() {
      if (s.inGesture_ && s.gestureTurned_) {
        s.guardUntil_ = s.now() + kDoubleClickMs;
        s.guardAt_ = at;
      }
      s.inGesture_ = s.gestureTurned_ = false;
    }
  } end{*this, p};
  Clip* t = hitTest(p);
  std::weak_ptr<Clip> releaseTarget = t ? t->weak_from_this() : std::weak_ptr<Clip>{};
  dispatchTo(t, PointerEv::Release, p);
  stageRelease_.run(p);
  // A click goes to the deepest clip that holds both the press and the release, and bubbles from there.
  auto pressed = pressTarget_.lock();
  auto released = releaseTarget.lock();
  pressTarget_.reset();
  if (!pressed || !released || pressed->stage_ != this || released->stage_ != this) return;
  // Pressing a button's icon and releasing on its label clicks the button, their nearest common
  // ancestor. Unrelated clips meet only at the root, which gets no click.
  for (Clip* c = released.get(); c; c = c->parent()) {
    if (c == pressed.get() || c->isAncestorOf(pressed.get())) {
      if (c != root_.get()) dispatchTo(c, PointerEv::Click, p);
      return;
    }
  }
}

void Stage::onStageRelease(const std::string& key, std::function<void(Point)> fn) {
  stageRelease_.arm(key, std::move(fn));
}
void Stage::offStageRelease(const std::string& key) { stageRelease_.disarm(key); }

void Stage::startDrag(Clip* c) {
  // Replaces any drag in progress. Releasing the pointer does not end it; stopDrag does.
  drag_ = c->shared_from_this();
  if (c->parent()) {
    Point local = c->parent()->globalToLocal(pointer_);
    c->setPos(local.x, local.y);
  }
}

void Stage::stopDrag(Clip* c) {
  if (drag_.get() == c) drag_.reset();
}

void Stage::forgetClip(Clip* c) {
  if (drag_.get() == c) drag_.reset();
}

void Stage::onKeyDown(const std::string& key, std::function<void(KeyEvent&)> fn) { keyDown_.arm(key, std::move(fn)); }
void Stage::offKeyDown(const std::string& key) { keyDown_.disarm(key); }

bool Stage::keyDown(Key k) {
  KeyEvent e{k};
  keyDown_.run(e);
  if (k == Key::Back && !e.defaultPrevented) platform().exit();
  return e.defaultPrevented;
}

void Stage::onLifecycle(const std::string& key, std::function<void(Lifecycle)> fn) {
  lifecycle_.arm(key, std::move(fn));
}
void Stage::offLifecycle(const std::string& key) { lifecycle_.disarm(key); }

void Stage::lifecycle(Lifecycle ev) {
  lifecycle_.run(ev);
}

void Stage::shutDown(Clip& subtree) {
  tweens_.cancelWithin(&subtree);
  subtree.shutDownTree();
  // drag_ shares ownership, so a drag left set would keep the clip alive and let pointerMove go on
  // moving it.
  if (drag_ && (drag_.get() == &subtree || subtree.isAncestorOf(drag_.get()))) drag_.reset();
}

}  // namespace kh

/*
 * Builds and runs a tree of timeline clips. Adding a clip passes it the parent's stage, and the
 * first time also enters its frame 1, which builds that frame's placed children the same way and
 * then runs the frame script. Scripts and callbacks may jump, remove or re-add clips midway, so
 * the code rechecks an entry serial, weak pointers or the stage after running them. Parents own
 * children through shared pointers; the parent and stage links back are raw. `children_` and
 * `childPlacement_` run in parallel, so each insert or erase must touch both at the same index.
 */
#include "runtime/clip.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "runtime/stage.h"

namespace kh {

// The stage root keeps its overlay layer on top: nothing is placed above it.
static const Clip* overlayOf(const Clip* c) {
  Stage* s = c->stage();
  return s && c == &s->root() && !c->children().empty() ? &s->overlay() : nullptr;
}

// Inserting at the overlay's own index pushes the overlay up by one: with [a, b, overlay] the
// limit is 2 and a new child lands just below it. When the overlay is not among the children,
// `childIndex` gives the child count, which sets no limit.
std::size_t Clip::topIndexLimit() const {
  const Clip* top = overlayOf(this);
  if (!top) return children_.size();
  std::size_t i = childIndex(top);
  return i;
}

// At least one frame, so the clamps to [1, totalFrames_] have a valid range.
Clip::Clip(std::string kind, int totalFrames) : kind_(std::move(kind)), totalFrames_(std::max(1, totalFrames)) {}

// Something else may still hold a child, so its raw link to this clip is cleared.
Clip::~Clip() {
  for (auto& c : children_) c->parent_ = nullptr;
}

// Walks back from the end over the digits: "seen_c12" stops at index 6, giving "seen_c" and 12.
// The prefix is a view into `name`, so it is valid only as long as the caller's text.
std::optional<NumberedName> splitNumberedName(std::string_view name, std::size_t maxDigits) {
  std::size_t i = name.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
  // Too many digits refuse the whole name instead of keeping the last few. Nine digits at most
  // keep the number within an int.
  if (i == name.size() || name.size() - i > std::min<std::size_t>(maxDigits, 9)) return std::nullopt;
  int n = 0;
  for (std::size_t k = i; k < name.size(); ++k) n = n * 10 + (name[k] - '0');
  return NumberedName{name.substr(0, i), n};
}

int trailingNumber(std::string_view name, std::size_t maxDigits) {
  auto split = splitNumberedName(name, maxDigits);
  return split ? split->number : 0;
}

// A mismatch is -1 because 0 is a real result: "arw0" after "arw" gives 0. "arw2_12" does not
// match "arw", since its prefix is "arw2_".
int numberAfter(std::string_view name, std::string_view prefix, std::size_t maxDigits) {
  auto split = splitNumberedName(name, maxDigits);
  return split && split->prefix == prefix ? split->number : -1;
}

int Clip::nameNumber() const { return trailingNumber(name_); }

// With equal names the lowest in the stacking order wins.
Clip* Clip::child(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Takes one name per dot and stops at the first that is missing. An empty path gives null, not
// this clip.
Clip* Clip::find(std::string_view path) const {
  const Clip* at = this;
  while (at && !path.empty()) {
    std::size_t dot = path.find('.');
    at = at->child(path.substr(0, dot));
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  }
  return const_cast<Clip*>(at == this ? nullptr : at);
}

// Each child's subtree is searched before its next sibling, so a deep match in an early child
// beats a direct child further on.
Clip* Clip::findDeep(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Clip* r = c->findDeep(name)) return r;
  }
  return nullptr;
}

Clip* Clip::addChild(ClipPtr c) { return addChildAt(std::move(c), children_.size()); }

Clip* Clip::addChildAt(ClipPtr c, std::size_t index) {
  // Adding a clip to itself or to one of its descendants would close a loop of owners and parents.
  if (!c || c.get() == this || c->isAncestorOf(this)) return nullptr;
  // A clip that is already a child only changes its place; it is not attached again.
  if (c->parent_ == this) {
    setChildIndex(c.get(), index);
    return c.get();
  }
  // Leaving the old parent also takes the clip off its stage, so a move within one stage counts as
  // joining anew. The index is limited only afterwards.
  if (c->parent_) c->parent_->removeChild(c.get());
  index = std::min(index, children_.size());
  index = std::min(index, topIndexLimit());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), c);
  // -1 marks a child added by code, which the timeline leaves alone when frames change.
  childPlacement_.insert(childPlacement_.begin() + static_cast<std::ptrdiff_t>(index), -1);
  c->attach(this);
  return c.get();
}

void Clip::attach(Clip* parent) {
  parent_ = parent;
  bool wasStaged = stage_ != nullptr;
  // The stage comes before construction, so the scripts of frame 1 can already use its clock and
  // log.
  setStageRecursive(parent->stage_);
  markDirty();
  // Construction runs scripts that may drop the last reference to this clip, so only the weak
  // pointer is consulted before members are read again.
  std::weak_ptr<Clip> self = weak_from_this();
  if (!constructed_) construct();
  auto me = self.lock();
  if (!me || !stage_ || wasStaged) return;
  // Tell the subtree it joined the stage, after its first frame was built.
  std::vector<std::weak_ptr<Clip>> joined;
  // Callbacks are collected first because they may change the child lists being walked. Weak
  // pointers let a callback destroy a clip that is still waiting for its turn.
  std::function<void(Clip&)> gather = [&](Clip& c) {
    if (c.addedToStage_) joined.push_back(c.weak_from_this());
    for (auto& k : c.children_) gather(*k);
  };
  gather(*this);
  for (auto& w : joined)
    if (auto c = w.lock(); c && c->stage_ && c->addedToStage_) c->addedToStage_();
}

void Clip::setStageRecursive(Stage* s) {
  if (stage_ == s) return;
  // The stage is told while `stage_` still points to it; each clip below does the same as the call
  // descends.
  if (stage_ && !s) stage_->forgetClip(this);
  stage_ = s;
  for (auto& c : children_) c->setStageRecursive(s);
}

ClipPtr Clip::removeChild(Clip* c) {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() != c) continue;
    // Holds the child through the erase, which may drop the tree's last reference. A caller that
    // ignores the result may thereby destroy the clip.
    ClipPtr keep = children_[i];
    markDirty();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    childPlacement_.erase(childPlacement_.begin() + static_cast<std::ptrdiff_t>(i));
    keep->parent_ = nullptr;
    keep->setStageRecursive(nullptr);
    return keep;
  }
  return nullptr;
}

void Clip::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

// Gives the child count when `c` is not a child, so callers must compare before indexing.
std::size_t Clip::childIndex(const Clip* c) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == c) return i;
  return children_.size();
}

// The index counts after the child is taken out: in [a, b, c], moving a to 2 gives [b, c, a]. On a
// root [a, b, overlay] the same move gives [b, a, overlay]. The placement number travels along, so
// the timeline still recognises the child.
void Clip::setChildIndex(Clip* c, std::size_t index) {
  std::size_t from = childIndex(c);
  if (from == children_.size()) return;
  ClipPtr keep = children_[from];
  int placement = childPlacement_[from];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
  childPlacement_.erase(childPlacement_.begin() + static_cast<std::ptrdiff_t>(from));
  index = std::min(index, children_.size());
  if (keep.get() != overlayOf(this)) index = std::min(index, topIndexLimit());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  childPlacement_.insert(childPlacement_.begin() + static_cast<std::ptrdiff_t>(index), placement);
  markDirty();
}

bool Clip::isAncestorOf(const Clip* c) const {
  for (const Clip* p = c ? c->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

// The topmost clip's name is left out, so a button in a page under the root reads "page.button",
// which the root's `find` accepts. A clip without a parent gives its own name.
std::string Clip::path() const {
  if (!parent_) return name_;
  std::string up = parent_->parent_ ? parent_->path() : std::string{};
  return up.empty() ? name_ : up + "." + name_;
}

void Clip::setTotalFrames(int n) { totalFrames_ = std::max(1, n); }

void Clip::addLabel(int frame, std::string label) { labels_[frame] = std::move(label); }

// Steps back from the first label after the current frame: with labels at 1 and 10, frame 7 gives
// the first and frame 10 the second.
std::string Clip::currentLabel() const {
  auto it = labels_.upper_bound(frame_);
  if (it == labels_.begin()) return {};
  return std::prev(it)->second;
}

std::string Clip::frameLabel(int frame) const {
  auto it = labels_.find(frame);
  return it == labels_.end() ? std::string{} : it->second;
}

// Searches in frame order, so a label used twice gives its lowest frame.
int Clip::labelFrame(std::string_view label) const {
  for (auto& [f, l] : labels_)
    if (l == label) return f;
  return 0;
}

void Clip::setFrameScript(int frame, std::function<void()> script) {
  if (script)
    scripts_[frame] = std::move(script);
  else
    scripts_.erase(frame);
}

// Spans are forced to start at 1 or later and to end no earlier than they start. The position in
// `placements_` is the number kept in `childPlacement_` and also sets the stacking. The child
// appears at the next frame entry.
void Clip::place(Placement p) {
  p.from = std::max(1, p.from);
  p.to = std::max(p.from, p.to);
  placements_.push_back(std::move(p));
}

void Clip::gotoAndStop(int frame) {
  // Set before the frame is entered, so a frame script that calls `play` has the last word.
  playing_ = false;
  frame = std::clamp(frame, 1, totalFrames_);
  // A jump to the current frame neither rebuilds children nor runs the script again.
  if (frame == frame_ && constructed_) return;
  enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
  playing_ = true;
  frame = std::clamp(frame, 1, totalFrames_);
  if (frame == frame_ && constructed_) return;
  enterFrame(frame);
}

void Clip::log(const std::string& line) const {
  if (stage_)
    stage_->log(line);
  else
    std::cerr << line << "\n";
}

void Clip::gotoAndStop(std::string_view label) {
  // 0 means no such label; the jump is then logged and the clip keeps its frame and playing state.
  if (int f = labelFrame(label)) return gotoAndStop(f);
  log("no label \"" + std::string(label) + "\" in " + path());
}

void Clip::gotoAndPlay(std::string_view label) {
  if (int f = labelFrame(label)) return gotoAndPlay(f);
  log("no label \"" + std::string(label) + "\" in " + path());
}

void Clip::nextFrame() {
  if (frame_ >= totalFrames_) return;
  playing_ = false;
  enterFrame(frame_ + 1);
}

void Clip::prevFrame() {
  if (frame_ <= 1) return;
  playing_ = false;
  enterFrame(frame_ - 1);
}

void Clip::construct() {
  // Set before entering, so a frame 1 script that jumps to frame 1 does nothing instead of
  // entering it again without end.
  constructed_ = true;
  bornFrame_ = stage_ ? stage_->birthFrame() : 0;
  enterFrame(1);
}

void Clip::enterFrame(int frame) {
  // Every entry takes a new serial; a changed serial after running other code means a later jump
  // has taken over.
  std::uint64_t entry = ++entrySerial_;
  frame_ = frame;
  markDirty();
  updateChildrenFor(frame);
  // A script run while building the children may have jumped this clip elsewhere; that jump wins.
  if (entry != entrySerial_) return;
  auto it = scripts_.find(frame);
  if (it == scripts_.end()) return;
  // The script may remove this clip or replace its own entry in `scripts_`, so both the clip and a
  // copy of the function are held while it runs.
  auto keepAlive = shared_from_this();
  auto script = it->second;
  script();
}

void Clip::updateChildrenFor(int frame) {
  std::uint64_t entry = entrySerial_;
  // Goes backwards so that a removal does not shift the indexes still to be visited.
  for (std::size_t i = children_.size(); i-- > 0;) {
    int p = childPlacement_[i];
    if (p >= 0 && (frame < placements_[p].from || frame > placements_[p].to)) removeChild(children_[i].get());
  }
  for (int p = 0; p < static_cast<int>(placements_.size()); ++p) {
    const Placement& pl = placements_[p];
    if (frame < pl.from || frame > pl.to) continue;
    // A child whose span covers both the old and new frame stays as it is, with its own timeline
    // and changes kept.
    if (std::find(childPlacement_.begin(), childPlacement_.end(), p) != childPlacement_.end()) continue;
    ClipPtr c = pl.make ? pl.make() : nullptr;
    if (!c) continue;
    // Fields are set directly since `attach` marks the stage dirty. An unnamed placement keeps the
    // name `make` gave.
    if (!pl.name.empty()) c->name_ = pl.name;
    c->x_ = pl.x;
    c->y_ = pl.y;
    c->scaleX_ = pl.scaleX;
    c->scaleY_ = pl.scaleY;
    c->rotation_ = pl.rotation;
    c->alpha_ = pl.alpha;
    c->visible_ = pl.visible;
    // Stacking: above every child from an earlier placement.
    std::size_t at = 0;
    // Children added by code are passed over: with placements [0, -1, 2], number 1 goes in at
    // index 1, giving [0, 1, -1, 2].
    for (std::size_t i = 0; i < childPlacement_.size(); ++i)
      if (childPlacement_[i] >= 0 && childPlacement_[i] < p) at = i + 1;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), c);
    childPlacement_.insert(childPlacement_.begin() + static_cast<std::ptrdiff_t>(at), p);
    c->attach(this);
    // Attaching runs the child's scripts, which may jump this clip; the rest of this frame's
    // children would then be out of date.
    if (entry != entrySerial_) return;
  }
}

void Clip::setX(double v) {
  if (v != x_) x_ = v, markDirty();
}
void Clip::setY(double v) {
  if (v != y_) y_ = v, markDirty();
}
void Clip::setPos(double x, double y) {
  setX(x);
  setY(y);
}
void Clip::setScaleX(double v) {
  if (v != scaleX_) scaleX_ = v, markDirty();
}
void Clip::setScaleY(double v) {
  if (v != scaleY_) scaleY_ = v, markDirty();
}
void Clip::setScale(double v) {
  setScaleX(v);
  setScaleY(v);
}
void Clip::setRotation(double d) {
  if (d != rotation_) rotation_ = d, markDirty();
}
void Clip::setAlpha(double v) {
  // Clamped before the comparison, so 1.5 on an opaque clip is no change and causes no redraw.
  v = std::clamp(v, 0.0, 1.0);
  if (v != alpha_) alpha_ = v, markDirty();
}
void Clip::setVisible(bool v) {
  if (v != visible_) visible_ = v, markDirty();
}
void Clip::setArt(ArtPtr a) {
  art_ = std::move(a);
  markDirty();
}

TextArt* Clip::textField() const {
  return art_ && art_->kind() == Art::Kind::Text ? static_cast<TextArt*>(art_.get()) : nullptr;
}

std::string Clip::text() const {
  auto* t = textField();
  return t ? t->text() : std::string{};
}

void Clip::setText(const std::string& t) {
  if (auto* f = textField()) {
    if (f->text() != t) {
      f->setText(t);
      markDirty();
    }
  } else if (stage_) {
    stage_->log("setText on a clip without a text field: " + path());
  }
}

void Clip::markDirty() {
  if (stage_) stage_->markDirty();
}

Matrix Clip::localMatrix() const {
  // Unturned (most clips): the same matrix without the sine and cosine of 0.
  if (rotation_ == 0) return {scaleX_, 0, 0, scaleY_, x_, y_};
  // A point is scaled first, then turned, then moved, so scale and rotation act about the clip's
  // origin.
  return Matrix::translate(x_, y_) * Matrix::rotate(rotation_) * Matrix::scale(scaleX_, scaleY_);
}

Matrix Clip::stageMatrix() const {
  Matrix m = localMatrix();
  for (const Clip* p = parent_; p && p->parent_; p = p->parent_) m = p->localMatrix() * m;
  if (parent_ && !parent_->parent_) m = parent_->localMatrix() * m;
  return m;
}

Rect Clip::localBounds() const {
  // Hidden children are left out, but this clip's own visibility is not considered.
  Rect r = art_ ? art_->bounds() : Rect{};
  for (auto& c : children_)
    if (c->visible_) r = r.united(c->localMatrix().apply(c->localBounds()));
  return r;
}

Rect Clip::stageBounds() const { return stageMatrix().apply(localBounds()); }

Rect Clip::boundsIn(const Clip* space) const {
  if (!space) space = parent_;
  if (!space) return localBounds();
  return (space->stageMatrix().inverted() * stageMatrix()).apply(localBounds());
}

bool Clip::hitTestObject(const Clip& other) const { return stageBounds().intersects(other.stageBounds()); }

void Clip::on(PointerEv ev, const std::string& key, PointerHandler h) { handlers_[ev].arm(key, std::move(h)); }

void Clip::off(PointerEv ev, const std::string& key) {
  auto it = handlers_.find(ev);
  if (it != handlers_.end()) it->second.disarm(key);
}

bool Clip::armed(PointerEv ev, const std::string& key) const {
  auto it = handlers_.find(ev);
  return it != handlers_.end() && it->second.armed(key);
}

bool Clip::hasHandlers(PointerEv ev) const {
  auto it = handlers_.find(ev);
  return it != handlers_.end() && !it->second.empty();
}

bool Clip::takesTaps() const {
  return handCursor_ || hasHandlers(PointerEv::Press) || hasHandlers(PointerEv::Click);
}

void Clip::dispatch(PointerEvent& e) {
  auto it = handlers_.find(e.type);
  if (it == handlers_.end()) return;
  Stage* s = stage_;
  e.currentTarget = this;
  // A handler may remove this clip (a hotspot replaces its scene): the others then run no more.
  it->second.runWhile([this, s] { return s && stage_ == s; }, e);
}

void Clip::startDrag() {
  if (stage_) stage_->startDrag(this);
}

void Clip::stopDrag() {
  if (stage_) stage_->stopDrag(this);
}

void Clip::onEnterFrame(const std::string& key, std::function<void()> fn) { enterFrame_.arm(key, std::move(fn)); }

void Clip::offEnterFrame(const std::string& key) { enterFrame_.disarm(key); }

void Clip::runEnterFrameHandlers() {
  Stage* s = stage_;
  enterFrame_.runWhile([this, s] { return s && stage_ == s; });
}

TimerId Clip::setTimeout(Millis ms, std::function<void()> fn) {
  // Timer ids start at 1, so 0 tells the caller that nothing was scheduled.
  if (!stage_) return 0;
  return stage_->clock().after(ms, std::move(fn), life());
}

TimerId Clip::setInterval(Millis ms, std::function<void()> fn) {
  if (!stage_) return 0;
  return stage_->clock().every(ms, std::move(fn), life());
}

void Clip::clearTimer(TimerId id) {
  if (stage_) stage_->clock().cancel(id);
}

namespace {

// Runs step i now, having scheduled the step after it.
void runStep(Clip& owner, std::shared_ptr<std::vector<Clip::Step>> steps, std::size_t i) {
  bool more = i + 1 < steps->size();
  Millis after = more ? (*steps)[i + 1].after : 0;
  // The shared vector outlives `runSequence`, and the timer belongs to `owner`, so the reference
  // is not used after the clip is gone.
  if (more && after > 0) owner.setTimeout(after, [&owner, steps, i] { runStep(owner, steps, i + 1); });
  (*steps)[i].run();
  // Steps without delay run within the same call: with delays 0, 0 and 500 the first two run at
  // once, and the third is scheduled just before the second runs.
  if (more && after <= 0) runStep(owner, steps, i + 1);
}

}  // namespace

// Off the stage no timer can be set, so only leading steps without delay run.
void Clip::runSequence(std::vector<Step> steps) {
  if (steps.empty()) return;
  auto shared = std::make_shared<std::vector<Step>>(std::move(steps));
  Millis first = shared->front().after;
  if (first > 0)
    setTimeout(first, [this, shared] { runStep(*this, shared, 0); });
  else
    runStep(*this, shared, 0);
}

void Clip::shutDownTree() {
  playing_ = false;
  // Ends the life that existing timers were tied to, while timers set later belong to the new one.
  // Children stay attached and frame scripts stay set.
  life_.renew();
  // Emptied in place: a handler of this tree may be the one running.
  for (auto& [ev, list] : handlers_) list.clear();
  enterFrame_.clear();
  for (auto& c : children_) c->shutDownTree();
}

}  // namespace kh

// Code locks: the cycling-button lock (`code_lock`) and the tap-count lock (`count_lock`). Both wait for their
// gate flags, set their solved flag on opening, may use up an inventory item, and play an opening animation.
#include "widgets/locks.h"

#include <algorithm>
#include <optional>

#include "level_engine/furniture.h"
#include "level_engine/game_clip.h"
#include "ui/kit.h"
#include "widgets/parts.h"

namespace kh {

using nlohmann::json;

namespace {

// What both lock kinds share: gates, solved flag, used-up item, animation and rest effects.
struct LockConfig {
  // For a code lock, the frame each button must stand on; for a count lock, the number of taps
  // each pad must get. Entry 0 belongs to the first button or pad.
  std::vector<int> targets;
  // All of these flags must hold at the moment of opening; they don't keep the buttons from
  // moving.
  std::vector<std::string> gates;
  std::string solved;
  // 0 means that no item is taken.
  int usesUp = 0;
  Animation anim;
  Effects effects;

  static LockConfig read(SettingsReader& r, const json& node, std::size_t minTargets, std::size_t maxTargets) {
    LockConfig s;
    s.targets = r.integers("targets");
    if (s.targets.size() < minTargets || s.targets.size() > maxTargets)
      r.fail("targets must list " + std::to_string(minTargets) +
             (minTargets == maxTargets ? "" : " to " + std::to_string(maxTargets)) + " whole numbers from 1");
    s.gates = flagSettings(r, "gates");
    s.solved = flagSetting(r, "solved");
    if (s.solved.empty()) r.fail("needs its solved flag (\"solved\": \"code_cN\")");
    s.usesUp = r.integer("usesUp", 0, 1);
    s.anim = Animation::read(r, node, "end", false);
    s.effects = Effects::read(r, node);
    return s;
  }
};

// Holds what happens around the puzzle, while the derived locks decide when it is solved. They
// call open() once their state matches, and the opening then plays from frame 2 to the rest frame.
class LockBase : public Widget {
 public:
  LockBase(const std::string& kind, SettingsReader& r, LockConfig config) : Widget(kind, r), config_(std::move(config)) {
    blockInput(config_.anim);
    // The effects hang on the rest frame and not on open(), so they come when the animation has
    // arrived there.
    onFrame(config_.anim.rest, [this] {
      stop();
      apply(config_.effects);
    });
  }

 protected:
  bool solved() {
    // Without a game clip the lock counts as unsolved.
    GameClip* g = game();
    return g && g->flag(config_.solved);
  }
  // The moment of solving: the item is used up, the flag set, the opening played.
  void open() {
    GameClip* g = game();
    if (!g) return;
    if (config_.usesUp)
      if (Clip* item = g->panelItem(config_.usesUp)) g->panel_free_fun(*item);
    // The flag is set before the animation starts, so solved() is already true while the opening
    // plays.
    g->setFlag(config_.solved, true);
    gotoAndPlay(2);
  }
  LockConfig config_;
};

// Where a code lock's reset control stands: given in the lock's coordinates, or beside its buttons.
struct ResetPlace {
  bool shown = true;
  std::optional<Point> at;
  static ResetPlace read(SettingsReader& r) {
    ResetPlace p;
    const json* v = r.field("reset");
    if (v && v->is_boolean())
      p.shown = v->get<bool>();
    else
      p.at = r.place("reset", "reset must be false or the control's place [x, y]");
    return p;
  }
};

class CodeLock : public LockBase {
 public:
  CodeLock(SettingsReader& r, LockConfig config, std::string sound, ResetPlace reset)
      : LockBase("code_lock", r, std::move(config)), sound_(std::move(sound)), reset_(reset) {
    onFrame(1, [this] { first(); });
  }

 private:
  static constexpr const char* kReset = "reset";

  void first() {
    stop();
    if (solved()) {
      // An open lock shows the code that opened it on every visit, as it did the moment it opened.
      if (Clip* r = child(kReset)) r->setVisible(false);
      for (std::size_t i = 1; i <= config_.targets.size(); ++i)
        if (Clip* b = button(i)) {
          b->gotoAndStop(config_.targets[i - 1]);
          showEnd(*b);
        }
      goEnd("end", config_.anim.rest);
      return;
    }
    armReset();
    for (std::size_t i = 1; i <= config_.targets.size(); ++i) {
      Clip* b = button(i);
      if (!b) {
        log("no button b" + std::to_string(i));
        continue;
      }
      b->setHandCursor(true);
      b->on(PointerEv::Press, "lock_fun", [this](PointerEvent& e) { press(e.currentTarget); });
      showEnd(*b);
    }
  }

  static constexpr const char* kEndMark = "atEnd";

  // A button on its last symbol stays there; a bar along its foot shows it has come to the end of its row, so a
  // press that changes nothing does not read as a jammed button.
  static void showEnd(Clip& b) {
    bool last = b.totalFrames() > 1 && b.currentFrame() == b.totalFrames();
    Clip* mark = b.child(kEndMark);
    if (!mark && !last) return;
    if (!mark) {
      Rect r = b.localBounds();
      double w = std::max(12.0, r.w * 0.5);
      auto made = kit::box(kEndMark, {r.x + (r.w - w) / 2, r.bottom() - 7, w, 5}, kit::color::coral, 2.5);
      made->setInputEnabled(false);
      mark = b.addChild(made);
    }
    mark->setVisible(last);
  }

  Clip* button(std::size_t i) const { return child("b" + std::to_string(i)); }

  // The reset control turns every button back to its first symbol, as leaving the scene and coming back does.
  void armReset() {
    if (!reset_.shown) return;
    Clip* r = child(kReset);
    // Built only if no child has this name, so a control placed in the level's own drawing is
    // used, and running frame 1 again adds no second one.
    if (!r) {
      Point at = reset_.at ? *reset_.at : besideButtons();
      r = addChild(kit::at(kit::iconButton(kReset, "btn_replay.svg"), at.x, at.y, kResetScale));
    }
    r->setVisible(true);
    r->setHandCursor(true);
    r->on(PointerEv::Press, "reset_fun", [this](PointerEvent&) { resetButtons(); });
  }

  static constexpr double kResetScale = 0.6;
  static constexpr double kSceneRight = kColumnX - 4;  // a little clear of the inventory column

  // Just right of the lock's own drawing, level with the middle of its buttons; left of it when the right
  // side would reach under the inventory column.
  Point besideButtons() const {
    // The limits start crossed over, so if no button is found top stays above bottom and the test
    // below falls back to the middle of the lock's own drawing.
    double top = 1e9, bottom = -1e9;
    for (std::size_t i = 1; i <= config_.targets.size(); ++i)
      if (Clip* b = button(i)) {
        Rect r = b->boundsIn(this);
        top = std::min(top, r.y);
        bottom = std::max(bottom, r.bottom());
      }
    Rect own = localBounds();
    // Half the control's width is 36 * 0.6 = 21.6, so its centre stands 29.6 from the drawing's
    // edge and leaves a gap of 8.
    double half = 36 * kResetScale, y = top <= bottom ? (top + bottom) / 2 : own.y + own.h / 2;
    Point right{own.right() + half + 8, y};
    // The limit is in global coordinates, so the control's right edge is converted before it is
    // compared.
    if (localToGlobal({right.x + half, y}).x <= kSceneRight) return right;
    return {own.x - half - 8, y};
  }

  void resetButtons() {
    GameClip* g = game();
    if (!g || solved()) return;
    if (!sound_.empty()) g->playSound(sound_);
    for (std::size_t i = 1; i <= config_.targets.size(); ++i)
      if (Clip* b = button(i)) {
        b->gotoAndStop(1);
        showEnd(*b);
      }
  }

  void press(Clip* b) {
    GameClip* g = game();
    if (!g || !b) return;
    if (!sound_.empty()) g->playSound(sound_);
    if (solved()) return;
    bool atEnd = b->totalFrames() > 1 && b->currentFrame() == b->totalFrames();
    b->nextFrame();
    b->stop();
    showEnd(*b);
    if (all(config_.gates)) check();
    // A press that changed nothing says why, and how to go back.
    if (atEnd && !solved()) {
      const std::string& own = g->rules().captions.atEnd;
      g->say(!own.empty()         ? own
             : reset_.shown ? "No further: the round arrow turns them all back."
                            : "It turns no further: leave and come back.");
    }
  }

  void check() {
    for (std::size_t i = 1; i <= config_.targets.size(); ++i) {
      Clip* b = button(i);
      // A missing button counts as a mismatch, so the lock stays shut.
      if (!b || b->currentFrame() != config_.targets[i - 1]) return;
    }
    if (Clip* r = child(kReset)) r->setVisible(false);
    open();
  }

  std::string sound_;
  ResetPlace reset_;
};

class CountLock : public LockBase {
 public:
  CountLock(SettingsReader& r, LockConfig config) : LockBase("count_lock", r, std::move(config)) {
    onFrame(1, [this] { first(); });
  }

 private:
  void first() {
    stop();
    counts_.assign(config_.targets.size(), 0);
    if (solved()) {
      // Open, it shows the taps that opened it, as it did when it opened.
      for (std::size_t k = 1; k <= config_.targets.size(); ++k) showText(k, config_.targets[k - 1]);
      goEnd("end", config_.anim.rest);
      return;
    }
    for (std::size_t k = 1; k <= config_.targets.size(); ++k) showCount(k);
    for (std::size_t k = 1; k <= config_.targets.size(); ++k) {
      Clip* pad = child("c" + std::to_string(k));
      if (!pad) {
        log("no pad c" + std::to_string(k));
        continue;
      }
      pad->setHandCursor(true);
      pad->on(PointerEv::Click, "count_fun", [this, k](PointerEvent& e) { tap(e.currentTarget, k); });
    }
  }

  // Counts every tap, also once open: a count past its target never comes back during the visit.
  void tap(Clip* pad, std::size_t k) {
    if (pad) pad->gotoAndStop(2);
    counts_[k - 1] += 1;
    showCount(k);
    for (std::size_t i = 0; i < counts_.size(); ++i)
      if (counts_[i] != config_.targets[i]) return;
    if (all(config_.gates)) open();
  }

  // A text field `nK`, when the lock holds one, shows pad K's taps this visit, 0 before the first.
  void showCount(std::size_t k) { showText(k, counts_[k - 1]); }
  void showText(std::size_t k, int count) {
    if (Clip* n = child("n" + std::to_string(k))) n->setText(std::to_string(count));
  }

  std::vector<int> counts_;
};

// Faces for built buttons: "symbols" lists texts or art objects, face k on frame k.
std::vector<ArtPtr> readFaces(SettingsReader& r, double size) {
  std::vector<ArtPtr> faces;
  const json* found = r.field("symbols");
  const json& list = found ? *found : json();
  if (!list.is_array() || list.empty()) {
    r.fail("symbols must list the faces of a button (texts or art objects)");
    return faces;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].is_string())
      faces.push_back(symbolFace(list[i].get<std::string>(), size));
    else if (auto a = r.ctx().art(list[i], r.where() + ".symbols[" + std::to_string(i) + "]"))
      faces.push_back(a);
    else
      r.fail("symbols[" + std::to_string(i) + "] is neither a text nor an art object");
  }
  return faces;
}

// Places built children in rows: "layout": {"x", "y", "dx", "dy", "perRow", "size"}.
struct Layout {
  double x = 0, y = 0, dx = 70, dy = 70, size = 56;
  int perRow = 100;
  static Layout read(SettingsReader& r) {
    Layout l;
    const json* found = r.field("layout");
    if (!found) return l;
    const json& o = *found;
    if (!o.is_object()) {
      r.fail("layout must be {\"x\", \"y\", \"dx\", \"dy\", \"perRow\", \"size\"}");
      return l;
    }
    for (auto [key, out] : {std::pair{"x", &l.x}, {"y", &l.y}, {"dx", &l.dx}, {"dy", &l.dy}, {"size", &l.size}})
      if (o.contains(key)) {
        if (o[key].is_number())
          *out = o[key].get<double>();
        else
          r.fail(std::string("layout.") + key + " must be a number");
      }
    if (o.contains("perRow")) {
      if (o["perRow"].is_number_integer() && o["perRow"].get<int>() >= 1)
        l.perRow = o["perRow"].get<int>();
      else
        r.fail("layout.perRow must be a whole number from 1");
    }
    return l;
  }
  void put(Clip& c, std::size_t i) const {
    int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
    c.setPos(x + col * dx, y + row * dy);
  }
};

}  // namespace

void registerLockKinds(KindRegistry& kinds) {
  addLockKind(kinds, "code_lock", [](SettingsReader& r, const json& node) -> ClipPtr {
    LockConfig config = LockConfig::read(r, node, 1, 18);
    std::string sound = r.text("sound", "");
    ResetPlace reset = ResetPlace::read(r);
    std::vector<ArtPtr> faces;
    Layout layout;
    bool build = r.has("symbols");
    if (build) {
      layout = Layout::read(r);
      faces = readFaces(r, layout.size);
      for (std::size_t i = 0; i < config.targets.size(); ++i)
        if (config.targets[i] > static_cast<int>(faces.size()))
          r.fail("target " + std::to_string(config.targets[i]) + " of b" + std::to_string(i + 1) +
                 " is past the last symbol");
    }
    else
      for (std::size_t i = 1; i <= config.targets.size(); ++i)
        if (!nodeHasChild(node, "b" + std::to_string(i), false))
          r.fail("has no button b" + std::to_string(i) + " (place it, or give \"symbols\" to build the buttons)");
    if (!r.ok()) return nullptr;
    auto lock = std::make_shared<CodeLock>(r, config, sound, reset);
    if (build)
      for (std::size_t i = 0; i < config.targets.size(); ++i) {
        Clip* b = lock->addChild(makeLockButton("b" + std::to_string(i + 1), faces, layout.size));
        layout.put(*b, i);
      }
    return lock;
  });

  addLockKind(kinds, "count_lock", [](SettingsReader& r, const json& node) -> ClipPtr {
    LockConfig config = LockConfig::read(r, node, 4, 4);
    bool build = r.has("layout");
    Layout layout = build ? Layout::read(r) : Layout{};
    for (int k = 1; k <= 4 && !build; ++k)
      if (!nodeHasChild(node, "c" + std::to_string(k), false))
        r.fail("has no pad c" + std::to_string(k) + " (place it, or give \"layout\" to build the pads)");
    if (!r.ok()) return nullptr;
    auto lock = std::make_shared<CountLock>(r, config);
    if (build)
      for (std::size_t k = 0; k < 4; ++k) {
        Clip* pad = lock->addChild(makeBlinkPad("c" + std::to_string(k + 1), layout.size));
        layout.put(*pad, k);
      }
    return lock;
  });
}

}  // namespace kh

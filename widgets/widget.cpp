#include "widgets/widget.h"

#include <algorithm>
#include <cctype>

#include "level_engine/game_clip.h"
#include "runtime/stage.h"

namespace kh {

using nlohmann::json;

// ---- Settings

static std::string placeOf(const json& node, const std::string& kind) {
  std::string name = textField(node, "name");
  std::string symbol = textField(objectField(node, "settings"), "symbol");
  std::string who = !symbol.empty() ? symbol : !name.empty() ? name : kind;
  return kind + " " + who + " settings";
}

SettingsReader widgetSettings(const json& node, LoadContext& ctx, const std::string& kind) {
  return SettingsReader::of(node, ctx, placeOf(node, kind));
}

// A family of letters and underscores, then a number from 1 of up to six digits.
static bool isFlagName(const std::string& s) {
  // "code_c1" splits into "code_c" and 1 and passes; "code_c0" fails on its number. The cast to
  // unsigned char below matters because isalpha is undefined for negative char values.
  auto split = splitNumberedName(s, 6);
  return split && !split->prefix.empty() && split->number > 0 &&
         std::all_of(split->prefix.begin(), split->prefix.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string flagSetting(SettingsReader& r, const char* key) {
  std::string f = r.text(key, "");
  if (r.has(key) && !isFlagName(f)) {
    r.fail(std::string(key) + " must name a flag such as \"code_c1\"");
    return {};
  }
  return f;
}

std::vector<std::string> flagSettings(SettingsReader& r, const char* key) {
  std::vector<std::string> out;
  const json* it = r.field(key);
  if (!it) return out;
  if (!it->is_array()) {
    r.fail(std::string(key) + " must be a list of flag names");
    return out;
  }
  for (auto& v : *it) {
    if (!v.is_string() || !isFlagName(v.get<std::string>())) {
      r.fail(std::string(key) + " must hold flag names such as \"seen_c1\"");
      return {};
    }
    out.push_back(v.get<std::string>());
  }
  return out;
}

// Searches the document rather than the built clips, so a factory can check a reference before its
// clip has any children.
bool nodeHasChild(const json& node, const std::string& name, bool deep) {
  auto kids = node.find("children");
  if (kids == node.end() || !kids->is_array()) return false;
  for (auto& k : *kids) {
    if (!k.is_object()) continue;
    if (textField(k, "name") == name) return true;
    if (deep && nodeHasChild(k, name, true)) return true;
  }
  return false;
}

std::shared_ptr<const LockFacts> lockFacts(const std::string& kind) {
  return std::make_shared<LockFacts>([kind](const json& node, LoadContext& ctx) {
    SettingsReader r = widgetSettings(node, ctx, kind);
    LockOffer offer;
    offer.usesUp = r.integer("usesUp", 0, 1);
    offer.solved = flagSetting(r, "solved");
    offer.reveal = r.integers("reveal");
    return offer;
  });
}

void addLockKind(KindRegistry& kinds, const std::string& kind,
                 std::function<ClipPtr(SettingsReader&, const json&)> build) {
  kinds.addFacts(kind, lockFacts(kind));
  kinds.add(kind, [kind, build = std::move(build)](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, kind);
    return build(r, node);
  });
}

Effects Effects::read(SettingsReader& r, const json& node) {
  Effects e;
  e.reveal = r.integers("reveal");
  // The check goes to any depth because apply() finds the items with findDeep.
  for (int n : e.reveal)
    if (!nodeHasChild(node, "obj_mc" + std::to_string(n), true))
      r.fail("reveals obj_mc" + std::to_string(n) + ", which it does not hold");
  e.sets = r.integers("sets");
  e.cong = r.boolean("cong", false);
  return e;
}

Animation Animation::read(SettingsReader& r, const json& node, const std::string& label, bool still) {
  Animation a;
  int labelled = 0;
  if (auto l = node.find("labels"); l != node.end() && l->is_object()) {
    auto f = l->find(label);
    if (f != l->end() && f->is_number_integer()) labelled = f->get<int>();
  }
  // The `rest` setting wins over the label, and a still animation falls back to frame 2. What
  // remains is 0, which the next line reports.
  a.rest = r.integer("rest", labelled ? labelled : still ? 2 : 0, 1);
  if (a.rest == 0) r.fail("needs a rest frame (settings \"rest\" or the label \"" + label + "\")");
  // 0 stands for no input blocking, the default for a still animation. Otherwise input goes off on
  // frame 2 and on again one frame before the rest: a rest of 10 gives off 2 and on 9.
  a.off = r.integer("off", still ? 0 : 2);
  a.on = r.integer("on", still || a.rest < 2 ? 0 : a.rest - 1);
  // With the default frames the shortest animation that passes is off 2, on 2, rest 3; a rest of 2
  // fails because input would go off on the rest frame itself.
  if (a.off && a.rest && (a.off >= a.rest || a.on < a.off || a.on >= a.rest))
    r.fail("input frames must run off <= on < rest");
  // A node without `frames` counts as having one, so even a still animation resting on frame 2 has
  // to state its frames.
  int last = intField(node, "frames", 1);
  if (a.rest > last) r.fail("rest frame " + std::to_string(a.rest) + " is past the last frame " + std::to_string(last));
  return a;
}

// ---- Widget

Widget::Widget(const std::string& kind, SettingsReader& r) : Clip(r.text("symbol", kind), 1) {
  setFrameScript(1, [this] {
    install();
    enter(1);
  });
  const json* m = r.field("motion");
  if (!m) return;
  if (!m->is_object()) {
    r.fail("motion must map a part to its keys [[frame, {x, y, rotation, scaleX, scaleY, alpha}], ...]");
    return;
  }
  static const char* props[] = {"x", "y", "rotation", "scaleX", "scaleY", "alpha"};
  for (auto& [part, keys] : m->items()) {
    std::vector<Key> list;
    bool good = keys.is_array() && !keys.empty();
    for (auto& k : good ? keys : json::array()) {
      if (!k.is_array() || k.size() != 2 || !k[0].is_number_integer() || k[0].get<int>() < 1 || !k[1].is_object()) {
        good = false;
        break;
      }
      Key key{k[0].get<int>(), {}};
      for (auto& [p, v] : k[1].items()) {
        const std::string& prop = p;  // a lambda may not capture a structured binding before clang 16
        if (std::find_if(std::begin(props), std::end(props), [&](const char* q) { return prop == q; }) == std::end(props) ||
            !v.is_number()) {
          good = false;
          break;
        }
        key.props[p] = v.get<double>();
      }
      if (!list.empty() && key.frame <= list.back().frame) good = false;
      list.push_back(std::move(key));
    }
    if (!good) {
      r.fail("motion of \"" + part + "\" must be keys [[frame, {x, y, rotation, scaleX, scaleY, alpha}], ...] in frame order");
      continue;
    }
    motion_[part] = std::move(list);
  }
}

// Looked up through the parent at each call, so it is null until the widget has been placed under
// one. Callers have to test it.
GameClip* Widget::game() { return parent() ? GameClip::of(*parent()) : nullptr; }

void Widget::log(const std::string& line) {
  Clip::log(kind() + " " + name() + ": " + line);
}

// Handlers on the same frame add up and run in the order they were registered, so the order of
// onFrame and blockInput calls in a constructor matters.
void Widget::onFrame(int frame, std::function<void()> fn) { behaviour_[frame].push_back(std::move(fn)); }

// Frame 1 can be entered many times, but the scripts are set once. This waits until frame 1 runs
// because totalFrames() has to give the final count by then.
void Widget::install() {
  if (installed_) return;
  installed_ = true;
  // Frames without a behaviour get a script too, because the parts have to move on each of them.
  for (int f = 2; f <= totalFrames(); ++f) setFrameScript(f, [this, f] { enter(f); });
  for (auto& [f, fns] : behaviour_)
    if (f > totalFrames()) log("frame " + std::to_string(f) + " is past the last frame " + std::to_string(totalFrames()));
}

void Widget::enter(int frame) {
  // Parts are placed first, so a behaviour finds them where this frame puts them and can still
  // override that.
  moveParts(frame);
  auto it = behaviour_.find(frame);
  if (it == behaviour_.end()) return;
  for (auto& fn : it->second) {
    fn();
    // A behaviour that jumped elsewhere (a done state going to its label) ends this frame's work.
    if (currentFrame() != frame) return;
  }
}

void Widget::moveParts(int frame) {
  for (auto& [path, keys] : motion_) {
    // A part that is not found is passed over without a log line and looked up again on the next
    // frame.
    Clip* part = find(path);
    if (!part) continue;
    // Finds the last key at or before this frame. Ahead of the first key, i stays 0 and the part
    // already takes that key's values.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
    const Key& a = keys[i];
    // There is no second key to blend with on a key's own frame, before the first key or after the
    // last; the values of `a` are then used as they stand.
    const Key* b = i + 1 < keys.size() && frame > a.frame ? &keys[i + 1] : nullptr;
    // With x 0 on frame 1 and x 100 on frame 5, frame 2 gives t = 0.25, which the easing turns
    // into 0.15625, so x is 15.625.
    double t = b ? double(frame - a.frame) / double(b->frame - a.frame) : 0;
    // Ease in and out so parts start and land softly.
    t = t * t * (3 - 2 * t);
    // Only properties named in the earlier key are set. One that the next key lacks holds its
    // value, and one that appears first in the next key takes effect when that key's frame is
    // reached.
    for (auto& [p, v] : a.props) {
      double to = v;
      if (b) {
        auto q = b->props.find(p);
        if (q != b->props.end()) to = v + (q->second - v) * t;
      }
      if (p == "x") part->setX(to);
      else if (p == "y") part->setY(to);
      else if (p == "rotation") part->setRotation(to);
      else if (p == "scaleX") part->setScaleX(to);
      else if (p == "scaleY") part->setScaleY(to);
      else if (p == "alpha") part->setAlpha(to);
    }
  }
}

void Widget::blockInput(const Animation& a) {
  // A frame of 0 registers nothing. The two handlers are a pair: input switched off on `a.off`
  // stays off until the clip enters `a.on`, so the clip must not stop between them.
  if (a.off)
    onFrame(a.off, [this] {
      if (GameClip* g = game()) g->stag_disable_fun();
    });
  if (a.on)
    onFrame(a.on, [this] {
      if (GameClip* g = game()) g->stag_enable_fun();
    });
}

void Widget::apply(const Effects& e) {
  GameClip* g = game();
  if (!g) return;
  // Runs each time the rest frame is entered, so a finished widget registers its items again on a
  // later visit. A missing item is logged and the others still follow.
  for (int n : e.reveal) {
    Clip* item = findDeep("obj_mc" + std::to_string(n));
    if (item)
      g->add_obj_fun(*item);
    else
      log("no world item obj_mc" + std::to_string(n) + " on frame " + std::to_string(currentFrame()));
  }
  // The settings hold bare numbers: 3 sets the flag seen_c 3. The jump to "cong" comes last
  // because it moves the game clip away, and the items and flags must be in place by then.
  for (int n : e.sets) g->setFlag("seen_c", n, true);
  if (e.cong) g->gotoAndStop("cong");
}

// The label wins over `frame`, so both should name the same place: behaviours registered on
// `frame` do not run if the label leads elsewhere.
void Widget::goEnd(const std::string& label, int frame) {
  if (labelFrame(label)) {
    gotoAndStop(label);
    return;
  }
  log("no label \"" + label + "\"; resting on frame " + std::to_string(frame));
  gotoAndStop(frame);
}

// An empty list counts as all set, so a caller for whom no flags means "not done" has to test for
// that first. Without a game clip the answer is false, even for an empty list.
bool Widget::all(const std::vector<std::string>& flags) {
  GameClip* g = game();
  if (!g) return false;
  for (auto& f : flags)
    if (!g->flag(f)) return false;
  return true;
}

}  // namespace kh

// Item receptacles: the game clip's drop rules set an item's `h` flag and move the receptacle on; the
// receptacle shows the result and rebuilds its state from the flags on every visit.
#include "widgets/receptacles.h"

#include "level_engine/game_clip.h"

namespace kh {

using nlohmann::json;

namespace {

// The flags that say a receptacle's job is done: "done" names them, or "item" N stands for h + N.
std::vector<std::string> doneFlags(SettingsReader& r, bool required) {
  std::vector<std::string> done = flagSettings(r, "done");
  if (int item = r.integer("item", 0, 1)) done.push_back("h" + std::to_string(item));
  if (done.empty() && required) r.fail("needs its item (\"item\": N) or its done flags (\"done\": [...])");
  return done;
}

// `item_board` and `still_board`, and the nested reveal inside a still board (an item board whose done flag
// is a clue flag). Frame 1 goes to "end" when done; the rest frame applies the effects and, for a still board
// holding a nested clip, plays that clip or sends it to its own "end".
class Board : public Widget {
 public:
  struct Nested {
    std::string clip;
    std::vector<std::string> done;
    int from = 2;
  };
  Board(const std::string& kind, SettingsReader& r, std::vector<std::string> done, Animation a, Effects e,
        std::optional<Nested> nested)
      : Widget(kind, r), done_(std::move(done)), anim_(a), effects_(std::move(e)), nested_(std::move(nested)) {
    onFrame(1, [this] {
      stop();
      if (all(done_)) goEnd("end", anim_.rest);
    });
    blockInput(anim_);
    onFrame(anim_.rest, [this] {
      stop();
      apply(effects_);
      if (nested_) playNested();
    });
  }

 private:
  void playNested() {
    Clip* c = child(nested_->clip);
    if (!c) {
      log("no nested clip " + nested_->clip);
      return;
    }
    if (!nested_->done.empty() && all(nested_->done))
      c->gotoAndStop("end");
    else
      c->gotoAndPlay(nested_->from);
  }

  std::vector<std::string> done_;
  Animation anim_;
  Effects effects_;
  std::optional<Nested> nested_;
};

// `group_board`: parts `obj` + N show the members placed; all placed, it rests at "end". `returns` gives a panel
// item back on the frame that switches input on again.
class GroupBoard : public Widget {
 public:
  GroupBoard(SettingsReader& r, std::vector<int> members, Animation a, Effects e, int returns)
      : Widget("group_board", r), members_(std::move(members)), anim_(a), effects_(std::move(e)), returns_(returns) {
    onFrame(1, [this] { first(); });
    blockInput(anim_);
    if (returns_ && anim_.on)
      onFrame(anim_.on, [this] {
        GameClip* g = game();
        if (!g) return;
        if (Clip* item = g->panelItem(returns_))
          g->return_inv_fun(*item);
        else
          log("no panel item obj" + std::to_string(returns_) + " to give back");
      });
    onFrame(anim_.rest, [this] {
      stop();
      apply(effects_);
    });
  }

 private:
  void first() {
    stop();
    GameClip* g = game();
    if (!g) return;
    int cc = 0;
    for (int n : members_) {
      if (g->flag("h", n))
        ++cc;
      else if (Clip* part = child("obj" + std::to_string(n)))
        part->setVisible(false);
    }
    if (cc >= static_cast<int>(members_.size())) goEnd("end", anim_.rest);
  }

  std::vector<int> members_;
  Animation anim_;
  Effects effects_;
  int returns_;
};

// `part_clip`: a member's animated part inside a group board; it plays without blocking input and stops on its
// end frame.
class PartClip : public Widget {
 public:
  PartClip(SettingsReader& r, int item, int end) : Widget("part_clip", r), item_(item), end_(end) {
    onFrame(1, [this] {
      stop();
      GameClip* g = game();
      int n = item_ ? item_ : trailingNumber(name(), 6);
      if (g && n > 0 && g->flag("h", n)) goEnd("end", end_ ? end_ : totalFrames());
    });
    if (end_) onFrame(end_, [this] { stop(); });
  }

 private:
  int item_, end_;
};

// `phased_board`: phases one after another, each with its done flags, its animation and its rest label. A phase
// may be started by a click on a child (its "trigger") instead of by a drop.
class PhasedBoard : public Widget {
 public:
  struct Phase {
    std::vector<std::string> done;
    std::string label;
    Animation anim;
    Effects effects;
    std::string trigger;
    int start = 0;  // where a triggered phase plays from
  };
  PhasedBoard(SettingsReader& r, std::vector<Phase> phases) : Widget("phased_board", r), phases_(std::move(phases)) {
    onFrame(1, [this] {
      stop();
      if (all(phases_[0].done)) goEnd(phases_[0].label, phases_[0].anim.rest);
    });
    for (std::size_t k = 0; k < phases_.size(); ++k) {
      blockInput(phases_[k].anim);
      onFrame(phases_[k].anim.rest, [this, k] { rest(k); });
    }
  }

 private:
  void rest(std::size_t k) {
    stop();
    apply(phases_[k].effects);
    if (k + 1 >= phases_.size()) return;
    const Phase& next = phases_[k + 1];
    if (!next.trigger.empty()) {
      if (Clip* t = child(next.trigger)) {
        t->setHandCursor(true);
        int restFrame = phases_[k].anim.rest, start = next.start;
        // Only from this phase's rest: a finished board never plays its last phase again.
        t->on(PointerEv::Click, "notes_fun", [this, restFrame, start](PointerEvent&) {
          if (currentFrame() == restFrame) gotoAndPlay(start);
        });
      } else {
        log("no trigger clip " + next.trigger);
      }
    }
    if (all(next.done)) goEnd(next.label, next.anim.rest);
  }

  std::vector<Phase> phases_;
};

// `film_clip`: a nested film that plays from `from` to its stop frame whenever its flags are set.
class FilmClip : public Widget {
 public:
  FilmClip(SettingsReader& r, std::vector<std::string> done, int from, int stopAt)
      : Widget("film_clip", r), done_(std::move(done)), from_(from), stopAt_(stopAt) {
    onFrame(1, [this] {
      stop();
      if (all(done_)) gotoAndPlay(from_);
    });
    onFrame(stopAt_, [this] { stop(); });
  }

 private:
  std::vector<std::string> done_;
  int from_, stopAt_;
};

int lastFrame(const json& node) { return intField(node, "frames", 1); }

}  // namespace

void registerReceptacleKinds(KindRegistry& kinds) {
  for (const char* kind : {"item_board", "still_board"}) {
    bool still = std::string(kind) == "still_board";
    kinds.add(kind, [kind, still](const json& node, LoadContext& ctx) -> ClipPtr {
      SettingsReader r = widgetSettings(node, ctx, kind);
      auto done = doneFlags(r, true);
      Animation a = Animation::read(r, node, "end", still);
      Effects e = Effects::read(r, node);
      std::optional<Board::Nested> nested;
      if (r.has("nested")) {
        SettingsReader n = r.nested(r.settings()["nested"], "nested");
        nested = Board::Nested{n.text("clip", ""), flagSettings(n, "done"), n.integer("from", 2, 1)};
        if (nested->clip.empty() || !nodeHasChild(node, nested->clip, false))
          n.fail("needs a nested clip it holds (\"clip\")");
        if (!n.ok()) return nullptr;
      }
      if (!r.ok()) return nullptr;
      return std::make_shared<Board>(kind, r, done, a, e, nested);
    });
  }

  kinds.add("group_board", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "group_board");
    auto members = r.integers("items");
    if (members.empty()) r.fail("needs its member items (\"items\": [...])");
    Animation a = Animation::read(r, node, "end", false);
    Effects e = Effects::read(r, node);
    int returns = r.integer("returns", 0, 1);
    if (returns && !a.on) r.fail("returns an item on the frame input comes back on, but has none");
    if (!r.ok()) return nullptr;
    return std::make_shared<GroupBoard>(r, members, a, e, returns);
  });

  kinds.add("part_clip", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "part_clip");
    int item = r.integer("item", 0, 1);
    int end = 0;
    if (auto l = node.find("labels"); l != node.end() && l->is_object() && l->contains("end") &&
                                      (*l)["end"].is_number_integer())
      end = (*l)["end"].get<int>();
    end = r.integer("rest", end, 1);
    if (end == 0) r.fail("needs its end frame (settings \"rest\" or the label \"end\")");
    if (end > lastFrame(node)) r.fail("end frame " + std::to_string(end) + " is past the last frame");
    if (!r.ok()) return nullptr;
    return std::make_shared<PartClip>(r, item, end);
  });

  kinds.add("phased_board", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "phased_board");
    std::vector<PhasedBoard::Phase> phases;
    const json& list = arrayField(r.settings(), "phases");
    if (list.size() < 2) r.fail("phases must list two or three phases");
    static const char* labels[] = {"end", "end1", "end2", "end3"};
    for (std::size_t k = 0; k < list.size() && k < 4; ++k) {
      SettingsReader p = r.nested(list[k], "phases[" + std::to_string(k) + "]");
      PhasedBoard::Phase ph;
      ph.label = p.text("label", labels[k]);
      ph.trigger = p.text("trigger", "");
      ph.done = doneFlags(p, true);
      json labelled = {{"labels", objectField(node, "labels")}, {"frames", intField(node, "frames", 1)}};
      bool still = p.boolean("still", false);
      ph.anim = Animation::read(p, labelled, ph.label, still);
      // A later phase starts on the frame after the previous rest.
      if (k > 0 && !still && !p.has("off")) ph.anim.off = phases.back().anim.rest + 1;
      ph.start = p.integer("start", ph.anim.off ? ph.anim.off : 2, 1);
      ph.effects = Effects::read(p, node);
      if (k == 0 && !ph.trigger.empty()) p.fail("the first phase cannot wait for a trigger");
      if (!ph.trigger.empty() && !nodeHasChild(node, ph.trigger, false))
        p.fail("waits for a click on " + ph.trigger + ", which the board does not hold");
      if (!p.ok()) return nullptr;
      phases.push_back(std::move(ph));
    }
    if (!r.ok()) return nullptr;
    return std::make_shared<PhasedBoard>(r, phases);
  });

  kinds.add("film_clip", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "film_clip");
    auto done = doneFlags(r, true);
    int from = r.integer("from", 2, 1);
    int stopAt = r.integer("stopAt", lastFrame(node), 1);
    if (from > stopAt || stopAt > lastFrame(node)) r.fail("the film must run from <= stopAt <= its last frame");
    if (!r.ok()) return nullptr;
    return std::make_shared<FilmClip>(r, done, from, stopAt);
  });
}

}  // namespace kh

// The small kinds: item holders, link buttons, tap-to-open doors, arrow and zoom hotspots, the hidden mark,
// the blink pad and the gate prompt.
#include "widgets/spots.h"

#include "level_engine/game_clip.h"
#include "runtime/stage.h"
#include "ui/kit.h"
#include "widgets/parts.h"

namespace kh {

using nlohmann::json;

namespace {

// Only the presence of a key counts: an empty "children" list is already a look.
bool hasLook(const json& node) { return node.contains("art") || node.contains("children"); }

// `item_holder`: registers its world item (settings "item", else every child obj_mcN) on frame 1.
class ItemHolder : public Widget {
 public:
  ItemHolder(SettingsReader& r, int item) : Widget("item_holder", r), item_(item) {
    onFrame(1, [this] {
      stop();
      GameClip* g = game();
      if (!g) return;
      if (item_) {
        // A numbered item is searched for at any depth, while the fallback below takes direct
        // children only.
        if (Clip* c = findDeep("obj_mc" + std::to_string(item_)))
          g->add_obj_fun(*c);
        else
          log("no world item obj_mc" + std::to_string(item_));
        return;
      }
      // The matches are gathered before the first is handed over, so the walk over children()
      // stays valid even if add_obj_fun changes the child list.
      std::vector<Clip*> items;
      // A prefix test: rfind may match at position 0 only, so "obj_mc12" passes and "my_obj_mc12"
      // does not.
      for (auto& k : children())
        if (k->name().rfind("obj_mc", 0) == 0) items.push_back(k.get());
      for (Clip* c : items) g->add_obj_fun(*c);
    });
  }

 private:
  int item_;
};

// `door_clip`: the game clip arms the press and keeps the door flag; the rest frame applies the effects.
class DoorClip : public Widget {
 public:
  DoorClip(SettingsReader& r, int door, Animation a, Effects e)
      : Widget("door_clip", r), door_(door), anim_(a), effects_(std::move(e)) {
    onFrame(1, [this] {
      stop();
      // This clip passes itself for both clip arguments and names "end" as the label of its opened
      // state.
      if (GameClip* g = game()) g->door_open_fun(*this, *this, door_, "end");
    });
    blockInput(anim_);
    // The effects hang on the rest frame and not on the press, so they are applied on reaching
    // that frame, once the opening has played.
    onFrame(anim_.rest, [this] {
      stop();
      apply(effects_);
    });
  }

 private:
  int door_;
  Animation anim_;
  Effects effects_;
};

// `gate_prompt`: a click on the game clip's `nest` goes to the target scene once the gate flag is set, and
// otherwise shows the message in `hintbox`, on a card of its own ("hintcard") laid behind the text field.
class GatePrompt : public Widget {
 public:
  GatePrompt(SettingsReader& r, std::string gate, std::string target, std::string message, std::string clip)
      : Widget("gate_prompt", r), gate_(std::move(gate)), target_(std::move(target)), message_(std::move(message)),
        clip_(std::move(clip)) {
    onFrame(1, [this] { arm(); });
  }

 private:
  void arm() {
    GameClip* g = game();
    if (!g) return;
    // A sibling of the prompt wins over a clip of the same name elsewhere; the whole game clip is
    // searched only when the parent has none.
    Clip* nest = parent() ? parent()->child(clip_) : nullptr;
    if (!nest) nest = g->findDeep(clip_);
    if (!nest) {
      log("no clip " + clip_ + " to guard");
      return;
    }
    nest->setHandCursor(true);
    // The handler is stored on another clip, which may outlive this prompt. It tests the weak
    // pointer before it touches `this`.
    std::weak_ptr<Clip> self = weak_from_this();
    nest->on(PointerEv::Click, "nest_fun", [this, self](PointerEvent&) {
      if (self.expired()) return;
      GameClip* g = game();
      if (!g) return;
      // The field is looked up on each click. Without one a closed gate shows nothing, and an open
      // gate still leads to the target.
      Clip* box = child("hintbox");
      if (g->flag(gate_)) {
        if (box) box->setText("");
        if (Clip* card = child("hintcard")) card->setVisible(false);
        g->gotoAndStop(target_);
      } else if (box) {
        showMessage(*box);
      }
    });
  }

  // Builds the card on the first refusal and finds it again by name on later ones, so its size
  // stays that of the field's bounds at the first showing.
  void showMessage(Clip& box) {
    Clip* card = child("hintcard");
    if (!card) {
      Rect b = box.boundsIn(this);
      auto made = kit::group("hintcard");
      // With field bounds {-200, -20, 400, 40} the face becomes {-214, -28, 428, 56}, and the
      // shadow has the same size but sits 2 lower, at y -26.
      made->addChild(kit::box("shadow", {b.x - 14, b.y - 6, b.w + 28, b.h + 16}, 0x590b0f1a, 14));
      made->addChild(kit::box("face", {b.x - 14, b.y - 8, b.w + 28, b.h + 16}, kit::color::cream, 14,
                              kit::color::outline, 2));
      // The card is decoration and must not catch presses meant for what lies under it.
      made->setInputEnabled(false);
      // Inserting at the field's own index puts the card directly behind it; added at the end, it
      // would cover the text.
      addChildAt(made, childIndex(&box));
      card = made.get();
    }
    card->setVisible(true);
    box.setText(message_);
    // One bubble at a time, and this one for a moment only.
    std::weak_ptr<Clip> self = weak_from_this();
    // The callback is handed to the game clip, so it holds the prompt weakly and looks its
    // children up by name when it runs.
    auto hide = [self] {
      auto me = self.lock();
      if (!me) return;
      if (Clip* c = me->child("hintcard")) c->setVisible(false);
      if (Clip* b = me->child("hintbox")) b->setText("");
    };
    if (GameClip* g = game()) g->showBubble(*this, hide);
    // A repeated click restarts the full time: clicks at 0 and 2000 ms hide the message at 4600
    // ms, not at 2600.
    if (hideTimer_) clearTimer(hideTimer_);
    hideTimer_ = setTimeout(kShownMs, [this] {
      // Cleared first, so that the next message does not try to cancel a timer that has already
      // run.
      hideTimer_ = 0;
      if (GameClip* g = game()) g->hideBubble(this);
    });
  }

  static constexpr Millis kShownMs = 2600;
  std::string gate_, target_, message_, clip_;
  // 0 while no hide is pending.
  TimerId hideTimer_ = 0;
};

// The result is always a Widget behind a ClipPtr, which is what makes the static_cast<Widget*> in
// the factories below valid.
ClipPtr plain(const std::string& kind, SettingsReader& r) { return std::make_shared<Widget>(kind, r); }

}  // namespace

// Each factory reads its settings, notes problems with fail() and tests ok() before it builds, so
// several mistakes in one node can be noted in a single load. A refused node yields nullptr.
void registerSpotKinds(KindRegistry& kinds) {
  kinds.add("item_holder", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "item_holder");
    // 0 stands for a setting left out and makes the holder register every matching child.
    int item = r.integer("item", 0, 1);
    if (!r.ok()) return nullptr;
    return std::make_shared<ItemHolder>(r, item);
  });

  kinds.add("link_button", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "link_button");
    std::string url = r.text("url", "");
    if (url.empty()) r.fail("needs the address it opens (\"url\")");
    if (!hasLook(node)) r.fail("needs art to be pressed");
    if (!r.ok()) return nullptr;
    auto c = std::make_shared<Widget>("link_button", r);
    // The handlers capture a raw pointer because the clip itself stores them; a shared one would
    // make the clip own itself and never be freed.
    c->onFrame(1, [c = c.get(), url] {
      c->setHandCursor(true);
      c->on(PointerEv::Press, "link_fun", [c, url](PointerEvent&) {
        if (Stage* s = c->stage()) s->platform().openUrl(url);
      });
    });
    return c;
  });

  kinds.add("door_clip", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "door_clip");
    int door = r.integer("door", 0, 1);
    if (door == 0) r.fail("needs its door number (\"door\": N)");
    Animation a = Animation::read(r, node, "end", false);
    Effects e = Effects::read(r, node);
    if (!r.ok()) return nullptr;
    return std::make_shared<DoorClip>(r, door, a, e);
  });

  kinds.add("arrow_spot", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "arrow_spot");
    std::string dir = r.text("dir", "right");
    // The value becomes part of the art's file name below, so only these four words may pass.
    if (dir != "left" && dir != "right" && dir != "up" && dir != "down") r.fail("dir must be left, right, up or down");
    if (!r.ok()) return nullptr;
    auto c = plain("arrow_spot", r);
    // The kit's scene arrow, centred on the hotspot, unless the document draws its own.
    if (!hasLook(node)) c->setArt(std::make_shared<SvgArt>(kit::path("arrow_" + dir + ".svg"), Rect{-32, -31, 64, 64}));
    auto* w = static_cast<Widget*>(c.get());
    w->onFrame(1, [w] {
      GameClip* g = w->game();
      if (!g) return;
      w->setHandCursor(true);
      w->on(PointerEv::Press, "goto_next_room", [g](PointerEvent& e) { g->goto_next_room(e); });
    });
    return c;
  });

  kinds.add("zoom_spot", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "zoom_spot");
    if (!hasLook(node)) r.fail("needs art for the area it takes presses on");
    if (!r.ok()) return nullptr;
    auto c = plain("zoom_spot", r);
    auto* w = static_cast<Widget*>(c.get());
    w->onFrame(1, [w] {
      GameClip* g = w->game();
      if (!g) return;
      // Clear but not hidden: a clip at opacity 0 still takes presses, which is why the kind
      // insists on art that gives it an area.
      w->setAlpha(0);
      w->setHandCursor(true);
      w->on(PointerEv::Press, "goto_zoom_fun", [g](PointerEvent& e) { g->goto_zoom_fun(e); });
    });
    return c;
  });

  kinds.add("hidden_mark", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "hidden_mark");
    if (!r.ok()) return nullptr;
    auto c = plain("hidden_mark", r);
    auto* w = static_cast<Widget*>(c.get());
    // Hidden, not just clear, so unlike a zoom spot it takes no presses.
    w->onFrame(1, [w] { w->setVisible(false); });
    return c;
  });

  kinds.add("blink_pad", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "blink_pad");
    // Used only for the built pad; a document that draws its own look sets its own size.
    double size = r.integer("size", 64, 8);
    // A node without "frames" counts as having two, so only an explicit lower number is refused.
    if (intField(node, "frames", 2) < 2) r.fail("needs two frames: at rest and lit");
    if (!r.ok()) return nullptr;
    if (!hasLook(node)) return makeBlinkPad("", size);
    auto c = std::make_shared<Clip>("blink_pad", 2);
    armBlink(*c);
    return c;
  });

  kinds.add("gate_prompt", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "gate_prompt");
    std::string gate = flagSetting(r, "gate");
    if (gate.empty()) r.fail("needs its gate flag (\"gate\": \"seen_cN\")");
    std::string target = r.text("target", "");
    if (target.empty()) r.fail("needs the scene it opens (\"target\": \"sN\")");
    std::string message = r.text("message", "");
    std::string clip = r.text("clip", "nest");
    if (!r.ok()) return nullptr;
    auto c = std::make_shared<GatePrompt>(r, gate, target, message, clip);
    // The message field, unless the document places its own `hintbox`.
    bool own = false;
    // The new clip does not hold the document's children yet, so the node is searched instead, at
    // its top level only.
    if (auto k = node.find("children"); k != node.end() && k->is_array())
      for (auto& kid : *k) own = own || (textField(kid, "name") == "hintbox");
    if (!own) {
      // The field is centred on the prompt's origin and stays empty until a refused click fills
      // it.
      auto box = kit::label("hintbox", {-200, -20, 400, 40}, "", 24, kit::color::ink);
      c->addChild(box);
    }
    return c;
  });
}

}  // namespace kh

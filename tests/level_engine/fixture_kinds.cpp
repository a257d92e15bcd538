/*
 * Registers clip kinds as factories that turn a level node into a scripted clip. A factory reads
 * the node's settings once at load and captures them in frame scripts. Those scripts run later,
 * find the game clip through the clip's parent, and call into it to register items, change scenes,
 * open doors or switch input. Without a game clip they skip those calls.
 */
#include "fixture_kinds.h"

#include "level_engine/game_clip.h"

namespace kh {

using nlohmann::json;

namespace {

// Gives null for a clip with no parent, so callers test the result before using it.
GameClip* gameOf(Clip& c) { return c.parent() ? GameClip::of(*c.parent()) : nullptr; }

// An empty list yields true, so a state without flags matches from the start and can serve as a
// fallback placed first.
bool allFlags(GameClip& g, const json& flags) {
  for (auto& f : flags)
    if (!g.flag(f.get<std::string>())) return false;
  return true;
}

}  // namespace

void registerFixtureKinds(KindRegistry& kinds) {
  // Frame 1 registers its child obj_mcN.
  kinds.add("test_holder", [](const json&, LoadContext&) -> ClipPtr {
    auto c = std::make_shared<Clip>("test_holder");
    // The script holds a raw pointer because a shared_ptr kept inside the clip's own script would
    // be a cycle, and the clip would never be freed.
    c->setFrameScript(1, [c = c.get()] {
      c->stop();
      GameClip* g = gameOf(*c);
      for (auto& kid : c->children())
        if (g && kid->name().rfind("obj_mc", 0) == 0) g->add_obj_fun(*kid);
    });
    return c;
  });
  kinds.add("test_hotspot", [](const json& node, LoadContext&) -> ClipPtr {
    bool zoom = node.value("settings", json::object()).value("zoom", false);
    auto c = std::make_shared<Clip>("test_hotspot");
    c->setFrameScript(1, [c = c.get(), zoom] {
      GameClip* g = gameOf(*c);
      if (!g) return;
      c->setHandCursor(true);
      if (zoom)
        c->on(PointerEv::Press, "goto_zoom_fun", [g](PointerEvent& e) { g->goto_zoom_fun(e); });
      else
        c->on(PointerEv::Press, "goto_next_room", [g](PointerEvent& e) { g->goto_next_room(e); });
    });
    return c;
  });
  kinds.add("test_door", [](const json& node, LoadContext&) -> ClipPtr {
    int dnum = node.value("settings", json::object()).value("door", 1);
    auto c = std::make_shared<Clip>("test_door");
    c->setFrameScript(1, [c = c.get(), dnum] {
      c->stop();
      if (GameClip* g = gameOf(*c)) g->door_open_fun(*c, *c, dnum, "end");
    });
    // With the default 4, frame 2 turns input off, frame 3 turns it back on and frame 4 stops. A
    // rest of 3 would put the off and on scripts on the same frame.
    int rest = node.value("settings", json::object()).value("rest", 4);
    c->setFrameScript(2, [c = c.get()] {
      if (GameClip* g = gameOf(*c)) g->stag_disable_fun();
    });
    c->setFrameScript(rest - 1, [c = c.get()] {
      if (GameClip* g = gameOf(*c)) g->stag_enable_fun();
    });
    c->setFrameScript(rest, [c = c.get()] { c->stop(); });
    return c;
  });
  // settings: {"states": [{"flags": [...], "frame": F}], "rest": R, "cong": bool}. Frame 1 shows each part
  // objN whose hN is set and goes to the last state whose flags are all set; frames 2..R-1 animate with input
  // off; R rests (and sends the game clip to "cong").
  kinds.add("test_widget", [](const json& node, LoadContext&) -> ClipPtr {
    json s = node.value("settings", json::object());
    auto c = std::make_shared<Clip>("test_widget");
    int rest = s.value("rest", 0);
    int anim = s.value("anim", 2);
    bool cong = s.value("cong", false);
    json states = s.value("states", json::array());
    c->setFrameScript(1, [c = c.get(), states] {
      c->stop();
      GameClip* g = gameOf(*c);
      if (!g) return;
      // "obj_mc1" also starts with "obj", so the second test keeps item children out. A child
      // named obj3 is shown or hidden by flag h3.
      for (auto& kid : c->children())
        if (kid->name().rfind("obj", 0) == 0 && kid->name().rfind("obj_mc", 0) != 0)
          kid->setVisible(g->flag("h", kid->nameNumber()));
      // Zero means that no state matched and the clip stays on frame 1. Later matches overwrite
      // earlier ones: if states for frames 5 and 9 both hold, listed in that order, the clip goes
      // to 9. Each state needs both keys, since operator[] on a const json must not be given a
      // missing one.
      int to = 0;
      for (auto& st : states)
        if (allFlags(*g, st["flags"])) to = st["frame"].get<int>();
      if (to > 0) c->gotoAndStop(to);
    });
    // The defaults, rest 0 and anim 2, add no animation scripts. With rest 6, input goes off on
    // frame 2, comes back on 5, and the clip stops on 6.
    if (rest > anim) {
      c->setFrameScript(anim, [c = c.get()] {
        if (GameClip* g = gameOf(*c)) g->stag_disable_fun();
      });
      c->setFrameScript(rest - 1, [c = c.get()] {
        if (GameClip* g = gameOf(*c)) g->stag_enable_fun();
      });
      c->setFrameScript(rest, [c = c.get(), cong] {
        c->stop();
        if (GameClip* g = gameOf(*c); g && cong) g->gotoAndStop("cong");
      });
    }
    return c;
  });
}

}  // namespace kh

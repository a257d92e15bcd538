#include "level_engine/level_rules.h"

#include <functional>

#include "level_engine/level_state.h"
#include "runtime/loader.h"

namespace kh {

using nlohmann::json;

int groupIndex(const std::string& name) {
  for (int i = 0; i < kGroupCount; ++i)
    if (name == kGroupNames[i]) return i;
  return -1;
}

const GroupRule* LevelRules::groupOf(int item) const {
  for (auto& g : groups)
    if (g.contains(item)) return &g;
  return nullptr;
}

const GroupRule* LevelRules::groupRule(int group) const {
  for (auto& g : groups)
    if (g.group == group) return &g;
  return nullptr;
}

namespace {

struct Reader {
  LoadContext& ctx;
  std::string where;

  int integer(const json& o, const char* key, int fallback, const std::string& at) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number_integer()) {
      ctx.error(at, std::string(key) + " must be a whole number");
      return fallback;
    }
    return it->get<int>();
  }
  bool boolean(const json& o, const char* key, bool fallback, const std::string& at) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_boolean()) {
      ctx.error(at, std::string(key) + " must be true or false");
      return fallback;
    }
    return it->get<bool>();
  }
  std::string text(const json& o, const char* key, const std::string& at, bool required) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) {
      if (required || it != o.end()) ctx.error(at, std::string(key) + " must be a text");
      return {};
    }
    return it->get<std::string>();
  }
  int group(const json& o, const char* key, const std::string& at) {
    if (!o.contains(key)) return -1;
    std::string name = text(o, key, at, true);
    int g = groupIndex(name);
    if (g < 0) ctx.error(at, "unknown group \"" + name + "\" (bull .. kull)");
    return g;
  }
  std::optional<CountCondition> when(const json& o, const std::string& at) {
    auto it = o.find("when");
    if (it == o.end()) return std::nullopt;
    if (!it->is_object()) {
      ctx.error(at, "when must be {\"group\": NAME, \"count\": N}");
      return std::nullopt;
    }
    CountCondition c;
    c.group = group(*it, "group", at + ".when");
    c.count = integer(*it, "count", 0, at + ".when");
    if (c.group < 0) return std::nullopt;
    return c;
  }
  // "item": N, or "items": [first, last]; a drop rule may name a group's range with "group".
  bool range(const json& o, int& first, int& last, const std::string& at) {
    if (o.contains("item")) {
      first = last = integer(o, "item", 0, at);
      return first > 0;
    }
    if (auto it = o.find("items"); it != o.end()) {
      if (it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() && (*it)[1].is_number_integer()) {
        first = (*it)[0].get<int>();
        last = (*it)[1].get<int>();
        if (first > 0 && last >= first) return true;
      }
      ctx.error(at, "items must be [first, last]");
      return false;
    }
    return false;
  }
};

}  // namespace

LevelRules readLevelRules(const json& settings, LoadContext& ctx, const std::string& where) {
  LevelRules r;
  if (!settings.is_object()) {
    ctx.error(where, "settings must be an object");
    return r;
  }
  Reader rd{ctx, where};
  r.totalObject = rd.integer(settings, "totalObject", 0, where);
  if (r.totalObject < 0 || r.totalObject > Inventory::totalBox)
    ctx.error(where, "totalObject must be 0 to " + std::to_string(Inventory::totalBox) + " (the slots)");
  r.levelNumber = rd.integer(settings, "level", 0, where);
  if (settings.contains("title")) r.title = rd.text(settings, "title", where, true);
  if (settings.contains("music")) r.music = rd.text(settings, "music", where, true);
  if (r.music.empty()) r.music = "bgsnd";
  // The document's identity, which its saves carry: its folder and its version (a new version for a document
  // whose old saves no longer fit it).
  int version = settings.contains("version") ? rd.integer(settings, "version", 1, where) : 1;
  r.identity = ctx.folder().filename().string() + "/" + std::to_string(version);

  auto list = [&](const char* key) -> const json* {
    auto it = settings.find(key);
    if (it == settings.end()) return nullptr;
    if (!it->is_array()) {
      ctx.error(where, std::string(key) + " must be a list");
      return nullptr;
    }
    return &*it;
  };

  if (const json* gs = list("groups")) {
    for (std::size_t i = 0; i < gs->size(); ++i) {
      const json& g = (*gs)[i];
      std::string at = where + ".groups[" + std::to_string(i) + "]";
      if (!g.is_object()) {
        ctx.error(at, "a group must be an object");
        continue;
      }
      GroupRule gr;
      gr.group = rd.group(g, "group", at);
      if (!rd.range(g, gr.first, gr.last, at)) ctx.error(at, "a group needs items [first, last]");
      gr.size = rd.integer(g, "size", gr.last - gr.first + 1, at);
      if (gr.group < 0 || gr.first <= 0) continue;
      if (r.groupRule(gr.group)) ctx.error(at, std::string("group ") + kGroupNames[gr.group] + " given twice");
      for (auto& other : r.groups)
        if (gr.first <= other.last && other.first <= gr.last) ctx.error(at, "group ranges overlap");
      r.groups.push_back(gr);
    }
  }

  if (const json* cs = list("closeUps")) {
    for (std::size_t i = 0; i < cs->size(); ++i) {
      const json& c = (*cs)[i];
      std::string at = where + ".closeUps[" + std::to_string(i) + "]";
      if (!c.is_object()) {
        ctx.error(at, "a close-up rule must be an object");
        continue;
      }
      CloseUpRule cr;
      if (!rd.range(c, cr.first, cr.last, at)) ctx.error(at, "a close-up rule needs item or items");
      cr.when = rd.when(c, at);
      cr.hideItem = rd.boolean(c, "hide", false, at);
      cr.label = rd.text(c, "window", at, true);
      r.closeUps.push_back(cr);
    }
  }

  if (const json* ds = list("drops")) {
    for (std::size_t i = 0; i < ds->size(); ++i) {
      const json& d = (*ds)[i];
      std::string at = where + ".drops[" + std::to_string(i) + "]";
      if (!d.is_object()) {
        ctx.error(at, "a drop rule must be an object");
        continue;
      }
      DropRule dr;
      dr.scene = rd.text(d, "scene", at, true);
      dr.group = rd.group(d, "group", at);
      if (!rd.range(d, dr.first, dr.last, at)) {
        if (const GroupRule* g = dr.group >= 0 ? r.groupRule(dr.group) : nullptr) {
          dr.first = g->first;
          dr.last = g->last;
        } else {
          ctx.error(at, "a drop rule needs item, items, or a group given under groups");
        }
      }
      dr.when = rd.when(d, at);
      dr.target = rd.text(d, "target", at, true);
      dr.targetFrame = rd.integer(d, "frame", 1, at);
      const json effect = d.value("effect", json::object());
      if (!effect.is_object()) ctx.error(at, "effect must be an object");
      std::string eat = at + ".effect";
      if (effect.is_object()) {
        dr.setUsed = rd.boolean(effect, "used", true, eat);
        dr.hideItem = rd.boolean(effect, "hide", true, eat);
        dr.gotoFrame = rd.integer(effect, "goto", 0, eat);
        dr.playFrom = rd.integer(effect, "play", 0, eat);
        dr.showPart = rd.boolean(effect, "part", false, eat);
        dr.partPlayFrom = rd.integer(effect, "partPlay", 0, eat);
        dr.countDown = rd.boolean(effect, "countDown", false, eat);
        dr.clearOnComplete = rd.boolean(effect, "clearOnComplete", false, eat);
      }
      if ((dr.countDown || dr.clearOnComplete) && dr.group < 0) ctx.error(at, "countDown and clearOnComplete need a group");
      if (dr.countDown && dr.clearOnComplete) ctx.error(at, "a group rule either counts down or clears on complete");
      r.drops.push_back(dr);
    }
  }

  if (const json* cs = list("closes")) {
    for (std::size_t i = 0; i < cs->size(); ++i) {
      const json& c = (*cs)[i];
      std::string at = where + ".closes[" + std::to_string(i) + "]";
      if (!c.is_object()) {
        ctx.error(at, "a close rule must be an object");
        continue;
      }
      CloseRule cr;
      cr.window = rd.text(c, "window", at, true);
      cr.takenFlag = rd.integer(c, "taken", 0, at);
      r.closes.push_back(cr);
    }
  }

  if (auto it = settings.find("clues"); it != settings.end()) {
    if (!it->is_object()) {
      ctx.error(where, "clues must map a frame to a list of clue numbers");
    } else {
      for (auto& [frame, nums] : it->items()) {
        std::string at = where + ".clues." + frame;
        int f = numberAfter(frame, "");
        if (f <= 0) {
          ctx.error(at, "a clue frame must be a frame number");
          continue;
        }
        if (!nums.is_array()) {
          ctx.error(at, "clues of a frame must be a list of numbers");
          continue;
        }
        for (auto& n : nums) {
          if (n.is_number_integer())
            r.clues[f].push_back(n.get<int>());
          else
            ctx.error(at, "a clue number must be a whole number");
        }
      }
    }
  }

  if (auto it = settings.find("items"); it != settings.end()) {
    if (!it->is_object()) {
      ctx.error(where, "items must map an item number to its art");
    } else {
      for (auto& [key, look] : it->items()) {
        std::string at = where + ".items." + key;
        int n = std::atoi(key.c_str());
        if (n <= 0 || std::to_string(n) != key) {
          ctx.error(at, "an item key must be an item number");
          continue;
        }
        if (auto a = ctx.art(look, at)) r.itemArt[n] = a;
      }
    }
  }

  if (auto it = settings.find("names"); it != settings.end()) {
    if (!it->is_object()) {
      ctx.error(where, "names must map an item number to its name");
    } else {
      for (auto& [key, name] : it->items()) {
        std::string at = where + ".names." + key;
        int n = std::atoi(key.c_str());
        if (n <= 0 || n > r.totalObject || std::to_string(n) != key) {
          ctx.error(at, "a name's key must be an item of the level");
          continue;
        }
        if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().size() > 32)
          ctx.error(at, "an item name must be a text of 1 to 32 characters");
        else
          r.names[n] = name.get<std::string>();
      }
    }
  }

  if (auto it = settings.find("captions"); it != settings.end()) {
    std::string at = where + ".captions";
    auto caption = [&](const json& o, const char* key, std::string& into, const std::string& place) {
      auto c = o.find(key);
      if (c == o.end()) return;
      if (!c->is_string() || c->get<std::string>().empty() || c->get<std::string>().size() > Captions::kMaxLength) {
        ctx.error(place + "." + key,
                  "a caption must be a text of 1 to " + std::to_string(Captions::kMaxLength) + " characters");
        return;
      }
      into = c->get<std::string>();
    };
    auto pairs = [&](const json& o, const char* key, std::map<std::string, CaptionPair>& into) {
      auto m = o.find(key);
      if (m == o.end()) return;
      if (!m->is_object()) {
        ctx.error(at + "." + key, std::string(key) + " must map a name to {\"refused\", \"needs\"}");
        return;
      }
      for (auto& [name, pair] : m->items()) {
        std::string place = at + "." + key + "." + name;
        if (!pair.is_object()) {
          ctx.error(place, "must be {\"refused\": TEXT, \"needs\": TEXT}");
          continue;
        }
        for (auto& [k, v] : pair.items())
          if (k != "refused" && k != "needs") ctx.error(place + "." + k, "unknown caption (refused, needs)");
        CaptionPair cp;
        caption(pair, "refused", cp.refused, place);
        caption(pair, "needs", cp.needs, place);
        into[name] = cp;
      }
    };
    if (!it->is_object()) {
      ctx.error(at, "captions must be an object");
    } else {
      for (auto& [k, v] : it->items())
        if (k != "refused" && k != "needs" && k != "closer" && k != "nothing" && k != "scenes" && k != "things")
          ctx.error(at + "." + k, "unknown key (refused, needs, closer, nothing, scenes, things)");
      caption(*it, "refused", r.captions.refused, at);
      caption(*it, "needs", r.captions.needs, at);
      caption(*it, "closer", r.captions.closer, at);
      caption(*it, "nothing", r.captions.nothing, at);
      pairs(*it, "scenes", r.captions.scenes);
      pairs(*it, "things", r.captions.things);
    }
  }
  return r;
}

namespace {

// Calls `visit` on every node of the game clip's children that stand on `frame`, depth first through each
// subtree, no deeper than any document the loader accepts.
void forEachNodeOnFrame(const json& gameNode, int frame, const std::function<void(const json&)>& visit) {
  auto kids = gameNode.find("children");
  if (kids == gameNode.end() || !kids->is_array()) return;
  int frames = gameNode.value("frames", 1);
  auto whole = [](const json& node, const char* key, int fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_number_integer() ? it->get<int>() : fallback;
  };
  for (const json& kid : *kids) {
    if (!kid.is_object()) continue;
    int from = whole(kid, "from", 1), to = whole(kid, "to", kid.contains("from") ? from : frames);
    if (frame < from || frame > to) continue;
    std::vector<std::pair<const json*, int>> todo{{&kid, 0}};
    while (!todo.empty()) {
      auto [node, depth] = todo.back();
      todo.pop_back();
      visit(*node);
      auto inner = node->find("children");
      if (inner == node->end() || !inner->is_array() || depth >= kMaxDocumentDepth) continue;
      for (const json& c : *inner)
        if (c.is_object()) todo.push_back({&c, depth + 1});
    }
  }
}

}  // namespace

std::map<std::string, std::vector<std::string>> findZoomLinks(const json& gameNode) {
  std::map<std::string, std::vector<std::string>> out;
  auto labels = gameNode.find("labels");
  if (labels == gameNode.end() || !labels->is_object()) return out;
  for (auto& [label, frameValue] : labels->items()) {
    if (!frameValue.is_number_integer()) continue;
    std::vector<std::string>& links = out[label];
    forEachNodeOnFrame(gameNode, frameValue.get<int>(), [&](const json& node) {
      auto name = node.find("name");
      if (name == node.end() || !name->is_string()) return;
      const std::string& n = name->get_ref<const std::string&>();
      if (n.size() > 3 && n.compare(0, 3, "pMc") == 0) links.push_back("s" + n.substr(3));
    });
  }
  return out;
}

std::vector<WindowPrize> findWindowPrizes(const json& gameNode, const LevelRules& rules, const KindRegistry& kinds) {
  std::vector<WindowPrize> out;
  auto labels = gameNode.find("labels");
  if (labels == gameNode.end() || !labels->is_object()) return out;
  // A lock's faults are its own build's to report; asking it here says nothing twice.
  LoadContext quiet(kinds, {}, static_cast<const json*>(nullptr));
  for (const CloseUpRule& rule : rules.closeUps) {
    auto at = labels->find(rule.label);
    if (at == labels->end() || !at->is_number_integer()) continue;
    forEachNodeOnFrame(gameNode, at->get<int>(), [&](const json& node) {
      auto kind = node.find("kind");
      if (kind == node.end() || !kind->is_string()) return;
      auto* lock = dynamic_cast<const LockFacts*>(kinds.facts(kind->get_ref<const std::string&>()));
      if (!lock) return;
      LockOffer offer = lock->offer(node, quiet);
      if (offer.usesUp >= rule.first && offer.usesUp <= rule.last && offer.usesUp > 0 && !offer.solved.empty() &&
          !offer.reveal.empty())
        out.push_back({rule.label, offer.usesUp, offer.solved, offer.reveal});
    });
  }
  return out;
}

}  // namespace kh

/*
 * Turns a game clip's JSON settings into LevelRules, and works out two more tables from the clip's
 * own node: the links between its labels and the prizes of its close-up windows. readLevelRules
 * reports faults to the LoadContext with their place and reads on, so one load can show many
 * faults and the returned rules may be incomplete. Order counts: totalObject is read before the
 * looks and names it limits, groups before the drops that borrow their ranges, and
 * findWindowPrizes needs the finished close-up rules.
 */
#include "level_engine/level_rules.h"

#include <functional>

#include "level_engine/level_state.h"
#include "runtime/document_fields.h"
#include "runtime/loader.h"

namespace kh {

using nlohmann::json;

// The index doubles as the position in kGroupNames, so a caller must rule out -1 before using it
// there.
int groupIndex(const std::string& name) {
  for (int i = 0; i < kGroupCount; ++i)
    if (name == kGroupNames[i]) return i;
  return -1;
}

// The first range that holds the item wins. The pointer leads into `groups` and is lost when that
// list grows.
const GroupRule* LevelRules::groupOf(int item) const {
  for (auto& g : groups)
    if (g.contains(item)) return &g;
  return nullptr;
}

// Also used while the rules are still being read, where it sees only the groups stored so far.
const GroupRule* LevelRules::groupRule(int group) const {
  for (auto& g : groups)
    if (g.group == group) return &g;
  return nullptr;
}

namespace {

// A group named by `key` ("bull" .. "kull"): its index, or -1 when it is not given or unknown.
int readGroup(SettingsReader& o, const char* key) {
  if (!o.has(key)) return -1;
  std::string name = o.requiredText(key);
  int g = groupIndex(name);
  if (g < 0) o.fail("unknown group \"" + name + "\" (bull .. kull)");
  return g;
}

std::optional<CountCondition> readWhen(SettingsReader& o) {
  const json* it = o.field("when");
  if (!it) return std::nullopt;
  if (!it->is_object()) {
    o.fail("when must be {\"group\": NAME, \"count\": N}");
    return std::nullopt;
  }
  SettingsReader w = o.nested(*it, "when");
  CountCondition c;
  c.group = readGroup(w, "group");
  c.count = w.wholeNumber("count", 0);
  if (c.group < 0) return std::nullopt;
  return c;
}

// "item": N, or "items": [first, last]; a drop rule may name a group's range with "group".
bool readRange(SettingsReader& o, int& first, int& last) {
  if (o.has("item")) {
    // A single item becomes a range of one: "item": 7 gives first = last = 7. When both keys are
    // given, "items" is not looked at.
    first = last = o.wholeNumber("item", 0);
    return first > 0;
  }
  if (const json* it = o.field("items")) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() && (*it)[1].is_number_integer()) {
      first = (*it)[0].get<int>();
      last = (*it)[1].get<int>();
      // Both ends belong to the range and may be equal, so [4, 4] is accepted while [5, 3] and [0,
      // 2] are refused.
      if (first > 0 && last >= first) return true;
    }
    o.fail("items must be [first, last]");
    return false;
  }
  return false;
}

}  // namespace

// Rules come back even after faults, so a caller learns of them from `ctx`, not from the result.
LevelRules readLevelRules(const json& settings, LoadContext& ctx, const std::string& where) {
  LevelRules r;
  if (!settings.is_object()) {
    ctx.error(where, "settings must be an object");
    return r;
  }
  SettingsReader top(settings, ctx, where);
  r.totalObject = top.wholeNumber("totalObject", 0);
  // A total out of range is reported but kept, and it still bounds the keys of looks and names
  // below.
  if (r.totalObject < 0 || r.totalObject > Inventory::totalBox)
    ctx.error(where, "totalObject must be 0 to " + std::to_string(Inventory::totalBox) + " (the slots)");
  r.levelNumber = top.wholeNumber("level", 0);
  if (top.has("title")) r.title = top.text("title", {});
  if (top.has("music")) r.music = top.text("music", {});
  // A missing and an empty name both end up as the default loop, so `music` is not empty from here
  // on.
  if (r.music.empty()) r.music = "bgsnd";
  // The document's identity, which its saves carry: its folder and its version (a new version for a document
  // whose old saves no longer fit it).
  int version = top.wholeNumber("version", 1);
  // A document in folder "lake" with version 2 gets the identity "lake/2"; renaming the folder
  // changes it just as a new version does.
  r.identity = ctx.folder().filename().string() + "/" + std::to_string(version);

  // Null covers both a missing list, which is allowed, and a value of the wrong type, which is
  // reported here; either way the caller skips the section.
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
      SettingsReader f(g, ctx, at);
      GroupRule gr;
      gr.group = readGroup(f, "group");
      if (!readRange(f, gr.first, gr.last)) f.fail("a group needs items [first, last]");
      // Without a size, the group counts all items of its range: [4, 6] gives 6 - 4 + 1 = 3.
      gr.size = f.wholeNumber("size", gr.last - gr.first + 1);
      // A group without a valid index must not go further, since kGroupNames[-1] would be read
      // below.
      if (gr.group < 0 || gr.first <= 0) continue;
      // This check and the next run before the group is stored; afterwards it would be found as
      // its own duplicate.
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
      SettingsReader f(c, ctx, at);
      CloseUpRule cr;
      if (!readRange(f, cr.first, cr.last)) f.fail("a close-up rule needs item or items");
      cr.when = readWhen(f);
      cr.hideItem = f.boolean("hide", false);
      cr.label = f.requiredText("window");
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
      SettingsReader f(d, ctx, at);
      DropRule dr;
      dr.scene = f.requiredText("scene");
      dr.group = readGroup(f, "group");
      if (!readRange(f, dr.first, dr.last)) {
        // The drop takes over the range of its group: with group items [4, 6], it applies to items
        // 4 to 6. This is why groups must be read before drops.
        if (const GroupRule* g = dr.group >= 0 ? r.groupRule(dr.group) : nullptr) {
          dr.first = g->first;
          dr.last = g->last;
        } else {
          ctx.error(at, "a drop rule needs item, items, or a group given under groups");
        }
      }
      dr.when = readWhen(f);
      dr.target = f.requiredText("target");
      dr.targetFrame = f.wholeNumber("frame", 1);
      auto effect = d.find("effect");
      if (effect != d.end() && !effect->is_object()) f.fail("effect must be an object");
      if (effect != d.end() && effect->is_object()) {
        SettingsReader e = f.nested(*effect, "effect");
        // Once an effect object is given, used and hide are on unless switched off, and the rest
        // is off unless asked for: {"goto": 5} sets setUsed and hideItem to true and gotoFrame to
        // 5.
        dr.setUsed = e.boolean("used", true);
        dr.hideItem = e.boolean("hide", true);
        dr.gotoFrame = e.wholeNumber("goto", 0);
        dr.playFrom = e.wholeNumber("play", 0);
        dr.showPart = e.boolean("part", false);
        dr.partPlayFrom = e.wholeNumber("partPlay", 0);
        dr.countDown = e.boolean("countDown", false);
        dr.clearOnComplete = e.boolean("clearOnComplete", false);
      }
      // Both effects work on a group's count, so a rule for loose items cannot have them.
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
      SettingsReader f(c, ctx, at);
      CloseRule cr;
      cr.window = f.requiredText("window");
      cr.takenFlag = f.wholeNumber("taken", 0);
      r.closes.push_back(cr);
    }
  }

  if (auto it = settings.find("clues"); it != settings.end()) {
    if (!it->is_object()) {
      ctx.error(where, "clues must map a frame to a list of clue numbers");
    } else {
      for (auto& [frame, nums] : it->items()) {
        std::string at = where + ".clues." + frame;
        // JSON keys are text, so the frame number has to be parsed out of the key.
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

  // Each key of settings[field] that names an item (1 and up; with `ofLevel`, at most totalObject) and its value,
  // with its place for messages; `notMap` where the field is no object, `badKey` where a key names no item.
  auto itemKeyed = [&](const char* field, const std::string& mapAt, const char* notMap, const char* badKey,
                       bool ofLevel, const std::function<void(int, const json&, const std::string&)>& each) {
    auto it = settings.find(field);
    if (it == settings.end()) return;
    if (!it->is_object()) {
      ctx.error(mapAt, notMap);
      return;
    }
    for (auto& [key, value] : it->items()) {
      std::string at = where + "." + field + "." + key;
      int n = std::atoi(key.c_str());
      // Writing the number back and comparing catches what atoi lets through: "7x" and "07" both
      // parse to 7 but differ from "7". It also means that no two keys can name the same item.
      if (n <= 0 || (ofLevel && n > r.totalObject) || std::to_string(n) != key) {
        ctx.error(at, badKey);
        continue;
      }
      each(n, value, at);
    }
  };

  // Art is not bound by totalObject, so a number above it is accepted here, unlike in looks and
  // names.
  itemKeyed("items", where, "items must map an item number to its art", "an item key must be an item number", false,
            [&](int n, const json& look, const std::string& at) {
              // Art that does not resolve leaves no entry, so each art stored here can be used
              // without a null check.
              if (auto a = ctx.art(look, at)) r.itemArt[n] = a;
            });

  itemKeyed("looks", where + ".looks",
            "looks must map an item number to a list of {\"when\": [FLAG, ...], \"art\": ART}",
            "a look's key must be an item of the level", true, [&](int n, const json& list, const std::string& at) {
              if (!list.is_array() || list.empty()) {
                ctx.error(at, "an item's looks must be a list of {\"when\": [FLAG, ...], \"art\": ART}");
                return;
              }
              std::vector<ItemLook> looks;
              for (std::size_t i = 0; i < list.size(); ++i) {
                std::string li = at + "[" + std::to_string(i) + "]";
                const json& o = list[i];
                if (!o.is_object() || !o.contains("when") || !o.contains("art")) {
                  ctx.error(li, "a look must be {\"when\": [FLAG, ...], \"art\": ART}");
                  continue;
                }
                for (auto& [k, v] : o.items())
                  if (k != "when" && k != "art") ctx.error(li + "." + k, "unknown field of a look (when, art)");
                ItemLook look;
                const json& when = o["when"];
                // An empty list is refused, as such a look would have no condition. The loop below
                // stops at the first bad flag.
                bool ok = when.is_array() && !when.empty();
                for (std::size_t j = 0; ok && j < when.size(); ++j) {
                  // The split names parts of the document's own string, which outlives it.
                  auto name =
                      when[j].is_string() ? splitNumberedName(when[j].get_ref<const std::string&>(), 5) : std::nullopt;
                  const FlagFamily* f = name ? flagFamily(name->prefix) : nullptr;
                  // A known prefix is not enough; the number must also lie within the family's
                  // first to last, both included.
                  if (!f || name->number < f->first || name->number > f->last) {
                    ok = false;
                  } else {
                    // The whole name is copied out of the document, so the rule does not depend on
                    // the JSON staying alive.
                    look.when.push_back(when[j].get<std::string>());
                  }
                }
                if (!ok) {
                  ctx.error(li + ".when", "when must list flags of the level's families, such as \"h1\" or \"code_c2\"");
                  // The look is dropped as a whole: keeping only its valid flags would give it a
                  // different condition from the one written.
                  continue;
                }
                look.art = ctx.art(o["art"], li + ".art");
                if (look.art) looks.push_back(std::move(look));
              }
              // Looks keep their order in the document, and an item has an entry only if at least
              // one look passed.
              if (!looks.empty()) r.itemLooks[n] = std::move(looks);
            });

  itemKeyed("names", where, "names must map an item number to its name", "a name's key must be an item of the level",
            true, [&](int n, const json& name, const std::string& at) {
              if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().size() > 32)
                ctx.error(at, "an item name must be a text of 1 to 32 characters");
              else
                r.names[n] = name.get<std::string>();
            });

  if (auto it = settings.find("captions"); it != settings.end()) {
    std::string at = where + ".captions";
    // A missing or faulty caption leaves `into` as it was; only a valid text replaces it.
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
        // The pair is stored even when one or both of its texts are missing, and these then keep
        // the values of a fresh CaptionPair.
        into[name] = cp;
      }
    };
    if (!it->is_object()) {
      ctx.error(at, "captions must be an object");
    } else {
      // Unknown keys are reported by name so that a misspelt caption does not vanish silently; the
      // known ones are still read.
      for (auto& [k, v] : it->items())
        if (k != "refused" && k != "needs" && k != "closer" && k != "nothing" && k != "atEnd" && k != "scenes" &&
            k != "things")
          ctx.error(at + "." + k, "unknown key (refused, needs, closer, nothing, atEnd, scenes, things)");
      caption(*it, "refused", r.captions.refused, at);
      caption(*it, "needs", r.captions.needs, at);
      caption(*it, "closer", r.captions.closer, at);
      caption(*it, "nothing", r.captions.nothing, at);
      caption(*it, "atEnd", r.captions.atEnd, at);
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
  int frames = intField(gameNode, "frames", 1);
  for (const json& kid : *kids) {
    if (!kid.is_object()) continue;
    // With frames = 20, a child without from and to stands on 1 to 20, {"from": 5} on frame 5
    // alone, {"from": 5, "to": 8} on 5 to 8 and {"to": 3} on 1 to 3.
    int from = intField(kid, "from", 1), to = intField(kid, "to", kid.contains("from") ? from : frames);
    // Only direct children are tested against the frame; everything below a child that passes is
    // visited.
    if (frame < from || frame > to) continue;
    // An explicit stack takes the place of recursion. The last child pushed is popped first, so
    // siblings are visited in reverse document order.
    std::vector<std::pair<const json*, int>> todo{{&kid, 0}};
    while (!todo.empty()) {
      // The pair is copied, so it stays valid after the pop and while new entries are pushed.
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

// Links are taken from names alone; whether a label of the resulting name exists is not checked
// here.
std::map<std::string, std::vector<std::string>> findZoomLinks(const json& gameNode) {
  std::map<std::string, std::vector<std::string>> out;
  auto labels = gameNode.find("labels");
  if (labels == gameNode.end() || !labels->is_object()) return out;
  for (auto& [label, frameValue] : labels->items()) {
    if (!frameValue.is_number_integer()) continue;
    // This creates the entry at once, so a label with a whole frame number but no links maps to an
    // empty list.
    std::vector<std::string>& links = out[label];
    forEachNodeOnFrame(gameNode, frameValue.get<int>(), [&](const json& node) {
      auto name = node.find("name");
      if (name == node.end() || !name->is_string()) return;
      const std::string& n = name->get_ref<const std::string&>();
      // "pMc3" links to "s3". A bare "pMc" has nothing after the prefix and is passed over.
      if (n.size() > 3 && n.compare(0, 3, "pMc") == 0) links.push_back("s" + n.substr(3));
    });
  }
  return out;
}

// Prizes come in the order of the close-up rules. A rule whose window is not a label with a whole
// frame number gives none.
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
      // The cast gives null both for a kind without facts and for one whose facts are not a
      // lock's, so one test covers both.
      if (!lock) return;
      LockOffer offer = lock->offer(node, quiet);
      // A rule for items 4 to 6 takes a lock that uses up item 5. The test above 0 is needed
      // because "item": 0 leaves a rule with the range 0 to 0, which an offer that uses up nothing
      // would match.
      if (offer.usesUp >= rule.first && offer.usesUp <= rule.last && offer.usesUp > 0 && !offer.solved.empty() &&
          !offer.reveal.empty())
        out.push_back({rule.label, offer.usesUp, offer.solved, offer.reveal});
    });
  }
  return out;
}

}  // namespace kh

/*
 * Works out from a level's document whether it can be won, and lists the steps that do it. The
 * walk over the game clip's tree turns widgets, items and links into actions that need some flags
 * and give others, and the level's own rules add more. `run` then takes whatever action is
 * enabled, pass after pass, until a full pass changes nothing; flags are added and not removed.
 * Items, locks or a win page still missing at that point become faults. Solving from a file first
 * builds the level with the loader, because the rules come from the built game clip.
 */
#include "widgets/level_solve.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "level_engine/game_clip.h"
#include "runtime/document_fields.h"
#include "runtime/stage.h"

namespace kh {

using nlohmann::json;

namespace {

// One thing the player can do: where (any of `scenes`, none: anywhere), what it needs (every flag of `needs`,
// none of `unless`), and what it gives. Flags are the game's ("t5", "h5", "code_c1", "door2", "seen_c3") and
// the solver's own: "@s12" (scene reached), "open:PATH" (a widget opened), "win".
struct Action {
  // The line shown as a step; empty for what happens by itself, which is taken but not listed.
  std::string text;
  std::set<std::string> scenes;
  std::vector<std::string> needs, unless, gives;
  // Set when the action is taken; it is not taken a second time.
  bool done = false;
};

// What a widget kind does for the solver.
enum class Role { None, Holder, Lock, Door, Board, GroupBoard, Phased, Gate, Balance };

// A listed kind keeps its role whatever its settings hold. Other kinds are judged by their
// settings, and the order of the tests decides: one with both "solved" and "door" is a lock.
Role roleOf(const std::string& kind, const json& settings) {
  static const std::map<std::string, Role> roles = {
      {"item_holder", Role::Holder},       {"code_lock", Role::Lock},        {"count_lock", Role::Lock},
      {"door_clip", Role::Door},           {"item_board", Role::Board},      {"still_board", Role::Board},
      {"group_board", Role::GroupBoard},   {"phased_board", Role::Phased},   {"gate_prompt", Role::Gate},
      {"balance", Role::Balance},         {"slide_board", Role::Lock},
      {"film_clip", Role::None},           {"part_clip", Role::None},        {"blink_pad", Role::None},
      {"hidden_mark", Role::None},         {"link_button", Role::None},      {"arrow_spot", Role::None},
      {"zoom_spot", Role::None},           {"level_root", Role::None},       {"game_mc_1", Role::None},
      // The kind itself refuses a board no turning can join, so the board opens as a lock does.
      {"tile_board", Role::Lock}};
  if (auto it = roles.find(kind); it != roles.end()) return it->second;
  if (!settings.is_object()) return Role::None;
  if (settings.contains("solved")) return Role::Lock;
  if (settings.contains("door")) return Role::Door;
  if (settings.contains("item") || settings.contains("done")) return Role::Board;
  return Role::None;
}

// The whole numbers, or the texts, that the list `key` of `obj` holds.
std::vector<int> ints(const json& obj, const char* key) {
  // Entries of another type are passed over, and so they are in `texts`.
  std::vector<int> out;
  for (const json& n : arrayField(obj, key))
    if (n.is_number_integer()) out.push_back(n.get<int>());
  return out;
}

std::vector<std::string> texts(const json& obj, const char* key) {
  std::vector<std::string> out;
  for (const json& n : arrayField(obj, key))
    if (n.is_string()) out.push_back(n.get<std::string>());
  return out;
}

std::string item(int n) { return "item " + std::to_string(n); }

// The fewest of a balance's items that meet its goal, each with its pan (1 left, 2 right); empty when no way of
// laying them out meets it.
std::vector<std::pair<int, int>> balanceLayout(const json& s) {
  std::vector<std::pair<int, int>> weights;  // item, weight
  for (auto& [key, w] : objectField(s, "weights").items())
    if (w.is_number_integer()) weights.emplace_back(std::atoi(key.c_str()), w.get<int>());
  const json& goal = objectField(s, "goal");
  bool totals = goal.contains("left");
  auto want = [&](const char* k) { return intField(goal, k, 0); };
  std::vector<std::pair<int, int>> best;
  bool found = false;
  // Three choices per item, so twelve items already make 3^12 = 531441 layouts; items past the
  // twelfth are left out.
  std::size_t n = std::min<std::size_t>(weights.size(), 12);
  std::size_t ways = 1;
  for (std::size_t i = 0; i < n; ++i) ways *= 3;
  for (std::size_t code = 0; code < ways; ++code) {
    std::vector<std::pair<int, int>> laid;
    int l = 0, r = 0;
    // The base-3 digits of `code` are the pans, first item lowest: code 5 is 1 * 3 + 2, so the
    // first item lies right, the second left and the others off the balance.
    for (std::size_t i = 0, c = code; i < n; ++i, c /= 3) {
      int pan = int(c % 3);
      if (pan == 0) continue;
      laid.emplace_back(weights[i].first, pan);
      (pan == 1 ? l : r) += weights[i].second;
    }
    // The same test as Balance::check in widgets/balance.cpp; if one changes the other must too,
    // or the solver promises layouts the game refuses.
    bool met = totals ? l == want("left") && r == want("right") : l - r == want("difference") && l > 0 && r > 0;
    // Strictly fewer, so among layouts of equal size the first one found stays.
    if (met && (!found || laid.size() < best.size())) {
      best = laid;
      found = true;
    }
  }
  return best;
}

class Solver {
 public:
  // Keeps pointers into the document and a reference to the rules, so both must outlive the
  // solver.
  Solver(const json& doc, const LevelRules& rules) : rules_(rules) {
    symbols_ = doc.contains("symbols") && doc["symbols"].is_object() ? &doc["symbols"] : nullptr;
    for (const json& k : arrayField(objectField(doc, "root"), "children"))
      if (k.is_object() && textField(k, "name") == "gameMc") game_ = &k;
  }

  SolveResult run() {
    SolveResult out;
    if (!game_) {
      out.faults.push_back("no game clip to solve");
      return out;
    }
    readLabels();
    for (const json& k : arrayField(*game_, "children")) {
      int total = intField(*game_, "frames", 1);
      // A child with neither bound is there on all frames, one with just "from": 3 on frame 3
      // alone, and one with just "to": 3 on frames 1 to 3.
      int from = intField(k, "from", 1), to = intField(k, "to", k.contains("from") ? from : total);
      std::set<std::string> scenes;
      for (auto& [label, frame] : labels_)
        if (frame >= from && frame <= to) scenes.insert(label);
      // A child on no scene's frame is skipped: an empty scene set would make its actions possible
      // anywhere.
      if (!scenes.empty()) walk(k, scenes, {}, "gameMc", false, {});
    }
    addRules();
    // The player starts in s1, so it counts as reached without a step.
    flags_.insert("@s1");
    reached_.push_back("s1");
    // Taking an action may enable one earlier in the list, hence the repeated passes. Each action
    // is taken at most once, so the loop ends.
    for (bool moved = true; moved;) {
      moved = false;
      for (Action& a : actions_) {
        if (a.done || !enabled(a)) continue;
        a.done = moved = true;
        // Copied before the action's flags go in, because `already` asks what was known
        // beforehand; afterwards a new scene would look like an old one.
        reachedBefore_ = flags_;
        for (const std::string& g : a.gives) {
          // A flag that was there already adds nothing, so each scene enters reached_ once, in the
          // order found.
          if (!flags_.insert(g).second) continue;
          if (g.rfind("@", 0) == 0) reached_.push_back(g.substr(1));
        }
        if (!a.text.empty() && !already(a)) out.steps.push_back(where(a) + a.text);
      }
    }
    out.won = flags_.count("win") > 0;
    // Checked after the loop and whether or not the level is won: an item nobody can take is a
    // fault even if the win does not need it.
    for (int n = 1; n <= rules_.totalObject; ++n)
      if (!flags_.count("t" + std::to_string(n))) out.faults.push_back(item(n) + " can never be taken");
    for (auto& [flag, name] : locks_)
      if (!flags_.count(flag)) out.faults.push_back("lock " + name + " can never open");
    if (!out.won) out.faults.push_back("the win page can never be reached");
    return out;
  }

 private:
  void readLabels() {
    if (!game_->contains("labels") || !(*game_)["labels"].is_object()) return;
    for (auto& [label, frame] : (*game_)["labels"].items()) {
      // Keeps labels of the form s12 with a positive number and a whole frame; links and gates to
      // any other label find no scene.
      if (!frame.is_number_integer() || numberAfter(label, "s", 5) <= 0) continue;
      labels_[label] = frame.get<int>();
    }
  }

  std::string where(const Action& a) const {
    // Names the earliest reached scene where the action can be done; one that can be done anywhere
    // gets no prefix.
    for (const std::string& s : reached_)
      if (a.scenes.count(s)) return s + ": ";
    return "";
  }

  // A way to a scene already reached is no step of the chain.
  bool already(const Action& a) const {
    // Applies to actions that give one scene flag and nothing else, so a step with a further gain
    // is still listed.
    return a.gives.size() == 1 && a.gives[0].rfind("@", 0) == 0 && reachedBefore_.count(a.gives[0]);
  }

  bool enabled(const Action& a) const {
    // One reached scene is enough, whereas every flag of `needs` must hold and none of `unless`
    // may.
    if (!a.scenes.empty()) {
      bool here = false;
      for (const std::string& s : a.scenes) here = here || flags_.count("@" + s);
      if (!here) return false;
    }
    for (const std::string& f : a.needs)
      if (!flags_.count(f)) return false;
    for (const std::string& f : a.unless)
      if (flags_.count(f)) return false;
    return true;
  }

  // Takes `gives` before `unless`, the reverse of Action's field order, so that `unless` can be
  // left out; the line below puts them back in order.
  void add(std::string text, const std::set<std::string>& scenes, std::vector<std::string> needs,
           std::vector<std::string> gives, std::vector<std::string> unless = {}) {
    actions_.push_back({std::move(text), scenes, std::move(needs), std::move(unless), std::move(gives)});
  }

  // What an opening gives: its flag, the clues it sets, the level's completion.
  std::vector<std::string> effects(const json& s, std::vector<std::string> gives) const {
    // "sets": [3] gives seen_c3, and "cong" gives the win.
    for (int n : ints(s, "sets")) gives.push_back("seen_c" + std::to_string(n));
    if (boolField(s, "cong", false)) gives.push_back("win");
    return gives;
  }

  // `gates`: the flags that must hold before anything under this node shows; `holder`: under an item holder;
  // `revealed`: items an enclosing widget offers, with the flag that offers each.
  void walk(const json& node, const std::set<std::string>& scenes, std::vector<std::string> gates,
            const std::string& path, bool holder, std::map<int, std::string> revealed) {
    if (!node.is_object()) return;
    std::string name = textField(node, "name");
    std::string kind = textField(node, "kind");
    const json& s = objectField(node, "settings");
    // Names joined from the game clip down, such as gameMc.box.lid, with the kind standing in for
    // a missing name. The open flags, locks_ and nested_ are keyed by this path.
    std::string at = path + "." + (name.empty() ? kind : name);
    Role role = roleOf(kind, s);
    std::string open = "open:" + at;
    bool opens = false;

    // An item's clip can be taken under a holder or when an enclosing widget reveals it; elsewhere
    // it gives no action. A revealed item also waits for the flag of the widget that shows it.
    if (name.rfind("obj_mc", 0) == 0) {
      int n = numberAfter(name, "obj_mc", 5);
      std::vector<std::string> needs = gates;
      auto r = revealed.find(n);
      if (r != revealed.end()) needs.push_back(r->second);
      if (n > 0 && (holder || r != revealed.end()))
        add("take " + item(n) + " (" + name + ")", scenes, needs, {"t" + std::to_string(n)});
    }
    for (const char* prefix : {"arw", "pMc"}) {
      if (name.rfind(prefix, 0) != 0) continue;
      int n = numberAfter(name, prefix, 5);
      if (n > 0 && labels_.count("s" + std::to_string(n)))
        add("go to s" + std::to_string(n), scenes, gates, {"@s" + std::to_string(n)});
    }

    // Shared by the widgets that open: puts the enclosing gates before their own needs, adds the
    // open flag to what they give, and marks the node as opening for the child and reveal handling
    // below.
    auto openWith = [&](std::vector<std::string> needs, std::vector<std::string> gives, const std::string& what) {
      needs.insert(needs.begin(), gates.begin(), gates.end());
      gives.push_back(open);
      add(what, scenes, needs, effects(s, gives));
      opens = true;
    };
    switch (role) {
      // `holder` is passed by value, so it holds for everything beneath this node and not for its
      // siblings.
      case Role::Holder: holder = true; break;
      // A lock counts as openable once its gates hold; finding the code itself is not checked.
      case Role::Lock: {
        std::string solved = textField(s, "solved");
        std::vector<std::string> needs = texts(s, "gates");
        std::vector<std::string> gives = {solved};
        // Needs the item in hand and marks it used, so close-ups and drops of it are no longer
        // offered afterwards.
        if (int used = intField(s, "usesUp", 0); used > 0) {
          needs.push_back("t" + std::to_string(used));
          gives.push_back("h" + std::to_string(used));
        }
        // Remembered under the open flag, so `run` can report the lock if that flag never comes.
        locks_[open] = (name.empty() ? kind : name) + (solved.empty() ? "" : " (" + solved + ")");
        openWith(needs, gives, "open " + (name.empty() ? kind : name) + (solved.empty() ? "" : " (" + solved + ")"));
        break;
      }
      case Role::Door: {
        int door = intField(s, "door", 0);
        openWith({}, {"door" + std::to_string(door)}, "open " + name + " (door" + std::to_string(door) + ")");
        break;
      }
      case Role::Board: {
        // A board nested in another plays when that one comes to rest; its done flags are what it then sets.
        std::vector<std::string> needs;
        // The outer board is walked before its children, so its entry is already there when the
        // nested board is reached.
        if (auto n = nested_.find(at); n != nested_.end()) {
          needs.push_back(n->second);
        } else {
          needs = texts(s, "done");
          if (s.contains("item") && s["item"].is_number_integer()) needs.push_back("h" + std::to_string(s["item"].get<int>()));
        }
        // No text: a board plays by itself once its flags are set, so it is not a step for the
        // player.
        openWith(needs, {}, "");
        // The key is built the way the child's own path will be, so the clip must be a direct
        // child of this board, found by name.
        if (const json& nest = objectField(s, "nested"); nest.contains("clip") && nest["clip"].is_string())
          nested_[at + "." + nest["clip"].get<std::string>()] = open;
        break;
      }
      // Waits until all its items are used. It is listed as a step only when it returns an item,
      // since `back` gives an empty text otherwise.
      case Role::GroupBoard: {
        std::vector<std::string> needs;
        for (int n : ints(s, "items")) needs.push_back("h" + std::to_string(n));
        std::vector<std::string> gives;
        if (int back = intField(s, "returns", 0); back > 0) gives.push_back("t" + std::to_string(back));
        openWith(needs, gives, back(s));
        break;
      }
      case Role::Phased: {
        const json& phases = arrayField(s, "phases");
        // Chains the phases: the second gives open:PATH#2 and needs open:PATH#1, so they can only
        // run in order.
        std::string before;
        for (std::size_t k = 0; k < phases.size(); ++k) {
          const json& p = phases[k];
          std::vector<std::string> needs = gates;
          if (!before.empty()) needs.push_back(before);
          // A phase started by a click needs only the phase before it; its done flags are what the click sets.
          if (!p.contains("trigger")) {
            if (p.contains("item") && p["item"].is_number_integer()) needs.push_back("h" + std::to_string(p["item"].get<int>()));
            for (const std::string& f : texts(p, "done")) needs.push_back(f);
          }
          std::string phase = open + "#" + std::to_string(k + 1);
          add(p.contains("trigger") ? "press " + textField(p, "trigger") + " in " + name : "", scenes, needs,
              effects(p, {phase}));
          // The map is handed to the children below, so an item shown by phase 2 waits for the
          // flag of phase 2.
          for (int n : ints(p, "reveal")) revealed[n] = phase;
          before = phase;
        }
        break;
      }
      case Role::Gate: {
        std::string target = textField(s, "target");
        std::vector<std::string> needs = gates;
        if (s.contains("gate") && s["gate"].is_string()) needs.push_back(s["gate"].get<std::string>());
        // A target that is neither a known scene nor "cong" adds no action, so it leads nowhere.
        if (labels_.count(target)) add("go to " + target + " (" + name + ")", scenes, needs, {"@" + target});
        else if (target == "cong") add("go on to the end", scenes, needs, {"win"});
        break;
      }
      case Role::Balance: {
        if (boolField(s, "view", false)) break;  // a room's picture of a balance opens nothing
        // The player lays out items that meet the goal; the balance keeps them.
        std::string solved = textField(s, "solved");
        std::vector<std::string> needs, gives = {solved};
        std::string laid;
        // With items 5 and 7 laid left and right this needs t5 and t7, gives h5 and h7, and reads
        // "item 5 left, item 7 right".
        auto layout = balanceLayout(s);
        for (auto& [n, pan] : layout) {
          needs.push_back("t" + std::to_string(n));
          gives.push_back("h" + std::to_string(n));
          laid += (laid.empty() ? "" : ", ") + item(n) + (pan == 1 ? " left" : " right");
        }
        // No action gives this flag, so a balance without a fitting layout stays shut and is
        // reported with the locks that can never open.
        if (layout.empty()) needs.push_back("never:" + at);
        locks_[open] = (name.empty() ? kind : name) + (solved.empty() ? "" : " (" + solved + ")");
        openWith(needs, gives, "balance " + (name.empty() ? kind : name) + " with " + laid);
        break;
      }
      case Role::None: break;
    }
    if (opens)
      for (int n : ints(s, "reveal")) revealed[n] = open;

    // Each child gets its own copy of the gates, so a gate added for one does not hold back the
    // next.
    auto children = [&](const json& parent) {
      for (const json& k : arrayField(parent, "children")) {
        std::vector<std::string> g = gates;
        // What a widget shows only past its first frame is there once it has opened.
        if (opens && k.is_object() && intField(k, "from", 1) > 1) g.push_back(open);
        walk(k, scenes, g, at, holder, revealed);
      }
    };
    // A node shows its symbol's children as well as its own; both are walked under the same path,
    // gates and revealed items.
    if (symbols_ && !kind.empty() && symbols_->contains(kind)) children((*symbols_)[kind]);
    children(node);
  }

  static std::string back(const json& s) {
    int n = intField(s, "returns", 0);
    return n > 0 ? "get " + item(n) + " back" : "";
  }

  // The level's own rules: close-ups, drops and the clues scenes set on entry.
  void addRules() {
    // A close-up needs the item taken and not yet used, and can be opened from any scene, hence
    // the empty scene set.
    for (const CloseUpRule& c : rules_.closeUps)
      for (int n = c.first; n <= c.last; ++n)
        add("look at " + item(n) + " up close (" + c.label + ")", {}, {"t" + std::to_string(n)}, {"@" + c.label},
            {"h" + std::to_string(n)});
    for (const DropRule& d : rules_.drops)
      for (int n = d.first; n <= d.last; ++n) {
        // A drop that does not use the item up still needs a flag to give, so it gets one of its
        // own, such as drop5:TARGET.
        std::string used = d.setUsed ? "h" + std::to_string(n) : "drop" + std::to_string(n) + ":" + d.target;
        add("drop " + item(n) + " on " + d.target, {d.scene}, {"t" + std::to_string(n)}, {used},
            {"h" + std::to_string(n)});
      }
    // The rules name frames while actions name scenes, so each frame is matched to its labels; the
    // clues then come silently on reaching the scene.
    for (auto& [frame, clues] : rules_.clues)
      for (auto& [label, f] : labels_)
        if (f == frame) {
          std::vector<std::string> seen;
          for (int n : clues) seen.push_back("seen_c" + std::to_string(n));
          add("", {label}, {}, seen);
        }
  }

  const LevelRules& rules_;
  const json* symbols_ = nullptr;
  const json* game_ = nullptr;
  std::map<std::string, int> labels_;
  std::vector<Action> actions_;
  std::map<std::string, std::string> locks_;   // open flag -> the lock's name
  std::map<std::string, std::string> nested_;  // path of a nested board -> the open flag of the board it is in
  std::set<std::string> flags_;
  std::set<std::string> reachedBefore_;  // the flags before the action being taken
  std::vector<std::string> reached_;  // scenes in the order first reached
};

}  // namespace

SolveResult solveLevel(const json& doc, const LevelRules& rules) {
  // A document whose values have the wrong type can make the JSON library throw; that becomes a
  // fault rather than ending the caller.
  try {
    return Solver(doc, rules).run();
  } catch (const std::exception& e) {
    SolveResult r;
    r.faults.push_back(std::string("document: ") + e.what());
    return r;
  }
}

}  // namespace kh

namespace kh {

SolveResult solveLevelFile(const std::filesystem::path& file, const KindRegistry& kinds) {
  SolveResult r;
  std::string error;
  auto doc = readDocumentFile(file, error);
  if (!doc) {
    r.faults.push_back(error);
    return r;
  }
  // Both live until the return at the end has finished, which keeps the built game clip and its
  // rules valid while the solver reads them.
  Stage stage;
  Loader loader(stage, kinds);
  ClipPtr root = loader.build(*doc, file.parent_path(), r.faults);
  if (root) stage.root().addChild(root);
  auto* game = root ? dynamic_cast<GameClip*>(root->child("gameMc")) : nullptr;
  if (!game) {
    // Adds its own message only when the loader has reported nothing, since its faults already
    // tell why there is no game clip.
    if (r.faults.empty()) r.faults.push_back("no game clip of the engine's kind to solve");
    return r;
  }
  return solveLevel(*doc, game->rules());
}

}  // namespace kh

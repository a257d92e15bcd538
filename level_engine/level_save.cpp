#include "level_engine/level_save.h"

#include <algorithm>
#include <cmath>

#include "runtime/store.h"

namespace kh {

namespace {

Value flagList(const FlagSet& flags, std::string_view family, int last) {
  std::vector<Value> v;
  v.reserve(static_cast<std::size_t>(last) + 1);
  v.emplace_back("");
  for (int n = 1; n <= last; ++n) v.push_back(flags.has(family, n) ? Value(flags.get(family, n)) : Value());
  return Value(std::move(v));
}

// A saved value that stands for "not set": the entries of fields never set, and holes.
bool unset(const Value& v) { return v.isUndefined() || v.isNull() || v.isHole(); }

// Restores a flag family from its list; entries that are not flags (a number, a text, a list) are left out
// and told, the flag keeping its start value.
void readFlags(FlagSet& flags, const SaveNote& note, const SaveReader& get, const char* key, std::string_view family,
               int last) {
  auto v = get(key);
  if (!v || unset(*v)) return;
  if (!v->isList()) {
    note(std::string("level save: ") + key + " is a " + typeName(v->type()) + ", not a list; left out");
    return;
  }
  const auto& list = v->asList();
  int bad = 0;
  for (int n = 1; n <= last && static_cast<std::size_t>(n) < list.size(); ++n) {
    const Value& e = list[static_cast<std::size_t>(n)];
    if (e.isBool())
      flags.set(family, n, e.asBool());
    else if (!unset(e))
      ++bad;
  }
  if (bad)
    note(std::string("level save: ") + key + " holds " + std::to_string(bad) + " entries that are not flags; left out");
}

// The groups the save keeps: bull to hull.
constexpr int kSavedGroups = 7;

int savedLast(const FlagFamily& f, const LevelRules& rules) { return f.savedLast ? f.savedLast : rules.totalObject; }

// A stored number as a whole number, 0 for anything that is not a finite number in range.
int wholeNumber(const std::optional<Value>& v) {
  if (!v || !v->isNumber()) return 0;
  double d = v->asNumber();
  return std::isfinite(d) && d >= -1e6 && d <= 1e6 ? static_cast<int>(d) : 0;
}

// A group counter from the save: a whole number from 0 to totalBox, else 0 (told unless it was never set).
int savedCounter(const SaveNote& note, const SaveReader& get, const std::string& key) {
  auto v = get(key);
  if (!v || unset(*v)) return 0;
  int n = wholeNumber(v);
  if (v->isNumber() && v->asNumber() == n && n >= 0 && n <= Inventory::totalBox) return n;
  std::string shown = toStoreJson(*v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  note("level save: " + key + " holds " + shown + ", not a count of items; 0 is used");
  return 0;
}

}  // namespace

SaveRecord encodeLevelSave(const LevelState& state, const LevelRules& rules) {
  const Inventory& inv = state.inventory;
  std::vector<std::vector<int>> slots(inv.objArr().begin() + 1, inv.objArr().end());
  std::array<int, kGroupCount> flyingIn{};
  for (auto& [n, slot] : inv.inFlight()) {
    const GroupRule* g = rules.groupOf(n);
    std::vector<int>* list = nullptr;
    if (g) {
      for (auto& l : slots)
        if (!l.empty() && rules.groupOf(l.front()) == g) list = &l;
      ++flyingIn[static_cast<std::size_t>(g->group)];
    }
    if (!list) {
      std::size_t at = slot > 0 ? static_cast<std::size_t>(slot) : slots.size() + 1;
      if (slots.size() < at) slots.resize(at);
      list = &slots[at - 1];
    }
    list->push_back(n);
  }
  slots.erase(std::remove_if(slots.begin(), slots.end(), [](auto& l) { return l.empty(); }), slots.end());

  SaveRecord out;
  std::vector<Value> arr{Value("")}, onArr{Value("")};
  for (auto& l : slots) {
    std::vector<Value> a{Value("")}, o{Value("")};
    for (int n : l) {
      a.emplace_back("obj" + std::to_string(n));
      o.emplace_back(n);
    }
    arr.emplace_back(std::move(a));
    onArr.emplace_back(std::move(o));
  }
  for (int g = 0; g < kSavedGroups; ++g) {
    int flying = flyingIn[static_cast<std::size_t>(g)];
    int count = inv.group(g).Count + flying;
    int num = inv.group(g).num;
    if (flying > 0)
      if (const GroupRule* r = rules.groupRule(g)) num = r->size;
    out[std::string(kGroupNames[g]) + "Count"] = Value(count);
    out[std::string(kGroupNames[g]) + "num"] = Value(num);
  }
  out["Arr"] = Value(std::move(arr));
  out[kSaveIdentityKey] = Value(rules.identity);
  out["onArr"] = Value(std::move(onArr));
  for (const FlagFamily& f : kFlagFamilies) out[f.saveKey] = flagList(state.flags, f.name, savedLast(f, rules));
  out["ArrZ"] = Value(std::vector<Value>{Value(""), Value(state.timeCount), Value(state.paperHitted)});
  out["default_coin"] = Value(kDefaultCoin);
  // Sliding-tile boards: ["", [name, tile, tile, ...], ...], only in a level where one has been moved.
  if (!state.tiles.empty()) {
    std::vector<Value> boards{Value("")};
    for (auto& [name, cells] : state.tiles) {
      std::vector<Value> entry{Value(name)};
      for (int c : cells) entry.emplace_back(c);
      boards.emplace_back(std::move(entry));
    }
    out["ArrB"] = Value(std::move(boards));
  }
  return out;
}

void decodeLevelSave(const SaveReader& get, LevelState& state, const LevelRules& rules, const SaveNote& note) {
  for (const FlagFamily& f : kFlagFamilies) readFlags(state.flags, note, get, f.saveKey, f.name, savedLast(f, rules));
  if (auto z = get("ArrZ"); z && z->isList() && z->asList().size() > 1 && !unset(z->asList()[1])) {
    const Value& t = z->asList()[1];
    if (t.isNumber() && std::isfinite(t.asNumber()))
      state.timeCount = t.asNumber();
    else
      note("level save: ArrZ holds a timeCount that is not a finite number; left out");
  }
  Inventory& inv = state.inventory;
  for (int g = 0; g < kSavedGroups; ++g) {
    inv.group(g).Count = savedCounter(note, get, std::string(kGroupNames[g]) + "Count");
    inv.group(g).num = savedCounter(note, get, std::string(kGroupNames[g]) + "num");
  }

  // The slot lists; entries that name no item of this level, or an item twice, are dropped (told).
  std::vector<std::vector<int>> lists;
  auto on = get("onArr");
  if (on && on->isList()) {
    std::vector<char> seen(static_cast<std::size_t>(std::max(0, rules.totalObject)) + 1, 0);
    for (std::size_t s = 1; s < on->asList().size(); ++s) {
      const Value& entry = on->asList()[s];
      if (!entry.isList()) continue;
      std::vector<int> list;
      for (std::size_t i = 1; i < entry.asList().size(); ++i) {
        const Value& v = entry.asList()[i];
        int n = wholeNumber(v);
        if (n < 1 || n > rules.totalObject || v.asNumber() != n || seen[static_cast<std::size_t>(n)] ||
            !inv.hasItem(n)) {
          note("level save: onArr holds an entry that is not an item of this level; left out");
          continue;
        }
        seen[static_cast<std::size_t>(n)] = 1;
        list.push_back(n);
      }
      if (!list.empty()) lists.push_back(std::move(list));
    }
  }
  inv.setSlotLists(std::move(lists));

  // Sliding-tile arrangements: a name, then whole numbers from 0 to 99; the board itself checks that they are
  // an arrangement of its tiles.
  state.tiles.clear();
  auto boards = get("ArrB");
  if (boards && !unset(*boards)) {
    if (!boards->isList()) {
      note(std::string("level save: ArrB is a ") + typeName(boards->type()) + ", not a list; left out");
    } else {
      for (std::size_t b = 1; b < boards->asList().size(); ++b) {
        const Value& entry = boards->asList()[b];
        bool good = entry.isList() && !entry.asList().empty() && entry.asList()[0].isText() &&
                    !entry.asList()[0].asText().empty();
        std::vector<int> cells;
        for (std::size_t i = 1; good && i < entry.asList().size(); ++i) {
          const Value& v = entry.asList()[i];
          int n = wholeNumber(v);
          good = v.isNumber() && v.asNumber() == n && n >= 0 && n <= 99;
          cells.push_back(n);
        }
        if (good)
          state.tiles[entry.asList()[0].asText()] = std::move(cells);
        else
          note("level save: ArrB holds an entry that is not a board's arrangement; left out");
      }
    }
  }
}

}  // namespace kh

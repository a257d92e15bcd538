// The state of a level in play, as plain types that need no stage: the flag families, the item groups, and the
// inventory's bookkeeping (slots, panel items, the slot lists, slot texts and the items still flying to a slot).
// The game clip holds one `LevelState`, drives the display from it and saves it (level_save.h).
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level_engine/level_rules.h"

namespace kh {

// The numbered Boolean fields of the families of kFlagFamilies (below). A number outside a family's fields (or
// `l1` to `l14`, which are text fields) holds no value: reads false, writes are ignored.
class FlagSet {
 public:
  FlagSet();

  bool has(std::string_view family, int n) const;
  bool get(std::string_view family, int n) const;
  void set(std::string_view family, int n, bool v);
  // By field name: "t5", "seen_c12", "door1"; a name of no family reads false.
  bool get(std::string_view name) const;
  void set(std::string_view name, bool v);
  // True numbers of a family, ascending.
  std::vector<int> trueNumbers(std::string_view family) const;
  // Every flag false.
  void clear();

 private:
  std::map<std::string, std::vector<char>, std::less<>> values_;  // family -> value per number (index 0 unused)
};

// One item group's counters.
struct Group {
  int Var = 0, Pos = 0, Count = 0, num = 0;
};

// The inventory's bookkeeping: which slots are taken, the panel items and where they rest, the slot lists of item
// numbers, the texts of the slots, the item groups and the items still flying to their slot.
class Inventory {
 public:
  static constexpr int totalBox = 55;

  // A slot's state, 1 .. totalBox.
  struct Slot {
    int free = 0;
    double dy = 0;
  };
  // A panel item: its number, the number it counts as (`id`), its slot (`refId`, 0 when not held), its resting
  // place and its place among the panel's children.
  struct Item {
    int num = 0, id = 0, refId = 0;
    double px = 0, py = 0;
    std::size_t Ind = 0;
  };

  explicit Inventory(const LevelRules& rules) : rules_(&rules) {}

  // A new game: no groups, no slot lists, nothing in flight.
  void clearHeld();
  // Slots back at their first page; no panel items known.
  void resetSlots(double firstY, double step);
  // Makes item n known at its resting place.
  Item& addItem(int n, double px, double py, std::size_t index);
  bool hasItem(int n) const { return items_.count(n) != 0; }
  // An item that is not one of the panel's reads as all zero.
  const Item& item(int n) const;
  Item* findItem(int n);
  const std::map<int, Item>& items() const { return items_; }

  // The first slot neither taken nor owned by a group, now taken; 0 when all are.
  int getFreeSpace();
  // Slot of item n: its group's slot, or a fresh one (starting a slot list there when `startList`).
  int chooseSlot(int n, bool startList);
  // Item n is on its way to `slot` (0: not chosen yet); a save counts it as held there.
  void startFlight(int n, int slot) { inFlight_[n] = slot; }
  // Item n has landed: its slot (0 if none was chosen), no longer in flight.
  int endFlight(int n);
  const std::map<int, int>& inFlight() const { return inFlight_; }
  // Adds item n to the slot list of `slot`.
  void addToSlot(int slot, int n);
  // Removes item n from its slot list (a list left empty goes, the later ones move up) and frees its slot.
  // False when n is not held.
  bool useUp(int n);
  // Sets the slot lists (a resumed game); index 0 stays empty.
  void setSlotLists(std::vector<std::vector<int>> lists);
  // The inventory: index 0 unused, then one slot list of item numbers per occupied slot, in arrival order.
  const std::vector<std::vector<int>>& objArr() const { return objArr_; }
  // Frees every slot and every group's slot, keeping the counts.
  void releaseSlots();

  Slot& slot(int i) { return slots_[static_cast<std::size_t>(i)]; }
  const Slot& slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }
  // Slot texts: `txt` (count held) and `txt1` (group size).
  std::string slotText(int slot, bool size) const;
  void setSlotText(int slot, const std::string& txt, const std::string& txt1);

  Group& group(int index) { return groups_[static_cast<std::size_t>(index)]; }
  const Group& group(int index) const { return groups_[static_cast<std::size_t>(index)]; }
  // Group counters counting item n in: Count up by one, num the group's size. Null for an item of no group.
  const GroupRule* countIn(int n);

 private:
  const LevelRules* rules_;
  std::array<Slot, totalBox + 1> slots_{};
  std::map<int, Item> items_;
  std::vector<std::vector<int>> objArr_{{}};
  std::array<std::pair<std::string, std::string>, totalBox + 1> slotTexts_{};
  std::array<Group, kGroupCount> groups_{};
  std::map<int, int> inFlight_;
};

// A flag family: the numbers that hold a Boolean, the level save's key for it and the last number the save
// keeps (0: the level's totalObject; numbers past `last` it keeps as empty entries), and whether the driver's
// dump shows its true numbers.
struct FlagFamily {
  const char* name;
  int first, last;
  const char* saveKey;
  int savedLast;
  bool dumped;
};
// Every flag family, in the order the save writes and reads them.
inline constexpr FlagFamily kFlagFamilies[] = {
    {"t", 1, Inventory::totalBox, "ArrT", 0, true},  {"h", 1, Inventory::totalBox, "ArrH", 0, true},
    {"seen_c", 1, 70, "ArrS", 70, true},            {"code_c", 1, 70, "ArrC", 70, true},
    {"hinted", 1, 30, "ArrF", 70, false},           {"door", 1, 15, "ArrD", 25, true},
    {"j", 1, 50, "ArrJ", 25, false},                {"k", 1, 50, "ArrK", 25, false},
    {"o", 1, 50, "ArrO", 25, false},                {"p", 1, 50, "ArrP", 25, false},
    {"l", 15, 50, "ArrL", 60, false},               {"r", 1, 50, "ArrR", 25, false},
    {"g", 1, 100, "ArrG", 100, false}};
// The family of that name; null for none.
constexpr const FlagFamily* flagFamily(std::string_view name) {
  for (const FlagFamily& f : kFlagFamilies)
    if (name == f.name) return &f;
  return nullptr;
}

struct LevelState {
  explicit LevelState(const LevelRules& rules) : inventory(rules) {}
  FlagSet flags;
  Inventory inventory;
  double timeCount = 0;
  double paperHitted = 0;
  // The arrangements of the level's sliding-tile boards, by board name: per cell, row by row, the tile standing
  // there (0 for the gap). A board that was never moved has none.
  std::map<std::string, std::vector<int>> tiles;
};

}  // namespace kh

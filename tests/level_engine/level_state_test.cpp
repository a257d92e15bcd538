// The level's state and its save as plain types, without a stage or a game clip.
#include <gtest/gtest.h>

#include "level_engine/level_save.h"
#include "level_engine/level_state.h"

namespace kh {
namespace {

// A write to a name outside its family's range is dropped without an error and reads back false:
// t55 sticks, t56 doesn't. The ranges needn't start at 1, as l14 and l15 show. Each case takes a
// fresh set, so no earlier write can affect it.
TEST(FlagSet, NamesReachTheirFamilyAndOnlyItsFields) {
  struct Case {
    const char* name;
    bool holds;  // whether the field exists, so a write sticks
  };
  const Case cases[] = {{"t1", true},      {"t55", true},    {"t56", false},  {"seen_c12", true}, {"seen_c70", true},
                        {"door15", true},  {"door16", false}, {"l14", false},  {"l15", true},      {"g100", true},
                        {"t0", false},     {"x3", false},    {"seen_", false}, {"5", false},       {"", false}};
  for (const Case& c : cases) {
    FlagSet flags;
    flags.set(c.name, true);
    EXPECT_EQ(flags.get(c.name), c.holds) << c.name;
  }
  // Family plus number and the joined name reach the same fields, so 3 and 12 are listed together
  // in rising order. A family must be named in full: "c" finds nothing of "seen_c".
  FlagSet flags;
  flags.set("seen_c", 3, true);
  flags.set("seen_c12", true);
  EXPECT_EQ(flags.trueNumbers("seen_c"), (std::vector<int>{3, 12}));
  EXPECT_TRUE(flags.trueNumbers("c").empty());
  flags.clear();
  EXPECT_FALSE(flags.get("seen_c12"));
}

// The returned reader keeps a reference to the record, so the record must outlive it. An absent
// key gives nullopt.
SaveReader readerOf(const SaveRecord& saved) {
  return [&saved](const std::string& k) -> std::optional<Value> {
    auto it = saved.find(k);
    return it == saved.end() ? std::nullopt : std::optional<Value>(it->second);
  };
}

// Items 2 to 4 form group 0; items 1, 5 and 6 stand alone.
LevelRules rulesWithGroup() {
  LevelRules r;
  r.totalObject = 6;
  r.groups.push_back({.group = 0, .first = 2, .last = 4, .size = 3});
  return r;
}

TEST(Inventory, GroupMembersShareOneSlotAndUsingUpClosesTheListsUp) {
  LevelRules rules = rulesWithGroup();
  Inventory inv(rules);
  inv.resetSlots(0, 65);
  for (int n = 1; n <= 6; ++n) inv.addItem(n, 0, 0, 0);
  // Picks an item up in order: choose a slot, store it on the item, add the item to that slot's
  // list, then count it.
  auto take = [&](int n) {
    int slot = inv.chooseSlot(n, true);
    inv.findItem(n)->refId = slot;
    inv.addToSlot(slot, n);
    inv.countIn(n);
    return slot;
  };
  EXPECT_EQ(take(1), 1);
  EXPECT_EQ(take(2), 2);
  EXPECT_EQ(take(5), 3);
  EXPECT_EQ(take(3), 2);  // the group's slot
  // The empty list at index 0 lets the index match the slot number while nothing has been used up.
  EXPECT_EQ(inv.objArr(), (std::vector<std::vector<int>>{{}, {1}, {2, 3}, {5}}));
  EXPECT_EQ(inv.group(0).Count, 2);
  EXPECT_EQ(inv.group(0).num, 3);

  // The second call returns false because item 1 is already gone. Its list is removed, so the
  // group's list moves from index 2 to 1, although the group keeps slot 2.
  EXPECT_TRUE(inv.useUp(1));
  EXPECT_FALSE(inv.useUp(1));
  EXPECT_EQ(inv.objArr(), (std::vector<std::vector<int>>{{}, {2, 3}, {5}}));
  // Slot 1 is free again; slot 2 still belongs to the group.
  EXPECT_EQ(inv.getFreeSpace(), 1);
  // Asking again gives a different answer, so the call itself claims the slot it returns. After 1
  // is taken, 2 is the group's and 3 is item 5's, which leaves 4.
  EXPECT_EQ(inv.getFreeSpace(), 4);
}

TEST(LevelSave, RoundTripsTheStateAndCountsAnItemInFlightAsHeld) {
  LevelRules rules = rulesWithGroup();
  LevelState state(rules);
  for (int n = 1; n <= 6; ++n) state.inventory.addItem(n, 0, 0, 0);
  state.flags.set("t2", true);
  state.flags.set("t3", true);
  state.flags.set("code_c7", true);
  state.flags.set("door2", true);
  state.timeCount = 12;
  int slot = state.inventory.chooseSlot(2, true);
  state.inventory.addToSlot(slot, 2);
  state.inventory.countIn(2);
  // Item 3 is only sent on its way: it is neither added to the slot nor counted here. The save
  // must still hold a count of 2, from item 2 in the slot and item 3 in flight.
  state.inventory.startFlight(3, slot);

  SaveRecord saved = encodeLevelSave(state, rules);
  EXPECT_EQ(saved.at("bullCount").asNumber(), 2);
  EXPECT_EQ(saved.at("bullnum").asNumber(), 3);
  EXPECT_TRUE(saved.count("ArrT") && saved.count("onArr") && saved.count("default_coin"));

  LevelState back(rules);
  // The items are added before decoding, because the save brings back which items are held and not
  // the items themselves.
  for (int n = 1; n <= 6; ++n) back.inventory.addItem(n, 0, 0, 0);
  std::vector<std::string> notes;
  decodeLevelSave(readerOf(saved), back, rules, [&](const std::string& l) { notes.push_back(l); });
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(back.flags.trueNumbers("t"), (std::vector<int>{2, 3}));
  EXPECT_TRUE(back.flags.get("code_c7"));
  EXPECT_TRUE(back.flags.get("door2"));
  EXPECT_EQ(back.timeCount, 12);
  EXPECT_EQ(back.inventory.group(0).Count, 2);
  // Item 3 comes back in the group's list beside item 2, with no flight left to finish.
  EXPECT_EQ(back.inventory.objArr(), (std::vector<std::vector<int>>{{}, {2, 3}}));
}

TEST(LevelSave, WrongTypedValuesAreLeftOutAndTold) {
  LevelRules rules = rulesWithGroup();
  LevelState state(rules);
  state.inventory.addItem(1, 0, 0, 0);
  // In ArrT the entry at index 0 is a filler, so index 1 is t1 and is kept, while the number at 2
  // and the text at 3 are refused. The list in onArr has the same filler and names items 1, 9 and
  // 1, but only item 1 was added, so one 1 remains. A bullCount of 1.5 is a number but not a whole
  // one, so the count stays 0.
  SaveRecord saved = {
      {"ArrT", Value(std::vector<Value>{Value(""), Value(true), Value(3), Value("x")})},
      {"ArrH", Value("not a list")},
      {"bullCount", Value(1.5)},
      {"onArr", Value(std::vector<Value>{Value(""), Value(std::vector<Value>{Value(""), Value(1), Value(9), Value(1)})})},
  };
  std::vector<std::string> notes;
  decodeLevelSave(readerOf(saved), state, rules, [&](const std::string& l) { notes.push_back(l); });
  EXPECT_EQ(state.flags.trueNumbers("t"), std::vector<int>{1});
  EXPECT_EQ(state.inventory.group(0).Count, 0);
  EXPECT_EQ(state.inventory.objArr(), (std::vector<std::vector<int>>{{}, {1}}));
  // Two bad ArrT entries, ArrH, bullCount, and onArr's unknown 9 and repeated 1.
  EXPECT_EQ(notes.size(), 5u);
}

}  // namespace
}  // namespace kh

/*
 * Keeps a level's flags by family and number, and tracks which items are held, which slot each
 * takes and how many of each group have been counted. Flag access is checked against the family's
 * range before storage is touched. For items, a slot is chosen first, possibly shared by a whole
 * group, then the number joins that slot's list and the group counter rises. The level save reads
 * these lists and counters, and fills them again on resume.
 */
#include "level_engine/level_state.h"

#include <algorithm>

#include "runtime/clip.h"

namespace kh {

// ---- Flags

FlagSet::FlagSet() {
  for (const FlagFamily& f : kFlagFamilies) values_[f.name].assign(static_cast<std::size_t>(f.last) + 1, 0);
}

bool FlagSet::has(std::string_view family, int n) const {
  const FlagFamily* f = flagFamily(family);
  return f && n >= f->first && n <= f->last;
}

bool FlagSet::get(std::string_view family, int n) const {
  if (!has(family, n)) return false;
  return values_.find(family)->second[static_cast<std::size_t>(n)] != 0;
}

void FlagSet::set(std::string_view family, int n, bool v) {
  if (!has(family, n)) return;
  values_.find(family)->second[static_cast<std::size_t>(n)] = v ? 1 : 0;
}

// Takes a joined name such as "h1", split into family "h" and number 1; a name that does not split
// reads as false.
bool FlagSet::get(std::string_view name) const {
  auto split = splitNumberedName(name);
  return split && get(split->prefix, split->number);
}

void FlagSet::set(std::string_view name, bool v) {
  if (auto split = splitNumberedName(name)) set(split->prefix, split->number, v);
}

std::vector<int> FlagSet::trueNumbers(std::string_view family) const {
  std::vector<int> out;
  auto it = values_.find(family);
  if (it == values_.end()) return out;
  // Starts at 1, so an entry at index 0 is not reported.
  for (std::size_t i = 1; i < it->second.size(); ++i)
    if (it->second[i]) out.push_back(static_cast<int>(i));
  return out;
}

void FlagSet::clear() {
  for (auto& [name, values] : values_) std::fill(values.begin(), values.end(), 0);
}

// ---- Inventory

void Inventory::clearHeld() {
  groups_ = {};
  // One empty list stays at index 0 because slots count from 1; encodeLevelSave skips that entry
  // and needs it to exist.
  objArr_.assign(1, {});
  inFlight_.clear();
}

void Inventory::resetSlots(double firstY, double step) {
  for (int i = 1; i <= totalBox; ++i) {
    // With firstY 10 and step 50, slot 3 lands at 2 * 50 + 10 = 110.
    slots_[static_cast<std::size_t>(i)] = {0, (i - 1) * step + firstY};
    slotTexts_[static_cast<std::size_t>(i)] = {};
  }
  items_.clear();
}

Inventory::Item& Inventory::addItem(int n, double px, double py, std::size_t index) {
  Item& it = items_[n];
  it = {.num = n, .id = n, .refId = 0, .px = px, .py = py, .Ind = index};
  return it;
}

const Inventory::Item& Inventory::item(int n) const {
  static const Item none;
  auto it = items_.find(n);
  return it == items_.end() ? none : it->second;
}

Inventory::Item* Inventory::findItem(int n) {
  auto it = items_.find(n);
  return it == items_.end() ? nullptr : &it->second;
}

// Reserves the lowest usable slot and returns it, or 0 when none is left; a nonzero `free` means
// taken.
int Inventory::getFreeSpace() {
  for (int i = 1; i <= totalBox; ++i) {
    Slot& s = slots_[static_cast<std::size_t>(i)];
    if (s.free != 0) continue;
    bool owned = false;
    // A group keeps its slot through Pos even after useUp has zeroed `free`, so the slot must not
    // go to another item.
    for (auto& g : groups_) owned = owned || g.Pos == i;
    if (owned) continue;
    s.free = 1;
    return i;
  }
  return 0;
}

int Inventory::chooseSlot(int n, bool startList) {
  auto newList = [&](int slot) {
    if (!startList || slot <= 0) return;
    if (objArr_.size() <= static_cast<std::size_t>(slot)) objArr_.resize(static_cast<std::size_t>(slot) + 1);
    objArr_[static_cast<std::size_t>(slot)].clear();
  };
  if (const GroupRule* g = rules_->groupOf(n)) {
    Group& gr = group(g->group);
    // Only the group's first member reserves a slot and starts its list; later members get the
    // same Pos, their list untouched.
    if (gr.Var == 0) {
      gr.Var = 1;
      gr.Pos = getFreeSpace();
      newList(gr.Pos);
    }
    return gr.Pos;
  }
  int slot = getFreeSpace();
  newList(slot);
  return slot;
}

int Inventory::endFlight(int n) {
  auto it = inFlight_.find(n);
  int slot = it == inFlight_.end() ? 0 : it->second;
  if (it != inFlight_.end()) inFlight_.erase(it);
  return slot;
}

void Inventory::addToSlot(int slot, int n) {
  if (slot < 0) return;
  if (objArr_.size() <= static_cast<std::size_t>(slot)) objArr_.resize(static_cast<std::size_t>(slot) + 1);
  objArr_[static_cast<std::size_t>(slot)].push_back(n);
}

bool Inventory::useUp(int n) {
  Item* it = findItem(n);
  if (!it || it->refId == 0) return false;
  for (std::size_t s = 1; s < objArr_.size(); ++s) {
    auto& list = objArr_[s];
    auto at = std::find(list.begin(), list.end(), n);
    if (at == list.end()) continue;
    list.erase(at);
    // Removing an emptied list moves later ones down an index, so the slot is freed below through
    // refId, not through `s`.
    if (list.empty()) objArr_.erase(objArr_.begin() + static_cast<std::ptrdiff_t>(s));
    break;
  }
  if (it->refId >= 1 && it->refId <= totalBox) slots_[static_cast<std::size_t>(it->refId)].free = 0;
  it->refId = 0;
  return true;
}

void Inventory::setSlotLists(std::vector<std::vector<int>> lists) {
  objArr_.assign(1, {});
  for (auto& l : lists) objArr_.push_back(std::move(l));
}

// Held lists and group counts stay; clearing Var makes each group reserve a slot afresh at its
// next chooseSlot.
void Inventory::releaseSlots() {
  for (auto& g : groups_) g.Var = g.Pos = 0;
  for (int i = 1; i <= totalBox; ++i) slots_[static_cast<std::size_t>(i)].free = 0;
}

std::string Inventory::slotText(int slot, bool size) const {
  if (slot < 1 || slot > totalBox) return {};
  const auto& t = slotTexts_[static_cast<std::size_t>(slot)];
  return size ? t.second : t.first;
}

void Inventory::setSlotText(int slot, const std::string& txt, const std::string& txt1) {
  if (slot < 1 || slot > totalBox) return;
  slotTexts_[static_cast<std::size_t>(slot)] = {txt, txt1};
}

const GroupRule* Inventory::countIn(int n) {
  const GroupRule* g = rules_->groupOf(n);
  if (!g) return nullptr;
  Group& gr = group(g->group);
  gr.num = g->size;
  // In a group of size 3, the second member takes Count from 1 to 2 while num stays 3.
  gr.Count += 1;
  return g;
}

}  // namespace kh

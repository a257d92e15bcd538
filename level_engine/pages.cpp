// Start page, instructions, start of play, settings, pause, completion and win page; the level save.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "level_engine/game_clip.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

// A null clip is ignored, so callers can pass the result of a lookup unchecked. The key names the
// handler for disarm, which must be given the same one.
static void arm(Clip* c, const char* key, std::function<void()> fn) {
  if (!c) return;
  c->on(PointerEv::Press, key, [fn = std::move(fn)](PointerEvent&) { fn(); });
}

static void disarm(Clip* c, const char* key) {
  if (c) c->off(PointerEv::Press, key);
}

// ---- Start page and instructions

void GameClip::startBgFun() {
  Store* store = SharedA();
  Clip* resume = findDeep("resume_btn");
  // "Arr" is written by save_fun and tested again by save_init_fun, so its presence decides
  // whether there is a game to resume.
  if (resume && (!store || !store->has("Arr"))) resume->setVisible(false);
  arm(findDeep("play_btn"), "play_fun", [this] { play_fun(); });
  arm(resume, "resume_fun", [this] { resume_fun(); });
}

void GameClip::play_fun() {
  // Disarmed before the page changes, so that a further press doesn't run the start again.
  disarm(findDeep("play_btn"), "play_fun");
  // A new game: nothing may be restored from before, even if the player leaves before the first save.
  if (Store* store = SharedA()) {
    // Removing "Arr" along with the rest makes save_init_fun return early, and the new game keeps
    // its start values.
    store->clear();
    store->flush();
  }
  playSound("button");
  goto_fun("inst");
}

void GameClip::resume_fun() {
  // Takes the same way as play_fun through "inst" but leaves the store as it is, so the saved keys
  // are still there to read.
  disarm(findDeep("resume_btn"), "resume_fun");
  playSound("button");
  goto_fun("inst");
}

void GameClip::instBgFun() { arm(findDeep("next_btn"), "nextfun", [this] { nextfun(); }); }

void GameClip::nextfun() {
  disarm(findDeep("next_btn"), "nextfun");
  playSound("button");
  goto_fun("init");
}

// ---- Start of play

void GameClip::Main() {
  // A timer left from an earlier start is ended first; otherwise two would save side by side and
  // saveInt_ would know just the later one.
  if (saveInt_) clearTimer(saveInt_);
  saveInt_ = setInterval(1200, [this] { save_fun(); });
  if (soundStatus == 1) {
    startMusic();
  } else if (stage() && stage()->sound) {
    stage()->sound->stopAll();
    // stopAll has ended the music too, so its channel number is dropped.
    bgChannel_ = 0;
  }
  arm(child("settings"), "settings_fun", [this] { settings_fun(); });
  arm(child("reveal"), "reveal_fun", [this] { reveal_fun(); });
  if (Clip* pause = child("pauseBg")) {
    pause->setVisible(false);
    arm(pause->findDeep("playMc"), "pause_fun1", [this] { pause_fun1(); });
  }
  arm(child("bck_btn"), "goto_bg_fun", [this] { goto_bg_fun(); });
}

void GameClip::settings_fun() {
  playSound("button3");
  gotoAndStop("s92");
}

void GameClip::muteSound() {
  Clip* mute = findDeep("mute_mc");
  // Each press flips soundStatus, and mute_mc shows the result: frame 2 for off, frame 1 for on.
  if (soundStatus == 1) {
    stopMusic();
    soundStatus = 0;
    if (mute) mute->gotoAndStop(2);
  } else {
    startMusic();
    soundStatus = 1;
    if (mute) mute->gotoAndStop(1);
  }
}

void GameClip::pause_fun() {
  playSound("button");
  // While paused, a second call stops here, after its button sound.
  if (pauseStatus) return;
  Clip* pause = child("pauseBg");
  if (pause) {
    pause->setPos(0, 0);
    pause->setVisible(true);
  }
  // soundStatus is left alone, so pause_fun1 can tell whether music was on before the pause.
  pauseStatus = true;
  if (stage() && stage()->sound) stage()->sound->stopAll();
  bgChannel_ = 0;
}

void GameClip::pause_fun1() {
  playSound("button3");
  pauseStatus = false;
  if (Clip* pause = child("pauseBg")) pause->setVisible(false);
  // A player who had muted the sound before pausing returns to silence.
  if (soundStatus == 1) startMusic();
}

// ---- Completion and win page

void GameClip::gover_fun() {
  enable_fun();
  // This must come before the clearing: removeAllFun makes a last save, which writes "Arr" again.
  // In the other order a finished level would still be offered for resuming.
  removeAllFun();
  if (Store* store = SharedA()) {
    store->clear();
    store->flush();
  }
}

void GameClip::removeAllFun() {
  if (saveInt_) clearTimer(saveInt_);
  // Zero stands for no timer, so a later Main or a second call here doesn't clear an old number.
  saveInt_ = 0;
  save_fun();
  // listening_ guards the removal, so calling this twice takes the stage listener off once.
  if (listening_ && stage()) stage()->offStageRelease("stage_reles_fun");
  listening_ = false;
  if (Clip* p = panel_mc()) p->offEnterFrame("stage_event_fun");
}

void GameClip::goverBgFun() {
  playSound("win");
  arm(findDeep("playAgain"), "goto_again", [this] { goto_again(); });
}

void GameClip::goto_again() {
  playSound("button");
  disarm(findDeep("playAgain"), "goto_again");
  goto_fun("start");
}

// ---- Save and resume

namespace {

// Entry n of the list belongs to flag n, with an empty text filling index 0. A number for which
// hasFlag is false gets a default Value instead of false, which keeps the later entries at their
// own numbers.
Value flagList(const GameClip& g, std::string_view family, int last) {
  std::vector<Value> v;
  v.reserve(static_cast<std::size_t>(last) + 1);
  v.emplace_back("");
  for (int n = 1; n <= last; ++n)
    v.push_back(g.hasFlag(family, n) ? Value(g.flag(family, n)) : Value());
  return Value(std::move(v));
}

// A saved value that stands for "not set": the entries of fields never set, and holes.
bool unset(const Value& v) { return v.isUndefined() || v.isNull() || v.isHole(); }

// Restores a flag family from its list; entries that are not flags (a number, a text, a list) are left out
// and logged, the flag keeping its start value.
using Note = std::function<void(const std::string&)>;

void readFlags(GameClip& g, const Note& note, const Store& store, const char* key, std::string_view family, int last) {
  auto v = store.get(key);
  if (!v || unset(*v)) return;
  if (!v->isList()) {
    note(std::string("level save: ") + key + " is a " + typeName(v->type()) + ", not a list; left out");
    return;
  }
  const auto& list = v->asList();
  int bad = 0;
  // Stops at the shorter of the two ranges: a list of 11 entries restores flags 1 to 10, and the
  // flags beyond keep their start values.
  for (int n = 1; n <= last && static_cast<std::size_t>(n) < list.size(); ++n) {
    const Value& e = list[static_cast<std::size_t>(n)];
    if (e.isBool())
      g.setFlag(family, n, e.asBool());
    else if (!unset(e))
      ++bad;
  }
  // Told once per list with a total, not once per entry.
  if (bad)
    note(std::string("level save: ") + key + " holds " + std::to_string(bad) + " entries that are not flags; left out");
}

// Counters are saved for the first seven names of kGroupNames, bull to hull; iull, jull and kull
// have no keys of their own.
constexpr int kSavedGroups = 7;

// A stored number as a whole number, 0 for anything that is not a finite number in range.
int wholeNumber(const std::optional<Value>& v) {
  if (!v || !v->isNumber()) return 0;
  double d = v->asNumber();
  // The range is tested before the cast, because converting a double that doesn't fit an int is
  // undefined. Fractions are cut, 3.7 to 3, so callers compare the result with the stored number
  // to reject them.
  return std::isfinite(d) && d >= -1e6 && d <= 1e6 ? static_cast<int>(d) : 0;
}

// A group counter from the save: a whole number from 0 to totalBox, else 0 (logged unless it was never set).
int savedCounter(const Note& note, const Store& store, const std::string& key) {
  auto v = store.get(key);
  if (!v || unset(*v)) return 0;
  int n = wholeNumber(v);
  // The isNumber test tells a stored 0 from the 0 that wholeNumber gives for a text; a stored 2.5
  // fails as it differs from 2.
  if (v->isNumber() && v->asNumber() == n && n >= 0 && n <= GameClip::totalBox) return n;
  // The replace handler keeps dump from throwing on text that isn't valid UTF-8.
  std::string shown = toStoreJson(*v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  note("level save: " + key + " holds " + shown + ", not a count of items; 0 is used");
  return 0;
}

}  // namespace

// Runs from the timer set in Main and once more from removeAllFun. It works on copies of the
// lists, so saving in the middle of a flight leaves the game's own inventory unchanged.
void GameClip::save_fun() {
  Store* store = SharedA();
  if (!store) return;
  // The inventory as saved: the slot lists, with every item still flying to its slot counted as held there.
  std::vector<std::vector<int>> slots(objArr_.begin() + 1, objArr_.end());
  std::array<int, kGroupCount> flyingIn{};
  for (auto& [n, slot] : inFlight_) {
    const GroupRule* g = rules_.groupOf(n);
    std::vector<int>* list = nullptr;
    if (g) {
      // The first item is enough to identify a list, since members of a group share one slot. A
      // flying member thus joins those already landed.
      for (auto& l : slots)
        if (!l.empty() && rules_.groupOf(l.front()) == g) list = &l;
      ++flyingIn[g->group];
    }
    if (!list) {
      // Slot numbers start at 1, while `slots` has lost the unused index 0, hence at - 1 below.
      // With one list present, an item flying to slot 3 grows `slots` to three and lands in
      // slots[2]; one with slot 0 gets a new list at the end.
      std::size_t at = slot > 0 ? static_cast<std::size_t>(slot) : slots.size() + 1;
      if (slots.size() < at) slots.resize(at);
      list = &slots[at - 1];
    }
    list->push_back(n);
  }
  // Drops the gaps left by the resize. This has to wait until the flying items are placed, because
  // they are placed by position.
  slots.erase(std::remove_if(slots.begin(), slots.end(), [](auto& l) { return l.empty(); }), slots.end());

  // The same lists are written twice: "Arr" holds names such as "obj7", "onArr" the bare numbers,
  // which save_init_fun reads. The leading empty texts make both levels count from 1.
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
    // Flying members are added so the count agrees with the lists above: two held and one flying
    // give 3. The size then comes from the rule, since num may not be set before the first member
    // has landed.
    int count = groups_[g].Count + flyingIn[g];
    int num = groups_[g].num;
    if (flyingIn[g] > 0)
      if (const GroupRule* r = rules_.groupRule(g)) num = r->size;
    store->set(std::string(kGroupNames[g]) + "Count", Value(count));
    store->set(std::string(kGroupNames[g]) + "num", Value(num));
  }
  store->set("Arr", Value(std::move(arr)));
  store->set("onArr", Value(std::move(onArr)));
  store->set("ArrT", flagList(*this, "t", rules_.totalObject));
  store->set("ArrH", flagList(*this, "h", rules_.totalObject));
  store->set("ArrS", flagList(*this, "seen_c", 70));
  store->set("ArrC", flagList(*this, "code_c", 70));
  store->set("ArrD", flagList(*this, "door", 25));
  store->set("ArrZ", Value(std::vector<Value>{Value(""), Value(timeCount), Value(paperHitted)}));
  store->set("ArrJ", flagList(*this, "j", 25));
  store->set("ArrK", flagList(*this, "k", 25));
  store->set("ArrR", flagList(*this, "r", 25));
  store->set("ArrO", flagList(*this, "o", 25));
  store->set("ArrP", flagList(*this, "p", 25));
  store->set("ArrL", flagList(*this, "l", 60));
  store->set("ArrF", flagList(*this, "hinted", 70));
  store->set("ArrG", flagList(*this, "g", 100));
  store->set("default_coin", Value(default_coin));
  showCoins();
  // Flushed once, after the whole set of keys is in place.
  store->flush();
}

// Needs items_ to be filled beforehand, as an inventory entry whose number isn't in it is dropped.
// Flags, time and counters are restored first, then the slot lists, and last the panel items that
// rest on those lists.
void GameClip::save_init_fun() {
  Store* store = SharedA();
  if (!store || !store->has("Arr")) return;
  Note note = [this](const std::string& line) { log(line); };
  readFlags(*this, note, *store, "ArrT", "t", rules_.totalObject);
  readFlags(*this, note, *store, "ArrH", "h", rules_.totalObject);
  readFlags(*this, note, *store, "ArrS", "seen_c", 70);
  readFlags(*this, note, *store, "ArrC", "code_c", 70);
  readFlags(*this, note, *store, "ArrF", "hinted", 70);
  readFlags(*this, note, *store, "ArrD", "door", 25);
  readFlags(*this, note, *store, "ArrJ", "j", 25);
  readFlags(*this, note, *store, "ArrK", "k", 25);
  readFlags(*this, note, *store, "ArrO", "o", 25);
  readFlags(*this, note, *store, "ArrP", "p", 25);
  readFlags(*this, note, *store, "ArrL", "l", 60);
  readFlags(*this, note, *store, "ArrR", "r", 25);
  readFlags(*this, note, *store, "ArrG", "g", 100);
  if (auto z = store->get("ArrZ"); z && z->isList() && z->asList().size() > 1 && !unset(z->asList()[1])) {
    const Value& t = z->asList()[1];
    if (t.isNumber() && std::isfinite(t.asNumber()))
      timeCount = t.asNumber();
    else
      log("level save: ArrZ holds a timeCount that is not a finite number; left out");
  }
  for (int g = 0; g < kSavedGroups; ++g) {
    groups_[g].Count = savedCounter(note, *store, std::string(kGroupNames[g]) + "Count");
    groups_[g].num = savedCounter(note, *store, std::string(kGroupNames[g]) + "num");
  }
  showCoins();

  // Rebuild the inventory; entries that name no item of this level, or an item twice, are dropped (logged).
  objArr_.assign(1, {});
  // objArr_ is already empty at this point, so a save without a usable "onArr" gives an empty
  // inventory while the flags and counters stay restored.
  auto on = store->get("onArr");
  if (!on || !on->isList()) return;
  std::vector<char> seen(static_cast<std::size_t>(rules_.totalObject) + 1, 0);
  for (std::size_t s = 1; s < on->asList().size(); ++s) {
    const Value& entry = on->asList()[s];
    if (!entry.isList()) continue;
    std::vector<int> list;
    for (std::size_t i = 1; i < entry.asList().size(); ++i) {
      const Value& v = entry.asList()[i];
      int n = wholeNumber(v);
      // The order of the tests matters: the range check comes first, so asNumber is reached just
      // for numbers and `seen` is indexed within its size. An entry of 2.5 gives n = 2 and is
      // dropped by the comparison.
      if (n < 1 || n > rules_.totalObject || v.asNumber() != n || seen[static_cast<std::size_t>(n)] ||
          !items_.count(n)) {
        log("level save: onArr holds an entry that is not an item of this level; left out");
        continue;
      }
      seen[static_cast<std::size_t>(n)] = 1;
      list.push_back(n);
    }
    // Lists that end up empty are skipped, so the remaining ones close up: if list 1 loses its
    // items, list 2 becomes the first.
    if (!list.empty()) objArr_.push_back(std::move(list));
  }
  // A separate pass, so that obj_reset_fun runs with objArr_ complete; items without a panel clip
  // are skipped.
  for (std::size_t s = 1; s < objArr_.size(); ++s)
    for (int n : objArr_[s])
      if (Clip* c = panelItem(n)) obj_reset_fun(*c);
}

}  // namespace kh

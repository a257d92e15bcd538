/*
 * Moves the player profile between its typed fields and the key-value store. load passes each key
 * through a Reader, which changes a field only when the stored value is acceptable, so damaged
 * data costs one field and not the whole profile. Saving is split between two routines that share
 * no key and each commit: a change that touches both groups needs both calls.
 */
#include "shell/profile.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "runtime/store.h"

namespace kh {

namespace {

// With the stream's default of 6 digits, 2147483647 would be logged as 2.14748e+09; 15 digits
// print it in full.
std::string show(double v) {
  if (std::isnan(v)) return "NaN";
  std::ostringstream s;
  s << std::setprecision(15) << v;
  return s.str();
}

// One key read back: the value when it is present, defined, not null and of the expected type.
class Reader {
 public:
  Reader(const Store& store, const LogFn& log) : store_(store), log_(log) {}

  // A missing, undefined or null value is passed over silently; a wrong type is logged. `fallback`
  // is only text for that log line, as the field itself is left untouched. The pointer returned
  // leads into held_, so the next successful get overwrites what it points to: copy the value out
  // first.
  const Value* get(const std::string& key, Value::Type want, const std::string& fallback) {
    auto v = store_.get(key);
    if (!v || v->isUndefined() || v->isNull()) return nullptr;
    if (v->type() != want) {
      if (log_)
        log_(std::string("profile: ") + key + " holds a " + typeName(v->type()) + ", not a " + typeName(want) +
             "; kept " + fallback);
      return nullptr;
    }
    held_ = std::move(*v);
    return &held_;
  }
  void number(const std::string& key, double& field) {
    if (const Value* v = get(key, Value::Type::Number, show(field))) field = v->asNumber();
  }
  void boolean(const std::string& key, bool& field) {
    if (const Value* v = get(key, Value::Type::Bool, field ? "true" : "false")) field = v->asBool();
  }
  void list(const std::string& key, Value& field) {
    if (const Value* v = get(key, Value::Type::List, "the default")) field = *v;
  }
  // The balance: a whole number of coins, at least 0, and small enough for every coin display to show.
  void coins(const std::string& key, double& field) {
    const Value* v = get(key, Value::Type::Number, show(field));
    if (!v) return;
    double n = v->asNumber();
    // 12.5 fails against its floor of 12, and NaN and infinity fail isfinite. 2147483647 is still
    // accepted, 2147483648 is not.
    if (!std::isfinite(n) || n < 0 || n > Profile::kMaxCoins || n != std::floor(n)) {
      if (log_)
        log_("profile: " + key + " holds " + show(n) + ", not a whole number of coins from 0 to " +
             show(Profile::kMaxCoins) + "; kept " + show(field));
      return;
    }
    field = n;
  }

 private:
  const Store& store_;
  const LogFn& log_;
  Value held_;
};

// levelKey("Walkthrough_", 3) gives "Walkthrough_3". Load and save must build the same key, or a
// saved flag silently falls back to its default.
std::string levelKey(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

void Profile::load(const Store& store, const LogFn& log) {
  Reader r(store, log);
  r.list("hintarr", hintarr);
  r.number("Index", Index);
  r.number("mycoinvar", mycoinvar);
  r.coins("coinPoint", coinPoint);
  r.boolean("rating_check", rating_check);
  r.number("giftDay", giftDay);
  r.number("lastFbShare", lastFbShare);
  r.number("lastFbInvite", lastFbInvite);
  r.number("lastTwShare", lastTwShare);
  r.number("lastcommanShare", lastcommanShare);
  // Level numbers index the arrays directly, so slot 0 is left unused.
  for (int n = 1; n <= kReadLevels; ++n) {
    r.boolean(levelKey("levelCompletedPoints_", n), levelCompletedPoints_[n]);
    r.boolean(levelKey("Walkthrough_", n), Walkthrough_[n]);
    r.boolean(levelKey("levelopen_", n), levelopen_[n]);
  }
  r.boolean("isFacebookAvaiable", isFacebookAvaiable);
  r.boolean("isFacebookAvaiable1", isFacebookAvaiable1);
  r.boolean("isTwitterAvaiable", isTwitterAvaiable);
  r.boolean("commanShare", commanShare);
}

// Holds what changes with coins and rating, so those can be saved without rewriting the level
// flags.
void Profile::storeobject(Store& store) const {
  store.set("Index", Value(Index));
  store.set("mycoinvar", Value(mycoinvar));
  store.set("coinPoint", Value(coinPoint));
  store.set("rating_check", Value(rating_check));
  store.flush();
}

void Profile::storeobject1(Store& store) const {
  store.set("hintarr", hintarr);
  store.set("giftDay", Value(giftDay));
  store.set("lastFbShare", Value(lastFbShare));
  store.set("lastFbInvite", Value(lastFbInvite));
  store.set("lastTwShare", Value(lastTwShare));
  store.set("lastcommanShare", Value(lastcommanShare));
  // Writing stops at kLevels, while load reads up to kReadLevels.
  for (int n = 1; n <= kLevels; ++n) {
    store.set(levelKey("Walkthrough_", n), Value(Walkthrough_[n]));
    store.set(levelKey("levelCompletedPoints_", n), Value(levelCompletedPoints_[n]));
    store.set(levelKey("levelopen_", n), Value(levelopen_[n]));
  }
  store.set("isFacebookAvaiable", Value(isFacebookAvaiable));
  store.set("isFacebookAvaiable1", Value(isFacebookAvaiable1));
  store.set("isTwitterAvaiable", Value(isTwitterAvaiable));
  store.set("commanShare", Value(commanShare));
  store.flush();
}

}  // namespace kh

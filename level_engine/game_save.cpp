#include "level_engine/game_save.h"

#include "contract/store_names.h"
#include "level_engine/game_clip.h"
#include "level_engine/level_save.h"
#include "level_engine/timings.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

GameSave::GameSave(GameClip& game, LevelState& state, LevelSaveSource source)
    : g_(game), state_(state), source_(std::move(source)) {}

// The number the level host gives wins: one level file may be loaded under several numbers, each with its own
// save. The document's own number serves only when the host gives none.
int GameSave::levelNumber() const {
  if (levelNumber_ > 0) return levelNumber_;
  if (int host = source_.levelNumber ? source_.levelNumber() : 0; host > 0) return host;
  return g_.rules().levelNumber > 0 ? g_.rules().levelNumber : 0;
}

Store* GameSave::SharedA() {
  if (store_) return store_;
  int n = levelNumber();
  if (source_.stores && n > 0) {
    store_ = &source_.stores->store(levelScope(n), kLevelStore);
    setAsideForeignSave(n);
    return store_;
  }
  if (!storeLogged_ && g_.stage()) {
    storeLogged_ = true;
    g_.log("level save: no store for this level (no level number)");
  }
  return nullptr;
}

// A save written for another document (this number played another level, or an older version of this one) is
// kept under another name in the same scope, and the level starts fresh. A save with no identity was written
// before saves named their document, by the level `formerSaves` gives for this number (this one's by default).
void GameSave::setAsideForeignSave(int n) {
  if (!store_->has("Arr")) return;
  const std::string& identity = g_.rules().identity;
  std::string folder = identity.substr(0, identity.find('/'));
  std::string theirs;
  if (auto id = store_->get(kSaveIdentityKey); id && id->isText()) {
    theirs = id->asText();
  } else {
    std::string former = source_.formerSaves ? source_.formerSaves(n) : std::string();
    if (former.empty() || former == folder) return;
    theirs = former + " (before saves named their level)";
  }
  if (theirs == identity) return;
  std::string aside = kLevelStore + ("~" + theirs.substr(0, theirs.find(' ')));
  for (char& c : aside)
    if (c == '/') c = '.';
  Store& keep = source_.stores->store(levelScope(n), aside);
  for (const std::string& key : store_->keys())
    if (auto v = store_->get(key)) keep.set(key, *v);
  keep.flush();
  store_->clear();
  store_->flush();
  std::string line = "level save: the save of level " + std::to_string(n) + " belongs to " + theirs + ", not " +
                     identity + "; set aside as \"" + aside + "\", and the level starts fresh";
  // The first to open the store may be the level host's check of the document, on a stage of its own.
  if (source_.log) source_.log(line);
  else g_.log(line);
}

void GameSave::save_fun() {
  Store* store = SharedA();
  if (!store) return;
  for (auto& [key, value] : encodeLevelSave(state_, g_.rules())) store->set(key, std::move(value));
  g_.showCoins();
  store->flush();
}

void GameSave::save_init_fun() {
  Store* store = SharedA();
  if (!store || !store->has("Arr")) return;
  decodeLevelSave([store](const std::string& key) { return store->get(key); }, state_, g_.rules(),
                  [this](const std::string& line) { g_.log(line); });
  g_.showCoins();
  const auto& lists = state_.inventory.objArr();
  for (std::size_t s = 1; s < lists.size(); ++s)
    for (int n : lists[s])
      if (Clip* c = g_.panelItem(n)) g_.obj_reset_fun(*c);
}

void GameSave::startPeriodic() {
  if (saveInt_) g_.clearTimer(saveInt_);
  saveInt_ = g_.setInterval(kSavePeriodMs, [this] { g_.save_fun(); });
}

void GameSave::stopPeriodic() {
  if (saveInt_) g_.clearTimer(saveInt_);
  saveInt_ = 0;
}

}  // namespace kh

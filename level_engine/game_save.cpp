// The game clip's side of the level save: the store "mynew" of its level number, the periodic save and the
// resume; what is written and read back is level_save.cpp's.
#include "contract/store_names.h"
#include "level_engine/game_clip.h"
#include "level_engine/level_save.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

// The number the level host gives wins: one level file may be loaded under several numbers, each with its own
// save. The document's own number serves only when the host gives none.
int GameClip::levelNumber() const {
  if (levelNumber_ > 0) return levelNumber_;
  if (int host = save_.levelNumber ? save_.levelNumber() : 0; host > 0) return host;
  return rules_.levelNumber > 0 ? rules_.levelNumber : 0;
}

Store* GameClip::SharedA() {
  if (store_) return store_;
  int n = levelNumber();
  if (save_.stores && n > 0) {
    store_ = &save_.stores->store(levelScope(n), kLevelStore);
    setAsideForeignSave(n);
    return store_;
  }
  if (!storeLogged_ && stage()) {
    storeLogged_ = true;
    log("level save: no store for this level (no level number)");
  }
  return nullptr;
}

// A save written for another document (this number played another level, or an older version of this one) is
// kept under another name in the same scope, and the level starts fresh. A save with no identity was written
// before saves named their document, by the level `formerSaves` gives for this number (this one's by default).
void GameClip::setAsideForeignSave(int n) {
  if (!store_->has("Arr")) return;
  std::string folder = rules_.identity.substr(0, rules_.identity.find('/'));
  std::string theirs;
  if (auto id = store_->get(kSaveIdentityKey); id && id->isText()) {
    theirs = id->asText();
  } else {
    std::string former = save_.formerSaves ? save_.formerSaves(n) : std::string();
    if (former.empty() || former == folder) return;
    theirs = former + " (before saves named their level)";
  }
  if (theirs == rules_.identity) return;
  std::string aside = kLevelStore + ("~" + theirs.substr(0, theirs.find(' ')));
  for (char& c : aside)
    if (c == '/') c = '.';
  Store& keep = save_.stores->store(levelScope(n), aside);
  for (const std::string& key : store_->keys())
    if (auto v = store_->get(key)) keep.set(key, *v);
  keep.flush();
  store_->clear();
  store_->flush();
  std::string line = "level save: the save of level " + std::to_string(n) + " belongs to " + theirs + ", not " +
                     rules_.identity + "; set aside as \"" + aside + "\", and the level starts fresh";
  // The first to open the store may be the level host's check of the document, on a stage of its own.
  if (save_.log) save_.log(line);
  else log(line);
}

void GameClip::save_fun() {
  Store* store = SharedA();
  if (!store) return;
  for (auto& [key, value] : encodeLevelSave(state_, rules_)) store->set(key, std::move(value));
  showCoins();
  store->flush();
}

void GameClip::save_init_fun() {
  Store* store = SharedA();
  if (!store || !store->has("Arr")) return;
  decodeLevelSave([store](const std::string& key) { return store->get(key); }, state_, rules_,
                  [this](const std::string& line) { log(line); });
  showCoins();
  const auto& lists = state_.inventory.objArr();
  for (std::size_t s = 1; s < lists.size(); ++s)
    for (int n : lists[s])
      if (Clip* c = panelItem(n)) obj_reset_fun(*c);
}

}  // namespace kh

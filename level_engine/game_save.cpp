// The game clip's side of the level save: the store "mynew" of its level number, the periodic save and the
// resume; what is written and read back is level_save.cpp's.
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
    // The scope of a level's save: "level-" and its number, as the driver's `store level N` reads it.
    store_ = &save_.stores->store("level-" + std::to_string(n), "mynew");
    return store_;
  }
  if (!storeLogged_ && stage()) {
    storeLogged_ = true;
    log("level save: no store for this level (no level number)");
  }
  return nullptr;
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

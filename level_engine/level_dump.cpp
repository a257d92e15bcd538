/*
 * Turns the live state of the engine's game clip into one JSON object, read through the clip's
 * getters, its stage and its store. A clip of another type gives JSON null. Without a stage or a
 * store, the values that depend on them are false rather than left out.
 */
#include "level_engine/level_dump.h"

#include "level_engine/game_clip.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace kh {

using nlohmann::json;

json dumpLevelState(Clip& gameMc) {
  auto* g = dynamic_cast<GameClip*>(&gameMc);
  if (!g) return nullptr;
  json out;
  out["label"] = g->currentLabel();
  out["frame"] = g->currentFrame();
  out["input"] = g->inputEnabled();
  for (const FlagFamily& f : kFlagFamilies)
    if (f.dumped) out[f.name] = g->trueFlags(f.name);
  json inv = json::array(), texts = json::array();
  // Slot 0 is skipped, so the arrays are shifted by one: inventory[0] and slotText[0] both tell of
  // slot 1.
  for (std::size_t s = 1; s < g->objArr().size(); ++s) {
    inv.push_back(g->objArr()[s]);
    int slot = static_cast<int>(s);
    texts.push_back({{"txt", g->slotText(slot, false)}, {"txt1", g->slotText(slot, true)}});
  }
  out["inventory"] = inv;
  out["slotText"] = texts;
  json groups = json::object();
  for (auto& rule : g->rules().groups) {
    const auto& gr = g->group(rule.group);
    groups[kGroupNames[rule.group]] = {{"Var", gr.Var}, {"Pos", gr.Pos}, {"Count", gr.Count}, {"num", gr.num}};
  }
  out["groups"] = groups;
  out["zoomed"] = g->zoomed();
  out["innerWindow"] = g->innerWindow();
  // Only a level with a sliding-tile board that has been moved has arrangements to show.
  if (!g->state().tiles.empty()) out["tiles"] = g->state().tiles;
  out["currFrame"] = g->currFrame();
  out["zoomFrame"] = g->zoomFrame();
  out["soundStatus"] = g->soundStatus();
  out["pauseStatus"] = g->pauseStatus();
  out["music"] = g->stage() ? g->stage()->sound().musicPlaying() : false;
  Store* store = g->SharedA();
  out["saved"] = store ? store->has("Arr") : false;
  json labels = json::object();
  // labels() pairs a frame with its label; the dump turns this round so that a reader can look up
  // a frame by label.
  for (auto& [frame, label] : g->labels()) labels[label] = frame;
  out["labels"] = labels;
  return out;
}

}  // namespace kh

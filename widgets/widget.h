// The common ground of the widget kinds: a clip that finds the game clip it stands in, runs its behaviour per
// frame, moves its parts along keyframes from the level document, blocks input while it animates and applies
// the finishing effects of a rest frame (revealed items, clue flags, the completion frame).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level_engine/level_rules.h"
#include "runtime/clip.h"
#include "runtime/document_fields.h"
#include "runtime/loader.h"

namespace kh {

class GameClip;

// Reads a widget node's "settings", reporting faults with the widget's place ("code_lock A_lock_c1 settings").
SettingsReader widgetSettings(const nlohmann::json& node, LoadContext& ctx, const std::string& kind);
// A flag field name: a family and a number ("seen_c3", "h12", "code_c1"); empty when not given.
std::string flagSetting(SettingsReader& r, const char* key);
std::vector<std::string> flagSettings(SettingsReader& r, const char* key);

// What a rest frame does once its animation is over.
struct Effects {
  std::vector<int> reveal;       // world items obj_mc + N registered with add_obj_fun
  std::vector<int> sets;         // seen_c + N set to true
  bool cong = false;             // the game clip goes to "cong"
  // Reports revealed items that the node does not hold.
  static Effects read(SettingsReader& r, const nlohmann::json& node);
};

// Frames of an opening animation: input off on `off`, on again on `on`, rest on `rest` (0: none).
struct Animation {
  int off = 2, on = 0, rest = 0;
  // Reads "off", "on", "rest"; `rest` defaults to the frame of `label` on the node, `on` to the frame before it.
  static Animation read(SettingsReader& r, const nlohmann::json& node, const std::string& label, bool still);
};

class Widget : public Clip {
 public:
  // Sets the clip's kind to the widget's table name (settings "symbol") or the kind itself, and reads "motion".
  Widget(const std::string& kind, SettingsReader& r);

  // The game clip this widget stands in (through its ancestors); null when it stands in none.
  GameClip* game();
  // Runs `fn` each time the widget enters frame `frame`, after its parts have moved to their keyframes.
  void onFrame(int frame, std::function<void()> fn);
  // The frame script of an animation's off and on frames.
  void blockInput(const Animation& a);
  void apply(const Effects& e);
  // Goes to a label and stops; a missing label falls back to `frame` (and is logged).
  void goEnd(const std::string& label, int frame);
  // Whether every named flag of the game clip is true.
  bool all(const std::vector<std::string>& flags);
  void log(const std::string& line);

 private:
  struct Key {
    int frame;
    std::map<std::string, double> props;
  };
  void install();
  void enter(int frame);
  void moveParts(int frame);
  std::map<int, std::vector<std::function<void()>>> behaviour_;
  std::map<std::string, std::vector<Key>> motion_;  // part path -> keys by frame
  bool installed_ = false;
};

// The answer of a lock kind whose opening may use up an item to the level engine's question of what an inner
// window offers: "usesUp", "solved" and "reveal", read as the lock reads them.
std::shared_ptr<const LockFacts> lockFacts(const std::string& kind);
// Registers such a lock kind: its answer (lockFacts) and its builder, handed the node's settings as
// widgetSettings reads them, and the node.
void addLockKind(KindRegistry& kinds, const std::string& kind,
                 std::function<ClipPtr(SettingsReader&, const nlohmann::json&)> build);

// Whether the document node holds a child named `name` (at any depth when `deep`).
bool nodeHasChild(const nlohmann::json& node, const std::string& name, bool deep);

}  // namespace kh

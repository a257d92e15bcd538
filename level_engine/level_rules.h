// A level's own values and rules, read from the game clip's settings in the level document: item count, item
// groups, close-up rules, drop rules, close rules, clue frames and item art. The vocabulary is fixed here; the
// values are data.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/art.h"
#include "runtime/loader.h"

namespace kh {

// The ten item groups, in order: bull .. kull.
inline constexpr int kGroupCount = 10;
inline constexpr const char* kGroupNames[kGroupCount] = {"bull", "cull", "dull", "eull", "full",
                                                         "gull", "hull", "iull", "jull", "kull"};
// Index of a group name, or -1.
int groupIndex(const std::string& name);

// Members first..last share one slot, showing the count held and `size`.
struct GroupRule {
  int group = -1;  // index into kGroupNames
  int first = 0, last = 0;
  int size = 0;
  bool contains(int item) const { return item >= first && item <= last; }
};

// "the group's Count is N": a condition on one group counter.
struct CountCondition {
  int group = -1;
  int count = 0;
};

struct CloseUpRule {
  int first = 0, last = 0;  // item numbers the rule matches (one item: first == last)
  std::optional<CountCondition> when;
  bool hideItem = false;
  std::string label;  // the inner window to open, "s44" .. "s56"
};

struct DropRule {
  // Match.
  std::string scene;
  int first = 0, last = 0;  // one item, or a group's range
  int group = -1;           // the group counted or completed by this rule, or -1
  std::optional<CountCondition> when;
  // Test.
  std::string target;
  int targetFrame = 1;
  // Effect.
  bool setUsed = true;   // h + item
  bool hideItem = true;
  int gotoFrame = 0;     // send the target there and stop (0: no)
  int playFrom = 0;      // let the target play on from there (0: no)
  bool showPart = false; // show the target's part `obj` + item
  int partPlayFrom = 0;  // and let the part play from this frame (0: no)
  bool countDown = false;      // count the group down per member; all placed: target plays from frame 2
  bool clearOnComplete = false;  // all members placed: target plays from frame 2, group cleared
};

struct CloseRule {
  std::string window;  // inner-window label
  int takenFlag = 0;   // t + N
};

// A lock inside an inner window that uses up the window's opening item: once it is solved, the window can never
// be opened again, so its prizes must not stay behind in it.
// What a lock tells the engine of its node, for the window prizes: the item its opening uses up (0: none), its
// solved flag and the world items it offers once open. The lock kinds answer it (KindRegistry::addFacts).
struct LockOffer {
  int usesUp = 0;
  std::string solved;
  std::vector<int> reveal;
};
class LockFacts : public KindFacts {
 public:
  using Read = std::function<LockOffer(const nlohmann::json& node, LoadContext& ctx)>;
  explicit LockFacts(Read read) : read_(std::move(read)) {}
  // What the lock of `node` offers; faults of its settings go to `ctx`.
  LockOffer offer(const nlohmann::json& node, LoadContext& ctx) const { return read_(node, ctx); }

 private:
  Read read_;
};

struct WindowPrize {
  std::string window;       // inner-window label
  int opener = 0;           // the item whose close-up opens the window, used up by the lock
  std::string solved;       // the lock's solved flag ("code_c3")
  std::vector<int> prizes;  // the world items the lock offers
};

// What the level says when the player gets nowhere: a refused drop, a tap on a thing that wants an item, a drop
// that its close-up would take, a magnifier that finds nothing. Per thing (instance name) or scene, else the
// level's own fallback, else the engine's.
struct CaptionPair {
  std::string refused;  // a drop the thing or scene refuses
  std::string needs;    // a tap on the thing, or a thing of the scene, that wants an item
};
struct Captions {
  std::string refused = "That does not fit here.";
  std::string needs = "Something is needed here.";
  std::string closer = "Take a closer look.";
  std::string nothing = "Nothing more to find here.";
  // A press on a lock button already on its last symbol; empty: the engine's words, which say how to go back.
  std::string atEnd;
  std::map<std::string, CaptionPair> scenes, things;
  // Longest caption the bubble shows on one line.
  static constexpr std::size_t kMaxLength = 48;
};

// One of an item's pictures by state: shown once every flag of `when` is set ("h1": item 1 used).
struct ItemLook {
  std::vector<std::string> when;
  ArtPtr art;
};

struct LevelRules {
  int totalObject = 0;
  int levelNumber = 0;  // from the document; the level host may set it instead
  std::vector<GroupRule> groups;
  std::vector<CloseUpRule> closeUps;
  std::vector<DropRule> drops;
  std::vector<CloseRule> closes;
  std::vector<WindowPrize> windowPrizes;  // found in the game clip's children, not written as a rule
  std::map<int, std::vector<int>> clues;  // frame -> seen_c numbers set on entry
  std::map<int, ArtPtr> itemArt;          // panel item pictures
  std::map<int, std::vector<ItemLook>> itemLooks;  // pictures by state, tried in order over `itemArt`
  std::string title;                      // shown on the start page
  std::string music = "bgsnd";            // the sound the level's background music `bgsnd` plays
  std::string identity;                   // "FOLDER/VERSION": the document its saves belong to
  Captions captions;
  std::map<int, std::string> names;       // item names for the column's tip, over the shared table
  // Zoom spots by scene: the labels each scene's `pMc` spots lead to, read from the document.
  std::map<std::string, std::vector<std::string>> zoomLinks;
  // The group rule of an item, or null.
  const GroupRule* groupOf(int item) const;
  const GroupRule* groupRule(int group) const;
};

// Reads the settings of a game clip node. Faults are reported through `ctx` with their place; what can be read
// is kept.
LevelRules readLevelRules(const nlohmann::json& settings, LoadContext& ctx, const std::string& where);
// The window prizes of a game clip's node: locks placed on an inner window's frame that use up an item that opens
// that window, with their solved flag and offered items, as each lock's kind reads them (LockFacts).
std::vector<WindowPrize> findWindowPrizes(const nlohmann::json& gameNode, const LevelRules& rules,
                                          const KindRegistry& kinds);
// The labels each labelled scene's zoom spots (`pMc` + N, at any depth) lead to.
std::map<std::string, std::vector<std::string>> findZoomLinks(const nlohmann::json& gameNode);

}  // namespace kh

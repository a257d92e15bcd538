// The game clip `gameMc` (kind "game_mc_1"): the timeline every level shares (start page, instructions, scenes,
// close-ups, settings, completion, win page) and all level state: the flag families, the inventory with its
// groups, navigation, drag and drop, sound and the level save. Widgets and the shell see the level through this
// class only; the routines keep the game's own names so behaviour and code match.
//
// Sections: finding the game clip; flags; groups; the widget contract; navigation; inventory; drag and drop;
// start, pause, sound and completion; save and resume; state read by the dump.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level_engine/level_rules.h"
#include "runtime/clip.h"

namespace kh {

class Store;
class StoreDb;

// Where a game clip finds its save store "mynew" (scope "level-" + number): the stores of the application and
// the level number, asked when the store is first needed (the start page, 1 ms after the load).
struct LevelSaveSource {
  StoreDb* stores = nullptr;
  std::function<int()> levelNumber;  // asked when the store is first needed; 0 or less: none
};

// Scene kinds by scene number.
enum class SceneKind { Room, InnerWindow, BackOnly, Zoom };
// From a label: "s" and a number; anything else is a zoom scene.
SceneKind sceneKindOf(std::string_view label);

class GameClip : public Clip {
 public:
  static constexpr const char* kKind = "game_mc_1";
  static constexpr int totalBox = 55;
  // Fixed frames of the shared timeline.
  static constexpr int kStartFrame = 1, kInstFrame = 3, kInitFrame = 7, kSettingsFrame = 77, kCongFrame = 110,
                       kGoverFrame = 113;

  GameClip(LevelRules rules, LevelSaveSource save);
  ~GameClip() override;

  // The game clip a widget stands in: the nearest ancestor (or the clip itself) of this kind; null if none.
  static GameClip* of(Clip& c);
  const LevelRules& rules() const { return rules_; }

  // ---- Flags: families `t`, `h`, `seen_c`, `code_c`, `door`, `hinted`, `j`, `k`, `o`, `p`, `r`, `l`, `g`.
  // A number outside a family's fields (or `l1` to `l14`, which are text fields) holds no value: reads false,
  // writes are ignored.
  bool flag(std::string_view family, int n) const;
  void setFlag(std::string_view family, int n, bool v);
  // By field name: "t5", "seen_c12", "door1".
  bool flag(std::string_view name) const;
  void setFlag(std::string_view name, bool v);
  // Whether the field exists and holds a Boolean.
  bool hasFlag(std::string_view family, int n) const;
  // True numbers of a family, ascending.
  std::vector<int> trueFlags(std::string_view family) const;

  // ---- Item groups bull .. kull.
  struct Group {
    int Var = 0, Pos = 0, Count = 0, num = 0;
  };
  Group& group(int index) { return groups_[index]; }
  const Group& group(int index) const { return groups_[index]; }
  // By name ("bull"); null for another name.
  Group* group(std::string_view name);

  // ---- Widget contract.
  // Registers a world item `obj_mc` + N: hidden if taken, else tappable (a press takes it).
  void add_obj_fun(Clip& worldItem);
  // Pointer input of the game clip and everything in it: one switch, last call wins.
  void stag_disable_fun() { disable_fun(); }
  void stag_enable_fun() { enable_fun(); }
  void disable_fun();
  void enable_fun();
  // A door widget: `mc` is pressed, `stag` opens to `page`; door flag `door` + dnum.
  void door_open_fun(Clip& mc, Clip& stag, int dnum, const std::string& page);
  // Uses a panel item up (leaves the inventory); nothing if it is not held.
  void panel_free_fun(Clip& panelItem);
  // Puts a panel item straight into a free slot (a widget's prize).
  void return_inv_fun(Clip& panelItem);
  // Gives the untaken prizes of solved window locks (of one inner window, or of every one when `window` is
  // empty) as if the player had taken them: such a window cannot be opened again once its lock has used up the
  // item that opens it.
  void giveWindowPrizes(const std::string& window);
  // Plays a level sound once when sound effects are on.
  void playSound(const std::string& name);
  // Mouse-down handlers hotspots arm on themselves (`arw` + N, `pMc` + N), under the keys "goto_next_room" and
  // "goto_zoom_fun", which the press disarms.
  void goto_next_room(PointerEvent& e);
  void goto_zoom_fun(PointerEvent& e);
  // The inventory panel and its panel items (null when not on this frame).
  Clip* panel_mc() const;
  Clip* panelItem(int n) const;
  Clip* slotClip(int i) const;  // `ref` + i

  // ---- Navigation.
  void goto_fun(const std::string& label);  // fade to a label
  void changeFrame();
  void goto_bg_fun();  // back
  void close_fun();    // close an inner window
  int currFrame = 0;
  int zoomFrame = 0;
  bool zoomed = false;
  bool innerWindow = false;
  std::weak_ptr<Clip> zoomMc;  // the panel item whose close-up is open
  std::string pageStr;
  bool fadeRunning() const { return fadeStep_ != 0; }

  // ---- Inventory.
  void Init();
  int getFreeSpace();
  void reset_obj_fun();
  void obj_reset_fun(Clip& panelItem);
  void pre_fun();
  void nex_fun();
  // Slot data, 1 .. totalBox.
  struct Slot {
    int free = 0;
    double dy = 0;
  };
  const Slot& slot(int i) const { return slots_[i]; }
  // Panel item data by item number.
  struct Item {
    int num = 0, id = 0, refId = 0;
    double px = 0, py = 0;
    std::size_t Ind = 0;
  };
  // An item that is not one of the level's reads as all zero.
  const Item& item(int n) const;
  // The inventory: index 0 unused, then one slot list of item numbers per occupied slot, in arrival order.
  const std::vector<std::vector<int>>& objArr() const { return objArr_; }
  // Slot texts: `txt` (count held) and `txt1` (group size).
  std::string slotText(int slot, bool size) const;
  bool dragObj = false;
  bool panelMoved = false;
  double panelDy() const { return panelDy_; }

  // ---- Drag and drop.
  void obj_drag_fun(Clip& panelItem);
  void stage_reles_fun();
  int temp = 0;  // item number being dragged, 0 for none

  // ---- Start, pause, sound, completion.
  void startBgFun();
  void play_fun();
  void resume_fun();
  void instBgFun();
  void nextfun();
  void Main();
  void settings_fun();
  // Outlines the scene's tappable things for a moment; free, and changes no level state.
  void reveal_fun();
  void muteSound();
  void pause_fun();
  void pause_fun1();
  void gover_fun();
  void removeAllFun();
  void goverBgFun();
  void goto_again();
  int soundStatus = 1;
  int subStatus = 1;
  bool pauseStatus = false;
  bool musicPlaying() const { return bgChannel_ != 0; }

  // ---- Save and resume (store "mynew" of this level).
  void save_fun();
  void save_init_fun();
  // Whether play is on and the periodic save runs.
  bool saving() const { return saveInt_ != 0; }
  // Opens the store when first needed; null when the level has no store (logged once).
  Store* SharedA();
  // The level host may name the store directly (a test, or a host that opened it itself).
  void setSaveStore(Store* store) { store_ = store; }
  void setLevelNumber(int n) { levelNumber_ = n; }
  int levelNumber() const;
  static constexpr int default_coin = 25;
  // Item names by item number (entry 0 is ""), the same in every level; the tip of a panel item.
  static const std::vector<std::string>& nameArr();
  double timeCount = 0;
  double paperHitted = 0;

 private:
  void buildTimeline();
  void enterScripted(int frame);
  void manageFurniture(int frame);
  void setClues(int frame);
  void showCoins();
  void cachePanel(Clip* panel) const;
  // A take: obj_take_fun (to the middle of the screen), goto_inv_fun2 (to the slot), change_obj_fun (landed).
  void obj_take_fun(Clip& worldItem);
  void goto_inv_fun2(std::shared_ptr<Clip> flown, int n);
  void change_obj_fun(std::shared_ptr<Clip> flown, int n);
  int chooseSlot(int n, bool startList);
  void applyWindow();
  void follow();
  void pageBy(double step);
  void showGroupTexts(int g);
  Point slotPoint(int slot) const;
  void tweenff();
  void startMusic();
  void stopMusic();
  bool dropMatches(const DropRule& r, int n) const;
  bool applyDrop(const DropRule& r, Clip& item, int n);
  Clip* furniture(std::string_view name) const;
  void log(const std::string& line) const;

  LevelRules rules_;
  LevelSaveSource save_;
  Store* store_ = nullptr;
  bool storeLogged_ = false;
  int levelNumber_ = 0;

  std::map<std::string, std::vector<char>, std::less<>> flags_;  // family -> value per number (index 0 unused)
  std::array<Group, kGroupCount> groups_{};
  std::array<Slot, totalBox + 1> slots_{};
  std::map<int, Item> items_;
  std::vector<std::vector<int>> objArr_{{}};
  std::array<std::pair<std::string, std::string>, totalBox + 1> slotTexts_{};
  double panelDy_ = 0;
  // Items in flight to a slot: item number -> target slot (a save counts them as held there).
  std::map<int, int> inFlight_;
  std::vector<std::shared_ptr<Clip>> flying_;

  mutable std::weak_ptr<Clip> panelRef_;
  mutable std::vector<std::weak_ptr<Clip>> slotRefs_, itemRefs_;

  std::string openWindow_;  // the inner window on show or last shown, until a room or zoom scene is entered
  int fadeStep_ = 0;
  int bgChannel_ = 0;
  TimerId saveInt_ = 0;
  bool listening_ = false;
};

}  // namespace kh

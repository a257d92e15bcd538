// The game clip `gameMc` (kind "game_mc_1"): the timeline every level shares (start page, instructions, scenes,
// close-ups, settings, completion, win page), driving the display from the level's state (level_state.h: flags,
// groups, inventory) and saving it (level_save.h). Navigation, drag and drop, sound and the pages live here.
// Widgets see the level through this class only, the shell through HostedLevel (contract/hosted_level.h); the
// routines keep the game's own names so behaviour and code match.
//
// Sections: finding the game clip; flags; groups; the widget contract; navigation; inventory; drag and drop;
// start, pause, sound and completion; save and resume; state read by the dump.
// Files: game_clip.cpp (timeline, flags, navigation, widget contract, sound), game_inventory.cpp (the inventory
// column, taking, drag and drop), game_pages.cpp (start, instructions, pause, completion), game_save.cpp (the
// save store and the periodic save), reveal.cpp (the magnifier that outlines what takes a tap or a dropped item).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/hosted_level.h"
#include "level_engine/captions.h"
#include "level_engine/frame_map.h"
#include "level_engine/game_pages.h"
#include "level_engine/game_save.h"
#include "level_engine/level_rules.h"
#include "level_engine/level_save.h"
#include "level_engine/level_state.h"
#include "level_engine/navigation.h"
#include "level_engine/reveal.h"
#include "runtime/clip.h"

namespace kh {

class Store;
class StoreDb;

// A widget that wants to know what a drop rule put on it or on one of its parts (a balance and its pans): the
// nearest receiver among the target and its ancestors may refuse the drop (the dragged panel item, where it
// was let go), and hears of it once the rule's effects are applied.
class DropReceiver {
 public:
  virtual ~DropReceiver() = default;
  virtual bool acceptsDrop(int item, Clip& dragged, Clip& target) = 0;
  virtual void dropped(int item, Clip& dragged, Clip& target) = 0;
};

class GameClip : public Clip, public HostedLevel {
 public:
  static constexpr const char* kKind = "game_mc_1";
  static constexpr int totalBox = Inventory::totalBox;

  GameClip(LevelRules rules, LevelSaveSource save);
  ~GameClip() override;

  // The game clip a widget stands in: the nearest ancestor (or the clip itself) of this kind; null if none.
  static GameClip* of(Clip& c);
  // What the level host reads: the title of the level's rules.
  std::string levelTitle() const override { return rules_.title; }
  const LevelRules& rules() const { return rules_; }

  // The level's state: flags, groups, inventory.
  const LevelState& state() const { return state_; }

  // ---- Flags (FlagSet): by family and number, or by field name ("t5", "seen_c12", "door1").
  bool flag(std::string_view family, int n) const { return state_.flags.get(family, n); }
  void setFlag(std::string_view family, int n, bool v) { state_.flags.set(family, n, v); }
  bool flag(std::string_view name) const { return state_.flags.get(name); }
  void setFlag(std::string_view name, bool v) { state_.flags.set(name, v); }
  // Whether the field exists and holds a Boolean.
  bool hasFlag(std::string_view family, int n) const { return state_.flags.has(family, n); }
  // True numbers of a family, ascending.
  std::vector<int> trueFlags(std::string_view family) const { return state_.flags.trueNumbers(family); }

  // ---- Sliding-tile boards: a board's arrangement (null when it was never moved), kept with the level save.
  const std::vector<int>* tiles(const std::string& board) const {
    auto it = state_.tiles.find(board);
    return it == state_.tiles.end() ? nullptr : &it->second;
  }
  void setTiles(const std::string& board, std::vector<int> cells) { state_.tiles[board] = std::move(cells); }

  // ---- Item groups bull .. kull.
  using Group = kh::Group;
  Group& group(int index) { return state_.inventory.group(index); }
  const Group& group(int index) const { return state_.inventory.group(index); }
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
  void door_open_fun(Clip& mc, Clip& stag, int dnum, const std::string& page) {
    nav_.door_open_fun(mc, stag, dnum, page);
  }
  // Uses a panel item up (leaves the inventory); nothing if it is not held.
  void panel_free_fun(Clip& panelItem);
  // Puts a panel item straight into a free slot (a widget's prize).
  void return_inv_fun(Clip& panelItem);
  // Gives the untaken prizes of solved window locks (of one inner window, or of every one when `window` is
  // empty) as if the player had taken them: such a window cannot be opened again once its lock has used up the
  // item that opens it.
  void giveWindowPrizes(const std::string& window);
  // Plays a level sound once when sound effects are on.
  void playSound(const std::string& name) { pages_.playSound(name); }
  // Mouse-down handlers hotspots arm on themselves (`arw` + N, `pMc` + N), under the keys "goto_next_room" and
  // "goto_zoom_fun", which the press disarms.
  void goto_next_room(PointerEvent& e) { nav_.goto_next_room(e); }
  void goto_zoom_fun(PointerEvent& e) { nav_.goto_zoom_fun(e); }
  // The inventory panel and its panel items (null when not on this frame).
  Clip* panel_mc() const;
  Clip* panelItem(int n) const;
  Clip* slotClip(int i) const;  // `ref` + i
  Clip* slotTag(int i) const;   // `tag` + i: the badge of slot i, above the column's items
  // The item slot i shows nearest a point of the panel (null: none).
  Clip* slotItemAt(int slot, Point local) const;

  // ---- Navigation: Navigation.
  void goto_fun(const std::string& label) { nav_.goto_fun(label); }  // fade to a label
  void changeFrame() { nav_.changeFrame(); }
  void goto_bg_fun() { nav_.goto_bg_fun(); }  // back
  void close_fun() { nav_.close_fun(); }      // close an inner window
  // The last room and zoom scene entered (frame numbers, 0 for none), and the kind of scene on show.
  int currFrame() const { return nav_.currFrame(); }
  int zoomFrame() const { return nav_.zoomFrame(); }
  bool zoomed() const { return nav_.zoomed(); }
  bool innerWindow() const { return nav_.innerWindow(); }

  // ---- Inventory.
  void Init();
  int getFreeSpace();
  void reset_obj_fun();
  void obj_reset_fun(Clip& panelItem);
  void pre_fun();
  void nex_fun();
  // Slot data, 1 .. totalBox.
  using Slot = Inventory::Slot;
  const Slot& slot(int i) const { return state_.inventory.slot(i); }
  // Panel item data by item number; an item that is not one of the level's reads as all zero.
  using Item = Inventory::Item;
  const Item& item(int n) const { return state_.inventory.item(n); }
  // The inventory: index 0 unused, then one slot list of item numbers per occupied slot, in arrival order.
  const std::vector<std::vector<int>>& objArr() const { return state_.inventory.objArr(); }
  // Slot texts: `txt` (count held) and `txt1` (group size).
  std::string slotText(int slot, bool size) const { return state_.inventory.slotText(slot, size); }
  double panelDy() const { return panelDy_; }

  // ---- Drag and drop.
  void obj_drag_fun(Clip& panelItem);
  void stage_reles_fun();

  // ---- Start, pause, sound, completion: GamePages.
  void startBgFun() { pages_.startBgFun(); }
  void play_fun() { pages_.play_fun(); }
  void resume_fun() { pages_.resume_fun(); }
  void instBgFun() { pages_.instBgFun(); }
  void nextfun() { pages_.nextfun(); }
  void settings_fun() { pages_.settings_fun(); }
  // Outlines the scene's tappable things for a moment; free, and changes no level state.
  void reveal_fun() { reveal_.reveal_fun(); }
  void muteSound() { pages_.muteSound(); }
  void pause_fun() { pages_.pause_fun(); }
  void pause_fun1() { pages_.pause_fun1(); }
  void gover_fun() { pages_.gover_fun(); }
  void removeAllFun() { pages_.removeAllFun(); }
  void goverBgFun() { pages_.goverBgFun(); }
  void goto_again() { pages_.goto_again(); }
  // Music on (1) or off (0); the pause overlay shown.
  int soundStatus() const { return pages_.soundStatus(); }
  bool pauseStatus() const { return pages_.pauseStatus(); }

  // ---- Save and resume (store "mynew" of this level): GameSave.
  void save_fun() { save_.save_fun(); }
  void save_init_fun() { save_.save_init_fun(); }
  // Whether play is on and the periodic save runs.
  bool saving() const { return save_.saving(); }
  Store* SharedA() { return save_.SharedA(); }
  void setLevelNumber(int n) { save_.setLevelNumber(n); }
  int levelNumber() const { return save_.levelNumber(); }
  static constexpr int default_coin = kDefaultCoin;
  // Item names by item number (entry 0 is ""), the same in every level; the tip of a panel item.
  static const std::vector<std::string>& nameArr();

  // ---- Captions and bubbles: CaptionBubble.
  // Shows a short caption above the option bar for a moment.
  void say(const std::string& text) { bubble_.say(text); }
  // The caption on show, or "".
  std::string captionText() const { return bubble_.captionText(); }
  // One bubble at a time: `owner`'s bubble is now on show and `hide` takes it down when another one comes.
  void showBubble(Clip& owner, std::function<void()> hide) { bubble_.showBubble(owner, std::move(hide)); }
  // Takes the bubble on show down: any, or only `owner`'s.
  void hideBubble(const Clip* owner = nullptr) { bubble_.hideBubble(owner); }

 private:
  // The helpers work on the clip's state and on each other through it.
  friend class CaptionBubble;
  friend class GamePages;
  friend class Navigation;
  friend class GameSave;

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
  void applyWindow();
  // Pulses a page button of the column where the player would otherwise not see an item: the page `landed` came to
  // (0: none), or the page above when the one on show has been emptied.
  void cuePages(int landed);
  void follow();
  void pageBy(double step);
  void showGroupTexts(int g);
  // Sets a slot's texts and shows them on its slot clip.
  void showSlotTexts(int slot, const std::string& txt, const std::string& txt1);
  Point slotPoint(int slot) const;
  void tweenff();
  bool dropMatches(const DropRule& r, int n) const;
  bool applyDrop(const DropRule& r, Clip& item, int n);
  Clip* furniture(std::string_view name) const;
  void obj_over_fun(int n) { bubble_.obj_over_fun(n); }
  void obj_out_fun() { bubble_.obj_out_fun(); }

  LevelRules rules_;
  LevelState state_;
  Navigation nav_;
  GameSave save_;
  GamePages pages_;
  Reveal reveal_;
  CaptionBubble bubble_;
  double panelDy_ = 0;
  std::vector<std::shared_ptr<Clip>> flying_;

  // Dragging: the item number being dragged (0 for none), while the pointer holds it; paging under way.
  int temp_ = 0;
  bool dragObj_ = false;
  bool panelMoved_ = false;
  std::vector<double> pagesQueued_;  // page presses made while the column moved, in order

  mutable std::weak_ptr<Clip> panelRef_;
  mutable std::vector<std::weak_ptr<Clip>> slotRefs_, itemRefs_;

  bool listening_ = false;
};

}  // namespace kh

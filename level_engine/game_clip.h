// The game clip `gameMc` (kind "game_mc_1"): the timeline every level shares (start page, instructions, scenes,
// close-ups, settings, completion, win page), driving the display from the level's state (level_state.h: flags,
// groups, inventory) and saving it (level_save.h). Widgets see the level through this class only, the shell
// through HostedLevel (contract/hosted_level.h); the routines keep the game's own names so behaviour and code
// match.
//
// The clip itself keeps the timeline (its frame scripts, the furniture on each frame, the clue flags), the level's
// state and the input switch; each seam of its work is a helper it owns, with its own header:
//   Navigation (navigation.h)         the fade, the scene bookkeeping, back and close, hotspots, doors
//   InventoryPanel (inventory_panel.h) the column's slots and groups, using up, re-layout, prizes, paging
//   TakeFlight (take_flight.h)        registering a world item and its flight into the column
//   ItemDrag (item_drag.h)            pressing, dragging and dropping a panel item; the drop rules
//   GamePages (game_pages.h)          start, instructions, start of play, settings, pause, completion, win; sound
//   GameSave (game_save.h)            the store "mynew", the periodic save, the resume
//   Reveal (reveal.h)                 the magnifier's outlines
//   CaptionBubble (captions.h)        captions, the words of a refusal or a need, the item-name tip
// The routines below that others call (widgets, the frame scripts, the host, the helpers of other seams) are
// thin forwards to their helper; the helpers' own steps keep the game's names there.
//
// Sections: finding the game clip; state (flags, tiles, groups, inventory); the widget contract; navigation;
// inventory; drag and drop; start, pause, sound and completion; save and resume; captions and bubbles.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/hosted_level.h"
#include "level_engine/captions.h"
#include "level_engine/frame_map.h"
#include "level_engine/game_pages.h"
#include "level_engine/game_save.h"
#include "level_engine/inventory_panel.h"
#include "level_engine/item_drag.h"
#include "level_engine/level_rules.h"
#include "level_engine/level_save.h"
#include "level_engine/level_state.h"
#include "level_engine/navigation.h"
#include "level_engine/reveal.h"
#include "level_engine/take_flight.h"
#include "runtime/clip.h"

namespace kh {

class Store;

class GameClip : public Clip, public HostedLevel {
 public:
  static constexpr const char* kKind = "game_mc_1";
  static constexpr int totalBox = Inventory::totalBox;
  static constexpr int default_coin = kDefaultCoin;

  GameClip(LevelRules rules, LevelSaveSource save);
  ~GameClip() override;

  // ---- Finding the game clip.
  // The game clip a widget stands in: the nearest ancestor (or the clip itself) of this kind; null if none.
  static GameClip* of(Clip& c);
  // What the level host reads: the title of the level's rules and the label on show; it hears the label's
  // changes through HostedLevel.
  std::string levelTitle() const override { return rules_.title; }
  std::string levelLabel() const override { return currentLabel(); }
  const LevelRules& rules() const { return rules_; }

  // ---- State: flags, tiles, groups, inventory.
  const LevelState& state() const { return state_; }
  // Flags (FlagSet): by family and number, or by field name ("t5", "seen_c12", "door1").
  bool flag(std::string_view family, int n) const { return state_.flags.get(family, n); }
  void setFlag(std::string_view family, int n, bool v) { state_.flags.set(family, n, v); }
  bool flag(std::string_view name) const { return state_.flags.get(name); }
  void setFlag(std::string_view name, bool v) { state_.flags.set(name, v); }
  // True numbers of a family, ascending.
  std::vector<int> trueFlags(std::string_view family) const { return state_.flags.trueNumbers(family); }
  // Sliding-tile boards: a board's arrangement (null when it was never moved), kept with the level save.
  const std::vector<int>* tiles(const std::string& board) const {
    auto it = state_.tiles.find(board);
    return it == state_.tiles.end() ? nullptr : &it->second;
  }
  void setTiles(const std::string& board, std::vector<int> cells) { state_.tiles[board] = std::move(cells); }
  // Item groups bull .. kull, by index.
  Group& group(int index) { return state_.inventory.group(index); }
  const Group& group(int index) const { return state_.inventory.group(index); }
  // Panel item data by item number; an item that is not one of the level's reads as all zero.
  const Inventory::Item& item(int n) const { return state_.inventory.item(n); }
  // The inventory: index 0 unused, then one slot list of item numbers per occupied slot, in arrival order.
  const std::vector<std::vector<int>>& objArr() const { return state_.inventory.objArr(); }
  // Slot texts: `txt` (count held) and `txt1` (group size).
  std::string slotText(int slot, bool size) const { return state_.inventory.slotText(slot, size); }
  // Item names by item number (entry 0 is ""), the same in every level; the tip of a panel item.
  static const std::vector<std::string>& nameArr();

  // ---- Widget contract.
  void add_obj_fun(Clip& worldItem) { take_.add_obj_fun(worldItem); }
  // Pointer input of the game clip and everything in it: one switch, last call wins.
  void stag_disable_fun() { disable_fun(); }
  void stag_enable_fun() { enable_fun(); }
  void disable_fun() { setInputEnabled(false); }
  void enable_fun() { setInputEnabled(true); }
  // A door widget: `mc` is pressed, `stag` opens to `page`; door flag `door` + dnum.
  void door_open_fun(Clip& mc, Clip& stag, int dnum, const std::string& page) {
    nav_.door_open_fun(mc, stag, dnum, page);
  }
  // Uses a panel item up (leaves the inventory); nothing if it is not held.
  void panel_free_fun(Clip& panelItem) { panel_.panel_free_fun(panelItem); }
  // Puts a panel item straight into a free slot (a widget's prize).
  void return_inv_fun(Clip& panelItem) { panel_.return_inv_fun(panelItem); }
  void playSound(const std::string& name) { pages_.playSound(name); }
  // Mouse-down handlers hotspots arm on themselves (`arw` + N, `pMc` + N), under the keys "goto_next_room" and
  // "goto_zoom_fun", which the press disarms.
  void goto_next_room(PointerEvent& e) { nav_.goto_next_room(e); }
  void goto_zoom_fun(PointerEvent& e) { nav_.goto_zoom_fun(e); }
  // The inventory panel and its panel items (null when not on this frame).
  Clip* panel_mc() const { return panel_.panel_mc(); }
  Clip* panelItem(int n) const { return panel_.panelItem(n); }

  // ---- Navigation.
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
  void Init() { panel_.Init(); }
  void obj_reset_fun(Clip& panelItem) { panel_.obj_reset_fun(panelItem); }
  void pre_fun() { panel_.pre_fun(); }
  void nex_fun() { panel_.nex_fun(); }
  Clip* slotClip(int i) const { return panel_.slotClip(i); }  // `ref` + i
  double panelDy() const { return panel_.panelDy(); }
  // The tip handlers of panel items.
  void obj_over_fun(int n) { bubble_.obj_over_fun(n); }
  void obj_out_fun() { bubble_.obj_out_fun(); }

  // ---- Drag and drop.
  void obj_drag_fun(Clip& panelItem) { drag_.obj_drag_fun(panelItem); }
  void stage_reles_fun() { drag_.stage_reles_fun(); }

  // ---- Start, pause, sound and completion.
  void startBgFun() { pages_.startBgFun(); }
  void play_fun() { pages_.play_fun(); }
  void instBgFun() { pages_.instBgFun(); }
  void nextfun() { pages_.nextfun(); }
  // Outlines the scene's tappable things for a moment; free, and changes no level state.
  void reveal_fun() { reveal_.reveal_fun(); }
  void muteSound() { pages_.muteSound(); }
  void pause_fun() { pages_.pause_fun(); }
  void gover_fun() { pages_.gover_fun(); }
  void goverBgFun() { pages_.goverBgFun(); }
  // Music on (1) or off (0); the pause overlay shown.
  int soundStatus() const { return pages_.soundStatus(); }
  bool pauseStatus() const { return pages_.pauseStatus(); }

  // ---- Save and resume (store "mynew" of this level).
  void save_fun() { save_.save_fun(); }
  void save_init_fun() { save_.save_init_fun(); }
  // Whether play is on and the periodic save runs.
  bool saving() const { return save_.saving(); }
  Store* SharedA() { return save_.SharedA(); }
  void setLevelNumber(int n) { save_.setLevelNumber(n); }
  int levelNumber() const { return save_.levelNumber(); }

  // ---- Captions and bubbles.
  // Shows a short caption above the option bar for a moment.
  void say(const std::string& text) { bubble_.say(text); }
  // The caption on show, or "".
  std::string captionText() const { return bubble_.captionText(); }
  // One bubble at a time: `owner`'s bubble is now on show and `hide` takes it down when another one comes.
  void showBubble(Clip& owner, std::function<void()> hide) { bubble_.showBubble(owner, std::move(hide)); }
  // Takes the bubble on show down: any, or only `owner`'s.
  void hideBubble(const Clip* owner = nullptr) { bubble_.hideBubble(owner); }

 private:
  // The helpers work on the clip's state, and reach each other, through the clip.
  friend class Navigation;
  friend class InventoryPanel;
  friend class TakeFlight;
  friend class ItemDrag;
  friend class GamePages;
  friend class GameSave;
  friend class Reveal;
  friend class CaptionBubble;

  void enterScripted(int frame);
  void manageFurniture(int frame);
  void setClues(int frame);
  // `cointxt` shows default_coin.
  void showCoins();
  // One of the engine's own pages or controls on show (furniture.h).
  Clip* furniture(std::string_view name) const { return findDeep(name); }

  LevelRules rules_;
  LevelState state_;
  Navigation nav_;
  InventoryPanel panel_;
  TakeFlight take_;
  ItemDrag drag_;
  GamePages pages_;
  GameSave save_;
  Reveal reveal_;
  CaptionBubble bubble_;
};

}  // namespace kh

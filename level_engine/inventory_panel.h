// The inventory panel `panel_mc`: its slots and panel items, item groups sharing a slot, using items up and the
// re-layout that closes the column up, direct returns and window prizes, and paging the column.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace kh {

class Clip;
class GameClip;

class InventoryPanel {
 public:
  explicit InventoryPanel(GameClip& game) : g_(game) {}

  // Builds the panel at "init", then restores a saved game.
  void Init();
  void panel_free_fun(Clip& panelItem);
  void obj_reset_fun(Clip& panelItem);
  void return_inv_fun(Clip& panelItem);
  // Gives the untaken prizes of solved window locks (of one inner window, or of every one when `window` is
  // empty) as if the player had taken them: such a window cannot be opened again once its lock has used up the
  // item that opens it.
  void giveWindowPrizes(const std::string& window);
  void pre_fun();
  void nex_fun();
  // "init": no page move under way.
  void resetPaging() { panelMoved_ = false, pagesQueued_.clear(); }
  // Completion: no more releases on the whole screen, no page-move following.
  void stopListening();

  // The panel and its clips (null when not on this frame).
  Clip* panel_mc() const;
  Clip* panelItem(int n) const;
  Clip* slotClip(int i) const;  // `ref` + i
  // The item the column shows under a point of the stage (null: none).
  Clip* itemShownAt(Point stage) const;
  // Where slot i stands now, in the panel's coordinates.
  Point slotPoint(int slot) const;
  // The page offset: 0 for the first page, down to kLastPage.
  double panelDy() const { return panelDy_; }

  // Sets a slot's texts and shows them on its slot clip; a group's slot shows its members held of its size.
  void showSlotTexts(int slot, const std::string& txt, const std::string& txt1);
  void showGroupTexts(int g);
  // Shows only the slots and items of the page on show.
  void applyWindow();
  // Gives each item with looks the picture of the first whose flags are all set, else its own: the panel item
  // is what the column shows and what a drag carries.
  void showLooks();
  // Pulses a page button of the column where the player would otherwise not see an item: the page `landed` came
  // to (0: none), or the page above when the one on show has been emptied.
  void cuePages(int landed);

 private:
  void cachePanel(Clip* panel) const;
  Clip* slotTag(int i) const;  // `tag` + i: the badge of slot i, above the column's items
  // The item slot i shows nearest a point of the panel (null: none).
  Clip* slotItemAt(int slot, Point local) const;
  void reset_obj_fun();  // re-lays the whole inventory
  void follow();  // the game's stage_event_fun: items keep to their slots while a page moves
  void pageBy(double step);
  void tweenff();

  GameClip& g_;
  double panelDy_ = 0;
  bool panelMoved_ = false;
  std::vector<double> pagesQueued_;  // page presses made while the column moved, in order
  bool listening_ = false;           // releases anywhere on the screen end a drag
  mutable std::weak_ptr<Clip> panelRef_;
  mutable std::vector<std::weak_ptr<Clip>> slotRefs_, itemRefs_;
};

}  // namespace kh

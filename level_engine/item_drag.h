// Drag and drop of panel items: a press opens the item's close-up or starts its drag; the release tries the level's
// drop rules and either uses the item up or sends it back to its slot with a shake and the level's words.
#pragma once

namespace kh {

class Clip;
class GameClip;
struct CloseUpRule;
struct DropRule;

class ItemDrag {
 public:
  explicit ItemDrag(GameClip& game) : g_(game) {}

  void obj_drag_fun(Clip& panelItem);
  void stage_reles_fun();
  // "init": no drag.
  void reset() { temp_ = 0, dragObj_ = false; }
  // Whether a drag runs, and whether it holds item n.
  bool dragObj() const { return dragObj_; }
  bool holds(int n) const { return temp_ == n && dragObj_; }
  // The close-up rule a press on an item counting as `id` opens, or null.
  const CloseUpRule* closeUpOf(int id) const;

 private:
  void openCloseUp(const CloseUpRule& rule, Clip& item);
  bool dropMatches(const DropRule& r, int n) const;
  bool applyDrop(const DropRule& r, Clip& item, int n);

  GameClip& g_;
  int temp_ = 0;  // the item number being dragged, 0 for none
  bool dragObj_ = false;
};

// A widget that wants to know what a drop rule put on it or on one of its parts (a balance and its pans): the
// nearest receiver among the target and its ancestors may refuse the drop (the dragged panel item, where it
// was let go), and hears of it once the rule's effects are applied.
class DropReceiver {
 public:
  virtual ~DropReceiver() = default;
  virtual bool acceptsDrop(int item, Clip& dragged, Clip& target) = 0;
  virtual void dropped(int item, Clip& dragged, Clip& target) = 0;
};

}  // namespace kh

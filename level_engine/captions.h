// Captions: the level's short answers when the player gets nowhere (a refused drop, a tap on a thing that wants an
// item, a drop that the thing's close-up would take, a magnifier that finds nothing), and the item-name tip of
// the column. One bubble shows at a time: a caption, or a widget's message, takes down the one before.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/clip.h"

namespace kh {

class GameClip;
struct CaptionPair;

class CaptionBubble {
 public:
  explicit CaptionBubble(GameClip& game) : g_(game) {}

  // Shows a short caption above the option bar for a moment.
  void say(const std::string& text);
  // The caption on show, or "".
  std::string captionText() const;
  // One bubble at a time: `owner`'s bubble is now on show and `hide` takes it down when another one comes.
  void showBubble(Clip& owner, std::function<void()> hide);
  // Takes the bubble on show down: any, or only `owner`'s.
  void hideBubble(const Clip* owner = nullptr);
  // What a refused drop of item n, let go at `at` (stage) with the item's box `itemBox`, says.
  void sayRefusal(int n, Point at, Rect itemBox);
  // A press in the scene that took no tap: the words of a thing that wants an item.
  void onScenePress(Point at, bool tappable);
  // The item-name tip of the column: on roll-over, off on roll-out, and after a press held still on an item.
  void obj_over_fun(int n);
  void obj_out_fun();
  void armLongPressTip(int n);

 private:
  std::string itemName(int n) const;
  void showTip(int n);
  bool closeUpTakes(int n, const std::string& scene, int depth) const;
  std::optional<Rect> targetArea(const Clip& target) const;
  Clip* targetAt(Point local, std::optional<Rect> box, bool wanting) const;
  const CaptionPair* thingCaptions(const Clip* under, bool refused) const;

  GameClip& g_;
  std::weak_ptr<Clip> bubbleOwner_;
  std::function<void()> bubbleHide_;
  TimerId captionTimer_ = 0, tipTimer_ = 0;
};

}  // namespace kh

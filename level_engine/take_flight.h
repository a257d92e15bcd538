// Taking a world item: registering it (`add_obj_fun`), and its flight into the inventory column, with input off
// from the press until it has landed: in a room first to the middle of the screen, then to its slot.
#pragma once

#include <memory>
#include <vector>

namespace kh {

class Clip;
class GameClip;

class TakeFlight {
 public:
  explicit TakeFlight(GameClip& game) : g_(game) {}

  // Registers a world item `obj_mc` + N: hidden if taken, else a press takes it.
  void add_obj_fun(Clip& worldItem);
  // The world items in flight, on the game clip above the scene.
  const std::vector<std::shared_ptr<Clip>>& flying() const { return flying_; }

 private:
  // The three steps of a take: off the scene (and to the middle of a room), to the slot, landed.
  void obj_take_fun(Clip& worldItem);
  void goto_inv_fun2(std::shared_ptr<Clip> flown, int n);
  void change_obj_fun(std::shared_ptr<Clip> flown, int n);

  GameClip& g_;
  std::vector<std::shared_ptr<Clip>> flying_;
};

}  // namespace kh

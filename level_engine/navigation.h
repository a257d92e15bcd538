// Scene navigation: the fade of a page change, the bookkeeping every scene frame keeps (changeFrame), back and
// close, the hotspots, the doors, and the art of the scenes the one on show leads to, made ahead.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip.h"

namespace kh {

class GameClip;

class Navigation {
 public:
  explicit Navigation(GameClip& game) : g_(game) {}

  void goto_fun(const std::string& label);  // fade to a label
  void changeFrame();
  void goto_bg_fun();  // back
  void close_fun();    // close an inner window
  void goto_next_room(PointerEvent& e);
  void goto_zoom_fun(PointerEvent& e);
  void door_open_fun(Clip& mc, Clip& stag, int dnum, const std::string& page);
  // "init": no scene entered yet.
  void reset();
  // The panel item whose close-up the inner window now opening shows.
  void setZoomMc(Clip& panelItem) { zoomMc_ = panelItem.weak_from_this(); }

  // The last room and zoom scene entered (frame numbers, 0 for none), and the kind of scene on show.
  int currFrame() const { return currFrame_; }
  int zoomFrame() const { return zoomFrame_; }
  bool zoomed() const { return zoomed_; }
  bool innerWindow() const { return innerWindow_; }

 private:
  void sceneArtAhead();
  void returnTo(int frame);

  GameClip& g_;
  int currFrame_ = 0;
  int zoomFrame_ = 0;
  bool zoomed_ = false;
  bool innerWindow_ = false;
  std::weak_ptr<Clip> zoomMc_;  // the panel item whose close-up is open
  std::string pageStr_;         // the label a running fade goes to
  std::string openWindow_;      // the inner window on show or last shown, until a room or zoom scene is entered
};

}  // namespace kh

// What the level host sees of a level: no class of the level engine, only these two faces, which the loaded
// clips offer (the host casts the root to HostedRoot and asks it for its level).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/clip.h"
#include "runtime/handler_list.h"

namespace kh {

// A level in play: its title, the label it shows and what it tells its host.
class HostedLevel {
 public:
  // The label that says the level is over: the host closes it.
  static constexpr const char* kEndLabel = "end";

  virtual ~HostedLevel() = default;
  // The level's title, as its start page shows it; empty for a level without one.
  virtual std::string levelTitle() const = 0;
  // The label of the scene or page on show.
  virtual std::string levelLabel() const = 0;

  // Run in each display frame whose label on show differs from the one told before (in the level's first frame
  // on the display too), with that label.
  HandlerList<const std::string&>& labelChanges() { return labelChanges_; }
  // Run after the label changes when the new label is kEndLabel.
  HandlerList<>& finished() { return finished_; }

 protected:
  // Tells the handlers of the label of `clip`, from a handler `clip` runs every display frame. `self` is the clip
  // that is this level, kept alive while they run, since one of them may take the level down.
  void watchLabel(Clip& self, Clip& clip) {
    clip.onEnterFrame("hostedLabel", [this, &self, &clip] {
      auto keep = self.shared_from_this();
      std::string label = clip.currentLabel();
      if (told_ == label) return;
      told_ = label;
      labelChanges_.run(label);
      if (label == kEndLabel) finished_.run();
    });
  }

 private:
  std::optional<std::string> told_;
  HandlerList<const std::string&> labelChanges_;
  HandlerList<> finished_;
};

// The root of a level document.
class HostedRoot {
 public:
  virtual ~HostedRoot() = default;
  // The host's loading cover: the root takes it down once, when the level is first on the display (at once,
  // when it is already).
  virtual void setLoadingCover(std::weak_ptr<Clip> cover) = 0;
  // The level the document plays: its game clip `gameMc`; null when it has none.
  virtual HostedLevel* level() = 0;
};

}  // namespace kh

// What the level host sees of a level: no class of the level engine, only these two faces, which the loaded
// clips offer (the host casts to them), and the game clip `gameMc`'s current label.
#pragma once

#include <memory>
#include <string>

namespace kh {

class Clip;

// The game clip `gameMc` of a level.
class HostedLevel {
 public:
  virtual ~HostedLevel() = default;
  // The level's title, as its start page shows it.
  virtual std::string levelTitle() const = 0;
};

// The root of a level document.
class HostedRoot {
 public:
  virtual ~HostedRoot() = default;
  // The host's loading cover: the root takes it down once, when the level is first on the display (at once,
  // when it is already).
  virtual void setLoadingCover(std::weak_ptr<Clip> cover) = 0;
};

}  // namespace kh

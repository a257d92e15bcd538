// What the economy needs of the shell around it. The shell implements it; no economy file includes a shell header.
#pragma once

#include <string>

namespace kh {

class Clip;
class HostedLevel;
class Stage;
struct Publishing;

class ShellView {
 public:
  enum class Page { StartUp, Title, LevelSelect, Game };

  virtual ~ShellView() = default;

  virtual Stage& stage() = 0;
  virtual const Publishing& publishing() const = 0;
  virtual Page pageOnShow() const = 0;
  // The page clip on show.
  virtual Clip* page() const = 0;
  // The chosen level `lev`, 1 to 6; 0 before the first choice.
  virtual int level() const = 0;
  virtual void setLevel(int n) = 0;
  // Goes to the game page, which loads the chosen level.
  virtual void playLevel() = 0;
  // Today's day of the month.
  virtual int today() const = 0;
  // The shell's level-complete panel.
  virtual Clip* levelCompletedPlay() const = 0;
  // The file of level N.
  virtual std::string levelPath(int n) const = 0;
  // The title level select shows under level N's number; empty for none.
  virtual std::string levelTitle(int) const { return {}; }
  // The walkthrough video of level N's document, where it would be (it may be missing); empty when none.
  virtual std::string walkthroughVideo(int n) const = 0;
  // The hosted level, or null.
  virtual HostedLevel* hostedLevel() const = 0;
};

}  // namespace kh

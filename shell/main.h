// `Main`: the shell, the root clip of the game. Its timeline holds the four pages (start-up, title, level select,
// game), one a frame; above them lie the shell's panels and overlays (the earn panel, the no-network overlay, the
// exit dialog). It owns the player profile, the services the start-up frame starts, the economy of coins and
// levels, and the level host of the game page.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/loader.h"
#include "services/ads.h"
#include "services/connectivity_watch.h"
#include "services/rating.h"
#include "services/publishing.h"
#include "shell/profile.h"

namespace kh {

class Stage;
class Store;
struct KeyEvent;
class Economy;
class LevelHost;
class PressRipple;
class ShellView;
class Wallet;

// Where the shell finds its level files and their sounds.
struct ShellConfig {
  // The level-file folder: level N is FOLDER/level-N.json.
  std::string levelFolder;
  // Level numbers whose file lies elsewhere (a finished level in its own folder); they win over the folder.
  std::map<int, std::string> levelFiles;
  // Folder of the named sounds a level plays.
  std::string soundFolder;
  // Folder of the walkthrough videos, each named after its level's document ("level-1.mp4") unless
  // `levelVideos` names it.
  std::string videoFolder;
  std::map<int, std::string> levelVideos;
  // The level titles level select shows under the buttons' numbers (none shows no title).
  std::map<int, std::string> levelTitles;
  // The level folder that wrote each number's saves before saves named their level (see LevelEntry).
  std::map<int, std::string> formerSaves;
  // Why the levels could not be set up as asked (a broken index), for the log; empty when all is well.
  std::string configError;
  // The faults of a level document, found before it is built (the level engine's checker): a level with any is
  // refused whole, with them in the log. None: only the loader's own checks.
  Loader::Check levelCheck;
};

class Main : public Clip {
 public:
  // Pages by frame.
  static constexpr int kStartFrame = 1, kTitleFrame = 2, kLevelFrame = 3, kGameFrame = 4;
  // Frame of the start-up loading clip that hands over, and the one it rests on.
  static constexpr int kHandOverFrame = 95, kRestFrame = 111;

  // Registers the page scripts and the back key and loads the profile; the start-up frame runs once the shell
  // is added to the stage.
  Main(Stage& stage, Store& room1, const KindRegistry& kinds, ShellConfig config);
  ~Main() override;

  // True while the user is idle or the application is in the background.
  static bool advar;

  Stage& stageRef() { return stage_; }
  Profile profile;
  // The chosen level, 1 to 6; 0 before the first choice.
  int lev = 0;
  // Today's day of the month, read once at construction.
  int today = NullPlatform::kDefaultDay;

  // The profile's two save routines.
  void storeobject();
  void storeobject1();
  // Offers the rating prompt while the player has never chosen to rate.
  void initRate();

  // The page on show: "startup", "mainpage", "level" or "game".
  std::string pageName() const;
  // The page clip on show.
  Clip* page() const;
  // Names of the shell's panels and overlays now shown.
  std::vector<std::string> shownPanels() const;
  // Shows, on every page, that progress cannot be saved and why (`problem`, in plain words); empty hides it.
  void showSaveProblem(const std::string& problem);

  Economy& economy() { return *economy_; }
  // The wallet of the economy: balance, spending and earning.
  Wallet& wallet();
  LevelHost& host() { return *host_; }
  Ads& ads() { return *ads_; }
  const Publishing& config() const { return publishing_; }
  const ShellConfig& shellConfig() const { return shellConfig_; }
  const KindRegistry& kinds() const { return kinds_; }

  Clip* netcheck() const { return netcheck_.get(); }
  Clip* gamesClose_mc() const { return gamesClose_.get(); }
  Clip* levelCompletedPlay() const { return levelCompletedPlay_.get(); }
  Clip* loadingClip() const;

 private:
  void startUpFrame();
  void titleFrame();
  void levelFrame();
  void gameFrame();
  void onLoadingFrame95(Clip& loading);
  void onProbeStatus(bool reachable);
  void backKey(KeyEvent& e);

  class EconomySide;

  Stage& stage_;
  Store& room1_;
  const KindRegistry& kinds_;
  ShellConfig shellConfig_;
  const Publishing& publishing_;
  std::unique_ptr<ConnectivityWatch> watch_;
  std::unique_ptr<Rating> rating_;
  std::unique_ptr<Ads> ads_;
  std::unique_ptr<ShellView> economySide_;
  std::unique_ptr<Economy> economy_;
  std::unique_ptr<LevelHost> host_;
  std::unique_ptr<PressRipple> ripple_;
  ClipPtr netcheck_;
  ClipPtr gamesClose_;
  ClipPtr levelCompletedPlay_;
  ClipPtr saveNotice_;
  std::string saveProblem_;
};

}  // namespace kh

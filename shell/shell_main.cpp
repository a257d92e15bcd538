/*
 * Builds the shell and moves it from page to page. The constructor makes the services, the economy
 * and the level host, stacks pages and panels, and installs a script for each of the four frames.
 * The loading clip's frame 95 or a returning network leads to the title, Play leads to level
 * select, and the economy's `playLevel` to the game, whose script hands over to the level host.
 * The economy is given `EconomySide`, a view that forwards to this shell, so both work on the same
 * `lev` and page.
 */
#include "shell/main.h"

#include <filesystem>

#include "economy/earn.h"
#include "economy/economy.h"
#include "economy/hints.h"
#include "runtime/stage.h"
#include "runtime/store.h"
#include "shell/level_host.h"
#include "shell/pages.h"
#include "shell/press_ripple.h"

namespace kh {

bool Main::advar = false;

namespace {

// The dialog's shown and parked places, in shell coordinates.
constexpr Point kExitShown{400, 216};
// The dialog is parked by position, not hidden: y 1200 lies below the design area, and
// `shownPanels` tells the two places apart by y alone.
constexpr Point kExitParked{400, 1200};

}  // namespace

// The shell as the economy sees it.
class Main::EconomySide : public ShellView {
 public:
  // Reads the shell afresh at each call. `levelPath` and `hostedLevel` go through `host_`, which
  // is made after the economy, so the economy's constructor must not call them.
  explicit EconomySide(Main& m) : m_(m) {}
  Stage& stage() override { return m_.stage_; }
  const Publishing& publishing() const override { return m_.publishing_; }
  Page pageOnShow() const override {
    switch (m_.currentFrame()) {
      case kTitleFrame: return Page::Title;
      case kLevelFrame: return Page::LevelSelect;
      case kGameFrame: return Page::Game;
      default: return Page::StartUp;
    }
  }
  Clip* page() const override { return m_.page(); }
  int level() const override { return m_.lev; }
  void setLevel(int n) override { m_.lev = n; }
  void playLevel() override { m_.gotoAndStop("game"); }
  int today() const override { return m_.today; }
  Clip* levelCompletedPlay() const override { return m_.levelCompletedPlay(); }
  std::string levelPath(int n) const override { return m_.host().levelPath(n); }
  std::string levelTitle(int n) const override {
    const auto& titles = m_.shellConfig().levelTitles;
    auto it = titles.find(n);
    return it == titles.end() ? std::string() : it->second;
  }
  std::string walkthroughVideo(int n) const override {
    const std::string& folder = m_.shellConfig().videoFolder;
    // Without a folder the path is empty. A name in `levelVideos` wins; otherwise the level file's
    // stem serves: folder "videos" and level path "levels/level-3.json" give "videos/level-3.mp4".
    if (folder.empty()) return {};
    const auto& videos = m_.shellConfig().levelVideos;
    if (auto it = videos.find(n); it != videos.end()) return folder + "/" + it->second;
    return folder + "/" + std::filesystem::path(levelPath(n)).stem().string() + ".mp4";
  }
  HostedLevel* hostedLevel() const override { return m_.host().level(); }

 private:
  Main& m_;
};

Main::Main(Stage& stage, Store& room1, const KindRegistry& kinds, ShellConfig config)
    : Clip("Main", kGameFrame),
      stage_(stage),
      room1_(room1),
      kinds_(kinds),
      shellConfig_(std::move(config)),
      publishing_(publishing()) {
  setName("main");
  // A static outlives its shell, so a flag left true by an earlier `Main` in the same process is
  // cleared here.
  advar = false;
  PlatformServices& services = stage_.services();
  watch_ = std::make_unique<ConnectivityWatch>(stage_, services.reachability, publishing_.probeUrl);
  watch_->onStatus = [this](bool reachable) { onProbeStatus(reachable); };
  rating_ = std::make_unique<Rating>(stage_, services.rating, publishing_.storeAppId);
  rating_->onRateChosen = [this] {
    profile.rating_check = true;
    storeobject();
  };
  ads_ = std::make_unique<Ads>(stage_, services, publishing_);
  economySide_ = std::make_unique<EconomySide>(*this);
  // The first callback commits the balance and rating keys, the second the progress keys; swapped,
  // a change would be saved to the wrong half.
  economy_ = std::make_unique<Economy>(*economySide_, profile,
                                       Wallet::Writer{[this] { storeobject(); }, [this] { storeobject1(); }}, *ads_);
  host_ = std::make_unique<LevelHost>(*this);
  ripple_ = std::make_unique<PressRipple>(stage_);
  today = stage_.platform().today();

  // The pages, one a frame, below the panels.
  addLabel(kTitleFrame, "mainpage");
  addLabel(kLevelFrame, "level");
  addLabel(kGameFrame, "game");
  place({.from = kStartFrame, .to = kStartFrame, .name = "startPage", .make = [this] {
           ClipPtr p = pages::startPage();
           if (Clip* loading = p->child("loadingMc"))
             loading->setFrameScript(kHandOverFrame, [this, loading] { onLoadingFrame95(*loading); });
           return p;
         }});
  place({.from = kTitleFrame, .to = kTitleFrame, .name = "titlePage", .make = [this] {
           ClipPtr p = pages::titlePage();
           ClipPtr opener = economy_->earn().buildMoreGamesOpener();
           opener->setPos(732, 52);
           p->addChild(opener);
           return p;
         }});
  place({.from = kLevelFrame, .to = kLevelFrame, .name = "levelPage", .make = [this] {
           return economy_->buildLevelPage();
         }});
  place({.from = kGameFrame, .to = kGameFrame, .name = "gamePage", .make = [this] {
           return host_->buildGamePage();
         }});
  levelCompletedPlay_ = pages::levelCompleted();
  // Later children lie above earlier ones: the exit dialog stays usable over the no-network
  // overlay, and the save notice tops them all.
  addChild(economy_->hints().buildPanel());
  addChild(levelCompletedPlay_);
  addChild(economy_->buildEarnPanel());
  addChild(economy_->earn().buildSpinPanel());
  addChild(economy_->earn().buildMoreGamesPanel());
  addChild(economy_->earn().buildAnnouncement());
  netcheck_ = pages::netcheck();
  addChild(netcheck_);
  gamesClose_ = pages::exitDialog();
  addChild(gamesClose_);
  saveNotice_ = pages::saveNotice();
  addChild(saveNotice_);

  // Construction, in order: the page scripts, the back key, the profile. Touches already arrive as points.
  setFrameScript(kStartFrame, [this] { startUpFrame(); });
  // A press that brings a page never acts on it too (a double click on Play stops on level select).
  setFrameScript(kTitleFrame, [this] {
    stage_.pageChanged();
    titleFrame();
  });
  setFrameScript(kLevelFrame, [this] {
    stage_.pageChanged();
    levelFrame();
  });
  setFrameScript(kGameFrame, [this] {
    stage_.pageChanged();
    gameFrame();
  });
  stage_.onKeyDown("Main", [this](KeyEvent& e) {
    if (e.key == Key::Back) backKey(e);
  });
  // Until this line the profile holds its defaults, so nothing built above may depend on stored
  // values.
  profile.load(room1_, [this](const std::string& line) { stage_.log(line); });
}

// The handlers capture `this`, so they come off the stage first. The level is torn down while the
// economy, services and panels still exist, since members are destroyed only after this body.
Main::~Main() {
  stage_.offKeyDown("Main");
  stage_.offLifecycle("Main");
  if (host_) host_->tearDown();
}

Wallet& Main::wallet() { return economy_->wallet(); }

void Main::storeobject() { profile.storeobject(room1_); }
void Main::storeobject1() { profile.storeobject1(room1_); }
void Main::initRate() { rating_->initRate(profile.rating_check); }

void Main::startUpFrame() {
  watch_->init1();
  netcheck_->setVisible(false);
  // Holds the shell on frame 1 while the loading clip plays on its own timeline;
  // `onLoadingFrame95` or `onProbeStatus` moves it on.
  stop();
  // The stage stretches the design area to the screen exactly; nothing to set here.
  stage_.platform().setIdleThreshold(40000);
  // Idle and background share one flag, so either return event clears it, whichever set it. This
  // handler restarts no sound on return.
  stage_.onLifecycle("Main", [this](Lifecycle e) {
    switch (e) {
      case Lifecycle::Idle: advar = true; break;
      case Lifecycle::Present: advar = false; break;
      case Lifecycle::Deactivate:
        stage_.sound().stopAll();
        advar = true;
        break;
      case Lifecycle::Activate: advar = false; break;
    }
  });
  rating_->subscribe();
  ads_->startUp();
}

Clip* Main::loadingClip() const {
  Clip* p = currentFrame() == kStartFrame ? child("startPage") : nullptr;
  return p ? p->child("loadingMc") : nullptr;
}

// With the overlay up, the clip jumps from 95 to 111 and rests there hidden, which is the state
// `onProbeStatus` looks for; otherwise the title comes at once.
void Main::onLoadingFrame95(Clip& loading) {
  loading.setVisible(false);
  if (netcheck_->visible()) {
    loading.gotoAndStop(kRestFrame);
    return;
  }
  gotoAndStop(kTitleFrame);
}

void Main::onProbeStatus(bool reachable) {
  netcheck_->setVisible(!reachable);
  // The network came back after the loading clip came to rest: move on as the hand-over would have.
  Clip* loading = loadingClip();
  // A network that returns at, say, frame 60 only lifts the overlay: the clip plays on to 95 and
  // hands over there. On other pages `loadingClip` is null, so a late status cannot jump back to
  // the title.
  if (reachable && loading && loading->currentFrame() == kRestFrame) gotoAndStop(kTitleFrame);
}

void Main::titleFrame() {
  stop();
  stage_.sound().stopAll();
  Clip* p = page();
  if (!p) return;
  if (Clip* play = p->child("play_btnm"))
    play->on(PointerEv::Press, "play", [this](PointerEvent&) { gotoAndStop("level"); });
  if (Clip* more = p->child("more_btn"))
    more->on(PointerEv::Click, "more", [this](PointerEvent&) {
      stage_.platform().openUrl(publishing_.developerPage);
    });
}

void Main::levelFrame() {
  stop();
  stage_.sound().stopAll();
  economy_->levelSelectSetup();
}

void Main::gameFrame() { host_->setUp(); }

// Back itself only brings the dialog in; the exit waits for Yes. Pressing Back again puts the
// dialog in the same place and does not close it. Each press also goes through `initRate`.
void Main::backKey(KeyEvent& e) {
  gamesClose_->setPos(kExitShown.x, kExitShown.y);
  if (Clip* yes = gamesClose_->find("card.yes_btn"))
    yes->on(PointerEv::Press, "exit", [this](PointerEvent&) {
      stage_.platform().exit();
    });
  if (Clip* no = gamesClose_->find("card.no_btn"))
    no->on(PointerEv::Press, "park", [this](PointerEvent&) { gamesClose_->setPos(kExitParked.x, kExitParked.y); });
  e.preventDefault();
  initRate();
}

std::string Main::pageName() const {
  switch (currentFrame()) {
    case kTitleFrame: return "mainpage";
    case kLevelFrame: return "level";
    case kGameFrame: return "game";
    default: return "startup";
  }
}

Clip* Main::page() const {
  // Frames count from 1, so entry 0 is a filler. The names must match those given to `place`, in
  // frame order, or the lookup finds no page.
  static const char* names[] = {"", "startPage", "titlePage", "levelPage", "gamePage"};
  return child(names[currentFrame()]);
}

std::vector<std::string> Main::shownPanels() const {
  std::vector<std::string> shown;
  if (netcheck_->visible()) shown.push_back("netcheck");
  if (gamesClose_->y() < kDesignHeight) shown.push_back("gamesClose_mc");
  if (currentFrame() == kGameFrame)
    if (Clip* p = page())
      for (const char* name : {"LoaderAnim", "optionPanel", "hintbox", "walkpanel"})
        if (Clip* c = p->child(name); c && c->visible()) shown.push_back(name);
  if (economy_->hints().panelShown()) shown.push_back("hintboxpanel");
  Earn& earn = economy_->earn();
  if (Clip* panel = earn.earnPanel(); panel && panel->visible()) {
    shown.push_back("earn");
    if (Clip* notice = earn.giftNotice(); notice && notice->visible()) shown.push_back("giftnotget");
  }
  if (Clip* spin = earn.spinPanel(); spin && spin->visible()) shown.push_back("spinPanel");
  if (Clip* more = earn.moreGamesPanel(); more && more->visible()) shown.push_back("moregamespanel");
  if (levelCompletedPlay_->visible()) shown.push_back("levelCompletedPlay");
  if (saveNotice_->visible()) shown.push_back("saveNotice");
  return shown;
}

void Main::showSaveProblem(const std::string& problem) {
  // `saveProblem_` starts empty, so clearing when nothing is wrong changes nothing, and a repeated
  // problem leaves the notice as it is.
  if (problem == saveProblem_) return;
  saveProblem_ = problem;
  saveNotice_->setVisible(!problem.empty());
  if (Clip* message = saveNotice_->child("message"))
    message->setText(problem.empty() ? "" : "Your progress can't be saved right now: " + problem + ".");
}

}  // namespace kh

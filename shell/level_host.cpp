/*
 * Builds the game page and runs one level at a time inside it, from loading to leaving. setUp()
 * resets the page, puts a fresh holder under the cover and starts the loader; when the root
 * arrives, hostLevel() attaches to the level's label and finish signals. Labels drive the option
 * bar, and the finish signal or a button leads through tearDown() to another frame of the shell.
 * The counter entry_ ties each load to the visit that began it, so a late result cannot touch a
 * newer one.
 */
#include "shell/level_host.h"

#include <exception>

#include "contract/hosted_level.h"
#include "economy/economy.h"
#include "economy/hints.h"
#include "economy/walkthrough.h"
#include "economy/wallet.h"
#include "runtime/loader.h"
#include "runtime/stage.h"
#include "shell/main.h"
#include "shell/pages.h"
#include "ui/kit.h"
#include "ui/screen_zones.h"

namespace kh {

namespace {

// The clip names form the dotted paths used by pagePart(), such as "optionbt.mc.totmc", so a
// rename here must be made there too. The balance and the hint button start hidden, and onLabel()
// reveals them once a level reports a label.
ClipPtr optionBar(Wallet& wallet) {
  auto bar = kit::group("optionbt");
  bar->addChild(kit::box("opt", kOptionBarZone, 0xb31f2a44, 18));
  auto inner = kit::group("mc");
  inner->addChild(kit::at(kit::iconButton("Menu_bt", "btn_settings.svg"), 44, 436));
  Clip* totmc = inner->addChild(kit::at(wallet.display("totmc"), 84, 414));
  totmc->setVisible(false);
  bar->addChild(inner);
  Clip* hint = bar->addChild(kit::at(kit::iconButton("hint_mc", "btn_hint.svg"), 280, 436));
  hint->setVisible(false);
  bar->addChild(kit::barDimmer({4, 398, 316, 78}, 18));
  return bar;
}

// The second row has a button only on its right, at 108, 28. The place at -108, 28 is left for the
// walkthrough button, which buildGamePage() adds. The buttons get their handlers in Menu_btfun(),
// when the panel opens.
ClipPtr optionPanel() {
  auto [c, card, body] = kit::dialog("optionPanel", kit::PanelSize::Dialog, "Options");
  // Two rows of buttons and the music toggle below them, all inside the card's body, clear of its footer.
  card->addChild(kit::at(kit::textButton("levelSelect", "Level select", kit::ButtonStyle::Secondary), -108, -34, 0.9));
  card->addChild(kit::at(kit::textButton("menubt", "Main menu", kit::ButtonStyle::Secondary), 108, -34, 0.9));
  card->addChild(kit::at(kit::textButton("privacy_bt", "Privacy", kit::ButtonStyle::Secondary), 108, 28, 0.9));
  card->addChild(kit::at(kit::musicToggle("mute_mc"), 0, 88, 0.8));
  card->addChild(kit::closeButton("closebt", kit::PanelSize::Dialog));
  c->setVisible(false);
  return c;
}

ClipPtr loaderAnim() {
  auto c = kit::group("LoaderAnim");
  // A cover, not a dialog's shade: the option bar above it stays bright, as the way out while a level loads.
  Clip* cover = c->addChild(kit::box("shade", {0, 0, kDesignWidth, kDesignHeight}, kit::color::night));
  cover->setAlpha(0.94);
  c->addChild(kit::at(pages::spinner("spinner"), 400, 210));
  c->addChild(kit::label("caption", {200, 278, 400, 32}, "Loading", 22, kit::color::cream));
  c->addChild(kit::at(kit::iconButton("load_close", "btn_close.svg"), 752, 48));
  // Shown in place of the spinner when the level cannot be opened.
  Clip* failed = c->addChild(kit::group("failed"));
  // Starts hidden; showLoadFailure() swaps it in for the spinner, and setUp() hides it again for
  // the next load.
  failed->addChild(kit::label("message", {150, 234, 500, 60},
                              "Its files are missing or damaged. Try another level, or install the game again.", 18,
                              kit::color::cream, TextArt::Align::Center, false));
  failed->addChild(kit::at(kit::textButton("back_btn", "Level select", kit::ButtonStyle::Secondary), 400, 332));
  failed->setVisible(false);
  return c;
}

}  // namespace

LevelHost::LevelHost(Main& shell) : shell_(shell) {}

LevelHost::~LevelHost() = default;

ClipPtr LevelHost::buildGamePage() {
  auto page = kit::group("gamePage");
  // The cover hides the level while it loads; the option bar and the panels stay above it, so the options
  // menu is a way out while the cover shows.
  page->addChild(loaderAnim());
  page->addChild(optionBar(shell_.wallet()));
  page->addChild(shell_.economy().buildHintBox());
  page->addChild(shell_.economy().buildWalkPanel());
  Clip* options = page->addChild(optionPanel());
  // The walkthrough builds its own button, so it is added here and not in optionPanel(); it fills
  // the free place left of Privacy.
  if (Clip* card = options->child("card")) {
    card->addChild(kit::at(shell_.economy().walkthrough().buildWalkButton(), -108, 28, 0.9));
  }
  return page;
}

// Finds a clip of the game page by dotted path. It gives null whenever the shell is on another
// frame or has no page, which is why callers test the result before using it.
Clip* LevelHost::pagePart(const std::string& path) const {
  Clip* page = shell_.currentFrame() == Main::kGameFrame ? shell_.page() : nullptr;
  return page ? page->find(path) : nullptr;
}

// A file configured for this level number wins over the naming pattern. With no entry for 7 and
// the folder "levels", the path is "levels/level-7.json".
std::string LevelHost::levelPath(int n) const {
  if (auto it = shell_.shellConfig().levelFiles.find(n); it != shell_.shellConfig().levelFiles.end()) return it->second;
  return shell_.shellConfig().levelFolder + "/level-" + std::to_string(n) + ".json";
}

void LevelHost::setUp() {
  Stage& stage = shell_.stageRef();
  shell_.stop();
  shell_.economy().hideEarn();
  shell_.initRate();
  stage.sound().stopAll();
  shell_.wallet().showBalance();
  Clip* cover = pagePart("LoaderAnim");
  if (cover) {
    cover->setVisible(true);
    if (Clip* caption = cover->child("caption")) {
      caption->setText("Loading level " + std::to_string(shell_.lev));
      // Undoes the upward shift that showLoadFailure() gives the caption.
      caption->setPos(0, 0);
    }
    if (Clip* spinner = cover->child("spinner")) spinner->setVisible(true);
    if (Clip* failed = cover->child("failed")) failed->setVisible(false);
  }
  if (Clip* done = shell_.levelCompletedPlay()) done->setVisible(false);
  // Panels are closed on entry, so one left open does not cover the new level.
  for (const char* panel : {"optionPanel", "walkpanel", "hintbox"})
    if (Clip* p = pagePart(panel)) p->setVisible(false);

  if (Clip* menu = pagePart("optionbt.mc.Menu_bt"))
    menu->on(PointerEv::Press, "Menu_btfun", [this](PointerEvent&) { Menu_btfun(); });
  if (Clip* hint = pagePart("optionbt.hint_mc"))
    hint->on(PointerEv::Press, "hint_btfun", [this](PointerEvent&) { shell_.economy().hints().hint_btfun(); });
  if (cover) {
    if (Clip* close = cover->child("load_close"))
      close->on(PointerEv::Press, "load_close", [this](PointerEvent&) { load_closefun(); });
    if (Clip* back = cover->find("failed.back_btn"))
      back->on(PointerEv::Press, "load_close", [this](PointerEvent&) { load_closefun(); });
  }

  std::string path = levelPath(shell_.lev);
  Clip* page = shell_.page();
  // Both load callbacks keep this number and compare it with entry_. If the load of visit 3 is
  // abandoned, tearDown() raises entry_ to 4 and a result arriving for 3 is ignored.
  std::uint64_t entry = ++entry_;
  hostLevel(nullptr);  // the holder it stood in is let go
  holder_ = kit::group("mc");
  // Index 0 puts the level beneath the cover, the option bar and the panels already on the page.
  if (page) page->addChildAt(holder_, 0);
  // The level check and the sound folder are set before load() is called, so they are in place for
  // anything it does at once.
  loader_ = std::make_unique<Loader>(stage, shell_.kinds());
  if (shell_.shellConfig().levelCheck) loader_->setCheck(shell_.shellConfig().levelCheck);
  stage.sound().setSoundFolder(shell_.shellConfig().soundFolder);
  try {
    loader_->load(
        path, *holder_,
        life_.guard([entry, this](Clip& root) {
          if (entry != entry_) return;
          shell_.stageRef().log("level " + std::to_string(shell_.lev) + " loaded");
          // A root of another type is not hosted: no signals are armed and the cover is not handed
          // over.
          auto* hosted = dynamic_cast<HostedRoot*>(&root);
          if (!hosted) return;
          // The level takes the cover down once it is on the display.
          if (Clip* cover = pagePart("LoaderAnim")) hosted->setLoadingCover(cover->weak_from_this());
          hostLevel(hosted->level());
        }),
        life_.guard([entry, this](const std::string&) {
          if (entry == entry_) showLoadFailure();
        }));
  } catch (const std::exception& e) {
    // An exception from starting the load ends on the same failure screen as an error reported
    // later, and setUp() still runs to its end.
    stage.log("level load could not start: " + std::string(e.what()));
    showLoadFailure();
  }

  watching_ = true;
}

// Detaches from the current level, then attaches to the new one; null only detaches. The old level
// must still be alive here, since its signals are disarmed through level_. An untitled level
// leaves the title known to the adverts unchanged, and tearDown() clears it.
void LevelHost::hostLevel(HostedLevel* level) {
  if (level_) {
    level_->labelChanges().disarm("levelHost");
    level_->finished().disarm("levelHost");
  }
  level_ = level;
  if (!level) return;
  if (std::string title = level->levelTitle(); !title.empty()) shell_.ads().setLevelInPlay(title);
  level->labelChanges().arm("levelHost", [this](const std::string& label) { onLabel(label); });
  level->finished().arm("levelHost", [this] { finishLevel(); });
}

void LevelHost::showLoadFailure() {
  Clip* cover = pagePart("LoaderAnim");
  if (!cover) return;
  // The caption rises to where the spinner was, above what to do.
  if (Clip* caption = cover->child("caption")) {
    caption->setText("Level " + std::to_string(shell_.lev) + " can't be opened");
    // The caption's box starts at y 278 and is 32 high; moved by -86 it spans 192 to 224, over the
    // spinner's place at 210 and above the message at 234.
    caption->setPos(0, -86);
  }
  if (Clip* spinner = cover->child("spinner")) spinner->setVisible(false);
  if (Clip* failed = cover->child("failed")) failed->setVisible(true);
}

// The loaded root is the holder's first child; before a load has delivered one, or after
// tearDown(), the result is null.
Clip* LevelHost::gameMc() const {
  if (!holder_ || holder_->children().empty()) return nullptr;
  return holder_->children().front()->child("gameMc");
}

void LevelHost::onLabel(const std::string& label) {
  // Shown when the scene has a hint page: set once a change, so an unchanged button redraws nothing.
  if (Clip* hint = pagePart("optionbt.hint_mc")) hint->setVisible(shell_.economy().hintcheckfun(label));
  // The balance appears with the first label and is not hidden again by later ones, unlike the
  // hint button, which follows each label.
  if (Clip* totmc = pagePart("optionbt.mc.totmc")) totmc->setVisible(true);
}

// tearDown() leaves shell_.lev alone, so it still names the finished level here. The flags are set
// before storeobject1() so that the stored profile includes them, and the frame changes last.
void LevelHost::finishLevel() {
  tearDown();
  int n = shell_.lev;
  // A level number outside 1 to kReadLevels sets no flag, but the profile is still stored and the
  // player still returns to the level page.
  if (n >= 1 && n <= Profile::kReadLevels) {
    shell_.profile.Walkthrough_[n] = true;
    shell_.profile.levelCompletedPoints_[n] = true;
  }
  shell_.storeobject1();
  shell_.gotoAndStop("level");
}

// Every way out of a level comes through here, also while it is still loading. Signals are
// disarmed first, while the level exists; raising entry_ then makes pending load results stale;
// the loader unloads the holder before its children are removed. Without a holder that part is
// skipped.
void LevelHost::tearDown() {
  hostLevel(nullptr);
  watching_ = false;
  ++entry_;
  if (holder_) {
    if (loader_) loader_->unload(*holder_);
    while (!holder_->children().empty()) holder_->removeChild(holder_->children().back().get());
    holder_->removeFromParent();
  }
  holder_.reset();
  loader_.reset();
  shell_.ads().setLevelInPlay("");
}

void LevelHost::Menu_btfun() {
  Clip* panel = pagePart("optionPanel");
  if (!panel) return;
  panel->setVisible(true);
  if (Clip* close = panel->find("card.closebt"))
    close->on(PointerEv::Press, "closebtfun", [this](PointerEvent&) { closebtfun(); });
  if (Clip* levels = panel->find("card.levelSelect"))
    levels->on(PointerEv::Press, "levelSelectfun", [this](PointerEvent&) { levelSelectfun(); });
  if (Clip* menu = panel->find("card.menubt"))
    menu->on(PointerEv::Press, "menubtfun", [this](PointerEvent&) { menubtfun(); });
  if (Clip* mute = panel->find("card.mute_mc")) {
    // Frame 2 shows music muted and frame 1 playing. The state is kept in this object, not in the
    // button, so it is applied again on each opening.
    mute->gotoAndStop(musicMuted_ ? 2 : 1);
    mute->on(PointerEv::Press, "mutefun", [this](PointerEvent&) { mutefun(); });
  }
  if (Clip* privacy = panel->find("card.privacy_bt"))
    privacy->on(PointerEv::Press, "privacyfun", [this](PointerEvent&) {
      // The panel closes first, so it is out of the way when a consent form appears.
      closebtfun();
      shell_.ads().privacyOptions();
    });
  if (Clip* walk = panel->find("card.walk_bt"))
    walk->on(PointerEv::Press, "walkthrough_Func", [this](PointerEvent&) {
      shell_.economy().walkthrough().walkthrough_Func();
    });
}

void LevelHost::mutefun() {
  musicMuted_ = !musicMuted_;
  shell_.stageRef().sound().setMusicMuted(musicMuted_);
  if (Clip* mute = pagePart("optionPanel.card.mute_mc")) mute->gotoAndStop(musicMuted_ ? 2 : 1);
}

void LevelHost::closebtfun() {
  if (Clip* panel = pagePart("optionPanel")) panel->setVisible(false);
}

// The only exit here that requests an interstitial. The advert is held by the Ads object and not
// by the page, so tearing the level down does not drop it.
void LevelHost::levelSelectfun() {
  shell_.ads().ad_play();
  tearDown();
  shell_.gotoAndStop("level");
}

void LevelHost::menubtfun() {
  tearDown();
  shell_.gotoAndStop("mainpage");
}

// Serves both the cover's close button and the failure screen's button, so it may run in the
// middle of a load; tearDown() copes with a holder that is still empty.
void LevelHost::load_closefun() {
  tearDown();
  shell_.gotoAndStop("level");
}

}  // namespace kh

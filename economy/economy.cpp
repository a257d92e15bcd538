#include "economy/economy.h"

#include "economy/earn.h"
#include "economy/hints.h"
#include "economy/walkthrough.h"
#include "runtime/kit.h"
#include "runtime/stage.h"
#include "shell/main.h"
#include "shell/pages.h"

namespace kh {

namespace {

std::string coinText(double coins) { return std::to_string(static_cast<long long>(coins)); }

// Top-left corners of the six level cards, in rows of three.
Point cardPlace(int n) {
  int i = n - 1;
  return {155.0 + (i % 3) * 170.0, 92.0 + (i / 3) * 168.0};
}

ClipPtr levelCard(int n) {
  auto b = std::make_shared<Clip>("LevelButton", 2);
  b->setName("S" + std::to_string(n));
  b->setHandCursor(true);
  // Frame 1, the closed look, with the price in `txt1`; frame 2, the open look, with the level number.
  b->place({.from = 1, .to = 1, .name = "closed", .make = [] {
              return kit::picture("closed", "level_button_locked.svg", 150, 150);
            }});
  b->place({.from = 1, .to = 1, .name = "txt1", .make = [] {
              return kit::label("txt1", {14, 100, 122, 26}, "", 18, kit::color::cream);
            }});
  b->place({.from = 2, .to = 2, .name = "open", .make = [] {
              return kit::picture("open", "level_button.svg", 150, 150);
            }});
  b->place({.from = 2, .to = 2, .name = "num", .make = [n] {
              return kit::label("num", {14, 40, 122, 52}, std::to_string(n), 46, kit::color::ink);
            }});
  b->stop();
  return b;
}

}  // namespace

Economy::Economy(Main& shell)
    : shell_(shell),
      hints_(std::make_unique<Hints>(shell, *this)),
      walk_(std::make_unique<Walkthrough>(shell, *this)),
      earn_(std::make_unique<Earn>(shell, *this, shell.ads())) {}

Economy::~Economy() = default;

ClipPtr Economy::buildLevelPage() {
  auto page = std::make_shared<Clip>("Clip");
  page->setName("levelPage");
  page->addChild(kit::picture("bg", "page_bg_menu.svg", kDesignWidth, kDesignHeight));
  page->addChild(kit::picture("strip", "banner_strip.svg", kDesignWidth, 60));
  page->addChild(kit::label("title", {200, 8, 400, 32}, "Choose a level", 24, kit::color::cream));
  // The balance and the earn button sit in the title bar.
  auto coins = pages::coinCounter("totmc", shell_.profile.coinPoint);
  coins->setPos(8, 0);
  page->addChild(coins);
  auto earn = kit::iconButton("earn_bt", "btn_coins_plus.svg");
  earn->setPos(196, 24);
  earn->setScale(0.7);
  page->addChild(earn);

  auto comm1 = std::make_shared<Clip>("Clip");
  comm1->setName("comm1");
  auto common = std::make_shared<Clip>("Clip");
  common->setName("commonlevel1");
  for (int n = 1; n <= Profile::kLevels; ++n) {
    auto card = levelCard(n);
    Point at = cardPlace(n);
    card->setPos(at.x, at.y);
    common->addChild(card);
  }
  comm1->addChild(common);
  page->addChild(comm1);
  return page;
}

ClipPtr Economy::buildEarnPanel() { return earn_->buildEarnPanel(); }
Clip* Economy::earnPanel() const { return earn_->earnPanel(); }

ClipPtr Economy::buildHintBox() { return hints_->buildHintBox(); }
ClipPtr Economy::buildWalkPanel() { return walk_->buildWalkPanel(); }

Clip* Economy::levelButton(int n) const {
  Clip* p = shell_.currentFrame() == Main::kLevelFrame ? shell_.page() : nullptr;
  return p ? p->find("comm1.commonlevel1.S" + std::to_string(n)) : nullptr;
}

void Economy::setCoins(Clip* display, double coins) {
  if (!display) return;
  Clip* field = display->name() == "totalcoins" ? display : display->findDeep("totalcoins");
  if (field) field->setText(coinText(coins));
}

void Economy::levelSelectSetup() {
  Clip* page = shell_.page();
  if (!page) return;
  shell_.storeobject1();
  for (int n = 1; n <= Profile::kLevels; ++n) {
    Clip* b = levelButton(n);
    if (b && b->currentFrame() == 1)
      if (Clip* t = b->child("txt1")) t->setText("Coin-" + std::to_string(checkCoinsOpen[n]));
  }
  if (Clip* done = shell_.levelCompletedPlay()) done->setVisible(false);
  // After this script, once the page's clips all exist.
  page->setTimeout(0, [this] {
    hideEarn();
    readdfun();
  });
  setCoins(page->child("totmc"), shell_.profile.coinPoint);
  if (Clip* earn = page->child("earn_bt"))
    earn->on(PointerEv::Press, "earn", [this](PointerEvent&) { openEarn(); });
}

void Economy::readdfun() {
  Clip* page = shell_.currentFrame() == Main::kLevelFrame ? shell_.page() : nullptr;
  if (page) setCoins(page->child("totmc"), shell_.profile.coinPoint);
  for (int n = 1; n <= Profile::kLevels; ++n) {
    Clip* b = levelButton(n);
    if (!b) continue;
    if (shell_.profile.levelopen_[n]) b->gotoAndStop(2);
    b->on(PointerEv::Click, "continuefun", [this, b](PointerEvent&) { continuefun(*b); });
  }
  shell_.storeobject();
}

void Economy::continuefun(Clip& button) {
  int n = button.nameNumber();
  if (n < 1 || n > Profile::kLevels) return;
  shell_.lev = n;
  Profile& p = shell_.profile;
  if (p.coinPoint >= checkCoinsOpen[n] || button.currentFrame() == 2) {
    if (button.currentFrame() == 1) {
      earnBalance();
      if (Clip* page = shell_.page()) setCoins(page->child("totmc"), p.coinPoint);
      p.levelopen_[n] = true;
      shell_.storeobject1();
    }
    shell_.gotoAndStop("game");
    return;
  }
  openEarn();
}

void Economy::earnBalance() {
  Profile& p = shell_.profile;
  int price = shell_.lev >= 1 && shell_.lev <= Profile::kLevels ? checkCoinsOpen[shell_.lev] : 0;
  if (p.coinPoint < price) return;
  p.coinPoint -= price;
  p.mycoinvar = 1;
  shell_.storeobject();
}

void Economy::Updatefun() {
  double coins = shell_.profile.coinPoint;
  Clip* page = shell_.page();
  if (page && shell_.currentFrame() == Main::kLevelFrame) setCoins(page->child("totmc"), coins);
  setCoins(earnPanel(), coins);
  if (page && shell_.currentFrame() == Main::kGameFrame) {
    setCoins(page->find("optionbt.mc.totmc"), coins);
    setCoins(page->child("hintbox"), coins);
    setCoins(page->child("walkpanel"), coins);
  }
  shell_.storeobject();
}

bool Economy::hintcheckfun(const std::string& label) { return hints_->hintcheckfun(label); }

void Economy::openEarn() { earn_->openEarn(); }
void Economy::close_btfun() { earn_->close_btfun(); }
void Economy::hideEarn() { earn_->hideEarn(); }

}  // namespace kh

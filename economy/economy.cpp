#include "economy/economy.h"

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

ClipPtr buyDialog(const std::string& name, const std::string& title, double coins) {
  auto c = kit::panel(name, kit::PanelSize::Dialog, title);
  c->setPos(400, 240);
  auto display = pages::coinCounter("coins", coins);
  display->setPos(-80, -60);
  c->addChild(display);
  auto close = kit::iconButton("close_bt", "btn_close.svg");
  close->setPos(190, -107);
  close->setScale(0.8);
  c->addChild(close);
  c->setVisible(false);
  return c;
}

}  // namespace

Economy::Economy(Main& shell) : shell_(shell) {}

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

ClipPtr Economy::buildEarnPanel() {
  auto c = std::make_shared<Clip>("Clip");
  c->setName("earn");
  c->addChild(kit::modalShade("shade", 0.55));
  auto card = kit::panel("card", kit::PanelSize::Dialog, "Earn coins");
  card->setPos(400, 240);
  auto display = pages::coinCounter("coins", shell_.profile.coinPoint);
  display->setPos(-80, -66);
  card->addChild(display);
  Rect body = kit::panelBody(kit::PanelSize::Dialog);
  card->addChild(kit::label("message", {body.x + 20, body.y + 64, body.w - 40, 80},
                            "Spend coins on hints and walkthroughs. A daily gift and free coins are offered here.",
                            19, kit::color::outline));
  auto close = kit::iconButton("close_bt", "btn_close.svg");
  close->setPos(190, -107);
  close->setScale(0.8);
  card->addChild(close);
  c->addChild(card);
  c->setVisible(false);
  earn_ = c;
  return c;
}

ClipPtr Economy::buildHintBox() { return buyDialog("hintbox", "Hint", shell_.profile.coinPoint); }
ClipPtr Economy::buildWalkPanel() { return buyDialog("walkpanel", "Walkthrough", shell_.profile.coinPoint); }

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
  setCoins(earn_.get(), coins);
  if (page && shell_.currentFrame() == Main::kGameFrame) {
    setCoins(page->find("optionbt.mc.totmc"), coins);
    setCoins(page->child("hintbox"), coins);
    setCoins(page->child("walkpanel"), coins);
  }
  shell_.storeobject();
}

bool Economy::hintcheckfun(const std::string& label) const {
  // The hint panel holds, on frame L, the hint pages `ss` of level L, one labelled frame per scene.
  Clip* panel = shell_.child("hintboxpanel");
  if (!panel || label.empty()) return false;
  panel->gotoAndStop(shell_.lev);
  Clip* ss = panel->child("ss");
  if (!ss) return false;
  // The first frame that reports the label is the labelled frame itself; with no match `ss` rests on its last
  // frame. Found from the labels, so a lookup that lands where `ss` already is rebuilds and redraws nothing.
  for (const auto& [frame, name] : ss->labels()) {
    if (name != label) continue;
    ss->gotoAndStop(frame);
    return true;
  }
  ss->gotoAndStop(ss->totalFrames());
  return false;
}

void Economy::openEarn() {
  if (!earn_) return;
  setCoins(earn_.get(), shell_.profile.coinPoint);
  earn_->setVisible(true);
  if (Clip* close = earn_->find("card.close_bt"))
    close->on(PointerEv::Press, "close_btfun", [this](PointerEvent&) { close_btfun(); });
}

void Economy::close_btfun() {
  hideEarn();
  if (shell_.currentFrame() == Main::kLevelFrame) readdfun();
}

void Economy::hideEarn() {
  if (earn_) earn_->setVisible(false);
}

}  // namespace kh

#include "economy/economy.h"

#include "economy/earn.h"
#include "economy/hints.h"
#include "economy/walkthrough.h"
#include "runtime/stage.h"
#include "ui/kit.h"

namespace kh {

namespace {

// Top-left corners of the six level cards, in rows of three.
Point cardPlace(int n) {
  // Level 4 gives i = 3: column 0, row 1, so its corner is 155, 260.
  int i = n - 1;
  return {155.0 + (i % 3) * 170.0, 92.0 + (i / 3) * 168.0};
}

ClipPtr levelCard(int n, const std::string& title) {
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
  // With a title, the number stands in the card's upper part and the title below it in a box of three lines,
  // clear of the number and of the card's stitched rim: a window stretched out of the design's shape lays the
  // title out wider and may wrap it once more.
  bool titled = !title.empty();
  b->place({.from = 2, .to = 2, .name = "num", .make = [n, titled] {
              return titled ? kit::label("num", {14, 14, 122, 48}, std::to_string(n), 40, kit::color::ink)
                            : kit::label("num", {14, 40, 122, 52}, std::to_string(n), 46, kit::color::ink);
            }});
  if (titled)
    b->place({.from = 2, .to = 2, .name = "levelTitle", .make = [title] {
                return kit::label("levelTitle", {16, 64, 118, 46}, title, 12, kit::color::ink);
              }});
  b->stop();
  return b;
}

}  // namespace

// Members initialise in declaration order, so `shell_` and `wallet_` exist before the helpers
// receive this object; keep them declared first.
Economy::Economy(ShellView& shell, Account& account, Wallet::Writer write, Ads& ads)
    : shell_(shell),
      wallet_(account, std::move(write)),
      hints_(std::make_unique<Hints>(*this)),
      walk_(std::make_unique<Walkthrough>(*this)),
      earn_(std::make_unique<Earn>(*this, ads)) {}

// Defined here because unique_ptr needs the complete helper types, which the header only
// forward-declares.
Economy::~Economy() = default;

ClipPtr Economy::buildLevelPage() {
  auto page = std::make_shared<Clip>("Clip");
  page->setName("levelPage");
  page->addChild(kit::picture("bg", "page_bg_menu.svg", kDesignWidth, kDesignHeight));
  page->addChild(kit::picture("strip", "banner_strip.svg", kDesignWidth, 60));
  page->addChild(kit::label("title", {200, 8, 400, 32}, "Choose a level", 24, kit::color::cream));
  // The balance and the earn button sit in the title bar.
  auto coins = wallet_.display("totmc");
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
  for (int n = 1; n <= Account::kLevels; ++n) {
    auto card = levelCard(n, shell_.levelTitle(n));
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

Clip* Economy::levelPage() const {
  return shell_.pageOnShow() == ShellView::Page::LevelSelect ? shell_.page() : nullptr;
}

// Follows the clip names set in buildLevelPage, so both must change together. Gives null while
// another page is on show.
Clip* Economy::levelButton(int n) const {
  Clip* p = levelPage();
  return p ? p->find("comm1.commonlevel1.S" + std::to_string(n)) : nullptr;
}

void Economy::levelSelectSetup() {
  Clip* page = shell_.page();
  if (!page) return;
  wallet_.writeProgress();
  for (int n = 1; n <= Account::kLevels; ++n) {
    Clip* b = levelButton(n);
    // `txt1` is placed on frame 1 only, so a card on its open look has no price to fill.
    if (b && b->currentFrame() == 1)
      if (Clip* t = b->child("txt1")) t->setText("Coin-" + std::to_string(checkCoinsOpen[n]));
  }
  if (Clip* done = shell_.levelCompletedPlay()) done->setVisible(false);
  // After this script, once the page's clips all exist.
  page->setTimeout(0, [this] {
    hideEarn();
    readdfun();
  });
  wallet_.showBalance();
  if (Clip* earn = page->child("earn_bt"))
    earn->on(PointerEv::Press, "earn", [this](PointerEvent&) { openEarn(); });
}

void Economy::readdfun() {
  for (int n = 1; n <= Account::kLevels; ++n) {
    Clip* b = levelButton(n);
    if (!b) continue;
    if (wallet_.account().levelopen_[n]) b->gotoAndStop(2);
    b->on(PointerEv::Click, "continuefun", [this, b](PointerEvent&) { continuefun(*b); });
  }
  wallet_.Updatefun();
}

// The level is selected before payment, so it stays selected even when the spend fails and the
// earn panel opens. Frame 2 short-circuits the spend, so a card showing its open look is not
// charged again.
void Economy::continuefun(Clip& button) {
  int n = button.nameNumber();
  if (n < 1 || n > Account::kLevels) return;
  shell_.setLevel(n);
  bool open = button.currentFrame() == 2 || wallet_.spend(checkCoinsOpen[n], [n](Account& a) {
    a.mycoinvar = 1;
    a.levelopen_[n] = true;
  });
  if (open) shell_.playLevel();
  else openEarn();
}

bool Economy::hintcheckfun(const std::string& label) { return hints_->hintcheckfun(label); }

void Economy::openEarn() { earn_->openEarn(); }
void Economy::close_btfun() { earn_->close_btfun(); }
void Economy::hideEarn() { earn_->hideEarn(); }

}  // namespace kh

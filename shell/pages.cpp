#include "shell/pages.h"

#include <algorithm>
#include <cmath>

#include "runtime/kit.h"
#include "shell/main.h"

namespace kh::pages {

namespace {

ClipPtr group(const std::string& name, double x = 0, double y = 0) {
  auto c = std::make_shared<Clip>("Clip");
  c->setName(name);
  c->setPos(x, y);
  return c;
}

ClipPtr rect(const std::string& name, Rect r, Color fill, ShapeArt::Form form = ShapeArt::Form::RoundRect,
             double radius = 8) {
  auto c = std::make_shared<Clip>("Shape");
  c->setName(name);
  ShapeArt::Style st;
  st.form = form;
  st.fill = fill;
  st.radius = radius;
  c->setArt(std::make_shared<ShapeArt>(r, st));
  return c;
}

}  // namespace

ClipPtr spinner(const std::string& name) {
  auto holder = group(name);
  auto wheel = kit::picture("wheel", "loading_spinner.svg", 96, 96, true);
  Clip* w = holder->addChild(wheel);
  std::weak_ptr<Clip> weak = wheel;
  // Turns only while shown, so a hidden spinner redraws nothing.
  holder->onEnterFrame("turn", [weak, w] {
    if (weak.expired()) return;
    for (const Clip* c = w; c; c = c->parent())
      if (!c->visible()) return;
    w->setRotation(std::fmod(w->rotation() + 12, 360));
  });
  return holder;
}

ClipPtr coinCounter(const std::string& name, double coins) {
  auto c = kit::coinDisplay(name, static_cast<int>(coins));
  if (Clip* t = c->child("coin_txt")) t->setName("totalcoins");
  return c;
}

ClipPtr startPage() {
  auto page = group("startPage");
  page->addChild(kit::picture("bg", "fade_cover.svg", kDesignWidth, kDesignHeight));
  auto logo = kit::picture("logo", "title_logo.svg", 520, 160);
  logo->setPos(140, 70);
  page->addChild(logo);

  auto loading = std::make_shared<Clip>("LoadingClip", Main::kRestFrame);
  loading->setName("loadingMc");
  loading->setPos(400, 320);
  Clip* l = page->addChild(loading);
  Clip* spin = l->addChild(spinner("spinner"));
  spin->setPos(0, -10);
  l->addChild(rect("track", {-150, 56, 300, 10}, 0xff2d3b5e, ShapeArt::Form::RoundRect, 5));
  Clip* bar = l->addChild(rect("bar", {0, 0, 300, 10}, kit::color::amber, ShapeArt::Form::RoundRect, 5));
  bar->setPos(-150, 56);
  bar->setScaleX(0);
  l->addChild(kit::label("caption", {-150, 76, 300, 26}, "Loading", 18, kit::color::cream));
  // The bar fills over the frames up to the hand-over.
  l->onEnterFrame("progress", [l, bar] {
    bar->setScaleX(std::min(1.0, static_cast<double>(l->currentFrame()) / Main::kHandOverFrame));
  });
  return page;
}

ClipPtr titlePage() {
  auto page = group("titlePage");
  page->addChild(kit::picture("bg", "page_bg_title.svg", kDesignWidth, kDesignHeight));
  auto logo = kit::picture("logo", "title_logo.svg", 520, 160);
  logo->setPos(140, 10);
  page->addChild(logo);
  auto play = kit::textButton("play_btnm", "Play");
  play->setPos(270, 418);
  page->addChild(play);
  auto more = kit::textButton("more_btn", "More games", kit::ButtonStyle::Secondary);
  more->setPos(530, 418);
  page->addChild(more);
  return page;
}

ClipPtr netcheck() {
  auto c = group("netcheck");
  c->addChild(kit::modalShade("shade", 0.7));
  auto card = kit::panel("card", kit::PanelSize::Dialog, "No connection");
  card->setPos(400, 240);
  Rect body = kit::panelBody(kit::PanelSize::Dialog);
  card->addChild(kit::label("message", {body.x + 20, body.y + 22, body.w - 40, 90},
                            "Keyhole needs the internet. Check your connection; the game goes on as soon as the "
                            "network is back.",
                            20, kit::color::outline));
  Clip* spin = card->addChild(spinner("spinner"));
  spin->setPos(0, 84);
  spin->setScale(0.6);
  c->addChild(card);
  c->setVisible(false);
  return c;
}

ClipPtr exitDialog() {
  auto c = group("gamesClose_mc");
  // The shade is part of the dialog, so parking the dialog parks it too.
  auto shade = kit::modalShade("shade", 0.55);
  shade->setPos(-400, -216);
  c->addChild(shade);
  auto card = kit::panel("card", kit::PanelSize::Dialog, "Leave the game?");
  Rect body = kit::panelBody(kit::PanelSize::Dialog);
  card->addChild(kit::label("message", {body.x + 20, body.y + 14, body.w - 40, 60},
                            "Your progress is kept. Do you want to close Keyhole?", 20, kit::color::outline));
  auto yes = kit::iconButton("yes_btn", "btn_yes.svg");
  yes->setPos(-80, 66);
  card->addChild(yes);
  auto no = kit::iconButton("no_btn", "btn_no.svg");
  no->setPos(80, 66);
  card->addChild(no);
  card->addChild(kit::label("yes_txt", {-140, 100, 120, 26}, "Yes", 18, kit::color::outline));
  card->addChild(kit::label("no_txt", {20, 100, 120, 26}, "No", 18, kit::color::outline));
  c->addChild(card);
  c->setPos(400, 1200);
  return c;
}

ClipPtr levelCompleted() {
  auto c = group("levelCompletedPlay");
  c->addChild(kit::modalShade("shade", 0.55));
  auto card = kit::panel("card", kit::PanelSize::Small, "Level complete");
  card->setPos(400, 240);
  c->addChild(card);
  c->setVisible(false);
  return c;
}

}  // namespace kh::pages

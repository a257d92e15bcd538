#include "shell/pages.h"

#include <algorithm>
#include <cmath>

#include "shell/main.h"
#include "ui/kit.h"

namespace kh::pages {

namespace {

// A full-screen page `name` with the backdrop `bg` and the title logo at height `logoY`.
ClipPtr logoPage(const std::string& name, const std::string& bg, double logoY) {
  auto page = kit::group(name);
  page->addChild(kit::picture("bg", bg, kDesignWidth, kDesignHeight));
  page->addChild(kit::at(kit::picture("logo", "title_logo.svg", 520, 160), 140, logoY));
  return page;
}

}  // namespace

ClipPtr spinner(const std::string& name) {
  auto holder = kit::group(name);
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

ClipPtr startPage() {
  auto page = logoPage("startPage", "fade_cover.svg", 70);

  auto loading = std::make_shared<Clip>("LoadingClip", Main::kRestFrame);
  loading->setName("loadingMc");
  loading->setPos(400, 320);
  Clip* l = page->addChild(loading);
  Clip* spin = l->addChild(spinner("spinner"));
  spin->setPos(0, -10);
  l->addChild(kit::box("track", {-150, 56, 300, 10}, 0xff2d3b5e, 5));
  Clip* bar = l->addChild(kit::at(kit::box("bar", {0, 0, 300, 10}, kit::color::amber, 5), -150, 56));
  bar->setScaleX(0);
  l->addChild(kit::label("caption", {-150, 76, 300, 26}, "Loading", 18, kit::color::cream));
  // The bar fills over the frames up to the hand-over.
  l->onEnterFrame("progress", [l, bar] {
    bar->setScaleX(std::min(1.0, static_cast<double>(l->currentFrame()) / Main::kHandOverFrame));
  });
  return page;
}

ClipPtr titlePage() {
  auto page = logoPage("titlePage", "page_bg_title.svg", 10);
  // Above the advert banner's place at the bottom right.
  page->addChild(kit::at(kit::textButton("play_btnm", "Play"), 270, 392));
  page->addChild(kit::at(kit::textButton("more_btn", "More games", kit::ButtonStyle::Secondary), 530, 392));
  return page;
}

ClipPtr netcheck() {
  // A wide card, a little under full size: it covers the start page's logo whole, so no edge of it shows
  // beside the card.
  auto [c, card, body] = kit::dialog("netcheck", kit::PanelSize::Wide, "No connection", 0.7);
  card->setScale(0.85);
  card->addChild(kit::label("message", {body.x + 60, body.y + 40, body.w - 120, 110},
                            "Keyhole needs the internet. Check your connection; the game goes on as soon as the "
                            "network is back.",
                            20, kit::color::outline));
  card->addChild(kit::at(spinner("spinner"), 0, 100, 0.7));
  c->setVisible(false);
  return c;
}

ClipPtr exitDialog() {
  auto c = kit::group("gamesClose_mc", 400, 1200);
  // The shade is part of the dialog, so parking the dialog parks it too.
  c->addChild(kit::at(kit::modalShade("shade", 0.55), -400, -216));
  auto card = kit::panel("card", kit::PanelSize::Dialog, "Leave the game?");
  Rect body = kit::panelBody(kit::PanelSize::Dialog);
  card->addChild(kit::label("message", {body.x + 20, body.y + 14, body.w - 40, 60},
                            "Your progress is kept. Do you want to close Keyhole?", 20, kit::color::outline));
  // Buttons and their words inside the card's body, above its footer band.
  card->addChild(kit::at(kit::iconButton("yes_btn", "btn_yes.svg"), -80, 42, 0.85));
  card->addChild(kit::at(kit::iconButton("no_btn", "btn_no.svg"), 80, 42, 0.85));
  card->addChild(kit::label("yes_txt", {-140, 76, 120, 24}, "Yes", 18, kit::color::outline));
  card->addChild(kit::label("no_txt", {20, 76, 120, 24}, "No", 18, kit::color::outline));
  c->addChild(card);
  return c;
}

ClipPtr alreadyRunning(const std::string& message) {
  auto page = logoPage("alreadyRunning", "fade_cover.svg", 0);
  auto card = kit::panel("card", kit::PanelSize::Dialog, "Already running");
  Rect body = kit::panelBody(kit::PanelSize::Dialog);
  card->addChild(kit::label("message", {body.x + 20, body.y + 14, body.w - 40, 60}, message + " Close this copy.",
                            20, kit::color::outline));
  card->addChild(kit::at(kit::textButton("ok_btn", "Close"), 0, 76, 0.9));
  card->setPos(400, 312);
  page->addChild(card);
  return page;
}

ClipPtr saveNotice() {
  // Between the coin counter at the top left and the buttons at the top right of the pages.
  auto c = kit::group("saveNotice", 466, 6);
  c->addChild(kit::box("strip", {-236, 0, 472, 54}, 0xf01f2a44, 14, kit::color::amber, 2));
  c->addChild(kit::disc("mark", {-224, 13, 28, 28}, kit::color::amber));
  c->addChild(kit::label("bang", {-224, 13, 28, 28}, "!", 20, kit::color::ink));
  c->addChild(kit::label("message", {-188, 4, 414, 46}, "", 13, kit::color::cream, TextArt::Align::Left, false));
  c->setInputEnabled(false);
  c->setVisible(false);
  return c;
}

ClipPtr levelCompleted() {
  ClipPtr c = kit::dialog("levelCompletedPlay", kit::PanelSize::Small, "Level complete").root;
  c->setVisible(false);
  return c;
}

}  // namespace kh::pages

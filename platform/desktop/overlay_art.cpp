#include "platform/desktop/overlay_art.h"

#include "runtime/kit.h"

namespace kh::overlay_art {

namespace {

ClipPtr group(const std::string& name, double x = 0, double y = 0) {
  auto c = std::make_shared<Clip>("Clip");
  c->setName(name);
  c->setPos(x, y);
  return c;
}

ClipPtr shape(const std::string& name, Rect r, Color fill, Color stroke = 0, double strokeWidth = 0,
              double radius = 0) {
  auto c = std::make_shared<Clip>("Shape");
  c->setName(name);
  ShapeArt::Style st;
  st.form = radius > 0 ? ShapeArt::Form::RoundRect : ShapeArt::Form::Rect;
  st.fill = fill;
  st.stroke = stroke;
  st.strokeWidth = strokeWidth;
  st.radius = radius;
  c->setArt(std::make_shared<ShapeArt>(r, st));
  return c;
}

// A text button scaled down to fit two or three in a row on a dialog card.
ClipPtr smallButton(const std::string& name, const std::string& text, kit::ButtonStyle style, double x, double y,
                    double scale = 0.62) {
  auto b = kit::textButton(name, text, style);
  b->setScale(scale);
  b->setPos(x, y);
  return b;
}

}  // namespace

ClipPtr consentForm() {
  auto c = group("consentForm");
  c->addChild(kit::modalShade("shade", 0.6));
  auto card = kit::panel("card", kit::PanelSize::Dialog, "Your privacy");
  card->setPos(400, 240);
  Rect body = kit::panelBody(kit::PanelSize::Dialog);
  card->addChild(kit::label("message", {body.x + 24, body.y + 14, body.w - 48, 110},
                            "Keyhole and its advertising partners would like to use data from this device to show "
                            "adverts that suit you. You can change your choice later.",
                            17, kit::color::outline, TextArt::Align::Center, false));
  card->addChild(smallButton("accept_btn", "Accept", kit::ButtonStyle::Primary, -100, 84, 0.8));
  card->addChild(smallButton("decline_btn", "Decline", kit::ButtonStyle::Secondary, 100, 84, 0.8));
  c->addChild(card);
  return c;
}

ClipPtr rateDialog() {
  auto c = group("rateDialog");
  c->addChild(kit::modalShade("shade", 0.45));
  auto card = kit::panel("card", kit::PanelSize::Dialog, "Enjoying Keyhole?");
  card->setPos(400, 240);
  Rect body = kit::panelBody(kit::PanelSize::Dialog);
  for (int i = 0; i < 5; ++i) {
    auto star = kit::picture("star" + std::to_string(i + 1), "star.svg", 40, 40, true);
    star->setPos(-96 + 48 * i, body.y + 30);
    card->addChild(star);
  }
  card->addChild(kit::label("message", {body.x + 24, body.y + 56, body.w - 48, 60},
                            "If you like the game, please take a moment to rate it in the store. Thank you!", 17,
                            kit::color::outline, TextArt::Align::Center, false));
  card->addChild(smallButton("rate_btn", "Rate now", kit::ButtonStyle::Primary, -142, 92));
  card->addChild(smallButton("later_btn", "Later", kit::ButtonStyle::Secondary, 0, 92));
  card->addChild(smallButton("decline_btn", "No, thanks", kit::ButtonStyle::Secondary, 142, 92));
  c->addChild(card);
  return c;
}

ClipPtr testBanner() {
  constexpr double w = 320, h = 50;
  auto c = group("banner", kDesignWidth - w, kDesignHeight - h);
  c->addChild(shape("face", {0, 0, w, h}, kit::color::ink, kit::color::amber, 2, 8));
  auto coin = kit::picture("coin", "coin.svg", 34, 34);
  coin->setPos(10, 7);
  c->addChild(coin);
  c->addChild(kit::label("title", {52, 5, 200, 22}, "Test banner", 17, kit::color::cream, TextArt::Align::Left));
  c->addChild(kit::label("size", {52, 26, 200, 18}, "320 x 50 \u00b7 test ad network", 12, kit::color::amber,
                         TextArt::Align::Left, false));
  c->addChild(shape("tag", {268, 15, 40, 20}, kit::color::amber, 0, 0, 6));
  c->addChild(kit::label("tag_txt", {268, 16, 40, 18}, "AD", 13, kit::color::ink));
  return c;
}

ClipPtr testAdvert(const std::string& name, bool rewarded) {
  auto c = group(name);
  // Full screen: every press lands on the advert, nothing below reacts.
  c->addChild(kit::modalShade("shade", 0.96));
  auto card = kit::panel("card", kit::PanelSize::Wide, rewarded ? "Rewarded video" : "Interstitial advert");
  card->setPos(400, 240);
  Rect body = kit::panelBody(kit::PanelSize::Wide);
  card->addChild(shape("screen", {body.x + 40, body.y + 16, body.w - 80, 170}, kit::color::night, kit::color::amber,
                       2, 12));
  auto icon = kit::picture("icon", rewarded ? "btn_video.svg" : "btn_store.svg", 72, 72, true);
  icon->setPos(0, body.y + 70);
  card->addChild(icon);
  card->addChild(kit::label("caption", {body.x + 40, body.y + 116, body.w - 80, 30}, "Test advert", 24,
                            kit::color::cream));
  card->addChild(kit::label("network", {body.x + 40, body.y + 148, body.w - 80, 24},
                            "served by the test ad network", 15, kit::color::amber, TextArt::Align::Center, false));
  if (rewarded)
    card->addChild(kit::label("countdown", {body.x + 40, body.y + 200, body.w - 80, 34}, "", 22, kit::color::ink));
  else
    card->addChild(kit::label("hint", {body.x + 40, body.y + 200, body.w - 80, 34}, "Close the advert to go on", 20,
                              kit::color::outline, TextArt::Align::Center, false));
  auto close = kit::iconButton("close_btn", "btn_close.svg");
  close->setPos(290, -170);
  close->setVisible(!rewarded);
  card->addChild(close);
  c->addChild(card);
  return c;
}

}  // namespace kh::overlay_art

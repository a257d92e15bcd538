#include "platform/desktop/overlay_art.h"

#include "runtime/kit.h"

namespace kh::overlay_art {

namespace {

// A text button scaled down to fit two or three in a row on a dialog card.
ClipPtr smallButton(const std::string& name, const std::string& text, kit::ButtonStyle style, double x, double y,
                    double scale = 0.62) {
  return kit::at(kit::textButton(name, text, style), x, y, scale);
}

}  // namespace

ClipPtr consentForm() {
  auto [c, card, body] = kit::dialog("consentForm", kit::PanelSize::Dialog, "Your privacy", 0.6);
  card->addChild(kit::label("message", {body.x + 24, body.y + 14, body.w - 48, 110},
                            "Keyhole and its advertising partners would like to use data from this device to show "
                            "adverts that suit you. You can change your choice later.",
                            17, kit::color::outline, TextArt::Align::Center, false));
  card->addChild(smallButton("accept_btn", "Accept", kit::ButtonStyle::Primary, -100, 84, 0.8));
  card->addChild(smallButton("decline_btn", "Decline", kit::ButtonStyle::Secondary, 100, 84, 0.8));
  return c;
}

ClipPtr rateDialog() {
  auto [c, card, body] = kit::dialog("rateDialog", kit::PanelSize::Dialog, "Enjoying Keyhole?", 0.45);
  for (int i = 0; i < 5; ++i)
    card->addChild(kit::at(kit::picture("star" + std::to_string(i + 1), "star.svg", 40, 40, true), -96 + 48 * i,
                           body.y + 30));
  card->addChild(kit::label("message", {body.x + 24, body.y + 56, body.w - 48, 60},
                            "If you like the game, please take a moment to rate it in the store. Thank you!", 17,
                            kit::color::outline, TextArt::Align::Center, false));
  card->addChild(smallButton("rate_btn", "Rate now", kit::ButtonStyle::Primary, -142, 92));
  card->addChild(smallButton("later_btn", "Later", kit::ButtonStyle::Secondary, 0, 92));
  card->addChild(smallButton("decline_btn", "No, thanks", kit::ButtonStyle::Secondary, 142, 92));
  return c;
}

ClipPtr testBanner() {
  constexpr double w = 320, h = 50;
  auto c = kit::group("banner", kDesignWidth - w, kDesignHeight - h);
  c->addChild(kit::box("face", {0, 0, w, h}, kit::color::ink, 8, kit::color::amber, 2));
  c->addChild(kit::at(kit::picture("coin", "coin.svg", 34, 34), 10, 7));
  c->addChild(kit::label("title", {52, 5, 200, 22}, "Test banner", 17, kit::color::cream, TextArt::Align::Left));
  c->addChild(kit::label("size", {52, 26, 200, 18}, "320 x 50 \u00b7 test ad network", 12, kit::color::amber,
                         TextArt::Align::Left, false));
  c->addChild(kit::box("tag", {268, 15, 40, 20}, kit::color::amber, 6));
  c->addChild(kit::label("tag_txt", {268, 16, 40, 18}, "AD", 13, kit::color::ink));
  return c;
}

ClipPtr testAdvert(const std::string& name, bool rewarded) {
  // Full screen: every press lands on the advert, nothing below reacts.
  auto [c, card, body] =
      kit::dialog(name, kit::PanelSize::Wide, rewarded ? "Rewarded video" : "Interstitial advert", 0.96);
  card->addChild(kit::box("screen", {body.x + 40, body.y + 16, body.w - 80, 170}, kit::color::night, 12,
                          kit::color::amber, 2));
  card->addChild(kit::at(kit::picture("icon", rewarded ? "btn_video.svg" : "btn_store.svg", 72, 72, true), 0,
                         body.y + 70));
  card->addChild(kit::label("caption", {body.x + 40, body.y + 116, body.w - 80, 30}, "Test advert", 24,
                            kit::color::cream));
  card->addChild(kit::label("network", {body.x + 40, body.y + 148, body.w - 80, 24},
                            "served by the test ad network", 15, kit::color::amber, TextArt::Align::Center, false));
  if (rewarded)
    card->addChild(kit::label("countdown", {body.x + 40, body.y + 200, body.w - 80, 34}, "", 22, kit::color::ink));
  else
    card->addChild(kit::label("hint", {body.x + 40, body.y + 200, body.w - 80, 34}, "Close the advert to go on", 20,
                              kit::color::outline, TextArt::Align::Center, false));
  Clip* close = card->addChild(kit::at(kit::iconButton("close_btn", "btn_close.svg"), 290, -170));
  close->setVisible(!rewarded);
  return c;
}

}  // namespace kh::overlay_art

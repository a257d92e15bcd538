/*
 * Builds the clip trees of the consent form, the rating sheet and the house adverts from the
 * shared kit parts. Each builder returns a finished root and wires no presses itself, so calling
 * code has to reach the buttons and changing texts by their child names. Renaming a child
 * therefore breaks whoever looks it up. Names are unique within one tree but not across them:
 * `decline_btn` is in both the consent form and the rating sheet.
 */
#include "platform/desktop/overlay_art.h"

#include "ui/kit.h"
#include "ui/screen_zones.h"

namespace kh::overlay_art {

namespace {

// A text button scaled down to fit two or three in a row on a dialog card.
ClipPtr smallButton(const std::string& name, const std::string& text, kit::ButtonStyle style, double x, double y,
                    double scale = 0.62) {
  // The scale applies to the finished button, so its face and caption shrink together.
  return kit::at(kit::textButton(name, text, style), x, y, scale);
}

}  // namespace

ClipPtr consentForm() {
  auto [c, card, body] = kit::dialog("consentForm", kit::PanelSize::Dialog, "Your privacy", 0.6);
  // The text box is inset 24 on each side, hence the width less 48, which keeps the centred text
  // in the middle of the body.
  card->addChild(kit::label("message", {body.x + 24, body.y + 14, body.w - 48, 110},
                            "Keyhole and its advertising partners would like to use data from this device to show "
                            "adverts that suit you. You can change your choice later under Privacy in the options.",
                            17, kit::color::outline, TextArt::Align::Center, false));
  // Positions are relative to the card, whose origin is its middle across: -100 and 100 put the
  // two answers evenly about it.
  card->addChild(smallButton("accept_btn", "Accept", kit::ButtonStyle::Primary, -100, 84, 0.8));
  card->addChild(smallButton("decline_btn", "Decline", kit::ButtonStyle::Secondary, 100, 84, 0.8));
  return c;
}

ClipPtr rateDialog() {
  // A sheet along the bottom, below where the exit dialog's card ends, with no shade of its own: it shows only
  // over the exit dialog's shade or the level's loading cover, and both dialogs stay whole and in reach.
  auto c = kit::group("rateDialog");
  // The plain pointer stays valid because the group holds the card as its child. Unlike in the
  // consent form, positions on this card are in the group's own coordinates, so the children below
  // repeat its offset of 90, 370.
  Clip* card = c->addChild(kit::box("card", {90, 370, 620, 104}, kit::color::cream, 16, 0xffc99a5b, 3));
  card->addChild(kit::at(kit::picture("star", "star.svg", 30, 30, true), 150, 395));
  card->addChild(kit::label("message", {170, 381, 460, 28}, "Enjoying Keyhole? Please rate it in the store.", 18,
                            kit::color::ink));
  card->addChild(kit::at(kit::picture("star2", "star.svg", 30, 30, true), 650, 395));
  // The row is spaced 130 apart about x = 400, the middle of the card (90 + 620 / 2); the stars at
  // 150 and 650 mirror each other about the same line.
  card->addChild(smallButton("rate_btn", "Rate now", kit::ButtonStyle::Primary, 270, 441, 0.6));
  card->addChild(smallButton("later_btn", "Later", kit::ButtonStyle::Secondary, 400, 441, 0.6));
  card->addChild(smallButton("decline_btn", "No, thanks", kit::ButtonStyle::Secondary, 530, 441, 0.6));
  return c;
}

ClipPtr houseBanner(const std::string& title) {
  constexpr double w = kBannerZone.w, h = kBannerZone.h;
  // The group itself sits at the zone's corner, so everything inside is measured from 0, 0 and
  // follows if the zone moves.
  auto c = kit::group("banner", kBannerZone.x, kBannerZone.y);
  c->addChild(kit::box("face", {0, 0, w, h}, kit::color::ink, 8, kit::color::amber, 2));
  c->addChild(kit::at(kit::picture("icon", "btn_store.svg", 44, 44), 4, 3));
  // The texts start at 52, just past the icon (4 + 44), and end at 258, leaving 8 before the tag
  // at 266.
  c->addChild(kit::label("title", {52, 5, 206, 22}, title, 17, kit::color::cream, TextArt::Align::Left));
  c->addChild(kit::label("line", {52, 26, 206, 18}, "New escape room, free to play", 12, kit::color::amber,
                         TextArt::Align::Left, false));
  c->addChild(kit::box("tag", {266, 15, 44, 20}, kit::color::amber, 6));
  c->addChild(kit::label("tag_txt", {266, 16, 44, 18}, "AD", 13, kit::color::ink));
  // Added last so that it lies over the whole banner, with the same rectangle and corner radius as
  // the face.
  c->addChild(kit::barDimmer({0, 0, w, h}, 8));
  return c;
}

ClipPtr houseAdvert(const std::string& name, bool rewarded, const std::string& title) {
  // Full screen: every press lands on the advert, nothing below reacts.
  auto [c, card, body] = kit::dialog(name, kit::PanelSize::Wide, rewarded ? "Watch and earn" : "Advert", 0.96);
  // This box spans body.y + 16 to body.y + 186. The icon, caption, network line and tag must stay
  // within it; the line at body.y + 200 falls below.
  card->addChild(kit::box("screen", {body.x + 40, body.y + 16, body.w - 80, 170}, kit::color::night, 12,
                          kit::color::amber, 2));
  // The store's bag, not Keyhole's logo: the advert is for another title.
  card->addChild(kit::at(kit::picture("icon", "btn_store.svg", 56, 56, true), 0, body.y + 52));
  card->addChild(kit::label("caption", {body.x + 40, body.y + 96, body.w - 80, 34}, title, 26, kit::color::cream));
  card->addChild(kit::label("network", {body.x + 40, body.y + 134, body.w - 80, 40},
                            "A new escape room from the makers of Keyhole. Free in the store.", 15,
                            kit::color::amber, TextArt::Align::Center, false));
  card->addChild(kit::box("tag", {body.x + 52, body.y + 26, 44, 20}, kit::color::amber, 6));
  card->addChild(kit::label("tag_txt", {body.x + 52, body.y + 27, 44, 18}, "AD", 13, kit::color::ink));
  // The two kinds differ in this child: `countdown` exists only on a rewarded advert and starts
  // empty, `hint` only on a plain one, so a lookup of the other finds nothing.
  if (rewarded)
    card->addChild(kit::label("countdown", {body.x + 40, body.y + 200, body.w - 80, 34}, "", 22, kit::color::ink));
  else
    card->addChild(kit::label("hint", {body.x + 40, body.y + 200, body.w - 80, 34}, "Close the advert to go on", 20,
                              kit::color::outline, TextArt::Align::Center, false));
  Clip* close = card->addChild(kit::closeButton("close_btn", kit::PanelSize::Wide));
  // Built for both kinds but hidden on a rewarded advert, which cannot be closed with it until
  // calling code makes it visible.
  close->setVisible(!rewarded);
  return c;
}

}  // namespace kh::overlay_art

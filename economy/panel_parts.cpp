/*
 * Builds the clips that buy dialogs and offer rows are made of, and switches a dialog between
 * offer and shortage. buyDialog puts both states on the frames of the child `opt`; showOffer later
 * turns to one of them and arms its button. No balance is checked and no coins move here: the
 * caller says whether the price is affordable and what a press runs.
 */
#include "economy/panel_parts.h"

#include "economy/wallet.h"
#include "ui/kit.h"

namespace kh::parts {

namespace {
constexpr Color kRowFace = 0xffe8d8b9;
constexpr Color kRim = 0xffc99a5b;
}  // namespace

ClipPtr buyDialog(const std::string& name, const std::string& title, Wallet& wallet, const std::string& offer,
                  const std::string& okText, const std::string& shortage) {
  // A modal dialog: a shade under the card, the card's face, then its parts, all at the card's centre.
  auto c = kit::group(name, 400, 240);
  // The group stands at (400, 240), so this offset brings the shade back to the parent's (0, 0).
  c->addChild(kit::at(kit::modalShade("shade"), -400, -240));
  c->addChild(kit::panel("face", kit::PanelSize::Dialog, title));
  c->addChild(kit::at(wallet.display("coins"), -80, -70));
  auto opt = std::make_shared<Clip>("Clip", 2);
  opt->setName("opt");
  opt->stop();
  opt->place({.from = 1, .to = 1, .name = "offer", .make = [offer] { return message("offer", offer); }});
  opt->place({.from = 1, .to = 1, .name = "btnok", .make = [okText] { return kit::textButton("btnok", okText); },
              .y = kButtonY});
  opt->place({.from = 2, .to = 2, .name = "short", .make = [shortage] { return message("short", shortage); }});
  opt->place({.from = 2, .to = 2, .name = "btnearn", .make = [] {
                return kit::textButton("btnearn", "Get coins", kit::ButtonStyle::Secondary);
              }, .y = kButtonY});
  c->addChild(opt);
  c->addChild(kit::closeButton("close_bt", kit::PanelSize::Dialog));
  c->setVisible(false);
  return c;
}

// The frame is turned before the button is looked up, because each button is placed on one frame
// only. The handler keeps its own copy of `run`, so callers may pass temporary actions.
void showOffer(Clip* dialog, bool affordable, const BuyAction& buy, const BuyAction& earn) {
  Clip* opt = dialog ? dialog->child("opt") : nullptr;
  if (!opt) return;
  opt->gotoAndStop(affordable ? 1 : 2);
  const BuyAction& action = affordable ? buy : earn;
  if (Clip* button = opt->child(affordable ? "btnok" : "btnearn"))
    button->on(PointerEv::Press, action.key, [run = action.run](PointerEvent&) { run(); });
}

ClipPtr message(const std::string& name, const std::string& text) {
  return kit::label(name, {-200, -16, 400, 60}, text, 19, kit::color::outline, TextArt::Align::Center, false);
}

ClipPtr rowFace(const std::string& name, const RowLook& look) {
  auto row = kit::box(name, {0, 0, 290, 62}, kRowFace, 14, kRim, 2);
  row->addChild(kit::at(kit::picture("icon", look.icon, 40, 40), 8, 11));
  // Without a reward on the right the texts take the whole row.
  double w = look.right == RowLook::Right::None ? 226 : 172;
  // Both texts start at x 54: 172 wide they end at 226, where the badge begins, and 226 wide they
  // end at 280, inside the 290 card.
  row->addChild(kit::label("title", {54, 9, w, 22}, look.title, 15, kit::color::ink, TextArt::Align::Left));
  row->addChild(kit::label("line", {54, 33, w, 20}, look.line, 13, kit::color::outline, TextArt::Align::Left, false));
  if (look.right == RowLook::Right::Check) {
    row->addChild(kit::at(kit::picture("check", "check_badge.svg", 36, 36), 240, 13));
  } else if (look.right == RowLook::Right::Reward) {
    row->addChild(kit::at(kit::picture("coin", "coin.svg", 26, 26), 238, 7));
    row->addChild(kit::label("badge", {226, 35, 50, 20}, look.badge, 14, kit::color::ink));
  }
  return row;
}

}  // namespace kh::parts

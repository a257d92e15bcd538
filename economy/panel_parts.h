// Parts the help and earn panels share, in the house style: the buy dialog with its coin display and two-frame
// `opt`, message texts, offer rows and close controls.
#pragma once

#include <functional>
#include <string>

#include "runtime/clip.h"

namespace kh {
class Wallet;
}

namespace kh::parts {

// Where a buy dialog's action button sits, in the dialog's coordinates.
inline constexpr double kButtonY = 80;

// A dialog card centred on (400, 240) with the wallet's balance display, `close_bt` and the two-frame `opt`:
// frame 1 the offer with `btnok` (labelled `okText`), frame 2 the shortage with `btnearn`. Hidden at first.
ClipPtr buyDialog(const std::string& name, const std::string& title, Wallet& wallet, const std::string& offer,
                  const std::string& okText, const std::string& shortage);
// A press handler for one of a buy dialog's buttons, armed under `key`.
struct BuyAction {
  std::string key;
  std::function<void()> run;
};
// Turns the buy dialog's `opt` to the offer with `btnok` running `buy` when `affordable`, else to the shortage with
// `btnearn` running `earn`.
void showOffer(Clip* dialog, bool affordable, const BuyAction& buy, const BuyAction& earn);
// Body text of a dialog card, above its action button.
ClipPtr message(const std::string& name, const std::string& text);

// One row of the earn panel, 290 x 62 from its top-left: a card with an icon, a title and a line below.
struct RowLook {
  std::string icon;   // art kit file
  std::string title;
  std::string line;
  enum class Right { Reward, Check, None };
  Right right = Right::Reward;
  std::string badge;  // the reward's text ("+10") beside a coin
};
// The row's face as one clip named `name`; every part inside it passes presses up to it.
ClipPtr rowFace(const std::string& name, const RowLook& look);

}  // namespace kh::parts

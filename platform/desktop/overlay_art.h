// The desktop services' own screens, drawn in the house style on the stage's overlay: the consent form, the
// rating dialog, and the house adverts (banner and full screen) for the maker's other titles. Each builder returns the clip with its
// controls named, so the service arms them and a driver can tap them.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace kh::overlay_art {

// "consentForm": a modal card with `accept_btn` and `decline_btn`.
ClipPtr consentForm();
// "rateDialog": a sheet along the bottom with `rate_btn`, `later_btn` and `decline_btn`, below the exit dialog.
ClipPtr rateDialog();
// "banner": a 320 x 50 house advert for `title`, marked as an advert, placed at the bottom right of the design
// area; its title text is `title` and it ends with a bar dimmer.
ClipPtr houseBanner(const std::string& title);
// "interstitial" or "rewarded": a full-screen house advert for `title`, marked as an advert, with `close_btn`
// (hidden on a rewarded one until it has rewarded) and, on a rewarded one, the countdown text `countdown`.
ClipPtr houseAdvert(const std::string& name, bool rewarded, const std::string& title);

}  // namespace kh::overlay_art

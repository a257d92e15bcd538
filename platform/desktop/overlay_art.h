// The desktop services' own screens, drawn in the house style on the stage's overlay: the consent form, the
// rating dialog, the test banner and the full-screen test adverts. Each builder returns the clip with its
// controls named, so the service arms them and a driver can tap them.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace kh::overlay_art {

// "consentForm": a modal card with `accept_btn` and `decline_btn`.
ClipPtr consentForm();
// "rateDialog": a modal card over `shade` (a tap there is a cancel) with `rate_btn`, `later_btn` and `decline_btn`.
ClipPtr rateDialog();
// "banner": a labelled 320 x 50 test banner, placed at the bottom right of the design area.
ClipPtr testBanner();
// "interstitial" or "rewarded": a full-screen labelled test advert with `close_btn` (hidden on a rewarded one
// until it has rewarded) and, on a rewarded one, the countdown text `countdown`.
ClipPtr testAdvert(const std::string& name, bool rewarded);

}  // namespace kh::overlay_art

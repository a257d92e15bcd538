/*
 * Builds the publishing values once, on the first call, and hands every caller the same constant
 * object. C++ makes the initialisation of a local static thread-safe, and the object lasts until
 * the program ends, so a caller may keep the reference.
 */
#include "services/publishing.h"

namespace kh {

const Publishing& publishing() {
  static const Publishing s = [] {
    Publishing v;
    v.gameTitle = "Keyhole";
    v.bannerUnit = "ca-app-pub-3940256099942544/6300978111";
    v.interstitialUnit = "ca-app-pub-3940256099942544/1033173712";
    v.rewardedUnit = "ca-app-pub-3940256099942544/5224354917";
    v.storeAppId = "com.keyhole.escape";
    v.probeUrl = "http://example.com/";
    v.developerPage = "https://play.google.com/store/apps/dev?id=7315402866145093112";
    // The two arrays pair by index: titles[2], "Greenhouse", goes with moreGamesPages[2], so
    // reorder both together.
    const char* titles[4] = {"Lighthouse", "Clock Tower", "Greenhouse", "Observatory"};
    for (int i = 0; i < 4; ++i) v.otherTitles[i] = titles[i];
    v.moreGamesPages[0] = "https://play.google.com/store/apps/details?id=com.keyhole.lighthouse";
    v.moreGamesPages[1] = "https://play.google.com/store/apps/details?id=com.keyhole.clocktower";
    v.moreGamesPages[2] = "https://play.google.com/store/apps/details?id=com.keyhole.greenhouse";
    v.moreGamesPages[3] = "https://play.google.com/store/apps/details?id=com.keyhole.observatory";
    return v;
  }();
  return s;
}

}  // namespace kh

// How the game is published, in one place: its title, its advert units, its identifier in the store, the
// reachability probe's address and the maker's pages. There is no configuration file; these values are the
// game's own (the player's settings are the level's settings page and the options panel).
#pragma once

#include <string>
#include <vector>

namespace kh {

struct Publishing {
  // The game's own name, which its house adverts never promote.
  std::string gameTitle;
  // AdMob ad unit identifiers.
  std::string bannerUnit, interstitialUnit, rewardedUnit;
  // The game's identifier in the store, for the rating prompt.
  std::string storeAppId;
  // The reachability probe: the home page of a well-known web site over plain HTTP.
  std::string probeUrl;
  // The maker's developer page in the store.
  std::string developerPage;
  // Four other titles of the maker, and their store pages; the more-games panel lists them and the house
  // adverts show them.
  std::string otherTitles[4];
  std::string moreGamesPages[4];
};

const Publishing& publishing();

}  // namespace kh

/*
 * Builds a JSON object from the layout constants and prints it by hand, one key per line, so equal
 * constants give equal text.
 */
#include "level_engine/screen_layout.h"

#include <nlohmann/json.hpp>

#include "level_engine/furniture.h"
#include "runtime/geometry.h"
#include "ui/screen_zones.h"

namespace kh {

std::string screenLayout() {
  auto box = [](const Rect& r) {
    // The casts drop any fraction, so 12.7 prints as 12.
    return nlohmann::json::array({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)});
  };
  nlohmann::json out = {{"design", {static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight)}},
                        {"column", static_cast<int>(kColumnX)},
                        {"optionBar", box(kOptionBarZone)},
                        {"banner", box(kBannerZone)}};
  std::string text = "{\n";
  bool first = true;
  // The object keeps its keys sorted, so `banner` comes out first whatever the order above.
  for (auto& [key, value] : out.items()) {
    text += std::string(first ? "" : ",\n") + " \"" + key + "\": " + value.dump();
    first = false;
  }
  return text + "\n}\n";
}

}  // namespace kh

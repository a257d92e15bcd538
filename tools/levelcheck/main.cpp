// levelcheck FILE...: checks level documents (references, then that nothing to tap or read lies under the
// option bar or the banner) and prints each fault with its place; exit 1 on any fault.
// levelcheck --frame-map: prints the game clip's frame map as the tables of docs/levels.md.
#include <iostream>
#include <string>

#include "level_engine/frame_map.h"

#include "level_engine/level_check.h"
#include "level_engine/level_kinds.h"
#if __has_include("widgets/widget_kinds.h")
#include "widgets/widget_kinds.h"
#define KEYHOLE_HAS_WIDGETS 1
#endif

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: levelcheck LEVEL.json... | levelcheck --frame-map\n";
    return 2;
  }
  if (argc == 2 && std::string(argv[1]) == "--frame-map") {
    std::cout << kh::frameMapTable();
    return 0;
  }
  kh::KindRegistry kinds;
  kh::registerEngineKinds(kinds);
#ifdef KEYHOLE_HAS_WIDGETS
  kh::registerWidgetKinds(kinds);
#endif
  int rc = 0;
  for (int i = 1; i < argc; ++i) {
    auto faults = kh::checkLevelFile(argv[i], kinds);
    // The layout is checked once the references hold.
    if (faults.empty()) faults = kh::checkBarZonesFile(argv[i], kinds);
    for (auto& f : faults) std::cout << argv[i] << ": " << f << "\n";
    if (!faults.empty()) rc = 1;
    else std::cout << argv[i] << ": ok\n";
  }
  return rc;
}

#include "runtime/data_root.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace kh {

namespace fs = std::filesystem;

namespace {

bool holdsData(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "art" / "kit", ec) && fs::is_directory(dir / "levels", ec);
}

// The source folder a build tree's marker names, or "" when there is no readable marker.
std::string markedSource(const fs::path& marker) {
  std::ifstream in(marker);
  std::string line;
  if (!in || !std::getline(in, line)) return "";
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

DataRoot findDataRoot(const fs::path& exe, const char* env) {
  DataRoot d;
  const fs::path dir = exe.parent_path();
  const fs::path installed = dir.parent_path() / "share" / "keyhole";
  const fs::path marker = dir / kBuildTreeMarker;
  const std::string source = markedSource(marker);
  std::vector<std::string> looked;

  // What the build makes sits beside the binary in a build tree, with the rest when installed.
  d.generated = (dir / "assets").string();
  if (holdsData(installed)) {
    d.root = d.generated = installed.string();
    d.found = true;
  } else if (!source.empty() && holdsData(source)) {
    d.root = source;
    d.found = true;
  } else {
    looked.push_back(installed.string() + " (beside the game, " + exe.string() + ")");
    looked.push_back(source.empty() ? marker.string() + " (no build tree marker there)"
                                    : source + " (the build tree " + marker.string() + " names)");
  }

  if (env && *env) {
    const fs::path given = env;
    std::error_code ec;
    d.found = holdsData(given);
    d.root = given.string();
    // A folder laid out as installed holds the made files too; one like the source tree leaves them where found.
    if (fs::is_directory(given / "sounds", ec) || fs::is_directory(given / "walkthroughs", ec))
      d.generated = given.string();
    looked = {given.string() + " (KEYHOLE_ASSETS)"};
  }
  if (!d.found) {
    d.problem = "keyhole: cannot find the game's data (the folders art/kit and levels); looked in:\n";
    for (const std::string& place : looked) d.problem += "  " + place + "\n";
    d.problem += "Set KEYHOLE_ASSETS to the folder that holds them (PREFIX/share/keyhole when installed).\n";
    if (d.root.empty()) d.root = installed.string();
  }
  return d;
}

const DataRoot& dataRoot() {
  static const DataRoot d = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::current_path(ec) / "keyhole";
    return findDataRoot(exe, std::getenv("KEYHOLE_ASSETS"));
  }();
  return d;
}

}  // namespace kh

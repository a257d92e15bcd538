// keyhole-soundgen OUTDIR [NAME=MUSIC.json | NAME=OTHER]...: synthesises every effect of the game into
// OUTDIR/<name>.wav, and each loop a music description gives (NAME=OTHER writes loop OTHER once more as NAME).
#include <filesystem>
#include <iostream>

#include "tools/soundgen/catalog.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: keyhole-soundgen OUTDIR [NAME=MUSIC.json | NAME=OTHER]...\n";
    return 2;
  }
  std::vector<kh::soundgen::LoopRequest> loops;
  for (int i = 2; i < argc; ++i) {
    std::string error;
    auto r = kh::soundgen::parseLoopRequest(argv[i], error);
    if (!r) {
      std::cerr << "keyhole-soundgen: " << error << "\n";
      return 2;
    }
    loops.push_back(*r);
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  if (ec) {
    std::cerr << "keyhole-soundgen: cannot create " << argv[1] << ": " << ec.message() << "\n";
    return 1;
  }
  auto faults = kh::soundgen::writeSounds(argv[1], loops);
  for (const auto& f : faults) std::cerr << "keyhole-soundgen: " << f << "\n";
  return faults.empty() ? 0 : 1;
}

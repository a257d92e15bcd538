// keyhole-soundgen OUTDIR: synthesises every effect and music loop of the game into OUTDIR/<name>.wav.
#include <filesystem>
#include <iostream>

#include "tools/soundgen/catalog.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: keyhole-soundgen OUTDIR\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  if (ec) {
    std::cerr << "keyhole-soundgen: cannot create " << argv[1] << ": " << ec.message() << "\n";
    return 1;
  }
  auto failed = kh::soundgen::writeAllSounds(argv[1]);
  for (const auto& name : failed) std::cerr << "keyhole-soundgen: cannot write " << name << ".wav\n";
  return failed.empty() ? 0 : 1;
}

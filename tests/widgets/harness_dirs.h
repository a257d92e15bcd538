// A fresh store folder per test, per process (builds running side by side do not share one), removed at exit.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kh {

inline std::filesystem::path freshDir(const std::string& name) {
  struct Made {
    std::vector<std::filesystem::path> dirs;
    ~Made() {
      std::error_code ec;
      for (auto& d : dirs) std::filesystem::remove_all(d, ec);
    }
  };
  static Made made;
  auto d = std::filesystem::temp_directory_path() / ("keyhole-widgets-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(d);
  made.dirs.push_back(d);
  return d;
}

}  // namespace kh

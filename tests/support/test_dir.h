// An empty folder for the running test, named for it and this process so tests and builds running side by side
// never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kh {

inline std::filesystem::path freshTestDir(const std::string& tag) {
  auto dir = std::filesystem::path(testing::TempDir()) /
             ("kh-" + tag + "-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace kh

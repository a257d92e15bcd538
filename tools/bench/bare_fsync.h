// The baseline the store's commits are measured against: a bare write + fsync of the same number of bytes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kh {

// Median of 31 bare writes + fsyncs of `bytes` bytes into a file in `dir`, in ns; 0 when the file cannot be written.
inline double bareWriteFsyncNs(std::size_t bytes, const std::filesystem::path& dir) {
  std::string data(std::max<std::size_t>(bytes, 1), 'k');
  int fd = ::open((dir / "bare-baseline.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 0;
  std::vector<double> runs;
  for (int i = 0; i < 31; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    if (pwrite(fd, data.data(), data.size(), 0) < 0 || fsync(fd) != 0) break;
    runs.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
  }
  close(fd);
  if (runs.empty()) return 0;
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2];
}

}  // namespace kh

// One game per data folder: an advisory kernel lock (flock) on the file `keyhole.lock` in the folder, held while
// the game runs. The kernel drops it when the process ends, however it ends, so a killed game leaves none behind.
#pragma once

#include <filesystem>
#include <string>

namespace kh {

class DataLock {
 public:
  enum class State {
    Held,           // this game holds the folder
    HeldElsewhere,  // another game holds it
    Unavailable,    // no lock file could be opened (the folder cannot be used); nothing is held
  };
  explicit DataLock(const std::filesystem::path& folder);
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  State state() const { return state_; }
  // Why the lock is unavailable.
  const std::string& error() const { return error_; }

  static constexpr const char* kFileName = "keyhole.lock";

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string error_;
};

}  // namespace kh

// The platform services of the windowed game: web addresses through the desktop's browser, the exit request
// the loop honours after the current turn, the per-user data folder, the idle threshold and today's date, and
// local files (walkthrough videos) through the desktop's own opener.
// Cannot: open addresses other than http/https (logged and refused); open a video where the desktop names no
// program for videos. Depends on SDL2 (SDL_OpenURL) and, for files, the desktop's xdg-mime and xdg-open.
#pragma once

#include <string>

#include "runtime/services.h"

namespace kh {

class SdlPlatform : public Platform {
 public:
  static constexpr int kDefaultIdleMs = 5 * 60 * 1000;

  // `fixedToday` 1..31 stands in for the real day of the month (0: the real date).
  SdlPlatform(std::string dataDir, LogFn log, int fixedToday = 0)
      : dataDir_(std::move(dataDir)), log_(std::move(log)), fixedToday_(fixedToday) {}
  void openUrl(const std::string& url) override;
  // A file that is there, and a program the desktop names for videos (xdg-mime).
  bool canOpenFile(const std::string& path) const override;
  bool openFile(const std::string& path) override;
  void exit() override { exitRequested_ = true; }
  std::string dataDir() const override { return dataDir_; }
  void setIdleThreshold(int ms) override { idleThresholdMs_ = ms; }
  int today() const override;

  bool exitRequested() const { return exitRequested_; }
  int idleThreshold() const { return idleThresholdMs_; }

 private:
  std::string dataDir_;
  LogFn log_;
  bool exitRequested_ = false;
  int idleThresholdMs_ = kDefaultIdleMs;
  int fixedToday_;
};

// Whether a text is an http or https address that may go to the browser.
bool isWebAddress(const std::string& url);
// The file:// address of an absolute path, with every byte outside the unreserved set and "/" percent-encoded.
std::string fileAddress(const std::string& absolutePath);

}  // namespace kh

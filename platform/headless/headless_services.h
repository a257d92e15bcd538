// Headless backend services: sound that only records what was played, and a platform that records the web
// addresses opened and the exit request. No device, no window, no wall clock: runs are deterministic.
#pragma once

#include <string>
#include <vector>

#include "runtime/services.h"

namespace kh {

class RecordingSound : public Sound {
 public:
  void play(const std::string& name) override { sounds.push_back(name); }
  int startMusic(const std::string& name, int offsetMs, int loops) override;
  void stopChannel(int channel) override;
  bool musicPlaying() const override { return !channels_.empty(); }
  void stopAll() override;
  void setSoundFolder(const std::string& folder) override { folder_ = folder; }
  void setMusicMuted(bool muted) override {
    if (muted == musicMuted) return;
    musicMuted = muted;
    music.push_back(muted ? "mute" : "unmute");
  }
  bool musicMuted = false;

  std::vector<std::string> sounds;  // effects played since the last take
  std::vector<std::string> music;   // "start NAME", "stop NAME"

 private:
  struct Channel {
    int id;
    std::string name;
  };
  std::vector<Channel> channels_;
  int nextChannel_ = 1;
  std::string folder_;
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform(std::string dataDir, int today) : dataDir_(std::move(dataDir)), today_(today) {}
  void openUrl(const std::string& url) override { urls.push_back(url); }
  // A file opens when it is there; it is recorded among the addresses as "file:" and its name.
  bool canOpenFile(const std::string& path) const override;
  bool openFile(const std::string& path) override;
  void exit() override { exitRequested = true; }
  std::string dataDir() const override { return dataDir_; }
  void setIdleThreshold(int ms) override { idleThreshold = ms; }
  int today() const override { return today_; }

  std::vector<std::string> urls;
  bool exitRequested = false;
  int idleThreshold = 0;

 private:
  std::string dataDir_;
  int today_;
};

}  // namespace kh

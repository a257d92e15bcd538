// The platform services the game reaches through interfaces only: sound, the outside world, and the debug log.
// Each backend (window, headless) supplies its own forms.
#pragma once

#include <functional>
#include <string>

namespace kh {

// Named sounds of the loaded level, and its music loop on a channel of its own.
class Sound {
 public:
  virtual ~Sound() = default;
  // Plays a named effect once; an unknown name is logged and ignored.
  virtual void play(const std::string& name) = 0;
  // Starts a named music loop at an offset (ms) for `loops` repetitions (0 or less: forever); returns a channel id.
  virtual int startMusic(const std::string& name, int offsetMs, int loops) = 0;
  virtual void stopChannel(int channel) = 0;
  virtual bool musicPlaying() const = 0;
  // Stops every effect and every music channel.
  virtual void stopAll() = 0;
  // Silences the music (loops keep their place and go on unheard) or lets it be heard again; effects play on.
  virtual void setMusicMuted(bool muted) = 0;
  // Folder holding the named sounds as <name>.wav; set by the level host when a level loads.
  virtual void setSoundFolder(const std::string& folder) = 0;
};

// The outside world as the game sees it.
class Platform {
 public:
  virtual ~Platform() = default;
  // Opens a web address in the external browser, in a new window.
  virtual void openUrl(const std::string& url) = 0;
  // Whether a local file (a walkthrough video) can be opened with the system's handler: it is there and a
  // handler is there to take it.
  virtual bool canOpenFile(const std::string& path) const = 0;
  // Opens a local file with the system's handler; false when it could not be handed over.
  virtual bool openFile(const std::string& path) = 0;
  // Ends the application after the current event.
  virtual void exit() = 0;
  // The per-user data folder that holds the stores.
  virtual std::string dataDir() const = 0;
  // Time without input after which the user counts as idle.
  virtual void setIdleThreshold(int ms) = 0;
  // Today's day of the month, read once by the shell at construction.
  virtual int today() const = 0;
};

// What a stage offers when its backend gives no sound: nothing is heard, no music plays.
class NullSound : public Sound {
 public:
  void play(const std::string&) override {}
  int startMusic(const std::string&, int, int) override { return 0; }
  void stopChannel(int) override {}
  bool musicPlaying() const override { return false; }
  void stopAll() override {}
  void setMusicMuted(bool) override {}
  void setSoundFolder(const std::string&) override {}
};

// What a stage offers when its backend gives no outside world: nothing opens (said in the log) or ends, no data
// folder, and the day the game takes when none is given.
class NullPlatform : public Platform {
 public:
  static constexpr int kDefaultDay = 15;
  explicit NullPlatform(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
  void openUrl(const std::string& url) override {
    if (log_) log_("no platform to open " + url);
  }
  bool canOpenFile(const std::string&) const override { return false; }
  bool openFile(const std::string& path) override {
    if (log_) log_("no platform to open " + path);
    return false;
  }
  void exit() override {}
  std::string dataDir() const override { return {}; }
  void setIdleThreshold(int) override {}
  int today() const override { return kDefaultDay; }

 private:
  std::function<void(const std::string&)> log_;
};

// The debug log: plain text lines without levels.
using LogFn = std::function<void(const std::string&)>;

}  // namespace kh

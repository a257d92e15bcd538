// Sound for the windowed game, through SDL2_mixer.
// For: the level's named effects (<folder>/<name>.wav, loaded on first use and kept) on free mixer channels,
// and music loops that this class mixes into the mixer's music stream itself, so a loop starts at any offset
// and wraps to its start without a gap.
// Cannot: play anything but WAV, set volumes (music is heard or muted) or report positions; effects past 16 at once are dropped.
// Without an audio device (headless machines, CI) it logs one line and every call is a silent no-op.
// Depends on: SDL2's audio subsystem and SDL2_mixer, both opened and closed here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "runtime/services.h"

struct Mix_Chunk;

namespace kh {

class SdlSound : public Sound {
 public:
  explicit SdlSound(LogFn log);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void play(const std::string& name) override;
  // Starts at offsetMs (wrapped into the loop); `loops` counts passes through the loop's end, 0 or less:
  // forever.
  int startMusic(const std::string& name, int offsetMs, int loops) override;
  void stopChannel(int channel) override;
  bool musicPlaying() const override;
  void stopAll() override;
  void setSoundFolder(const std::string& folder) override;
  void setMusicMuted(bool muted) override;

  // False when no audio device could be opened: every call is then a silent no-op.
  bool hasDevice() const { return open_; }

 private:
  struct MusicVoice {
    int channel;
    const Mix_Chunk* chunk;
    std::size_t pos;  // bytes into the chunk
    int passesLeft;   // passes through the end still to play; negative: forever
  };

  static void mixMusicHook(void* self, std::uint8_t* stream, int len);
  void mixMusic(std::int16_t* out, std::size_t samples);
  Mix_Chunk* chunk(const std::string& name);
  bool chunkInUse(const Mix_Chunk* chunk) const;

  LogFn log_;
  bool open_ = false;
  bool musicReady_ = false;
  int frequency_ = 44100;
  std::size_t frameBytes_ = 4;
  std::string folder_;
  std::map<std::string, Mix_Chunk*> chunks_;  // by file path
  std::set<std::string> missing_;             // paths already logged as unloadable
  mutable std::mutex musicMutex_;             // guards voices_ against the audio thread
  std::vector<MusicVoice> voices_;
  bool musicMuted_ = false;  // guarded by musicMutex_
  int nextChannel_ = 1;
};

}  // namespace kh

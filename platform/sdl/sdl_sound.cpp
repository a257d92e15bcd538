/*
 * Plays effects on SDL_mixer's channels and mixes music itself in a hook that runs on the audio
 * thread. Both draw on one cache of loaded chunks keyed by path; the cache owns the chunks and a
 * music voice only points into it, so a chunk must outlive its voices. The voices and the mute
 * flag are shared with the audio thread and are touched under musicMutex_. Without an audio device
 * open_ stays false and play and startMusic do nothing.
 */
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <limits>

namespace kh {
namespace {

constexpr int kEffectChannels = 16;

}  // namespace

SdlSound::SdlSound(LogFn log) : log_(std::move(log)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_(std::string("sound: no audio device (") + SDL_GetError() + "), playing silently");
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log_(std::string("sound: no audio device (") + Mix_GetError() + "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kEffectChannels);
  Uint16 format = 0;
  int channels = 0;
  // Asks what was really opened; the offset and frame arithmetic below relies on these values.
  Mix_QuerySpec(&frequency_, &format, &channels);
  // Two bytes for each 16-bit sample: a stereo frame is 4 bytes.
  frameBytes_ = static_cast<std::size_t>(channels) * 2;
  // Music is mixed here sample by sample, which needs the 16-bit format the mixer was asked for.
  musicReady_ = format == AUDIO_S16SYS && channels > 0;
  if (musicReady_) {
    Mix_HookMusic(&SdlSound::mixMusicHook, this);
  } else {
    log_("sound: the audio device is not 16-bit, music is off");
  }
}

SdlSound::~SdlSound() {
  if (!open_) return;
  // The hook goes first, so the audio thread no longer reads the voices when their chunks are
  // freed.
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::setSoundFolder(const std::string& folder) {
  if (folder == folder_) return;
  folder_ = folder;
  if (!open_) return;
  // Effects of the old folder go; a music loop still playing from it keeps its data until a later change.
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    // chunkInUse has released musicMutex_ by the time Mix_FreeChunk takes the mixer's own audio
    // lock.
    if (chunkInUse(it->second)) {
      ++it;
    } else {
      Mix_FreeChunk(it->second);
      it = chunks_.erase(it);
    }
  }
}

Mix_Chunk* SdlSound::chunk(const std::string& name) {
  std::string path = folder_.empty() ? name + ".wav" : folder_ + "/" + name + ".wav";
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  // A path that failed once is not tried again, so it is logged a single time.
  if (missing_.count(path)) return nullptr;
  Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
  if (!loaded) {
    missing_.insert(path);
    log_("sound: unknown sound " + name + " (" + path + ": " + Mix_GetError() + ")");
    return nullptr;
  }
  chunks_.emplace(path, loaded);
  return loaded;
}

bool SdlSound::chunkInUse(const Mix_Chunk* c) const {
  std::lock_guard lock(musicMutex_);
  return std::any_of(voices_.begin(), voices_.end(), [c](const MusicVoice& v) { return v.chunk == c; });
}

void SdlSound::play(const std::string& name) {
  if (!open_) return;
  if (Mix_Chunk* c = chunk(name)) Mix_PlayChannel(-1, c, 0);
}

int SdlSound::startMusic(const std::string& name, int offsetMs, int loops) {
  if (!open_ || !musicReady_) return -1;
  Mix_Chunk* c = chunk(name);
  // A chunk shorter than one frame would make the modulo below divide by zero.
  if (!c || c->alen < frameBytes_) return -1;
  std::size_t frames = c->alen / frameBytes_;
  auto offsetFrames =
      static_cast<std::size_t>(std::max(0, offsetMs)) * static_cast<std::size_t>(frequency_) / 1000;
  std::lock_guard lock(musicMutex_);
  int channel = nextChannel_++;
  // An offset past the end wraps round: 2500 ms at 44100 Hz is frame 110250, which in a clip of
  // 44100 frames is frame 22050, or byte 88200 in stereo. Zero or negative loops become -1, which
  // plays until stopped.
  voices_.push_back(MusicVoice{channel, c, (offsetFrames % frames) * frameBytes_, loops <= 0 ? -1 : loops});
  return channel;
}

void SdlSound::stopChannel(int channel) {
  std::lock_guard lock(musicMutex_);
  std::erase_if(voices_, [channel](const MusicVoice& v) { return v.channel == channel; });
}

bool SdlSound::musicPlaying() const {
  std::lock_guard lock(musicMutex_);
  return !voices_.empty();
}

void SdlSound::stopAll() {
  // Halted before musicMutex_ is taken: the audio thread holds the mixer's lock when the hook asks
  // for musicMutex_, so taking them here in the opposite order could deadlock.
  if (open_) Mix_HaltChannel(-1);
  std::lock_guard lock(musicMutex_);
  voices_.clear();
}

void SdlSound::mixMusicHook(void* self, std::uint8_t* stream, int len) {
  static_cast<SdlSound*>(self)->mixMusic(reinterpret_cast<std::int16_t*>(stream),
                                         static_cast<std::size_t>(len) / 2);
}

void SdlSound::setMusicMuted(bool muted) {
  std::lock_guard lock(musicMutex_);
  musicMuted_ = muted;
}

void SdlSound::mixMusic(std::int16_t* out, std::size_t samples) {
  std::lock_guard lock(musicMutex_);
  for (MusicVoice& v : voices_) {
    const auto* data = reinterpret_cast<const std::int16_t*>(v.chunk->abuf);
    std::size_t total = v.chunk->alen / 2;
    std::size_t at = v.pos / 2;
    for (std::size_t i = 0; i < samples && v.passesLeft != 0; ++i) {
      // Muted music adds silence but its position still advances, so unmuting picks up where the
      // music would have been. The sum is made in int and clamped: 30000 plus 10000 gives 32767
      // instead of wrapping to a negative sample.
      int mixed = out[i] + (musicMuted_ ? 0 : data[at]);
      out[i] = static_cast<std::int16_t>(std::clamp<int>(mixed, std::numeric_limits<std::int16_t>::min(),
                                                         std::numeric_limits<std::int16_t>::max()));
      if (++at >= total) {
        at = 0;
        // Counts down only from a positive number, so -1 never reaches the 0 that ends a voice.
        if (v.passesLeft > 0) --v.passesLeft;
      }
    }
    v.pos = at * 2;
  }
  // Finished voices are dropped here, after which musicPlaying no longer counts them and their
  // chunks may be freed.
  std::erase_if(voices_, [](const MusicVoice& v) { return v.passesLeft == 0; });
}

}  // namespace kh

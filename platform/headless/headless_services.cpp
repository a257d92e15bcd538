#include "platform/headless/headless_services.h"

#include <algorithm>

namespace kh {

int RecordingSound::startMusic(const std::string& name, int offsetMs, int loops) {
  int id = nextChannel_++;
  channels_.push_back({id, name});
  music.push_back("start " + name + " at " + std::to_string(offsetMs) + " x" + std::to_string(loops));
  return id;
}

void RecordingSound::stopChannel(int channel) {
  auto it = std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channel; });
  if (it == channels_.end()) return;
  music.push_back("stop " + it->name);
  channels_.erase(it);
}

void RecordingSound::stopAll() {
  for (auto& c : channels_) music.push_back("stop " + c.name);
  channels_.clear();
}

}  // namespace kh

/*
 * Turns sound and file requests into text records that can be compared between runs. Music stays
 * in the channel list until it is stopped, since the loop count is only written down and no clip
 * ends by itself.
 */
#include "platform/headless/headless_services.h"

#include <filesystem>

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
  // An unknown or already stopped channel leaves no record.
  if (it == channels_.end()) return;
  music.push_back("stop " + it->name);
  channels_.erase(it);
}

void RecordingSound::stopAll() {
  for (auto& c : channels_) music.push_back("stop " + c.name);
  channels_.clear();
}

bool HeadlessPlatform::canOpenFile(const std::string& path) const {
  std::error_code ec;
  // The error_code overload makes a failed lookup count as false instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool HeadlessPlatform::openFile(const std::string& path) {
  if (!canOpenFile(path)) return false;
  // Only the file name is recorded, so the output does not depend on the folder.
  urls.push_back("file:" + std::filesystem::path(path).filename().string());
  return true;
}

}  // namespace kh

// RIFF/WAVE encoding: 16-bit PCM at 44.1 kHz, one or two channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/signal.h"

namespace kh::soundgen {

std::vector<std::uint8_t> encodeWav(const Audio& audio);
// Writes the bytes to `path`; false if the file cannot be written.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace kh::soundgen

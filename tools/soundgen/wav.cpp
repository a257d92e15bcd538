/*
 * Builds a complete 16-bit PCM WAVE file in memory from float channels and, as a separate step,
 * writes a byte buffer to disk. The small append helpers all push onto one vector, low byte first,
 * so the order of the calls is the layout of the header. Encoding touches no file, and writing
 * knows nothing of the format.
 */
#include "tools/soundgen/wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace kh::soundgen {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Audio& audio) {
  auto channels = static_cast<std::uint32_t>(audio.channels.size());
  auto frames = static_cast<std::uint32_t>(audio.frames());
  std::uint32_t dataBytes = frames * channels * 2;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 gives 36.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);
  put16(out, channels);
  put32(out, kRate);
  put32(out, kRate * channels * 2);
  put16(out, channels * 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) {
    for (const Mono& c : audio.channels) {
      // Clamping comes before scaling, since a louder sample would wrap when narrowed to 16 bits.
      long v = std::lround(std::clamp(static_cast<double>(c[i]), -1.0, 1.0) * 32767.0);
      put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
  }
  return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace kh::soundgen

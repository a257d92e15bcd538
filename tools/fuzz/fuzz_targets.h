// The two parsers of outside data, as fuzz targets: a level document as the game reads it from a level folder,
// and one store value as the stores read it from a row. Each takes any bytes; a crash, a sanitizer report or an
// abort inside one is a finding. Used by the seeded mutator (keyhole-fuzz) and by libFuzzer (./dev fuzz).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kh::fuzz {

// How far an input went: refused by the parser, refused by the checker, or played.
enum class Reach { Refused, Faulty, Played };

// Parses, checks and, when sound, builds the document as the level host does, and visits every label of its
// game clip. Art files are looked up in `folder`.
Reach levelDocument(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder);
// Decodes a store value; a value that decodes must encode back to the same value and have a store form
// that reads back.
void storeValue(const std::uint8_t* data, std::size_t size);

// The folder a fuzzed level's art is looked up in: Level A's, so that the shipped documents check sound.
std::filesystem::path levelFolder();

}  // namespace kh::fuzz

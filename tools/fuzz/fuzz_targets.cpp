/*
 * Drives untrusted bytes through the same parse, check and build steps in order, each stage
 * running only if the one before accepted the input. Refusal is a normal outcome; only a broken
 * promise between stages, such as a checked document that does not build, goes to `finding`, which
 * aborts. Each call makes its own stage, so inputs share nothing here but the kind registry.
 */
#include "tools/fuzz/fuzz_targets.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "level_engine/game_clip.h"
#include "level_engine/level_check.h"
#include "level_engine/level_index.h"
#include "level_engine/level_kinds.h"
#include "runtime/loader.h"
#include "runtime/stage.h"
#include "runtime/value.h"
#include "widgets/widget_kinds.h"

namespace kh::fuzz {

namespace {

// Built once on first use; the checker and the loader must be given the same kinds, or their
// verdicts could differ without a real fault.
const KindRegistry& kinds() {
  static const KindRegistry k = [] {
    KindRegistry r;
    registerEngineKinds(r);
    registerWidgetKinds(r);
    return r;
  }();
  return k;
}

// The abort raises SIGABRT, which the seeded mutator catches to print the iteration to replay.
[[noreturn]] void finding(const std::string& what) {
  std::cerr << "fuzz finding: " << what << std::endl;
  std::abort();
}

}  // namespace

std::filesystem::path levelFolder() {
  std::string error;
  if (auto index = readLevelIndex(shippedLevelIndex(), error); index && !index->levels.empty())
    return index->folderOf(index->levels.front());
  return ".";
}

Reach levelDocument(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder) {
  std::string error;
  auto doc = parseDocument(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!doc) return Reach::Refused;
  if (!checkLevel(*doc, folder, kinds()).empty()) return Reach::Faulty;
  // Sound by the checker: the game would load it, so build it and walk its game clip through every label.
  Stage stage;
  stage.setLogSink([](const std::string&) {});
  Loader loader(stage, kinds());
  std::vector<std::string> errors;
  ClipPtr root = loader.build(*doc, folder, errors);
  if (!root) finding("a document the checker passed does not build: " + (errors.empty() ? "" : errors[0]));
  stage.root().addChild(root);
  stage.advance(120);
  auto* game = dynamic_cast<GameClip*>(root->child("gameMc"));
  // Without a game clip there are no labels to walk, yet the document was built and advanced, so
  // it counts as played.
  if (!game) return Reach::Played;
  for (const auto& [frame, label] : game->labels()) {
    if (!root->child("gameMc")) break;
    game->gotoAndStop(frame);
    stage.advance(40);
  }
  stage.advance(2000);
  return Reach::Played;
}

void storeValue(const std::uint8_t* data, std::size_t size) {
  auto v = decodeValue(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!v) return;
  auto again = decodeValue(encodeValue(*v));
  // The built-in seeds include a NaN, so this relies on Value's == treating NaN as equal to
  // itself.
  if (!again || !(*again == *v)) finding("a decoded value does not survive encoding again");
  std::string error;
  // dump() throws on invalid UTF-8, so toStoreJson must represent raw bytes such as \xff some
  // other way.
  auto text = toStoreJson(*v).dump();
  if (!fromStoreJson(nlohmann::json::parse(text), &error)) finding("the store form of a decoded value does not read back: " + error);
}

}  // namespace kh::fuzz

/*
 * Turns effect names and music descriptions into WAV files. Loop requests are parsed one argument
 * at a time, and writeSounds then works in three passes: effects, loops with a description, and
 * copies of those loops. An effect travels from its maker through finishEffect to encodeWav, while
 * a loop's audio is also kept in memory so that a copy needs no second rendering. Faults are
 * collected as text, so one bad loop does not stop the others.
 */
#include "tools/soundgen/catalog.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "tools/soundgen/effects.h"
#include "tools/soundgen/filters.h"
#include "tools/soundgen/loudness.h"
#include "tools/soundgen/music_score.h"
#include "tools/soundgen/render_music.h"
#include "tools/soundgen/wav.h"

namespace kh::soundgen {
namespace {

// The keys must cover everything in effectNames, since writeSounds renders each of those names and
// renderEffect throws on one without a maker. They also reserve the names that parseLoopRequest
// refuses for loops.
const std::map<std::string, std::function<Mono()>>& effectMakers() {
  static const std::map<std::string, std::function<Mono()>> makers = {
      {"button", makeButton},     {"button2", makeButton2}, {"button3", makeButton3},
      {"taken", makeTaken},       {"drag", makeDrag},       {"drop", makeDrop},
      {"dropfail", makeDropFail}, {"slider", makeSlider},   {"win", makeWin}};
  return makers;
}

Audio finishEffect(Mono raw) {
  // DC removal runs before the fade, because a filter run afterwards could lift the silent end
  // samples again. Loudness comes last: gain and peak rounding leave a zero sample at zero.
  removeDc(raw, false);
  // A short ramp at each end: the first and last samples are silent, so starting or cutting never clicks.
  fadeEdges(raw, 0.0005, 0.006);
  Audio audio{{std::move(raw)}};
  normaliseEffect(audio);
  return audio;
}

}  // namespace

const std::vector<std::string>& effectNames() {
  static const std::vector<std::string> names = {"button", "button2",  "button3", "taken", "drag",
                                                 "drop",   "dropfail", "slider",  "win"};
  return names;
}

Audio renderEffect(const std::string& name) {
  if (auto e = effectMakers().find(name); e != effectMakers().end()) return finishEffect(e->second());
  throw std::invalid_argument("unknown sound: " + name);
}

bool LoopRequest::copies() const { return !source.ends_with(".json"); }

std::optional<LoopRequest> parseLoopRequest(const std::string& arg, std::string& error) {
  auto eq = arg.find('=');
  if (eq == std::string::npos) {
    error = "\"" + arg + "\" is not NAME=MUSIC.json or NAME=OTHER";
    return std::nullopt;
  }
  // Only the first '=' splits the argument; any later one stays in the source.
  LoopRequest r{arg.substr(0, eq), arg.substr(eq + 1)};
  if (!plainSoundName(r.name)) {
    error = "\"" + arg + "\": the loop name must be letters, digits, '_' and '-'";
    return std::nullopt;
  }
  if (r.source.empty() || (r.copies() && !plainSoundName(r.source))) {
    error = "\"" + arg + "\": after '=' comes a .json file or the name of another loop";
    return std::nullopt;
  }
  if (effectMakers().count(r.name)) {
    error = "\"" + arg + "\": " + r.name + " is an effect";
    return std::nullopt;
  }
  return r;
}

std::vector<std::string> writeSounds(const std::string& dir, const std::vector<LoopRequest>& loops) {
  std::vector<std::string> faults;
  auto write = [&](const std::string& name, const Audio& audio) {
    std::string path = dir + "/" + name + ".wav";
    if (!writeFile(path, encodeWav(audio))) faults.push_back("cannot write " + path);
  };
  for (const std::string& name : effectNames()) write(name, renderEffect(name));
  std::map<std::string, Audio> made;
  for (const LoopRequest& r : loops) {
    if (r.copies()) continue;
    std::string error;
    auto score = readMusicFile(r.source, error);
    if (!score) {
      faults.push_back(error);
      continue;
    }
    if (score->name != r.name) {
      faults.push_back(r.source + ": name: the loop is \"" + score->name + "\", not \"" + r.name + "\"");
      continue;
    }
    Audio audio = renderMusic(*score);
    write(r.name, audio);
    made.emplace(r.name, std::move(audio));
  }
  // A copy finds loops rendered in the pass above, wherever they stood in the list; naming another
  // copy, or a loop that failed, gives a fault.
  for (const LoopRequest& r : loops) {
    if (!r.copies()) continue;
    auto it = made.find(r.source);
    if (it == made.end()) {
      faults.push_back(r.name + "=" + r.source + ": " + r.source + " is not a loop made in this run");
      continue;
    }
    write(r.name, it->second);
  }
  return faults;
}

}  // namespace kh::soundgen

#include "tools/soundgen/catalog.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "tools/soundgen/effects.h"
#include "tools/soundgen/filters.h"
#include "tools/soundgen/levels.h"
#include "tools/soundgen/music.h"
#include "tools/soundgen/wav.h"

namespace kh::soundgen {
namespace {

const std::map<std::string, std::function<Mono()>>& effectMakers() {
  static const std::map<std::string, std::function<Mono()>> makers = {
      {"button", makeButton},     {"button2", makeButton2}, {"button3", makeButton3},
      {"taken", makeTaken},       {"drag", makeDrag},       {"drop", makeDrop},
      {"dropfail", makeDropFail}, {"slider", makeSlider},   {"win", makeWin}};
  return makers;
}

const std::map<std::string, std::function<Audio()>>& musicMakers() {
  static const std::map<std::string, std::function<Audio()>> makers = {{"bgsnd_a", makeStudyLoop},
                                                                       {"bgsnd_b", makeLibraryLoop},
                                                                       {"bgsnd_c", makeCabinLoop},
                                                                       {"bgsnd_f", makeMuseumLoop},
                                                                       {"bgsnd", makeStudyLoop}};
  return makers;
}

Audio finishEffect(Mono raw) {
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

const std::vector<std::string>& musicNames() {
  static const std::vector<std::string> names = {"bgsnd_a", "bgsnd_b", "bgsnd_c", "bgsnd_f", "bgsnd"};
  return names;
}

Audio renderSound(const std::string& name) {
  if (auto e = effectMakers().find(name); e != effectMakers().end()) return finishEffect(e->second());
  if (auto m = musicMakers().find(name); m != musicMakers().end()) return m->second();
  throw std::invalid_argument("unknown sound: " + name);
}

std::vector<std::string> writeAllSounds(const std::string& dir) {
  std::vector<std::string> failed;
  auto write = [&](const std::string& name, const Audio& audio) {
    if (!writeFile(dir + "/" + name + ".wav", encodeWav(audio))) failed.push_back(name);
  };
  for (const std::string& name : effectNames()) write(name, renderSound(name));
  Audio study = renderSound("bgsnd_a");
  write("bgsnd_a", study);
  write("bgsnd", study);
  write("bgsnd_b", renderSound("bgsnd_b"));
  write("bgsnd_c", renderSound("bgsnd_c"));
  write("bgsnd_f", renderSound("bgsnd_f"));
  return failed;
}

}  // namespace kh::soundgen

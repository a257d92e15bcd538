/*
 * Turns a JSON music description into a checked MusicScore, or into one line of text that names
 * the first fault. The read functions follow the nesting of the document: read() takes the timing,
 * then the chords, then the parts, because the checks on a part need the bars and chords already
 * stored. A fault at any depth is thrown as a Fault with its path, and parseMusic catches it.
 * Steps are written out here as one note per bar, so the renderer gets plain note lists.
 * readMusicFile puts file loading and JSON parsing in front of all this.
 */
#include "tools/soundgen/music_score.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <regex>
#include <sstream>

namespace kh::soundgen {

using nlohmann::json;

namespace {

// A fault in the description, with its place; parseMusic turns the first one into its error.
struct Fault {
  // The place is a path and the text reads on from it; parseMusic joins them as in "tempo: 300 is
  // not 30 to 240".
  std::string where, what;
};

// The noreturn mark lets noteOf end in this call without a value, and code after a check may take
// the check as passed.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw Fault{where, what}; }

// Stream output keeps limits short in messages: 0.05 prints as 0.05, where std::to_string would
// give 0.050000.
std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Makes a misspelt key a fault instead of a setting that silently does nothing. It also proves
// that the value is an object, so callers may look up keys in it afterwards.
void onlyKeys(const json& obj, const std::string& where, std::initializer_list<const char*> keys) {
  if (!obj.is_object()) fail(where, "must be an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) {
      std::string list;
      for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
      fail(where, "unknown key \"" + it.key() + "\" (known: " + list + ")");
    }
  }
}

// An empty place stands for the document itself, so at("", "tail") gives "tail" without a leading
// dot. Nested with the index form below, the calls build paths such as "parts[2].steps[1].tone".
std::string at(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }
std::string at(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

double numberIn(const json& v, const std::string& where, double lo, double hi) {
  if (!v.is_number()) fail(where, "must be a number");
  double d = v.get<double>();
  // NaN compares false with both limits, so it takes the finite test to refuse it. The limits
  // themselves are accepted.
  if (!std::isfinite(d) || d < lo || d > hi) fail(where, fmt(d) + " is not " + fmt(lo) + " to " + fmt(hi));
  return d;
}

// A missing key gives the fallback as it is, with no range check. A key that is present must hold
// a number in range, so null is a fault and not a way to ask for the default.
double number(const json& obj, const char* key, const std::string& where, double lo, double hi, double fallback) {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : numberIn(*it, at(where, key), lo, hi);
}

int integerIn(const json& v, const std::string& where, long long lo, long long hi) {
  // The JSON library reads 60.0 as a floating-point value, so it is refused here although it has
  // no fraction.
  if (!v.is_number_integer()) fail(where, "must be a whole number");
  long long n = v.get<long long>();
  // An unsigned value too big for long long would turn negative, so the comparison is made
  // unsigned and the value set to hi + 1, which the next test refuses. The cast needs hi to be 0
  // or more, as it is in the calls here.
  if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) n = hi + 1;
  if (n < lo || n > hi) fail(where, std::to_string(n) + " is not " + std::to_string(lo) + " to " + std::to_string(hi));
  return static_cast<int>(n);
}

// Seeds use all 32 bits, more than the int that integerIn returns can hold. A negative number in
// JSON text is not stored as unsigned, so it fails the first test.
std::uint32_t seedOf(const json& v, const std::string& where) {
  if (!v.is_number_unsigned() || v.get<unsigned long long>() > std::numeric_limits<std::uint32_t>::max())
    fail(where, "must be a whole number 0 to 4294967295");
  return static_cast<std::uint32_t>(v.get<unsigned long long>());
}

int noteOf(const json& v, const std::string& where) {
  // 60 and "C4" give the same note. A fraction such as 60.5 is neither a whole number nor a name
  // and ends at the last fault.
  if (v.is_number_integer()) return integerIn(v, where, 0, 127);
  if (v.is_string()) {
    if (auto n = noteNamed(v.get<std::string>())) return *n;
    fail(where, "\"" + v.get<std::string>() +
                    "\" is not a note (a MIDI number 0 to 127, or a name such as \"C4\", \"F#3\", \"Bb2\")");
  }
  fail(where, "must be a note: a MIDI number 0 to 127, or a name such as \"C4\"");
}

MusicRoom readRoom(const json& v, const std::string& where) {
  onlyKeys(v, where, {"size", "damping", "wet", "spread"});
  MusicRoom r;
  // The reverb uses size as the feedback of its combs, so the limit stays below 1; at 1 an
  // undamped echo would never die away.
  r.size = number(v, "size", where, 0.0, 0.98, r.size);
  r.damping = number(v, "damping", where, 0.0, 1.0, r.damping);
  r.wet = number(v, "wet", where, 0.0, 1.0, r.wet);
  r.spread = number(v, "spread", where, 0.0, 1.0, r.spread);
  return r;
}

MusicChord readChord(const json& v, const std::string& where) {
  onlyKeys(v, where, {"bass", "tones"});
  MusicChord c;
  // Looking up a missing key in a const json is undefined, so contains has to come first. A chord
  // without a bass is accepted here and becomes a fault only when a step asks for the bass.
  if (v.contains("bass")) c.bass = noteOf(v["bass"], at(where, "bass"));
  if (!v.contains("tones") || !v["tones"].is_array() || v["tones"].empty())
    fail(at(where, "tones"), "needs a list of one or more notes");
  for (std::size_t i = 0; i < v["tones"].size(); ++i) c.tones.push_back(noteOf(v["tones"][i], at(at(where, "tones"), i)));
  return c;
}

// The part-wide sound of a note voice, which its notes and steps may each change.
struct NoteDefaults {
  double velocity, gain, pan, seconds;
};

// The keys a note, a step or a part may carry for its voice.
bool hasVelocity(Voice v) { return v != Voice::pad; }
// The renderer passes a length to piano and pad notes only; music box and guitar notes are made
// without one.
bool hasSeconds(Voice v) { return v == Voice::piano || v == Voice::pad; }

// Reads the velocity, gain, pan and seconds that `obj` gives, over `d`.
NoteDefaults readSound(const json& obj, const std::string& where, Voice voice, NoteDefaults d) {
  // A setting the voice cannot use is a fault wherever it stands: on the part, a note or a step.
  // For a missing key the value from the level above, held in d, stays.
  if (obj.contains("velocity") && !hasVelocity(voice))
    fail(at(where, "velocity"), std::string("a ") + voiceName(voice) + " has no velocity (set its gain)");
  if (obj.contains("seconds") && !hasSeconds(voice))
    fail(at(where, "seconds"), std::string("a ") + voiceName(voice) + " note has a length of its own");
  d.velocity = number(obj, "velocity", where, 0.0, 1.0, d.velocity);
  d.gain = number(obj, "gain", where, 0.0, 2.0, d.gain);
  d.pan = number(obj, "pan", where, -1.0, 1.0, d.pan);
  d.seconds = number(obj, "seconds", where, 0.05, 30.0, d.seconds);
  return d;
}

// Needs the score's bars and beatsPerBar already read. Both positions count from 0 and the beat
// limit is exclusive: in a bar of 4 beats 3.75 fits, while 4 has to be written as beat 0 of the
// next bar.
void place(MusicNote& n, const json& bar, const json& beat, const std::string& where, const MusicScore& score) {
  n.bar = integerIn(bar, at(where, "bar"), 0, score.bars - 1);
  if (!beat.is_number()) fail(at(where, "beat"), "must be a number");
  n.beat = beat.get<double>();
  if (!std::isfinite(n.beat) || n.beat < 0.0 || n.beat >= score.beatsPerBar)
    fail(at(where, "beat"), fmt(n.beat) + " is not in the bar (0 up to " + std::to_string(score.beatsPerBar) + ")");
}

void readNotes(MusicPart& p, const json& list, const std::string& where, const MusicScore& score, NoteDefaults d) {
  if (!list.is_array() || list.empty()) fail(where, "needs a list of one or more notes");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    std::string w = at(where, i);
    MusicNote n;
    // A fresh copy for each entry keeps one note's own velocity or pan from carrying over to the
    // next note.
    NoteDefaults s = d;
    if (e.is_array()) {
      // [bar, beat, note] or [bar, beat, note, velocity]
      if (e.size() < 3 || e.size() > (hasVelocity(p.voice) ? 4u : 3u))
        fail(w, hasVelocity(p.voice) ? "must be [bar, beat, note] or [bar, beat, note, velocity]"
                                     : "must be [bar, beat, note]");
      place(n, e[0], e[1], w, score);
      n.midi = noteOf(e[2], at(w, "note"));
      // The short form can change the velocity only; gain, pan and seconds stay at the part's
      // values.
      if (e.size() == 4) s.velocity = numberIn(e[3], at(w, "velocity"), 0.0, 1.0);
    } else if (e.is_object()) {
      onlyKeys(e, w, {"bar", "beat", "note", "velocity", "gain", "pan", "seconds"});
      if (!e.contains("bar") || !e.contains("beat") || !e.contains("note")) fail(w, "needs \"bar\", \"beat\" and \"note\"");
      place(n, e["bar"], e["beat"], w, score);
      n.midi = noteOf(e["note"], at(w, "note"));
      s = readSound(e, w, p.voice, s);
    } else {
      fail(w, "must be [bar, beat, note] or an object");
    }
    n.velocity = s.velocity;
    n.gain = s.gain;
    n.pan = s.pan;
    n.seconds = s.seconds;
    // Notes keep the order of the list and are not sorted by time. addNotes hands out guitar seeds
    // and humanise offsets in this order, so moving an entry can change the sound.
    p.notes.push_back(n);
  }
}

// A step plays in every bar, on one note of that bar's chord.
void readSteps(MusicPart& p, const json& list, const std::string& where, const MusicScore& score, NoteDefaults d) {
  if (!list.is_array() || list.empty()) fail(where, "needs a list of one or more steps");
  // Without this test the modulo by the number of chords further down would divide by zero.
  if (score.chords.empty()) fail(where, "steps play chord notes, and the loop has no \"chords\"");
  struct Step {
    double beat;
    int tone;  // -1: the chord's bass
    int transpose;
    NoteDefaults sound;
  };
  std::vector<Step> steps;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    std::string w = at(where, i);
    onlyKeys(e, w, {"beat", "tone", "transpose", "velocity", "gain", "pan", "seconds"});
    if (!e.contains("beat") || !e.contains("tone")) fail(w, "needs \"beat\" and \"tone\"");
    MusicNote probe;
    // Borrows the beat check of written-out notes. Bar 0 exists in every loop, so only the beat
    // can be at fault.
    place(probe, json(0), e["beat"], w, score);
    Step s{probe.beat, -1, 0, readSound(e, w, p.voice, d)};
    const json& tone = e["tone"];
    if (tone.is_string() && tone.get<std::string>() == "bass") {
      s.tone = -1;
    } else if (tone.is_number_integer()) {
      s.tone = integerIn(tone, at(w, "tone"), 0, 15);
    } else {
      fail(at(w, "tone"), "must be \"bass\" or the index of a chord tone (0 is the first)");
    }
    if (e.contains("transpose")) s.transpose = integerIn(e["transpose"], at(w, "transpose"), -48, 48);
    // Every chord the step meets must have the note it asks for.
    for (std::size_t c = 0; c < score.chords.size() && c < static_cast<std::size_t>(score.bars); ++c) {
      const MusicChord& chord = score.chords[c];
      std::string cw = at("chords", c);
      if (s.tone < 0 && !chord.bass) fail(at(w, "tone"), "\"bass\", and " + cw + " has no bass");
      if (s.tone >= static_cast<int>(chord.tones.size()))
        fail(at(w, "tone"), "tone " + std::to_string(s.tone) + ", and " + cw + " has " +
                                std::to_string(chord.tones.size()) + " tones");
      // With chord tones 62, 65 and 69, tone 1 and transpose 12 give 65 + 12 = 77.
      int midi = (s.tone < 0 ? *chord.bass : chord.tones[static_cast<std::size_t>(s.tone)]) + s.transpose;
      if (midi < 0 || midi > 127) fail(at(w, "transpose"), "takes a note of " + cw + " out of 0 to 127");
    }
    steps.push_back(s);
  }
  // Within a bar the notes follow the step list, not the beat. Chords repeat by modulo: with 4
  // chords, bar 5 takes chord 5 % 4 = 1.
  for (int bar = 0; bar < score.bars; ++bar) {
    const MusicChord& chord = score.chords[static_cast<std::size_t>(bar) % score.chords.size()];
    for (const Step& s : steps) {
      MusicNote n;
      n.bar = bar;
      n.beat = s.beat;
      n.midi = (s.tone < 0 ? *chord.bass : chord.tones[static_cast<std::size_t>(s.tone)]) + s.transpose;
      n.velocity = s.sound.velocity;
      n.gain = s.sound.gain;
      n.pan = s.sound.pan;
      n.seconds = s.sound.seconds;
      p.notes.push_back(n);
    }
  }
}

// The voice decides which keys are allowed, so the instrument is read first. Drone and wind return
// early with gain and pan on the part itself; for the other voices these go onto each note, and
// the part's own gain and pan keep their defaults.
MusicPart readPart(const json& v, const std::string& where, const MusicScore& score, std::size_t index) {
  if (!v.is_object()) fail(where, "must be an object");
  if (!v.contains("instrument") || !v["instrument"].is_string())
    fail(at(where, "instrument"), "needs one of piano, pad, musicbox, guitar, drone, wind");
  auto voice = voiceNamed(v["instrument"].get<std::string>());
  if (!voice)
    fail(at(where, "instrument"),
         "\"" + v["instrument"].get<std::string>() + "\" is not one of piano, pad, musicbox, guitar, drone, wind");
  MusicPart p;
  p.voice = *voice;
  // The default depends on the place in the list: the first part gets 100, the third 300. Two
  // guitars without a seed so start from different ones, but reordering the parts changes them.
  p.seed = static_cast<std::uint32_t>(100 * (index + 1));
  if (v.contains("part")) {
    if (!v["part"].is_string()) fail(at(where, "part"), "must be a text");
    p.label = v["part"].get<std::string>();
  }
  if (p.voice == Voice::drone) {
    onlyKeys(v, where, {"part", "instrument", "note", "brightness", "gain", "pan"});
    if (!v.contains("note")) fail(where, "a drone needs the \"note\" it holds");
    p.droneMidi = noteOf(v["note"], at(where, "note"));
    p.brightness = number(v, "brightness", where, 0.0, 1.0, p.brightness);
  } else if (p.voice == Voice::wind) {
    onlyKeys(v, where, {"part", "instrument", "seed", "gain", "pan"});
  } else {
    onlyKeys(v, where, {"part", "instrument", "notes", "steps", "velocity", "gain", "pan", "seconds", "attack", "release",
                        "seed", "humanise"});
  }
  if (p.voice == Voice::drone || p.voice == Voice::wind) {
    p.gain = number(v, "gain", where, 0.0, 2.0, p.gain);
    p.pan = number(v, "pan", where, -1.0, 1.0, p.pan);
    // Only wind gets here with a seed, since the drone's key list has none.
    if (v.contains("seed")) p.seed = seedOf(v["seed"], at(where, "seed"));
    return p;
  }
  // Equal answers mean both lists or neither, and either case is a fault.
  if (v.contains("notes") == v.contains("steps")) fail(where, "needs either \"notes\" or \"steps\"");
  if ((v.contains("attack") || v.contains("release")) && p.voice != Voice::pad)
    fail(at(where, v.contains("attack") ? "attack" : "release"), "only a pad swells in and out");
  if (v.contains("seed") && p.voice != Voice::guitar) fail(at(where, "seed"), "only a guitar or wind takes a seed");
  if (v.contains("seed")) p.seed = seedOf(v["seed"], at(where, "seed"));
  p.attack = number(v, "attack", where, 0.0, 10.0, p.attack);
  p.release = number(v, "release", where, 0.0, 10.0, p.release);
  // The release must be read before this line: a pad lasts its bar plus its release unless told
  // otherwise, and so overlaps the next bar. At 80 bpm with 4 beats and a release of 1.6 that is 3
  // + 1.6 = 4.6 s.
  NoteDefaults d{0.6, 0.7, 0.0, p.voice == Voice::pad ? score.barSeconds() + p.release : 3.0};
  d = readSound(v, where, p.voice, d);
  if (v.contains("humanise")) {
    const json& h = v["humanise"];
    std::string hw = at(where, "humanise");
    onlyKeys(h, hw, {"timing", "velocity", "seed"});
    // Without "humanise" both jitters stay 0, and the renderer then plays the notes exactly as
    // written.
    p.timingJitter = number(h, "timing", hw, 0.0, 0.05, 0.0);
    p.velocityJitter = number(h, "velocity", hw, 0.0, 0.5, 0.0);
    if (h.contains("seed")) p.feelSeed = seedOf(h["seed"], at(hw, "seed"));
  }
  if (v.contains("notes")) readNotes(p, v["notes"], at(where, "notes"), score, d);
  else readSteps(p, v["steps"], at(where, "steps"), score, d);
  return p;
}

MusicScore read(const json& doc) {
  onlyKeys(doc, "document", {"name", "about", "tempo", "beatsPerBar", "bars", "tail", "room", "chords", "parts"});
  MusicScore score;
  if (!doc.contains("name") || !doc["name"].is_string()) fail("name", "needs the loop's sound name");
  score.name = doc["name"].get<std::string>();
  if (!plainSoundName(score.name)) fail("name", "\"" + score.name + "\" must be letters, digits, '_' and '-' only");
  if (doc.contains("about") && !doc["about"].is_string()) fail("about", "must be a text");
  if (!doc.contains("tempo")) fail("tempo", "needs the beats per minute");
  score.tempo = numberIn(doc["tempo"], "tempo", 30.0, 240.0);
  if (doc.contains("beatsPerBar")) score.beatsPerBar = integerIn(doc["beatsPerBar"], "beatsPerBar", 1, 12);
  if (!doc.contains("bars")) fail("bars", "needs the loop's length in bars");
  score.bars = integerIn(doc["bars"], "bars", 1, 64);
  // Values that are each in range can still make a bad length: 64 bars of 12 beats at 30 bpm would
  // last 1536 s.
  if (score.seconds() < 1.0 || score.seconds() > 60.0)
    fail("bars", "the loop is " + fmt(score.seconds()) + " s long; it must be 1 to 60 s");
  score.tail = number(doc, "tail", "", 0.0, 10.0, score.tail);
  if (doc.contains("room")) score.room = readRoom(doc["room"], "room");
  if (doc.contains("chords")) {
    if (!doc["chords"].is_array() || doc["chords"].empty()) fail("chords", "needs a list of one or more chords");
    for (std::size_t i = 0; i < doc["chords"].size(); ++i)
      score.chords.push_back(readChord(doc["chords"][i], at("chords", i)));
  }
  if (!doc.contains("parts") || !doc["parts"].is_array() || doc["parts"].empty())
    fail("parts", "needs a list of one or more parts");
  for (std::size_t i = 0; i < doc["parts"].size(); ++i)
    score.parts.push_back(readPart(doc["parts"][i], at("parts", i), score, i));
  return score;
}

}  // namespace

std::optional<Voice> voiceNamed(const std::string& name) {
  // Comparing with voiceName keeps the two directions in step. A new voice has to be added both to
  // this list and to the switch below.
  for (Voice v : {Voice::piano, Voice::pad, Voice::musicbox, Voice::guitar, Voice::drone, Voice::wind})
    if (name == voiceName(v)) return v;
  return std::nullopt;
}

const char* voiceName(Voice voice) {
  switch (voice) {
    case Voice::piano: return "piano";
    case Voice::pad: return "pad";
    case Voice::musicbox: return "musicbox";
    case Voice::guitar: return "guitar";
    case Voice::drone: return "drone";
    case Voice::wind: return "wind";
  }
  // Reached only by a value outside the enum.
  return "?";
}

bool playsNotes(Voice voice) { return voice != Voice::drone && voice != Voice::wind; }

bool plainSoundName(const std::string& name) {
  // The whole name has to match, so an empty name, a dot, a slash or a 65th character is refused.
  // The expression is built once, at the first call.
  static const std::regex re("[A-Za-z0-9_-]{1,64}");
  return std::regex_match(name, re);
}

std::optional<int> noteNamed(const std::string& name) {
  static const std::regex re("([A-Ga-g])([#b]?)(-1|[0-9])");
  std::smatch m;
  if (!std::regex_match(name, m, re)) return std::nullopt;
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int letter = std::toupper(static_cast<unsigned char>(m[1].str()[0])) - 'A';
  // Octave -1 starts at MIDI 0, hence the + 1. "F#3" is 12 * 4 + 5 + 1 = 54, and "Cb4" is 60 - 1 =
  // 59, just below its octave.
  int midi = 12 * (std::stoi(m[3].str()) + 1) + steps[letter] + (m[2] == "#" ? 1 : m[2] == "b" ? -1 : 0);
  // The pattern alone lets a few names through that MIDI lacks: "A9" would be 129 and "Cb-1" would
  // be -1.
  if (midi < 0 || midi > 127) return std::nullopt;
  return midi;
}

std::optional<MusicScore> parseMusic(const json& doc, std::string& error) {
  try {
    // Fault does not derive from std::exception, so it needs a handler of its own. On success
    // error is left untouched.
    return read(doc);
  } catch (const Fault& f) {
    error = f.where + ": " + f.what;
  } catch (const std::exception& e) {
    // An exception from a library carries no path, so it is reported against the document as a
    // whole.
    error = std::string("document: ") + e.what();
  }
  return std::nullopt;
}

std::optional<MusicScore> readMusicFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  json doc;
  try {
    doc = json::parse(text.str());
  } catch (const json::parse_error& e) {
    error = file.string() + ": not valid JSON (" + e.what() + ")";
    return std::nullopt;
  }
  // Kept apart from error so that the file's path can be put in front of the fault.
  std::string fault;
  auto score = parseMusic(doc, fault);
  if (!score) error = file.string() + ": " + fault;
  return score;
}

}  // namespace kh::soundgen

// keyhole-monkey: seeded random play of the whole game through the headless driver, in process. Each event is
// one driver line (taps on what takes input and on random points, drags from inventory slots, the back key,
// network up and down, deactivate and activate, restart and crash, answers to the dialogs on show), followed
// by a dump whose state is checked:
//   - the balance is a whole number of at least 0;
//   - the page is one of the known pages;
//   - an item is in at most one place: one inventory slot, or on display in the scene, not both;
//   - the game clip's input is never off longer than the level's longest animation;
//   - a flag once set stays set until play or play again (a crash keeps what the last save held).
// A failure prints the seed and the replayable driver script (every line it ran) and ends with exit code 1.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_factory.h"
#include "level_engine/level_state.h"
#include "platform/headless/driver.h"
#include "runtime/document_fields.h"
#include "runtime/clip.h"
#include "runtime/stage.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Options {
  std::uint64_t seed = 1;
  int events = 1000;
  int runs = 1;
  int level = 1;  // the level number the play is steered into
  std::string levelsDir;
  fs::path out = ".";
  bool quiet = false;
};

using Flags = std::set<std::pair<std::string, int>>;

bool shownOnDisplay(const Clip* c) {
  for (; c; c = c->parent())
    if (!c->visible()) return false;
  return true;
}

// On show and taking input: itself and every clip above it visible with input on.
bool reachable(const Clip* c) {
  for (; c; c = c->parent())
    if (!c->inputEnabled() || !c->visible()) return false;
  return true;
}

void walk(const Clip& c, const std::function<void(const Clip&)>& fn) {
  fn(c);
  for (const auto& kid : c.children()) walk(*kid, fn);
}

std::string point(double x, double y) {
  std::ostringstream s;
  s << std::lround(x * 10) / 10.0 << "," << std::lround(y * 10) / 10.0;
  return s.str();
}

class Monkey {
 public:
  Monkey(const Options& o, std::uint64_t seed) : opts_(o), seed_(seed), rng_(seed) {
    data_ = fs::temp_directory_path() / ("kh-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    fs::remove_all(data_);
    scriptPath_ = opts_.out / ("monkey-" + std::to_string(seed) + ".khs");
  }
  ~Monkey() { fs::remove_all(data_); }

  // Plays the events; true when every dump held.
  bool run(int events, int& played) {
    AppOptions app;
    app.dataDir = data_.string();
    app.levelsDir = opts_.levelsDir;
    script_.open(scriptPath_);
    script_ << "# keyhole-monkey seed " << seed_ << (opts_.levelsDir.empty() ? "" : ", --levels " + opts_.levelsDir)
            << "\n# replay: build/keyhole --headless --data DIR"
            << (opts_.levelsDir.empty() ? "" : " --levels " + opts_.levelsDir) << " --script " << scriptPath_.string()
            << "\n";
    driver_ = std::make_unique<Driver>(gameFactory(), app, out_);
    bool ok = line("wait 3300") && dumpAndCheck();
    for (played = 0; ok && played < events; ++played) ok = line(nextEvent()) && line(wait()) && dumpAndCheck();
    if (ok) {
      script_.close();
      // KEYHOLE_MONKEY_KEEP keeps the scripts of passing runs too, to replay or read them.
      if (!std::getenv("KEYHOLE_MONKEY_KEEP")) fs::remove(scriptPath_);
    } else {
      report();
    }
    driver_.reset();
    return ok;
  }

 private:
  int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

  std::string wait() {
    static const int waits[] = {1, 10, 50, 120, 300, 700, 1300, 2500};
    return "wait " + std::to_string(waits[roll(8)]);
  }

  // Runs one driver line, recording it; a driver error is a failure of its own.
  bool line(const std::string& l) {
    script_ << l << "\n" << std::flush;
    lines_.push_back(l);
    out_.str("");
    out_.clear();
    bool ok = driver_->runLine(l);
    std::string printed = out_.str();
    if (!ok) {
      if (driver_->exitCode() == 0) {
        // The player chose to leave the application: the run ends there, as the player's would.
        exited_ = true;
        return false;
      }
      failure_ = "the driver refused \"" + l + "\": " + printed;
      return false;
    }
    last_ = printed;
    return true;
  }

  json lastJson() const {
    auto j = json::parse(last_, nullptr, false);
    return j.is_discarded() ? json() : j;
  }

  std::string nextEvent() {
    Stage& stage = driver_->stage();
    json shown = arrayField(state_, "shown");
    auto has = [&](const char* name) { return std::find(shown.begin(), shown.end(), name) != shown.end(); };
    // Dialogs of the platform wait for their answer.
    if (has("rateDialog") && roll(3) == 0) return std::vector<std::string>{"rate later", "rate decline", "rate cancel", "rate rate"}[roll(4)];
    if (has("consentForm") && roll(3) == 0) return roll(2) ? "consent accept" : "consent decline";
    // The topmost advert closes; a rewarded one only once it has rewarded.
    std::string top;
    for (const auto& name : shown)
      if (name == "interstitial" || name == "rewarded") top = name;
    if ((top == "interstitial" || (top == "rewarded" && rewarded_)) && roll(2) == 0) return "ad close";

    std::vector<const Clip*> targets, slots;
    const Clip* quit = nullptr;
    walk(stage.root(), [&](const Clip& c) {
      if (c.name() == "yes_btn" && c.parent() && shownOnDisplay(&c)) quit = &c;
      if (!reachable(&c)) return;
      Rect b = c.stageBounds();
      if (b.empty() || b.x + b.w < 0 || b.y + b.h < 0 || b.x > 800 || b.y > 480) return;
      if (c.name() == "yes_btn") return;  // the exit dialog's yes ends the application
      if (c.takesTaps()) targets.push_back(&c);
      if (c.name().rfind("ref", 0) == 0 && trailingNumber(c.name()) > 0) slots.push_back(&c);
    });
    auto centre = [](const Clip* c) {
      Rect b = c->stageBounds();
      return point(std::clamp(b.x + b.w / 2, 0.0, 799.0), std::clamp(b.y + b.h / 2, 0.0, 479.0));
    };
    auto randomPoint = [&] {
      for (;;) {
        double x = uniform(0, 800), y = uniform(0, 480);
        if (quit) {
          Rect b = quit->stageBounds();
          if (x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h) continue;
        }
        return point(x, y);
      }
    };
    // Steer towards play in the chosen level now and then, so that most of the events fall in it: the title's
    // play, the level's button, the start page's play or resume, the instructions' next.
    if (roll(3) != 0) {
      const std::string forward[] = {"play_btnm", "S" + std::to_string(opts_.level), roll(3) ? "resume_btn" : "play_btn",
                                     "play_btn", "next_btn", "no_btn"};
      for (const std::string& name : forward)
        for (const Clip* t : targets)
          if (t->name() == name) return "tap " + centre(t);
    }
    // In a level, most taps go to what the level itself shows.
    std::vector<const Clip*> inLevel;
    for (const Clip* t : targets)
      for (const Clip* up = t; up; up = up->parent())
        if (up->name() == "gameMc") {
          inLevel.push_back(t);
          break;
        }
    int r = roll(100);
    if (r < 45 && !inLevel.empty()) return "tap " + centre(inLevel[static_cast<std::size_t>(roll(static_cast<int>(inLevel.size())))]);
    if (r < 62 && !targets.empty()) return "tap " + centre(targets[static_cast<std::size_t>(roll(static_cast<int>(targets.size())))]);
    if (r < 72) return "tap " + randomPoint();
    if (r < 84 && !slots.empty()) {
      const Clip* from = slots[static_cast<std::size_t>(roll(static_cast<int>(slots.size())))];
      std::string to = !targets.empty() && roll(2) ? centre(targets[static_cast<std::size_t>(roll(static_cast<int>(targets.size())))])
                                                   : randomPoint();
      return "drag " + centre(from) + " " + to;
    }
    if (r < 87) return "key back";
    if (r < 90) return roll(2) ? "net down" : "net up";
    if (r < 94) return roll(2) ? "app deactivate" : "app activate";
    if (r < 95) return roll(2) ? "app idle" : "app present";
    if (r < 97) return "restart";
    if (r < 99) return "crash";
    return "tap " + randomPoint();
  }

  static Flags flagsOf(const json& level) {
    Flags f;
    for (const FlagFamily& fam : kFlagFamilies)
      if (fam.dumped)
        for (const auto& n : arrayField(level, fam.name))
          if (n.is_number_integer()) f.insert({fam.name, n.get<int>()});
    return f;
  }

  // The flags the level's save store holds now.
  bool savedFlags(int lev, Flags& out) {
    out.clear();
    if (!line("store level " + std::to_string(lev))) return false;
    json store = lastJson();
    // The families the dump shows, as the save holds them.
    for (const FlagFamily& fam : kFlagFamilies) {
      if (!fam.dumped || !store.contains(fam.saveKey) || !store[fam.saveKey].is_array()) continue;
      const json& list = store[fam.saveKey];
      for (std::size_t n = 1; n < list.size(); ++n)
        if (list[n] == true) out.insert({fam.name, static_cast<int>(n)});
    }
    return true;
  }

  // The longest animation of the level on display, in ms: its longest timeline at 30 frames a second, plus a
  // fade and an item's flight, which may follow one another.
  Millis longestAnimation() {
    int frames = 0;
    Stage& stage = driver_->stage();
    walk(stage.root(), [&](const Clip& c) {
      if (c.name() != "gameMc") return;
      for (const auto& kid : c.children()) walk(*kid, [&](const Clip& w) { frames = std::max(frames, w.totalFrames()); });
    });
    return static_cast<Millis>(frames * 1000 / 30) + 700 + 1300;
  }

  bool fail(const std::string& what) {
    failure_ = what;
    return false;
  }

  bool dumpAndCheck() {
    if (!line("dump")) return false;
    ++dumps_;
    state_ = lastJson();
    const json& s = state_;
    if (!s.is_object()) return fail("the dump is not JSON: " + last_);
    for (const auto& e : arrayField(objectField(s, "events"), "ads"))
      if (e.is_string() && e.get<std::string>().rfind("rewarded reward", 0) == 0) rewarded_ = true;
    const json& shownNow = arrayField(s, "shown");
    if (std::find(shownNow.begin(), shownNow.end(), "rewarded") == shownNow.end()) rewarded_ = false;
    const json& coins = s["coins"];
    if (!coins.is_number() || coins.get<double>() < 0 || std::trunc(coins.get<double>()) != coins.get<double>())
      return fail("the balance is not a whole number of at least 0: " + coins.dump());
    static const std::set<std::string> pages = {"startup", "mainpage", "level", "game"};
    if (!s["page"].is_string() || !pages.count(s["page"].get<std::string>()))
      return fail("unknown page " + s["page"].dump());

    const json& level = s["level"];
    const std::string event = lines_.size() >= 3 ? lines_[lines_.size() - 3] : "";
    bool restarted = event == "restart" || event == "crash";
    if (!level.is_object()) {
      inputOffSince_ = -1;
      inPlay_ = false;
      return true;
    }
    Millis t = s["t"].get<Millis>();
    labels_.insert(textField(level, "label"));
    ++levelDumps_;
    int lev = intField(s, "lev", 0);
    std::string label = textField(level, "label");

    // One place per item.
    std::map<int, int> held;
    for (const auto& slot : arrayField(level, "inventory"))
      for (const auto& n : slot)
        if (++held[n.get<int>()] > 1) return fail("item " + n.dump() + " is held twice: " + level["inventory"].dump());
    for (auto& [n, count] : held) {
      bool onDisplay = false;
      walk(driver_->stage().root(), [&](const Clip& c) {
        if (c.name() == "obj_mc" + std::to_string(n) && shownOnDisplay(&c) && !c.stageBounds().empty()) onDisplay = true;
      });
      if (onDisplay) return fail("item " + std::to_string(n) + " is held and also shown in the scene " + label);
    }

    // Input comes back once the animation that switched it off is over.
    if (boolField(level, "input", true)) {
      inputOffSince_ = -1;
    } else if (inputOffSince_ < 0 || restarted) {
      inputOffSince_ = t;
    } else if (Millis longest = longestAnimation(); t - inputOffSince_ > longest) {
      return fail("the game clip's input has been off for " + std::to_string(t - inputOffSince_) + " ms (longest animation " +
                  std::to_string(longest) + " ms), in " + label);
    }

    // Flags: a game starts on the instructions page, from the save that play cleared or resume keeps.
    if (label == "inst") {
      if (!savedFlags(lev, kept_)) return false;
      inPlay_ = true;
      return true;
    }
    bool playing = label.size() > 1 && label[0] == 's' && std::isdigit(static_cast<unsigned char>(label[1]));
    if (!playing && label != "cong" && label != "gover") return true;
    if (!inPlay_) return true;  // entered by a debug jump or before any instructions page was seen
    Flags now = flagsOf(level);
    for (const auto& f : kept_)
      if (!now.count(f))
        return fail("flag " + f.first + std::to_string(f.second) + " was set and is now clear, in " + label);
    kept_ = now;
    return true;
  }

  void report() {
    script_.close();
    if (exited_) {
      fs::remove(scriptPath_);
      return;
    }
    std::cout << "monkey: FAILED, seed " << seed_ << ", after " << lines_.size() << " script lines: " << failure_ << "\n"
              << "monkey: replayable script " << scriptPath_.string() << " (last lines below)\n";
    std::size_t from = lines_.size() > 30 ? lines_.size() - 30 : 0;
    for (std::size_t i = from; i < lines_.size(); ++i) std::cout << "  " << lines_[i] << "\n";
  }

 public:
  bool exited() const { return exited_; }
  long dumps() const { return dumps_; }
  long levelDumps() const { return levelDumps_; }
  const std::set<std::string>& labels() const { return labels_; }

 private:
  Options opts_;
  std::uint64_t seed_;
  std::mt19937_64 rng_;
  fs::path data_;
  fs::path scriptPath_;
  std::ofstream script_;
  std::vector<std::string> lines_;
  std::ostringstream out_;
  std::unique_ptr<Driver> driver_;
  std::string last_;
  std::string failure_;
  json state_ = json::object();
  Millis inputOffSince_ = -1;
  Flags kept_;
  bool inPlay_ = false;
  bool exited_ = false;
  bool rewarded_ = false;  // the rewarded advert on show has rewarded
  long dumps_ = 0;
  long levelDumps_ = 0;  // dumps with a level on display
  std::set<std::string> labels_;  // of the game clip, seen in dumps
};

int usage() {
  std::cerr << "usage: keyhole-monkey [--seed S] [--events N] [--runs R] [--level N] [--levels DIR] [--out DIR] [--quiet]\n";
  return 2;
}

}  // namespace
}  // namespace kh

int main(int argc, char** argv) {
  kh::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    try {
      if (a == "--seed") o.seed = std::stoull(value());
      else if (a == "--events") o.events = std::stoi(value());
      else if (a == "--runs") o.runs = std::stoi(value());
      else if (a == "--level") o.level = std::stoi(value());
      else if (a == "--levels") o.levelsDir = value();
      else if (a == "--out") o.out = value();
      else if (a == "--quiet") o.quiet = true;
      else return kh::usage();
    } catch (...) {
      return kh::usage();
    }
  }
  long events = 0, dumps = 0, levelDumps = 0;
  std::set<std::string> labels;
  int failures = 0;
  auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < o.runs; ++r) {
    std::uint64_t seed = o.seed + static_cast<std::uint64_t>(r);
    kh::Monkey m(o, seed);
    int played = 0;
    if (!m.run(o.events, played) && !m.exited()) ++failures;
    events += played;
    dumps += m.dumps();
    levelDumps += m.levelDumps();
    labels.insert(m.labels().begin(), m.labels().end());
    if (!o.quiet)
      std::cout << "monkey: seed " << seed << ": " << played << " events" << (m.exited() ? " (the player left the game)" : "")
                << "\n";
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "monkey: " << o.runs << " runs from seed " << o.seed << ", level " << o.level << ": " << events
            << " events, " << dumps << " dumps checked (" << levelDumps << " in a level), " << labels.size() << " labels of the game clip seen, "
            << failures << " failed, " << secs << " s\n";
  if (!o.quiet) {
    std::cout << "monkey: labels seen:";
    for (const auto& l : labels) std::cout << " " << l;
    std::cout << "\n";
  }
  return failures ? 1 : 0;
}

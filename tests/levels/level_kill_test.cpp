// The real game killed (SIGKILL) at random moments while each shipped level is played by its playthrough script
// and saved: the store file opens whole every time, the level's save is one whole tick at least as new as the
// last one committed before the kill, and resuming shows exactly what that save holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <map>
#include <sstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "level_engine/level_index.h"
#include "level_engine/level_state.h"
#include "runtime/store.h"
#include "support/game_binary.h"
#include "support/level_script.h"
#include "support/live_game.h"
#include "support/test_dir.h"

namespace kh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What a level save holds that a resume shows: the true flags of each family, and the slot lists.
struct Saved {
  std::map<std::string, std::set<int>> flags;
  json inventory = json::array();
  bool operator==(const Saved&) const = default;
};

// The flag families a dump shows, as (save key, family).
const std::vector<std::pair<std::string, std::string>> kFamilies = [] {
  std::vector<std::pair<std::string, std::string>> out;
  for (const FlagFamily& f : kFlagFamilies)
    if (f.dumped) out.emplace_back(f.saveKey, f.name);
  return out;
}();

Saved fromStore(const Store& s) {
  Saved out;
  for (auto& [key, family] : kFamilies) {
    auto& set = out.flags[family];
    if (auto v = s.get(key))
      for (std::size_t n = 1; n < v->asList().size(); ++n)
        if (v->asList()[n].asBool()) set.insert(static_cast<int>(n));
  }
  if (auto on = s.get("onArr"))
    for (std::size_t slot = 1; slot < on->asList().size(); ++slot) {
      json items = json::array();
      for (std::size_t i = 1; i < on->asList()[slot].asList().size(); ++i)
        items.push_back(static_cast<int>(on->asList()[slot].asList()[i].asNumber()));
      out.inventory.push_back(items);
    }
  return out;
}

Saved fromDump(const json& level) {
  Saved out;
  for (auto& [key, family] : kFamilies) {
    auto& set = out.flags[family];
    for (const auto& n : level[family]) set.insert(n.get<int>());
  }
  out.inventory = level["inventory"];
  return out;
}

// The level save as committed now. The game holds its file alone while it runs, so it is asked: headless it
// commits each command's flushes before it answers the next command, so what it holds is what is on disk.
Saved committed(LiveGame& game, int level) {
  Saved out;
  for (auto& [key, family] : kFamilies) out.flags[family];
  json stored = game.ask("", "store level " + std::to_string(level));
  std::map<std::string, Value> values;
  if (stored.is_object())
    for (auto& [key, v] : stored.items())
      if (auto value = fromStoreJson(v)) values[key] = *value;
  for (auto& [key, family] : kFamilies)
    if (auto it = values.find(key); it != values.end())
      for (std::size_t n = 1; n < it->second.asList().size(); ++n)
        if (it->second.asList()[n].asBool()) out.flags[family].insert(static_cast<int>(n));
  return out;
}

bool includes(const Saved& big, const Saved& small) {
  for (auto& [family, set] : small.flags)
    for (int n : set)
      if (!big.flags.count(family) || !big.flags.at(family).count(n)) return false;
  return true;
}

// A playthrough cut at its comment lines into steps (its own dumps left out): the first brings a new game into
// its first room, the last wins; each between ends with nothing in flight. The level number is the level
// button it taps.
struct Playthrough {
  int level = 0;
  std::vector<std::string> steps;
};

Playthrough cut(const std::string& script) {
  Playthrough p;
  // The level button the script taps: the first line "tap S" and a digit 1 to 6.
  for (auto at = script.find("\ntap S"); at != std::string::npos && p.level == 0; at = script.find("\ntap S", at + 1))
    if (at + 7 < script.size() && script[at + 6] >= '1' && script[at + 6] <= '6' && script[at + 7] == '\n')
      p.level = script[at + 6] - '0';
  std::istringstream in(script);
  std::string step;
  for (std::string line; std::getline(in, line);) {
    // Marks and the resume point are notes on the script, not the ends of its steps.
    if (line.rfind("# mark", 0) == 0 || line.rfind("# resume", 0) == 0) continue;
    if (line.rfind("#", 0) == 0) {
      if (!step.empty()) p.steps.push_back(step);
      step.clear();
    } else if (line != "dump" && !line.empty()) {
      step += line + "\n";
    }
  }
  if (!step.empty()) p.steps.push_back(step);
  return p;
}

TEST(LevelKill, KilledWhilePlayingEveryStoreOpensWholeAndResumeHoldsTheLastTick) {
  ASSERT_TRUE(gameBinaryBuilt());
  std::mt19937 rng(20261223);
  // KEYHOLE_KILL_ROUNDS sets a longer campaign.
  const char* env = std::getenv("KEYHOLE_KILL_ROUNDS");
  const int rounds = env ? std::atoi(env) : 10;
  int kills = 0, newer = 0;
  std::string error;
  auto index = readLevelIndex(fs::path(KEYHOLE_TEST_DIR) / "../levels/index.json", error);
  ASSERT_TRUE(index) << error;
  for (const LevelEntry& level : index->distinctLevels()) {
    const std::string folder = level.folder;
    Playthrough p = cut(levelPlaythrough(folder));
    ASSERT_GE(p.steps.size(), 3u) << folder;
    ASSERT_GT(p.level, 0) << folder << ": its playthrough taps no level button";
    const std::string scope = "level-" + std::to_string(p.level);
    for (int round = 0; round < rounds; ++round, ++kills) {
      SCOPED_TRACE(folder + ", round " + std::to_string(round));
      fs::path dir = freshTestDir("level-kill");
      fs::path file = dir / "keyhole.db";
      std::size_t played = std::uniform_int_distribution<std::size_t>(1, p.steps.size() - 2)(rng);
      Saved before, lastShown;
      {
        LiveGame game(dir, {}, true);
        ASSERT_TRUE(game.dump(p.steps[0])["level"].is_object());
        for (std::size_t i = 1; i <= played; ++i) {
          json d = game.dump(p.steps[i]);
          ASSERT_TRUE(d["level"].is_object()) << d.dump();
          lastShown = fromDump(d["level"]);
        }
        before = committed(game, p.level);
        // A save falls within the wait; the kill comes while it is written, or soon after.
        game.send("wait 1300\nwait 1300\n");
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
        game.killNow();
      }

      std::vector<std::string> log;
      Saved after;
      {
        auto db = StoreDb::open(file, [&](const std::string& l) { log.push_back(l); });
        EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
        const Store& save = db->store(scope, "mynew");
        ASSERT_TRUE(save.has("Arr")) << "the new game's save is gone";
        after = fromStore(save);
      }
      EXPECT_TRUE(includes(after, before)) << "a committed tick was lost";
      if (!includes(before, after)) ++newer;
      EXPECT_TRUE(includes(lastShown, after)) << "the save holds flags the game never showed";
      LiveGame again(dir, {}, true);
      json resumed = again.dump(openLevelScript(p.level) + kResumeScript);
      ASSERT_TRUE(resumed["level"].is_object()) << resumed.dump();
      Saved shown = fromDump(resumed["level"]);
      EXPECT_EQ(shown.inventory, after.inventory);
      // The resume shows what the save holds. A clue may come on top: a board the save holds as done comes to
      // rest on the resumed visit and sets its clues there, when the kill fell during its animation.
      EXPECT_TRUE(includes(shown, after)) << "the resume lost what the save holds";
      for (auto& [family, set] : shown.flags) {
        if (family == "seen_c") continue;
        EXPECT_EQ(set, after.flags[family]) << family;
      }
      fs::remove_all(dir);
    }
  }
  EXPECT_GT(kills, 0) << "no level has a playthrough script";
  std::cout << kills << " kills; " << newer << " found a tick newer than the last one read before the kill\n";
}

}  // namespace
}  // namespace kh
